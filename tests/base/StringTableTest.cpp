/*
 * Checks the table of texts shown to the user. The built-in texts must be ordered by number,
 * unique and non-empty, and must match sample texts exactly, blanks and escapes included. Every
 * number named in StringId.h must have a text. A language file replaces only the numbers it lists:
 * it is read as tab-separated lines, its escapes are undone and its UTF-8 is turned into Latin-1.
 * reset() brings back the built-in texts, and a missing file leaves them untouched.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

class LanguageFile : public ::testing::Test {
protected:
    // Binary mode keeps the \r\n of a test's content as written, so the parser sees a Windows line
    // end.
    void write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
    test::TempFolder temp_;
    // Initialised after temp_ because members are built in the order they are declared.
    std::string path_ = (temp_ / "vt.lng").string();
};

TEST(StringTable, BuiltInTextsAreSortedAndUnique) {
    const auto all = builtinStrings();
    ASSERT_FALSE(all.empty());
    // Each id strictly above the one before proves both the ordering and that no number appears
    // twice.
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].id, all[i].id);
    for (const BuiltinString& s : all) {
        SCOPED_TRACE(s.id);
        ASSERT_NE(s.text, nullptr);
        EXPECT_NE(*s.text, '\0');
    }
}

// Texts from every corner of the program, exactly as the user is to read them: blanks at
// either end, doubled blanks, placeholders, line breaks and tabs, quotes, a kept misspelling.
struct Sample {
    int id;
    const char* text;
};
constexpr Sample kSamples[] = {
    {20014, "corrupted data"},
    {20023, "No response"},
    {61295, "Cannot save file %s"},
    {84, "File \"%s\" has already been merged, cannot merge."},
    {20155,
     "Data appears to be missing!\nPower may have been lost.\n"
     "Please check for lost records.\nand/or correct PC time.\n"},
    {20154,
     "This command will clear all stored data in the collection unit.\n"
     "Ensure you read and save the data first.\nDo you wish to continue?\n\t\t   "},
    {20056, "\n\rEnd of Data\n\r"},
    {20159, "Modem  could not be Initialised"},
    {21, "Cannot find a receiver. Continue searching?"},
    {93,
     "The program in your Vantor collection unit (CU) does not match the one your PC has.\n"
     "CU program code is %X, PC  code is %X. Do you wish to upgrade?"},
    {20167, "Alarm : "},
    {96, "All signals lost"},
    {61245, " Files"},
    {20085, "Open"},
    {49, "Jan"},
    {60, "Dec"},
    {40007, "Print listing instead of graph"},
    {57345, "For Help, press F1"},
    {30201, "&Open..."},
    {30241, "&%d Records per Line"},
    {30571, "Automatic\n(best fit)"},
};

TEST(StringTable, HoldsTheTextsOfEveryPartOfTheProgram) {
    StringTable table;
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.id);
        EXPECT_EQ(table.text(s.id), s.text);
    }
    EXPECT_EQ(loadString(str::NoResponse), "No response");
    EXPECT_EQ(loadString(str::ChannelAlarm), "Alarm : ");
}

// A number named in StringId.h without a built-in text would show the user nothing.
TEST(StringTable, HoldsATextForEveryNumberTheProgramNames) {
    // The header path comes from the build. Each line of the form "inline constexpr int Name =
    // 123;" names one number.
    std::ifstream header(VANTOR_STRING_ID_HEADER);
    ASSERT_TRUE(header) << VANTOR_STRING_ID_HEADER;
    const std::regex named(R"(inline constexpr int (\w+) = (\d+);)");
    const StringTable table;
    std::size_t names = 0;
    for (std::string line; std::getline(header, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, named)) continue;
        ++names;
        EXPECT_TRUE(table.contains(std::stoi(m[2].str()))) << m[1] << " = " << m[2];
    }
    // The count of names must also equal the count of built-in texts.
    EXPECT_EQ(names, builtinStrings().size());
}

TEST(StringTable, LooksUpByNumber) {
    StringTable table;
    EXPECT_EQ(table.text(20014), "corrupted data");
    // 20012 is not among the samples; it is used again by the language file test.
    EXPECT_TRUE(table.contains(20012));
    EXPECT_FALSE(table.contains(-1));
    // An unknown number reads as an empty text.
    EXPECT_EQ(table.text(-1), "");
}

TEST(StringTable, LanguageFileNameUsesTheLowByteInLowerCaseHex) {
    // 0x0809 keeps only its low byte 0x09, giving "vtres4_09.lng"; 0x3c shows that the hex digits
    // are lower case.
    EXPECT_EQ(StringTable::languageFileName(0x0809), "vtres4_09.lng");  // English (UK)
    EXPECT_EQ(StringTable::languageFileName(0x0407), "vtres4_07.lng");  // German
    EXPECT_EQ(StringTable::languageFileName(0x3c), "vtres4_3c.lng");
}

TEST_F(LanguageFile, ReplacesOnlyTheTextsItNames) {
    write(
        "# German\n20014\tbesch\xC3\xA4"
        "digte Daten\n\n20012\tzwei\\nZeilen\\t\\\\\r\n"
        "not a line\n99x\tbad number\n");
    StringTable table;
    // The result is the number of texts replaced.
    EXPECT_EQ(table.loadLanguageFile(path_), 2);
    // The UTF-8 pair C3 A4 becomes the single Latin-1 byte E4.
    EXPECT_EQ(table.text(20014),
              "besch\xE4"
              "digte Daten");  // UTF-8 in, Latin-1 kept
    EXPECT_EQ(table.text(20012), "zwei\nZeilen\t\\");
    // The names the window's actions are found by stay the built-in texts.
    EXPECT_STREQ(builtinText(20014), "corrupted data");
    EXPECT_STREQ(builtinText(-1), "");
    table.reset();
    EXPECT_EQ(table.text(20014), "corrupted data");
}

// Every sample except these three must keep its built-in text; 20167 keeps its trailing blank, the
// one given in the file.
TEST_F(LanguageFile, ReplacesExactlyTheNumbersItNamesAmongTheBuiltInTexts) {
    write(
        "20085\tGe\xC3\xB6"
        "ffnet\n"
        "20155\tDaten fehlen!\\nBitte pr\xC3\xBC"
        "fen.\n"
        "20167\tAlarm: \n");
    const std::map<int, std::string> replaced = {
        {20085,
         "Ge\xF6"
         "ffnet"},
        {20155,
         "Daten fehlen!\nBitte pr\xFC"
         "fen."},
        {20167, "Alarm: "},
    };
    StringTable table;
    ASSERT_EQ(table.loadLanguageFile(path_), 3);
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.id);
        const auto it = replaced.find(s.id);
        EXPECT_EQ(table.text(s.id), it == replaced.end() ? std::string(s.text) : it->second);
    }
    table.reset();
    for (const Sample& s : kSamples) EXPECT_EQ(table.text(s.id), s.text) << s.id;
}

TEST_F(LanguageFile, MissingFileLeavesTheBuiltInTexts) {
    StringTable table;
    // -1 means the file could not be read; the table stays as it was.
    EXPECT_EQ(table.loadLanguageFile(path_ + ".absent"), -1);
    EXPECT_EQ(table.text(20014), "corrupted data");
}

}  // namespace
}  // namespace vantor
