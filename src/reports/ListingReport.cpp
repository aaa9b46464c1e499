#include "reports/ListingReport.h"

#include "model/Logdata.h"

namespace vantor {

ListingReport::ListingReport(Logdata& doc, ReportOptions options)
    : doc_(doc), options_(std::move(options)) {}

ReportCheck ListingReport::Prepare(QPaintDevice&) {
    return {};
}

void ListingReport::PaintPage(QPainter&, int) {}

void ListingReport::Finish() {}

}  // namespace vantor
