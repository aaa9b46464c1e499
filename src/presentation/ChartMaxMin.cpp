#include "presentation/ChartMaxMin.h"

#include <array>
#include <cmath>
#include <map>
#include <span>

#include "model/Logdata.h"
#include "presentation/ChartCursor.h"
#include "sensors/Sensor.h"

namespace vantor {

int ChartDivisor(int type) {
    if (type >= 1 && type <= 10) return 10;
    if (type == 15 || type == 17) return 100;
    return 1;
}

int ChartCodeOffset(int type) {
    if (type == 13 || type == 14 || type >= 128) return 10;
    if (type == 15 || type == 17) return 20000;
    return 1000;
}

int ChartScaleClass(int type) {
    if (type < 10 || type == 15 || type == 17) return 3;
    if (type >= 128) return 128;
    return type;
}

int ChartValue(const Sensor& sensor, int value) {
    if (!IsValidValue(value)) return value;
    return static_cast<int>(static_cast<long long>(value) * 100 / ChartDivisor(sensor.type));
}

namespace {

constexpr std::array<int, 21> kYSteps = {1,   2,   5,   8,    10,   20,   40,    50,    80,     100,   200,
                                         400, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};

struct Extremes {
    ReadingCode largest = 9;
    ReadingCode smallest = 65000;
    double sum = 0.0;
    long long count = 0;
};

bool countsForScale(ReadingCode code, int type) {
    if (code < 10 || code > 64998) return false;
    return !(code == 10 && type < 13);
}

// Reads the stored codes directly, record after record in the unit's channel order.
void scanWindow(Logdata& doc, const std::vector<Sensor*>& channels, std::vector<Extremes>& ex) {
    const std::span<const ReadingCode> codes = doc.storedCodes();
    const auto width = static_cast<std::size_t>(doc.channelCount());
    if (width == 0) return;
    const int first = std::max(doc.firstShownRecord, 1);
    const int last = std::min(doc.lastShownRecord, doc.recordCount);
    for (int r = first; r <= last; ++r) {
        const std::size_t base = static_cast<std::size_t>(r - 1) * width;
        if (base + width > codes.size()) break;
        for (std::size_t i = 0; i < channels.size(); ++i) {
            Sensor& s = *channels[i];
            if (s.recordColumn < 0 || static_cast<std::size_t>(s.recordColumn) >= width) continue;
            const ReadingCode code = codes[base + static_cast<std::size_t>(s.recordColumn)];
            if (!countsForScale(code, s.type)) continue;
            Extremes& e = ex[i];
            e.sum += code;
            ++e.count;
            const Time when = doc.startTime + static_cast<Time>(r - 1) * doc.unit.interval;
            if (code > e.largest) {
                e.largest = code;
                s.viewMax = s.Convert(code);
                s.viewMaxTime = when;
            }
            if (code < e.smallest) {
                e.smallest = code;
                s.viewMin = s.Convert(code);
                s.viewMinTime = when;
            }
        }
    }
}

void shareScalePerClass(const std::vector<Sensor*>& channels) {
    // class -> (highest max below 99999, lowest min above -99999); a class with no
    // such value keeps its channels' own.
    std::map<int, std::pair<std::optional<int>, std::optional<int>>> range;
    for (const Sensor* s : channels) {
        auto& [hi, lo] = range[ChartScaleClass(s->type)];
        if (s->viewMaxScaled < 99999) hi = std::max(hi.value_or(s->viewMaxScaled), s->viewMaxScaled);
        if (s->viewMinScaled > -99999) lo = std::min(lo.value_or(s->viewMinScaled), s->viewMinScaled);
    }
    for (Sensor* s : channels) {
        const auto& [hi, lo] = range[ChartScaleClass(s->type)];
        if (hi) s->viewMaxScaled = *hi;
        if (lo) s->viewMinScaled = *lo;
    }
}

}  // namespace

ChartTicks ChartTickStep(int lo, int hi, bool autoScale, int divisions) {
    if (autoScale) {
        lo = static_cast<int>(std::trunc(lo * (lo > 0 ? 0.995 : 1.005)));
        hi = static_cast<int>(std::trunc(hi * (hi > 0 ? 1.005 : 0.995)));
    }
    // A hand-set range upside down would never widen: the range always exceeds one unit.
    if (hi < lo) std::swap(hi, lo);
    while (hi - 100 <= lo) {
        --lo;
        ++hi;
    }
    if (autoScale) {
        // Down to a whole unit (toward minus infinity for negative values).
        const int rem = ((lo % 100) + 100) % 100;
        lo -= rem;
    }
    ChartTicks t;
    t.step = 0;
    for (int step : kYSteps) {
        if (static_cast<long long>(step) * divisions > static_cast<long long>(hi) - lo) {
            t.step = step;
            break;
        }
    }
    if (t.step == 0) {
        t.step = 1;
        t.noStep = true;
    }
    if (autoScale) lo -= t.step;
    t.lo = lo;
    t.hi = hi;
    return t;
}

ReadingCode ChannelCodeAtCursor(const Logdata& doc, const Sensor& sensor) {
    if (sensor.recordColumn < 0 || sensor.recordColumn >= doc.channelCount()) return kEndOfData;
    const auto p = doc.cursorPosition() + static_cast<Logdata::Position>(sensor.recordColumn);
    if (p >= doc.dataEnd()) return kEndOfData;
    return doc.codeAt(p);
}

std::vector<Sensor*> ChartChannels(Logdata& doc) {
    std::vector<Sensor*> out;
    for (std::size_t i = 0; i < doc.unit.size(); ++i) {
        if (doc.IsShown(doc.unit.at(i))) out.push_back(&doc.unit.at(i));
    }
    return out;
}

bool ChartMaxMin(Logdata& doc, bool autoScale, int divisions) {
    const CursorKeeper keep(doc);
    const std::vector<Sensor*> channels = ChartChannels(doc);
    if (autoScale) {
        std::vector<Extremes> ex(channels.size());
        scanWindow(doc, channels, ex);
        for (std::size_t i = 0; i < channels.size(); ++i) {
            Sensor& s = *channels[i];
            const Extremes& e = ex[i];
            s.viewMaxScaled = ChartValue(s, s.Convert(e.largest));
            s.viewMinScaled = ChartValue(s, s.Convert(e.smallest));
            s.viewAverage = e.count == 0 ? -100000.0 : e.sum / static_cast<double>(e.count) -
                                                           ChartCodeOffset(s.type);
        }
        shareScalePerClass(channels);
    }
    bool fits = true;
    for (Sensor* s : channels) {
        const ChartTicks t = ChartTickStep(s->viewMinScaled, s->viewMaxScaled, autoScale, divisions);
        if (t.noStep) fits = false;
        s->viewMinScaled = t.lo;
        s->viewMaxScaled = t.hi;
        s->scaleStep = t.step;
    }
    return fits;
}

}  // namespace vantor
