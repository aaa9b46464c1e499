#include "model/Recording.h"

#include <algorithm>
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

Recording::Recording(const Clock& clock, User& user) : clock_(clock), user_(user) {
    try {
        buffer_.assign(kInitialCodes, kEndOfData);
    } catch (const std::bad_alloc&) {
        // Without its first buffer a recording cannot exist; the program ends.
        user_.message(loadString(str::InsufficientMemory));
        throw;
    }
    ResetData();
}

void Recording::ResetData() {
    fillPos_ = kFirstRecord;
    writePos_ = kFirstRecord;
    buffer_[kFirstRecord] = kEndOfData;
    codeWritten(kFirstRecord, kEndOfData);
    dataEnd_ = kFirstRecord;
    recordCount = 0;
    fileKind = "vtd";

    unit.ResetUnit();
    const Time now = clock_.now();
    startTime = now;
    endTime = now;
    Recording::RebuildTimeBase(now, unit.interval, unit.interval);
}

void Recording::RebuildTimeBase(Time start, int interval, int secondValue) {
    startTime = start;
    fillPos_ = kFirstRecord;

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
    endTime = startTime + SpanBetween(1, recordCount);
}

// A collection unit stores its records on whole multiples of its interval's minutes of
// the local clock, so the first record is moved back onto that grid.
void Recording::alignToUnitMinutes() {
    if (unit.unitType != UnitType::CollectionUnit || unit.interval < 60) return;
    const int minutes = unit.interval / 60;
    const std::tm local = localCalendar(startTime);
    startTime -= static_cast<Time>(local.tm_min % minutes) * 60;
}

void Recording::codeWritten(Position p, ReadingCode code) {
    if (p < countedRecords_ * countedChannels_) countedValid_ = false;
    if (code == kEndOfData && p < noMarkerBefore_) noMarkerBefore_ = p;
}

Recording::Position Recording::findDataEnd() {
    const auto from = buffer_.begin() + static_cast<std::ptrdiff_t>(noMarkerBefore_);
    const auto found = std::find(from, buffer_.end(), kEndOfData);
    if (found != buffer_.end()) {
        noMarkerBefore_ = static_cast<Position>(found - buffer_.begin());
        return noMarkerBefore_;
    }

    const Position end = buffer_.size();
    if (unit.live != 0) {
        // New codes are EndOfData, so the data end where the old allocation ended.
        if (growTo(end + kLiveGrowCodes)) return noMarkerBefore_ = end;
    } else {
        user_.message(loadString(str::NoEndOfDataMarked));
        if (growTo(end + 1)) return noMarkerBefore_ = end;
    }
    // No room for the marker after the data: the last code makes way for it.
    buffer_[end - 1] = kEndOfData;
    codeWritten(end - 1, kEndOfData);
    return end - 1;
}

bool Recording::AppendCode(ReadingCode code) {
    if (fillPos_ >= buffer_.size() && !makeRoom(fillPos_ + 1)) return false;
    codeWritten(fillPos_, code);
    buffer_[fillPos_++] = code;
    return true;
}

bool Recording::InsertLeadingCodes(std::size_t count, ReadingCode code) {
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
    // Every code moved: nothing known of the old ones holds.
    countedValid_ = false;
    noMarkerBefore_ = 0;
    fillPos_ = kFirstRecord;
    dataEnd_ += count;
    writePos_ += count;  // it points into the data, which moved
    return true;
}

bool Recording::AppendTrailingCodes(std::size_t count, ReadingCode code) {
    if (count > buffer_.max_size() - dataEnd_ - 1) {
        user_.message(loadString(str::InsufficientMemory));
        return false;
    }
    if (!makeRoom(dataEnd_ + count + 1)) return false;
    std::fill_n(buffer_.begin() + static_cast<std::ptrdiff_t>(dataEnd_), count, code);
    if (count > 0) codeWritten(dataEnd_, code);
    dataEnd_ += count;
    buffer_[dataEnd_] = kEndOfData;
    codeWritten(dataEnd_, kEndOfData);
    return true;
}

// --- the buffer ------------------------------------------------------------------------

bool Recording::growTo(std::size_t codes) {
    try {
        buffer_.resize(codes, kEndOfData);  // geometric capacity keeps regrowing cheap
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    user_.message(loadString(str::InsufficientMemory));
    return false;
}

bool Recording::makeRoom(std::size_t codes) {
    const std::size_t size = buffer_.size();
    if (codes <= size) return true;
    const std::size_t steps = (codes - size + kGrowCodes - 1) / kGrowCodes;
    if (steps > (buffer_.max_size() - size) / kGrowCodes) {
        user_.message(loadString(str::InsufficientMemory));
        return false;
    }
    return growTo(size + steps * kGrowCodes);
}

bool Recording::reserveCodes(std::size_t codes) {
    // Only a hint: a failure here shows nothing, the write that needs the room will.
    if (codes > buffer_.max_size() - fillPos_) return false;
    try {
        buffer_.reserve(fillPos_ + codes);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return false;
}

std::span<const ReadingCode> Recording::storedCodes() const {
    return {buffer_.data(), dataEnd_ + 1};
}

ReadingCode Recording::codeOr(Position p, ReadingCode fallback) const {
    return p < buffer_.size() ? buffer_[p] : fallback;
}

// --- reading ---------------------------------------------------------------------------

int Recording::channelCount() const {
    return unit.ChannelCount();
}

// A partial record after the last complete one is never a place for a cursor.
Recording::Position Recording::recordsEnd() const {
    const auto channels = static_cast<Position>(channelCount());
    const auto records = static_cast<Position>(std::max(recordCount, 0));
    return std::min(records * channels, dataEnd_);
}

// The mean of the valid codes of the records before `position` over a window of
// alarmDelay x 90 / interval records (at least one); on record 1, record 1 itself.
ReadingCode Recording::SimulatedCode(Position position, const Sensor& sensor) const {
    const Position column =
        sensor.recordColumn < 0 ? 0 : static_cast<Position>(sensor.recordColumn);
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
    const Position before = channels == 0 ? 0 : (position - kFirstRecord) / channels;
    const Position k = std::min(static_cast<Position>(window), before);
    if (k == 0) {
        take(position);
    } else {
        for (Position i = k; i >= 1; --i) take(position - i * channels);
    }
    return count > 0 ? static_cast<ReadingCode>(sum / count) : ReadingCode{0};
}

Time Recording::SpanBetween(int a, int b) const {
    if (a >= b) return 0;
    return static_cast<Time>(b - a) * unit.interval;
}

Time Recording::TimeOfRecord(int r) const {
    return startTime + static_cast<Time>(r - 1) * unit.interval;
}

namespace {

// The first sensor of the unit with this channel number, as the unit's constness gives it.
template <typename Unit>
auto* firstOfChannel(Unit& unit, int channel) {
    decltype(&unit.at(0)) found = nullptr;
    for (std::size_t i = 0; i < unit.size() && found == nullptr; ++i) {
        if (unit.at(i).channelNumber == channel) found = &unit.at(i);
    }
    return found;
}

}  // namespace

Sensor* Recording::SensorForChannel(int channel) {
    return firstOfChannel(unit, channel);
}

const Sensor* Recording::SensorForChannel(int channel) const {
    return firstOfChannel(unit, channel);
}

const char* Recording::TimeFormat() const {
    return unit.interval < 60 ? "%H:%M:%S" : "%H:%M";
}

}  // namespace vantor
