#pragma once

#include "reports/Report.h"

namespace vantor {

class Logdata;

// The graph's one-page report: the graph of the document's shown window and current
// zone, with the legend and statistics header above it.
class GraphReport : public Report {
public:
    GraphReport(Logdata& doc, ReportOptions options);

    ReportCheck Prepare(QPaintDevice& device) override;
    int pageCount() const override { return 1; }
    void PaintPage(QPainter& painter, int page) override;

private:
    Logdata& doc_;
    ReportOptions options_;
};

}  // namespace vantor
