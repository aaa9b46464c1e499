#pragma once

#include <QScrollBar>

namespace vantor {

// A scroll bar that only says which way it was moved one line: the value it stands
// for steps by a rule of its own (a list of values, wrapping or not), so the bar
// itself never moves. Page steps, dragging and jumps to the ends are ignored. It takes
// the keyboard focus, so the arrow keys step it.
class StepBar : public QScrollBar {
    Q_OBJECT

public:
    explicit StepBar(QWidget* parent);

signals:
    // +1 a line up (raising the value), -1 a line down.
    void stepped(int step);
};

}  // namespace vantor
