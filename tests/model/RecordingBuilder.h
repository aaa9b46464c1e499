#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Logdata.h"
#include "sensors/ReadingCode.h"
#include "sensors/Sensor.h"

namespace vantor::test {

// One record: a code per channel, slot 0 first.
using Record = std::vector<ReadingCode>;

// Adds one channel per type (its stored number) to the unit, channel numbers and record columns 0,
// 1, ... after those it has, each with the given alarm delay (minutes).
inline void AddChannels(Logger& unit, const std::vector<int>& types, int alarmDelay = 10) {
    for (const int type : types) {
        const int channel = unit.ChannelCount();
        const std::uint32_t serial = Sensor::PackSerial(1, 20, 1, channel + 1);
        unit.AddChannel(std::make_unique<Sensor>(
            &unit, channel, serial, fromStoredNumber<SensorType>(type), 80, 0, alarmDelay));
    }
}

// Fills the recording the way a download does: the codes of every record in slot
// order, EndOfData, then the time base and the statistics.
inline void FillRecords(Recording& doc, const std::vector<Record>& records, Time start,
                        int interval) {
    doc.RewindFill();
    for (const Record& record : records) {
        for (const ReadingCode code : record) doc.AppendCode(code);
    }
    doc.AppendCode(kEndOfData);
    doc.RebuildTimeBase(start, interval, interval);
    doc.ComputeStatistics();
}

// Channels of the given types and `count` records whose code of channel c in record r
// (both from their first) is `code(c, r)`.
template <typename CodeOf>
void FillByCode(Recording& doc, const std::vector<int>& types, int count, CodeOf code, Time start,
                int interval) {
    AddChannels(doc.unit, types);
    std::vector<Record> records;
    for (int r = 1; r <= count; ++r) {
        Record record;
        for (int c = 0; c < static_cast<int>(types.size()); ++c) record.push_back(code(c, r));
        records.push_back(record);
    }
    FillRecords(doc, records, start, interval);
}

// A code that tells record and slot apart: 1000 + 10 x record + slot.
inline ReadingCode NumberedCode(int record, int slot) {
    return static_cast<ReadingCode>(1000 + 10 * record + slot);
}

// `channels` temperature channels and `records` records of NumberedCode.
inline void FillNumbered(Recording& doc, int channels, int records, Time start, int interval) {
    FillByCode(
        doc, std::vector<int>(static_cast<std::size_t>(channels), 1), records,
        [](int slot, int record) { return NumberedCode(record, slot); }, start, interval);
}

}  // namespace vantor::test
