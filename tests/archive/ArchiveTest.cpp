/*
 * Checks that ArchiveWriter and ArchiveReader agree on a byte format and that the reader rejects
 * bad input. Each test builds bytes through the written helper, compares them with an expected
 * byte list, then reads them back through a reader on a string stream. Cases cover little-endian
 * integers, length-prefixed 8-bit and 16-bit strings, counts, and object tags whose class and
 * object indexes are shared between writer and reader. Failing reads must throw ArchiveError of
 * the right kind.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

namespace vantor {
namespace {

using Bytes = std::vector<unsigned char>;

// Copies the stream's whole output into a byte vector so it can be compared element by element
// with an expected list.
Bytes bytesOf(const std::ostringstream& out) {
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

std::istringstream streamOf(const Bytes& bytes) {
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

// Runs the given lambda against a fresh writer on a memory stream and returns exactly the bytes it
// produced.
template <typename Write>
Bytes written(Write write) {
    std::ostringstream out;
    ArchiveWriter w(out);
    write(w);
    return bytesOf(out);
}

TEST(Archive, IntegersAreLittleEndian) {
    const Bytes b = written([](ArchiveWriter& w) {
        w.writeByte(0xAB);
        w.writeWord(0x1234);
        w.writeDword(0x89ABCDEF);
        w.writeLong(-2);
        w.writeTime(1'000'000'000);
    });
    // Each value is written low byte first: 0x1234 gives 34 12, -2 gives FE FF FF FF, and
    // 1'000'000'000 (0x3B9ACA00) gives 00 CA 9A 3B. A time thus takes four bytes.
    EXPECT_EQ(b, (Bytes{0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0xFF, 0xFF, 0x00,
                        0xCA, 0x9A, 0x3B}));
    auto in = streamOf(b);
    ArchiveReader r(in);
    EXPECT_EQ(r.readByte(), 0xAB);
    EXPECT_EQ(r.readWord(), 0x1234);
    EXPECT_EQ(r.readDword(), 0x89ABCDEFu);
    EXPECT_EQ(r.readLong(), -2);
    EXPECT_EQ(r.readTime(), 1'000'000'000);
    EXPECT_TRUE(r.atEnd());
}

TEST(Archive, TimesAboveTheSignedRangeStayPositive) {
    // 0xF0000000 has its top bit set, so read as a signed 32-bit value it would turn negative; the
    // reader must keep it as a large positive time.
    const Bytes b = written([](ArchiveWriter& w) { w.writeTime(0xF0000000u); });
    auto in = streamOf(b);
    ArchiveReader r(in);
    EXPECT_EQ(r.readTime(), Time{0xF0000000u});
}

struct StringCase {
    std::size_t length;
    Bytes prefix;
};

class ArchiveString : public ::testing::TestWithParam<StringCase> {};

// Lengths up to 254 take one byte. 255 takes FF then a word, so 255 becomes FF FF 00. 65534 cannot
// be a word because FFFE marks 16-bit text, so it takes FF, FFFF, then a dword. 70000 (0x11170)
// takes the dword 70 11 01 00.
TEST_P(ArchiveString, LengthPrefixDependsOnLength) {
    const auto& c = GetParam();
    const std::string text(c.length, 'x');
    const Bytes b = written([&](ArchiveWriter& w) { w.writeString(text); });
    ASSERT_EQ(b.size(), c.prefix.size() + c.length);
    // Only the prefix is compared; the body is checked by reading the string back.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<long>(c.prefix.size())), c.prefix);
    auto in = streamOf(b);
    ArchiveReader r(in);
    EXPECT_EQ(r.readString(), text);
    EXPECT_TRUE(r.atEnd());
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ArchiveString,
    ::testing::Values(StringCase{0, {0x00}}, StringCase{4, {0x04}}, StringCase{254, {0xFE}},
                      StringCase{255, {0xFF, 0xFF, 0x00}}, StringCase{65533, {0xFF, 0xFD, 0xFF}},
                      StringCase{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                      StringCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

// The reader narrows 16-bit characters to 8-bit ones: 0x004F and 0x00E9 keep their low byte.
TEST(Archive, ReadsSixteenBitCharacterStrings) {
    // 0xFF 0xFFFE announces 16-bit characters; the length of 3 characters follows.
    const Bytes b{0xFF, 0xFE, 0xFF, 0x03, 'O', 0x00, 0xE9, 0x00, 0xAC, 0x20};
    auto in = streamOf(b);
    ArchiveReader r(in);
    EXPECT_EQ(r.readString(), "O\xE9?");  // a euro sign has no Latin-1 form
}

// A text that may hold any character: Latin-1 texts keep the 8-bit form byte for
// byte, any other text takes the 16-bit form with the same length forms.
struct TextCase {
    const char* name;
    std::string utf8;
    Bytes prefix;           // the length prefix written
    std::u16string stored;  // the 16-bit characters after it; empty: 8-bit form
    Bytes narrowBody;       // the 8-bit characters after it
};

// Writes each 16-bit unit low byte first; a surrogate pair stays two separate units.
Bytes littleEndian(const std::u16string& text) {
    Bytes b;
    for (const char16_t c : text) {
        b.push_back(static_cast<unsigned char>(c & 0xFF));
        b.push_back(static_cast<unsigned char>(c >> 8));
    }
    return b;
}

std::string repeated(const std::string& piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

class ArchiveText : public ::testing::TestWithParam<TextCase> {};

// The expected bytes are the prefix followed by either the 8-bit body or the 16-bit units from
// stored, chosen by whether stored is empty.
TEST_P(ArchiveText, StoresTheTextInTheFormItNeedsAndReadsItBackIntact) {
    const auto& c = GetParam();
    const Bytes b = written([&](ArchiveWriter& w) { w.writeText(c.utf8); });
    Bytes expected = c.prefix;
    const Bytes body = c.stored.empty() ? c.narrowBody : littleEndian(c.stored);
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(b, expected);

    auto in = streamOf(b);
    ArchiveReader r(in);
    EXPECT_EQ(r.readText(), c.utf8);
    EXPECT_TRUE(r.atEnd());
}

// In the 16-bit form the length counts UTF-16 units. The emoji counts 2, and 300 check marks
// (0x12C) take FF FE FF, then FF, then the word 2C 01.
INSTANTIATE_TEST_SUITE_P(
    Forms, ArchiveText,
    ::testing::Values(
        TextCase{"Empty", "", {0x00}, u"", {}},
        TextCase{"Latin1",
                 "T\xC3\xBCr offen 5\xC2\xB0"
                 "C",
                 {0x0D},
                 u"",
                 {'T', 0xFC, 'r', ' ', 'o', 'f', 'f', 'e', 'n', ' ', '5', 0xB0, 'C'}},
        // U+0096 is the 8-bit byte 0x96, as a file written before holds it
        TextCase{"Latin1ControlRange", "a\xC2\x96z", {0x03}, u"", {'a', 0x96, 'z'}},
        TextCase{"BeyondLatin1",
                 "T\xC3\xBCr offen \xE2\x80\x93 Pr\xC3\xBC"
                 "fung 5\xC2\xB0"
                 "C \xE2\x9C\x93",
                 {0xFF, 0xFE, 0xFF, 25},
                 u"T\u00FCr offen \u2013 Pr\u00FCfung 5\u00B0C \u2713",
                 {}},
        TextCase{"SurrogatePair", "\xF0\x9F\x98\x80", {0xFF, 0xFE, 0xFF, 2}, u"\U0001F600", {}},
        TextCase{"LongestByteLength",
                 repeated("\xE2\x9C\x93", 254),
                 {0xFF, 0xFE, 0xFF, 0xFE},
                 std::u16string(254, u'\u2713'),
                 {}},
        TextCase{"WordLength",
                 repeated("\xE2\x9C\x93", 300),
                 {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01},
                 std::u16string(300, u'\u2713'),
                 {}},
        TextCase{"DwordLength",
                 repeated("\xE2\x9C\x93", 70000),
                 {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00},
                 std::u16string(70000, u'\u2713'),
                 {}}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

// The prefix FF, FFFF, then the dword 7FFFFFFF announces about two billion characters, but only
// two bytes follow. The reader must report truncation instead of trying to allocate space for that
// length first.
TEST(Archive, HugeStringLengthOnATruncatedFileFailsWithoutTakingMemory) {
    const Bytes b{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'};
    auto in = streamOf(b);
    ArchiveReader r(in);
    try {
        r.readString();
        FAIL() << "a string of 2 GB cannot be read from 2 bytes";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::Truncated);
    }
}

// A count below FFFF is a single word. FFFF itself cannot be a word, because that value flags the
// dword form, so it is written as FF FF followed by the dword 0000FFFF.
TEST(Archive, CountsAboveFFFEUseADword) {
    const Bytes b = written([](ArchiveWriter& w) {
        w.writeCount(2);
        w.writeCount(0xFFFE);
        w.writeCount(0xFFFF);
        w.writeCount(70000);
    });
    EXPECT_EQ(b, (Bytes{0x02, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF,
                        0x70, 0x11, 0x01, 0x00}));
    auto in = streamOf(b);
    ArchiveReader r(in);
    EXPECT_EQ(r.readCount(), 2u);
    EXPECT_EQ(r.readCount(), 0xFFFEu);
    EXPECT_EQ(r.readCount(), 0xFFFFu);
    EXPECT_EQ(r.readCount(), 70000u);
}

TEST(Archive, WordsBigEndian) {
    const std::vector<std::uint16_t> codes{0x1234, 0xFFFF};
    const Bytes b = written([&](ArchiveWriter& w) { w.writeWordsBigEndian(codes); });
    EXPECT_EQ(b, (Bytes{0x12, 0x34, 0xFF, 0xFF}));
}

TEST(Archive, TruncatedPrimitivesThrow) {
    // Each stream, whether empty, one byte or three bytes, ends before the four bytes a dword
    // needs.
    for (const Bytes& b : {Bytes{}, Bytes{0x01}, Bytes{0x01, 0x02, 0x03}}) {
        auto in = streamOf(b);
        ArchiveReader r(in);
        EXPECT_THROW(r.readDword(), ArchiveError);
    }
}

// Two objects of one class: the first brings the class (new-class tag, schema,
// name), the second refers to the class by its index with the 0x8000 flag.
TEST(ArchiveObjects, SecondObjectOfAClassRefersToTheClassIndex) {
    // The class takes index 1, so the first object gets 2 and the second 3. The second tag is 01
    // 80, class 1 with the 0x8000 flag; 02 00 refers back to object 2; 00 00 is the null tag.
    const Bytes b = written([](ArchiveWriter& w) {
        EXPECT_EQ(w.writeNewObject("CNote", 1), 2u);
        w.writeByte(0xAA);
        EXPECT_EQ(w.writeNewObject("CNote", 1), 3u);
        w.writeByte(0xBB);
        w.writeStoredObject(2);
        w.writeNullObject();
    });
    EXPECT_EQ(b, (Bytes{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'N', 'o', 't', 'e', 0xAA, 0x01,
                        0x80, 0xBB, 0x02, 0x00, 0x00, 0x00}));

    auto in = streamOf(b);
    ArchiveReader r(in);
    // The reader only accepts a new class it was told about, with the same schema number.
    r.addKnownClass("CNote", 1);
    ObjectTag first = r.readObjectTag();
    EXPECT_EQ(first.kind, ObjectTag::Kind::New);
    EXPECT_EQ(first.className, "CNote");
    EXPECT_EQ(first.index, 2u);
    EXPECT_EQ(r.readByte(), 0xAA);
    ObjectTag second = r.readObjectTag();
    EXPECT_EQ(second.kind, ObjectTag::Kind::New);
    EXPECT_EQ(second.index, 3u);
    EXPECT_EQ(r.readByte(), 0xBB);
    ObjectTag again = r.readObjectTag();
    EXPECT_EQ(again.kind, ObjectTag::Kind::Stored);
    EXPECT_EQ(again.index, 2u);
    EXPECT_EQ(r.readObjectTag().kind, ObjectTag::Kind::Null);
}

TEST(ArchiveObjects, BigIndexesAreRead) {
    // 0x7FFF then a DWORD: with the class flag a new object of class 1, without it a
    // stored object.
    const Bytes b{0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00, 'S',  0xFF, 0x7F, 0x01,
                  0x00, 0x00, 0x80, 0xFF, 0x7F, 0x02, 0x00, 0x00, 0x00};
    auto in = streamOf(b);
    ArchiveReader r(in);
    r.addKnownClass("S", 1);
    EXPECT_EQ(r.readObjectTag().index, 2u);
    const ObjectTag second = r.readObjectTag();
    EXPECT_EQ(second.kind, ObjectTag::Kind::New);
    EXPECT_EQ(second.index, 3u);
    const ObjectTag stored = r.readObjectTag();
    EXPECT_EQ(stored.kind, ObjectTag::Kind::Stored);
    EXPECT_EQ(stored.index, 2u);
}

struct BadTag {
    const char* what;
    Bytes bytes;
};

class ArchiveBadObject : public ::testing::TestWithParam<BadTag> {};

TEST_P(ArchiveBadObject, IsAnUnexpectedFileFormat) {
    auto in = streamOf(GetParam().bytes);
    ArchiveReader r(in);
    r.addKnownClass("CNote", 1);
    try {
        r.readObjectTag();
        FAIL() << GetParam().what;
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::UnexpectedFormat) << GetParam().what;
        EXPECT_STREQ(e.what(), "Unexpected file format.");
    }
}

// CNX was never registered; schema 2 differs from the registered 1; 01 80 names class 1 before any
// class was stored; 05 00 names object 5, which was never read.
INSTANTIATE_TEST_SUITE_P(
    Tags, ArchiveBadObject,
    ::testing::Values(BadTag{"unknown class", {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'C', 'N', 'X'}},
                      BadTag{"wrong schema",
                             {0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00, 'C', 'N', 'o', 't', 'e'}},
                      BadTag{"class index never stored", {0x01, 0x80}},
                      BadTag{"object index never stored", {0x05, 0x00}}));

}  // namespace
}  // namespace vantor
