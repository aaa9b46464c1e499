/*
 * Draws and edits two limits on a thermometer. Free functions turn scale values into band heights
 * and pixel positions back into values, and LimitsPage uses them for painting, dragging, spin
 * steps and typed edits. Public fields hold the scale and the limits; a change made by the page
 * goes through redraw(), which rewrites the edits and labels, recomputes bar_ and bands_, repaints
 * and then calls OnLimitsRedrawn. Mouse handling and painting use the boundaries of the last
 * layout.
 */
#include "setup/LimitsPage.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/IntegerMath.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

// Geometry of the thermometer column.
constexpr int kBarLeft = 52;
constexpr int kBarWidth = 28;
constexpr int kBarMargin = 20;  // above and below the bar
constexpr int kLabelLeft = 2;
constexpr int kLabelWidth = kBarLeft - kLabelLeft - 4;
constexpr int kLabelHeight = 16;
constexpr int kGroupLeft = kBarLeft + kBarWidth + 8;
constexpr int kCaptionHeight = 16;
constexpr int kEditWidth = 80;
constexpr int kEditHeight = 22;
constexpr int kSpinWidth = 18;
constexpr int kGroupHeight = kCaptionHeight + kEditHeight;
// A boundary can be taken even when the band beside it is (nearly) empty.
constexpr int kMinGrab = 3;

// Clamps the 64-bit value into [lo, hi] before narrowing, so a parsed long long outside the int
// range cannot wrap.
int clampInt(long long v, long long lo, long long hi) { return static_cast<int>(std::max(lo, std::min(hi, v))); }

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Auto-repeat keeps a held arrow emitting clicked; NoFocus leaves the focus in the edit, which
    // is why each step commits typed text itself.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

// --- rules -----------------------------------------------------------------------------

int LimitsMulDiv(int a, int b, int c) {
    // A zero divisor yields -1 instead of dividing; the callers in this file guard their divisors
    // first. Example: LimitsMulDiv(20, 240, 150) = 4800 / 150 = 32.
    if (c == 0) return -1;
    return static_cast<int>(roundedMulDiv(a, b, c));
}

int SpinHighValue(int high, int low, int scaleTop, int step) {
    if (step > 0) return high < scaleTop ? high + 1 : high;
    // When the limits already meet or cross, a down step snaps the high limit to the low one: high
    // 80, low 20 steps down to 79; high 20, low 20 stays 20.
    return low < high ? high - 1 : low;
}

int SpinLowValue(int low, int high, int scaleBottom, int step) {
    if (step > 0) return low < high ? low + 1 : high;
    return low > scaleBottom ? low - 1 : scaleBottom;
}

int CorrectTypedHigh(int typed, int low, int scaleTop) {
    if (typed > scaleTop - 2) typed = scaleTop - 2;
    // The low-limit rule runs last and wins: with scaleTop 100 and low 99, a typed 150 first
    // becomes 98, then 101.
    if (typed < low + 2) typed = low + 2;
    return typed;
}

int CorrectTypedLow(int typed, int high, int scaleBottom) {
    if (typed < scaleBottom + 2) typed = scaleBottom + 2;
    if (typed > high - 2) typed = high - 2;
    return typed;
}

int TenthsOf(double f) {
    // The nudge away from zero absorbs binary error; digits past the tenths are dropped, not
    // rounded, so 2.39 also yields 23.
    const double tenths = f > 0 ? (f + 0.0001) * 10.0 : (f - 0.0001) * 10.0;
    // Bounded before the conversion: a huge typed number must not overflow.
    const double bounded = std::clamp(std::trunc(tenths), -static_cast<double>(kLimitsValueBound),
                                      static_cast<double>(kLimitsValueBound));
    return static_cast<int>(bounded);
}

std::optional<int> ReadLimitText(const std::string& text, bool decimalMode) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    if (decimalMode) {
        const double f = std::strtod(start, &end);
        // Only the leading number counts, so "12abc" reads as 12; NaN is refused, while an
        // infinity is clamped by TenthsOf.
        if (end == start || std::isnan(f)) return std::nullopt;
        return TenthsOf(f);
    }
    const long long v = std::strtoll(start, &end, 10);
    if (end == start) return std::nullopt;
    return clampInt(v, -kLimitsValueBound, kLimitsValueBound);
}

std::string LimitText(int value, bool decimalMode) {
    char buffer[48];
    if (decimalMode) std::snprintf(buffer, sizeof buffer, "%0.1f", value / 10.0);
    else std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

std::string ScaleLabelText(int value, bool decimalMode) {
    char buffer[48];
    if (!decimalMode) {
        std::snprintf(buffer, sizeof buffer, "%d", value);
    } else {
        const int whole = value / 10;
        // Integer division truncates towards zero: -15 gives whole -1 and tenth 5, printed -1.5.
        const int tenth = std::abs(value % 10);
        // -0.5 has a whole part of 0: the sign would be lost in "%d".
        std::snprintf(buffer, sizeof buffer, value < 0 && whole == 0 ? "-%d.%d" : "%d.%d", whole, tenth);
    }
    return buffer;
}

BandHeights ThermometerBands(int scaleTop, int scaleBottom, int high, int low, int barHeight) {
    const int range = scaleTop - scaleBottom;
    // An empty or inverted scale, or no bar, gives two empty bands.
    if (range <= 0 || barHeight <= 0) return {};
    BandHeights bands;
    // With scale 100 to -50, limits 80 and 20 and a 240-pixel bar: above = 20 × 240 / 150 = 32,
    // below = 70 × 240 / 150 = 112, the middle keeps 96; below is capped by what above leaves.
    bands.above = std::clamp(LimitsMulDiv(scaleTop - high, barHeight, range), 0, barHeight);
    bands.below = std::clamp(LimitsMulDiv(low - scaleBottom, barHeight, range), 0, barHeight - bands.above);
    return bands;
}

std::optional<int> ZeroMarkerOffset(int scaleTop, int scaleBottom, int barHeight) {
    if (!(scaleTop > 0 && 0 > scaleBottom)) return std::nullopt;
    return LimitsMulDiv(scaleTop, barHeight, scaleTop - scaleBottom);
}

std::pair<int, int> EditGroupTops(int upperBoundaryY, int lowerBoundaryY, int groupHeight) {
    int upperTop = upperBoundaryY - groupHeight / 2;
    int lowerTop = lowerBoundaryY - groupHeight / 2;
    // Each pass widens the gap by two pixels: with a 38-pixel group and both boundaries at 100,
    // the tops start at 81 and 81 and end at 62 and 100.
    while (upperTop + groupHeight > lowerTop) {
        --upperTop;
        ++lowerTop;
    }
    return {upperTop, lowerTop};
}

int DraggedHighValue(int y, int barTop, int barHeight, int scaleTop, int scaleBottom) {
    if (barHeight <= 0) return scaleTop;
    // Inverse of the band mapping: y 52 on a bar from 20 with height 240 and scale 100 to -50
    // gives 100 - 32 × 150 / 240 = 80.
    return scaleTop - LimitsMulDiv(y - barTop, scaleTop - scaleBottom, barHeight);
}

int DraggedLowValue(int y, int barBottom, int barHeight, int scaleTop, int scaleBottom) {
    if (barHeight <= 0) return scaleBottom;
    return scaleBottom + LimitsMulDiv(barBottom - y, scaleTop - scaleBottom, barHeight);
}

int ClampUpperDrag(int y, int barTop, int lowerBoundaryY) {
    // When the boundaries touch there is no room: the upper one stays below the top.
    return std::max(barTop + 1, std::min(y, lowerBoundaryY - 1));
}

int ClampLowerDrag(int y, int barBottom, int upperBoundaryY) {
    return std::min(barBottom - 1, std::max(y, upperBoundaryY + 1));
}

int BoundaryAt(int y, int upperBoundaryY, int aboveHeight, int lowerBoundaryY, int belowHeight) {
    // The grab zone is a third of the adjoining band, at least kMinGrab pixels: a 32-pixel top
    // band gives ±10 around the upper boundary. On equal distances the upper one is taken.
    const int upperReach = std::max(kMinGrab, aboveHeight / 3);
    const int lowerReach = std::max(kMinGrab, belowHeight / 3);
    const int upperDistance = std::abs(y - upperBoundaryY);
    const int lowerDistance = std::abs(y - lowerBoundaryY);
    const bool upper = upperDistance <= upperReach;
    const bool lower = lowerDistance <= lowerReach;
    if (upper && lower) return lowerDistance < upperDistance ? 2 : 1;
    return upper ? 1 : lower ? 2 : 0;
}

// --- page ------------------------------------------------------------------------------

LimitsPage::LimitsPage(QWidget* parent) : QWidget(parent) {
    // Mouse tracking delivers moves without a pressed button, which mouseMoveEvent uses to show
    // the resize cursor over a boundary.
    setMouseTracking(true);
    highCaption_ = new QLabel(this);
    highEdit_ = new QLineEdit(this);
    highUp_ = arrowButton(this, Qt::UpArrow);
    highDown_ = arrowButton(this, Qt::DownArrow);
    lowCaption_ = new QLabel(this);
    lowEdit_ = new QLineEdit(this);
    lowUp_ = arrowButton(this, Qt::UpArrow);
    lowDown_ = arrowButton(this, Qt::DownArrow);
    topLabel_ = new QLabel(this);
    bottomLabel_ = new QLabel(this);
    zeroMarker_ = new QLabel(QStringLiteral("0"), this);
    for (QLabel* label : {topLabel_, bottomLabel_, zeroMarker_})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zeroMarker_->hide();

    connect(highUp_, &QToolButton::clicked, this, [this] { stepHigh(1); });
    connect(highDown_, &QToolButton::clicked, this, [this] { stepHigh(-1); });
    connect(lowUp_, &QToolButton::clicked, this, [this] { stepLow(1); });
    connect(lowDown_, &QToolButton::clicked, this, [this] { stepLow(-1); });
    connect(highEdit_, &QLineEdit::editingFinished, this, &LimitsPage::highEditDone);
    connect(lowEdit_, &QLineEdit::editingFinished, this, &LimitsPage::lowEditDone);
    // textEdited fires for user typing only, not for setText in showValues; nothing here clears
    // the flag.
    connect(highEdit_, &QLineEdit::textEdited, this, [this] { highEdited = true; });
}

QSize LimitsPage::sizeHint() const { return {thermometerWidth(), 280}; }

void LimitsPage::setCaptions(const QString& high, const QString& low) {
    highCaption_->setText(high);
    lowCaption_->setText(low);
}

QRect LimitsPage::aboveBand() const { return {bar_.left(), bar_.top(), bar_.width(), bands_.above}; }

QRect LimitsPage::betweenBand() const {
    return {bar_.left(), upperBoundaryY(), bar_.width(), lowerBoundaryY() - upperBoundaryY()};
}

QRect LimitsPage::belowBand() const { return {bar_.left(), lowerBoundaryY(), bar_.width(), bands_.below}; }

void LimitsPage::activate() { redraw(); }

void LimitsPage::redraw() {
    // The notice comes last so a derived page sees the new values and layout; resizeEvent lays out
    // without it.
    showValues();
    layoutThermometer();
    update();
    OnLimitsRedrawn();
}

void LimitsPage::measure() {
    // The bar keeps at least 10 pixels of height, so the band arithmetic has a positive divisor on
    // a tiny page.
    bar_ = QRect(kBarLeft, kBarMargin, kBarWidth, std::max(10, height() - 2 * kBarMargin));
}

void LimitsPage::showValues() {
    highEdit_->setText(qt(LimitText(highValue, decimalMode)));
    lowEdit_->setText(qt(LimitText(lowValue, decimalMode)));
    topLabel_->setText(qt(ScaleLabelText(scaleTop, decimalMode)));
    bottomLabel_->setText(qt(ScaleLabelText(scaleBottom, decimalMode)));
}

void LimitsPage::placeGroup(QLabel* caption, QLineEdit* edit, QToolButton* up, QToolButton* down, int top) {
    const int captionWidth = std::max(kEditWidth + kSpinWidth, thermometerWidth() - kGroupLeft);
    caption->setGeometry(kGroupLeft, top, captionWidth, kCaptionHeight);
    edit->setGeometry(kGroupLeft, top + kCaptionHeight, kEditWidth, kEditHeight);
    up->setGeometry(kGroupLeft + kEditWidth, top + kCaptionHeight, kSpinWidth, kEditHeight / 2);
    down->setGeometry(kGroupLeft + kEditWidth, top + kCaptionHeight + kEditHeight / 2, kSpinWidth,
                      kEditHeight - kEditHeight / 2);
}

void LimitsPage::layoutThermometer() {
    if (!layoutEnabled) return;
    measure();
    const int h = bar_.height();
    bands_ = ThermometerBands(scaleTop, scaleBottom, highValue, lowValue, h);
    // upperBoundaryY and lowerBoundaryY read the bands_ set on the line before, so this order
    // matters.
    const auto [upperTop, lowerTop] = EditGroupTops(upperBoundaryY(), lowerBoundaryY(), kGroupHeight);
    placeGroup(highCaption_, highEdit_, highUp_, highDown_, upperTop);
    placeGroup(lowCaption_, lowEdit_, lowUp_, lowDown_, lowerTop);
    topLabel_->setGeometry(kLabelLeft, bar_.top() - kLabelHeight / 2, kLabelWidth, kLabelHeight);
    bottomLabel_->setGeometry(kLabelLeft, bar_.top() + h - kLabelHeight / 2, kLabelWidth, kLabelHeight);
    if (const auto zero = ZeroMarkerOffset(scaleTop, scaleBottom, h)) {
        zeroMarker_->setGeometry(kLabelLeft, bar_.top() + *zero - kLabelHeight / 2, kLabelWidth, kLabelHeight);
        zeroMarker_->show();
    } else {
        zeroMarker_->hide();
    }
    update();
}

void LimitsPage::stepHigh(int step) {
    // Typed text is taken first, so the step applies to the typed value and not to the one it
    // replaces.
    commitEdits();
    highValue = SpinHighValue(highValue, lowValue, scaleTop, step);
    redraw();
}

void LimitsPage::stepLow(int step) {
    commitEdits();
    lowValue = SpinLowValue(lowValue, highValue, scaleBottom, step);
    redraw();
}

void LimitsPage::highEditDone() { editDone(highEdit_, highValue, true); }

void LimitsPage::lowEditDone() { editDone(lowEdit_, lowValue, false); }

void LimitsPage::commitEdits() {
    highEditDone();
    lowEditDone();
}

void LimitsPage::editDone(QLineEdit* edit, int& value, bool high) {
    const std::string text = edit->text().toLatin1().toStdString();
    // Comparing with the formatted current value avoids a redraw, and its notice, on every focus
    // loss or Return.
    if (text == LimitText(value, decimalMode)) return;  // nothing typed
    const std::optional<int> typed = ReadLimitText(text, decimalMode);
    if (!typed) {  // not a number: the value stays and is shown again
        showValues();
        return;
    }
    int v = *typed;
    // The corrections read the other limit and the scale edge as they stand; GraphScalingDialog
    // sets unconstrained and skips them.
    if (!unconstrained) v = high ? CorrectTypedHigh(v, lowValue, scaleTop) : CorrectTypedLow(v, highValue, scaleBottom);
    value = v;
    redraw();
}

void LimitsPage::paintEvent(QPaintEvent*) {
    if (!layoutEnabled) return;
    QPainter painter(this);
    painter.fillRect(aboveBand(), QColor(220, 0, 0));
    painter.fillRect(betweenBand(), QColor(235, 235, 225));
    painter.fillRect(belowBand(), QColor(0, 0, 220));
    painter.setPen(Qt::black);
    painter.drawRect(bar_.adjusted(0, 0, -1, -1));
    if (const auto zero = ZeroMarkerOffset(scaleTop, scaleBottom, bar_.height())) {
        const int y = bar_.top() + *zero;
        painter.drawLine(bar_.left() - 4, y, bar_.left() - 1, y);
    }
}

void LimitsPage::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Only a left press within the bar's columns can start a drag; anything else goes to QWidget.
    if (event->button() != Qt::LeftButton || p.x() < bar_.left() || p.x() > bar_.right()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Typed text is committed first, so the drag starts from it.
    commitEdits();
    dragging = BoundaryAt(p.y(), upperBoundaryY(), bands_.above, lowerBoundaryY(),
                          bands_.below);
}

void LimitsPage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int range = scaleTop - scaleBottom;
    if (dragging == 1) {
        const int y = ClampUpperDrag(p.y(), bar_.top(), lowerBoundaryY());
        // y stays between the bar top and the lower boundary, and the value stays at or above
        // lowValue.
        const int v = std::max(lowValue, DraggedHighValue(y, bar_.top(), bar_.height(), scaleTop, scaleBottom));
        // A move landing on the same value neither redraws nor notifies.
        if (range > 0 && v != highValue) {
            highValue = v;
            redraw();
        }
    } else if (dragging == 2) {
        const int bottom = bar_.top() + bar_.height();
        const int y = ClampLowerDrag(p.y(), bottom, upperBoundaryY());
        const int v = std::min(highValue, DraggedLowValue(y, bottom, bar_.height(), scaleTop, scaleBottom));
        if (range > 0 && v != lowValue) {
            lowValue = v;
            redraw();
        }
    } else {
        const bool overBar = p.x() >= bar_.left() && p.x() <= bar_.right();
        if (overBar && BoundaryAt(p.y(), upperBoundaryY(), bands_.above, lowerBoundaryY(), bands_.below) != 0)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
    }
}

void LimitsPage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging = 0;
    QWidget::mouseReleaseEvent(event);
}

void LimitsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows the program requests re-read the values and redraw.
    if (!event->spontaneous()) activate();
}

void LimitsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutThermometer();  // the values did not change: no redraw notice
}

bool LimitsPage::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Passing betweenBand as the tip's rectangle lets Qt hide the tip once the pointer leaves
        // the middle band.
        if (betweenBand().contains(help->pos()))
            QToolTip::showText(help->globalPos(), qt(loadString(str::DragLimitsTip)), this, betweenBand());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace vantor
