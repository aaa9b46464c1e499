#include "reports/GraphReport.h"

#include "model/Logdata.h"

namespace vantor {

GraphReport::GraphReport(Logdata& doc, ReportOptions options)
    : doc_(doc), options_(std::move(options)) {}

ReportCheck GraphReport::Prepare(QPaintDevice&) {
    return {};
}

void GraphReport::PaintPage(QPainter&, int) {}

}  // namespace vantor
