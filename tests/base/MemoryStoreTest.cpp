/*
 * Tests the in-memory key store: a missing value gives back the caller's fallback, and each
 * section and name pair is its own key, so the same name in two sections gives two entries. A
 * value written as one kind is converted when read as the other, but a string becomes an integer
 * only if it is wholly numeric.
 */
#include <gtest/gtest.h>

#include "base/MemoryStore.h"

namespace vantor {
namespace {

TEST(MemoryStore, AbsentValuesGiveTheFallback) {
    MemoryStore store;
    EXPECT_FALSE(store.readInt("Options", "COM port for CU"));
    EXPECT_EQ(store.getInt("Options", "COM port for CU", 1), 1);
    EXPECT_EQ(store.getString("Options", "Font", "Arial"), "Arial");
}

TEST(MemoryStore, SectionsAndNamesAreSeparateKeys) {
    MemoryStore store;
    store.writeInt("Options", "enabled", 4);
    store.writeInt("AutoRead", "enabled", 2);
    store.writeString("Options", "Font", "Courier");
    EXPECT_EQ(store.getInt("Options", "enabled", 0), 4);
    EXPECT_EQ(store.getInt("AutoRead", "enabled", 0), 2);
    EXPECT_EQ(store.getString("Options", "Font", ""), "Courier");
    // Three entries: the same name "enabled" in two sections counts twice, plus Font.
    EXPECT_EQ(store.size(), 3u);
}

TEST(MemoryStore, ValuesConvertBetweenKindsOnlyWhenClean) {
    MemoryStore store;
    store.writeString("Options", "Serial Number", "42");
    store.writeString("Options", "Font", "42x");
    store.writeInt("Options", "Font Height", -12);
    EXPECT_EQ(store.readInt("Options", "Serial Number"), 42);
    // "42x" has trailing characters after the digits, so readInt gives no value rather than 42.
    EXPECT_FALSE(store.readInt("Options", "Font"));
    EXPECT_EQ(store.readString("Options", "Font Height"), "-12");
}

}  // namespace
}  // namespace vantor
