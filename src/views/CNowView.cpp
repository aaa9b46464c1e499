/*
 * Draws a document's live "now" pane: a header band with the current time and date, then one row
 * per zone channel, with its value on the left and its name from the name column on. NowRows
 * (rows_) supplies the rows, the fitted font height, the layout, the top channel, the tooltips and
 * acknowledgement; this widget paints what it gives and maps document hints, the vertical scroll
 * bar and the mouse onto its calls. The font is fitted on each paint, and that fit is what sets
 * layout_. Drawing, scrolling, the tooltip and clicks all read layout_, so its values are those of
 * the last fit.
 */
#include "views/CNowView.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "shell/Settings.h"
#include "views/DocumentSignals.h"
#include "views/ScrollBarCodes.h"

namespace vantor {

namespace {

// Stored texts are Latin-1; they go through UTF-8 so that accented characters are not read as raw
// UTF-8 bytes.
QString toQt(const std::string& latin1) {
    return QString::fromStdString(latin1ToUtf8(latin1));
}

// Black, and any value not listed, ends at the black below the switch.
QColor qtColour(NowColour colour) {
    switch (colour) {
        case NowColour::Red:
            return QColor(255, 0, 0);
        case NowColour::Blue:
            return QColor(0, 0, 255);
        case NowColour::White:
            return QColor(255, 255, 255);
        case NowColour::Black:
            break;
    }
    return QColor(0, 0, 0);
}

// Text placed by its top-left corner, as the rows are laid out.
void drawTextAt(QPainter& painter, int x, int y, int height, const QString& text) {
    // The 100000-pixel width leaves the text unbounded to the right: only the top-left corner and
    // the single-line flag place it.
    painter.drawText(QRect(x, y, 100000, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
}

}  // namespace

// Both scroll bars start hidden; updateScrollRange shows the vertical one only when the layout can
// scroll.
CNowView::CNowView(DocumentSignals& document, ViewContext& context, QWidget* parent)
    : ViewArea(parent), doc_(document.document()), context_(context), rows_(doc_) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    // White under every paint.
    viewport()->setBackgroundRole(QPalette::Window);

    viewport()->setMouseTracking(true);
    tip_ = new ReadOutTip(*this);
    // The bar's actions, not its value changes, are followed, so that rows_ decides which channel
    // ends up on top.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &CNowView::scrollAction);
    connect(&document, &DocumentSignals::changed, this, &CNowView::OnUpdate);
}

// --- painting ----------------------------------------------------------------------

QFont CNowView::fitFont() {
    QFont font = context_.font;
    // Twice: the second fit starts from the font the first one made.
    for (int pass = 0; pass < 2; ++pass) {
        const int fitted = NowRows::FittedFontHeight(width(), rows_.LongestName());
        // QFont takes no pixel size below 1, hence the clamp; a fit below 1 still hands Layout a
        // row height of 0.
        font.setPixelSize(std::max(1, fitted));
        // A width that fits no font at all draws nothing, like a row below 6 pixels.
        layout_ = rows_.Layout(fitted < 1 ? 0 : QFontMetrics(font).height(), height());
    }
    return font;
}

void CNowView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const std::vector<Sensor*> rows = rows_.Rows();
    // The layout is reset so that mouse handling does not use the rows of an earlier paint.
    if (rows.empty()) {
        layout_ = NowLayout();
        painter.setPen(Qt::black);
        drawTextAt(painter, 0, 0, height(), toQt(loadString(str::NoChannelsInZone)));
        return;
    }
    painter.setFont(fitFont());
    // A row too small to draw leaves the pane blank, header included.
    if (!layout_.drawable) return;
    const int rowHeight = layout_.rowHeight;
    // One reading of the clock serves the header, the values and the beep check, so they all show
    // the same moment.
    const Time now = doc_.clock().now();

    // The header band: the time the values belong to, and its date.
    const QColor band = palette().color(QPalette::Active, QPalette::Mid);
    painter.fillRect(QRect(0, 0, width(), NowRows::HeaderHeight(rowHeight)), band);
    const std::string dateFormat = context_.settings != nullptr
                                       ? context_.settings->shortDateFormat
                                       : std::string(kDefaultShortDateFormat);
    const NowHeader header = rows_.Header(now, dateFormat);
    painter.setPen(Qt::black);
    drawTextAt(painter, 0, 0, rowHeight, toQt(header.time));
    drawTextAt(painter, layout_.nameColumn, 0, rowHeight, toQt(header.date));

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = NowRows::RowTextY(static_cast<int>(i) + 1, rowHeight);
        if (y > height()) break;
        drawTextAt(painter, layout_.nameColumn, y, rowHeight, toQt(rows[i]->name));
    }
    drawValues(painter, rows, now);
}

void CNowView::drawValues(QPainter& painter, const std::vector<Sensor*>& rows, Time now) {
    // The names may be drawn while the values are not.
    if (!layout_.valuesDrawable) return;
    const int rowHeight = layout_.rowHeight;
    bool beep = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = NowRows::RowTextY(static_cast<int>(i) + 1, rowHeight);
        if (y > height()) break;
        // The value cell is whitened from an eighth of a row down before its text is drawn, so a
        // shorter value leaves none of a longer one behind.
        painter.fillRect(QRect(0, y + rowHeight / 8, layout_.nameColumn, rowHeight), Qt::white);
        const NowValue cell = rows_.Value(*rows[i], now);
        painter.setPen(qtColour(cell.colour));
        drawTextAt(painter, 0, y, rowHeight, toQt(cell.text));
        beep = beep || cell.beep;
    }
    // Paints come more often than once a second; the beep sounds once.
    if (beep && now != lastBeep_) {
        lastBeep_ = now;
        QApplication::beep();
    }
}

// The value column and the header's time: what changes from second to second.
QRect CNowView::valueArea() const {
    // At least 1 pixel wide, so the update rectangle is not empty when the name column is 0.
    return QRect(0, 0, std::max(layout_.nameColumn, 1), height());
}

// --- hints ---------------------------------------------------------------------------

// The document's frame is the widget just inside its sub-window of the main window's
// document area; a frame shown on its own is the top-level widget.
void CNowView::updateTitle() {
    // Climbs to the widget just below the QMdiSubWindow, or to the top-level widget when there is
    // none.
    QWidget* frame = this;
    while (frame->parentWidget() != nullptr &&
           qobject_cast<QMdiSubWindow*>(frame->parentWidget()) == nullptr) {
        frame = frame->parentWidget();
    }
    // "[*]" is Qt's placeholder for the modified mark; the title is decoded as a local file name.
    frame->setWindowTitle(QFile::decodeName(QByteArray::fromStdString(doc_.title)) +
                          QStringLiteral("[*]") + toQt(rows_.TitleSuffix(doc_.clock().now())));
}

void CNowView::OnUpdate(const Hint& hint) {
    // The title is renewed on every hint because its suffix depends on the current time.
    updateTitle();
    // With no rows, or a pane too short for values, any hint just repaints.
    if (rows_.Rows().empty() || height() < NowRows::kMinimumValuesHeight) {
        // An empty zone still says so.
        viewport()->update();
        return;
    }
    switch (hint.kind) {
        case HintKind::ListingScrolled:
        case HintKind::ListingRecord:
        case HintKind::BringRecord:
        case HintKind::LiveRecord:
            viewport()->update();
            break;
        case HintKind::RedrawValues:
            viewport()->update(valueArea());
            break;
        case HintKind::AlarmScroll:
            // fitFont first, so that AlarmScroll gets the row count of the current size.
            fitFont();  // the rows that fit now, even before the first paint
            if (layout_.drawable &&
                rows_.AlarmScroll(layout_.rowsThatFit) != AlarmScrollAction::None) {
                verticalScrollBar()->setValue(rows_.scrollPosition());
            }
            viewport()->update();
            break;
        case HintKind::ScaleChannel:
            // A change of channel puts the first channel back on top and moves the bar with it.
            rows_.ResetTop();
            verticalScrollBar()->setValue(rows_.scrollPosition());
            viewport()->update();
            break;
        default:  // 9, plain updates and the rest
            updateScrollRange();
            viewport()->update();
            break;
    }
}

// --- scrolling -----------------------------------------------------------------------

void CNowView::updateScrollRange() {
    // The layout is fitted to the current size before deciding whether the bar is needed.
    fitFont();
    const int count = static_cast<int>(rows_.ZoneChannels().size());
    const bool scrollable = layout_.drawable && layout_.scrollable && count > 0;
    if (scrollable) {
        QScrollBar* bar = verticalScrollBar();
        bar->setRange(1, count);
        bar->setPageStep(1);
        bar->setValue(rows_.scrollPosition());
    }
    // The range is set only when scrollable, but the bar's visibility is set every time, so a pane
    // that stops scrolling hides it.
    setVerticalScrollBarPolicy(scrollable ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void CNowView::resizeEvent(QResizeEvent* event) {
    ViewArea::resizeEvent(event);
    updateScrollRange();
}

void CNowView::scrollAction(int action) {
    // Actions without a scroll code change nothing.
    const std::optional<ScrollCode> code = ScrollCodeOf(action);
    if (!code) return;
    QScrollBar* bar = verticalScrollBar();
    // Scroll reports whether the top channel changed; only then is the pane repainted.
    const bool moved = rows_.Scroll(*code, bar->sliderPosition());
    // The bar shows where the top channel is, not where the action would have put it.
    bar->setSliderPosition(rows_.scrollPosition());
    if (moved) viewport()->update();
}

// --- the mouse -----------------------------------------------------------------------

// The channel under the mouse in the tool tip.
void CNowView::mouseMoveEvent(QMouseEvent* event) {
    // Without settings, -1 is passed as the collection unit's port.
    const int cuPort = context_.settings != nullptr ? context_.settings->cuPort : -1;
    const Sensor* sensor = rows_.ChannelAt(event->position().toPoint().y(), layout_.rowHeight);
    // An undrawable layout gives an empty tip.
    const QString tip = layout_.drawable ? toQt(rows_.Tooltip(sensor, cuPort)) : QString();
    // The tip is shown again only when its text changed or it is hidden, not on every movement.
    if (tip != tip_->Text() || !tip_->Shown()) tip_->Show(event->globalPosition().toPoint(), tip);
    ViewArea::mouseMoveEvent(event);
}

void CNowView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !layout_.drawable) {
        ViewArea::mousePressEvent(event);
        return;
    }
    Sensor* sensor = rows_.ChannelAt(event->position().toPoint().y(), layout_.rowHeight);
    // A click on no channel, on one that cannot be acknowledged, or with no user to ask does
    // nothing.
    if (sensor == nullptr || !NowRows::CanAcknowledge(*sensor) || context_.user == nullptr) return;
    if (!context_.user->askYesNo(NowRows::AcknowledgeQuestion(*sensor))) return;
    rows_.Acknowledge(*sensor, doc_.clock().now());
    // The acknowledge-file callback is optional and gets the document's title.
    if (context_.acknowledgeFile) context_.acknowledgeFile(doc_.title);
    viewport()->update();
}

}  // namespace vantor
