/*
 * Encodes values into the little-endian archive format that ArchiveReader decodes. Lengths and
 * counts use prefixes that widen step by step, and the reader treats the values 0xFF, 0xFFFE and
 * 0xFFFF as escapes, so each size band stops short of them. Object tags draw from nextIndex_, one
 * index per new class and one per object, and classIndex_ keeps the index of every class already
 * written so that later objects of it refer back instead of repeating the name.
 */
#include "archive/ArchiveWriter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "archive/ArchiveTags.h"
#include "base/Text.h"

namespace vantor {

using namespace archive_tags;

void ArchiveWriter::writeByte(std::uint8_t v) {
    out_.put(static_cast<char>(v));
}

void ArchiveWriter::writeWord(std::uint16_t v) {
    const std::array<char, 2> b{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out_.write(b.data(), b.size());
}

void ArchiveWriter::writeDword(std::uint32_t v) {
    const std::array<char, 4> b{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                                static_cast<char>((v >> 16) & 0xFF),
                                static_cast<char>((v >> 24) & 0xFF)};
    out_.write(b.data(), b.size());
}

void ArchiveWriter::writeBytes(std::span<const std::uint8_t> bytes) {
    out_.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Length below 255: one byte. Up to 65533: 0xFF and a WORD. Longer: 0xFF, 0xFFFF and
// a DWORD (0xFFFE after 0xFF announces 16-bit characters).
void ArchiveWriter::writeLength(std::size_t n) {
    // For example 300 is written as 0xFF and then the WORD 0x012C. The WORD band ends below 0xFFFE
    // because the reader takes 0xFFFE as the wide marker and 0xFFFF as the sign that a DWORD
    // follows.
    if (n < 0xFF) {
        writeByte(static_cast<std::uint8_t>(n));
    } else if (n < kWideMarker) {
        writeByte(0xFF);
        writeWord(static_cast<std::uint16_t>(n));
    } else {
        writeByte(0xFF);
        writeWord(0xFFFF);
        writeDword(static_cast<std::uint32_t>(n));
    }
}

void ArchiveWriter::writeString(std::string_view text) {
    writeLength(text.size());
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void ArchiveWriter::writeWideString(std::u16string_view text) {
    writeByte(0xFF);
    writeWord(kWideMarker);
    writeLength(text.size());
    std::string bytes;
    bytes.reserve(2 * text.size());
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ArchiveWriter::writeText(std::string_view utf8) {
    if (fitsLatin1(utf8)) {
        writeString(utf8ToLatin1(utf8));
    } else {
        writeWideString(utf8ToUtf16(utf8));
    }
}

void ArchiveWriter::writeCount(std::uint32_t count) {
    // 0xFFFF itself is the escape to a DWORD, so a count of exactly 0xFFFF takes the long form.
    if (count < 0xFFFF) {
        writeWord(static_cast<std::uint16_t>(count));
    } else {
        writeWord(0xFFFF);
        writeDword(count);
    }
}

void ArchiveWriter::writeWordsBigEndian(std::span<const std::uint16_t> words) {
    // Words are converted in chunks of 32768, so the buffer never exceeds 64 KiB whatever the
    // span's size.
    constexpr std::size_t kChunk = 32768;
    std::vector<char> buffer;
    buffer.reserve(2 * std::min(words.size(), kChunk));
    for (std::size_t start = 0; start < words.size(); start += kChunk) {
        const std::size_t end = std::min(words.size(), start + kChunk);
        buffer.clear();
        for (std::size_t i = start; i < end; ++i) {
            buffer.push_back(static_cast<char>(words[i] >> 8));
            buffer.push_back(static_cast<char>(words[i] & 0xFF));
        }
        out_.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    }
}

void ArchiveWriter::writeNullObject() {
    writeWord(kNull);
}

std::uint32_t ArchiveWriter::writeNewObject(std::string_view className, std::uint16_t schema) {
    const auto known = classIndex_.find(className);
    if (known == classIndex_.end()) {
        writeWord(kNewClass);
        writeWord(schema);
        writeWord(static_cast<std::uint16_t>(className.size()));
        out_.write(className.data(), static_cast<std::streamsize>(className.size()));
        // The class takes this index and the object the next one, matching the two entries
        // ArchiveReader adds for a new class.
        classIndex_.emplace(std::string(className), nextIndex_++);
    } else if (known->second <= kMaxSmallIndex) {
        writeWord(static_cast<std::uint16_t>(kClassFlag | known->second));
    } else {
        writeWord(kBigObject);
        writeDword(kBigClassFlag | known->second);
    }
    return nextIndex_++;
}

void ArchiveWriter::writeStoredObject(std::uint32_t index) {
    // Same limit as for classes: a WORD of 0x7FFF tells the reader that a DWORD index follows.
    if (index <= kMaxSmallIndex) {
        writeWord(static_cast<std::uint16_t>(index));
    } else {
        writeWord(kBigObject);
        writeDword(index);
    }
}

}  // namespace vantor
