/*
 * Lays out and paints the one-page graph report. Prepare rebuilds the data font for the device,
 * measures it and asks GraphPageLayout for the page; the page's stop and warning become the
 * report's check. PaintPage draws nothing when Prepare found a stop, and otherwise paints the
 * graph and then the legend and statistics header with that font. The graph is painted through
 * ChartPainter in printer style, after ChartSteps has walked the zone's channels and ChartMaxMin
 * has scaled them.
 */
#include "reports/GraphReport.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "model/Logdata.h"
#include "presentation/ChartMaxMin.h"
#include "presentation/ChartSteps.h"
#include "reports/ChartPainter.h"
#include "reports/Drawing.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// Room for the widest label the y axis can carry and the scale channel's unit.
int labelRoom(const QFontMetrics& metrics, int charWidth, const Sensor* scale) {
    // The widest values the axis is taken to carry: a negative value with one decimal and one
    // without. The scale channel's unit joins them when one is set.
    std::vector<std::string> texts{"-888.8", "-8888"};
    if (scale != nullptr) texts.push_back(scale->UnitText());
    return ChartPainter::YLabelRoom(metrics, charWidth, texts);
}

}  // namespace

GraphReport::GraphReport(Logdata& doc, ReportOptions options)
    : doc_(doc), options_(std::move(options)) {}

ReportCheck GraphReport::Prepare(QPaintDevice& device) {
    font_ = FontForDevice(options_.font, device);
    const QFontMetrics metrics(font_, &device);
    const int charHeight = std::max(metrics.height(), 1);
    const int channels = static_cast<int>(ChartChannels(doc_).size());
    page_ = GraphPageLayout(device.width(), device.height(), charHeight, channels,
                            labelRoom(metrics, charHeight / 2, doc_.display.scaleSensor));
    ReportCheck check;
    check.stop = page_.stop;
    if (page_.warning != 0) check.warnings.push_back(page_.warning);
    return check;
}

void GraphReport::PaintPage(QPainter& painter, int) {
    if (page_.stop != 0) return;
    painter.save();
    painter.setFont(font_);
    paintGraph(painter);
    paintHeader(painter);
    painter.restore();
}

void GraphReport::paintGraph(QPainter& p) {
    const ChartLayout& layout = page_.layout;
    const int ch = layout.charHeight;
    const QFontMetrics metrics(font_, p.device());
    const auto say = [&](int id) { p.drawText(0, metrics.ascent(), Latin1Text(loadString(id))); };
    // A live unit with fewer than two records shows a waiting message at the top left in place of
    // the graph.
    if (doc_.unit.live != 0 && doc_.recordCount < 2) return say(str::PleaseWait);
    std::vector<Sensor*> channels = ChartChannels(doc_);
    if (channels.empty()) return say(str::NoChannelsInZone);
    // With no scale channel, an undrawable layout or no line height, the page stays blank, without
    // any message.
    if (doc_.display.scaleSensor == nullptr || !layout.Drawable() || ch <= 0) return;
    const ChartWindow window = ChartWindow::Of(doc_);
    // A preview walks coarser steps than the paper.
    const int columns = options_.preview ? PreviewColumns(layout.Columns()) : layout.Columns();
    const ChartSteps steps = ChartSteps::ForLines(doc_, std::move(channels), layout, columns);
    // A range no tick step fits still draws, on the step of 1 the pass falls back to.
    ChartMaxMin(doc_, autoScale_, layout.YDivisions(true), steps);
    ChartPaintStyle style;
    style.printer = true;
    style.shortDateFormat = options_.shortDateFormat;
    style.monochrome = options_.monochrome;
    ChartPainter(doc_, layout, window, style).Paint(p, steps);
}

void GraphReport::paintHeader(QPainter& p) {
    const ChartLayout& layout = page_.layout;
    const QFontMetrics metrics(font_, p.device());
    std::vector<GraphReportCell> cells = GraphReportCells(doc_, options_.shortDateFormat);
    // The sort orders cells by row, then column. Being stable, it keeps cells of the same row and
    // column in the order they were given.
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    // A text wider than its cells (a long channel name, a long date format) pushes the
    // next text of its row to the right instead of writing over it.
    int row = -1;
    int rowEnd = 0;
    for (const GraphReportCell& cell : cells) {
        const CellPoint at =
            GraphCellPoint(cell.row, cell.column, layout.charWidth, layout.charHeight);
        // A new row resets the right edge to its first cell's position, so a push never carries
        // from one row into the next.
        if (cell.row != row) row = cell.row, rowEnd = at.x;
        const int x = std::max(at.x, rowEnd);
        const QString text = Latin1Text(cell.text);
        // A cell without a colour, or any cell on monochrome output, is drawn black.
        const bool coloured = cell.colour && !options_.monochrome;
        p.setPen(coloured ? ChannelColour(*cell.colour) : QColor(Qt::black));
        p.drawText(x, at.y + metrics.ascent(), text);
        // The next text of the row starts no earlier than one space past this one. For example, a
        // cell at x 100 holding a 60-pixel text, with a 5-pixel space, moves an earlier-placed
        // next cell to 165.
        rowEnd = x + metrics.horizontalAdvance(text) + metrics.horizontalAdvance(QLatin1Char(' '));
    }
}

}  // namespace vantor
