#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>

class QLabel;
class QLineEdit;
class QToolButton;

namespace vantor {

// --- the rules of the thermometer, reachable without a display -------------------

// Windows-style multiply-divide: a x b / c rounded to the nearest, -1 when c is 0.
int LimitsMulDiv(int a, int b, int c);

// One spin step of the high limit (step +1 up, -1 down): up stops at `scaleTop`, down
// stops at the low limit.
int SpinHighValue(int high, int low, int scaleTop, int step);
// One spin step of the low limit: up stops at the high limit, down at `scaleBottom`.
int SpinLowValue(int low, int high, int scaleBottom, int step);

// The correction of a typed high limit: at most scaleTop - 2, then at least low + 2.
int CorrectTypedHigh(int typed, int low, int scaleTop);
// The correction of a typed low limit: at least scaleBottom + 2, then at most high - 2.
int CorrectTypedLow(int typed, int high, int scaleBottom);

// A typed number in tenths: trunc((f + 0.0001) x 10) for f > 0, else
// trunc((f - 0.0001) x 10), so -0.05 becomes 0 and 2.3 becomes 23.
int TenthsOf(double f);
// The value of an edit's text: tenths in decimal mode, else a whole number. Nothing
// when the text holds no number. Values are kept within +-kLimitsValueBound.
inline constexpr int kLimitsValueBound = 9'999'999;
std::optional<int> ReadLimitText(const std::string& text, bool decimalMode);
// An edit's text: "%0.1f" of value / 10 in decimal mode, else "%d".
std::string LimitText(int value, bool decimalMode);
// A scale label: "%d.%d" of the whole part and the tenths digit in decimal mode
// (the sign kept for values between -1 and 0), else "%d".
std::string ScaleLabelText(int value, bool decimalMode);

// The heights of the top band (above the high limit) and the bottom band (below the
// low limit) on a bar of height `barHeight`; the middle band takes the rest. Limits
// outside the scale are drawn at its ends.
struct BandHeights {
    int above = 0;  // a
    int below = 0;  // b
};
BandHeights ThermometerBands(int scaleTop, int scaleBottom, int high, int low, int barHeight);

// The zero level's distance from the top of the bar, only when scaleTop > 0 > scaleBottom.
std::optional<int> ZeroMarkerOffset(int scaleTop, int scaleBottom, int barHeight);

// The tops of the two edit groups, each centred on its boundary, pushed apart one
// pixel at a time (the upper one up, the lower one down) until they no longer overlap.
std::pair<int, int> EditGroupTops(int upperBoundaryY, int lowerBoundaryY, int groupHeight);

// The value of a boundary dragged to y on a bar from barTop to barTop + barHeight.
int DraggedHighValue(int y, int barTop, int barHeight, int scaleTop, int scaleBottom);
int DraggedLowValue(int y, int barBottom, int barHeight, int scaleTop, int scaleBottom);

// Where a dragged boundary may go: the upper one at least a pixel below the top and
// above the lower boundary, the lower one at least a pixel above the bottom and below
// the upper boundary. Returns the y kept.
int ClampUpperDrag(int y, int barTop, int lowerBoundaryY);
int ClampLowerDrag(int y, int barBottom, int upperBoundaryY);

// Which boundary a press at y takes: 1 the upper one (the bottom edge of the top band
// widened by a third of that band's height), 2 the lower one (the top edge of the
// bottom band, likewise), 0 neither. The nearer boundary wins when both reach y.
int BoundaryAt(int y, int upperBoundaryY, int aboveHeight, int lowerBoundaryY, int belowHeight);

// --- the page ------------------------------------------------------------------------

// A thermometer of two limits: three bands (red above the high limit, a neutral one
// between the limits, blue below the low limit) whose boundaries are dragged with the
// mouse, stepped with spin buttons or typed. Derived pages add their controls to the
// right of `thermometerWidth()` and react to every redraw in OnLimitsRedrawn.
class LimitsPage : public QWidget {
    Q_OBJECT

public:
    explicit LimitsPage(QWidget* parent = nullptr);

    static constexpr int thermometerWidth() { return 230; }

    bool highEdited = false;  // the high edit's text was changed by the user
    int scaleTop = 100;
    int scaleBottom = -50;
    int highValue = 80;
    int lowValue = 20;
    bool decimalMode = false;   // values are tenths, shown with one decimal
    bool unconstrained = false; // typed values are taken as they are
    int dragging = 0;           // 0 none, 1 the upper boundary, 2 the lower one
    bool layoutEnabled = true;

    // Measures the bar, shows the values and redraws (done whenever the page shows).
    void activate();
    // Lays out the thermometer for the current values, shows them and calls
    // OnLimitsRedrawn.
    void redraw();

    // Spin buttons 306 (high) and 316 (low): step +1 up, -1 down.
    void stepHigh(int step);
    void stepLow(int step);
    // An edit losing the focus: reads, corrects unless unconstrained, redraws. Nothing
    // happens when its text still shows the current value.
    void highEditDone();
    void lowEditDone();
    // Takes what is typed in either edit (before a step, a drag or OK).
    void commitEdits();

    void setCaptions(const QString& high, const QString& low);

    // Geometry of the last layout, in page coordinates.
    QRect barRect() const { return bar_; }
    QRect aboveBand() const;   // 302
    QRect betweenBand() const; // 310
    QRect belowBand() const;   // 311
    int upperBoundaryY() const { return bar_.top() + bands_.above; }
    int lowerBoundaryY() const { return bar_.top() + bar_.height() - bands_.below; }

    QLineEdit* highEdit() const { return highEdit_; }
    QLineEdit* lowEdit() const { return lowEdit_; }
    QLabel* highCaption() const { return highCaption_; }
    QLabel* lowCaption() const { return lowCaption_; }
    QLabel* topLabel() const { return topLabel_; }
    QLabel* bottomLabel() const { return bottomLabel_; }
    QLabel* zeroMarker() const { return zeroMarker_; }
    QToolButton* highSpin(int step) const { return step > 0 ? highUp_ : highDown_; }
    QToolButton* lowSpin(int step) const { return step > 0 ? lowUp_ : lowDown_; }

    QSize sizeHint() const override;

protected:
    // Called at the end of every redraw; the page itself does nothing here.
    virtual void OnLimitsRedrawn() {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void measure();
    void layoutThermometer();
    void showValues();
    void placeGroup(QLabel* caption, QLineEdit* edit, QToolButton* up, QToolButton* down, int top);
    void editDone(QLineEdit* edit, int& value, bool high);

    QRect bar_;
    BandHeights bands_;
    QLabel* highCaption_ = nullptr;  // 304
    QLineEdit* highEdit_ = nullptr;  // 308
    QToolButton* highUp_ = nullptr;  // 306
    QToolButton* highDown_ = nullptr;
    QLabel* lowCaption_ = nullptr;   // 313
    QLineEdit* lowEdit_ = nullptr;   // 319
    QToolButton* lowUp_ = nullptr;   // 316
    QToolButton* lowDown_ = nullptr;
    QLabel* topLabel_ = nullptr;     // 305
    QLabel* bottomLabel_ = nullptr;  // 314
    QLabel* zeroMarker_ = nullptr;   // 466
};

}  // namespace vantor
