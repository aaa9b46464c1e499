// vantor-cli's progress line: drawn in place on a terminal, never anywhere else.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TerminalSessionView.h"

namespace vantor::cli {
namespace {

// What a view writes, kept in memory.
class Captured {
public:
    Captured() : file_(::open_memstream(&buffer_, &size_)) {}
    ~Captured() {
        std::fclose(file_);
        std::free(buffer_);
    }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;

    std::FILE* file() { return file_; }
    std::string text() {
        std::fflush(file_);
        return std::string(buffer_, size_);
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

void readAUnit(TerminalSessionView& view) {
    view.setTitle("Read Vantor Collection Unit 12-34");
    view.setItemText(kItemPackets, " 300 Records");
    view.setItemText(kItemPortName, "COM1");  // not on the line
    view.setItemText(kItemStatus, "Record 256");
    view.setProgress(45);
}

TEST(TerminalSessionView, DrawsOneLineInPlaceAndTakesItAwayAtTheEnd) {
    Captured out;
    TerminalSessionView view(out.file(), true);
    readAUnit(view);
    const std::string drawn = out.text();
    const std::string last =
        "\r\033[KRead Vantor Collection Unit 12-34: Record 256 300 Records 45%";
    ASSERT_GE(drawn.size(), last.size());
    EXPECT_EQ(drawn.substr(drawn.size() - last.size()), last);
    EXPECT_EQ(drawn.find('\n'), std::string::npos);
    EXPECT_FALSE(view.pollCancel());

    view.sessionEnded();
    EXPECT_EQ(out.text(), drawn + "\r\033[K");
    // Taken away once: a message after it finds the line empty.
    view.clearLine();
    EXPECT_EQ(out.text(), drawn + "\r\033[K");
}

TEST(TerminalSessionView, WritesNothingWhenNotOnATerminal) {
    Captured out;
    TerminalSessionView view(out.file(), false);
    readAUnit(view);
    view.clearLine();
    view.sessionEnded();
    EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace vantor::cli
