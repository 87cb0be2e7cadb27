/*
 * Checks the dashes along two opposite edges of a box, first as computed line segments and then as
 * painted pixels. The segments of one edge come before those of the other, and each dash of 4
 * pixels is followed by a gap of 4.
 */
#include "ui_kit/lanes/dashed_edges.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavrolo::lanes {
namespace {

TEST(DashedEdgesTest, SideDashesStartEveryEightPixelsAndMayRunPastTheEdge)
{
    const auto segments = dashedEdgeSegments(QSizeF(20, 10), DashedEdges::LeftAndRight);
    const std::vector<QLineF> expected = {
        QLineF(0, 0, 0, 4), QLineF(0, 8, 0, 12), QLineF(20, 0, 20, 4), QLineF(20, 8, 20, 12)};
    EXPECT_EQ(segments, expected);

    // On a width of 9 the second dash starts at 8, still inside, and keeps its full length up to
    // 12.
    const auto horizontal = dashedEdgeSegments(QSizeF(9, 5), DashedEdges::TopAndBottom);
    // The indexes below are valid only if this holds.
    ASSERT_EQ(horizontal.size(), 4U);
    EXPECT_EQ(horizontal[1], QLineF(8, 0, 12, 0));
    EXPECT_EQ(horizontal[3], QLineF(8, 5, 12, 5));
    EXPECT_TRUE(dashedEdgeSegments(QSizeF(0, 0), DashedEdges::TopAndBottom).empty());
}

TEST(DashedEdgesTest, PaintsTheDashesInTheColourAndLeavesTheGaps)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintDashedEdges(painter, QSizeF(20, 20), Qt::red, DashedEdges::LeftAndRight);
    painter.end();
    // Row 2 lies in the dash from 0 to 4, row 6 in the gap up to 8, and column 10 is away from
    // both edges.
    EXPECT_EQ(image.pixelColor(0, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 6).alpha(), 0);
    EXPECT_EQ(image.pixelColor(10, 2).alpha(), 0);
}

} // namespace
} // namespace tavrolo::lanes
