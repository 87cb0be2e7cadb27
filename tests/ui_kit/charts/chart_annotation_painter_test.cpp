#include "ui_kit/charts/chart_annotation_painter.h"

#include "ui_kit/charts/chart_canvas_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavrolo::charts {
namespace {

using chart_core::ChartCanvasData;

constexpr chart_core::ArgbColor annotationRed{0xFFFF0000U};
constexpr chart_core::ArgbColor annotationGreen{0xFF00FF00U};
constexpr chart_core::ArgbColor annotationBlue{0xFF0000FFU};

// The plot is the whole 100 × 100 image: one unit per pixel, y up.
QImage paintData(const ChartCanvasData &data)
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintChartCanvas(painter,
                     data,
                     {.plot = QRectF(0, 0, 100, 100), .maxX = 100, .maxY = 100},
                     {.gridColor = Qt::black});
    return image;
}

TEST(ChartAnnotationPainter, BandsBehindAndLinesOverTheSeries)
{
    ChartCanvasData data{.maxX = 100, .maxY = 100, .showGrid = false};
    data.rangeAnnotations.horizontal = {{40, 20, annotationRed}};
    data.rangeAnnotations.vertical = {{80, 80, annotationGreen}};
    data.extraLines = {{.y = 90, .color = annotationBlue, .width = 2}};
    data.lineSeries = {{.spots = {{0, 30}, {100, 30}}, .color = annotationBlue, .width = 2}};
    const QImage image = paintData(data);
    EXPECT_EQ(image.pixelColor(10, 75), QColor(Qt::red)); // inside the band, below the line
    EXPECT_EQ(image.pixelColor(10, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 70), QColor(Qt::blue)); // the series over the band
    EXPECT_EQ(image.pixelColor(80, 5), QColor(Qt::green)); // a marker as a line
    EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::blue)); // the extra line
}

TEST(ChartAnnotationPainter, DashedVerticalGridWhenAsked)
{
    ChartCanvasData data{.maxX = 100, .maxY = 100};
    data.gridStyle = {.vertical = true, .color = annotationRed, .width = 1, .dashPattern = {5, 5}};
    const QImage image = paintData(data);
    int redInColumn = 0;
    for (int y = 0; y < 100; ++y) {
        if (image.pixelColor(50, y).red() > 200 && image.pixelColor(50, y).green() < 100) {
            ++redInColumn;
        }
    }
    // Half of the column is dash, half gap.
    EXPECT_GT(redInColumn, 30);
    EXPECT_LT(redInColumn, 70);
}

} // namespace
} // namespace tavrolo::charts
