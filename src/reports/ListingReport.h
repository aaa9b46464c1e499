#pragma once

#include "reports/Report.h"

namespace vantor {

class Logdata;

// The listing of the document's shown window, page after page, each with its page
// header.
class ListingReport : public Report {
public:
    ListingReport(Logdata& doc, ReportOptions options);

    ReportCheck Prepare(QPaintDevice& device) override;
    int pageCount() const override { return pageCount_; }
    void PaintPage(QPainter& painter, int page) override;
    void Finish() override;

private:
    Logdata& doc_;
    ReportOptions options_;
    int pageCount_ = 0;
};

}  // namespace vantor
