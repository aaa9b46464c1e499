/*
 * The check is tested before the length. The sum starts at the byte count, so 12 bytes summing 500
 * give 512 and need a check byte of 0. The fields then come from fixed positions: the serial from
 * bytes 1 and 2, high first, and the clock from bytes 9 down to 4.
 */
#include "recorders/xb/XbIdentification.h"

#include <algorithm>
#include <numeric>

#include "recorders/xb/XbFormat.h"

namespace vantor {

namespace {

constexpr std::size_t kFields = 12;  // up to the bytes used; byte 12 is not used

}  // namespace

std::optional<XbIdentification> ParseXbIdentification(std::span<const std::uint8_t> bytes,
                                                      int checkByte) {
    const int sum = std::accumulate(bytes.begin(), bytes.end(), static_cast<int>(bytes.size()));
    if ((sum & 0xFF) != checkByte || bytes.size() < kFields) return std::nullopt;
    XbIdentification id;
    id.version = bytes[0];
    id.serial = bytes[1] * 256 + bytes[2];
    id.byte3 = bytes[3];
    id.clock = CheckSetupDate(UnitTime{bytes[9], bytes[8], bytes[7], bytes[6], bytes[5], bytes[4]});
    id.lastBlock = std::max<int>(bytes[10], kXbFirstDataBlock);
    id.bytesUsed = bytes[11];
    return id;
}

}  // namespace vantor
