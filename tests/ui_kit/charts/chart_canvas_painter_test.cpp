#include "ui_kit/charts/chart_canvas_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::charts {
namespace {

using chart_core::ChartCanvasData;

// A faint grid line shows a row drawn twice as darker and a row missed as white.
TEST(ChartCanvasPainter, AnUprightGridLineIsEvenFromTopToBottom)
{
    struct Case
    {
        double pixelRatio;
        QRectF plot;
    };

    const Case cases[] = {
        {1.0, QRectF(0, 0, 100, 400)},
        {1.0, QRectF(0, 7.25, 100, 380.5)}, // ends inside a row
        {2.0, QRectF(0, 3, 100, 390)},
        {1.5, QRectF(0, 10, 100, 377)},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(::testing::Message() << one.pixelRatio << " " << one.plot.top());
        const QSize pixels(static_cast<int>(100 * one.pixelRatio),
                           static_cast<int>(400 * one.pixelRatio));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(one.pixelRatio);
        image.fill(Qt::white);
        {
            ChartCanvasData data{.maxX = 100, .maxY = 100};
            data.gridStyle = {.vertical = true, .verticalInterval = 50};
            QPainter painter(&image);
            paintChartCanvas(painter,
                             data,
                             {.plot = one.plot, .maxX = 100, .maxY = 100},
                             {.gridColor = QColor(0, 0, 0, 40)});
        }
        // The line at x 50 covers the pixel column from 50 to 51.
        const int column = static_cast<int>(std::floor(50.5 * one.pixelRatio));
        const int firstRow = static_cast<int>(std::ceil(one.plot.top() * one.pixelRatio));
        const int lastRow = static_cast<int>(std::floor(one.plot.bottom() * one.pixelRatio)) - 1;
        const QRgb white = QColor(Qt::white).rgb();
        const QRgb shade = image.pixel(column, firstRow + 1);
        ASSERT_NE(shade, white);
        // Rows the horizontal grid crosses are left out.
        int uneven = 0;
        for (int row = firstRow; row <= lastRow; ++row) {
            if (image.pixel(column - 10, row) == white)
                uneven += image.pixel(column, row) == shade ? 0 : 1;
        }
        EXPECT_EQ(uneven, 0);
        const int above = static_cast<int>(std::floor(one.plot.top() * one.pixelRatio)) - 1;
        const int below = static_cast<int>(std::ceil(one.plot.bottom() * one.pixelRatio));
        if (above >= 0) {
            EXPECT_EQ(image.pixel(column, above), white);
        }
        if (below < image.height()) {
            EXPECT_EQ(image.pixel(column, below), white);
        }
    }
}

// A wave filled down to the axis, from `count` spots: dense beyond two spots per pixel column.
ChartCanvasData waveArea(int count)
{
    chart_core::ChartLineSeries line{.color = {0x00000000U},
                                     .areaBelow = chart_core::ArgbColor{0xC0E03020U}};
    for (int i = 0; i < count; ++i) {
        const double x = 100.0 * i / (count - 1);
        line.spots.push_back({x, 50 + 30 * std::sin(x / 15)});
    }
    ChartCanvasData data{.lineSeries = {line}, .maxX = 100, .maxY = 100};
    data.showGrid = false;
    return data;
}

QImage painted(const ChartCanvasData &data, QRectF plot, double pixelRatio, bool outlined = false)
{
    QImage image(QSize(120, 110) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Off the whole-pixel grid by a billionth of a pixel, an area is filled through its outline.
    if (outlined)
        painter.translate(1e-9, 0);
    paintChartCanvas(painter, data, {.plot = plot, .maxX = 100, .maxY = 100}, {});
    return image;
}

// Pixels of `a` whose colour no pixel of `b` within one pixel matches to half the fill's alpha:
// a band of columns shades the pixel at its top by the column's highest spot, an outline by
// the slope through it, while a missing or misplaced area differs fully.
int unmatchedPixels(const QImage &a, const QImage &b)
{
    const auto near = [](QRgb p, QRgb q) {
        return std::abs(qAlpha(p) - qAlpha(q)) <= 96 && std::abs(qRed(p) - qRed(q)) <= 96;
    };
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = b.rect().contains(x + dx, y + dy)
                              && near(a.pixel(x, y), b.pixel(x + dx, y + dy));
            count += matched ? 0 : 1;
        }
    }
    return count;
}

TEST(ChartCanvasPainter, ADenseAreaCoversWhatTheOutlineOfTheSameShapeCovers)
{
    struct Case
    {
        double pixelRatio;
        QRectF plot;
    };

    const Case cases[] = {
        {1.0, QRectF(0, 0, 100, 100)},
        {1.0, QRectF(10, 4.5, 100, 90.25)}, // the axis inside a row
        {2.0, QRectF(5, 3, 100, 90)},
        {1.5, QRectF(5, 3, 100, 90)}, // no whole-pixel scale: the outline
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(::testing::Message() << one.pixelRatio << " " << one.plot.top());
        const QImage outline = painted(waveArea(2'000), one.plot, one.pixelRatio, true);
        const QImage dense = painted(waveArea(2'000), one.plot, one.pixelRatio);
        // Filled well below the wave, empty well above it.
        const QPointF inside = one.plot.topLeft() + QPointF(50, 80) * (one.plot.height() / 100);
        const QPointF outside = one.plot.topLeft() + QPointF(50, 5) * (one.plot.height() / 100);
        EXPECT_EQ(qAlpha(dense.pixel((inside * one.pixelRatio).toPoint())), 0xC0);
        EXPECT_EQ(qAlpha(dense.pixel((outside * one.pixelRatio).toPoint())), 0);
        EXPECT_EQ(unmatchedPixels(dense, outline), 0);
        EXPECT_EQ(unmatchedPixels(outline, dense), 0);
    }
}

} // namespace
} // namespace tavrolo::charts
