/*
 * Cuts the document's shown record window into printed pages and builds the header line of each
 * page. PaginateListing gets the lines per page from the page and line heights and counts the
 * pages. Above kMaxListingPages it stops with tooManyPages set. Otherwise it seeks a cursor to the
 * window's start time and moves each page's first record on by data lines times recordsPerLine.
 * The width check only sets a flag.
 */
#include "presentation/ListingPages.h"

#include <algorithm>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "model/DocumentCommands.h"
#include "model/Logdata.h"
#include "model/RecordCursor.h"

namespace vantor {

namespace {

constexpr const char* kGap = "        ";  // eight spaces between the header's fields

// Characters of a printed line: eight for each channel's column and 24 for the record
// number, date and time in front.
constexpr int kCharsPerChannel = 8;
constexpr int kLeadingChars = 24;

}  // namespace

int ListingLinesPerPage(int pageHeight, int lineHeight) {
    return pageHeight / std::max(lineHeight, 1) - kListingPageHeaderLines;
}

int ListingPageCount(int linesPerPage, int firstShown, int lastShown, int recordsPerLine) {
    const int perLine = std::max(recordsPerLine, 1);
    // A page too low for a data line still prints one a page rather than divide by 0.
    const int dataLines = std::max(linesPerPage - kListingPageColumnLines, 1);
    // records / perLine is the number of data lines, floor((last - first) / perLine) + 1, and the
    // result divides that by dataLines, rounding up. Example: window 1..100 at 2 per line is 50
    // lines, one page of 51 data lines.
    const int records = lastShown - firstShown + perLine;
    return ((records / perLine - 1) + dataLines) / dataLines;
}

bool ListingPaperTooNarrow(int pageWidth, int averageCharWidth, int channels) {
    // Example: 6 channels at an average width of 40 need 40 * (48 + 24) = 2880 units.
    return pageWidth < averageCharWidth * (channels * kCharsPerChannel + kLeadingChars);
}

ListingPagination PaginateListing(const Logdata& doc, int pageWidth, int pageHeight, int lineHeight,
                                  int averageCharWidth) {
    ListingPagination pages;
    const DisplayState& shown = doc.display;
    const int perLine = std::max(shown.recordsPerLine, 1);
    const int channels = static_cast<int>(shown.ShownChannels(doc.unit).size());
    // The flag is set before the page count is checked, so it is also reported when tooManyPages
    // stops printing.
    pages.paperTooNarrow = ListingPaperTooNarrow(pageWidth, averageCharWidth, channels);
    pages.linesPerPage = ListingLinesPerPage(pageHeight, lineHeight);
    const int count = ListingPageCount(pages.linesPerPage, shown.firstShownRecord,
                                       shown.lastShownRecord, perLine);
    if (count > kMaxListingPages) {
        pages.tooManyPages = true;
        return pages;
    }
    pages.pageCount = count;

    Time windowStart = doc.startTime;
    // Record n starts (n - 1) intervals after startTime; the cursor then finds the record at that
    // time.
    if (shown.firstShownRecord > 1)
        windowStart += static_cast<Time>(shown.firstShownRecord - 1) * doc.unit.interval;
    RecordCursor cursor(doc);
    cursor.SeekTime(windowStart);
    int start = cursor.record();
    const int step = std::max(pages.linesPerPage - kListingPageColumnLines, 1) * perLine;
    for (int page = 1; page <= count; ++page) {
        pages.pageStart.push_back(start);
        // Clamped at lastShownRecord, so the last pages can share that start.
        start = std::min(start + step, shown.lastShownRecord);
    }
    return pages;
}

std::string ListingPageHeader(const Logdata& doc, int page) {
    std::string header = doc.title + kGap + doc.unit.SerialText() + kGap + doc.unit.projectName +
                         kGap + doc.unit.operatorName + kGap;
    if (ZonesWithChannels(doc) > 1) {
        header += formatString(str::ZoneFormat, {static_cast<long long>(doc.display.currentZone)});
        header += kGap;
    }
    return header + formatString(str::PageNumber, {static_cast<long long>(page)});
}

}  // namespace vantor
