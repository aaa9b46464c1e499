#include <gtest/gtest.h>

#include "base/MessageFormat.h"

namespace vantor {
namespace {

struct FormatCase {
    const char* pattern;
    std::initializer_list<MessageArg> args;
    const char* expected;
};

TEST(MessageFormat, FillsPlaceholdersLikePrintf) {
    const FormatCase cases[] = {
        {"Cannot save file %s", {std::string("/data/a.vtd")}, "Cannot save file /data/a.vtd"},
        {"CU code version %d.%d (%02X)", {4LL, 2LL, 10LL}, "CU code version 4.2 (0A)"},
        {"%ld sec", {-7LL}, "-7 sec"},
        {"%3d%%", {5LL}, "  5%"},
        {"[%-5s]", {std::string("ab")}, "[ab   ]"},
        {"%.1f", {2.25}, "2.2"},
        {"%c", {65LL}, "A"},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatMessage(c.pattern, c.args), c.expected);
    }
}

// A language file may carry any text: nothing in it can read a value that was not
// given, treat a number as a pointer, or ask for a huge width.
TEST(MessageFormat, UntrustedPatternsAreHandledSafely) {
    const FormatCase cases[] = {
        {"%s %s %s", {std::string("one")}, "one  "},
        {"%s", {42LL}, "42"},
        {"%d", {std::string("17")}, "17"},
        {"%n%p%q", {1LL}, "%n%p%q"},
        {"100%", {}, "100%"},
        {"%99999999d", {1LL}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::string out = formatMessage(c.pattern, c.args);
        if (c.expected != nullptr) {
            EXPECT_EQ(out, c.expected);
        } else {
            EXPECT_EQ(out.size(), 999u);  // the width is capped
        }
    }
}

TEST(MessageFormat, LongTextsAreNotCut) {
    const std::string path(5000, 'p');
    EXPECT_EQ(formatMessage("Cannot save file %s", {path}).size(), 17 + path.size());
}

}  // namespace
}  // namespace vantor
