#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "views/SolidLine.h"

namespace vantor {
namespace {

constexpr QRgb kRed = 0xFFFF0000u;

QImage Blank() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int Set(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == kRed;
    return n;
}

// Every segment is drawn from end to end without a hole: both ends set, one pixel
// per step along the longer direction, each next to the one before.
TEST(SolidLineTest, SegmentsRunWholeFromEndToEnd) {
    const ChartPolyline cases[] = {
        {{2, 5}, {30, 5}},  {{7, 2}, {7, 25}},  {{3, 3}, {20, 20}},
        {{30, 2}, {28, 27}}, {{35, 20}, {4, 11}}, {{9, 9}, {9, 9}},
    };
    for (const ChartPolyline& line : cases) {
        SCOPED_TRACE(testing::Message() << line[0].x << "," << line[0].y << " - " << line[1].x << "," << line[1].y);
        QImage image = Blank();
        DrawSolidPolyline(image, line, kRed, image.rect());
        EXPECT_EQ(image.pixel(line[0].x, line[0].y), kRed);
        EXPECT_EQ(image.pixel(line[1].x, line[1].y), kRed);
        const int steps = std::max(std::abs(line[1].x - line[0].x), std::abs(line[1].y - line[0].y));
        EXPECT_EQ(Set(image), steps + 1);
        // Every set pixel but the ends has a set neighbour on either side of it.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != kRed || steps == 0) continue;
                int neighbours = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx || dy) && image.rect().contains(x + dx, y + dy)) neighbours += image.pixel(x + dx, y + dy) == kRed;
                const bool end = (x == line[0].x && y == line[0].y) || (x == line[1].x && y == line[1].y);
                EXPECT_GE(neighbours, end ? 1 : 2) << x << "," << y;
            }
    }
}

TEST(SolidLineTest, NothingOutsideTheClipOrTheImage) {
    QImage image = Blank();
    const QRect clip(10, 0, 10, 30);  // columns 10..19
    DrawSolidPolyline(image, {{-50, 4}, {100, 4}, {100, 60}}, kRed, clip);
    EXPECT_EQ(Set(image), 10);
    for (int x = 10; x < 20; ++x) EXPECT_EQ(image.pixel(x, 4), kRed);

    // A value far below a hand-set scale: the part inside is drawn, down to the edge.
    image = Blank();
    DrawSolidPolyline(image, {{15, 10}, {15, 2'000'000'000}}, kRed, clip);
    EXPECT_EQ(Set(image), 20);
    EXPECT_EQ(image.pixel(15, 29), kRed);
}

}  // namespace
}  // namespace vantor
