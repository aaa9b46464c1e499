/*
 * Tests the mapping between WindowShow values and their stored numbers, which stored states open a
 * window minimised, and how windowShowOf picks one state from a maximised flag and a minimised
 * flag.
 */
#include <gtest/gtest.h>

#include "base/StoredNumber.h"
#include "shell/WindowShow.h"

namespace vantor {
namespace {

TEST(WindowShow, StoredStatesThatOpenAWindowMinimised) {
    const struct {
        int stored;
        bool minimized;
    } cases[] = {{1, false}, {2, true}, {3, false}, {5, false}, {6, true}, {7, true}, {9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(isMinimizedShow(fromStoredNumber<WindowShow>(c.stored)), c.minimized);
    }
}

TEST(WindowShow, AWindowIsKeptMaximisedMinimisedOrNormal) {
    EXPECT_EQ(windowShowOf(true, false), WindowShow::Maximized);
    // Maximised takes precedence when both flags are set.
    EXPECT_EQ(windowShowOf(true, true), WindowShow::Maximized);
    EXPECT_EQ(windowShowOf(false, true), WindowShow::Minimized);
    EXPECT_EQ(windowShowOf(false, false), WindowShow::Normal);
    EXPECT_EQ(storedNumber(WindowShow::Normal), 1);
    EXPECT_EQ(storedNumber(WindowShow::Minimized), 2);
    EXPECT_EQ(storedNumber(WindowShow::Maximized), 3);
}

}  // namespace
}  // namespace vantor
