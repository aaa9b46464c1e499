/*
 * Draws a recording's channels as a chart into a cached image and keeps it in step with the
 * document and the other views. OnUpdate does one of three things for a document hint: it marks
 * the image dirty so the next paint re-renders it, it moves only the listing bracket, or it writes
 * the newest live segment straight into the image. paintEvent copies the image to the viewport,
 * then lays the bracket and the inverted zoom band over it. Dragging zooms the shown window,
 * clicks and keys move the listing, and hovering gives a read-out found from the pixel colour
 * under the pointer. telling_ suppresses the hints this view broadcasts itself.
 */
#include "views/LineChart.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "base/User.h"
#include "model/DocumentCommands.h"
#include "model/Logdata.h"
#include "model/TextExport.h"
#include "presentation/ChartAxes.h"
#include "presentation/ChartMaxMin.h"
#include "presentation/ChartSteps.h"
#include "reports/ChartPainter.h"
#include "reports/Drawing.h"
#include "sensors/Sensor.h"
#include "setup/GraphScalingDialog.h"
#include "shell/Settings.h"
#include "views/DocumentSignals.h"
#include "views/ScrollBarCodes.h"
#include "views/SolidLine.h"

namespace vantor {

LineChart::LineChart(DocumentSignals& document, ViewContext& context, QWidget* parent)
    : ViewArea(parent), doc_(document.document()), context_(context) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse tracking lets mouseMoveEvent give the read-out with no button held; the opaque
    // attribute fits a paintEvent that covers every exposed pixel from the image.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    tip_ = new ReadOutTip(*this);
    // actionTriggered comes only from user actions on the bar, so setValue and setRange in this
    // class do not loop back into HorizontalScroll.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { scrollBarAction(action); });
    connect(&document, &DocumentSignals::changed, this, &LineChart::OnUpdate);
}

int LineChart::charHeight() const {
    // At least 1, so a font that reports zero height still gives positive text offsets and label
    // padding.
    return std::max(QFontMetrics(context_.font).height(), 1);
}

// --- hints -----------------------------------------------------------------------------

void LineChart::OnUpdate(const Hint& hint) {
    // telling_ drops the hints this view sends through tellOthers, which return through the
    // document's changed signal; a widget under 20 pixels in either direction ignores every hint.
    if (telling_ || tooSmall()) return;
    // Reset so that a later KeepListingInWindow call reports only a shift caused by this hint.
    doc_.display.windowShifted = 0;
    switch (hint.kind) {
        case HintKind::Plain:
            resetScrollRange();
            fullRepaint();
            break;
        case HintKind::ShownWindow:
        case HintKind::Grid:
        case HintKind::ScrollRange:
            fullRepaint();
            break;
        // Listing hints leave the image alone and only move the bracket, unless the listing has
        // left the shown window.
        case HintKind::ListingLayout:
            resetScrollRange();
            redrawBracket();
            break;
        case HintKind::ListingScrolled:
        case HintKind::ListingRecord:
        case HintKind::ListingBracket:
            redrawBracket();
            break;
        case HintKind::ScalingDialog:
            // Not inside the document's broadcast: the dialog's own event loop may see
            // views come and go.
            QTimer::singleShot(0, this, [this] { openScalingDialog(); });
            break;
        case HintKind::LiveRecord:
            liveExtension();
            break;
        case HintKind::ScaleChannel:
            // A new scale channel: its scale and axis, and the lines on it.
            resetScrollRange();
            rescale();
            fullRepaint();
            break;
        default:
            break;
    }
}

void LineChart::tellOthers(const Hint& hint) {
    // Set around the broadcast so that this view's own OnUpdate skips the hint it sends.
    telling_ = true;
    doc_.UpdateAllViews(hint);
    telling_ = false;
}

QSize LineChart::chartArea() const {
    return maximumViewportSize().expandedTo(QSize(0, 0));
}

// Positions are the listing's first record.
void LineChart::resetScrollRange() {
    // Example: listed records 1 to 21 give listed = 20; with 1000 records the range is 1 to 981
    // and a page step is 20. The max with 1 keeps both valid when the listing spans the whole
    // recording.
    const int listed = doc_.display.lastListedRecord - doc_.display.firstListedRecord;
    QScrollBar* bar = horizontalScrollBar();
    // Blocked so that the range change, which may clamp the value, emits none of the bar's
    // signals.
    const QSignalBlocker quiet(bar);
    bar->setRange(1, std::max(doc_.recordCount - listed + 1, 1));
    bar->setPageStep(std::max(listed, 1));
}

void LineChart::scrollBarAction(int action) {
    // Actions without a scroll code are ignored. sliderPosition is read because during
    // actionTriggered it already holds the new position while value does not.
    if (const std::optional<ScrollCode> code = ScrollCodeOf(action))
        HorizontalScroll(*code, horizontalScrollBar()->sliderPosition());
}

void LineChart::fullRepaint() {
    dirty_ = true;
    viewport()->update();
}

void LineChart::rescale(const ChartSteps* steps) {
    const int divisions = layout_.YDivisions(false);
    // With the paint's steps the limits come from the walk already done. A false result shows the
    // corrupted-data message once, and it shows again only after a successful scaling in between.
    const bool fits = steps != nullptr ? ChartMaxMin(doc_, autoScale_, divisions, *steps)
                                       : ChartMaxMin(doc_, autoScale_, divisions);
    if (!fits) {
        if (!corruptTold_) doc_.user().message(loadString(str::CorruptedData));
        corruptTold_ = true;
    } else {
        corruptTold_ = false;
    }
}

void LineChart::openScalingDialog() {
    Sensor* scale = doc_.display.scaleSensor;
    if (scale == nullptr) return;
    // The dialog opens with current; automatic is its callback for automatic scaling, which
    // rescales at once and returns the resulting limits.
    const GraphScale current{scale->viewMaxScaled, scale->viewMinScaled, autoScale_};
    const auto automatic = [this, scale] {
        autoScale_ = true;
        rescale();
        return GraphScale{scale->viewMaxScaled, scale->viewMinScaled, true};
    };
    const std::optional<GraphScale> chosen =
        RunGraphScalingDialog(this, *scale, current, automatic);
    if (chosen) {
        scale->viewMaxScaled = chosen->maxScaled;
        scale->viewMinScaled = chosen->minScaled;
        autoScale_ = chosen->autoScale;
    }
    // Repaints even when the dialog returns nothing, since the automatic callback may already have
    // changed the limits and autoScale_.
    fullRepaint();
}

// The bracket is drawn over the graph at each paint: moving it only repaints.
void LineChart::redrawBracket() {
    // Does nothing unless charWidth lies between 2 and 500.
    if (layout_.charWidth <= 1 || layout_.charWidth >= 501) return;
    // If keeping the listing inside the shown window moves that window, the whole graph changes
    // and is re-rendered instead.
    KeepListingInWindow(doc_);
    if (doc_.display.windowShifted != 0) {
        fullRepaint();
        return;
    }
    bracket_ = ChartBracketFor(doc_, layout_, window_);
    const QSignalBlocker quiet(horizontalScrollBar());
    horizontalScrollBar()->setValue(doc_.display.cursorRecord);
    viewport()->update();
}

void LineChart::liveExtension() {
    if (doc_.recordCount < 3) return;
    // A record beyond the window resets it from record 1 with a third more room: 30 or 31 records
    // give 1 to 40, so the next records fit without another reset.
    if (doc_.display.lastShownRecord < doc_.recordCount) {
        doc_.display.firstShownRecord = 1;
        doc_.display.lastShownRecord = (doc_.recordCount / 3) * 4;
        fullRepaint();
        return;
    }
    // Drawing into the image needs a current image, a drawable layout and a scale sensor;
    // otherwise the whole graph is rendered.
    if (dirty_ || image_.isNull() || !layout_.Drawable() || doc_.display.scaleSensor == nullptr) {
        fullRepaint();
        return;
    }
    // Only the newest segment of each channel, unless a value leaves the scale.
    const Sensor& scaleSensor = *doc_.display.scaleSensor;
    // dense holds when the shown records outnumber the plot's pixels and several share a step; the
    // new segment then runs from the larger value to the smaller.
    const int n = doc_.display.lastShownRecord - doc_.display.firstShownRecord;
    const bool dense = n > layout_.plotWidth && RecordsPerStep(n + 1, layout_.Columns()) > 1;
    std::vector<std::pair<ChartPolyline, QColor>> segments;
    RecordCursor before(doc_);
    before.SeekRecord(doc_.recordCount - 1);
    RecordCursor newest(doc_);
    newest.SeekRecord(doc_.recordCount);
    const int xa = TimeToX(layout_, window_, before.time());
    const int xb = TimeToX(layout_, window_, newest.time());
    for (Sensor* s : ChartChannels(doc_)) {
        const ChartScale scale = LineScale(*s, scaleSensor);
        const int a = ChartValue(*s, before.CurrentValue(*s));
        const int b = ChartValue(*s, newest.CurrentValue(*s));
        // A valid value outside its line's scale needs a new scaling, so the whole graph is
        // re-rendered and nothing is drawn here.
        for (int v : {a, b}) {
            if (IsValidValue(v) && (v < scale.minScaled || v > scale.maxScaled)) {
                fullRepaint();
                return;
            }
        }
        if (!IsValidValue(b)) continue;
        const auto y = [&](int v) { return ValueToY(layout_, scale, v); };
        ChartPolyline line;
        if (!IsValidValue(a))
            line = {{xb, y(b)}};  // a new reading after one without a value: a dot
        else if (dense)
            line = {{xa, y(std::max(a, b))}, {xb, y(std::min(a, b))}};
        else
            line = {{xa, y(a)}, {xb, y(b)}};
        segments.emplace_back(line, ChannelColour(s->colour));
    }
    // Clips to the plot and the axis row: x up to plotRight + 1, y up to axisY.
    const QRect clip(0, 0, layout_.plotRight + 2, layout_.axisY + 1);
    for (const auto& [line, colour] : segments) {
        for (const ChartPolyline& pass : LineWidthPasses(line, doc_.display.lineWidth))
            DrawSolidPolyline(image_, pass, colour.rgb(), clip);
    }
    // The other views redraw after the document's own notice has reached them all.
    QTimer::singleShot(0, this, [this] { tellOthers({}); });
    redrawBracket();
    viewport()->update();
}

// --- painting --------------------------------------------------------------------------

const QImage& LineChart::chartImage() {
    if (dirty_ || image_.size() != chartArea().expandedTo(QSize(1, 1))) render();
    return image_;
}

void LineChart::resizeEvent(QResizeEvent*) {
    dirty_ = true;
}

void LineChart::render() {
    // At least 1 by 1 so the image is never null; dirty_ is cleared before drawing, so an early
    // return from drawGraph still counts as rendered.
    image_ = QImage(chartArea().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(Qt::white);
    dirty_ = false;
    QPainter p(&image_);
    p.setFont(context_.font);
    // The first paint shows every record, which the document tells.
    const auto shown = doc_.display.ShownRecords();
    drawGraph(p);
    if (doc_.display.ShownRecords() != shown) doc_.ShownRecordsMoved();
}

void LineChart::drawGraph(QPainter& p) {
    // Each render re-arms the read-out tip, so the next hit on a line shows it again.
    tipIdle_ = true;
    if (tooSmall()) return;
    const int ch = charHeight();
    // While recording live, fewer than two records show the waiting text; an empty zone shows its
    // own text, and without a scale sensor the image stays white.
    if (doc_.unit.live != 0 && doc_.recordCount < 2) {
        p.drawText(0, ch, Latin1Text(loadString(str::PleaseWait)));
        return;
    }
    if (doc_.display.ShownCount(doc_.unit) == 0) {
        p.drawText(0, ch, Latin1Text(loadString(str::NoChannelsInZone)));
        return;
    }
    Sensor* scale = doc_.display.scaleSensor;
    if (scale == nullptr) return;
    // The first layout takes its label room from a sample label; drawAxes corrects it from the
    // labels it actually draws.
    if (labelRoom_ == 0) labelRoom_ = yLabelRoom({"-88.8"});
    layout_ = ChartLayout::ForClient(chartArea().width(), chartArea().height(), ch, labelRoom_);
    if (!layout_.Drawable()) return;
    // Only the first paint that gets this far sets the window to every record and refits the
    // scroll bar.
    if (!initialised_) {
        doc_.display.firstShownRecord = 1;
        doc_.display.lastShownRecord = doc_.recordCount;
        initialised_ = true;
        resetScrollRange();
    }
    bracket_ = {};
    window_ = ChartWindow::Of(doc_);
    // One walk over the shown records serves the scaling and the lines.
    const ChartSteps steps =
        ChartSteps::ForLines(doc_, ChartChannels(doc_), layout_, layout_.Columns());
    rescale(&steps);
    drawAxes(p, *scale);
    // In simulation mode 2 a dashed pass is drawn with the mode set to 3 for its duration, then
    // the solid lines over it; mode 3 draws only dashed lines.
    if (doc_.unit.simulationMode == 2) {
        doc_.unit.simulationMode = 3;
        drawLines(p, steps, true);
        doc_.unit.simulationMode = 2;
    }
    drawLines(p, steps, doc_.unit.simulationMode == 3);
    // Views point at the listing's first record when it lies in the shown window, else at the
    // window's middle: shown 100 to 300 with the listing at 50 gives 200.
    const bool listedInside = doc_.display.firstListedRecord >= doc_.display.firstShownRecord &&
                              doc_.display.firstListedRecord <= doc_.display.lastShownRecord;
    doc_.pointViewsAt(listedInside
                          ? doc_.display.firstListedRecord
                          : (doc_.display.firstShownRecord + doc_.display.lastShownRecord) / 2);
    chartPainter().Notes(p);
    if (doc_.display.lastListedRecord > 0) bracket_ = ChartBracketFor(doc_, layout_, window_);
}

ChartPainter LineChart::chartPainter() {
    ChartPaintStyle style;
    // The band takes the palette's active button colour; the area spans the widget's full width
    // but only the graph's height.
    style.band = palette().color(QPalette::Active, QPalette::Button);
    style.area = QSize(width(), chartArea().height());
    if (context_.settings != nullptr) style.shortDateFormat = context_.settings->shortDateFormat;
    return ChartPainter(doc_, layout_, window_, style);
}

void LineChart::drawAxes(QPainter& p, const Sensor& scale) {
    const ChartPainter painter = chartPainter();
    painter.XAxis(p);
    // Labels wider than the room they had move the axis on the next paint.
    const int room = yLabelRoom(painter.YAxis(p, scale));
    if (room != labelRoom_) {
        labelRoom_ = room;
        QTimer::singleShot(0, this, [this] { fullRepaint(); });
    }
}

void LineChart::drawLines(QPainter& p, const ChartSteps& steps, bool dashed) {
    // Solid lines on the graph's own image are set pixel by pixel; dashed ones go
    // through the painter.
    const auto direct = [this](const ChartPolyline& line, QColor colour, const QRect& clip) {
        DrawSolidPolyline(image_, line, colour.rgb(), clip);
    };
    // The direct setter writes to image_ whatever p paints on, so it is passed only when p paints
    // image_; otherwise the painter draws every line.
    chartPainter().Lines(p, steps, dashed,
                         p.device() == &image_ ? ChartPainter::SolidLine(direct) : nullptr);
}

void LineChart::paintEvent(QPaintEvent* event) {
    const QImage& chart = chartImage();
    // The bracket and the band go over the graph on the way to the screen; the graph's
    // own image stays as painted.
    QPainter p(viewport());
    p.drawImage(event->rect(), chart, event->rect());
    if (bracket_.left != 0 && layout_.Drawable()) {
        p.setPen(QPen(Qt::black, 1));
        for (const ChartPolyline& stroke : ChartBracketStrokes(bracket_, layout_))
            p.drawPolyline(PolygonOf(stroke));
    }
    // dragCurrent_.x() stays 0 from the press until the first move inside the plot, so a press
    // alone draws no band.
    if (dragging_ && dragCurrent_.x() != 0) {
        // The band is the inverse of what lies under it.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        const int left = std::min(dragStart_.x(), dragCurrent_.x());
        const int right = std::max(dragStart_.x(), dragCurrent_.x());
        p.fillRect(QRect(left, 0, right - left, layout_.axisY), Qt::black);
    }
}

int LineChart::yLabelRoom(const std::vector<std::string>& texts) const {
    return ChartPainter::YLabelRoom(QFontMetrics(context_.font), charHeight() / 2, texts);
}

// --- mouse and keys -----------------------------------------------------------------

RecordCursor LineChart::recordUnder(int x) const {
    RecordCursor cursor(doc_);
    cursor.SeekTime(XToTime(layout_, window_, x));
    return cursor;
}

void LineChart::status(const std::string& text) {
    if (context_.statusText) context_.statusText(doc_, text);
}

std::string LineChart::ReadOut(QPoint at) {
    Sensor* scale = doc_.display.scaleSensor;
    if (scale == nullptr || ChartChannels(doc_).empty() || !layout_.Drawable()) return {};
    const QImage& chart = chartImage();
    const RecordCursor under = recordUnder(at.x());
    const Time time = under.time();
    const ChartScale chartScale = ScaleOf(*scale);
    // value reads y against the scale sensor's scale; it is used only when no line is hit.
    const int value = YToValue(layout_, chartScale, at.y());
    // The pixel under the mouse, or just below or above a white one.
    QColor pixel = Qt::white;
    // Tried in the order 0, +1, -1, and the first non-white pixel wins, so a one-pixel line is
    // found with the pointer a pixel off.
    for (int dy : {0, 1, -1}) {
        const QPoint q(at.x(), at.y() + dy);
        if (!chart.rect().contains(q)) continue;
        pixel = chart.pixelColor(q);
        if (pixel != Qt::white) break;
    }
    std::string text;
    if (pixel != Qt::white) {
        // Channels are matched by colour; when the pointer is outside one channel's span, the next
        // channel with that colour is tried.
        for (Sensor* s : ChartChannels(doc_)) {
            if (ChannelColour(s->colour).rgb() != pixel.rgb()) continue;
            int ys[3] = {-1, -1, -1};
            const int v = under.CurrentValue(*s);
            const ChartScale lineScale = LineScale(*s, *scale);
            ys[0] = ValueToY(layout_, lineScale, ChartValue(*s, v));
            RecordCursor next = under;
            if (next.Advance(1) == 1)
                ys[1] = ValueToY(layout_, lineScale, ChartValue(*s, next.CurrentValue(*s)));
            RecordCursor previous = under;
            if (previous.Retreat(1) == 1)
                ys[2] = ValueToY(layout_, lineScale, ChartValue(*s, previous.CurrentValue(*s)));
            // A missing neighbour keeps -1 and is skipped, while ys[0] always seeds lo and hi.
            // Example: ys 120, 100, 140 give 100 to 140, so a pointer at y 130 hits.
            int lo = ys[0], hi = ys[0];
            for (int y : ys)
                if (y > 0) lo = std::min(lo, y), hi = std::max(hi, y);
            if (IsValidValue(v) && at.y() >= lo && at.y() <= hi) {
                text = s->name + "  " + s->ValueText(v) + s->UnitText() +
                       formatLocalTime(" @%H:%M", time);
                break;
            }
        }
    }
    if (text.empty()) {
        // The product is taken in long long before dividing by 100: value 2500 with a divisor of
        // 10 gives 250.
        const int stored =
            static_cast<int>(static_cast<long long>(value) * ChartDivisor(scale->type) / 100);
        text =
            formatLocalTime("  %H:%M", time) + "  " + scale->ValueText(stored) + scale->UnitText();
        tip_->Hide();
        tipIdle_ = true;
    } else if (tipIdle_) {
        tipIdle_ = false;
        tip_->Show(viewport()->mapToGlobal(at), Latin1Text(text));
    }
    return text;
}

void LineChart::mousePressEvent(QMouseEvent* event) {
    // Drags start only with the left button, more than nine records and a drawable layout; the
    // start x is clamped to the plot.
    if (event->button() != Qt::LeftButton || doc_.recordCount <= 9 || !layout_.Drawable()) return;
    const int x = std::clamp(event->position().toPoint().x(), layout_.plotLeft,
                             layout_.plotLeft + layout_.plotWidth);
    dragging_ = true;
    dragStart_ = QPoint(x, event->position().toPoint().y());
    dragCurrent_ = QPoint(0, 0);
    viewport()->setCursor(Qt::SizeHorCursor);
}

void LineChart::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool inside = at.x() >= layout_.plotLeft &&
                        at.x() <= layout_.plotLeft + layout_.plotWidth &&
                        at.y() >= layout_.plotTop && at.y() <= layout_.axisY;
    // While dragging, points outside the plot leave the band as it was; inside, the band and the
    // status text follow, with the two ends' times in order.
    if (dragging_) {
        if (!inside) return;
        dragCurrent_ = at;
        const Time a = XToTime(layout_, window_, dragStart_.x());
        const Time b = XToTime(layout_, window_, at.x());
        status(formatString(str::ZoomStatus, {formatLocalTime("  %H:%M", std::min(a, b)),
                                              formatLocalTime("  %H:%M", std::max(a, b))}));
        viewport()->update();
        return;
    }
    // Without settings cuPort counts as 1. There is no read-out without chart channels, or when
    // not live and cuPort is negative.
    const int cuPort = context_.settings != nullptr ? context_.settings->cuPort : 1;
    if (ChartChannels(doc_).empty() || (doc_.unit.live == 0 && cuPort < 0)) return;
    status(inside ? ReadOut(at) : std::string());
}

void LineChart::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A right click points the views at the record under the pointer and hands the document to the
    // annotate callback.
    if (event->button() == Qt::RightButton) {
        if (!layout_.Drawable()) return;
        doc_.pointViewsAt(recordUnder(at.x()));
        if (context_.annotate) context_.annotate(doc_);
        return;
    }
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    viewport()->unsetCursor();
    const int endX = std::clamp(at.x(), layout_.plotLeft, layout_.plotLeft + layout_.plotWidth);
    // A move of at most one pixel counts as a click.
    if (std::abs(dragStart_.x() - endX) <= 1) {
        // A click: the listing moves to the record under it.
        dragCurrent_ = QPoint(0, 0);
        doc_.pointViewsAt(recordUnder(endX));
        tellOthers(Hint::Scrolled(HintKind::ListingScrolled, ScrollCode::ThumbTrack,
                                  doc_.display.cursorRecord));
        redrawBracket();
        if (context_.documentMoved) context_.documentMoved();
        return;
    }
    const int leftX = std::min(dragStart_.x(), endX);
    int r1 = recordUnder(leftX).record();
    int r2 = recordUnder(std::max(dragStart_.x(), endX)).record();
    const int listed = doc_.display.lastListedRecord - doc_.display.firstListedRecord;
    // Zooming needs a shown window wider than twice the listed records; a narrower selection
    // widens to twice the listing around its centre, clamped to the recording. Example: listed 20
    // and records 500 to 510 give 485 to 525; with 1000 records, 995 to 999 gives 960 to 1000.
    if (2 * listed < doc_.display.lastShownRecord - doc_.display.firstShownRecord) {
        if (r2 - r1 <= 2 * listed) {
            const int centre = (r1 + r2) / 2;
            r2 = std::min(centre + listed, doc_.recordCount);
            r1 = std::max(r2 - 2 * listed, 1);
        }
        doc_.display.firstShownRecord = r1;
        doc_.display.lastShownRecord = r2;
        // Recomputed before recordUnder so the lookup uses the new window.
        window_ = ChartWindow::Of(doc_);
        doc_.pointViewsAt(recordUnder(leftX));
        doc_.SetModifiedFlag();
        fullRepaint();
        tellOthers({HintKind::BringRecord, doc_.display.cursorRecord, 0});
        if (context_.documentMoved) context_.documentMoved();
    } else {
        doc_.user().message(loadString(str::CannotExpandGraph));
        fullRepaint();
    }
    status({});
}

void LineChart::HorizontalScroll(ScrollCode code, int position) {
    // The listing moves first, through the other views; the shown window is then checked against
    // it.
    tellOthers(Hint::Scrolled(HintKind::ListingScrolled, code, position));
    doc_.display.windowShifted = 0;
    KeepListingInWindow(doc_);
    // A shifted window re-renders this graph and sends every other view a plain hint; otherwise
    // only the bracket moves.
    if (doc_.display.windowShifted != 0) {
        tellOthers({});
        fullRepaint();
    } else {
        redrawBracket();
    }
    if (context_.documentMoved) context_.documentMoved();
}

void LineChart::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageUp:
            // Keys scroll from the cursor record: Left and Up by a line back, Right and Down
            // forward, Page Up and Page Down by a page; other keys go to the base class.
            HorizontalScroll(ScrollCode::PageUp, doc_.display.cursorRecord);
            break;
        case Qt::Key_PageDown:
            HorizontalScroll(ScrollCode::PageDown, doc_.display.cursorRecord);
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            HorizontalScroll(ScrollCode::LineUp, doc_.display.cursorRecord);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            HorizontalScroll(ScrollCode::LineDown, doc_.display.cursorRecord);
            break;
        default:
            ViewArea::keyPressEvent(event);
    }
}

}  // namespace vantor
