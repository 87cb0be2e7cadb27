/*
 * Checks the trend chart of a section's efforts, first the functions that turn efforts into
 * points, ranges, layers and tooltips, then the widget built on them. Efforts are numbered from 1
 * along the x axis, and durations and heart rates are drawn as two layers with y ranges of their
 * own. Both layers have to agree on the x range and the plot rectangle, or a heart rate would not
 * stand over the effort it belongs to.
 */
#include "screens/routes/ui/section_trend_chart.h"
#include "support/themed_test.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas.h"

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using database::SectionEffort;

// Sets just the two values the trend reads here; nullopt stands for an effort without that
// measurement.
SectionEffort timed(std::optional<std::int64_t> seconds, std::optional<std::int64_t> hr)
{
    SectionEffort effort;
    effort.durationSeconds = seconds;
    effort.hrAverage = hr;
    return effort;
}

const TrendLook look{.seriesColor = {0xFF2563EB}, .textColor = {0xFF000000}};

TEST(SectionTrendModel, PointsAndRanges)
{
    const std::vector<SectionEffort> efforts{timed(300, 150), timed(400, std::nullopt)};
    EXPECT_EQ(trendDurationPoints(efforts), (std::vector<TrendPoint>{{1, 300}, {2, 400}}));
    // An effort without a heart rate is drawn at 0 and pulls that layer's range down.
    const auto heartRates = trendHeartRatePoints(efforts);
    EXPECT_EQ(heartRates, (std::vector<TrendPoint>{{1, 150}, {2, 0}}));
    // The expected ranges fit a margin of a tenth of the span plus one on both sides. Here 0 to
    // 150 gives 15 + 1, so -16 to 166; 300 to 400 gives 289 to 411. The plus one keeps a single
    // value such as 305 from having a range of zero height.
    EXPECT_EQ(trendYRange(heartRates), (TrendRange{-16, 166}));
    // Without a single heart rate the result is empty and not a row of zeros, which lets the chart
    // drop the layer.
    EXPECT_TRUE(trendHeartRatePoints({timed(300, std::nullopt)}).empty());
    EXPECT_EQ(trendDurationPoints({timed(std::nullopt, 1)}), (std::vector<TrendPoint>{{1, 0}}));

    EXPECT_EQ(trendYRange(trendDurationPoints(efforts)), (TrendRange{289, 411}));
    EXPECT_EQ(trendXRange(trendDurationPoints(efforts)), (TrendRange{0.5, 2.5}));
    const std::vector<TrendPoint> one{{1, 305}};
    EXPECT_EQ(trendXRange(one), (TrendRange{0.5, 1.5}));
    EXPECT_EQ(trendYRange(one), (TrendRange{304, 306}));
}

TEST(SectionTrendModel, LayersShareOnePlot)
{
    const std::vector<TrendPoint> durations{{1, 300}, {2, 400}};
    const std::vector<TrendPoint> heartRates{{1, 150}, {2, 160}};
    const QSizeF size(600, 200);
    const auto duration = trendDurationLayer(durations, true, look);
    // The heart rate layer is given the durations' x range and does not work out its own.
    const auto heartRate = trendHeartRateLayer(heartRates, trendXRange(durations), look);
    const QRectF plot = chart_core::chartPlotRect(size, duration.titles, duration.padding);
    EXPECT_EQ(plot, chart_core::chartPlotRect(size, heartRate.titles, heartRate.padding));
    EXPECT_EQ(plot, QRectF(44, 0, 600 - 44 - 40, 200 - 28 - 24));
    EXPECT_EQ(heartRate.minX, duration.minX);
    EXPECT_EQ(heartRate.maxX, duration.maxX);
    EXPECT_EQ(heartRate.lineSeries.front().color, trendHeartRateColor);
    EXPECT_FALSE(heartRate.titles.bottom.shown);

    // Without a heart rate layer the 40 kept free on the right is given back, so the plot reaches
    // the full width of 600.
    const auto alone = trendDurationLayer(durations, false, look);
    EXPECT_EQ(chart_core::chartPlotRect(size, alone.titles, alone.padding).right(), 600);
    EXPECT_EQ(alone.titles.bottom.labelBuilder(2.0, {}).text, QStringLiteral("2"));
}

TEST(SectionTrendModel, Tooltips)
{
    const std::vector<TrendPoint> durations{{1, 300}, {2, 305}, {3, 400}};
    const std::vector<TrendPoint> heartRates{{1, 150}, {2, 0}, {3, 161}};
    EXPECT_FALSE(trendTooltip(durations, heartRates, std::nullopt, look.seriesColor));

    const auto card = trendTooltip(durations, heartRates, 2.0, look.seriesColor);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title, QStringLiteral("Effort #2"));
    ASSERT_EQ(card->entries.size(), 2U);
    EXPECT_EQ(card->entries[0].label, QStringLiteral("Duration"));
    EXPECT_EQ(card->entries[0].value, QStringLiteral("305.0 s"));
    EXPECT_EQ(card->entries[1].value, QStringLiteral("0 bpm"));

    // Halfway between two efforts the earlier one wins.
    const auto between = trendTooltip(durations, {}, 2.5, look.seriesColor);
    ASSERT_EQ(between->entries.size(), 1U);
    EXPECT_EQ(between->entries[0].value, QStringLiteral("305.0 s"));
}

class SectionTrendChartTest : public tavrolo::testing::ThemedTest
{};

TEST_F(SectionTrendChartTest, OneLayerWithoutHeartRatesAndAHoverThatStays)
{
    SectionTrendChart chart({{1, 300}, {2, 400}}, {}, QColor(0x25, 0x63, 0xEB));
    chart.resize(600, 200);
    ASSERT_EQ(chart.layers().size(), 1U);

    // The hover is set before the points change. It must stay on effort 2 while a third effort and
    // the second layer arrive, and 2.9 must then snap to the new point at 3.
    chart.hoverController().showAtX(2);
    chart.setPoints({{1, 300}, {2, 400}, {3, 350}}, {{1, 150}, {2, 151}, {3, 152}});
    EXPECT_EQ(chart.layers().size(), 2U);
    EXPECT_EQ(chart.hoverController().hoveredX(), 2.0);
    EXPECT_EQ(chart.hoverController().nearestXValue(2.9), 3.0);
    EXPECT_EQ(chart.tooltipLines()->entries.size(), 2U);
}

} // namespace
} // namespace tavrolo::routes
