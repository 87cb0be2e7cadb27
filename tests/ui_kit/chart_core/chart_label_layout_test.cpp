#include "ui_kit/chart_core/chart_label_layout.h"

#include "ui_kit/chart_core/chart_canvas_data.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

// The canvas chooses fewer ticks on a short axis: the efficiency trend's 30-px plot gets one
// interval, not four labels 8 px apart.
TEST(ChartLabelLayout, AnAxisChoosesNoMoreTicksThanItHasRoomFor)
{
    const struct
    {
        double min, max, pixels;
        bool vertical;
        double interval;
    } cases[] = {
        {0, 3, 30, true, 5},       // a short plot: one nice interval over the range
        {0, 3, 120, true, 1},      // room for four
        {0, 3, 60, true, 2},       // room for two
        {0, 1000, 400, true, 500}, // four at most, on a nice step
        {0, 100, 100, false, 100}, // one date's width
        {0, 100, 300, false, 50},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.max << " over " << c.pixels);
        EXPECT_DOUBLE_EQ(chartSideInterval({}, c.min, c.max, c.pixels, c.vertical), c.interval);
    }
    EXPECT_DOUBLE_EQ(chartSideInterval({.interval = 0.5}, 0, 3, 30, true), 0.5) << "its own";
}

// Labels that would meet are left out, the ends first kept: "30.68" at the top never stands
// on "1000", and a slanted date never on its neighbour.
TEST(ChartLabelLayout, NoTwoDrawnLabelsComeCloserThanTheSpacing)
{
    const struct
    {
        const char *name;
        std::vector<ChartLabelSpan> spans;
        std::vector<std::size_t> kept;
    } cases[] = {
        {"apart", {{0, 10}, {30, 10}, {60, 10}}, {0, 1, 2}},
        {"an end meets its neighbour", {{0, 14}, {40, 14}, {80, 14}, {90, 14}}, {0, 1, 3}},
        {"crowded", {{0, 14}, {8, 14}, {16, 14}, {24, 14}, {32, 14}}, {0, 4}},
        {"every other one", {{0, 14}, {10, 14}, {20, 14}, {30, 14}, {40, 14}}, {0, 2, 4}},
        {"one", {{5, 10}}, {0}},
        {"none", {}, {}},
        {"both ends on each other", {{0, 14}, {6, 14}}, {0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto kept = nonOverlappingLabels(c.spans);
        EXPECT_EQ(kept, c.kept);
        for (std::size_t i = 1; i < kept.size(); ++i) {
            const auto &a = c.spans[kept[i - 1]];
            const auto &b = c.spans[kept[i]];
            EXPECT_GE(std::abs(a.center - b.center), (a.extent + b.extent) / 2 + labelSpacing);
        }
    }
}

// The last x label of a chart reaching its right edge moves in whole ("506:2" was "506:26").
TEST(ChartLabelLayout, ALabelAtAnEndMovesInsideTheWidget)
{
    EXPECT_DOUBLE_EQ(clampedLabelCenter(495, 40, 0, 500), 480);
    EXPECT_DOUBLE_EQ(clampedLabelCenter(5, 40, 0, 500), 20);
    EXPECT_DOUBLE_EQ(clampedLabelCenter(250, 40, 0, 500), 250);
    EXPECT_DOUBLE_EQ(clampedLabelCenter(10, 600, 0, 500), 250);
}

// The y labels' side grows to the widest label: "20000" is not cut to "0000" at the left.
TEST(ChartLabelLayout, TheVerticalSidesMakeRoomForTheirWidestLabel)
{
    ChartAxisTitles titles;
    titles.left = {.shown = true,
                   .reservedSize = 22,
                   .labelBuilder = [](double value, const ChartTitleMeta &) {
                       return ChartAxisLabel{.text = QString::number(value, 'f', 0)};
                   }};
    titles.bottom = {.shown = true, .reservedSize = 30};
    const auto measure = [](const QString &text) { return 7.0 * text.size(); };
    const ChartAxisTitles fitted =
        fittedChartTitles(titles, QSizeF(400, 200), {}, 0, 40000, measure);
    // 40000 is five figures of 7 px, with the gap to the plot.
    EXPECT_GE(fitted.left.reservedSize, 35 + 4);
    EXPECT_EQ(fitted.bottom.reservedSize, 30) << "the bottom keeps its own";
    // A side wide enough already keeps its size; a hidden side stays as it was.
    titles.left.reservedSize = 80;
    EXPECT_EQ(fittedChartTitles(titles, QSizeF(400, 200), {}, 0, 40000, measure).left.reservedSize,
              80);
    titles.left.shown = false;
    titles.left.reservedSize = 10;
    EXPECT_EQ(fittedChartTitles(titles, QSizeF(400, 200), {}, 0, 40000, measure).left.reservedSize,
              10);
}

} // namespace
} // namespace tavrolo::chart_core
