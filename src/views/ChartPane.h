#pragma once

#include <QWidget>

namespace vantor {

class Logdata;

// The graph pane of a document frame. The graph itself (scales, lines, read-out,
// zoom) comes with the chart view; until then the pane shows the recording's
// title and span so that the frame's layout is complete.
class ChartPane : public QWidget {
public:
    ChartPane(Logdata& doc, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Logdata& doc_;
};

}  // namespace vantor
