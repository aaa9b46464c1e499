#pragma once

#include <algorithm>
#include <initializer_list>

#include "comms/ScriptedDevice.h"

namespace vantor::test {

// Byte runs as tests build and look for them on the line.

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes repeated(const Bytes& part, int n) {
    Bytes all;
    for (int i = 0; i < n; ++i) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// How often `pattern` was heard, counting runs that do not overlap.
inline std::size_t countOf(const Bytes& heard, const Bytes& pattern) {
    std::size_t n = 0;
    for (auto it = heard.begin();
         (it = std::search(it, heard.end(), pattern.begin(), pattern.end())) != heard.end();
         it += static_cast<std::ptrdiff_t>(pattern.size()))
        ++n;
    return n;
}

// The unit's sync pattern and the first ten bytes of the PC's preamble.
inline const Bytes kSync = {0xF0, 0xF0, 0xAA, 0xAA};
inline const Bytes kFirstTen = {0xFF, 0xFF, 0x00, 0x00, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0};

}  // namespace vantor::test
