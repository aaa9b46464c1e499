#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveError.h"
#include "base/Time.h"

namespace vantor {

// What an object reference in an archive turned out to be.
struct ObjectTag {
    enum class Kind { Null, Stored, New };
    Kind kind = Kind::Null;
    std::uint32_t index = 0;  // Stored: the earlier object; New: the index it takes
    std::string className;    // New only
};

// Reads the document archive format. Lengths and counts in a file are not trusted:
// a string is read in pieces as its bytes arrive, so a damaged length costs no more
// memory than the file holds. Every failure throws ArchiveError.
class ArchiveReader {
public:
    explicit ArchiveReader(std::istream& in) : in_(in) {}

    std::uint8_t readByte();
    std::uint16_t readWord();
    std::uint32_t readDword();
    std::int32_t readLong() { return static_cast<std::int32_t>(readDword()); }
    Time readTime() { return static_cast<Time>(readDword()); }
    // An 8-bit string; a string of 16-bit characters comes back with '?' for every
    // character beyond Latin-1.
    std::string readString();
    // A string of either form as UTF-8, every character intact: 8-bit characters are
    // Latin-1, 16-bit ones UTF-16 (the counterpart of ArchiveWriter::writeText).
    std::string readText();
    std::uint32_t readCount();

    // Reads up to `count` bytes into `out`; returns how many arrived.
    std::size_t readSome(char* out, std::size_t count);

    // True when no byte is left.
    bool atEnd();

    // Classes this reader accepts, by name, with their schema.
    void addKnownClass(std::string className, std::uint16_t schema);

    // Reads an object reference. A new class must be known and have its schema,
    // otherwise "Unexpected file format." is thrown.
    ObjectTag readObjectTag();

    // The class of an object read earlier, by its index ("" when the index is not
    // an object of this archive).
    std::string classOfObject(std::uint32_t index) const;

private:
    // A string's bytes as stored, and whether they are 16-bit characters.
    struct StoredString {
        std::string bytes;
        bool wide = false;
        std::u16string characters() const;  // the 16-bit characters of `bytes`
    };
    StoredString readStoredString();
    void readExact(char* out, std::size_t count);
    [[noreturn]] static void truncated();
    [[noreturn]] static void unexpected();

    std::istream& in_;
    std::map<std::string, std::uint16_t, std::less<>> knownClasses_;
    // Running index shared by classes and objects: for each index, the class name
    // and whether it names a class (true) or an object (false).
    struct Entry {
        std::string className;
        bool isClass;
    };
    std::vector<Entry> entries_{Entry{"", false}};  // index 0 is the null reference
};

}  // namespace vantor
