#include "reports/Report.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/User.h"

namespace vantor {

bool RenderReport(Report&, QPagedPaintDevice&, User&, int, int) {
    return false;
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
