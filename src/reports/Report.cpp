#include "reports/Report.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/StringTable.h"
#include "base/User.h"

namespace vantor {

bool RenderReport(Report& report, QPagedPaintDevice& device, User& user, int fromPage, int toPage) {
    const ReportCheck check = report.Prepare(device);
    for (const int warning : check.warnings) user.message(loadString(warning));
    if (check.stop != 0) {
        user.message(loadString(check.stop));
        return false;
    }
    const int first = std::max(fromPage, 1);
    const int last = toPage > 0 ? std::min(toPage, report.pageCount()) : report.pageCount();
    QPainter painter;
    if (!painter.begin(&device)) {
        report.Finish();
        return false;
    }
    for (int page = first; page <= last; ++page) {
        if (page > first) device.newPage();
        report.PaintPage(painter, page);
    }
    const bool painted = painter.end();
    report.Finish();
    return painted;
}

QFont FontForDevice(const QFont& screenFont, const QPaintDevice& device) {
    // The font's metrics are those of the device from here on.
    QFont font(screenFont, &device);
    // A height in screen pixels (96 to the inch) becomes the same height on paper; a
    // point size already follows the device's resolution.
    if (screenFont.pixelSize() > 0) {
        const double scale = device.logicalDpiY() / 96.0;
        font.setPixelSize(
            std::max(1, static_cast<int>(std::lround(screenFont.pixelSize() * scale))));
    }
    return font;
}

}  // namespace vantor
