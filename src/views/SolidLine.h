#pragma once

#include <QImage>
#include <QRect>

#include "presentation/ChartLines.h"

namespace vantor {

// A one-pixel solid polyline written straight into a 32-bit image, every pixel of
// every segment from end to end, nothing outside `clip`. The graph's envelopes of a
// long recording are mostly tall thin strokes; set pixel by pixel here they cost a
// fraction of what a general painter takes for the same pixels.
void DrawSolidPolyline(QImage& image, const ChartPolyline& line, QRgb colour, const QRect& clip);

}  // namespace vantor
