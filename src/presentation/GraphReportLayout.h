#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "presentation/ChartLayout.h"

namespace vantor {

class Logdata;

// The graph on a page: the page less a twentieth of its width and height on every
// side, and above the plot a legend band of (channels in the zone + 7) text rows.
struct GraphPage {
    ChartLayout layout;
    int stop = 0;     // 118: the plot would be lower than a third of the page
    int warning = 0;  // 119: the plot is narrower than twelve header cells
};
// `labelRoom` as for ChartLayout::FromFrame.
GraphPage GraphPageLayout(int pageWidth, int pageHeight, int charHeight, int zoneChannels,
                          int labelRoom = 0);

// A print preview walks coarser steps than the page: the plot's pixel columns halved
// until they are at most 500.
int PreviewColumns(int columns);

// One text of the header above the printed graph, at a cell of seven character
// widths by one character height: column c of row r starts at (c x 7 x charWidth,
// r x charHeight) from the page's top left.
struct GraphReportCell {
    int row = 0;
    int column = 0;
    std::string text;                     // Latin-1, as the channels' texts
    std::optional<std::uint32_t> colour;  // the channel's colour; black without
};
struct CellPoint {
    int x = 0;
    int y = 0;  // the top of the text
};
CellPoint GraphCellPoint(int row, int column, int charWidth, int charHeight);

// The first row of the channels' legend; one row per channel of the zone from there.
inline constexpr int kGraphLegendRow = 6;

// The header and legend of the document's current zone: the unit, the file, the
// project (not for an XB recorder) and the zone when more than one zone has channels;
// one row per zone channel with its coloured line sample and its statistics of the
// shown window (as the scaling pass left them); the file's and the window's times,
// the interval, and a last row when only the simulated readings are shown.
std::vector<GraphReportCell> GraphReportCells(const Logdata& doc,
                                              const std::string& shortDateFormat);

}  // namespace vantor
