/*
 * Checks how PrinterLines turns a printer's byte stream into a list of lines. Bytes go one at a
 * time through take(); each finished line is appended to list() and reported to the sink's
 * lineAdded, and the text still being printed stays in lineText(). The cases cover the
 * 48-character width, carriage returns, dropped control bytes, the list emptying itself at the
 * hundredth line, and what clear() and restart() keep or forget.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorders/printer/PrinterLines.h"

namespace vantor::test {
namespace {

// The list as the window shows it: each line added, each emptying.
struct ShownList final : PrinterLineSink {
    void lineAdded(const std::string& line) override { shown.push_back(line); }
    void listEmptied() override {
        shown.clear();
        ++emptied;
    }
    std::vector<std::string> shown;
    int emptied = 0;
};

std::vector<std::string> linesOf(const std::string& bytes, std::string* unfinished = nullptr) {
    ShownList list;
    PrinterLines lines(&list);
    // The cast keeps bytes above 127 as 128..255 rather than negative values where char is signed,
    // so the degree-sign case reaches take() intact.
    for (const char c : bytes) lines.take(static_cast<std::uint8_t>(c));
    // The sink's mirror must match list() after every run, so no line is added or dropped without
    // the sink hearing of it.
    EXPECT_EQ(list.shown, lines.list());
    if (unfinished != nullptr) *unfinished = lines.lineText();
    return lines.list();
}

struct AssemblyCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
    std::string unfinished;
};

TEST(PrinterLinesTest, AssemblesLinesAsThePrinterPrintsThem) {
    // The 48 'a' fill one printer line, so the line breaks there without a CR, and the 12 'b'
    // begin the next.
    const std::string sixty = std::string(48, 'a') + std::string(12, 'b');
    // A CR straight after a width break still ends a line, which is then empty, while the LF of a
    // CR LF pair adds nothing.
    const AssemblyCase cases[] = {
        {"60 characters without CR: 48, the rest still being printed",
         sixty,
         {std::string(48, 'a')},
         std::string(12, 'b')},
        {"60 characters, then CR", sixty + "\r", {std::string(48, 'a'), std::string(12, 'b')}, ""},
        {"CR LF ends each printed line once",
         "Vantor No: 12-3456\r\nEnd of data\r\n",
         {"Vantor No: 12-3456", "End of data"},
         ""},
        {"other control bytes leave no mark",
         "\x0c"
         "ab\tc\x01\x1f\r",
         {"abc"},
         ""},
        {"a full line, then its CR: an empty line",
         std::string(48, 'x') + "\r",
         {std::string(48, 'x'), ""},
         ""},
        {"bytes above 127 are printed",
         "20\xb0"
         "C\r",
         {"20\xb0"
          "C"},
         ""},
    };
    for (const AssemblyCase& c : cases) {
        std::string unfinished;
        EXPECT_EQ(linesOf(c.bytes, &unfinished), c.lines) << c.what;
        EXPECT_EQ(unfinished, c.unfinished) << c.what;
    }
}

TEST(PrinterLinesTest, TheListStartsAgainAfterAHundredLines) {
    ShownList list;
    PrinterLines lines(&list);
    for (int i = 1; i <= 99; ++i) EXPECT_TRUE(lines.take('\r'));
    EXPECT_EQ(lines.list().size(), 99u);
    EXPECT_EQ(list.emptied, 0);

    // The hundredth line is not added: it empties the list, the sink's copy and the shown count,
    // with one listEmptied call.
    lines.take('\r');
    EXPECT_TRUE(lines.list().empty());
    EXPECT_TRUE(list.shown.empty());
    EXPECT_EQ(lines.shownLines(), 0);
    EXPECT_EQ(list.emptied, 1);

    for (const char c : std::string("next\r")) lines.take(static_cast<std::uint8_t>(c));
    EXPECT_EQ(lines.list(), std::vector<std::string>{"next"});
    EXPECT_EQ(list.shown, lines.list());
}

TEST(PrinterLinesTest, ClearEmptiesTheListAndForgetsTheLineBegun) {
    ShownList list;
    PrinterLines lines(&list);
    for (const char c : std::string("one\rtw")) lines.take(static_cast<std::uint8_t>(c));
    // Clearing also drops the begun "tw", so the following "o\r" gives "o" rather than "two".
    lines.clear();
    EXPECT_TRUE(list.shown.empty());
    EXPECT_EQ(list.emptied, 1);
    for (const char c : std::string("o\r")) lines.take(static_cast<std::uint8_t>(c));
    EXPECT_EQ(lines.list(), std::vector<std::string>{"o"});
}

TEST(PrinterLinesTest, ListeningAgainKeepsTheListButCountsAfresh) {
    PrinterLines lines;
    for (int i = 0; i < 60; ++i) lines.take('\r');
    for (const char c : std::string("half")) lines.take(static_cast<std::uint8_t>(c));
    // restart() keeps the 60 lines and drops "half", but counts lines again from zero.
    lines.restart();
    EXPECT_EQ(lines.list().size(), 60u);
    EXPECT_EQ(lines.lineText(), "");
    // A hundred more lines before the list empties, not forty.
    for (int i = 0; i < 99; ++i) lines.take('\r');
    EXPECT_EQ(lines.list().size(), 159u);
    lines.take('\r');
    EXPECT_TRUE(lines.list().empty());
}

}  // namespace
}  // namespace vantor::test
