#pragma once

#include <cstddef>
#include <cstdint>

#include "sensors/ReadingCode.h"

namespace vantor {

// One channel's codes in a run of records: `count` codes `stride` apart (the
// record's width), read straight from the recording's buffer.
struct CodeColumn {
    const ReadingCode* first = nullptr;
    std::size_t stride = 1;
    int count = 0;

    ReadingCode operator[](int i) const { return first[static_cast<std::size_t>(i) * stride]; }
};

// The highest and lowest code of a column and their sum, markers included.
struct CodeSpread {
    unsigned high = 0;
    unsigned low = kEndOfData;
    std::uint64_t sum = 0;
};
CodeSpread SpreadOf(const CodeColumn& column);

// The same over the codes from `lowest` to `highest` only.
CodeSpread SpreadWithin(const CodeColumn& column, unsigned lowest, unsigned highest);

}  // namespace vantor
