#pragma once

#include <QImage>
#include <QPoint>
#include <string>
#include <vector>

#include "model/Hint.h"
#include "model/RecordCursor.h"
#include "presentation/ChartLayout.h"
#include "presentation/ChartLines.h"
#include "reports/ChartPainter.h"
#include "views/ReadOutTip.h"
#include "views/ViewArea.h"
#include "views/ViewContext.h"

class QPainter;

namespace vantor {

class ChartSteps;
class DocumentSignals;
class Logdata;
class Sensor;

// The graph pane of a recording: the readings of the current zone's channels as
// coloured lines against time over the document's shown window, with the axes, alarm
// limits, notes and the bracket of the records the listing shows. What to draw comes
// from the presentation library; the widget paints it into an image (which the
// read-out's colour test reads) and puts the bracket and the zoom band over it. The
// area's horizontal scroll bar runs over the listing's first record.
class LineChart : public ViewArea {
    Q_OBJECT

public:
    LineChart(DocumentSignals& document, ViewContext& context, QWidget* parent = nullptr);

    void OnUpdate(const Hint& hint);
    // Scrolling by the codes of Hint.h: the listing moves, the bracket follows.
    void HorizontalScroll(ScrollCode code, int position);

    // The graph as last painted, without bracket or band.
    const QImage& chartImage();
    const ChartLayout& chartLayout() const { return layout_; }
    const ChartBracket& bracket() const { return bracket_; }
    bool autoScale() const { return autoScale_; }
    // The read-out of a point of the plot (the status bar's text).
    std::string ReadOut(QPoint at);
    const ReadOutTip& readOutTip() const { return *tip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void drawGraph(QPainter& p);
    // The shared drawing of the graph, for this view's layout and window.
    ChartPainter chartPainter();
    void drawAxes(QPainter& p, const Sensor& scale);
    void drawLines(QPainter& p, const ChartSteps& steps, bool dashed);
    void redrawBracket();
    void fullRepaint();
    void liveExtension();
    void openScalingDialog();
    // The scaling pass, from the paint's steps when it has walked them.
    void rescale(const ChartSteps* steps = nullptr);
    void resetScrollRange();
    void scrollBarAction(int action);
    // The area the graph is drawn in: the viewport's size (also before the area has
    // laid the viewport out).
    QSize chartArea() const;
    void tellOthers(const Hint& hint);
    void status(const std::string& text);
    // A cursor on the record under x, with the time there.
    RecordCursor recordUnder(int x) const;
    int charHeight() const;
    // The room left of the y axis for the widest of these labels.
    int yLabelRoom(const std::vector<std::string>& texts) const;
    bool tooSmall() const { return width() < 20 || height() < 20; }

    Logdata& doc_;
    ViewContext& context_;
    QImage image_;
    bool dirty_ = true;
    bool initialised_ = false;
    bool autoScale_ = true;
    bool corruptTold_ = false;
    bool telling_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint dragCurrent_;
    ReadOutTip* tip_ = nullptr;
    bool tipIdle_ = true;
    int labelRoom_ = 0;  // pixels left of the y axis, from the labels last drawn
    ChartLayout layout_;
    ChartWindow window_;
    ChartBracket bracket_;
};

}  // namespace vantor
