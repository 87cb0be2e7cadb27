/*
 * Checks the steps that prepare bars and lines for one shared plot: bundles are merged by kind, x
 * values become slot numbers, rods are fitted to their slots, secondary lines are converted to
 * primary units and the hovered group is lit. Slots without a bar hold a transparent placeholder
 * rod, which the hover step must leave alone.
 */
#include "ui_kit/chart_core/chart_bar_layout.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

constexpr ArgbColor barBlue{0xFF0000FFU};

ChartBarGroup barAt(std::int64_t x, double value, double width = 12.0)
{
    return {.x = x, .rods = {{.toY = value, .color = barBlue, .width = width}}};
}

TEST(ChartBarLayoutTest, BarsOnSomeDaysShareSlotsWithADailyLine)
{
    // Whole milliseconds of this size are exact in a double, so the cast to an integer x loses
    // nothing and slot values can be compared exactly.
    const double day = 86'400'000.0;
    const double start = 1'700'000'000'000.0;
    ChartLineSeries daily;
    for (int i = 0; i < 7; ++i)
        daily.spots.push_back({start + i * day, static_cast<double>(i)});
    const ChartSeriesBundle lines{.lineSeries = {daily}};
    const auto at = [&](int i) { return static_cast<std::int64_t>(start + i * day); };
    const ChartSeriesBundle bars{.kind = ChartChartKind::Bar,
                                 .barGroups = {barAt(at(1), 5), barAt(at(3), 6), barAt(at(6), 7)}};

    // The seven days become slots 0 to 6 for both bundles, and slotValues keeps the real x of each
    // slot. Slots without a bar are filled up, so 7 slots less 3 bars leave 4 placeholders.
    const ChartSlotted slotted = reindexForBars(lines, bars);
    ASSERT_EQ(slotted.slotValues.size(), 7U);
    EXPECT_EQ(slotted.slotValues[3], start + 3 * day);
    ASSERT_EQ(slotted.bars.barGroups.size(), 7U);
    int placeholders = 0;
    for (std::size_t slot = 0; slot < 7; ++slot) {
        const ChartBarGroup &group = slotted.bars.barGroups[slot];
        EXPECT_EQ(group.x, static_cast<std::int64_t>(slot));
        // Full transparency marks a placeholder. It has no height but the same width as the real
        // rods.
        if (group.rods[0].color == ArgbColor{0x00000000U}) {
            ++placeholders;
            EXPECT_EQ(group.rods[0].width, 12.0);
            EXPECT_EQ(group.rods[0].toY, 0.0);
        }
    }
    EXPECT_EQ(placeholders, 4);
    EXPECT_EQ(slotted.bars.barGroups[3].rods[0].toY, 6.0);
    EXPECT_EQ(slotted.lines.lineSeries[0].spots.front(), (ChartSpot{0, 0}));
    EXPECT_EQ(slotted.lines.lineSeries[0].spots.back(), (ChartSpot{6, 6}));
}

// Ten groups on 200 pixels give slots of 20, and 85 % of that is 17. On 5 pixels the share is
// 0.425, so the floor of 0.5 applies, but a rod is never widened: 0.3 stays 0.3. The radius is a
// quarter of the width, at most 3.
TEST(ChartBarLayoutTest, RodsFitTheirSlots)
{
    struct Case
    {
        const char *name;
        double plotWidth;
        double rodWidth;
        double expectedWidth;
        double expectedRadius;
    };

    const Case cases[] = {
        {"narrowed to 85 % of the slot", 200, 30, 17, 3},
        {"narrow rods keep their width", 200, 8, 8, 2},
        {"never under half a pixel", 5, 30, 0.5, 0.125},
        {"a rod under half a pixel keeps it", 200, 0.3, 0.3, 0.075},
    };
    for (const Case &c : cases) {
        ChartSeriesBundle bars{.kind = ChartChartKind::Bar};
        for (int x = 0; x < 10; ++x)
            bars.barGroups.push_back(barAt(x, 4, c.rodWidth));
        const auto fitted = scaleBarWidths(bars, c.plotWidth);
        const ChartBarRod &rod = fitted.barGroups[4].rods[0];
        EXPECT_DOUBLE_EQ(rod.width, c.expectedWidth) << c.name;
        EXPECT_DOUBLE_EQ(rod.topRadius, c.expectedRadius) << c.name;
        EXPECT_EQ(rod.bottomRadius, 0.0) << c.name;
    }
    // Without groups there is no slot width to divide out, and the bundle comes back unchanged.
    const ChartSeriesBundle none{.kind = ChartChartKind::Bar};
    EXPECT_EQ(scaleBarWidths(none, 200), none);
}

TEST(ChartBarLayoutTest, ADownwardRodRoundsItsBottom)
{
    // The rounded end is the one away from the zero line, which for a negative value is the
    // bottom.
    const ChartBarRod rod = withBarRadius({.fromY = 0, .toY = -5}, 20);
    EXPECT_EQ(rod.bottomRadius, 3.0);
    EXPECT_EQ(rod.topRadius, 0.0);
}

TEST(ChartBarLayoutTest, SecondarySeriesAreDrawnInPrimaryUnits)
{
    // There are three series but only two metas: the third has none and counts as primary.
    const ChartSeriesBundle lines{.lineSeries = {{.spots = {{0, 0}, {1, 100}}},
                                                 {.spots = {{0, 0}, {1, 100}}},
                                                 {.spots = {{0, 50}}}},
                                  .metas = {{.isSecondaryAxis = true}, {.isSecondaryAxis = false}}};
    const ChartAxisConfig axis{
        .minY = 10, .maxY = 20, .secondaryMinY = 0, .secondaryMaxY = 100, .hasSecondaryAxis = true};
    const auto mapped = normalizeSecondaryLines(lines, axis);
    // The secondary range 0 to 100 maps onto 10 to 20, so 0 becomes 10 and 100 becomes 20.
    EXPECT_EQ(mapped[0].spots, (std::vector<ChartSpot>{{0, 10}, {1, 20}}));
    EXPECT_EQ(mapped[1].spots, lines.lineSeries[1].spots);
    EXPECT_EQ(mapped[2].spots, lines.lineSeries[2].spots);
    ChartAxisConfig primaryOnly = axis;
    primaryOnly.hasSecondaryAxis = false;
    EXPECT_EQ(normalizeSecondaryLines(lines, primaryOnly), lines.lineSeries);
}

TEST(ChartBarLayoutTest, HoverLightsTheNearestVisibleGroup)
{
    const ChartBarGroup placeholder{.x = 2, .rods = {{.color = ArgbColor{0x00000000U}}}};
    const std::vector<ChartBarGroup> groups{placeholder, barAt(3, 5)};
    // 2.5 is equally far from both groups, and the visible one must win. Its blue moves 22 %
    // towards white: 0.22 * 255 is about 56, or 0x38, in red and green.
    const auto lit = applyBarHoverEmphasis(groups, 2.5);
    EXPECT_EQ(lit[0], placeholder);
    EXPECT_EQ(lit[1].rods[0].color, ArgbColor{0xFF3838FFU});
    EXPECT_EQ(lit[1].rods[0].innerBorderColor, ArgbColor{0xCCFFFFFFU});
    EXPECT_EQ(lit[1].rods[0].innerBorderWidth, 1.0);
    // Here the placeholder is the nearest group and still must not light up.
    EXPECT_EQ(applyBarHoverEmphasis(groups, 1.9)[0], placeholder);
    EXPECT_EQ(applyBarHoverEmphasis(groups, std::nullopt), groups);
}

TEST(ChartBarLayoutTest, BundlesOfOneKindMergeWithoutEmptyOnes)
{
    const std::vector<ChartSeriesBundle> bundles{
        {.kind = ChartChartKind::Bar, .barGroups = {barAt(1, 1)}},
        {.lineSeries = {{}}},
        {.kind = ChartChartKind::Bar},
        {.kind = ChartChartKind::Bar, .barGroups = {barAt(0, 2)}}};
    // The merged groups are sorted by x, not kept in bundle order: x 0 comes from the last bundle
    // and ends up first.
    EXPECT_EQ(mergeBundlesOfKind(bundles, ChartChartKind::Bar).barGroups,
              (std::vector<ChartBarGroup>{barAt(0, 2), barAt(1, 1)}));
    EXPECT_EQ(mergeBundlesOfKind(bundles, ChartChartKind::Line).lineSeries.size(), 1U);
    // With no input the result still carries the requested kind.
    EXPECT_EQ(mergeBundlesOfKind({}, ChartChartKind::Bar),
              ChartSeriesBundle{.kind = ChartChartKind::Bar});
}

} // namespace
} // namespace tavrolo::chart_core
