#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <functional>
#include <string>
#include <vector>

#include "presentation/ChartLayout.h"
#include "presentation/ChartLines.h"

class QFontMetrics;
class QPainter;

namespace vantor {

class ChartSteps;
class Logdata;
class Sensor;

// How the graph is drawn on one surface.
struct ChartPaintStyle {
    // On paper the axes are lines; on screen they stand on bands of `band` colour
    // reaching to the edges of `area`.
    bool printer = false;
    QColor band;
    QSize area;
    std::string shortDateFormat = "dd/MM/yy";
    // A device of two colours draws every line black.
    bool monochrome = false;
};

// The graph of a document's current zone painted on any QPainter for a given layout
// and window: the time axis, the scale channel's axis with its limit lines, the
// channels' lines from the steps the scaling pass walked, and the notes. The painter's
// font is the display font for the surface.
class ChartPainter {
public:
    // Draws one solid polyline in place of the painter (the screen's own image sets
    // its pixels directly); null: the painter draws it.
    using SolidLine =
        std::function<void(const ChartPolyline& line, QColor colour, const QRect& clip)>;

    ChartPainter(Logdata& doc, const ChartLayout& layout, const ChartWindow& window,
                 ChartPaintStyle style);

    // Axes, lines (the simulated readings dashed first when both are shown) and notes.
    void Paint(QPainter& p, const ChartSteps& steps, const SolidLine& solid = {}) const;

    void XAxis(QPainter& p) const;
    // The texts drawn beside the axis, the unit first.
    std::vector<std::string> YAxis(QPainter& p, const Sensor& scale) const;
    void Lines(QPainter& p, const ChartSteps& steps, bool dashed,
               const SolidLine& solid = {}) const;
    void Notes(QPainter& p) const;

    // The room left of the y axis for the widest of these labels, its tick and a gap on
    // either side; never less than five character widths.
    static int YLabelRoom(const QFontMetrics& metrics, int charWidth,
                          const std::vector<std::string>& texts);

private:
    Logdata& doc_;
    ChartLayout layout_;
    ChartWindow window_;
    ChartPaintStyle style_;
};

}  // namespace vantor
