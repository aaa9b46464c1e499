/*
 * Cuts the shown window into steps and precomputes each channel's code spread for every step. The
 * constructor maps each channel to its column within a record (-1 for none), clamps the window to
 * whole stored records, counts the steps, and runs SpreadOf over each step's column. column()
 * builds a strided view through the pointer taken from doc.storedCodes(), so those codes must stay
 * in place while the steps are in use.
 */
#include "presentation/ChartSteps.h"

#include <algorithm>
#include <climits>
#include <span>

#include "model/Logdata.h"
#include "presentation/ChartLayout.h"
#include "presentation/ChartLines.h"
#include "sensors/Sensor.h"

namespace vantor {

ChartSteps::ChartSteps(const Logdata& doc, std::vector<Sensor*> channels, int perStep, bool dense)
    : channels_(std::move(channels)), perStep_(std::max(perStep, 1)), dense_(dense) {
    const std::span<const ReadingCode> codes = doc.storedCodes();
    codes_ = codes.data();
    width_ = static_cast<std::size_t>(std::max(doc.channelCount(), 0));
    for (const Sensor* s : channels_) {
        const bool inRecord = s->recordColumn >= 0 && static_cast<std::size_t>(s->recordColumn) < width_;
        columns_.push_back(inRecord ? s->recordColumn : -1);
    }
    if (width_ == 0 || doc.recordCount < 1) return;
    // Only whole records, and none past the recording's end.
    const std::size_t whole = (codes.size() - 1) / width_;
    // The last step stops at the smallest of the window's end, the record count and the whole
    // records stored.
    last_ = std::min({doc.display.lastShownRecord, doc.recordCount,
                      static_cast<int>(std::min<std::size_t>(whole, INT_MAX))});
    first_ = std::clamp(doc.display.firstShownRecord, 1, doc.recordCount);
    if (first_ > last_) return;
    // Step 0 plus the rounded-up number of perStep runs after it. For records 1..5000 at 2048,
    // this gives 4 steps: 1, 2..2049, 2050..4097 and 4098..5000.
    count_ = 1 + (last_ - first_ + perStep_ - 1) / perStep_;

    // One channel after the other over a step's records, which stay in the nearest
    // cache meanwhile.
    spreads_.resize(static_cast<std::size_t>(count_) * channels_.size());
    for (int step = 0; step < count_; ++step) {
        for (std::size_t i = 0; i < channels_.size(); ++i) {
            // A channel without a column keeps the default spread: high 0 and low kEndOfData.
            if (columns_[i] >= 0) spreads_[static_cast<std::size_t>(step) * channels_.size() + i] = SpreadOf(column(step, i));
        }
    }
}

ChartSteps ChartSteps::ForLines(const Logdata& doc, std::vector<Sensor*> channels,
                                const ChartLayout& layout, int columns) {
    const int n = doc.display.lastShownRecord - doc.display.firstShownRecord;
    // n is the shown records less one; the window is dense only when it is wider than the plot and
    // more than one record falls to a step.
    const int k = RecordsPerStep(n + 1, columns);
    const bool dense = n > layout.plotWidth && k > 1;
    return ChartSteps(doc, std::move(channels), dense ? k : 1, dense);
}

int ChartSteps::stepFirst(int step) const { return step == 0 ? first_ : first_ + (step - 1) * perStep_ + 1; }

int ChartSteps::stepLast(int step) const { return step == 0 ? first_ : std::min(first_ + step * perStep_, last_); }

CodeColumn ChartSteps::column(int step, std::size_t i) const {
    if (columns_[i] < 0) return {};
    // Records count from 1, so record r's codes start at (r - 1) x width.
    const auto firstCode = static_cast<std::size_t>(stepFirst(step) - 1) * width_ + static_cast<std::size_t>(columns_[i]);
    return {codes_ + firstCode, width_, stepLast(step) - stepFirst(step) + 1};
}

}  // namespace vantor
