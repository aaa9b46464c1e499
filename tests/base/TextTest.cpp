#include <gtest/gtest.h>

#include "base/Text.h"

namespace vantor {
namespace {

TEST(Latin1, DegreeSignRoundTripsThroughUtf8) {
    const std::string latin1 =
        "-5.0 \xBA"
        "C caf\xE9";
    const std::string utf8 = latin1ToUtf8(latin1);
    EXPECT_EQ(utf8,
              "-5.0 \xC2\xBA"
              "C caf\xC3\xA9");
    EXPECT_EQ(utf8ToLatin1(utf8), latin1);
}

TEST(Latin1, CharactersBeyondLatin1BecomeQuestionMarks) {
    EXPECT_EQ(utf8ToLatin1("\xE2\x82\xAC 5"), "? 5");  // euro sign
    EXPECT_EQ(utf8ToLatin1("\xF0\x9F\x98\x80"), "?");  // four-byte sequence
}

TEST(Latin1, MalformedUtf8IsTakenAsLatin1) {
    EXPECT_EQ(utf8ToLatin1("a\xE9z"), "a\xE9z");  // lone lead byte
    EXPECT_EQ(utf8ToLatin1("\xC3"), "\xC3");      // cut short at the end
}

// A message of the program's Latin-1 texts with a UTF-8 file name in it.
TEST(Latin1, MessagesKeepUtf8FileNamesAndConvertTheirOwnTexts) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Cannot save file /d/\xC3\xBCni.vtd", "Cannot save file /d/\xC3\xBCni.vtd"},
        {"-5 \xBA"
         "C in /d/\xE6\x97\xA5.vtd",
         "-5 \xC2\xBA"
         "C in /d/\xE6\x97\xA5.vtd"},
        {"caf\xE9 \xC3", "caf\xC3\xA9 \xC3\x83"},  // a lead byte cut short is Latin-1
    };
    for (const auto& c : cases) EXPECT_EQ(messageToUtf8(c.text), c.shown) << c.text;
}

TEST(Format, FormatsLikePrintf) {
    EXPECT_EQ(format("%02d.%02d.%02d", 1, 23, 4), "01.23.04");
    EXPECT_EQ(format("%s", ""), "");
    EXPECT_EQ(format("%300d", 7).size(), 300u);
}

TEST(Compare, IgnoresAsciiCaseOnly) {
    EXPECT_TRUE(equalsIgnoreCase("Cold Store.VTD", "cold store.vtd"));
    EXPECT_FALSE(equalsIgnoreCase("abc", "abcd"));
    EXPECT_FALSE(equalsIgnoreCase("a-c", "a_c"));
}

}  // namespace
}  // namespace vantor
