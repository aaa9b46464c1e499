#include "presentation/CodeColumn.h"

#include <algorithm>

namespace vantor {

// Four independent runs, so that each comparison does not wait on the one before:
// the graph's walks over a million records are bound by this loop.
CodeSpread SpreadOf(const CodeColumn& column) {
    unsigned h0 = 0, h1 = 0, h2 = 0, h3 = 0;
    unsigned l0 = kEndOfData, l1 = kEndOfData, l2 = kEndOfData, l3 = kEndOfData;
    std::uint64_t s0 = 0, s1 = 0;
    int i = 0;
    for (; i + 4 <= column.count; i += 4) {
        const unsigned c0 = column[i], c1 = column[i + 1], c2 = column[i + 2], c3 = column[i + 3];
        h0 = std::max(h0, c0), l0 = std::min(l0, c0);
        h1 = std::max(h1, c1), l1 = std::min(l1, c1);
        h2 = std::max(h2, c2), l2 = std::min(l2, c2);
        h3 = std::max(h3, c3), l3 = std::min(l3, c3);
        s0 += c0 + c1;
        s1 += c2 + c3;
    }
    for (; i < column.count; ++i) {
        const unsigned c = column[i];
        h0 = std::max(h0, c), l0 = std::min(l0, c);
        s0 += c;
    }
    return {std::max(std::max(h0, h1), std::max(h2, h3)), std::min(std::min(l0, l1), std::min(l2, l3)), s0 + s1};
}

CodeSpread SpreadWithin(const CodeColumn& column, unsigned lowest, unsigned highest) {
    CodeSpread spread;
    for (int i = 0; i < column.count; ++i) {
        const unsigned c = column[i];
        if (c < lowest || c > highest) continue;
        spread.high = std::max(spread.high, c);
        spread.low = std::min(spread.low, c);
        spread.sum += c;
    }
    return spread;
}

}  // namespace vantor
