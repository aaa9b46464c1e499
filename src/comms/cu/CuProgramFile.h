#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/CuModel.h"

namespace vantor {

// A collection unit's program as the PC software delivers it: a file of exactly
// 32769 bytes whose first byte is not part of the program. The 32768 bytes after it
// are the image the unit takes, beginning with its version (major, minor).
struct CuProgramImage {
    static constexpr std::size_t kFileSize = 32769;
    static constexpr std::size_t kSize = kFileSize - 1;

    std::array<std::uint8_t, kSize> bytes{};

    int versionMajor() const { return bytes[0]; }
    int versionMinor() const { return bytes[1]; }
    // The 16-bit sum of the image bytes from `first` on (the About box shows it from
    // byte 5, after the version and header).
    std::uint16_t sum(std::size_t first = 0) const {
        unsigned total = 0;
        for (std::size_t i = first; i < kSize; ++i) total += bytes[i];
        return static_cast<std::uint16_t>(total & 0xFFFFu);
    }
};

// What reading a program file found: the image, or the number of the text that says
// why there is none ("File not found", "Bad binary file"). Telling it is the caller's.
struct CuProgramFile {
    std::optional<CuProgramImage> image;
    int error = 0;

    bool ok() const { return image.has_value(); }
};

// "cu.cod" for the standard unit, "cu100.cod" for the 100-series unit.
std::string CuProgramFileName(CuModel model);

// The file's bytes taken apart: a file of any other size than 32769 bytes is no
// program file, a longer one no more than a shorter one.
CuProgramFile ParseProgramFile(std::span<const std::uint8_t> file);

// The program file of units of `model` in the installation folder `appDirectory`.
CuProgramFile LoadProgramFile(const std::string& appDirectory, CuModel model);

// The images in `appDirectory`, as a settings-only read wants them for its version
// check (the whole image; nothing when the file cannot be used).
std::function<std::optional<std::vector<std::uint8_t>>(CuModel)> ProgramImagesIn(
    std::string appDirectory);

}  // namespace vantor
