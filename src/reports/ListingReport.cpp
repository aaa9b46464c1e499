#include "reports/ListingReport.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "base/StringId.h"
#include "model/Logdata.h"
#include "model/RecordCursor.h"
#include "presentation/ListingLayout.h"
#include "reports/Drawing.h"

namespace vantor {

namespace {

constexpr int kHeaderRow = 2;     // the column header of a page
constexpr int kFirstDataRow = 3;  // the first data line of a page

}  // namespace

ListingReport::ListingReport(Logdata& doc, ReportOptions options)
    : doc_(doc), options_(std::move(options)) {}

ReportCheck ListingReport::Prepare(QPaintDevice& device) {
    font_ = FontForDevice(options_.font, device);
    const QFontMetrics metrics(font_, &device);
    lineHeight_ = std::max(metrics.height(), 1);
    charWidth_ = std::max(metrics.averageCharWidth(), 1);
    ascent_ = metrics.ascent();
    pageWidth_ = device.width();
    pages_ = PaginateListing(doc_, pageWidth_, device.height(), lineHeight_, charWidth_);

    ReportCheck check;
    if (pages_.paperTooNarrow) check.warnings.push_back(str::PaperTooNarrowForListing);
    if (pages_.tooManyPages) check.stop = str::TooManyPagesToPrint;
    return check;
}

// The page's text sits below a band of six lines and right of a tenth of the page's
// width; the page header opens it, the listing's rows follow from the page's first
// record.
void ListingReport::PaintPage(QPainter& painter, int page) {
    if (page < 1 || page > pageCount()) return;
    painter.save();
    painter.translate(pageWidth_ / 10, kListingPageHeaderLines * lineHeight_);
    painter.setFont(font_);
    paintPageHeader(painter, page);
    paintRows(painter, page);
    painter.restore();
}

void ListingReport::paintPageHeader(QPainter& painter, int page) const {
    painter.setPen(Qt::black);
    painter.drawText(0, ascent_, QString::fromLatin1(ListingPageHeader(doc_, page)));
    const int y = lineHeight_ * 3 / 2;
    painter.setPen(QPen(Qt::black, std::max(lineHeight_ / 16, 1), Qt::SolidLine));
    painter.drawLine(0, y, pageWidth_ - pageWidth_ / 10, y);
}

void ListingReport::paintRows(QPainter& painter, int page) const {
    RecordCursor start(doc_);
    start.SeekRecord(pages_.pageStart[static_cast<std::size_t>(page - 1)]);
    doc_.pointViewsAt(start);

    ListingOptions options;
    options.recordNumbers = options_.recordNumbers;
    options.shortDateFormat = options_.shortDateFormat;
    options.paper = true;
    options.monochrome = options_.monochrome;
    ListingLayout layout(doc_, options, start);

    // The page holds linesPerPage rows below its band: the header row, the data lines
    // from row 3 and one row of foot. Lines further down would fall off the paper; the
    // next page starts with them.
    const int lastRow = pages_.linesPerPage - 1;
    const auto draw = [&](const ListingLine& line) {
        const int y = line.row * lineHeight_ + ascent_;
        for (const ListingRun& run : line.runs) {
            painter.setPen(ChannelColour(run.colour));
            painter.drawText(
                run.x * charWidth_, y,
                run.utf8 ? QString::fromStdString(run.text) : QString::fromLatin1(run.text));
        }
    };
    draw(layout.HeaderRow(kHeaderRow));
    for (int row = kFirstDataRow; row <= lastRow; ++row) {
        if (layout.cursor().record() > doc_.display.lastShownRecord) break;
        const ListingLine line = layout.DataLine(row);
        draw(line);
        if (line.endOfData) break;
    }
}

void ListingReport::Finish() {
    doc_.pointViewsAt(doc_.display.firstShownRecord);
}

}  // namespace vantor
