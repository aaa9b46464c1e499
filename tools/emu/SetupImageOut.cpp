/*
 * Passes every call straight through to the device in front of the line, then checks whether the
 * collection unit now holds a whole set-up image. When it does, and the image differs from the
 * last one written, the image is written atomically to the configured path. The calls that carry
 * traffic (`receive`, `lineChanged`, `takeOutput`) each forward first and check after, so an image
 * completed by the bytes just delivered is written at once. `written_` holds the last image tried,
 * whether or not the write succeeded.
 */
#include "SetupImageOut.h"

#include <iostream>
#include <ostream>
#include <system_error>
#include <utility>

#include "base/AtomicFile.h"

namespace vantor {

SetupImageOut::SetupImageOut(Device& front, const CollectionUnit& unit, std::string path)
    : front_(front), unit_(unit), path_(std::move(path)) {}

void SetupImageOut::receive(std::span<const std::uint8_t> bytes, Micros now) {
    // Forwarding comes first so the unit has already taken these bytes when its image is looked
    // at.
    front_.receive(bytes, now);
    writeIfNew();
}

void SetupImageOut::lineChanged(const LineState& line, Micros now) {
    front_.lineChanged(line, now);
    writeIfNew();
}

std::vector<std::uint8_t> SetupImageOut::takeOutput(Micros now) {
    std::vector<std::uint8_t> out = front_.takeOutput(now);
    writeIfNew();
    return out;
}

void SetupImageOut::writeIfNew() {
    const std::vector<std::uint8_t>& image = unit_.setupImage();
    // An empty image means the unit has none whole yet; an image equal to `written_` was already
    // tried, so each distinct image reaches the file at most once in a row.
    if (image.empty() || image == written_) return;
    // Each image is tried once: a file that cannot be written is told, not retried
    // with every byte.
    written_ = image;
    std::error_code reason;
    const bool written = writeFileAtomically(
        path_,
        [&image](std::ostream& out) {
            out.write(reinterpret_cast<const char*>(image.data()),
                      static_cast<std::streamsize>(image.size()));
            return static_cast<bool>(out);
        },
        &reason);
    // Only a failed write is reported; the reason is added when the error code carries one.
    if (!written)
        std::cerr << "vantor-emu: " << path_ << ": the set-up image could not be written"
                  << (reason ? ": " + reason.message() : std::string()) << "\n";
}

}  // namespace vantor
