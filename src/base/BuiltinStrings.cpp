#include <array>

#include "base/StringTable.h"

namespace vantor {

namespace {
// Placeholder until the full table is written.
constexpr std::array kStrings = {
    BuiltinString{20012, "Insufficient memory"},
    BuiltinString{20014, "corrupted data"},
};
}  // namespace

std::span<const BuiltinString> builtinStrings() { return kStrings; }

}  // namespace vantor
