#pragma once

#include <vector>

#include "model/Hint.h"
#include "presentation/ListingLayout.h"
#include "views/ReadOutTip.h"
#include "views/ViewArea.h"
#include "views/ViewContext.h"

class QScrollBar;

namespace vantor {

class DocumentSignals;
class Logdata;

// The text listing of a recording: records with their times and values, several
// records a line, exceptions in colour, day header rows. The lines, columns, scrolling
// and hint reactions come from the presentation library; this widget draws them with
// the data font and forwards the scroll bars, keys and mouse. The area's vertical bar
// runs over the records, its horizontal one over the zone's channels.
class CListView : public ViewArea {
    Q_OBJECT

public:
    CListView(DocumentSignals& document, ViewContext& context, QWidget* parent = nullptr);

    void OnUpdate(const Hint& hint);

    // Scrolling by the codes of Hint.h (scroll bars, keys and the other views).
    void VerticalScroll(ScrollCode code, int position);
    void HorizontalScroll(ScrollCode code, int position);

    // The client area of the listing: the viewport (also before the area has laid it
    // out).
    QRect listingArea() const;
    // Metrics and rows of the last composition.
    int lineHeight() const { return lineHeight_; }
    int characterWidth() const { return charWidth_; }
    int lastRow() const { return lastRow_; }
    const ListingScreen& screen() const { return screen_; }
    int hoverColumn() const { return hoverColumn_; }
    const ReadOutTip& readOutTip() const { return *tip_; }
    // The listing's share of its document frame (percent) at the first size event.
    bool sized() const { return sized_; }
    int widthShare() const { return widthShare_; }
    int heightShare() const { return heightShare_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Lays the listing out again from the record the views point at: the document's listed records
    // and rows follow (the document tells when the records moved), and the scroll bars.
    void compose();
    void draw(QPainter& painter);
    void resetScrollRanges();
    void tellOthers(const Hint& hint);
    void scrollBarAction(QScrollBar* bar, int action);
    void readOut(QPoint at);
    void annotateAt(QPoint at);
    void recordShare();
    ListingOptions options() const;
    int cuPort() const;

    Logdata& doc_;
    ViewContext& context_;
    ReadOutTip* tip_ = nullptr;
    ListingScreen screen_;
    std::vector<int> columnLeftPixels_;
    int lineHeight_ = 1;
    int charWidth_ = 1;
    int lastRow_ = 1;
    int hoverColumn_ = -1;
    bool startAtEnd_ = true;
    bool telling_ = false;        // the listing's own hint is going round the views
    bool holdingCursor_ = false;  // the views point at a clicked record for a command
    bool sized_ = false;
    int widthShare_ = 0;
    int heightShare_ = 0;
};

}  // namespace vantor
