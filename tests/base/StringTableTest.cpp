#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/StringTable.h"

namespace vantor {
namespace {

class LanguageFile : public ::testing::Test {
protected:
    void write(const std::string& content) {
        std::ofstream(path_, std::ios::binary) << content;
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string path_ = (std::filesystem::temp_directory_path() /
                         ("vantor-lang-" + std::to_string(::testing::UnitTest::GetInstance()
                                                              ->random_seed()) + ".lng"))
                            .string();
};

TEST(StringTable, BuiltInTextsAreSortedAndUnique) {
    const auto all = builtinStrings();
    ASSERT_FALSE(all.empty());
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].id, all[i].id);
}

TEST(StringTable, LooksUpByNumber) {
    StringTable table;
    EXPECT_EQ(table.text(20014), "corrupted data");
    EXPECT_TRUE(table.contains(20012));
    EXPECT_FALSE(table.contains(-1));
    EXPECT_EQ(table.text(-1), "");
}

TEST(StringTable, LanguageFileNameUsesTheLowByteInLowerCaseHex) {
    EXPECT_EQ(StringTable::languageFileName(0x0809), "vtres4_09.lng");  // English (UK)
    EXPECT_EQ(StringTable::languageFileName(0x0407), "vtres4_07.lng");  // German
    EXPECT_EQ(StringTable::languageFileName(0x3c), "vtres4_3c.lng");
}

TEST_F(LanguageFile, ReplacesOnlyTheTextsItNames) {
    write("# German\n20014\tbesch\xC3\xA4" "digte Daten\n\n20012\tzwei\\nZeilen\\t\\\\\r\n"
          "not a line\n99x\tbad number\n");
    StringTable table;
    EXPECT_EQ(table.loadLanguageFile(path_), 2);
    EXPECT_EQ(table.text(20014), "besch\xE4" "digte Daten");  // UTF-8 in, Latin-1 kept
    EXPECT_EQ(table.text(20012), "zwei\nZeilen\t\\");
    table.reset();
    EXPECT_EQ(table.text(20014), "corrupted data");
}

TEST_F(LanguageFile, MissingFileLeavesTheBuiltInTexts) {
    StringTable table;
    EXPECT_EQ(table.loadLanguageFile(path_ + ".absent"), -1);
    EXPECT_EQ(table.text(20014), "corrupted data");
}

}  // namespace
}  // namespace vantor
