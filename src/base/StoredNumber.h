#pragma once

#include <type_traits>

namespace vantor {

// The enumerations whose numbers files, settings and device conversations keep give
// every enumerator its number. Every stored number converts, known or not: a number
// this program has no name for is kept as it is and written back unchanged.
template <class E>
requires std::is_enum_v<E>
constexpr std::underlying_type_t<E> storedNumber(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}

template <class E>
requires std::is_enum_v<E>
constexpr E fromStoredNumber(std::underlying_type_t<E> number) {
    return static_cast<E>(number);
}

}  // namespace vantor
