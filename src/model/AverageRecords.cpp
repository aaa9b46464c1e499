#include "model/AverageRecords.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/Logdata.h"
#include "sensors/ReadingCode.h"

namespace vantor {

namespace {

using Position = Recording::Position;

// The codes an average takes: measurements, without the lowest one (10, which most
// types read as below range) and without the markers.
bool counted(ReadingCode code) {
    return code > kCodeLowestMeasurement && code < kCodeOverRange;
}

// The running sums of one period, one entry per record slot.
class Bucket {
public:
    explicit Bucket(std::size_t channels) : sums_(channels, 0), counts_(channels, 0) {}

    void add(const Recording& doc, Position record) {
        for (std::size_t slot = 0; slot < sums_.size(); ++slot) {
            const ReadingCode code = doc.codeAt(record + slot);
            if (!counted(code)) continue;
            sums_[slot] += code;
            ++counts_[slot];
        }
    }

    // Writes the means at the fill position, 0 (no signal) for a channel that had no
    // measurement, and starts the next period.
    void writeAndClear(Recording& doc) {
        for (std::size_t slot = 0; slot < sums_.size(); ++slot) {
            const std::uint64_t count = counts_[slot];
            doc.AppendCode(count == 0 ? ReadingCode{0}
                                      : static_cast<ReadingCode>(sums_[slot] / count));
            sums_[slot] = 0;
            counts_[slot] = 0;
        }
    }

private:
    std::vector<std::uint64_t> sums_;
    std::vector<std::uint64_t> counts_;
};

// Moves each note on a record to the average that took its reading. The records of
// the last, unfinished period are in no average: their notes go to the last one,
// the nearest reading left. Notes outside the records point at no reading and stay.
void renumberNotes(CNoteList& notes, const std::vector<std::int32_t>& averageOf, int written) {
    const auto records = static_cast<std::int32_t>(averageOf.size()) - 1;
    notes.RenumberNotes([&](std::int32_t record) {
        if (record < 1 || record > records) return record;
        return std::min(averageOf[static_cast<std::size_t>(record)], written);
    });
}

}  // namespace

// The averages are written over the records from the buffer start on while the
// records are still being read. That is safe because the period is at least the
// interval: no record can close a period (its time is below the first period's end),
// so the w-th average is written while record w + 1 or a later one is being read,
// into the place of record w at most; and the record a step back returns to
// is the one just read again, never one already overwritten.
//
// When the period is not a whole number of intervals, each period overruns its end by
// part of an interval; those parts add up in `carry`, and each time they make a whole
// interval one record is read a second time, so the periods keep in step with the
// recording. The step back never repeats without progress: after it the record read
// again lies before the new period's end (period - interval > 0 ahead of it), so the
// next step goes forward.
bool AverageRecords(Logdata& doc, int period, const AverageProgress& progress) {
    const int interval = doc.unit.interval;
    if (interval < 1 || period < interval) return false;

    const int channels = doc.channelCount();
    const int records = channels > 0 ? doc.recordCount : 0;
    const auto width = static_cast<Position>(channels > 0 ? channels : 0);
    const Time start = doc.startTime;
    const int remainder = period % interval;
    const Time phase = start % period;

    Bucket bucket(width);
    // For each record (1-based), the average that first took its reading: its note
    // moves there.
    std::vector<std::int32_t> averageOf(static_cast<std::size_t>(records) + 1, 0);
    Time periodEnd = start - phase + period;
    int carry = 0;
    int written = 0;
    // The record being read (1-based); records are walked by number while the fill
    // position writes the averages.
    int record = 1;
    while (record <= records) {
        bucket.add(doc, static_cast<Position>(record - 1) * width);
        auto& average = averageOf[static_cast<std::size_t>(record)];
        if (average == 0) average = written + 1;
        const Time time = start + static_cast<Time>(record - 1) * interval;
        if (time >= periodEnd) {
            doc.SeekFill(static_cast<Position>(written++) * width);
            bucket.writeAndClear(doc);
            if (progress) progress(record);
            periodEnd = time + period;
            if (remainder != 0) {
                carry += remainder;
                if (carry >= interval) {
                    if (record > 1) --record;  // a step back stops at record 1
                    carry -= interval;
                    periodEnd -= interval;
                }
            }
        }
        if (record == records) break;  // no record after the last
        ++record;
    }

    doc.SeekFill(static_cast<Position>(written) * width);  // just after the last average
    doc.AppendCode(kEndOfData);

    renumberNotes(doc.notes, averageOf, written);

    const Time newStart = start - phase + period;
    doc.RebuildTimeBase(newStart, period, period);
    doc.display.firstShownRecord = 1;
    doc.display.lastShownRecord = doc.recordCount;
    doc.ComputeStatistics();
    return true;
}

}  // namespace vantor
