/*
 * Tests that a listing report prints the recording's shown window to PDF. The fixture fills a
 * numbered recording with a title and project name for the page headers. Show sets the window and
 * how many records each line steps over, and Print renders the report into a portrait PDF at a
 * temporary path. The tests check page headers and that each line's record is printed once and in
 * order. They also cover the page limit and paper too narrow for the listing.
 */
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "reports/ListingReport.h"
#include "support/PdfText.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

constexpr Time kStart = 1772409420;  // 2026-03-01 23:57:00 UTC

class ListingReportTest : public ::testing::Test {
protected:
    ListingReportTest() {
        test::FillNumbered(doc, 2, 10000, kStart, 60);
        doc.title = "tank.vtd";
        doc.unit.projectName = "Cold store";
        options.font.setPixelSize(12);
    }

    void Show(int first, int last, int perLine) {
        doc.display.firstShownRecord = first;
        doc.display.lastShownRecord = last;
        doc.display.recordsPerLine = perLine;
    }

    // The listing into a PDF file of the page size, portrait; whether it was printed.
    bool Print(ListingReport& report, const QPageSize& size = QPageSize(QPageSize::A4)) {
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        writer.setPageSize(size);
        writer.setPageOrientation(QPageLayout::Portrait);
        // Messages raised while printing land in `user.messages`, which the tests read after this
        // call.
        return RenderReport(report, writer, user);
    }

    test::TempFolder folder;
    std::filesystem::path pdf = folder / "listing.pdf";
    FixedClock clock{kStart};
    RecordingUser user;
    Logdata doc{clock, user};
    ReportOptions options;
};

TEST_F(ListingReportTest, EveryRecordLineOfTheWindowIsPrintedOnceUnderItsPageHeader) {
    struct Case {
        int first, last, perLine;
    };
    // Each case gives several pages. 101..700 one per line gives 600 lines. 2001..4000 every
    // fourth record gives 2001, 2005 … 3997, which is 500 lines. 9801..10000 every other record
    // gives 100 lines.
    const Case cases[] = {{101, 700, 1}, {2001, 4000, 4}, {9801, 10000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " x" << c.perLine);
        Show(c.first, c.last, c.perLine);
        // The cursor is moved off the window first, so the check at the end shows that the report
        // puts it back at `c.first`.
        doc.pointViewsAt(5);
        ListingReport report(doc, options);
        ASSERT_TRUE(Print(report));
        EXPECT_TRUE(user.messages.empty());

        const int pages = report.pageCount();
        EXPECT_GT(pages, 1);
        EXPECT_EQ(test::PdfPageCount(pdf.string()), pages);
        std::vector<int> printed;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const std::string text = test::PdfText(pdf.string(), page);
            EXPECT_NE(text.find("tank.vtd"), std::string::npos);
            EXPECT_NE(text.find("Cold store"), std::string::npos);
            // The newline keeps "Page 1" from also matching the header of page 10 and up.
            EXPECT_NE(text.find("Page " + std::to_string(page) + "\n"), std::string::npos);
            const std::vector<int> records = test::ListingRecordNumbers(text);
            ASSERT_FALSE(records.empty());
            // `pageStart` is indexed from 0, while pages are numbered from 1.
            EXPECT_EQ(records.front(), report.pagination().pageStart[page - 1]);
            printed.insert(printed.end(), records.begin(), records.end());
        }
        std::vector<int> expected;
        for (int r = c.first; r <= c.last; r += c.perLine) expected.push_back(r);
        EXPECT_EQ(printed, expected);
        // The views point at the window's start again.
        EXPECT_EQ(doc.display.cursorRecord, c.first);
    }
}

// All records one per line is more than the report will print: it refuses with one message and
// leaves no PDF file behind.
TEST_F(ListingReportTest, TooManyPagesStopBeforeAnythingIsWritten) {
    Show(1, 10000, 1);
    ListingReport report(doc, options);
    EXPECT_FALSE(Print(report));
    EXPECT_EQ(user.messages, std::vector<std::string>{loadString(str::TooManyPagesToPrint)});
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ListingReportTest, NarrowPaperWarnsAndPrintsAllTheSame) {
    Show(1, 50, 1);
    ListingReport report(doc, options);
    ASSERT_TRUE(Print(report, QPageSize(QSizeF(40, 200), QPageSize::Millimeter)));
    EXPECT_EQ(user.messages, std::vector<std::string>{loadString(str::PaperTooNarrowForListing)});
    // The page is printed, what fits of it on the paper.
    EXPECT_NE(test::PdfText(pdf.string(), 1).find("tank.vtd"), std::string::npos);

    user.messages.clear();
    // A fresh report on A4, after the messages are cleared, shows that the warning comes from the
    // narrow paper alone.
    ListingReport wide(doc, options);
    ASSERT_TRUE(Print(wide));
    EXPECT_TRUE(user.messages.empty());
}

}  // namespace
}  // namespace vantor
