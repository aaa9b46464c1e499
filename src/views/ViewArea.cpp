/*
 * Sets up the scroll area with no frame and no focus. Size hints, keys and the wheel go to plain
 * QWidget handling rather than the scroll area's own, and scrolling the contents is a no-op.
 */
#include "views/ViewArea.h"

namespace vantor {

ViewArea::ViewArea(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
}

QSize ViewArea::sizeHint() const {
    return QWidget::sizeHint();
}

QSize ViewArea::minimumSizeHint() const {
    return QWidget::minimumSizeHint();
}

// Left empty so that moving a scroll bar never shifts the viewport's pixels; the view repaints
// from its own position.
void ViewArea::scrollContentsBy(int, int) {}

void ViewArea::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
}

void ViewArea::wheelEvent(QWheelEvent* event) {
    QWidget::wheelEvent(event);
}

}  // namespace vantor
