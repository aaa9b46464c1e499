#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

// Where the lines a unit prints are shown: the window's list, the command line's
// output.
class PrinterLineSink {
public:
    virtual ~PrinterLineSink() = default;

    // A line joined the list as its newest entry.
    virtual void lineAdded(const std::string& line) = 0;
    // The list was emptied (it had reached its length, or the user cleared it).
    virtual void listEmptied() = 0;
};

// The printer's side of a unit's printout: the bytes on the line become lines of text
// as a portable printer would print them, kept in a list that starts again once it
// holds a hundred lines.
//
// Printable bytes (32 and above) are printed; a carriage return, or a line that has
// reached the printer's width, ends the line. Other control bytes (line and form
// feeds) have no mark of their own and are dropped, so CR LF gives one line.
class PrinterLines {
public:
    static constexpr std::size_t kLineWidth = 48;
    static constexpr int kListLength = 100;

    explicit PrinterLines(PrinterLineSink* sink = nullptr) : sink_(sink) {}

    // One byte from the line; true when it ended a line.
    bool take(std::uint8_t byte);

    // Listening starts: no line begun, the count of lines shown from 0; the list
    // keeps what it shows.
    void restart();
    // "Clear": the list emptied, the line begun forgotten.
    void clear();

    const std::vector<std::string>& list() const { return list_; }
    const std::string& lineText() const { return lineText_; }
    // Lines added since the list was last emptied or listening started.
    int shownLines() const { return shownLines_; }

private:
    void endLine();
    void emptyList();

    PrinterLineSink* sink_;
    std::string lineText_;
    std::vector<std::string> list_;
    int shownLines_ = 0;
};

}  // namespace vantor
