/*
 * Checks how the grid engine turns widget specs and a pixel width into placed tiles. Most tests
 * build specs with widgetAt, pass them with a column count to syncItems and read the resulting
 * places from items(). Others call the pure calculations for columns, slot height, slot rectangles
 * and drags directly. Places are written as x, y, width, height in grid cells, while geometry and
 * pointer travel are in pixels. An engine remembers its last width and reported positions between
 * calls, so the order of calls within a test matters.
 */
#include "features/home/grid_engine.h"

#include "features/dashboard/premade_dashboards.h"
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetLayout;
using widget_spec::WidgetPresentation;

// Starts from a default spec, so whatever a test leaves out of the layout or the view keeps its
// default value.
TavroloWidgetSpecV2 widgetAt(const char *id, WidgetLayout layout, WidgetPresentation view = {})
{
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QString::fromLatin1(id), .layout = layout, .presentation = std::move(view)});
}

TEST(GridEngine, ColumnsFollowTheWidthWithA20PxHysteresis)
{
    // From 990 px on, the listed widths fit one column per whole 110 px: 990 / 110 is 9 and 1320 /
    // 110 is 12, while 989 still gives 8. At the narrow end 480 and 600 both give 6.
    const struct
    {
        double width;
        int columns;
    } cases[] = {{600, 6}, {849, 8}, {850, 8}, {989, 8}, {990, 9}, {480, 6}, {1320, 12}};

    for (const auto &c : cases)
        EXPECT_EQ(GridEngine::calculateGridColumns(c.width), c.columns) << c.width;

    // The hysteresis compares with the recorded width, not with the last one asked for. 1015 is 15
    // px from 1000, so nothing is recorded; 1021 is 21 px away and is recorded even though the
    // count stays 9.
    GridEngine engine;
    EXPECT_EQ(engine.columnsForWidth(1000), 9);
    EXPECT_EQ(engine.columnsForWidth(1015), 9);
    EXPECT_EQ(engine.lastWidth(), 1000);
    EXPECT_EQ(engine.columnsForWidth(1021), 9);
    EXPECT_EQ(engine.lastWidth(), 1021);
    // 1111 px would give ten columns, but it is within 20 px of the recorded width.
    EXPECT_EQ(engine.columnsForWidth(1095), 9);
    EXPECT_EQ(engine.columnsForWidth(1111), 9);
    // 1120 is 25 px from the recorded 1095, so the count is worked out again: 1120 / 110 holds ten
    // whole columns.
    EXPECT_EQ(engine.columnsForWidth(1120), 10);
}

TEST(GridEngine, SlotHeightFollowsTheTallestViewKind)
{
    const auto chart = widgetAt("c", {}, widget_spec::ChartPresentation{});
    const auto map = widgetAt("m", {}, widget_spec::SessionMapPresentation{});
    const auto note = widgetAt("n", {});

    // At 1200 px one chart is enough for 110, a map without a chart gives 90, and anything else,
    // an empty dashboard included, gives 75. At 480 and 500 px the slots are taller, and the
    // height there depends on more than the tallest kind: a note and a chart give 220, five charts
    // 209.
    const struct
    {
        std::vector<TavroloWidgetSpecV2> widgets;
        double width;
        double height;
    } cases[] = {
        {{note, map, chart}, 1200, 110},
        {{note, map}, 1200, 90},
        {{note}, 1200, 75},
        {{}, 1200, 75},
        {{note, note, note, note, note}, 480, 140},
        {{note, chart}, 480, 220},
        {{chart, chart, chart, chart, chart}, 480, 209},
        {{map}, 500, 170},
    };

    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GridEngine::calculateSlotHeight(c.widgets, c.width), c.height)
            << c.widgets.size() << " @ " << c.width;
}

TEST(GridEngine, ItemsAreKeptInsideTheColumns)
{
    GridEngine engine;
    // Width 12 is cut to the 8 columns, which leaves x 0 as the only place for it. Negative x and
    // y become 0, and height 0 becomes 1 so that the tile still covers a cell.
    engine.syncItems({widgetAt("wide", {.x = 3, .y = -2, .width = 12, .height = 2}),
                      widgetAt("edge", {.x = 7, .y = 1, .width = 3, .height = 0}),
                      widgetAt("left", {.x = -1, .y = 4, .width = 2, .height = 3})},
                     8);
    // The edge tile, moved left into the columns, meets the full-width one and goes below it.
    const std::vector<GridItem> expected{{QStringLiteral("wide"), {0, 0, 8, 2}},
                                         {QStringLiteral("edge"), {5, 2, 3, 1}},
                                         {QStringLiteral("left"), {0, 4, 2, 3}}};
    EXPECT_EQ(engine.items(), expected);
}

// Returns the places in the order of items(), which follows the order of the widgets passed in, so
// expected lists can be written widget by widget.
std::vector<GridPlacement> placesOf(const GridEngine &engine)
{
    std::vector<GridPlacement> places;
    for (const GridItem &item : engine.items())
        places.push_back(item.place);
    return places;
}

bool anyTwoShareACell(const std::vector<GridItem> &items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Starting at i + 1 compares each pair once and no tile with itself; with fewer than two
        // items the result is false.
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (items[i].place.overlaps(items[j].place))
                return true;
        }
    }
    return false;
}

TEST(GridEngine, TilesThatMeetStandApartNearTheirOwnPlace)
{
    // All cases use 10 columns. In the first, b keeps row 3 and moves to column 0, because columns
    // 0 to 3 are free for its width of 4. In the second, x 8 with width 4 is pulled back to 6,
    // meets the tile on columns 4 to 7 and lands at column 0. In the third, a fills rows 0 and 1
    // completely, so b keeps column 2 and drops to row 2.
    const struct
    {
        const char *name;
        std::vector<TavroloWidgetSpecV2> widgets;
        std::vector<GridPlacement> places;
    } cases[] = {
        {"the same cells: the later one goes below",
         {widgetAt("a", {.x = 4, .y = 3, .width = 4, .height = 2}),
          widgetAt("b", {.x = 4, .y = 3, .width = 4, .height = 2})},
         {{4, 3, 4, 2}, {0, 3, 4, 2}}},
        {"pushed left onto a neighbour: the first free column of its row or the rows below",
         {widgetAt("left", {.x = 4, .y = 0, .width = 4, .height = 3}),
          widgetAt("right", {.x = 8, .y = 0, .width = 4, .height = 3})},
         {{4, 0, 4, 3}, {0, 0, 4, 3}}},
        {"no room beside: below everything it meets",
         {widgetAt("a", {.x = 0, .y = 0, .width = 10, .height = 2}),
          widgetAt("b", {.x = 2, .y = 1, .width = 3, .height = 1})},
         {{0, 0, 10, 2}, {2, 2, 3, 1}}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GridEngine engine;
        engine.syncItems(c.widgets, 10);
        EXPECT_EQ(placesOf(engine), c.places);
    }
}

// The cycling dashboard is laid out for twelve columns; a 1280 px window with the sidebar open
// leaves the grid about 1010 px, nine columns. Its right column must stay one aligned stack and
// its left column's tiles must stay where they are, not drift under one another.
TEST(GridEngine, ThePremadeCyclingDashboardStaysInAlignedColumnsAtEveryDesktopWidth)
{
    const auto premades = dashboard::getPremadeDashboards(
        l10n::AppLocalizations::english(), QStringLiteral("garmin"), QStringLiteral("oura"));
    const auto cycling = std::find_if(premades.begin(), premades.end(), [](const auto &premade) {
        return premade.templateId == QStringLiteral("premade_cycling");
    });
    // The iterator is dereferenced below, so a missing template has to end the test here.
    ASSERT_NE(cycling, premades.end());
    // Map, recent rides, weekly distance, efficiency, month total, year total, the weekly goal,
    // HR zones, power distribution.
    const std::vector<GridPlacement> asDesigned{{0, 0, 4, 4},
                                                {0, 4, 4, 3},
                                                {4, 0, 4, 3},
                                                {8, 0, 4, 3},
                                                {4, 5, 2, 2},
                                                {6, 5, 2, 2},
                                                {4, 3, 4, 2},
                                                {0, 7, 4, 4},
                                                {4, 7, 4, 4}};
    // Column 8 has no room for width 4 on 8 or 9 columns, so the efficiency tile lands at 4, 3,
    // right under the weekly distance that ends at row 3. The rest of that column moves down in
    // turn: the two totals to row 6, the goal to row 8 and the power distribution to row 10. On 9
    // columns the last one stays empty.
    const std::vector<GridPlacement> stacked{{0, 0, 4, 4},
                                             {0, 4, 4, 3},
                                             {4, 0, 4, 3},
                                             {4, 3, 4, 3},
                                             {4, 6, 2, 2},
                                             {6, 6, 2, 2},
                                             {4, 8, 4, 2},
                                             {0, 7, 4, 4},
                                             {4, 10, 4, 4}};

    const struct
    {
        double width;
        int columns;
        // A reference to one of the lists above, which therefore have to outlive the table.
        const std::vector<GridPlacement> &places;
    } cases[] = {{1010, 9, stacked}, {900, 8, stacked}, {1320, 12, asDesigned}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        // Ties the pixel width to the column count used below; with another count the expected
        // places would mean nothing.
        ASSERT_EQ(GridEngine::calculateGridColumns(c.width), c.columns);
        GridEngine engine;
        engine.syncItems(cycling->widgets, c.columns);
        EXPECT_EQ(placesOf(engine), c.places);
    }
}

// The premade dashboards list overlapping positions and are designed for twelve columns; on
// every desktop and narrow column count their tiles stand apart.
TEST(GridEngine, NoTwoTilesOfAPremadeDashboardShareACell)
{
    for (const auto &premade : dashboard::getPremadeDashboards(
             l10n::AppLocalizations::english(), QStringLiteral("garmin"), QStringLiteral("oura"))) {
        for (int columns = 2; columns <= 16; ++columns) {
            SCOPED_TRACE(premade.templateId.toStdString() + " on " + std::to_string(columns));
            GridEngine engine;
            engine.syncItems(premade.widgets, columns);
            // A tile lost on the way would make the overlap check easier to pass, so the count is
            // compared first.
            ASSERT_EQ(engine.items().size(), premade.widgets.size());
            EXPECT_FALSE(anyTwoShareACell(engine.items()));
            for (const GridItem &item : engine.items())
                EXPECT_LE(item.place.x + item.place.width, columns);
        }
    }
}

TEST(GridEngine, ItemsAreRebuiltOnlyWhenColumnsOrWidgetsChange)
{
    GridEngine engine;
    const std::vector widgets{widgetAt("a", {.width = 2}), widgetAt("b", {.x = 2, .width = 2})};
    // The result tells whether the items were rebuilt. The first call has nothing to reuse; the
    // second gets equal widgets and the same count.
    EXPECT_TRUE(engine.syncItems(widgets, 8));
    EXPECT_FALSE(engine.syncItems(widgets, 8));
    // A position the grid reported outlives the rebuild for another column count.
    EXPECT_FALSE(engine.positionChanged(QStringLiteral("a"), {4, 3, 2, 1}, widgets, false));
    EXPECT_TRUE(engine.syncItems(widgets, 9));
    EXPECT_EQ(engine.items()[0].place, (GridPlacement{4, 3, 2, 1}));
    // A widget that left takes its remembered position with it.
    EXPECT_TRUE(engine.syncItems({widgets[1]}, 9));
    EXPECT_TRUE(engine.rememberedPositions().empty());
}

TEST(GridEngine, OnlyEditModeWritesPositionsBack)
{
    GridEngine engine;
    const std::vector widgets{widgetAt("a", {.width = 2, .height = 2})};
    engine.syncItems(widgets, 8);

    // Outside edit mode the reported place is only remembered, and no changed spec comes back for
    // the caller to store.
    EXPECT_FALSE(engine.positionChanged(QStringLiteral("a"), {1, 1, 2, 2}, widgets, false));
    const auto written = engine.positionChanged(QStringLiteral("a"), {3, 2, 4, 1}, widgets, true);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->layout().x, 3);
    EXPECT_EQ(written->layout().y, 2);
    EXPECT_EQ(written->layout().width, 4);
    EXPECT_EQ(written->layout().height, 1);

    // An id that is not among the widgets yields nothing even in edit mode, and leaves no
    // remembered position behind.
    EXPECT_FALSE(engine.positionChanged(QStringLiteral("gone"), {0, 0, 1, 1}, widgets, true));
    EXPECT_FALSE(engine.rememberedPositions().contains(QStringLiteral("gone")));
}

TEST(GridEngine, ADropShrinksToFitAndNeverMovesTheOthers)
{
    GridEngine engine;
    engine.syncItems({widgetAt("a", {.width = 4, .height = 2}),
                      widgetAt("b", {.x = 6, .y = 0, .width = 2, .height = 1}),
                      widgetAt("c", {.x = 0, .y = 4, .width = 2, .height = 2})},
                     8);

    // The tile a may shrink but its neighbours stay. At 4, 0 with width 4 it would reach b on
    // column 6, so 6 - 4 leaves width 2. At row 3 with height 3 it would reach c on row 4, so
    // height 1 is left. Past the edge it moves instead of shrinking: 8 - 3 gives column 5. When
    // the dropped corner itself is taken, there is no place at all.
    const struct
    {
        const char *name;
        GridPlacement target;
        std::optional<GridPlacement> landed;
    } cases[] = {
        {"free place", {0, 2, 4, 2}, GridPlacement{0, 2, 4, 2}},
        {"runs into b", {4, 0, 4, 2}, GridPlacement{4, 0, 2, 2}},
        {"runs into c below", {0, 3, 3, 3}, GridPlacement{0, 3, 3, 1}},
        {"past the right edge", {7, 1, 3, 1}, GridPlacement{5, 1, 3, 1}},
        {"onto b", {6, 0, 1, 1}, std::nullopt},
    };

    for (const auto &c : cases)
        EXPECT_EQ(engine.fitPlacement(QStringLiteral("a"), c.target), c.landed) << c.name;

    // The shrink keeps the dropped corner: meeting c at column 0 costs height, not place.
    EXPECT_EQ(engine.fitPlacement(QStringLiteral("a"), {0, 2, 3, 3}), (GridPlacement{0, 2, 3, 2}));
    EXPECT_EQ(engine.drop(QStringLiteral("a"), {4, 0, 4, 2}), (GridPlacement{4, 0, 2, 2}));
    EXPECT_EQ(engine.items()[1].place, (GridPlacement{6, 0, 2, 1}));
    EXPECT_EQ(engine.items()[2].place, (GridPlacement{0, 4, 2, 2}));
}

TEST(GridEngine, DragsMoveOrResizeByWholeSlots)
{
    // Eight slots of 100 px, seven gaps of 8 px and 8 px of padding on both sides. A step to the
    // next cell is therefore 108 px across and 83 px down, and cell 1, 1 starts at 8 + 108 = 116
    // and 8 + 83 = 91. Two slots span 208 px because the gap between them counts.
    const GridGeometry geometry{.width = 8 * 100 + 7 * 8 + 16, .columns = 8, .slotHeight = 75};
    EXPECT_DOUBLE_EQ(geometry.slotWidth(), 100);
    EXPECT_EQ(geometry.rectOf({1, 1, 2, 1}), QRectF(116, 91, 208, 75));
    const QRectF item = geometry.rectOf({1, 1, 2, 2});

    // Travel is rounded to the nearest whole step: 215 / 108 gives 2 and 90 / 83 gives 1. Moves
    // are not held inside the grid here, so -400 and -300 end at -3, -3. A resize stops at one
    // slot: the left edge pushed by 500 px leaves width 1 at column 2, with the right edge where
    // it was.
    const struct
    {
        const char *name;
        QPointF press;
        QPointF travel;
        GridPlacement result;
    } cases[] = {
        {"move", item.center(), {215, 90}, {3, 2, 2, 2}},
        {"move back past the origin", item.center(), {-400, -300}, {-3, -3, 2, 2}},
        {"right edge", {item.right() - 5, item.center().y()}, {110, 0}, {1, 1, 3, 2}},
        {"left edge pushed past the right",
         {item.left() + 5, item.center().y()},
         {500, 0},
         {2, 1, 1, 2}},
        {"bottom-left corner", {item.left() + 2, item.bottom() - 2}, {-108, 83}, {0, 1, 3, 3}},
        {"top edge", {item.center().x(), item.top() + 19}, {0, -83}, {1, 0, 2, 3}},
    };

    for (const auto &c : cases) {
        const GridDragMode mode = gridDragModeAt(item, c.press);
        EXPECT_EQ(draggedPlacement({1, 1, 2, 2}, mode, c.travel, geometry), c.result) << c.name;
    }
    // The edge zone ends before 20 px: a press 19 px below the top resizes, one 20 px inside both
    // edges moves.
    EXPECT_TRUE(gridDragModeAt(item, {item.left() + 20, item.top() + 20}).isMove());
}

TEST(GridEngine, OnlyItemsWithin500PxOfTheViewAreNear)
{
    GridEngine engine;
    std::vector<TavroloWidgetSpecV2> widgets;
    // One tile a row, with the row number as its id, so the first and last ids show the range that
    // was kept.
    for (int row = 0; row < 40; ++row)
        widgets.push_back(widgetAt(std::to_string(row).c_str(), {.y = row, .width = 1}));
    engine.syncItems(widgets, 8);
    const GridGeometry geometry{.width = 900, .columns = 8, .slotHeight = 92};
    // Rows are 100 px apart from 8: the view 1000..1800 reaches rows 4 to 22.
    const auto near = engine.itemsNear(geometry, 1000, 800);
    // front() and back() need at least one element. With 500 px added, the view reaches from 500
    // to 2300: row 4 ends exactly at 500 and still counts, while row 23 starts at 2308 and does
    // not.
    ASSERT_FALSE(near.empty());
    EXPECT_EQ(near.front().id, QStringLiteral("4"));
    EXPECT_EQ(near.back().id, QStringLiteral("22"));
    // The last row has no gap after it, hence minus 8, and the padding above and below adds 16.
    EXPECT_DOUBLE_EQ(geometry.contentHeight(engine.items()), 40 * 100 - 8 + 16);
}

} // namespace
} // namespace tavrolo::home
