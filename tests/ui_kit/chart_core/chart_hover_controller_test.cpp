/*
 * Checks the state behind a chart's hover: the hovered x, the clamped flag and one indicator index
 * per series. Showing an x snaps it to the known x values to find a first indicator, and a later
 * pass over the drawn series replaces that with the spot each series really has there. A signal
 * spy counts notifications, since listeners repaint on them.
 */
#include "ui_kit/chart_core/chart_hover_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

// Builds a line whose y values are all 1, because the indicators are matched by x alone. NaN
// stands for a gap, so a gap still takes up an index.
ChartLineSeries seriesAt(std::vector<double> xs)
{
    ChartLineSeries series;
    for (const double x : xs)
        series.spots.push_back(std::isnan(x) ? ChartSpot::gap() : ChartSpot{x, 1.0});
    return series;
}

constexpr double gap = std::numeric_limits<double>::quiet_NaN();

TEST(ChartHoverControllerTest, TheNearestIndexSnapsTiesToTheEarlierX)
{
    const ChartHoverController controller({0, 10});
    // 5 is equally far from 0 and 10 and goes to index 0; 5.0001 already goes to 1. Values outside
    // the range stick to the nearest end.
    const std::pair<double, int> cases[] = {{5, 0}, {5.0001, 1}, {-3, 0}, {99, 1}, {10, 1}};
    for (const auto &[x, expected] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(controller.nearestSpotIndex(x), expected);
    }
    EXPECT_EQ(controller.nearestXValue(7), 10);
    EXPECT_EQ(ChartHoverController({4}).nearestSpotIndex(-100), 0);
    // With no x values there is no index to give, so the result is empty rather than 0.
    EXPECT_FALSE(ChartHoverController().nearestSpotIndex(1));
    EXPECT_FALSE(ChartHoverController().nearestXValue(1));
}

TEST(ChartHoverControllerTest, NewXValuesAreSortedWithoutANotification)
{
    ChartHoverController controller({3, 1});
    // The constructor keeps the order it is given; sorting happens in updateXValues.
    EXPECT_EQ(controller.xValues(), (std::vector<double>{3, 1}));
    QSignalSpy changed(&controller, &ChartHoverController::changed);
    controller.updateXValues({30, 10, 20});
    EXPECT_EQ(controller.xValues(), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(changed.count(), 0);
}

TEST(ChartHoverControllerTest, ShowingAnXHoversItWithTheFirstSeriesIndicator)
{
    ChartHoverController controller({0, 10, 20});
    QSignalSpy changed(&controller, &ChartHoverController::changed);
    controller.showAtXClamped(true, 12);
    // The hovered x stays as passed, 12, while the indicator uses the snapped x, 10, at index 1.
    EXPECT_EQ(controller.hoveredX(), 12);
    EXPECT_TRUE(controller.clamped());
    EXPECT_EQ(controller.indicatorIndices(), (std::map<int, int>{{0, 1}}));
    // showAtX also resets the clamped flag left by the earlier call.
    controller.showAtX(19);
    EXPECT_FALSE(controller.clamped());
    EXPECT_EQ(controller.indicatorIndices(), (std::map<int, int>{{0, 2}}));
    EXPECT_EQ(changed.count(), 2);

    ChartHoverController empty;
    QSignalSpy emptyChanged(&empty, &ChartHoverController::changed);
    // Hovering works without x values: the x is kept and listeners are told, but there is nothing
    // to place an indicator on.
    empty.showAtX(3);
    EXPECT_EQ(empty.hoveredX(), 3);
    EXPECT_TRUE(empty.indicatorIndices().empty());
    EXPECT_EQ(emptyChanged.count(), 1);
}

TEST(ChartHoverControllerTest, ADomainValueIsHoveredAtItsEpochMilliseconds)
{
    ChartHoverController controller;
    const common::DateTime at = common::DateTime::local(2024, 5, 1, 12);
    controller.showAtDomainValue(at);
    EXPECT_EQ(controller.hoveredX(), static_cast<double>(at.millisecondsSinceEpoch()));
}

TEST(ChartHoverControllerTest, HidingTwiceNotifiesOnce)
{
    ChartHoverController controller({0, 10});
    controller.showAtXClamped(true, 4);
    // The spy is attached after the hover is shown, so it counts the hides alone.
    QSignalSpy changed(&controller, &ChartHoverController::changed);
    controller.hide();
    controller.hide();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(controller.hoveredX());
    EXPECT_TRUE(controller.indicatorIndices().empty());
    EXPECT_FALSE(controller.clamped());
}

TEST(ChartHoverControllerTest, OnlySeriesWithASpotAtTheSnappedXGetAnIndicator)
{
    ChartHoverController controller({0, 5, 10});
    // 4.4 snaps to 5. Series 0 has it at index 1, series 1 jumps from 0 to 6 and gets none, and
    // the third is empty. In series 3 gaps count, so 5 is at index 4; in series 4 the first of two
    // equal spots wins.
    const std::vector<ChartLineSeries> series{
        seriesAt({0, 5, 10}),
        seriesAt({0, 6, 10}),
        seriesAt({}),
        seriesAt({gap, 1, gap, gap, 5, gap, 8}),
        seriesAt({5, 5, 7}),
    };
    EXPECT_TRUE(controller.resolveIndicatorsForBars(series).empty());
    controller.showAtX(4.4);
    EXPECT_EQ(controller.resolveIndicatorsForBars(series),
              (std::map<int, int>{{0, 1}, {3, 4}, {4, 0}}));

    QSignalSpy changed(&controller, &ChartHoverController::changed);
    // Resolving only computes the map; this call stores it and notifies once.
    controller.updateIndicatorsForBars(series);
    EXPECT_EQ(controller.indicatorIndices(), (std::map<int, int>{{0, 1}, {3, 4}, {4, 0}}));
    EXPECT_EQ(changed.count(), 1);
}

TEST(ChartHoverControllerTest, TheIndicatorToleranceIsRelative)
{
    // At 1.7e12, an offset of 1,000,000 is about 6e-7 of the value and still matches, while
    // 2,000,000 is about 1.2e-6 and does not. A fixed tolerance fit for small x values would
    // reject both.
    const double day = 1.7e12;
    ChartHoverController controller({day, day + 86'400'000});
    controller.showAtX(day);
    const std::vector<ChartLineSeries> series{seriesAt({day + 1'000'000}),
                                              seriesAt({day + 2'000'000})};
    EXPECT_EQ(controller.resolveIndicatorsForBars(series), (std::map<int, int>{{0, 0}}));
}

TEST(ChartHoverControllerTest, IndicatorsAreClearedWithoutAHover)
{
    ChartHoverController controller({0, 5});
    controller.showAtX(5);
    controller.hide();
    // The series has a spot at 5, the x hovered before, so a leftover hover would show up as an
    // indicator.
    controller.updateIndicatorsForBars({seriesAt({0, 5})});
    EXPECT_TRUE(controller.indicatorIndices().empty());
}

} // namespace
} // namespace tavrolo::chart_core
