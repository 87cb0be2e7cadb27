#include "screens/routes/ui/route_editor_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::routes {
namespace {

TEST(RouteEditorGeometryTest, DistanceToSegmentClampsToItsEnds)
{
    struct Case
    {
        const char *what;
        QPointF p, a, b;
        double expected;
    };

    const Case cases[] = {
        {"beside the middle", {5, 3}, {0, 0}, {10, 0}, 3.0},
        {"before the start", {-3, 4}, {0, 0}, {10, 0}, 5.0},
        {"past the end", {13, -4}, {0, 0}, {10, 0}, 5.0},
        {"on the line", {7, 0}, {0, 0}, {10, 0}, 0.0},
        {"a segment of no length", {3, 4}, {0, 0}, {0, 0}, 5.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(distanceToSegment(c.p, c.a, c.b), c.expected);
    }
}

TEST(RouteEditorGeometryTest, NearestSegmentWithinTwentyFourPixels)
{
    // A zigzag: (0,0) -> (100,0) -> (100,100) -> (200,100).
    const std::vector<QPointF> line{{0, 0}, {100, 0}, {100, 100}, {200, 100}};

    struct Case
    {
        const char *what;
        QPointF tap;
        std::optional<int> expected;
    };

    const Case cases[] = {
        {"25 px from every segment", {50, 25}, std::nullopt},
        {"exactly 24 px away", {50, 24}, 0},
        {"10 px from the second segment", {110, 50}, 1},
        {"on the shared corner: the later segment wins the tie", {100, 0}, 1},
        {"near the last segment", {150, 90}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nearestPolylineSegment(c.tap, line), c.expected);
    }
    const std::vector<QPointF> single{{0, 0}};
    EXPECT_EQ(nearestPolylineSegment({0, 0}, single), std::nullopt);
}

TEST(RouteEditorGeometryTest, AnchorsNeverGoBackAndMapSegmentsToWaypointSegments)
{
    // A routed path that passes the second waypoint twice: the anchor search starts from the
    // previous anchor, so the later pass is not picked for the third waypoint's predecessor.
    const std::vector<RoutePointInput> path{
        {0, 0}, {0, 1}, {0, 2}, {1, 2}, {0, 2.01}, {0, 3}, {0, 4}};
    const std::vector<RoutePointInput> waypoints{{0, 0}, {0, 2}, {0, 4}};
    const std::vector<int> anchors = waypointAnchorIndices(path, waypoints);
    EXPECT_EQ(anchors, (std::vector<int>{0, 2, 6}));
    EXPECT_TRUE(waypointAnchorIndices({}, waypoints).empty());

    struct Case
    {
        int polylineSegment;
        int expected;
    };

    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{5, 1}, Case{9, 1}}) {
        SCOPED_TRACE(c.polylineSegment);
        EXPECT_EQ(waypointSegmentForPolylineSegment(anchors, c.polylineSegment), c.expected);
    }
    const std::vector<int> one{3};
    EXPECT_EQ(waypointSegmentForPolylineSegment(one, 7), 0);
    // Anchors that start late still give segment 0 for the path's first stretch.
    const std::vector<int> late{2, 5, 8};
    EXPECT_EQ(waypointSegmentForPolylineSegment(late, 0), 0);
}

TEST(RouteEditorGeometryTest, ATapInsertsIntoTheSegmentItIsNearOrAppends)
{
    // One degree is 100 px in this projection (x = longitude, y = latitude).
    const ScreenProjection project = [](const RoutePointInput &p) {
        return QPointF(p.longitude * 100.0, p.latitude * 100.0);
    };
    const std::vector<RoutePointInput> waypoints{{0, 0}, {0, 1}, {1, 1}, {1, 2}};
    const WaypointTapInput straight{waypoints, waypoints, false};
    EXPECT_EQ(waypointSegmentNear(straight, project, {50, 25}), std::nullopt);
    EXPECT_EQ(waypointSegmentNear(straight, project, {110, 50}), 1);

    // The routed line detours between waypoints 1 and 2; its third polyline segment lies in
    // the second waypoint segment.
    const WaypointTapInput routed{waypoints, {{0, 0}, {0, 1}, {0.5, 1.5}, {1, 1}, {1, 2}}, true};
    EXPECT_EQ(waypointSegmentNear(routed, project, {150, 60}), 1);
    EXPECT_EQ(waypointSegmentNear(routed, project, {150, 105}), 2);

    const WaypointTapInput oneWaypoint{{{0, 0}}, {{0, 0}}, false};
    EXPECT_EQ(waypointSegmentNear(oneWaypoint, project, {0, 0}), std::nullopt);
}

} // namespace
} // namespace tavrolo::routes
