#pragma once

#include "base/Time.h"
#include "model/Hint.h"
#include "monitoring/NowRows.h"
#include "views/ReadOutTip.h"
#include "views/ViewArea.h"
#include "views/ViewContext.h"

namespace vantor {

class DocumentSignals;
class Logdata;

// The current readings of a recording: one large row per channel of the current zone
// with its value in the record the views point at (the latest one while recording
// live) in its alarm colours, blinking and beeping for a raised alarm; a click on an
// alarmed row acknowledges it. The rows, texts and colours come from NowRows; this
// widget draws them and forwards the user's clicks and scrolling. The rows are fitted
// to the whole pane; the area's vertical bar shows over their right edge while not
// every channel fits.
class CNowView : public ViewArea {
    Q_OBJECT

public:
    CNowView(DocumentSignals& document, ViewContext& context, QWidget* parent = nullptr);

    void OnUpdate(const Hint& hint);
    // The frame's title: the document's file name as the file system names it, the
    // frame's unsaved mark "[*]", then the zone (or the live recording's next record).
    void updateTitle();

    NowRows& rows() { return rows_; }
    // The sizes of the last paint.
    const NowLayout& layout() const { return layout_; }
    const ReadOutTip& readOutTip() const { return *tip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The data font at the height that fits the width; sets layout_.
    QFont fitFont();
    void drawValues(QPainter& painter, const std::vector<Sensor*>& rows, Time now);
    void updateScrollRange();
    void scrollAction(int action);
    QRect valueArea() const;

    Logdata& doc_;
    ViewContext& context_;
    NowRows rows_;
    ReadOutTip* tip_ = nullptr;
    NowLayout layout_;
    Time lastBeep_ = 0;
};

}  // namespace vantor
