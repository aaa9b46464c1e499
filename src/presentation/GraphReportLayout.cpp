/*
 * Lays out a printed graph page and the text above it. GraphPageLayout keeps margins and a legend
 * band above the plot and flags a page too short or too narrow. GraphReportCells returns the
 * header as texts at row/column cells, which GraphCellPoint turns into page positions, and
 * PreviewColumns coarsens the column count for a preview.
 */
#include "presentation/GraphReportLayout.h"

#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/DocumentCommands.h"
#include "model/Logdata.h"
#include "model/TextExport.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// Header cells are seven characters wide; the plot must hold twelve of them.
constexpr int kCellChars = 7;
constexpr int kNarrowestPlotCells = 12;
// Rows of the header besides one per channel.
constexpr int kLegendExtraRows = 7;

}  // namespace

GraphPage GraphPageLayout(int pageWidth, int pageHeight, int charHeight, int zoneChannels,
                          int labelRoom) {
    // A page of 2400 x 3300 with charHeight 50 and 4 channels gets margins of 120 and 165 and a
    // band of 550, so the plot frame runs from y 715 to 3135.
    const int marginX = pageWidth / 20;
    const int marginY = pageHeight / 20;
    const int band = (zoneChannels + kLegendExtraRows) * charHeight;
    GraphPage page;
    page.layout = ChartLayout::FromFrame(marginX, marginY + band, pageWidth - marginX,
                                         pageHeight - marginY, charHeight, labelRoom);
    // In that example 3300 - 330 - 550 = 2420 is not below 1100, so no stop is set; the layout is
    // still returned when one is.
    if (pageHeight - 2 * marginY - band < pageHeight / 3) page.stop = str::GraphRoomTooSmall;
    // With charWidth 20, the plot needs at least 12 x 7 x 20 = 1680 pixels before no warning is
    // given.
    if (page.layout.plotWidth < kNarrowestPlotCells * kCellChars * page.layout.charWidth)
        page.warning = str::PaperTooNarrowForGraph;
    return page;
}

int PreviewColumns(int columns) {
    while (columns > 500) columns /= 2;
    return columns;
}

CellPoint GraphCellPoint(int row, int column, int charWidth, int charHeight) {
    // Row 6, column 8 with charWidth 10 and charHeight 20 lands at (560, 120).
    return {column * kCellChars * charWidth, row * charHeight};
}

std::vector<GraphReportCell> GraphReportCells(const Logdata& doc,
                                              const std::string& shortDateFormat) {
    std::vector<GraphReportCell> cells;
    const auto add = [&cells](int row, int column, std::string text,
                              std::optional<std::uint32_t> colour = std::nullopt) {
        cells.push_back({row, column, std::move(text), colour});
    };
    const Logger& unit = doc.unit;
    add(2, 1, loadString(str::GraphReportMaker));
    add(2, 2, unit.SerialText());
    add(2, 5, loadString(str::DiskFileLabel));
    add(2, 7, doc.title);
    // The project and operator row is left out for an XB recorder.
    if (unit.unitType != UnitType::XB) {
        add(3, 1, loadString(str::ProjectHeading));
        add(3, 2, unit.projectName);
        add(3, 5, loadString(str::OperatorLabel));
        add(3, 7, unit.operatorName);
        if (ZonesWithChannels(doc) > 1)
            add(3, 12,
                formatString(str::ZoneFormat, {static_cast<long long>(doc.display.currentZone)}));
    }
    add(5, 5, loadString(str::AlarmsTitle));
    add(5, 7, loadString(str::DelayHeading));
    add(5, 8, loadString(str::MaxHeading));
    add(5, 9, loadString(str::AtTimeHeading));
    add(5, 11, loadString(str::MinHeading));
    add(5, 12, loadString(str::AtTimeHeading));
    add(5, 14, loadString(str::AverageHeading));
    add(5, 15, loadString(str::GraphOrAllHeading));

    const std::string statTime = DateTimeFormat(true, shortDateFormat);
    // The time rows follow the legend, so their rows depend on the channel count: with 3 channels
    // the legend fills rows 6..8, the file times row 9, the window times row 10, the interval row
    // 11 and the simulation note row 12.
    int row = kGraphLegendRow;
    for (const Sensor* s : doc.display.ShownChannels(unit)) {
        // Only this line sample gets the channel's colour; every other cell is added without one.
        add(row, 3, loadString(str::LegendLineSample) + s->ChannelText() + ")", s->colour);
        add(row, 1, s->name);
        add(row, 5, s->HighLimitText());
        add(row, 6, s->LowLimitText());
        add(row, 7, s->DelayText());
        add(row, 8, s->ViewMaxText());
        add(row, 9, s->ViewMaxTimeText(statTime.c_str()));
        add(row, 11, s->ViewMinText());
        add(row, 12, s->ViewMinTimeText(statTime.c_str()));
        add(row, 14, s->ViewAverageText());
        add(row, 15, s->FileAverageText());
        ++row;
    }

    const std::string longTime = DateTimeFormat(false, shortDateFormat);
    const ChartWindow window = ChartWindow::Of(doc);
    const auto times = [&](int timesRow, int label, Time from, Time to) {
        add(timesRow, 1, loadString(label));
        add(timesRow, 3, formatLocalTime(longTime.c_str(), from) + loadString(str::FileTimesArrow));
        add(timesRow, 6, formatLocalTime(longTime.c_str(), to));
    };
    times(row++, str::FileTimesLabel, doc.startTime, doc.endTime);
    times(row++, str::GraphTimesLabel, window.windowStart, window.windowEnd);
    add(row, 1, loadString(str::IntervalLabel));
    add(row, 3,
        formatString(str::MinsSecsFormat, {static_cast<long long>(unit.interval / 60),
                                           static_cast<long long>(unit.interval % 60)}));
    ++row;
    // Only mode 1 adds this row.
    if (unit.simulationMode == 1) add(row, 1, loadString(str::ShowSimulationOnly));
    return cells;
}

}  // namespace vantor
