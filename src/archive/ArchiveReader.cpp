/*
 * Decodes the little-endian archive format that ArchiveWriter produces: fixed-size integers,
 * strings of 8-bit or 16-bit characters behind a length prefix, counts and object references.
 * Every read goes through readExact, so a stream that ends early raises ArchiveError of kind
 * Truncated instead of giving partial data. Object references are resolved against entries_, which
 * grows by a class entry and an object entry for each new class and by one object entry for each
 * further object of a known class, so references must be read in the order they were written.
 */
#include "archive/ArchiveReader.h"

#include <algorithm>
#include <array>

#include "archive/ArchiveTags.h"
#include "base/Text.h"

namespace vantor {

using namespace archive_tags;

void ArchiveReader::truncated() {
    throw ArchiveError(ArchiveError::Kind::Truncated, "the file ends too early");
}

void ArchiveReader::unexpected() {
    throw ArchiveError(ArchiveError::Kind::UnexpectedFormat, kUnexpectedFileFormat);
}

// Every fixed-size read relies on this check; readSome alone would leave the rest of the buffer as
// it was.
void ArchiveReader::readExact(char* out, std::size_t count) {
    if (readSome(out, count) != count) truncated();
}

std::size_t ArchiveReader::readSome(char* out, std::size_t count) {
    in_.read(out, static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in_.gcount());
}

bool ArchiveReader::atEnd() {
    return in_.peek() == std::char_traits<char>::eof();
}

std::uint8_t ArchiveReader::readByte() {
    char b = 0;
    readExact(&b, 1);
    return static_cast<std::uint8_t>(b);
}

// Low byte first: the bytes 0x34 0x12 give 0x1234.
std::uint16_t ArchiveReader::readWord() {
    std::array<unsigned char, 2> b{};
    readExact(reinterpret_cast<char*>(b.data()), b.size());
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ArchiveReader::readDword() {
    std::array<unsigned char, 4> b{};
    readExact(reinterpret_cast<char*>(b.data()), b.size());
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// A length byte below 0xFF; else 0xFF and a WORD; a WORD of 0xFFFF is followed by a
// DWORD; a WORD of 0xFFFE announces 16-bit characters and the length follows again.
ArchiveReader::StoredString ArchiveReader::readStoredString() {
    StoredString stored;
    std::uint32_t length = readByte();
    if (length == 0xFF) {
        length = readWord();
        if (length == kWideMarker) {
            stored.wide = true;
            length = readByte();
            if (length == 0xFF) length = readWord();
        }
        if (length == 0xFFFF) length = readDword();
    }
    // Counted in 64 bits so that twice a DWORD length cannot overflow; a wide length counts
    // characters of two bytes each.
    const std::uint64_t byteCount = stored.wide ? 2ull * length : length;
    constexpr std::size_t kPiece = 65536;
    // The buffer grows one piece of at most 64 KiB at a time, so a length claiming gigabytes in a
    // short file fails with Truncated after the first piece instead of being allocated up front.
    for (std::uint64_t done = 0; done < byteCount;) {
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, byteCount - done));
        const std::size_t old = stored.bytes.size();
        stored.bytes.resize(old + piece);
        readExact(stored.bytes.data() + old, piece);
        done += piece;
    }
    return stored;
}

std::u16string ArchiveReader::StoredString::characters() const {
    std::u16string wideText;
    wideText.reserve(bytes.size() / 2);
    // Pairs are low byte first; the bound keeps i + 1 inside the bytes, so a trailing odd byte
    // would be skipped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        wideText.push_back(static_cast<char16_t>(
            static_cast<unsigned char>(bytes[i]) |
            (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8)));
    }
    return wideText;
}

std::string ArchiveReader::readString() {
    StoredString stored = readStoredString();
    if (!stored.wide) return std::move(stored.bytes);
    std::string narrow;
    narrow.reserve(stored.bytes.size() / 2);
    for (const char16_t c : stored.characters())
        narrow.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    return narrow;
}

std::string ArchiveReader::readText() {
    const StoredString stored = readStoredString();
    return stored.wide ? utf16ToUtf8(stored.characters()) : latin1ToUtf8(stored.bytes);
}

// A WORD of 0xFFFF means the real count follows as a DWORD, as ArchiveWriter::writeCount writes
// it.
std::uint32_t ArchiveReader::readCount() {
    const std::uint16_t w = readWord();
    return w != 0xFFFF ? w : readDword();
}

void ArchiveReader::addKnownClass(std::string className, std::uint16_t schema) {
    knownClasses_[std::move(className)] = schema;
}

ObjectTag ArchiveReader::readObjectTag() {
    const std::uint16_t word = readWord();
    // Two indices are taken, first the class and then the object that follows it, so the returned
    // index is the object's: in a fresh archive the class lands at 1 and its object at 2.
    if (word == kNewClass) {
        const std::uint16_t schema = readWord();
        const std::uint16_t nameLength = readWord();
        std::string name(nameLength, '\0');
        readExact(name.data(), name.size());
        const auto known = knownClasses_.find(name);
        if (known == knownClasses_.end() || known->second != schema) unexpected();
        entries_.push_back(Entry{name, true});
        entries_.push_back(Entry{name, false});
        return ObjectTag{ObjectTag::Kind::New, static_cast<std::uint32_t>(entries_.size() - 1),
                         name};
    }

    std::uint32_t tag = 0;
    if (word == kBigObject) {
        tag = readDword();
    } else {
        // The small form keeps its class bit as the top bit of a 32-bit tag: 0x8003 becomes
        // 0x80000003, a new object of the class at index 3.
        tag =
            (static_cast<std::uint32_t>(word & kClassFlag) << 16) | (word & ~kClassFlag & 0xFFFFu);
    }

    if (tag & kBigClassFlag) {
        const std::uint32_t classIndex = tag & ~kBigClassFlag;
        // Index 0 is the null reference, and an entry that is an object cannot start a new object,
        // so both count as an unexpected format.
        if (classIndex == 0 || classIndex >= entries_.size() || !entries_[classIndex].isClass)
            unexpected();
        std::string name = entries_[classIndex].className;
        entries_.push_back(Entry{name, false});
        return ObjectTag{ObjectTag::Kind::New, static_cast<std::uint32_t>(entries_.size() - 1),
                         std::move(name)};
    }
    if (tag == kNull) return ObjectTag{};
    // A plain tag must name an object read earlier; pointing at a class entry is rejected.
    if (tag >= entries_.size() || entries_[tag].isClass) unexpected();
    return ObjectTag{ObjectTag::Kind::Stored, tag, entries_[tag].className};
}

std::string ArchiveReader::classOfObject(std::uint32_t index) const {
    if (index == 0 || index >= entries_.size() || entries_[index].isClass) return {};
    return entries_[index].className;
}

}  // namespace vantor
