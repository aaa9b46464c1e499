#include "views/CListView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "base/Text.h"
#include "model/DocumentCommands.h"
#include "model/Logdata.h"
#include "presentation/ListingScroll.h"
#include "reports/Drawing.h"
#include "sensors/Sensor.h"
#include "shell/Settings.h"
#include "views/DocumentSignals.h"
#include "views/ScrollBarCodes.h"

namespace vantor {

namespace {

// The listing's scroll code of a scroll bar's action: the ends of the bar are thumb
// positions (the bar has already put its slider there); an action that moves nothing
// ends a scroll.
ScrollCode scrollCode(int action) {
    const std::optional<ScrollCode> code = ScrollCodeOf(action);
    if (!code) return ScrollCode::End;
    if (*code == ScrollCode::Top || *code == ScrollCode::Bottom) return ScrollCode::ThumbPosition;
    return *code;
}

}  // namespace

CListView::CListView(DocumentSignals& document, ViewContext& context, QWidget* parent)
    : ViewArea(parent), doc_(document.document()), context_(context) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { scrollBarAction(bar, action); });
    }
    // The corner between the bars is of the window's colour, without the style's edge.
    auto* corner = new QWidget(this);
    corner->setAutoFillBackground(true);
    setCornerWidget(corner);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    tip_ = new ReadOutTip(*this);
    if (doc_.display.scaleSensor == nullptr) ChooseScaleSensor(doc_);
    resetScrollRanges();
    connect(&document, &DocumentSignals::changed, this, &CListView::OnUpdate);
}

// --- hints ---------------------------------------------------------------------------

void CListView::OnUpdate(const Hint& hint) {
    if (telling_) return;
    if (holdingCursor_) {
        // The views point at another record for a command: draw once they are back.
        viewport()->update();
        return;
    }
    const ListingHintReaction reaction = ReactToListingHint(doc_, hint, lastRow_);
    if (reaction.clearHover) hoverColumn_ = -1;
    if (reaction.repaint) {
        // The listed records are what the other views mark: they follow at once.
        compose();
        viewport()->update();
    } else if (reaction.resetScrollRanges) {
        resetScrollRanges();
    }
    if (reaction.forward) tellOthers(*reaction.forward);
}

void CListView::tellOthers(const Hint& hint) {
    telling_ = true;
    doc_.UpdateAllViews(hint);
    telling_ = false;
}

// --- scrolling -----------------------------------------------------------------------

void CListView::VerticalScroll(ScrollCode code, int position) {
    if (!ScrollListingVertically(doc_, code, position, lastRow_)) return;
    compose();
    viewport()->update();
    // The shown window follows the listing; a window that moved redraws every view,
    // otherwise the other views just move their mark of the listing.
    KeepListingInWindow(doc_);
    if (doc_.display.windowShifted != 0) {
        doc_.UpdateAllViews();
        doc_.display.windowShifted = 0;
    } else {
        tellOthers(Hint::Scrolled(HintKind::ListingScrolled, code, doc_.display.cursorRecord));
    }
    if (context_.documentMoved) context_.documentMoved();
}

void CListView::HorizontalScroll(ScrollCode code, int position) {
    const SideScroll scroll = ScrollListingSideways(doc_, code, position);
    if (!scroll.changed) return;
    horizontalScrollBar()->setValue(scroll.position);
    hoverColumn_ = -1;
    if (scroll.typeChanged) {
        doc_.UpdateAllViews();  // the graph scales afresh
    } else {
        compose();
        viewport()->update();
        tellOthers(Hint::Scrolled(HintKind::ScaleChannel, code, doc_.display.cursorRecord));
    }
}

void CListView::scrollBarAction(QScrollBar* bar, int action) {
    const ScrollCode code = scrollCode(action);
    const int position = bar->sliderPosition();
    if (bar == verticalScrollBar()) {
        VerticalScroll(code, position);
        bar->setSliderPosition(doc_.display.cursorRecord);
    } else {
        HorizontalScroll(code, position);
        bar->setSliderPosition(HorizontalScrollPosition(doc_));
    }
}

void CListView::resetScrollRanges() {
    QScrollBar* vbar = verticalScrollBar();
    QScrollBar* hbar = horizontalScrollBar();
    const QSignalBlocker blockV(vbar);
    const QSignalBlocker blockH(hbar);
    vbar->setRange(1, VerticalScrollMaximum(doc_));
    vbar->setPageStep(std::max(lastRow_ - 1, 1));
    vbar->setValue(doc_.display.cursorRecord);
    hbar->setRange(1, HorizontalScrollMaximum(doc_));
    hbar->setPageStep(1);
    hbar->setValue(HorizontalScrollPosition(doc_));
}

void CListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            VerticalScroll(ScrollCode::LineUp, 0);
            break;
        case Qt::Key_Down:
            VerticalScroll(ScrollCode::LineDown, 0);
            break;
        case Qt::Key_PageUp:
            VerticalScroll(ScrollCode::PageUp, 0);
            break;
        case Qt::Key_PageDown:
            VerticalScroll(ScrollCode::PageDown, 0);
            break;
        default:
            ViewArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void CListView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // One line a notch, and at least one for the small steps of a touch pad.
    const int steps = std::max(std::abs(delta) / 120, delta != 0 ? 1 : 0);
    for (int i = 0; i < steps; ++i)
        VerticalScroll(delta > 0 ? ScrollCode::LineUp : ScrollCode::LineDown, 0);
    event->accept();
}

// --- layout and drawing ----------------------------------------------------------------

QRect CListView::listingArea() const {
    return QRect(QPoint(0, 0), maximumViewportSize().expandedTo(QSize(0, 0)));
}

ListingOptions CListView::options() const {
    ListingOptions options;
    if (context_.settings != nullptr) {
        options.recordNumbers = context_.settings->recordNumbersWanted != 0;
        options.shortDateFormat = context_.settings->shortDateFormat;
    }
    return options;
}

int CListView::cuPort() const {
    return context_.settings != nullptr ? context_.settings->cuPort : 1;
}

void CListView::compose() {
    const QFontMetrics metrics(context_.font);
    lineHeight_ = std::max(metrics.height(), 1);
    charWidth_ = std::max(metrics.averageCharWidth(), 1);
    const int rows = std::max(listingArea().height() / lineHeight_, 1);
    const bool rowsChanged = rows != lastRow_;
    lastRow_ = rows;
    // The end of the data is looked for once the window is shown with rows to show it in.
    const bool atEnd = startAtEnd_ && lastRow_ >= 2 && isVisible();
    // A pane that grew (a larger window, a smaller font, the listing alone) is filled
    // rather than left with the end of the data at its top.
    const bool refilled = !atEnd && rowsChanged && KeepListingFilled(doc_, lastRow_);
    const auto shown = doc_.display.ShownRecords();
    screen_ = ComposeListingScreen(doc_, options(), lastRow_, atEnd, cuPort());
    if (atEnd && screen_.blank == ListingBlank::None) startAtEnd_ = false;
    columnLeftPixels_.clear();
    for (const int left : screen_.columnLeft) columnLeftPixels_.push_back(left * charWidth_);
    resetScrollRanges();
    if (doc_.display.ShownRecords() != shown) doc_.ShownRecordsMoved();
    if (refilled && !telling_) tellOthers(Hint{HintKind::ListingBracket});
}

void CListView::paintEvent(QPaintEvent*) {
    compose();
    QPainter painter(viewport());
    draw(painter);
}

void CListView::draw(QPainter& painter) {
    const QRect area = listingArea();
    painter.fillRect(area, Qt::white);
    painter.setClipRect(area);
    painter.setFont(context_.font);
    const int ascent = QFontMetrics(context_.font).ascent();
    if (!screen_.message.empty()) {
        painter.setPen(Qt::black);
        painter.drawText(0, ascent, Latin1Text(screen_.message));
        return;
    }
    const QColor border = palette().color(QPalette::Active, QPalette::Button);
    for (const ListingLine& line : screen_.lines) {
        const int y = line.row * lineHeight_;
        if (line.kind == ListingLine::Kind::Header) {
            painter.fillRect(QRect(0, y, area.width(), lineHeight_ + lineHeight_ / 6), border);
        } else {
            painter.fillRect(QRect(0, y + lineHeight_ / 8, area.width(), lineHeight_), Qt::white);
        }
        for (const ListingRun& run : line.runs) {
            painter.setPen(ChannelColour(run.colour));
            painter.drawText(run.x * charWidth_, y + ascent,
                             run.utf8 ? QString::fromStdString(run.text) : Latin1Text(run.text));
        }
    }
}

void CListView::resizeEvent(QResizeEvent* event) {
    ViewArea::resizeEvent(event);
    if (!sized_) recordShare();
}

// The listing's width and height as percentages of its document frame, the first time
// it is given a size.
void CListView::recordShare() {
    if (width() <= 0 || height() <= 0) return;
    QWidget* frame = window();
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w->inherits("vantor::C3WaySplitterFrame")) {
            frame = w;
            break;
        }
    }
    if (frame == nullptr || frame->width() <= 0 || frame->height() <= 0) return;
    widthShare_ = std::min(width() * 100 / frame->width(), 100);
    heightShare_ = std::min(height() * 100 / frame->height(), 100);
    sized_ = true;
}

// --- mouse -----------------------------------------------------------------------------

void CListView::mouseMoveEvent(QMouseEvent* event) {
    readOut(event->position().toPoint());
    ViewArea::mouseMoveEvent(event);
}

// The channel under the mouse in the status bar and the tool tip.
void CListView::readOut(QPoint at) {
    if (!context_.statusText || (doc_.unit.live == 0 && cuPort() < 0)) return;
    const int twoThirdHeight = (lineHeight_ * 2 + 1) / 3;
    const QRect area = listingArea();
    const bool inside = at.x() >= 6 * twoThirdHeight && at.x() <= area.right() && at.y() >= 0 &&
                        at.y() <= area.height() - lineHeight_ / 2;
    if (!inside) {
        tip_->Hide();
        hoverColumn_ = -1;
        return;
    }
    const int column = ColumnAt(columnLeftPixels_, at.x());
    if (column != hoverColumn_ && column >= 0 &&
        column < static_cast<int>(screen_.columnChannel.size())) {
        const std::string text =
            ChannelReadout(*screen_.columnChannel[static_cast<std::size_t>(column)]);
        context_.statusText(doc_, text);
        tip_->Show(viewport()->mapToGlobal(at), Latin1Text(text));
    }
    hoverColumn_ = column;
}

void CListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        annotateAt(event->position().toPoint());
        event->accept();
        return;
    }
    ViewArea::mouseReleaseEvent(event);
}

// The annotate command on the record of the clicked line; the listing stays where it is.
void CListView::annotateAt(QPoint at) {
    const int record = RecordAtRow(screen_.lines, at.y() / lineHeight_);
    if (record < 1 || record > doc_.recordCount || !context_.annotate) return;
    const RecordCursor first = doc_.viewCursor();
    holdingCursor_ = true;
    doc_.pointViewsAt(record);
    context_.annotate(doc_);
    doc_.pointViewsAt(first);
    holdingCursor_ = false;
    viewport()->update();
}

}  // namespace vantor
