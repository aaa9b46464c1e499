#pragma once

#include <QFont>
#include <string>
#include <vector>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

namespace vantor {

class User;

// What a report needs besides its document.
struct ReportOptions {
    QFont font;  // the data font as the screen shows it; rebuilt for the page device
    std::string shortDateFormat = "dd/MM/yy";
    bool recordNumbers = true;  // "Record Numbers Wanted"
    bool monochrome = false;    // a printer of two colours or fewer
    bool preview = false;       // drawn for the print preview
};

// What preparing a report found: warnings (message numbers) told before printing goes
// on, and the message that stops it (0: none).
struct ReportCheck {
    std::vector<int> warnings;
    int stop = 0;
};

// A printed report: prepared for a page device, then painted page by page.
class Report {
public:
    virtual ~Report() = default;
    // Fonts and layout for the device; what stands in the way of printing.
    virtual ReportCheck Prepare(QPaintDevice& device) = 0;
    virtual int pageCount() const = 0;
    // Pages are numbered from 1; the painter paints on the device given to Prepare.
    virtual void PaintPage(QPainter& painter, int page) = 0;
    // After the last page.
    virtual void Finish() {}
};

// The report into a page device (a printer, a PDF writer): the warnings are told and
// printing goes on; a stop is told and nothing is printed. Pages `fromPage`..`toPage`
// (0: from the first, to the last). False when stopped or the device could not be
// painted on.
bool RenderReport(Report& report, QPagedPaintDevice& device, User& user, int fromPage = 0,
                  int toPage = 0);

// The display font rebuilt for a device: its height scaled by the device's vertical
// resolution over 96.
QFont FontForDevice(const QFont& screenFont, const QPaintDevice& device);

}  // namespace vantor
