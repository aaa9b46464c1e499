/*
 * Tests how the titles of open documents are kept in the ten store entries "Live1" to "Live10" of
 * the "Options" section. The tests cover registering, unregistering, clearing and listing those
 * titles, and turning a title into a file path. Each test builds its own MemoryStore, so no state
 * passes between tests. Titles match without regard to case.
 */
#include <gtest/gtest.h>

#include "base/MemoryStore.h"
#include "shell/LiveDocuments.h"

namespace vantor {
namespace {

// An absent entry reads as "", so an empty slot and an unwritten one look the same here.
std::string slot(const Store& store, int n) {
    return store.getString("Options", "Live" + std::to_string(n), "");
}

// The second title differs only in case, so it is accepted but takes no slot, which leaves slot 3
// empty.
TEST(LiveDocuments, RegisteringTwiceInAnyCaseKeepsOneEntry) {
    MemoryStore store;
    EXPECT_TRUE(RegisterLiveDocument(store, "Cold Store.vtd"));
    EXPECT_TRUE(RegisterLiveDocument(store, "COLD STORE.VTD"));
    EXPECT_TRUE(RegisterLiveDocument(store, "Freezer"));
    EXPECT_EQ(slot(store, 1), "Cold Store.vtd");
    EXPECT_EQ(slot(store, 2), "Freezer");
    EXPECT_EQ(slot(store, 3), "");
    EXPECT_EQ(LiveDocumentTitles(store), (std::vector<std::string>{"Cold Store.vtd", "Freezer"}));
}

// The held title sits in slot 4 behind an empty slot 1. Registering it again writes nothing, and
// only a new title fills slot 1, the first empty one.
TEST(LiveDocuments, AHeldTitleAfterAnEmptySlotIsNotWrittenAgain) {
    MemoryStore store;
    store.writeString("Options", "Live4", "Freezer");
    EXPECT_TRUE(RegisterLiveDocument(store, "freezer"));
    EXPECT_EQ(slot(store, 1), "");
    EXPECT_TRUE(RegisterLiveDocument(store, "Chiller"));
    EXPECT_EQ(slot(store, 1), "Chiller");
}

// Once all ten slots are full, a new title is refused and the store keeps exactly ten entries. A
// title already held is still accepted.
TEST(LiveDocuments, TheEleventhDocumentIsNotRegisteredNorResumed) {
    MemoryStore store;
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(RegisterLiveDocument(store, "Unit" + std::to_string(i)));
    EXPECT_FALSE(RegisterLiveDocument(store, "Unit11"));
    EXPECT_EQ(store.size(), 10u);
    const auto titles = LiveDocumentTitles(store);
    ASSERT_EQ(titles.size(), 10u);
    EXPECT_EQ(titles.back(), "Unit10");
    EXPECT_TRUE(RegisterLiveDocument(store, "unit7"));  // already held
}

// Slot 5 holds the same title in other case and survives, so only the first match is emptied. A
// title that is not held gives false.
TEST(LiveDocuments, UnregisterEmptiesTheFirstMatchOnly) {
    MemoryStore store;
    store.writeString("Options", "Live2", "Freezer");
    store.writeString("Options", "Live5", "FREEZER");
    EXPECT_TRUE(UnregisterLiveDocument(store, "freezer"));
    EXPECT_EQ(slot(store, 2), "");
    EXPECT_EQ(slot(store, 5), "FREEZER");
    EXPECT_FALSE(UnregisterLiveDocument(store, "Chiller"));
    EXPECT_TRUE(RegisterLiveDocument(store, "Chiller"));
    EXPECT_EQ(slot(store, 1), "Chiller");
}

TEST(LiveDocuments, OrderlyShutDownLeavesNothingToResume) {
    MemoryStore store;
    RegisterLiveDocument(store, "Freezer");
    RegisterLiveDocument(store, "Chiller");
    ClearLiveDocuments(store);
    EXPECT_TRUE(LiveDocumentTitles(store).empty());
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(slot(store, n), "");
}

// "x" is one character and is skipped. Slots 2, 4 to 9 are absent. "Last" in Live10 shows the scan
// reaches the tenth slot.
TEST(LiveDocuments, OnlyTitlesOfMoreThanOneCharacterAreResumed) {
    MemoryStore store;
    store.writeString("Options", "Live1", "x");
    store.writeString("Options", "Live3", "ab");
    store.writeString("Options", "Live10", "Last");
    EXPECT_EQ(LiveDocumentTitles(store), (std::vector<std::string>{"ab", "Last"}));
}

TEST(LiveDocuments, TitleGivesTheFileInTheDataDirectory) {
    const struct { const char* title; const char* dir; const char* path; } cases[] = {
        {"Freezer", "/data", "/data/Freezer.vtd"},
        {"Freezer.vtd", "/data", "/data/Freezer.vtd"},   // same file with or without kind
        {"Freezer.old.vtd", "/data", "/data/Freezer.vtd"},  // cut at the first dot
        {"ab.vtd", "/data", "/data/ab.vtd"},             // dot as third character: cut
        {"a.b", "/data", "/data/a.b.vtd"},               // only dot is the second: whole
        {".hidden", "/data", "/data/.hidden.vtd"},       // dot first: whole
        {"Freezer", "/data/", "/data/Freezer.vtd"},
        {"Freezer", "", "Freezer.vtd"},
    };
    // Traced: "Freezer.old.vtd" is cut at its first dot, at index 7, giving "Freezer", then ".vtd"
    // is added. In "a.b" the only dot is at index 1, so the whole title is kept. A trailing slash
    // on the directory is not doubled, and an empty directory gives the bare file name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(LiveDocumentPath(c.title, c.dir), c.path);
    }
}

}  // namespace
}  // namespace vantor
