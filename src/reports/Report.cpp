#include "reports/Report.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "base/User.h"

namespace vantor {

bool RenderReport(Report&, QPagedPaintDevice&, User&, int, int) {
    return false;
}

QFont FontForDevice(const QFont& screenFont, const QPaintDevice&) {
    return screenFont;
}

}  // namespace vantor
