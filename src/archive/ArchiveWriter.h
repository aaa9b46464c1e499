#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "base/Time.h"

namespace vantor {

// Writes the document archive format: little-endian integers, length-prefixed
// 8-bit strings, counts and object references with their class tags. Every file of
// the system (recordings, lists, the alarm list, set-up files) is written with it.
class ArchiveWriter {
public:
    explicit ArchiveWriter(std::ostream& out) : out_(out) {}

    void writeByte(std::uint8_t v);
    void writeWord(std::uint16_t v);
    void writeDword(std::uint32_t v);
    void writeLong(std::int32_t v) { writeDword(static_cast<std::uint32_t>(v)); }
    void writeTime(Time t) { writeDword(static_cast<std::uint32_t>(t)); }
    void writeBytes(std::span<const std::uint8_t> bytes);
    void writeString(std::string_view text);
    // A string of 16-bit characters: 0xFF, 0xFFFE, then the length in characters as
    // writeString gives it and the characters, low byte first.
    void writeWideString(std::u16string_view text);
    // A text that may hold any character, given in UTF-8: as the 8-bit string of its
    // Latin-1 bytes when every character has one (exactly the bytes writeString writes
    // for them), otherwise as a string of 16-bit characters.
    void writeText(std::string_view utf8);
    void writeCount(std::uint32_t count);

    // 16-bit words high byte first, as the reading codes of a recording are kept.
    void writeWordsBigEndian(std::span<const std::uint16_t> words);

    // A null object reference.
    void writeNullObject();

    // Starts a new object of the named class: the class tag (new class with its
    // schema, or a reference to a class already written), after which the caller
    // writes the object's own record. Returns the object's index in this archive.
    std::uint32_t writeNewObject(std::string_view className, std::uint16_t schema);

    // A reference to an object already written, by the index writeNewObject gave.
    void writeStoredObject(std::uint32_t index);

    bool good() const { return out_.good(); }

private:
    void writeLength(std::size_t n);

    std::ostream& out_;
    std::uint32_t nextIndex_ = 1;
    std::map<std::string, std::uint32_t, std::less<>> classIndex_;
};

}  // namespace vantor
