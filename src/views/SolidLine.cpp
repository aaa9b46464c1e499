#include "views/SolidLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vantor {

namespace {

struct Bounds {
    int left, top, right, bottom;  // inclusive
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Cuts a segment to the bounds (Liang and Barsky): false when none of it is inside.
// A value far off a hand-set scale would otherwise be walked pixel by pixel.
bool clipSegment(ChartPoint& a, ChartPoint& b, const Bounds& clip) {
    if (clip.contains(a.x, a.y) && clip.contains(b.x, b.y)) return true;
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0.0, t1 = 1.0;
    const auto edge = [&](double p, double q) {
        if (p == 0.0) return q >= 0.0;
        const double t = q / p;
        if (p < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!edge(-dx, a.x - clip.left) || !edge(dx, clip.right - a.x) || !edge(-dy, a.y - clip.top) ||
        !edge(dy, clip.bottom - a.y))
        return false;
    const ChartPoint from = a;
    a = {static_cast<int>(std::lround(from.x + t0 * dx)), static_cast<int>(std::lround(from.y + t0 * dy))};
    b = {static_cast<int>(std::lround(from.x + t1 * dx)), static_cast<int>(std::lround(from.y + t1 * dy))};
    return true;
}

// Bresenham's walk from a to b, both ends included. The walk never leaves the box of
// its two ends, so only a segment whose cut ends were rounded out of the bounds needs
// each pixel checked.
template <bool kChecked>
void walkSegment(QRgb* pixels, qsizetype stride, ChartPoint a, ChartPoint b, QRgb colour, const Bounds& clip) {
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    for (int x = a.x, y = a.y;;) {
        if (!kChecked || clip.contains(x, y)) pixels[y * stride + x] = colour;
        if (x == b.x && y == b.y) return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void drawSegment(QRgb* pixels, qsizetype stride, ChartPoint a, ChartPoint b, QRgb colour, const Bounds& clip) {
    if (!clipSegment(a, b, clip)) return;
    if (!clip.contains(a.x, a.y) || !clip.contains(b.x, b.y)) {
        walkSegment<true>(pixels, stride, a, b, colour, clip);
    } else if (a.x == b.x) {
        // A dense graph's envelopes are mostly upright strokes: one column, top to bottom.
        QRgb* pixel = pixels + std::min(a.y, b.y) * stride + a.x;
        for (int n = std::abs(b.y - a.y); n >= 0; --n, pixel += stride) *pixel = colour;
    } else {
        walkSegment<false>(pixels, stride, a, b, colour, clip);
    }
}

}  // namespace

void DrawSolidPolyline(QImage& image, const ChartPolyline& line, QRgb colour, const QRect& clip) {
    if (image.depth() != 32 || line.empty()) return;
    const QRect area = clip.intersected(image.rect());
    if (area.isEmpty()) return;
    const Bounds bounds{area.left(), area.top(), area.right(), area.bottom()};
    const QRgb pixel = 0xFF000000u | colour;
    auto* const pixels = reinterpret_cast<QRgb*>(image.bits());
    const auto stride = static_cast<qsizetype>(image.bytesPerLine() / 4);
    if (line.size() == 1) drawSegment(pixels, stride, line[0], line[0], pixel, bounds);
    for (std::size_t i = 1; i < line.size(); ++i) drawSegment(pixels, stride, line[i - 1], line[i], pixel, bounds);
}

}  // namespace vantor
