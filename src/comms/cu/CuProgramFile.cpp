/*
 * Turns a model's program file in the installation folder into the image a unit is sent.
 * LoadProgramFile opens the file that CuProgramFileName names and reads at most one byte past the
 * expected size. ParseProgramFile then checks the size and drops the leading byte. ProgramImagesIn
 * wraps that load as a function of the model that yields the bare image bytes, or nothing when the
 * file cannot be used.
 */
#include "comms/cu/CuProgramFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/StringId.h"

namespace vantor {

std::string CuProgramFileName(CuModel model) {
    return model == CuModel::Series100 ? "cu100.cod" : "cu.cod";
}

CuProgramFile ParseProgramFile(std::span<const std::uint8_t> file) {
    CuProgramFile parsed;
    if (file.size() != CuProgramImage::kFileSize) {
        parsed.error = str::BadBinaryFile;
        return parsed;
    }
    CuProgramImage image;
    // Image byte 0 is file byte 1. The size check above ensures that exactly kSize bytes are
    // copied.
    std::copy(file.begin() + 1, file.end(), image.bytes.begin());
    parsed.image = image;
    return parsed;
}

CuProgramFile LoadProgramFile(const std::string& appDirectory, CuModel model) {
    const std::filesystem::path path =
        std::filesystem::path(appDirectory) / CuProgramFileName(model);
    std::ifstream in(path, std::ios::binary);
    if (!in) return CuProgramFile{std::nullopt, str::FileNotFound};

    // One byte more than a program file holds is enough to know a file is too long.
    std::vector<std::uint8_t> bytes(CuProgramImage::kFileSize + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return ParseProgramFile(bytes);
}

std::function<std::optional<std::vector<std::uint8_t>>(CuModel)> ProgramImagesIn(
    std::string appDirectory) {
    return
        [dir = std::move(appDirectory)](CuModel model) -> std::optional<std::vector<std::uint8_t>> {
            const CuProgramFile file = LoadProgramFile(dir, model);
            if (!file.ok()) return std::nullopt;
            return std::vector<std::uint8_t>(file.image->bytes.begin(), file.image->bytes.end());
        };
}

}  // namespace vantor
