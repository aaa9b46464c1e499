#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "presentation/ListingPages.h"
#include "sensors/Sensor.h"
#include "shell/TimeZone.h"

namespace vantor {
namespace {

constexpr Time kStart = 1772409420;  // 2026-03-01 23:57:00 UTC

struct CountCase {
    int linesPerPage;
    int firstShown;
    int lastShown;
    int recordsPerLine;
    int pages;
};

TEST(ListingPageCountTest, DataLinesOfTheWindowFillWholePages) {
    const CountCase cases[] = {
        {63, 1, 2000, 4, 9},   // 500 lines of 60 a page
        {63, 1, 1, 1, 1},      // a single record
        {63, 1, 60, 1, 1},     // exactly one page
        {63, 1, 61, 1, 2},     // one line over
        {63, 101, 220, 2, 1},  // 120 records two a line: 60 lines
        {63, 101, 222, 2, 2},
        {13, 1, 1000, 12, 9},  // 84 lines of 10 a page (the last record shares a line)
        {4, 1, 99, 1, 99},     // one data line a page
        {3, 1, 5, 1, 5},       // no room for data: still one line a page
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linesPerPage << " " << c.firstShown << ".."
                                        << c.lastShown << " x" << c.recordsPerLine);
        EXPECT_EQ(ListingPageCount(c.linesPerPage, c.firstShown, c.lastShown, c.recordsPerLine),
                  c.pages);
    }
}

TEST(ListingPageCountTest, LinesAndWidthOfThePage) {
    EXPECT_EQ(ListingLinesPerPage(1000, 10), 94);
    EXPECT_EQ(ListingLinesPerPage(1009, 10), 94);
    EXPECT_EQ(ListingLinesPerPage(3300, 50), 60);
    // Three channels want 3 x 8 + 24 = 48 characters.
    EXPECT_TRUE(ListingPaperTooNarrow(479, 10, 3));
    EXPECT_FALSE(ListingPaperTooNarrow(480, 10, 3));
    EXPECT_TRUE(ListingPaperTooNarrow(559, 10, 4));
}

class ListingPagesTest : public ::testing::Test {
protected:
    void Fill(int channels, int records) { test::FillNumbered(doc, channels, records, kStart, 60); }

    void Show(int first, int last, int perLine) {
        doc.display.firstShownRecord = first;
        doc.display.lastShownRecord = last;
        doc.display.recordsPerLine = perLine;
    }

    TimeZone zone{"UTC"};
    FixedClock clock{kStart};
    RecordingUser user;
    Logdata doc{clock, user};
};

TEST_F(ListingPagesTest, PagesStartEveryPageOfRecordsFromTheWindowStart) {
    Fill(2, 3000);
    struct Case {
        int first, last, perLine, lineHeight, pageHeight;
        std::vector<int> starts;
    };
    const Case cases[] = {
        // 2,000 records four a line, 3450 / 50 - 6 - 3 = 60 data lines a page: 240 records
        // a page.
        {1, 2000, 4, 50, 3450, {1, 241, 481, 721, 961, 1201, 1441, 1681, 1921}},
        // A window further on starts at its own first record.
        {501, 1000, 1, 50, 3450, {501, 561, 621, 681, 741, 801, 861, 921, 981}},
        // A taller line: 3300 / 100 - 6 = 27 lines, 24 of data, two records each.
        {2901, 3000, 2, 100, 3300, {2901, 2949, 2997}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        Show(c.first, c.last, c.perLine);
        const ListingPagination pages = PaginateListing(doc, 2000, c.pageHeight, c.lineHeight, 10);
        EXPECT_FALSE(pages.tooManyPages);
        EXPECT_FALSE(pages.paperTooNarrow);
        EXPECT_EQ(pages.pageCount, static_cast<int>(c.starts.size()));
        EXPECT_EQ(pages.pageStart, c.starts);
    }
}

TEST_F(ListingPagesTest, AHundredPagesAreTooManyToPrint) {
    Fill(1, 200);
    // 10 lines a page: 4 - 3 = 1 data line a page.
    Show(1, 99, 1);
    ListingPagination pages = PaginateListing(doc, 2000, 100, 10, 10);
    EXPECT_FALSE(pages.tooManyPages);
    EXPECT_EQ(pages.pageCount, 99);
    EXPECT_EQ(pages.pageStart.back(), 99);

    Show(1, 100, 1);
    pages = PaginateListing(doc, 2000, 100, 10, 10);
    EXPECT_TRUE(pages.tooManyPages);
    EXPECT_EQ(pages.pageCount, 0);
    EXPECT_TRUE(pages.pageStart.empty());
}

TEST_F(ListingPagesTest, NarrowPaperCountsTheChannelsOfTheZoneOnly) {
    Fill(4, 10);
    Show(1, 10, 1);
    // Four channels want 56 characters.
    EXPECT_TRUE(PaginateListing(doc, 559, 3300, 50, 10).paperTooNarrow);
    EXPECT_FALSE(PaginateListing(doc, 560, 3300, 50, 10).paperTooNarrow);
    doc.unit.at(3).zone = 2;  // three left in zone 1: 48 characters
    doc.display.ClearShownCounts();
    EXPECT_FALSE(PaginateListing(doc, 480, 3300, 50, 10).paperTooNarrow);
    EXPECT_TRUE(PaginateListing(doc, 479, 3300, 50, 10).paperTooNarrow);
}

TEST_F(ListingPagesTest, PageHeaderNamesTheZoneOnlyWhenThereAreSeveral) {
    Fill(2, 10);
    doc.title = "tank.vtd";
    doc.unit.unitType = UnitType::LivePC;
    doc.unit.projectName = "Cold store";
    doc.unit.operatorName = "Night shift";
    const std::string common = "tank.vtd        PC        Cold store        Night shift        ";
    EXPECT_EQ(ListingPageHeader(doc, 3), common + "Page 3");

    doc.unit.at(1).zone = 2;
    doc.display.currentZone = 2;
    EXPECT_EQ(ListingPageHeader(doc, 12), common + ": Zone 2        Page 12");
}

}  // namespace
}  // namespace vantor
