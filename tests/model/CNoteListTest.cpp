/*
 * Checks how CNoteList stores and loads its notes through ArchiveWriter and ArchiveReader, and how
 * it edits them. stored and load run the same Serialize against a writer or a reader over an
 * in-memory string. So one byte vector can be compared as written output and also fed back as
 * input. The stored form is a count and a first copy of tagged note objects, then a second copy of
 * bare records ended by kEmptyRecord; loading keeps only the second copy. Damaged input must throw
 * ArchiveError and leave the list empty.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "model/CNoteList.h"

namespace vantor {
namespace {

using Bytes = std::vector<unsigned char>;

// Returns the exact bytes Serialize writes, so tests compare the stored layout byte for byte.
Bytes stored(const CNoteList& list) {
    std::ostringstream out;
    ArchiveWriter archive(out);
    list.Serialize(archive);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

// Loads `bytes` into `list`; true when every byte was used.
bool load(CNoteList& list, const Bytes& bytes) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    ArchiveReader archive(in);
    list.Serialize(archive);
    // atEnd is false when bytes remain after loading stopped, as in LoadingStopsAtTheEmptyRecord.
    return archive.atEnd();
}

// Takes its left side by value, so the byte layouts below read as sums of parts.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Ends the second copy; every stored list, even an empty one, finishes with it.
const Bytes kEmptyRecord{0, 0, 0, 0, 0, 0, 0, 0, 0};
// Precedes the first note of a first copy and names the class CNote; a later note in that copy
// carries a shorter tag instead.
const Bytes kNewNoteClass{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'N', 'o', 't', 'e'};
// (3, "ab", 0xFFFF) and (7, "x", 12)
const Bytes kFirstRecord{0x03, 0, 0, 0, 0x02, 'a', 'b', 0xFF, 0xFF, 0, 0};
const Bytes kSecondRecord{0x07, 0, 0, 0, 0x01, 'x', 0x0C, 0, 0, 0};

std::vector<CNote> contents(const CNoteList& list) {
    std::vector<CNote> notes;
    for (std::size_t i = 0; i < list.size(); ++i) notes.push_back(list.at(i));
    return notes;
}

TEST(CNoteListStore, EmptyListIsACountOfZeroAndTheEmptyRecord) {
    CNoteList empty;
    EXPECT_EQ(stored(empty), (Bytes{0x00, 0x00} + kEmptyRecord));

    // Loading replaces what the list held, so the note on record 4 is gone after reading the empty
    // list.
    CNoteList loaded;
    loaded.SetNote(4, "old", 1);
    EXPECT_TRUE(load(loaded, stored(empty)));
    EXPECT_TRUE(loaded.empty());
}

TEST(CNoteListStore, TwoNotesAreStoredTwiceThenEnded) {
    CNoteList list;
    list.SetNote(3, "ab", CNote::kNoLevel);
    list.SetNote(7, "x", 12);
    // Count 2, then the first copy (class tag, first note, short tag, second note), then both bare
    // records and the terminator.
    const Bytes expected = Bytes{0x02, 0x00} + kNewNoteClass + kFirstRecord + Bytes{0x01, 0x80} +
                           kSecondRecord + kFirstRecord + kSecondRecord + kEmptyRecord;
    EXPECT_EQ(stored(list), expected);

    CNoteList loaded;
    EXPECT_TRUE(load(loaded, expected));
    EXPECT_EQ(contents(loaded), contents(list));
}

TEST(CNoteListStore, SecondCopyDecidesWhatIsLoaded) {
    // First copy: one note on record 3; second copy: record 7 only.
    const Bytes bytes =
        Bytes{0x01, 0x00} + kNewNoteClass + kFirstRecord + kSecondRecord + kEmptyRecord;
    // Only record 7 is loaded, from the second copy, although the first copy holds a note on
    // record 3.
    CNoteList loaded;
    EXPECT_TRUE(load(loaded, bytes));
    EXPECT_EQ(contents(loaded), (std::vector<CNote>{CNote(7, "x", 12)}));
}

TEST(CNoteListStore, LoadingStopsAtTheEmptyRecord) {
    // A count of zero means no first copy, so bare records follow at once.
    const Bytes bytes = Bytes{0x00, 0x00} + kFirstRecord + kEmptyRecord + kSecondRecord;
    CNoteList loaded;
    EXPECT_FALSE(load(loaded, bytes));  // the record after the end is left unread
    EXPECT_EQ(contents(loaded), (std::vector<CNote>{CNote(3, "ab", 0xFFFF)}));
}

// A damaged byte layout and the ArchiveError kind loading it must raise.
struct BadList {
    const char* name;
    Bytes bytes;
    ArchiveError::Kind error;
};

class CNoteListDamaged : public ::testing::TestWithParam<BadList> {};

TEST_P(CNoteListDamaged, IsRefusedAndLeavesTheListEmpty) {
    const auto& c = GetParam();
    CNoteList list;
    // The note on record 9 shows that a failed load leaves no old or half-read notes behind.
    list.SetNote(9, "before", 0);
    std::istringstream in(std::string(c.bytes.begin(), c.bytes.end()));
    ArchiveReader archive(in);
    // Registers a class the archive knows but the list must not accept, unlike a name the archive
    // has never seen.
    archive.addKnownClass("Sensor", 1);  // a document archive knows other classes too
    try {
        list.Serialize(archive);
        FAIL() << "loaded without error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), c.error);
        // Only format errors are checked for their message text; truncation is checked by kind
        // alone.
        if (c.error == ArchiveError::Kind::UnexpectedFormat) {
            EXPECT_STREQ(e.what(), "Unexpected file format.");
        }
    }
    EXPECT_TRUE(list.empty());
}

const Bytes kSensorClass{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'S', 'e', 'n', 's', 'o', 'r'};

// The format cases cover an object of class Sensor, an unknown class name, a class tag with
// another schema, and references that point at a class, at nothing, or at a class index. A count
// far larger than the bytes that follow must give Truncated, like data ending early.
INSTANTIATE_TEST_SUITE_P(
    Lists, CNoteListDamaged,
    ::testing::Values(
        BadList{"OtherKnownClass", Bytes{0x01, 0x00} + kSensorClass + kFirstRecord + kEmptyRecord,
                ArchiveError::Kind::UnexpectedFormat},
        BadList{"UnknownClass",
                Bytes{0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00, 'N', 'o', 't', 'e'} +
                    kFirstRecord + kEmptyRecord,
                ArchiveError::Kind::UnexpectedFormat},
        BadList{"WrongSchema",
                Bytes{0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00, 'C', 'N', 'o', 't', 'e'} +
                    kFirstRecord + kEmptyRecord,
                ArchiveError::Kind::UnexpectedFormat},
        BadList{"ReferenceToTheClass",
                Bytes{0x02, 0x00} + kNewNoteClass + kFirstRecord + Bytes{0x01, 0x00} + kEmptyRecord,
                ArchiveError::Kind::UnexpectedFormat},
        BadList{"ReferenceToNothingStoredYet", Bytes{0x01, 0x00, 0x01, 0x00} + kEmptyRecord,
                ArchiveError::Kind::UnexpectedFormat},
        BadList{"ClassIndexOfAnObject",
                Bytes{0x02, 0x00} + kNewNoteClass + kFirstRecord + Bytes{0x02, 0x80} +
                    kSecondRecord + kEmptyRecord,
                ArchiveError::Kind::UnexpectedFormat},
        BadList{"EndsBeforeTheEmptyRecord", Bytes{0x00, 0x00} + kFirstRecord + kSecondRecord,
                ArchiveError::Kind::Truncated},
        BadList{"EndsInsideARecord", Bytes{0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x05, 'a'},
                ArchiveError::Kind::Truncated},
        BadList{"HugeCountOnShortData",
                Bytes{0xFF, 0xFF, 0x00, 0x28, 0x6B, 0xEE} + kNewNoteClass + kFirstRecord,
                ArchiveError::Kind::Truncated}),
    [](const ::testing::TestParamInfo<BadList>& bad) { return std::string(bad.param.name); });

// First copies that the archive's scheme allows although this program never writes
// them: nulls, second references to a note stored before, and the long index forms.
// They load, and the second copy alone decides the notes.
struct WellFormedList {
    const char* name;
    Bytes firstCopy;
};

class CNoteListFirstCopy : public ::testing::TestWithParam<WellFormedList> {};

TEST_P(CNoteListFirstCopy, IsAcceptedAndTheSecondCopyDecides) {
    CNoteList list;
    // The note on record 9 must be replaced by what the second copy holds.
    list.SetNote(9, "before", 0);
    EXPECT_TRUE(load(list, GetParam().firstCopy + kSecondRecord + kEmptyRecord));
    EXPECT_EQ(contents(list), (std::vector<CNote>{CNote(7, "x", 12)}));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CNoteListFirstCopy,
    ::testing::Values(
        WellFormedList{"NullReferences", Bytes{0x02, 0x00, 0x00, 0x00, 0x00, 0x00}},
        WellFormedList{"SameNoteTwice",
                       Bytes{0x02, 0x00} + kNewNoteClass + kFirstRecord + Bytes{0x02, 0x00}},
        WellFormedList{"NullBetweenNotes", Bytes{0x03, 0x00} + kNewNoteClass + kFirstRecord +
                                               Bytes{0x00, 0x00, 0x01, 0x80} + kSecondRecord},
        // 0x7FFF, then the index as a DWORD: a new note of class 1, then a reference to it (3).
        WellFormedList{"LongIndexForms", Bytes{0x03, 0x00} + kNewNoteClass + kFirstRecord +
                                             Bytes{0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80} +
                                             kSecondRecord +
                                             Bytes{0xFF, 0x7F, 0x03, 0x00, 0x00, 0x00}}),
    [](const ::testing::TestParamInfo<WellFormedList>& list) {
        return std::string(list.param.name);
    });

// A reference to an object stored earlier in the file is well formed only when that
// object is a note.
TEST(CNoteListStore, ReferenceToAnObjectOfAnotherClassIsRefused) {
    // readObjectTag consumes the Sensor class tag before the list reads. The Sensor object
    // therefore takes index 2, and the list's reference to index 2 points at something that is not
    // a note.
    const Bytes bytes = kSensorClass + Bytes{0x01, 0x00, 0x02, 0x00} + kEmptyRecord;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    ArchiveReader archive(in);
    archive.addKnownClass("Sensor", 1);
    ASSERT_EQ(archive.readObjectTag().index, 2u);  // an earlier part of the file
    CNoteList list;
    try {
        list.Serialize(archive);
        FAIL() << "loaded without error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::UnexpectedFormat);
    }
}

class CNoteListEdit : public ::testing::Test {
protected:
    // Added out of record order (12, 3, 7), so the list order shows insertion rather than sorting.
    void SetUp() override {
        list.SetNote(12, "defrost", CNote::kNoLevel);
        list.SetNote(3, "door open", CNote::kNoLevel);
        list.SetNote(7, "delivery", 40);
    }
    std::vector<std::int32_t> records() const {
        std::vector<std::int32_t> r;
        for (const auto& note : contents(list)) r.push_back(note.GetRecordNumber());
        return r;
    }
    CNoteList list;
};

TEST_F(CNoteListEdit, NotesKeepTheOrderTheyWereAdded) {
    EXPECT_EQ(records(), (std::vector<std::int32_t>{12, 3, 7}));
}

TEST_F(CNoteListEdit, SetNoteOnANotedRecordReplacesInPlace) {
    // SetNote returns the stored note, here the existing entry for record 3 rather than a new one.
    CNote& note = list.SetNote(3, "door shut", 5);
    EXPECT_EQ(&note, list.FindNote(3));
    EXPECT_EQ(records(), (std::vector<std::int32_t>{12, 3, 7}));
    EXPECT_EQ(note, CNote(3, "door shut", 5));
}

TEST_F(CNoteListEdit, FindNoteMatchesTheExactRecordOnly) {
    const struct {
        std::int32_t record;
        const char* text;  // nullptr: no note
    } cases[] = {{7, "delivery"}, {8, nullptr}, {6, nullptr}, {12, "defrost"}, {0, nullptr}};
    // Lookups through the const reference use the const overload of FindNote.
    const CNoteList& constList = list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const CNote* found = constList.FindNote(c.record);
        if (c.text == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetText(), c.text);
        }
    }
}

TEST_F(CNoteListEdit, RemoveNotesTakesEveryNoteOfTheRecord) {
    // A file may hold two notes on one record; the first is the one found.
    const Bytes withDuplicate = Bytes{0x00, 0x00} + kFirstRecord + kSecondRecord +
                                Bytes{0x03, 0, 0, 0, 0x01, 'z', 0, 0, 0, 0} + kEmptyRecord;
    // The load replaces the SetUp notes with 3, 7 and a second note on 3, so RemoveNotes(3) must
    // drop two entries.
    ASSERT_TRUE(load(list, withDuplicate));
    EXPECT_EQ(list.FindNote(3)->GetText(), "ab");
    list.RemoveNotes(3);
    EXPECT_EQ(records(), (std::vector<std::int32_t>{7}));
    // Removing a record that has no note changes nothing.
    list.RemoveNotes(99);
    EXPECT_EQ(list.size(), 1u);
    list.RemoveAllNotes();
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace vantor
