/*
 * Printable bytes build the current line; a carriage return or the 48th character makes endLine
 * store it in the list, pass it to the sink and count it, and the hundredth counted line empties
 * the list and starts the count again.
 */
#include "recorders/printer/PrinterLines.h"

namespace vantor {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kFirstPrintable = 32;

}  // namespace

bool PrinterLines::take(std::uint8_t byte) {
    if (byte >= kFirstPrintable) lineText_ += static_cast<char>(byte);
    if (byte != kCarriageReturn && lineText_.size() < kLineWidth) return false;
    endLine();
    return true;
}

void PrinterLines::endLine() {
    list_.push_back(lineText_);
    if (sink_ != nullptr) sink_->lineAdded(lineText_);
    lineText_.clear();
    if (++shownLines_ >= kListLength) emptyList();
}

void PrinterLines::emptyList() {
    list_.clear();
    shownLines_ = 0;
    if (sink_ != nullptr) sink_->listEmptied();
}

void PrinterLines::restart() {
    lineText_.clear();
    shownLines_ = 0;
}

void PrinterLines::clear() {
    lineText_.clear();
    emptyList();
}

}  // namespace vantor
