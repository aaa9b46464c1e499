#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace vantor {

// The whole decimal number `text` is, or nothing (for a number of the emulators'
// options, where "12x" must not pass as 12).
inline std::optional<long long> wholeNumber(std::string_view text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || p != end) return std::nullopt;
    return v;
}

}  // namespace vantor
