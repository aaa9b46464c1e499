#pragma once

#include <string>
#include <vector>

namespace vantor {

class Logdata;

// Above this many pages the listing is not printed.
inline constexpr int kMaxListingPages = 99;
// Lines of a printed page kept for the page header and the column header.
inline constexpr int kListingPageHeaderLines = 6;
inline constexpr int kListingPageColumnLines = 3;

// Printed lines of a page: page height / line height less the header's lines.
int ListingLinesPerPage(int pageHeight, int lineHeight);

// Pages for the shown window `firstShown`..`lastShown` at `linesPerPage` (of which
// three go to the column header), `recordsPerLine` records on each data line.
int ListingPageCount(int linesPerPage, int firstShown, int lastShown, int recordsPerLine);

// Whether a page of `pageWidth` is too narrow for the columns of `channels` channels
// at the average character width.
bool ListingPaperTooNarrow(int pageWidth, int averageCharWidth, int channels);

// How the document's shown window is cut into printed pages.
struct ListingPagination {
    int linesPerPage = 0;
    int pageCount = 0;            // 0 when too many pages
    std::vector<int> pageStart;   // first record of page 1, 2, ...
    bool paperTooNarrow = false;  // printing goes on with a warning
    bool tooManyPages = false;    // nothing is printed
};

// The pages of the listing on a page of the given size (device units) with the data
// font's line height and average character width. Page 1 starts at the record of the
// shown window's start time; each further page L x recordsPerLine records later
// (L the page's data lines), never past the window's last record.
ListingPagination PaginateListing(const Logdata& doc, int pageWidth, int pageHeight, int lineHeight,
                                  int averageCharWidth);

// The line at the top of each printed page: title, serial number, project, operator,
// the zone when more than one zone holds channels, and the page number, eight spaces
// apart. Latin-1.
std::string ListingPageHeader(const Logdata& doc, int page);

}  // namespace vantor
