#pragma once

#include <QFont>

#include "presentation/ListingPages.h"
#include "reports/Report.h"

namespace vantor {

class Logdata;

// The listing of the document's shown window, page after page, each with its page
// header.
class ListingReport : public Report {
public:
    ListingReport(Logdata& doc, ReportOptions options);

    ReportCheck Prepare(QPaintDevice& device) override;
    int pageCount() const override { return pages_.pageCount; }
    void PaintPage(QPainter& painter, int page) override;
    // The views point at the shown window's first record again.
    void Finish() override;

    const ListingPagination& pagination() const { return pages_; }

private:
    void paintPageHeader(QPainter& painter, int page) const;
    void paintRows(QPainter& painter, int page) const;

    Logdata& doc_;
    ReportOptions options_;
    QFont font_;
    int lineHeight_ = 1;
    int charWidth_ = 1;
    int ascent_ = 0;
    int pageWidth_ = 0;
    ListingPagination pages_;
};

}  // namespace vantor
