/*
 * Paints a chart grid onto a white image and reads back the pixel column of its upright line, for
 * several pixel ratios and plot edges. The rows wholly inside the plot must share one shade, and
 * the rows just outside must stay white. Plot rectangles are in logical units while pixels are
 * read in device units, so positions are scaled by the pixel ratio first.
 */
#include "tavrolo_ui_library/charts/chart_canvas_painter.h"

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
        // Must be set before the painter is created, which then scales logical coordinates to
        // device pixels.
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
        // Rounding inward skips rows the plot covers only in part: a plot from 7.25 to 387.75 is
        // checked from row 8 to row 386.
        const int firstRow = static_cast<int>(std::ceil(one.plot.top() * one.pixelRatio));
        const int lastRow = static_cast<int>(std::floor(one.plot.bottom() * one.pixelRatio)) - 1;
        const QRgb white = QColor(Qt::white).rgb();
        const QRgb shade = image.pixel(column, firstRow + 1);
        // Without this check a line that was never drawn would pass as perfectly even.
        ASSERT_NE(shade, white);
        // Rows the horizontal grid crosses are left out.
        int uneven = 0;
        for (int row = firstRow; row <= lastRow; ++row) {
            if (image.pixel(column - 10, row) == white)
                uneven += image.pixel(column, row) == shade ? 0 : 1;
        }
        EXPECT_EQ(uneven, 0);
        // Rounded outward, so a partly covered edge row is not expected to be white. With a plot
        // filling the image these rows fall outside it, hence the bounds checks.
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

} // namespace
} // namespace tavrolo::charts
