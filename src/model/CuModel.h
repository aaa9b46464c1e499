#pragma once

#include <cstdint>

#include "base/StoredNumber.h"

namespace vantor {

// The family of a collection unit, by the model code the unit record keeps. Any other
// code counts as the standard family.
enum class CuModel : int {
    Standard = 8,    // 32 channels, one byte a reading
    Series100 = 16,  // 24 channels, one 16-bit big-endian word a reading
};

// The unit's status header says 0x7F for a standard unit and the model code otherwise.
inline constexpr std::uint8_t kStandardModelStatusByte = 0x7F;

constexpr CuModel cuModelFromStatusByte(int statusByte) {
    return statusByte == kStandardModelStatusByte ? CuModel::Standard
                                                  : fromStoredNumber<CuModel>(statusByte);
}

constexpr std::uint8_t statusByteOf(CuModel model) {
    return model == CuModel::Standard ? kStandardModelStatusByte
                                      : static_cast<std::uint8_t>(storedNumber(model));
}

// Channels of a collection unit by model.
constexpr int CuChannelSlots(CuModel model) {
    return model == CuModel::Series100 ? 24 : 32;
}

}  // namespace vantor
