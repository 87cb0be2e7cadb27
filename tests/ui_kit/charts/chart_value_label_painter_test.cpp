/*
 * Paints value labels at chart spots and probes single pixels to see where the label box, the
 * emphasised dot and the plain dot end up. The label's text settings are matched to spots by
 * position in the list, so the dots and the spots must keep the same order. Vivid, distinct
 * colours make each part recognisable by one pixel.
 */
#include "ui_kit/charts/chart_value_label_painter.h"

#include "support/screenshots.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavrolo::charts {
namespace {

using chart_core::ArgbColor;
using chart_core::ChartSpot;
using chart_core::ChartValueLabelDot;

constexpr ArgbColor labelGreen{0xFF00FF00U};

// Labels the two spots and leaves the middle one plain; returns the image.
QImage paintLabels(QPointF labelledCenter)
{
    const std::vector<ChartSpot> spots{{0, 1}, {1, 2}, {2, 3}};
    // The empty middle entry stands for a spot without a label; it keeps the list aligned with the
    // spots.
    const ChartValueLabelDotPainter painter(
        {.dots = {{.text = QStringLiteral("12.5"), .emphasised = true, .showDot = true},
                  {},
                  {.text = QStringLiteral("3")}},
         .textColor = ArgbColor{0xFF000000U},
         .backgroundColor = labelGreen},
        spots);
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter canvas(&image);
    canvas.setClipRect(QRectF(0, 0, 100, 100));
    painter.paint(canvas, labelledCenter, spots[0], ArgbColor{0xFFFF0000U});
    painter.paint(canvas, QPointF(20, 80), spots[1], ArgbColor{0xFFFF0000U});
    canvas.end();
    EXPECT_FALSE(
        testing::saveScreenshot(image.scaled(300, 300), QStringLiteral("chart-value-label.png"))
            .isEmpty());
    return image;
}

bool isLabelGreen(const QImage &image, int x, int y)
{
    // The comparison is exact, so blended edge pixels and text pixels do not count as the box.
    return image.pixel(x, y) == QColor(0, 255, 0).rgba();
}

TEST(ChartValueLabelDotPainterTest, LabelSitsAboveItsSpotAndFlipsBelowAtTheTop)
{
    const QImage middle = paintLabels(QPointF(50, 50));
    // 50 - 2 - 3 - 2 = 43 lies 2 pixels inside the box: past the dot's radius of 2 and the gap of
    // 3.
    EXPECT_TRUE(isLabelGreen(middle, 50, 50 - 2 - 3 - 2)) << "the box ends 3 px above the dot";
    EXPECT_FALSE(isLabelGreen(middle, 50, 50 + 2 + 3 + 2));
    EXPECT_EQ(qRed(middle.pixel(50, 50)), 255) << "the emphasised dot";
    EXPECT_GT(qAlpha(middle.pixel(20, 80)), 0) << "the plain spot's small dot";

    // With the centre at y 4 there is no room above, so the box is looked for at 4 + 2 + 3 + 2 =
    // 11.
    const QImage top = paintLabels(QPointF(50, 4));
    EXPECT_TRUE(isLabelGreen(top, 50, 4 + 2 + 3 + 2));
}

TEST(ChartValueLabelDotPainterTest, SizeCoversTheLabelOrTheSmallDot)
{
    const std::vector<ChartSpot> spots{{0, 1}, {1, 2}};
    const ChartValueLabelDotPainter painter({.dots = {{.text = QStringLiteral("12.5")}, {}}},
                                            spots);
    EXPECT_GT(painter.size(spots[0]).width(), 6.0);
    // Without text the size is only that of the small dot; with text it has to cover the label.
    EXPECT_EQ(painter.size(spots[1]), QSizeF(2, 2));
}

} // namespace
} // namespace tavrolo::charts
