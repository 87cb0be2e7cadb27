/*
 * Checks the text and layout rules of the route editor with plain values, without building a
 * widget: each test passes numbers to a free function and compares what comes back.
 */
#include "screens/routes/ui/route_editor_view_model.h"

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

TEST(RouteEditorViewModelTest, DistancesShowMetresOrKilometresWithTwoDecimals)
{
    struct Case
    {
        double meters;
        const char *expected;
    };

    for (const Case c : {Case{0, "0 m"},
                         Case{849.5, "850 m"},
                         Case{999.4, "999 m"},
                         Case{1000, "1.00 km"},
                         Case{1534, "1.53 km"},
                         Case{2500, "2.50 km"}}) {
        SCOPED_TRACE(c.meters);
        EXPECT_EQ(formatClimbDistance(c.meters), QString::fromLatin1(c.expected));
    }
    // Five decimals are written in both parts: the longer latitude is rounded, and -24.9 is filled
    // up with zeros.
    EXPECT_EQ(waypointPositionText({60.169912345, -24.9, std::nullopt}),
              QStringLiteral("60.16991, -24.90000"));
}

TEST(RouteEditorViewModelTest, TheWorkAreaPutsThePanelBesideOrBelowTheMap)
{
    EXPECT_TRUE(isNarrowRouteEditor(899));
    EXPECT_FALSE(isNarrowRouteEditor(900));
    // Beside the map the panel takes 300 pixels and a gap of 12, which leaves 1000 - 300 - 12 =
    // 688. Below the map it takes 260 in height: 700 - 260 - 12 = 428.
    EXPECT_EQ(routeEditorWorkLayout({1000, 600}, false),
              (RouteEditorWorkLayout{QRect(0, 0, 688, 600), QRect(700, 0, 300, 600)}));
    EXPECT_EQ(routeEditorWorkLayout({800, 700}, true),
              (RouteEditorWorkLayout{QRect(0, 0, 800, 428), QRect(0, 440, 800, 260)}));
    // Too little room leaves the map no height rather than a negative one.
    EXPECT_EQ(routeEditorWorkLayout({800, 200}, true).mapColumn.height(), 0);
}

} // namespace
} // namespace tavrolo::routes
