/*
 * Paints a recording's chart with QPainter in layers. The time axis with its ticks and grid comes
 * first, then the value axis of the display's scale channel with labels, grid and alarm limit
 * lines, then each channel's lines, then the notes on top. Positions come from the layout, the
 * window and the presentation helpers; this class only draws them. Every drawing method saves and
 * restores the painter, so pens, fonts and clipping do not leak between layers. YAxis returns its
 * label texts so that YLabelRoom can size the left margin for them.
 */
#include "reports/ChartPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "base/Text.h"
#include "model/Logdata.h"
#include "model/TextExport.h"
#include "presentation/ChartAxes.h"
#include "presentation/ChartMaxMin.h"
#include "presentation/ChartSteps.h"
#include "reports/Drawing.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

const QColor kGridGreen(0, 128, 0);
// Pixels between a y label and its tick, and before the label.
constexpr int kLabelGap = 3;

// The notes' smaller font, whichever way the display font gives its size.
QFont smallFont(const QFont& font) {
    // Example: a 15-pixel font gives 12 pixels; a 10 pt font gives 8 pt, never below 4 pt.
    QFont small = font;
    if (font.pixelSize() > 0)
        small.setPixelSize(std::max(font.pixelSize() * 4 / 5, 1));
    else
        small.setPointSizeF(std::max(font.pointSizeF() * 0.8, 4.0));
    return small;
}

}  // namespace

ChartPainter::ChartPainter(Logdata& doc, const ChartLayout& layout, const ChartWindow& window,
                           ChartPaintStyle style)
    : doc_(doc), layout_(layout), window_(window), style_(std::move(style)) {}

void ChartPainter::Paint(QPainter& p, const ChartSteps& steps, const SolidLine& solid) const {
    XAxis(p);
    if (doc_.display.scaleSensor != nullptr) YAxis(p, *doc_.display.scaleSensor);
    // Simulation mode 2 draws the lines twice: first dashed while the unit reads mode 3, then
    // solid once mode 2 is restored.
    if (doc_.unit.simulationMode == 2) {
        doc_.unit.simulationMode = 3;
        Lines(p, steps, true, solid);
        doc_.unit.simulationMode = 2;
    }
    Lines(p, steps, doc_.unit.simulationMode == 3, solid);
    Notes(p);
}

void ChartPainter::XAxis(QPainter& p) const {
    const int ch = layout_.charHeight;
    p.save();
    p.setPen(QPen(Qt::black, 1));
    // A printer gets a plain axis line; the screen gets the band colour filled from the axis to
    // the bottom of the area.
    if (style_.printer) {
        p.drawLine(layout_.plotLeft, layout_.axisY, layout_.plotLeft + layout_.plotWidth,
                   layout_.axisY);
    } else {
        p.fillRect(
            QRect(QPoint(0, layout_.axisY), QPoint(style_.area.width(), style_.area.height())),
            style_.band);
    }
    const QFontMetrics metrics(p.font(), p.device());
    const int ascent = metrics.ascent();
    const auto width = [&](const std::string& text) {
        return metrics.horizontalAdvance(Latin1Text(text));
    };
    // Times and dates stand centred on their tick.
    const auto centred = [&](int x, int y, const std::string& text) {
        p.drawText(x - width(text) / 2, y, Latin1Text(text));
    };
    // Grid lines are asked for only when the display shows the grid; the width callback lets the
    // tick helper measure labels in this font.
    for (const ChartXTick& tick : ChartXTicks(layout_, window_, doc_.display.showGrid != 0,
                                              DateFormat(false, style_.shortDateFormat), width)) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(tick.x, layout_.axisY, tick.x, layout_.axisY + ch / 2);
        // Dates go on a second row below the clock row, both placed by baseline through the
        // ascent.
        if (!tick.date.empty()) centred(tick.x, layout_.axisY + 2 * ch + ascent, tick.date);
        centred(tick.x, layout_.axisY + ch + ascent, tick.clock);
        if (tick.grid) {
            p.setPen(QPen(kGridGreen, 1, Qt::DashLine));
            // Grid lines run dashed green up the full plot height.
            p.drawLine(tick.x, layout_.axisY, tick.x, layout_.axisY - layout_.plotHeight);
        }
    }
    p.restore();
}

std::vector<std::string> ChartPainter::YAxis(QPainter& p, const Sensor& scale) const {
    p.save();
    p.setPen(QPen(Qt::black, 1));
    if (style_.printer) {
        p.drawLine(layout_.plotLeft - 1, layout_.axisY, layout_.plotLeft - 1,
                   layout_.axisY - layout_.plotHeight);
    } else {
        p.fillRect(QRect(QPoint(0, 0), QPoint(layout_.plotLeft - 1, layout_.axisY)), style_.band);
    }
    const int cw = layout_.charWidth, ch = layout_.charHeight;
    const QFontMetrics metrics(p.font(), p.device());
    // Texts are placed by their top; the font draws from its baseline. Labels end
    // just short of their tick, whatever the font's widths.
    const int ascent = metrics.ascent();
    // Ticks run cw pixels left from plotLeft - 1, and labels end kLabelGap before them; plotLeft
    // 60 and cw 8 put ticks from 59 to 51 and label ends at 48.
    const int labelsRight = layout_.plotLeft - 1 - cw - kLabelGap;
    const auto rightAligned = [&](int y, const std::string& text) {
        const QString shown = Latin1Text(text).trimmed();
        p.drawText(labelsRight - metrics.horizontalAdvance(shown), y - ch / 2 + ascent, shown);
    };
    const QColor text = style_.monochrome ? QColor(Qt::black) : ChannelColour(scale.colour);
    const std::vector<ChartYLabel> labels = ChartYLabels(
        layout_, scale, layout_.YDivisions(style_.printer), doc_.display.showGrid != 0);
    p.setPen(text);
    // The unit text sits at the axis level and is the first of the returned texts.
    rightAligned(layout_.axisY, scale.UnitText());
    std::vector<std::string> texts{scale.UnitText()};
    for (const ChartYLabel& label : labels) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(layout_.plotLeft - 1, label.y, layout_.plotLeft - 1 - cw, label.y);
        p.setPen(text);
        if (!label.text.empty()) rightAligned(label.y, label.text);
        if (label.grid) {
            p.setPen(QPen(kGridGreen, 1, Qt::DashLine));
            p.drawLine(layout_.plotLeft - 1 - cw, label.y, layout_.plotLeft + layout_.plotWidth,
                       label.y);
        }
        // Empty label texts are returned too; they measure as zero width.
        texts.push_back(label.text);
    }
    // Limits are drawn only when the unit shows them and ChartLimits gives a position: high in
    // red, low in blue.
    if (doc_.unit.showLimits != 0) {
        const ChartLimitLines limits = ChartLimits(layout_, scale);
        const int right = layout_.plotLeft + layout_.plotWidth;
        if (limits.highY) {
            p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DashLine));
            p.drawLine(layout_.plotLeft, *limits.highY, right, *limits.highY);
        }
        if (limits.lowY) {
            p.setPen(QPen(QColor(0, 0, 255), 1, Qt::DashLine));
            p.drawLine(layout_.plotLeft, *limits.lowY, right, *limits.lowY);
        }
    }
    p.restore();
    return texts;
}

void ChartPainter::Lines(QPainter& p, const ChartSteps& steps, bool dashed,
                         const SolidLine& solid) const {
    // A width below 1 is drawn as 1 and written back to the display settings.
    const int lineWidth = doc_.display.lineWidth < 1 ? 1 : doc_.display.lineWidth;
    if (doc_.display.lineWidth < 1) doc_.display.lineWidth = 1;
    const Sensor* scale = doc_.display.scaleSensor;
    if (scale == nullptr) return;
    // Lines are clipped to the plot: two pixels past its right edge and one below the axis.
    const QRect clip(0, 0, layout_.plotRight + 2, layout_.axisY + 1);
    // The solid-line callback draws only undashed lines, and only when it is set.
    const bool direct = !dashed && solid;
    p.save();
    p.setClipRect(clip);
    const std::vector<Sensor*>& channels = steps.channels();
    const auto lines = ChannelPolylines(doc_, steps, layout_, window_, *scale);
    // lines holds one list of polylines per channel, in the order of steps.channels().
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const QColor colour =
            style_.monochrome ? QColor(Qt::black) : ChannelColour(channels[i]->colour);
        p.setPen(QPen(colour, 1, dashed ? Qt::DashLine : Qt::SolidLine));
        for (const ChartPolyline& line : lines[i]) {
            // Each line is drawn in the passes LineWidthPasses gives for the width; a one-point
            // pass is drawn as a point because a polyline needs two.
            for (const ChartPolyline& pass : LineWidthPasses(line, lineWidth)) {
                if (direct)
                    solid(pass, colour, clip);
                else if (pass.size() == 1)
                    p.drawPoint(pass[0].x, pass[0].y);
                else
                    p.drawPolyline(PolygonOf(pass));
            }
        }
    }
    p.restore();
}

void ChartPainter::Notes(QPainter& p) const {
    const Sensor* scale = doc_.display.scaleSensor;
    if (scale == nullptr) return;
    p.save();
    const QFont small = smallFont(p.font());
    const QFont normal = p.font();
    // Each note gets a dashed line from its mark down to the axis and its text in the smaller
    // font, one character height to the right.
    for (const ChartNoteMark& mark : ChartNotes(doc_, layout_, window_, ScaleOf(*scale))) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawLine(mark.x, mark.y, mark.x, layout_.axisY);
        p.setFont(small);
        p.drawText(mark.x + layout_.charHeight, mark.y, QString::fromStdString(mark.text));
        p.setFont(normal);
    }
    p.restore();
}

int ChartPainter::YLabelRoom(const QFontMetrics& metrics, int charWidth,
                             const std::vector<std::string>& texts) {
    int widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(Latin1Text(text).trimmed()));
    // The room covers the widest label, the 1 pixel between axis and plotLeft, the tick, and a gap
    // on either side of the label, never less than five characters; widest 30 and cw 8 give 45.
    return std::max(widest + 1 + charWidth + 2 * kLabelGap, 5 * charWidth);
}

}  // namespace vantor
