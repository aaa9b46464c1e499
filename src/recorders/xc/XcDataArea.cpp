/*
 * Gives the start of an XC recorder's readings from its model character, and the reading count
 * from its settings block, which is measured from that start.
 */
#include "recorders/xc/XcDataArea.h"

#include <algorithm>

#include "model/Logger.h"

namespace vantor {

namespace {

constexpr int kSmallDataStart = 48;
constexpr int kPagedDataStart = 256;
constexpr int kSmallCapacity = 2000;
constexpr int kLastAddress4k = 4095;
constexpr int kLastAddress8k = 8191;
constexpr std::uint8_t kOverwriteReport = 0x04;

bool is4k(int model) {
    return model >= 40 && model <= 42;
}

bool is8k(int model) {
    return model >= 80 && model <= 82;
}

// Positions past a short block read as 0, so a truncated settings block yields size 0.
int byteAt(std::span<const std::uint8_t> block, std::size_t i) {
    return i < block.size() ? block[i] : 0;
}

}  // namespace

int XcDataStartOfModel(int modelCharacter) {
    return is4k(modelCharacter) || is8k(modelCharacter) ? kPagedDataStart : kSmallDataStart;
}

int XcDataStart(const Logger& unit) {
    return XcDataStartOfModel(unit.modelByte);
}

int XcDataSize(std::span<const std::uint8_t> settings, const Logger& unit) {
    const int start = XcDataStart(unit);
    if ((byteAt(settings, 13) & kOverwriteReport) != 0) {
        if (is4k(unit.modelByte)) return kLastAddress4k - start;
        if (is8k(unit.modelByte)) return kLastAddress8k - start;
        return kSmallCapacity;
    }
    // Example: end bytes 7 and 208 give 2000, less the small start of 48, which is 1952 readings.
    // Overwrite mode on a 4 KB model gives 4095 - 256 = 3839.
    const int end = byteAt(settings, 11) * 256 + byteAt(settings, 12);
    return std::max(end - start, 0);
}

}  // namespace vantor
