#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "presentation/GraphReportLayout.h"
#include "reports/GraphReport.h"
#include "sensors/Sensor.h"
#include "shell/TimeZone.h"

namespace vantor {
namespace {

constexpr Time kStart = 1'765'533'600;          // 2025-12-12 10:00 UTC
constexpr std::uint32_t kMagenta = 0x00FF00FF;  // stored blue-green-red
constexpr std::uint32_t kGreen = 0x0000C000;

using PixelTest = std::function<bool(QRgb)>;
bool Magentaish(QRgb c) {
    return qRed(c) > qGreen(c) + 100 && qBlue(c) > qGreen(c) + 100;
}
bool Greenish(QRgb c) {
    return qGreen(c) > qRed(c) + 80 && qGreen(c) > qBlue(c) + 80;
}
bool Coloured(QRgb c) {
    return Magentaish(c) || Greenish(c);
}

int Count(const QImage& image, const QRect& area, const PixelTest& test) {
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Runs a program and gives its standard output.
std::string RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return process.readAllStandardOutput().toStdString();
}

// Two temperature channels of a collection unit (tenths, code = value + 1000), a
// magenta one rising and falling and a green one steady, 2,000 minutes, in a document
// titled "coldroom.vtr".
class GraphReportTest : public ::testing::Test {
protected:
    GraphReportTest() {
        test::FillByCode(
            doc, {1, 1}, 2000,
            [](int c, int r) {
                return static_cast<ReadingCode>(c == 0 ? 1000 + (r % 200) : 1000 + 50);
            },
            kStart, 60);
        doc.unit.unitType = UnitType::CollectionUnit;
        doc.unit.projectName = "Dairy";
        doc.unit.operatorName = "Ann";
        doc.title = "coldroom.vtr";
        doc.unit.at(0).SetName("Freezer one");
        doc.unit.at(1).SetName("Chiller two");
        doc.unit.at(0).colour = kMagenta;
        doc.unit.at(1).colour = kGreen;
        for (std::size_t i = 0; i < doc.unit.size(); ++i)
            doc.unit.at(i).zone = doc.display.currentZone;
        doc.display.scaleSensor = &doc.unit.at(0);
        doc.display.firstShownRecord = 1;
        doc.display.lastShownRecord = 2000;
        // The data font's default height of 12 pixels.
        options.font = QFont("DejaVu Sans");
        options.font.setPixelSize(12);
    }

    // A page image of the given size and resolution, the report painted on it.
    QImage Render(GraphReport& report, ReportCheck& check, QSize size, int dpi = 96) {
        QImage image(size, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
        image.fill(Qt::white);
        check = report.Prepare(image);
        QPainter painter(&image);
        report.PaintPage(painter, 1);
        return image;
    }

    // The report into an A4 landscape PDF at 300 dpi (landscape: the header's last
    // column fits the page's width); false when the report stopped.
    bool WriteLandscapePdf(const QString& file) {
        QPdfWriter writer(file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        writer.setResolution(300);
        GraphReport report(doc, options);
        if (report.Prepare(writer).stop != 0) return false;
        QPainter painter(&writer);
        report.PaintPage(painter, 1);
        return true;
    }

    // The area of a header cell's row from a column on, `columns` cells wide.
    static QRect CellRow(const GraphReport& report, int row, int column, int columns) {
        const ChartLayout& l = report.page().layout;
        const CellPoint at = GraphCellPoint(row, column, l.charWidth, l.charHeight);
        return QRect(at.x, at.y, columns * 7 * l.charWidth, l.charHeight);
    }

    TimeZone zone{"UTC"};
    FixedClock clock{kStart};
    RecordingUser user;
    Logdata doc{clock, user};
    ReportOptions options;
};

TEST(FontForDeviceTest, HeightFollowsTheDeviceResolutionOver96) {
    QImage screen(10, 10, QImage::Format_RGB32);
    QImage paper(10, 10, QImage::Format_RGB32);
    paper.setDotsPerMeterX(static_cast<int>(300 / 0.0254 + 0.5));
    paper.setDotsPerMeterY(static_cast<int>(300 / 0.0254 + 0.5));
    QFont pixels("DejaVu Sans");
    pixels.setPixelSize(16);
    const QFont points("DejaVu Sans", 12);
    for (const QFont& font : {pixels, points}) {
        SCOPED_TRACE(font.toString().toStdString());
        const int onScreen = QFontMetrics(FontForDevice(font, screen), &screen).height();
        const int onPaper = QFontMetrics(FontForDevice(font, paper), &paper).height();
        EXPECT_NEAR(onPaper, onScreen * 300.0 / 96.0, 4.0);
    }
    EXPECT_EQ(FontForDevice(pixels, paper).pixelSize(), 50);
}

TEST_F(GraphReportTest, LegendSamplesInTheChannelsColoursAndLinesInThePlot) {
    GraphReport report(doc, options);
    ReportCheck check;
    const QImage page = Render(report, check, QSize(1240, 1754), 150);
    EXPECT_EQ(check.stop, 0);
    EXPECT_TRUE(check.warnings.empty());
    const ChartLayout& l = report.page().layout;
    // The header band is above the plot, one legend row per channel.
    EXPECT_GT(l.plotTop, (kGraphLegendRow + 2) * l.charHeight);
    const QRect first = CellRow(report, kGraphLegendRow, 3, 2);
    const QRect second = CellRow(report, kGraphLegendRow + 1, 3, 2);
    EXPECT_GT(Count(page, first, Magentaish), 20);
    EXPECT_EQ(Count(page, first, Greenish), 0);
    EXPECT_GT(Count(page, second, Greenish), 20);
    EXPECT_EQ(Count(page, second, Magentaish), 0);
    // Everything else in the header is black.
    EXPECT_EQ(Count(page, QRect(0, 0, page.width(), kGraphLegendRow * l.charHeight), Coloured), 0);
    EXPECT_EQ(Count(page, CellRow(report, kGraphLegendRow, 5, 11), Coloured), 0);
    const QRect plot(l.plotLeft, l.plotTop, l.plotWidth + 1, l.plotHeight + 1);
    EXPECT_GT(Count(page, plot, Magentaish), l.plotWidth);
    EXPECT_GT(Count(page, plot, Greenish), l.plotWidth / 2);
    // On paper the axes are lines, not the screen's bands.
    EXPECT_EQ(page.pixel(l.plotLeft + l.plotWidth / 2, l.axisY), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(l.plotLeft - 1, l.axisY - l.plotHeight / 2), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(l.frameLeft + 1, l.plotTop + 1), qRgb(255, 255, 255));
}

TEST_F(GraphReportTest, TwoColourPrinterDrawsEverythingBlack) {
    for (const bool monochrome : {false, true}) {
        options.monochrome = monochrome;
        GraphReport report(doc, options);
        ReportCheck check;
        const QImage page = Render(report, check, QSize(1240, 1754), 150);
        const int coloured = Count(page, page.rect(), Coloured);
        if (monochrome)
            EXPECT_EQ(coloured, 0);
        else
            EXPECT_GT(coloured, 1000);
    }
}

TEST_F(GraphReportTest, PageTooLowStopsAndTooNarrowWarns) {
    struct Case {
        QSize size;
        int stop;
        std::vector<int> warnings;
    } const cases[] = {
        {QSize(2000, 200), str::GraphRoomTooSmall, {}},
        {QSize(300, 1500), 0, {str::PaperTooNarrowForGraph}},
        {QSize(1200, 1500), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width() << " x " << c.size.height());
        GraphReport report(doc, options);
        ReportCheck check;
        const QImage page = Render(report, check, c.size);
        EXPECT_EQ(check.stop, c.stop);
        EXPECT_EQ(check.warnings, c.warnings);
        // Stopped, nothing is printed; warned, printing goes on.
        const int ink = Count(page, page.rect(), [](QRgb p) { return p != qRgb(255, 255, 255); });
        if (c.stop != 0)
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 1000);
    }
}

TEST_F(GraphReportTest, PdfIsOnePageOfSearchableTextAndVectorLines) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("graph.pdf");
    ASSERT_TRUE(WriteLandscapePdf(file));
    const std::string info = RunTool("pdfinfo", {file});
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    const std::string text = RunTool("pdftotext", {"-layout", file, "-"});
    for (const char* expected : {"coldroom.vtr", "Freezer one", "Chiller two",
                                 "File Times:", "Graph Times:", "Disk File:", "(Graph/All)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    // pdfimages lists two heading lines and then one line per embedded image: the
    // graph's lines are paths, not a picture of them.
    const std::string images = RunTool("pdfimages", {"-list", file});
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
}

// Texts wider than their cells (a channel name of the full 22 characters, the file
// times with their arrow) push the next text of their row on instead of running into it.
TEST_F(GraphReportTest, WideTextsDoNotRunIntoTheNextColumn) {
    doc.unit.at(0).SetName("Walk-in freezer room 1");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("graph.pdf");
    ASSERT_TRUE(WriteLandscapePdf(file));
    const std::string text = RunTool("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(Walk-in freezer room 1 +-{8}\()"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(File Times:.*-> +\S)"))) << text;
}

}  // namespace
}  // namespace vantor
