#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/C3WaySplitterFrame.h"
#include "app/CMainFrame.h"
#include "app/DocumentActions.h"
#include "base/Clock.h"
#include "base/User.h"
#include "gui/GuiFixture.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "presentation/ListingLayout.h"
#include "shell/Settings.h"
#include "views/CListView.h"
#include "views/DocumentSignals.h"
#include "views/ViewContext.h"

namespace vantor {
namespace {

constexpr Time kStart = 1'765'533'600;  // 2025-12-12 10:00 UTC

// A recording of two temperature channels (value = code - 1000 tenths, limits 0.0 and
// 8.0) with 60 records, listed in a shown view; every hint the document sends is kept.
class ListViewTest : public ::testing::Test {
protected:
    ListViewTest() : doc(clock, user) {
        test::AddChannels(doc.unit, {1, 1});
        context.settings = &settings;
        context.user = &user;
        context.font = QFont("DejaVu Sans", 10);
        context.statusText = [this](const Logdata&, const std::string& text) { status = text; };
        doc.AddObserver([this](const Hint& hint) { hints.push_back(hint); });
    }

    // Record r reads 2.0 + r/10 on channel 1; channel 2 reads 2.0, or `secondCode` in
    // `hotRecord`.
    // `rows`: a listing area of that many rows of the font instead of a 300-pixel view.
    CListView& show(ReadingCode secondCode = 1020, int hotRecord = 0, int rows = 0) {
        std::vector<test::Record> records;
        for (int r = 1; r <= 60; ++r) {
            records.push_back({static_cast<ReadingCode>(1020 + r),
                               r == hotRecord ? secondCode : ReadingCode{1020}});
        }
        test::FillRecords(doc, records, kStart, 60);
        doc.display.firstShownRecord = 1;  // the graph shows all records
        doc.display.lastShownRecord = 60;
        view = std::make_unique<CListView>(notices, context, nullptr);
        view->resize(500, 300);
        if (rows > 0) {
            const int frame = 300 - view->listingArea().height();
            view->resize(500, rows * QFontMetrics(context.font).height() + 2 + frame);
        }
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        image = view->grab().toImage();
        return *view;
    }

    void repaint() { image = view->grab().toImage(); }

    static ScrollCode scrollCodeOf(Qt::Key key) {
        switch (key) {
            case Qt::Key_Up:
                return ScrollCode::LineUp;
            case Qt::Key_Down:
                return ScrollCode::LineDown;
            case Qt::Key_PageUp:
                return ScrollCode::PageUp;
            default:
                return ScrollCode::PageDown;
        }
    }

    const ListingLine* lineOf(int record) const {
        for (const ListingLine& line : view->screen().lines)
            if (line.kind == ListingLine::Kind::Data && line.record == record) return &line;
        return nullptr;
    }

    // The pixels of a text run of a line.
    QRect cellOf(const ListingLine& line, std::size_t run) const {
        const int h = view->lineHeight();
        const int x = line.runs[run].x * view->characterWidth();
        const int w = 6 * view->characterWidth();
        return QRect(x, line.row * h, w, h);
    }

    int countPixels(QRect area, bool (*test)(QColor)) const {
        int count = 0;
        area = area.intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(image.pixelColor(x, y))) ++count;
        return count;
    }
    static bool red(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }

    int firstListed() const { return view->screen().lines.at(1).record; }

    std::vector<Hint> hintsOf(HintKind kind) const {
        std::vector<Hint> found;
        for (const Hint& h : hints)
            if (h.kind == kind) found.push_back(h);
        return found;
    }

    FixedClock clock{kStart + 7200};
    RecordingUser user;
    Logdata doc;
    DocumentSignals notices{doc};
    Settings settings;
    ViewContext context;
    std::string status;
    std::vector<Hint> hints;
    std::unique_ptr<CListView> view;
    QImage image;
};

TEST_F(ListViewTest, FirstPaintShowsTheEndWithTheHeaderBand) {
    show();
    const ListingScreen& screen = view->screen();
    // How many rows fit depends on the height of the machine's font.
    ASSERT_GE(screen.lines.size(), 3u);
    // The last record sits on the last whole row.
    EXPECT_EQ(screen.lines.back().record, 60);
    EXPECT_EQ(screen.lines.back().row, view->lastRow() - 1);
    EXPECT_EQ(doc.display.firstListedRecord, firstListed());
    EXPECT_EQ(view->verticalScrollBar()->value(), firstListed());
    // The area's bars: the vertical one down the right, the horizontal one along the
    // bottom, the listing in the viewport between them.
    QScrollBar* vertical = view->verticalScrollBar();
    QScrollBar* horizontal = view->horizontalScrollBar();
    ASSERT_TRUE(vertical->isVisible() && horizontal->isVisible());
    EXPECT_EQ(vertical->mapTo(view.get(), QPoint(0, 0)),
              QPoint(view->width() - vertical->width(), 0));
    EXPECT_EQ(horizontal->mapTo(view.get(), QPoint(0, 0)),
              QPoint(0, view->height() - horizontal->height()));
    EXPECT_EQ(view->viewport()->geometry(), view->listingArea());
    EXPECT_EQ(view->listingArea(), QRect(0, 0, view->width() - vertical->width(),
                                         view->height() - horizontal->height()));
    // The corner between them all of the window's colour.
    const QRect corner(view->listingArea().bottomRight() + QPoint(1, 1),
                       view->rect().bottomRight());
    const QColor window = view->palette().color(QPalette::Window);
    int otherPixels = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            otherPixels += image.pixelColor(x, y) != window ? 1 : 0;
    EXPECT_EQ(otherPixels, 0) << corner.width() << " x " << corner.height();

    // Row 0 is a band of the window-border colour, the data rows are white.
    const QColor border = view->palette().color(QPalette::Active, QPalette::Button);
    ASSERT_NE(border, QColor(Qt::white));
    const QRect area = view->listingArea();
    EXPECT_EQ(image.pixelColor(area.right() - 2, 1), border);
    EXPECT_EQ(image.pixelColor(area.right() - 2, 3 * view->lineHeight() + view->lineHeight() / 2),
              QColor(Qt::white));
}

TEST_F(ListViewTest, ValueAboveTheHighLimitIsRedInItsCell) {
    struct Case {
        int showLimits;
        ReadingCode code;
        bool red;
    } cases[] = {{1, 1095, true}, {1, 1050, false}, {0, 1095, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showLimits << " " << c.code);
        doc.unit.showLimits = c.showLimits;
        show(c.code, 55);
        const ListingLine* line = lineOf(55);
        ASSERT_NE(line, nullptr);
        // Runs: record, time, channel 1, channel 2.
        EXPECT_EQ(countPixels(cellOf(*line, 3), red) > 0, c.red);
        EXPECT_EQ(countPixels(cellOf(*line, 2), red), 0);
    }
}

TEST_F(ListViewTest, KeysScrollTheListingAndTellTheOtherViews) {
    show();
    QScrollBar* bar = view->verticalScrollBar();
    view->VerticalScroll(ScrollCode::ThumbPosition, 20);
    repaint();
    ASSERT_EQ(firstListed(), 20);

    struct Step {
        Qt::Key key;
        int first;
    } steps[] = {
        {Qt::Key_Down, 21},
        {Qt::Key_Up, 19},  // line up moves one record more when all were there
        {Qt::Key_PageDown, 19 + view->lastRow() - 2},
        {Qt::Key_PageUp, 19},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        hints.clear();
        QTest::keyClick(view.get(), step.key);
        repaint();
        EXPECT_EQ(firstListed(), step.first);
        EXPECT_EQ(bar->value(), step.first);
        EXPECT_EQ(doc.display.cursorRecord, step.first);
        // The graph hears where the listing went.
        const std::vector<Hint> told = hintsOf(HintKind::ListingScrolled);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].scrollCode(), scrollCodeOf(step.key));
        EXPECT_EQ(told[0].value2, step.first);
    }

    // The scroll bars' arrows do as the keys; sideways the next channel becomes the
    // graph's scale channel, and with the same type only its axis is redrawn.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    repaint();
    EXPECT_EQ(firstListed(), 20);
    EXPECT_EQ(bar->value(), 20);
    hints.clear();
    view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(doc.display.scaleSensor, &doc.unit.at(1));
    EXPECT_EQ(view->horizontalScrollBar()->value(), 2);
    EXPECT_EQ(hintsOf(HintKind::ScaleChannel).size(), 1u);
    repaint();
    EXPECT_EQ(view->screen().columnChannel.front(), &doc.unit.at(1));

    // A listing that leaves the graph's window takes the window along, and every view
    // redraws.
    doc.display.firstShownRecord = 1;
    doc.display.lastShownRecord = 10;
    hints.clear();
    QTest::keyClick(view.get(), Qt::Key_Down);
    // The window of ten steps by half its span less one (9 / 2 - 1) toward the listing.
    EXPECT_EQ(doc.display.firstShownRecord, 4);
    EXPECT_EQ(doc.display.lastShownRecord, 13);
    EXPECT_EQ(doc.display.windowShifted, 0);
    EXPECT_EQ(hintsOf(HintKind::Plain).size(), 1u);
    EXPECT_TRUE(hintsOf(HintKind::ListingScrolled).empty());
}

TEST_F(ListViewTest, HintsFromTheDocumentMoveTheListing) {
    show();
    // 5: a new first record, drawn at once.
    doc.pointViewsAt(10);
    doc.UpdateAllViews({HintKind::ListingRecord, 10, 0});
    EXPECT_EQ(doc.display.firstListedRecord, 10);
    EXPECT_EQ(firstListed(), 10);

    // 8: a cursor too near the end is brought back so that the listing ends at the
    // last record, and the other views hear it as hint 6.
    doc.pointViewsAt(58);
    hints.clear();
    doc.UpdateAllViews({HintKind::BringRecord, 58, 1});
    repaint();
    // How far back depends on the rows the machine's font leaves for the listing.
    EXPECT_LT(doc.display.cursorRecord, 58);
    EXPECT_EQ(view->screen().lines.back().record, 60);
    const std::vector<Hint> six = hintsOf(HintKind::ShownWindow);
    ASSERT_EQ(six.size(), 1u);
    EXPECT_EQ(six[0].value1, doc.display.cursorRecord);

    // 13: a live record makes the listing follow the end.
    view->VerticalScroll(ScrollCode::ThumbPosition, 1);
    repaint();
    ASSERT_EQ(firstListed(), 1);
    doc.UpdateAllViews({HintKind::LiveRecord, 0, 0});
    repaint();
    EXPECT_EQ(view->screen().lines.back().record, 60);
}

// First shown in a pane of three rows (the end of the data at its top), then the pane
// gets more rows: the listing fills it down to its last whole row.
struct PaneGrowth {
    const char* name;
    std::function<void(CListView&, ViewContext&, Logdata&)> grow;
};

class ListViewGrowth : public ListViewTest, public ::testing::WithParamInterface<PaneGrowth> {};

TEST_P(ListViewGrowth, FillsThePaneToItsLastRow) {
    show(1020, 0, 3);
    ASSERT_EQ(view->lastRow(), 3);
    ASSERT_EQ(firstListed(), 59);

    hints.clear();
    GetParam().grow(*view, context, doc);
    repaint();
    ASSERT_GT(view->lastRow(), 3);
    EXPECT_EQ(view->screen().lines.back().record, 60);
    EXPECT_EQ(view->screen().lines.back().row, view->lastRow() - 1);
    EXPECT_EQ(doc.display.firstListedRecord, 60 - (view->lastRow() - 2));
    EXPECT_EQ(view->verticalScrollBar()->value(), doc.display.firstListedRecord);
    // The graph moves its bracket to the records now listed.
    EXPECT_FALSE(hintsOf(HintKind::ListingBracket).empty());
}

INSTANTIATE_TEST_SUITE_P(
    SizeChanges, ListViewGrowth,
    ::testing::Values(PaneGrowth{"LargerWindow",
                                 [](CListView& v, ViewContext&, Logdata&) { v.resize(500, 600); }},
                      PaneGrowth{"SmallerFont",
                                 [](CListView&, ViewContext& context, Logdata& doc) {
                                     // As Change Font tells the views.
                                     context.font = QFont("DejaVu Sans", 5);
                                     doc.UpdateAllViews(Hint{HintKind::ScrollRange});
                                     doc.UpdateAllViews(Hint{HintKind::Plain});
                                 }}),
    [](const ::testing::TestParamInfo<PaneGrowth>& p) { return std::string(p.param.name); });

// In a document window: a recording read into a window that grows after the listing's
// first paint, then each layout of the window in turn ("Vie&ws"). Wherever the listing
// is shown it ends with the last record on its last whole row.
class ListViewInFrame : public test::GuiFixture {};

TEST_F(ListViewInFrame, EveryLayoutAndSizeShowsAFullListing) {
    auto doc = std::make_unique<Logdata>(app.clock(), app.user());
    test::AddChannels(doc->unit, std::vector<int>(8, 1));
    test::FillRecords(*doc, std::vector<test::Record>(300, test::Record(8, 1200)), kStart, 60);
    C3WaySplitterFrame* shown = frame->ShowDocument(std::move(doc));
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    CListView* listing = shown->listView();
    const auto expectFull = [&] {
        QApplication::processEvents();
        if (!listing->isVisible() || listing->listingArea().height() < 4 * listing->lineHeight())
            return;
        listing->repaint();
        const ListingScreen& screen = listing->screen();
        ASSERT_FALSE(screen.lines.empty());
        EXPECT_EQ(screen.lines.back().record, 300);
        EXPECT_EQ(screen.lines.back().row, listing->lastRow() - 1);
    };
    listing->repaint();  // the first paint puts the end of the data at the bottom
    frame->resize(1400, 1000);
    expectFull();
    QAction* views = frame->documentActions()->action(DocumentActions::Command::Views);
    for (int layout = 0; layout < 4; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(shown->layoutMode()));
        views->trigger();
        expectFull();
    }
}

TEST_F(ListViewTest, AListingAboveTheEndStaysWhereItIsWhenThePaneGrows) {
    show();
    view->VerticalScroll(ScrollCode::ThumbPosition, 10);
    repaint();
    view->resize(500, 600);
    repaint();
    EXPECT_EQ(firstListed(), 10);
}

TEST_F(ListViewTest, RightClickAnnotatesTheClickedRecord) {
    std::vector<int> annotated;
    // Like the annotate dialog, the command redraws every view of the document.
    context.annotate = [&annotated](Logdata& d) {
        annotated.push_back(d.display.cursorRecord);
        d.UpdateAllViews();
    };
    show();
    const int first = doc.display.cursorRecord;
    const ListingLine& line = view->screen().lines.at(3);
    ASSERT_EQ(line.kind, ListingLine::Kind::Data);
    const QPoint at(40, line.row * view->lineHeight() + view->lineHeight() / 2);
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_EQ(annotated.size(), 1u);
    EXPECT_EQ(annotated[0], line.record);
    EXPECT_EQ(doc.display.cursorRecord, first);
    EXPECT_EQ(doc.display.firstListedRecord, first);

    // The header row is no record.
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(40, 2));
    EXPECT_EQ(annotated.size(), 1u);
}

TEST_F(ListViewTest, MouseOverAColumnReadsOutItsChannel) {
    doc.unit.at(1).SetName("Freezer");
    show();
    const std::vector<int>& left = view->screen().columnLeft;
    ASSERT_EQ(left.size(), 3u);
    const int x = (left[1] + 3) * view->characterWidth();
    // Sent as an event: on a real X server QTest::mouseMove moves the pointer, and
    // whether a move event follows is up to the server.
    const QPoint at(x, 3 * view->lineHeight());
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_EQ(status, "Chan   2 Freezer");
    EXPECT_EQ(view->readOutTip().Text(), QString("Chan   2 Freezer"));
    EXPECT_EQ(view->hoverColumn(), 1);
}

TEST_F(ListViewTest, FirstSizeRecordsTheListingsShareOfItsFrame) {
    test::FillRecords(doc, {{1020, 1020}}, kStart, 60);
    QWidget frame;
    frame.resize(1000, 500);
    auto* listing = new CListView(notices, context, &frame);
    listing->setGeometry(500, 0, 500, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_TRUE(listing->sized());
    EXPECT_EQ(listing->widthShare(), 50);
    EXPECT_EQ(listing->heightShare(), 60);
    // Later sizes leave the first share alone.
    listing->resize(100, 100);
    EXPECT_EQ(listing->widthShare(), 50);
}

}  // namespace
}  // namespace vantor
