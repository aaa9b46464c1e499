#pragma once

#include <cstddef>
#include <vector>

#include "presentation/CodeColumn.h"

namespace vantor {

class Logdata;
class Sensor;
struct ChartLayout;

// The shown window cut into the steps the lines take, walked once over the stored
// codes: each channel's highest, lowest and summed code per step. Step 0 is the
// record the lines start from; every later step holds the next `perStep` records,
// the last step fewer. The scaling pass and the lines both read it, so a paint
// walks the records once.
class ChartSteps {
public:
    ChartSteps(const Logdata& doc, std::vector<Sensor*> channels, int perStep, bool dense);
    // The steps of the lines on a plot of `columns` pixel columns: one record each,
    // or for a window wider than the plot, (records) / (columns).
    static ChartSteps ForLines(const Logdata& doc, std::vector<Sensor*> channels, const ChartLayout& layout,
                               int columns);

    const std::vector<Sensor*>& channels() const { return channels_; }
    bool dense() const { return dense_; }
    int perStep() const { return perStep_; }
    int first() const { return first_; }
    int last() const { return last_; }
    // Steps including step 0; none when there is no whole record to show.
    int count() const { return count_; }
    int stepFirst(int step) const;
    int stepLast(int step) const;
    // Channel i's codes in a step; empty for a channel without a reading of its own in
    // the record.
    CodeColumn column(int step, std::size_t i) const;
    // Their spread, markers included.
    const CodeSpread& spread(int step, std::size_t i) const {
        return spreads_[static_cast<std::size_t>(step) * channels_.size() + i];
    }

private:
    std::vector<Sensor*> channels_;
    std::vector<std::ptrdiff_t> columns_;  // the channel's place in a record, -1 for none
    const ReadingCode* codes_ = nullptr;
    std::size_t width_ = 0;
    int perStep_ = 1;
    bool dense_ = false;
    int first_ = 1;
    int last_ = 0;
    int count_ = 0;
    std::vector<CodeSpread> spreads_;
};

}  // namespace vantor
