/*
 * Checks the path from a stored row to painted pixels: crumbTrailOf reads locations out of a row,
 * crumbTrailPoints projects them into a given size, and crumbTrailSketch turns them into a drawing
 * that paintCrumbTrailSketch puts on a painter. The geometry tests compare coordinates, while the
 * painting tests draw on a transparent image and probe single pixels. The cases share no state.
 */
#include "ui_kit/content_widgets/crumb_trail.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavrolo::content_widgets {
namespace {

TEST(CrumbTrailTest, DueEastIsAHorizontalLineAtHalfHeight)
{
    // A location is latitude, longitude, time. The expected points leave a tenth of the size free
    // on each side, so in 100 by 50 the x range is 10 to 90 and the y range 5 to 45.
    const std::vector<CrumbTrailLocation> trail{
        {60.0, 24.0, 0}, {60.0, 24.01, 1}, {60.0, 24.02, 2}};
    const auto points = crumbTrailPoints(trail, QSizeF(100, 50));
    ASSERT_EQ(points.size(), 3U);
    for (const QPointF &point : points)
        EXPECT_DOUBLE_EQ(point.y(), 25.0);
    EXPECT_NEAR(points.front().x(), 10.0, 1e-9);
    EXPECT_NEAR(points.back().x(), 90.0, 1e-9);
    EXPECT_TRUE(crumbTrailHasLine(trail));
}

TEST(CrumbTrailTest, DueNorthIsScaledByHeightAndCentredAcross)
{
    const std::vector<CrumbTrailLocation> trail{{60.0, 24.0, 0}, {60.02, 24.0, 1}};
    const auto points = crumbTrailPoints(trail, QSizeF(100, 50));
    EXPECT_DOUBLE_EQ(points[0].x(), 50.0);
    // Screen y grows downwards, so the southern start lies at 45 and the northern end at 5.
    EXPECT_NEAR(points[0].y(), 45.0, 1e-9);
    EXPECT_NEAR(points[1].y(), 5.0, 1e-9);
}

TEST(CrumbTrailTest, PointsOnOneSpotSitInTheCentreWithoutALine)
{
    // Differing times do not make a line: two locations on one spot behave like a single one, with
    // no extent to scale by.
    for (const auto &trail : {std::vector<CrumbTrailLocation>{{60.0, 24.0, 0}},
                              std::vector<CrumbTrailLocation>{{60.0, 24.0, 0}, {60.0, 24.0, 5}}}) {
        const auto points = crumbTrailPoints(trail, QSizeF(100, 50));
        EXPECT_EQ(points.front(), QPointF(50, 25));
        EXPECT_FALSE(crumbTrailHasLine(trail));
        const CrumbTrailSketch sketch = crumbTrailSketch(trail, QSizeF(100, 50));
        EXPECT_TRUE(sketch.line.isEmpty());
        QImage image(100, 50, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintCrumbTrailSketch(painter, sketch, QPointF(0, 0), Qt::blue);
        painter.end();
        // The end dot is painted last, over the start.
        EXPECT_EQ(image.pixelColor(50, 25).rgb(), crumbTrailEndColor.rgb());
    }
}

TEST(CrumbTrailTest, TwoPointsDrawOneLineBetweenGreenAndRedDots)
{
    const std::vector<CrumbTrailLocation> trail{{60.0, 24.0, 0}, {60.0, 24.01, 1}};
    QImage image(100, 50, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the alpha check below needs this fill.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintCrumbTrailSketch(painter, crumbTrailSketch(trail, image.size()), QPointF(0, 0), Qt::blue);
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 25).rgb(), crumbTrailStartColor.rgb());
    EXPECT_EQ(image.pixelColor(90, 25).rgb(), crumbTrailEndColor.rgb());
    EXPECT_EQ(image.pixelColor(50, 25).rgb(), QColor(Qt::blue).rgb());
    // A pixel off the line stays transparent, so the sketch paints no background.
    EXPECT_EQ(image.pixelColor(50, 10).alpha(), 0);
}

TEST(CrumbTrailTest, ReadsTheTrailAsTheRangeReaderWritesIt)
{
    using metric_query::Row;
    using metric_query::ValueList;
    // The last location has a null latitude and no other fields; it is dropped, leaving the two
    // complete ones.
    const Row row{{QStringLiteral("training.id"), u"s1"},
                  {QStringLiteral("crumbTrailLocations"),
                   ValueList{Row{{QStringLiteral("latitude"), 60.1},
                                 {QStringLiteral("longitude"), 24.9},
                                 {QStringLiteral("time"), std::int64_t{1000}}},
                             Row{{QStringLiteral("latitude"), 60.2},
                                 {QStringLiteral("longitude"), 25.0},
                                 {QStringLiteral("time"), std::int64_t{2000}}},
                             Row{{QStringLiteral("latitude"), nullptr}}}}};
    EXPECT_EQ(crumbTrailOf(row),
              (std::vector<CrumbTrailLocation>{{60.1, 24.9, 1000}, {60.2, 25.0, 2000}}));
    EXPECT_FALSE(crumbTrailSketch(crumbTrailOf(row), QSizeF(100, 50)).line.isEmpty());
    EXPECT_TRUE(crumbTrailOf(Row{{QStringLiteral("crumbTrailLocations"), ValueList{}}}).empty());
    // A missing list reads the same as an empty one.
    EXPECT_TRUE(crumbTrailOf(Row{}).empty());
    EXPECT_TRUE(crumbTrailSketch({}, QSizeF(100, 50)).isEmpty());
}

} // namespace
} // namespace tavrolo::content_widgets
