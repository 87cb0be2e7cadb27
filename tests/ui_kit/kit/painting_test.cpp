#include "ui_kit/kit/painting.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

TEST(PaintingTest, HardStopsKeepBothColoursOfASwitch)
{
    const std::vector<QColor> colors{Qt::red, Qt::red, Qt::blue, Qt::blue, Qt::green, Qt::green};
    const std::vector<double> positions{0, 0.5, 0.5, 1, 1, 1};
    const QGradientStops stops = hardGradientStops(colors, positions);
    ASSERT_EQ(stops.size(), 6);
    for (qsizetype i = 1; i < stops.size(); ++i)
        EXPECT_LT(stops[i - 1].first, stops[i].first) << i;
    EXPECT_EQ(stops.front().first, 0);
    EXPECT_EQ(stops.back().first, 1);
    EXPECT_NEAR(stops[1].first, 0.5, 1e-5);
    EXPECT_NEAR(stops[2].first, 0.5, 1e-5);
    EXPECT_EQ(stops[2].second, QColor(Qt::blue));
}

TEST(PaintingTest, DashesAreCountedInPixels)
{
    const struct
    {
        double width;
        std::vector<double> dash;
        QList<qreal> pattern;
    } cases[] = {
        {2, {8, 8}, {4, 4}},
        {4, {8, 2}, {2, 0.5}},
        {2, {6}, {}},
        {0, {8, 8}, {}},
        {2, {4, 2, 6}, {2, 1, 3, 2, 1, 3}},
    };

    for (const auto &c : cases) {
        const QPen pen = pixelDashPen(Qt::black, c.width, c.dash);
        if (c.pattern.isEmpty())
            EXPECT_EQ(pen.style(), Qt::SolidLine);
        else
            EXPECT_EQ(pen.dashPattern(), c.pattern);
    }
}

TEST(PaintingTest, DigitsTakeCellsOfEqualWidth)
{
    const QFontMetricsF metrics{QFont(QStringLiteral("Inter"), 11)};
    EXPECT_DOUBLE_EQ(tabularTextWidth(metrics, QStringLiteral("111")),
                     tabularTextWidth(metrics, QStringLiteral("888")));
    EXPECT_DOUBLE_EQ(tabularTextWidth(metrics, QStringLiteral("1:1")),
                     tabularTextWidth(metrics, QStringLiteral("8:8")));
}

} // namespace
} // namespace tavrolo::kit
