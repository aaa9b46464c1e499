#pragma once

#include <QColor>
#include <QPolygon>
#include <QString>
#include <cstdint>
#include <string>

#include "base/Text.h"
#include "presentation/ChartLines.h"

namespace vantor {

// What every surface the views and reports draw on shares: colours stored as
// red | green << 8 | blue << 16, texts held as Latin-1 bytes, polylines of the
// presentation library.

inline QColor ChannelColour(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

inline QString Latin1Text(const std::string& latin1) {
    return QString::fromStdString(latin1ToUtf8(latin1));
}

inline QPolygon PolygonOf(const ChartPolyline& line) {
    QPolygon polygon;
    polygon.reserve(static_cast<int>(line.size()));
    for (const ChartPoint& p : line) polygon << QPoint(p.x, p.y);
    return polygon;
}

}  // namespace vantor
