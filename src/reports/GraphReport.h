#pragma once

#include <QFont>

#include "presentation/GraphReportLayout.h"
#include "reports/Report.h"

namespace vantor {

class Logdata;

// The graph's one-page report: the graph of the document's shown window and current
// zone, with the legend and statistics header above it.
class GraphReport : public Report {
public:
    GraphReport(Logdata& doc, ReportOptions options);

    // Whether the scaling pass chooses the y scale (the graph view's choice); when it
    // does not, the scale and statistics stay as the view left them.
    void SetAutoScale(bool on) { autoScale_ = on; }

    ReportCheck Prepare(QPaintDevice& device) override;
    int pageCount() const override { return 1; }
    void PaintPage(QPainter& painter, int page) override;

    // The page as Prepare laid it out, and the font it draws with.
    const GraphPage& page() const { return page_; }
    const QFont& font() const { return font_; }

private:
    void paintGraph(QPainter& painter);
    void paintHeader(QPainter& painter);

    Logdata& doc_;
    ReportOptions options_;
    bool autoScale_ = true;
    QFont font_;
    GraphPage page_;
};

}  // namespace vantor
