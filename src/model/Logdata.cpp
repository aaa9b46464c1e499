#include "model/Logdata.h"

#include <algorithm>
#include <climits>

namespace vantor {

Logdata::Logdata(const Clock& clock, User& user) : Recording(clock, user) {
    resetDisplay();
}

// --- filling -----------------------------------------------------------------------------

void Logdata::ResetData() {
    Recording::ResetData();
    resetDisplay();
}

void Logdata::RebuildTimeBase(Time start, int interval, int secondValue) {
    Recording::RebuildTimeBase(start, interval, secondValue);
    Rewind();
    chooseLayout();
}

// What a new recording shows: zone 1 from its first record, with the scale of the
// zone's first channel.
void Logdata::resetDisplay() {
    currentZone = 1;
    lineWidth = 1;
    showGrid = 0;
    firstListedRecord = 0;
    lastListedRecord = 0;
    listedRows = 1;
    Rewind();
    chooseLayout();
    scaleSensor = nullptr;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (unit.at(i).zone == 1) {
            scaleSensor = &unit.at(i);
            break;
        }
    }
}

// Long recordings of one shown channel are listed four records a line.
void Logdata::chooseLayout() {
    ClearShownCounts();
    recordsPerLine = 1;
    if (recordCount > 2000 && ShownCount() == 1) recordsPerLine = 4;
    ClearShownCounts();
}

// --- the cursor --------------------------------------------------------------------------

void Logdata::Rewind() {
    readCursor_ = 0;
    cursorTime = startTime;
    cursorRecord = 1;
}

void Logdata::SeekLast() {
    const auto channels = static_cast<Position>(channelCount());
    const Position end = recordsEnd();
    readCursor_ = end >= channels ? end - channels : 0;
    cursorTime = endTime;
    cursorRecord = std::max(recordCount, 1);
}

void Logdata::SeekRecord(int n) {
    if (n <= 1) {
        Rewind();
    } else if (n > recordCount) {
        SeekLast();
    } else {
        readCursor_ = static_cast<Position>(n - 1) * static_cast<Position>(channelCount());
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
    if (channels == 0 || readCursor_ == 0) return 0;
    const Position left = (readCursor_ + channels - 1) / channels;
    const auto steps = static_cast<int>(std::min(left, static_cast<Position>(k)));
    const Position back = static_cast<Position>(steps) * channels;
    readCursor_ = readCursor_ >= back ? readCursor_ - back : 0;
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
    readCursor_ = static_cast<Position>(n) * static_cast<Position>(channelCount());
}

ReadingCode Logdata::ReadCode() {
    if (readCursor_ >= allocatedCodes()) return kEndOfData;
    return codeAt(readCursor_++);
}

// --- reading ---------------------------------------------------------------------------

int Logdata::CurrentValue(Sensor& sensor) {
    // A column outside the record (a channel listed without a channel number) has
    // no reading of its own.
    if (writePos() == 0 || sensor.type == 0 || sensor.recordColumn < 0 ||
        sensor.recordColumn >= channelCount()) {
        return ValueNoSignal;
    }
    const Position p = readCursor_ + static_cast<Position>(sensor.recordColumn);
    if (p >= dataEnd()) return ValueNoSignal;  // past the last record: no reading there
    ReadingCode code = codeAt(p);
    if (unit.simulationMode == 1 || unit.simulationMode == 3) {
        code = SimulatedCode(readCursor_, sensor);
    }
    return sensor.Convert(code);
}

bool Logdata::IsShown(const Sensor& sensor) const {
    return sensor.zone == currentZone;
}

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

// --- views -------------------------------------------------------------------------------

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
