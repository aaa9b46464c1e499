/*
 * Small helpers for tests that read and write whole binary files and build byte buffers, including
 * texts led by a one-byte length.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace vantor::test {

using FileBytes = std::vector<std::uint8_t>;

// A whole file's bytes (none when it cannot be read).
inline FileBytes ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an immediately failing stream, so the vector comes back
    // empty.
    return FileBytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& path, const FileBytes& bytes) {
    // An existing file is truncated and replaced.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void AppendBytes(FileBytes& out, std::initializer_list<int> bytes) {
    // Each value keeps only its low eight bits, so 256 becomes 0 and -1 becomes 255.
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}

// A length byte, then the text.
inline void AppendText(FileBytes& out, const std::string& text) {
    // The length fits in one byte, so texts longer than 255 bytes do not get a matching length.
    out.push_back(static_cast<std::uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace vantor::test
