/*
 * Pins the geometry of the lane view and the questions asked before a deletion. The page width
 * decides between stacking and columns, which gives the lane width; lanes are then dealt to
 * columns by estimated height, slots are grouped into rows, and the columns become rectangles on
 * the page. The deletion tests turn lanes from buildLanes into a plan that holds the question, its
 * text and the widget ids to remove.
 */
#include "ui_kit/lanes/lane_layout.h"

#include "lane_fixtures.h"
#include "ui_kit/lanes/lane_deletion.h"
#include "ui_kit/lanes/lane_page.h"
#include "ui_kit/lanes/lanes_from_widgets.h"

#include <gtest/gtest.h>

namespace tavrolo::lanes {
namespace {

using testing::placedWidget;
using widget_spec::WidgetView;

constexpr auto full = LaneWidgetSize::Full;
constexpr auto half = LaneWidgetSize::Half;

// The slot id stays empty so that expected rows can be compared by value; ids drawn by buildLanes
// differ from call to call.
DashboardSectionWidget slot(const char *widgetId, LaneWidgetSize size, int order)
{
    return {QString(), QString::fromLatin1(widgetId), size, order};
}

TEST(LaneLayoutTest, WidthsDecideStackingColumnsAndLaneWidth)
{
    EXPECT_TRUE(isStackedWidth(600));
    EXPECT_FALSE(isStackedWidth(600.5));

    struct Case
    {
        double width;
        int lanes;
        LaneColumns expected;
    };

    // A column takes its lane plus 16, so the minimum lane of 480 makes a stride of 496: 1488 /
    // 496 gives three columns and 2500 / 496 gives five. The columns then share the page, 2500 / 5
    // - 16 = 484. Fewer lanes than possible columns lower the count, and a lane stops growing at
    // 1040. At 480 the subtraction would leave 464, so the minimum applies.
    const std::vector<Case> cases = {
        {1000, 3, {2, 484}},
        {2500, 1, {1, 1040}}, // few lanes in a wide view leave space on both sides
        {2500, 9, {5, 484}},
        {700, 4, {1, 684}},
        {601, 2, {1, 585}}, // below one stride: still one column, never narrower than 480
        {480, 1, {1, 480}},
        {1488, 3, {3, 480}},
    };
    for (const Case &test : cases)
        EXPECT_EQ(laneColumns(test.width, test.lanes), test.expected) << test.width;
    EXPECT_EQ(maxLanesThatFit(100), 1);
    EXPECT_DOUBLE_EQ(stackedLaneWidth(470), 454);
}

// A width of 1000 gives two columns. Lanes are taken in ascending order, and each joins the column
// whose estimated height is smaller so far.
TEST(LaneLayoutTest, LaterLanesJoinTheShorterColumn)
{
    const auto plan = [](const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets) {
        return planLaneView(buildLanes(widgets, {}, {}), widgets, 1000).columns;
    };
    using Columns = std::vector<std::vector<int>>;
    // Lane 0 holds a chart (400), lane 1 a stat card (200): lane 2 joins column 1.
    EXPECT_EQ(plan({placedWidget("a", 0, 0, 0),
                    placedWidget("b", 1, 0, 0, 4, "statCard"),
                    placedWidget("c", 2, 0, 0)}),
              (Columns{{0}, {1, 2}}));
    // Equal estimates: column 0 wins the tie.
    EXPECT_EQ(plan({placedWidget("a", 0, 0, 0),
                    placedWidget("b", 1, 0, 0),
                    placedWidget("c", 2, 0, 0),
                    placedWidget("d", 3, 0, 0)}),
              (Columns{{0, 2}, {1, 3}}));
    // Lanes 0 and 7 are just two lanes.
    EXPECT_EQ(plan({placedWidget("a", 0, 0, 0), placedWidget("b", 7, 0, 0)}), (Columns{{0}, {1}}));

    const auto widgets = std::vector{placedWidget("a", 0, 0, 0), placedWidget("b", 1, 0, 0)};
    const LaneViewPlan stacked = planLaneView(buildLanes(widgets, {}, {}), widgets, 600);
    EXPECT_TRUE(stacked.stacked);
    EXPECT_DOUBLE_EQ(stacked.laneWidth, 584);
    EXPECT_EQ(stacked.columns, (Columns{{0, 1}}));
}

// Pairing runs from the front: of three halves at 0, 1 and 2 the first two share a row and the
// third stands alone. Equal orders such as 3 and 3 aren't consecutive, so they don't pair either.
TEST(LaneLayoutTest, HalfSlotsPairOnlyAtConsecutiveOrders)
{
    struct Case
    {
        std::vector<DashboardSectionWidget> slotList;
        std::vector<SlotRow> expected;
    };

    const std::vector<Case> cases = {
        {{slot("a", half, 0), slot("b", half, 1)}, {{slot("a", half, 0), slot("b", half, 1)}}},
        {{slot("a", half, 0), slot("b", half, 2)}, {{slot("a", half, 0)}, {slot("b", half, 2)}}},
        {{slot("a", half, 0), slot("b", full, 1), slot("c", half, 2)},
         {{slot("a", half, 0)}, {slot("b", full, 1)}, {slot("c", half, 2)}}},
        {{slot("a", full, 0), slot("b", half, 1)}, {{slot("a", full, 0)}, {slot("b", half, 1)}}},
        {{slot("a", half, 0), slot("b", half, 1), slot("c", half, 2)},
         {{slot("a", half, 0), slot("b", half, 1)}, {slot("c", half, 2)}}},
        {{slot("a", half, 3), slot("b", half, 3)}, {{slot("a", half, 3)}, {slot("b", half, 3)}}},
    };
    for (const Case &test : cases)
        EXPECT_EQ(sectionRows(test.slotList), test.expected) << test.slotList.size();
}

TEST(LaneLayoutTest, NarrowLanesWidenWideViewsOutsideEditMode)
{
    const double stacked470 = stackedLaneWidth(470); // half slotList of 215

    struct Case
    {
        WidgetView view;
        LaneWidgetSize stored;
        double laneWidth;
        bool isEditing;
        LaneWidgetSize shown;
    };

    // A half card gets (laneWidth - 24) / 2, so a lane of 454 leaves 215, short of the 220 a
    // chart, table or performance view needs. At 463 the half is 219.5 and the chart is shown
    // full. Notes and stat cards stay half at any of these widths, and edit mode keeps the stored
    // size.
    const std::vector<Case> cases = {
        {WidgetView::Chart, half, stacked470, false, full},
        {WidgetView::Note, half, stacked470, false, half},
        {WidgetView::Chart, half, stacked470, true, half},
        {WidgetView::Note, half, stacked470, true, half},
        {WidgetView::Table, half, stacked470, false, full},
        {WidgetView::PerformanceManagement, half, stacked470, false, full},
        {WidgetView::StatCard, half, stacked470, false, half},
        {WidgetView::Chart, half, 464, false, half}, // a half of exactly 220 stays
        {WidgetView::Chart, half, 463, false, full},
        {WidgetView::Chart, full, stacked470, false, full},
    };
    for (const Case &test : cases) {
        const auto shown =
            fitToSlot(slot("a", test.stored, 0), test.view, test.laneWidth, test.isEditing);
        EXPECT_EQ(shown.size, test.shown) << static_cast<int>(test.view) << " " << test.laneWidth;
        EXPECT_EQ(shown.order, 0);
    }
}

TEST(LaneLayoutTest, CardSizes)
{
    EXPECT_DOUBLE_EQ(cardWidthAsked(full, 484), 468);
    EXPECT_DOUBLE_EQ(cardWidthAsked(half, 484), 230);
    EXPECT_EQ(fixedCardHeight(WidgetView::Chart), 400);
    EXPECT_EQ(fixedCardHeight(WidgetView::BasicCalendar), 500);
    // An empty result means that the view has no fixed height, whereas an empty argument, a card
    // without a view, gets 200.
    EXPECT_EQ(fixedCardHeight(WidgetView::Note), std::nullopt);
    EXPECT_EQ(fixedCardHeight(WidgetView::Markdown), std::nullopt);
    EXPECT_EQ(fixedCardHeight(std::nullopt), 200);
}

TEST(LaneLayoutTest, PagePlacesColumnsCentredWithTheAddLaneButtonBelow)
{
    // Two columns of 484 + 16 in a page of 1000: no room left, so they start at 0.
    const LanePagePlacement two = placeLanePage(1000, 484, {{300, 100}, {200}}, QSize(120, 32), 0);
    // Lanes sit 8 from the edges of their column with 16 between them: the second starts at 8 +
    // 300 + 16 = 324, and the taller column ends at 324 + 100 + 8 = 432. The button follows 8
    // lower and adds its height of 32 plus 16 to the page.
    EXPECT_EQ(two.lanes,
              (std::vector<std::vector<QRect>>{{QRect(8, 8, 484, 300), QRect(8, 324, 484, 100)},
                                               {QRect(508, 8, 484, 200)}}));
    EXPECT_EQ(two.addLane, QRect(440, 440, 120, 32));
    EXPECT_EQ(two.height, 432 + 48);

    // One wide lane leaves space on both sides; a long add-lane button is cut to a lane.
    const LanePagePlacement one = placeLanePage(2500, 1040, {{50}}, QSize(2000, 30), 100);
    // Centring gives (2500 - 1056) / 2 + 8 = 730. The last argument, 100, is added to the page
    // height below the button.
    EXPECT_EQ(one.lanes.at(0).at(0), QRect(730, 8, 1040, 50));
    EXPECT_EQ(one.addLane->width(), 1040);
    EXPECT_EQ(one.height, 66 + 46 + 100);

    // Stacked: one column as wide as the page, no button.
    const LanePagePlacement stacked = placeLanePage(470, 454, {{100, 100}}, std::nullopt, 0);
    EXPECT_EQ(stacked.lanes.at(0).at(1), QRect(8, 124, 454, 100));
    EXPECT_FALSE(stacked.addLane);
    EXPECT_EQ(stacked.height, 232);
}

TEST(LaneDeletionTest, LanesAndSectionsAskFirstUnlessEmpty)
{
    const std::vector widgets = {placedWidget("w1", 0, 0, 0),
                                 placedWidget("other", 1, 0, 0),
                                 placedWidget("w2", 0, 0, 1),
                                 placedWidget("w3", 0, 0, 2)};
    // Lane 0 gets a filled section 0 and an empty section 1, and lane 2 exists through its
    // placeholder with two empty sections. The positions in the result happen to equal the lane
    // numbers, which the indexing below uses.
    const auto lanes = buildLanes(widgets, {2}, {{0, {1}}, {2, {0, 1}}});
    ASSERT_EQ(lanes.size(), 3u);

    const LaneDeletion filled = planLaneDeletion(lanes[0], widgets);
    EXPECT_TRUE(filled.asksFirst);
    EXPECT_EQ(filled.title, QStringLiteral("Delete Lane?"));
    EXPECT_EQ(filled.message,
              QStringLiteral("Are you sure you want to delete this lane? This will also remove "
                             "all 2 sections and their widgets."));
    EXPECT_FALSE(filled.forgetsPlaceholder);
    EXPECT_EQ(filled.widgetIds, (std::vector<QString>{"w1", "w2", "w3"}));

    // Two empty sections still ask; deleting forgets the placeholder lane.
    const LaneDeletion placeholder = planLaneDeletion(lanes[2], widgets);
    EXPECT_TRUE(placeholder.asksFirst);
    EXPECT_TRUE(placeholder.forgetsPlaceholder);
    EXPECT_TRUE(placeholder.widgetIds.empty());
    EXPECT_FALSE(planLaneDeletion(DashboardLaneRenderable{5, {}}, widgets).asksFirst);

    const LaneDeletion section = planSectionDeletion(lanes[0].sections[0], widgets);
    EXPECT_TRUE(section.asksFirst);
    EXPECT_EQ(section.message,
              QStringLiteral("Are you sure you want to delete this section? This will also "
                             "remove all 3 widgets."));
    EXPECT_EQ(section.widgetIds.size(), 3u);
    // An empty section exists through its remembered entry alone, so deleting it needs no question
    // but must forget that entry.
    const LaneDeletion emptySection = planSectionDeletion(lanes[0].sections[1], widgets);
    EXPECT_FALSE(emptySection.asksFirst);
    EXPECT_TRUE(emptySection.forgetsPlaceholder);
}

} // namespace
} // namespace tavrolo::lanes
