#pragma once

#include <QAbstractScrollArea>

namespace vantor {

// A document's view as a scroll area: it paints in the viewport, and the area's scroll
// bars report their actions, from which the view moves itself by the document's rules
// (the bars never move the contents). Otherwise it is a plain pane of the document
// frame: no frame, no size of its own to ask for, and what it does not take of the
// wheel and the keys goes on to its parent.
class ViewArea : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ViewArea(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace vantor
