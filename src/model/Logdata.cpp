#include "model/Logdata.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <new>
#include <stdexcept>

#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"

namespace vantor {

// --- construction and filling --------------------------------------------------------

Logdata::Logdata(const Clock& clock, User& user) : clock_(clock), user_(user) {
    try {
        buffer_.assign(kInitialCodes, kEndOfData);
    } catch (const std::bad_alloc&) {
        // Without its first buffer a document cannot exist; the program ends.
        user_.message(loadString(str::InsufficientMemory));
        throw;
    }
    ResetData();
}

void Logdata::ResetData() {
    readCursor_ = firstRecord_;
    writePos_ = firstRecord_;
    buffer_[firstRecord_] = kEndOfData;
    dataEnd_ = firstRecord_;
    recordCount = 0;
    cursorRecord = 1;
    currentZone = 1;
    lineWidth = 1;
    showGrid = 0;
    firstListedRecord = 0;
    lastListedRecord = 0;
    listedRows = 1;
    fileKind = "vtd";
    scaleSensor = nullptr;  // its sensor goes with the unit reset

    unit.ResetUnit();
    const Time now = clock_.now();
    startTime = now;
    endTime = now;
    RebuildTimeBase(now, unit.interval, unit.interval);

    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (unit.at(i).zone == 1) {
            scaleSensor = &unit.at(i);
            break;
        }
    }
}

void Logdata::RebuildTimeBase(Time start, int interval, int secondValue) {
    startTime = start;
    cursorTime = start;
    readCursor_ = firstRecord_;

    if (interval == 0) {
        user_.message(loadString(str::PeriodZero));
        interval = 60;
    }
    unit.interval = interval;
    unit.startDelay = secondValue;

    alignToUnitMinutes();
    unit.recordingStart = startTime;

    dataEnd_ = findDataEnd();
    const auto channels = static_cast<Position>(channelCount());
    recordCount = channels > 0 ? static_cast<int>(dataEnd_ / channels) : 0;
    // Only a live recording moves its write position itself.
    if (unit.live == 0) writePos_ = dataEnd_;

    Rewind();
    endTime = startTime + SpanBetween(1, recordCount);

    ClearShownCounts();
    recordsPerLine = 1;
    if (recordCount > 2000 && ShownCount() == 1) recordsPerLine = 4;
    ClearShownCounts();
}

// A collection unit stores its records on whole multiples of its interval's minutes of
// the local clock, so the first record is moved back onto that grid.
void Logdata::alignToUnitMinutes() {
    if (unit.unitType != kUnitCollection || unit.interval < 60) return;
    const int minutes = unit.interval / 60;
    const std::tm local = localCalendar(startTime);
    startTime -= static_cast<Time>(local.tm_min % minutes) * 60;
}

Logdata::Position Logdata::findDataEnd() {
    const auto found = std::find(buffer_.begin(), buffer_.end(), kEndOfData);
    if (found != buffer_.end()) return static_cast<Position>(found - buffer_.begin());

    const Position end = buffer_.size();
    if (unit.live != 0) {
        // New codes are EndOfData, so the data end where the old allocation ended.
        if (growTo(end + kLiveGrowCodes)) return end;
    } else {
        user_.message(loadString(str::NoEndOfDataMarked));
        if (growTo(end + 1)) return end;
    }
    // No room for the marker after the data: the last code makes way for it.
    buffer_[end - 1] = kEndOfData;
    return end - 1;
}

bool Logdata::AppendCode(ReadingCode code) {
    if (readCursor_ >= buffer_.size() && !makeRoom(readCursor_ + 1)) return false;
    buffer_[readCursor_++] = code;
    return true;
}

bool Logdata::InsertLeadingCodes(std::size_t count, ReadingCode code) {
    const Position used = dataEnd_ + 1;  // the codes with their EndOfData
    if (count > buffer_.max_size() - used) {
        user_.message(loadString(str::InsufficientMemory));
        return false;
    }
    if (!makeRoom(used + count)) return false;
    const auto first = buffer_.begin();
    const auto shift = static_cast<std::ptrdiff_t>(count);
    const auto usedEnd = first + static_cast<std::ptrdiff_t>(used);
    std::copy_backward(first, usedEnd, usedEnd + shift);
    std::fill_n(first, count, code);
    readCursor_ = firstRecord_;
    dataEnd_ += count;
    writePos_ += count;  // it points into the data, which moved
    return true;
}

bool Logdata::AppendTrailingCodes(std::size_t count, ReadingCode code) {
    if (count > buffer_.max_size() - dataEnd_ - 1) {
        user_.message(loadString(str::InsufficientMemory));
        return false;
    }
    if (!makeRoom(dataEnd_ + count + 1)) return false;
    std::fill_n(buffer_.begin() + static_cast<std::ptrdiff_t>(dataEnd_), count, code);
    dataEnd_ += count;
    buffer_[dataEnd_] = kEndOfData;
    return true;
}

// --- the buffer ------------------------------------------------------------------------

bool Logdata::growTo(std::size_t codes) {
    try {
        buffer_.resize(codes, kEndOfData);  // geometric capacity keeps regrowing cheap
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    user_.message(loadString(str::InsufficientMemory));
    return false;
}

bool Logdata::makeRoom(std::size_t codes) {
    const std::size_t size = buffer_.size();
    if (codes <= size) return true;
    const std::size_t steps = (codes - size + kGrowCodes - 1) / kGrowCodes;
    if (steps > (buffer_.max_size() - size) / kGrowCodes) {
        user_.message(loadString(str::InsufficientMemory));
        return false;
    }
    return growTo(size + steps * kGrowCodes);
}

bool Logdata::reserveCodes(std::size_t codes) {
    // Only a hint: a failure here shows nothing, the write that needs the room will.
    if (codes > buffer_.max_size() - readCursor_) return false;
    try {
        buffer_.reserve(readCursor_ + codes);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return false;
}

std::span<const ReadingCode> Logdata::storedCodes() const {
    return {buffer_.data(), dataEnd_ + 1};
}

ReadingCode Logdata::codeOr(Position p, ReadingCode fallback) const {
    return p < buffer_.size() ? buffer_[p] : fallback;
}

// --- the cursor --------------------------------------------------------------------------

int Logdata::channelCount() const { return unit.ChannelCount(); }

// A partial record after the last complete one is never a place for the cursor.
Logdata::Position Logdata::recordsEnd() const {
    const auto channels = static_cast<Position>(channelCount());
    const auto records = static_cast<Position>(std::max(recordCount, 0));
    return std::min(records * channels, dataEnd_);
}

void Logdata::Rewind() {
    readCursor_ = firstRecord_;
    cursorTime = startTime;
    cursorRecord = 1;
}

void Logdata::SeekLast() {
    const auto channels = static_cast<Position>(channelCount());
    const Position end = recordsEnd();
    readCursor_ = end >= channels ? end - channels : firstRecord_;
    cursorTime = endTime;
    cursorRecord = std::max(recordCount, 1);
}

void Logdata::SeekRecord(int n) {
    if (n <= 1) {
        Rewind();
    } else if (n > recordCount) {
        SeekLast();
    } else {
        readCursor_ = firstRecord_ + static_cast<Position>(n - 1) *
                                         static_cast<Position>(channelCount());
        cursorTime = startTime + static_cast<Time>(n - 1) * unit.interval;
        cursorRecord = n;
    }
}

int Logdata::Advance(int k) {
    if (k < 0) return Retreat(k == INT_MIN ? INT_MAX : -k);
    const auto channels = static_cast<Position>(channelCount());
    const Position end = recordsEnd();
    if (channels == 0 || readCursor_ >= end) return 0;
    const Position left = (end - readCursor_ + channels - 1) / channels;
    const auto steps = static_cast<int>(std::min(left, static_cast<Position>(k)));
    readCursor_ += static_cast<Position>(steps) * channels;
    cursorTime += static_cast<Time>(steps) * unit.interval;
    cursorRecord += steps;
    return steps;
}

int Logdata::Retreat(int k) {
    if (k < 0) return Advance(k == INT_MIN ? INT_MAX : -k);
    const auto channels = static_cast<Position>(channelCount());
    if (channels == 0 || readCursor_ <= firstRecord_) return 0;
    const Position left = (readCursor_ - firstRecord_ + channels - 1) / channels;
    const auto steps = static_cast<int>(std::min(left, static_cast<Position>(k)));
    const Position back = static_cast<Position>(steps) * channels;
    readCursor_ = readCursor_ - firstRecord_ >= back ? readCursor_ - back : firstRecord_;
    cursorTime -= static_cast<Time>(steps) * unit.interval;
    cursorRecord -= steps;
    return steps;
}

void Logdata::SeekTime(Time t) {
    const Time interval = unit.interval == 0 ? 1 : unit.interval;
    Time n = (t - startTime) / interval;
    const Time last = std::max(recordCount - 1, 0);
    if (t < startTime || n < 0 || n > last) {
        // Outside the recording: its nearest record.
        n = std::clamp<Time>(n, 0, last);
        t = startTime + n * unit.interval;
    }
    cursorTime = t;
    cursorRecord = static_cast<int>(n) + 1;
    readCursor_ = firstRecord_ + static_cast<Position>(n) * static_cast<Position>(channelCount());
}

ReadingCode Logdata::ReadCode() {
    if (readCursor_ >= buffer_.size()) return kEndOfData;
    return buffer_[readCursor_++];
}

// --- reading ---------------------------------------------------------------------------

int Logdata::CurrentValue(Sensor& sensor) {
    // A column outside the record (a channel listed without a channel number) has
    // no reading of its own.
    if (writePos_ == firstRecord_ || sensor.type == 0 || sensor.recordColumn < 0 ||
        sensor.recordColumn >= channelCount()) {
        return ValueNoSignal;
    }
    const Position p = readCursor_ + static_cast<Position>(sensor.recordColumn);
    if (p >= dataEnd_) return ValueNoSignal;  // past the last record: no reading there
    ReadingCode code = buffer_[p];
    if (unit.simulationMode == 1 || unit.simulationMode == 3) {
        code = SimulatedCode(readCursor_, sensor);
    }
    return sensor.Convert(code);
}

// The mean of the valid codes of the records before `position` over a window of
// alarmDelay x 90 / interval records (at least one); on record 1, record 1 itself.
ReadingCode Logdata::SimulatedCode(Position position, const Sensor& sensor) const {
    const Position column = sensor.recordColumn < 0 ? 0
                                                    : static_cast<Position>(sensor.recordColumn);
    if (sensor.alarmDelay == 0) return codeOr(position + column, kCodeNoSignal);

    // The unit's own arithmetic: unsigned, so a negative delay means a very long window.
    const auto interval = static_cast<std::uint32_t>(unit.interval == 0 ? 1 : unit.interval);
    std::uint32_t window = static_cast<std::uint32_t>(sensor.alarmDelay) * 90u / interval;
    if (window == 0) window = 1;

    std::uint64_t sum = 0;
    std::uint64_t count = 0;
    const auto take = [&](Position record) {
        const ReadingCode code = codeOr(record + column, 0);
        if (code > 10 && code < 64999) {
            sum += code;
            ++count;
        }
    };

    const auto channels = static_cast<Position>(channelCount());
    const Position before = channels == 0 ? 0 : (position - firstRecord_) / channels;
    const Position k = std::min(static_cast<Position>(window), before);
    if (k == 0) {
        take(position);
    } else {
        for (Position i = k; i >= 1; --i) take(position - i * channels);
    }
    return count > 0 ? static_cast<ReadingCode>(sum / count) : ReadingCode{0};
}

Time Logdata::SpanBetween(int a, int b) const {
    if (a >= b) return 0;
    return static_cast<Time>(b - a) * unit.interval;
}

bool Logdata::IsShown(const Sensor& sensor) const { return sensor.zone == currentZone; }

int Logdata::ShownCount() {
    const auto count = [this] {
        int shown = 0;
        for (std::size_t i = 0; i < unit.size(); ++i) {
            if (IsShown(unit.at(i))) ++shown;
        }
        return shown;
    };
    if (currentZone < 0 || currentZone >= kZones) return count();
    int& cached = zoneShownCount[static_cast<std::size_t>(currentZone)];
    if (cached < 0) cached = count();
    return cached;
}

void Logdata::ClearShownCounts() { zoneShownCount.fill(-1); }

Sensor* Logdata::SensorForChannel(int channel) {
    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (unit.at(i).channelNumber == channel) return &unit.at(i);
    }
    return nullptr;
}

const char* Logdata::TimeFormat() const { return unit.interval < 60 ? "%H:%M:%S" : "%H:%M"; }

}  // namespace vantor

namespace vantor {

int Logdata::AddObserver(Observer observer) {
    const int id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void Logdata::RemoveObserver(int id) {
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

// A view may close (and unregister) while it is told: walk a copy.
void Logdata::UpdateAllViews(const Hint& hint) {
    const auto observers = observers_;
    for (const auto& [id, observer] : observers) observer(hint);
}

}  // namespace vantor
