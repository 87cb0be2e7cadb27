/*
 * Covers the training load chart in two layers: the model functions that compute ticks, scale, bar
 * and tooltip positions, and the card widget that uses such geometry for hover and layout. The
 * model tests pass a size and points and compare plain numbers. The card tests resize a widget and
 * read back its plot area, label indices and tooltip rectangle, so they also cover the padding
 * that the card takes off its width. A helper supplies consecutive days for both.
 */
#include "screens/training/charts/training_load_chart_card.h"
#include "screens/training/charts/training_load_chart_model.h"
#include "support/themed_test.h"

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

// The load rises by one a day, so the last day has the highest load: five days from 50 end at 54.
// Up to 31 days stay within the month.
std::vector<TrainingLoadChartPoint> days(int count, double load = 50)
{
    std::vector<TrainingLoadChartPoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({.date = common::DateTime::local(2024, 5, 1 + i),
                          .load = load + i,
                          .shortTerm = 40,
                          .longTerm = 30});
    }
    return points;
}

TEST(TrainingLoadChartModelTest, TickAndDateLabelIndices)
{
    EXPECT_EQ(trainingLoadTickIndices(10), (std::vector{0, 3, 6, 9}));
    EXPECT_EQ(trainingLoadTickIndices(4), (std::vector{0, 1, 2, 3}));
    EXPECT_EQ(trainingLoadTickIndices(3), (std::vector{0, 1, 2}));

    // The limits are 56 px for a label: three need 168 and four need 224. One pixel less drops the
    // inner labels and keeps the two ends, which stay even when 50 px is too narrow for both.
    const struct
    {
        int count;
        double width;
        std::vector<int> shown;
    } cases[] = {
        {2, 50, {0, 1}},
        {3, 168, {0, 1, 2}},
        {3, 167, {0, 2}},
        {10, 223, {0, 9}},
        {10, 224, {0, 3, 6, 9}},
        {10, 900, {0, 3, 6, 9}},
    };

    for (const auto &one : cases) {
        SCOPED_TRACE(one.width);
        EXPECT_EQ(trainingLoadDateLabelIndices(one.count, one.width), one.shown);
    }
}

TEST(TrainingLoadChartModelTest, ScaleAndBars)
{
    const auto points = days(5);
    // The plot is 10 px smaller than the given size in both directions. The first point sits at x
    // = 4 and the last at 4 + 400, and the baseline is 4 px above the bottom edge.
    const auto plot = trainingLoadPlot(points, {410, 110});
    EXPECT_EQ(plot.w, 400);
    EXPECT_EQ(plot.h, 100);
    EXPECT_DOUBLE_EQ(plot.scaleTop, 54 * 1.15);
    EXPECT_EQ(plot.xAt(0), 4);
    EXPECT_EQ(plot.xAt(4), 404);
    EXPECT_EQ(plot.baseline(), 106);
    EXPECT_EQ(plot.barWidth(), 10) << "65 % of 100 px is capped at 10";

    // Nothing above 0: the top is 1.15; a bar of 0 is flat, a negative one hangs below.
    std::vector<TrainingLoadChartPoint> flat{{.load = 0}, {.load = -0.5}};
    // A width of 14 leaves 4 px for a single step between two days, and 65 % of that is 2.6, below
    // the cap.
    const auto low = trainingLoadPlot(flat, {14, 110});
    EXPECT_DOUBLE_EQ(low.scaleTop, 1.15);
    EXPECT_DOUBLE_EQ(low.barWidth(), 2.6);
    EXPECT_EQ(low.barRect(0, 0).height(), 0);
    const QRectF below = low.barRect(1, -0.5);
    EXPECT_EQ(below.top(), low.baseline());
    EXPECT_GT(below.bottom(), low.baseline());

    // A width of 10 leaves no room after the insets, and a single day has no step between points,
    // so neither can be drawn.
    EXPECT_FALSE(trainingLoadPlot(points, {10, 110}).isDrawable());
    EXPECT_FALSE(trainingLoadPlot(days(1), {400, 110}).isDrawable());
}

TEST(TrainingLoadChartModelTest, HoverAndTooltipPlacement)
{
    const auto plot = trainingLoadPlot(days(10), {400, 120});
    // Positions outside the plot snap to the nearest end. Ten days over 390 px are 43.3 px apart,
    // so x = 200 is just past the midpoint of days 4 and 5 and picks 5.
    const std::pair<double, int> hovers[] = {
        {-20, 0}, {2, 0}, {4, 0}, {200, 5}, {398, 9}, {900, 9}};
    for (const auto &[x, index] : hovers) {
        SCOPED_TRACE(x);
        EXPECT_EQ(plot.hoverIndexAt(x, 400), index);
    }
    // The wanted position is 84 px left of the point, which for day 0 would be negative and is
    // held at 0. When the box is wider than the plot, the left limit wins over the right one.
    EXPECT_EQ(plot.tooltipLeft(0, 400), 0);
    EXPECT_DOUBLE_EQ(plot.tooltipLeft(4, 400), plot.xAt(4) - 84);
    EXPECT_EQ(plot.tooltipLeft(9, 400) + trainingLoadTooltipWidth, 400) << "ends at the edge";
    EXPECT_EQ(plot.tooltipLeft(9, 120), 0) << "a narrow plot keeps it at the left";
}

TEST(TrainingLoadChartModelTest, LabelsAreSpreadEdgeToEdge)
{
    const std::vector<double> widths{30, 40, 30};
    // The widths take 100 of 200 px, which leaves two gaps of 50: the second label starts at 30 +
    // 50 and the third at 80 + 40 + 50.
    EXPECT_EQ(spreadLabelLefts(widths, 200), (std::vector<double>{0, 80, 170}));
    EXPECT_TRUE(spreadLabelLefts({}, 200).empty());
}

TEST(TrainingLoadChartModelTest, PastelMixesTowardSurfaceThenText)
{
    const QColor mixed =
        pastelAccent(QColor(255, 0, 0), QColor(0, 0, 0), QColor(255, 255, 255), true);
    // Red × 0.8 toward black, then 16 % toward white.
    EXPECT_NEAR(mixed.redF(), 0.8 * 0.84 + 0.16, 1e-3);
    EXPECT_NEAR(mixed.greenF(), 0.16, 1e-3);
}

using TrainingLoadChartCardTest = tavrolo::testing::ThemedTest;

TEST_F(TrainingLoadChartCardTest, FewerThanTwoDaysShowOnlyTheMessage)
{
    for (const int count : {0, 1}) {
        TrainingLoadChartCard card({.title = QStringLiteral("Training load"),
                                    .points = days(count),
                                    .loadLabel = QStringLiteral("Load")});
        EXPECT_TRUE(card.showsMessage());
        EXPECT_TRUE(card.dateLabelIndices().empty());
        EXPECT_TRUE(card.findChildren<QWidget *>().isEmpty()) << "no legend";
    }
}

TEST_F(TrainingLoadChartCardTest, TheHoverCardStaysInsideThePlot)
{
    TrainingLoadChartCard card({.title = QStringLiteral("Training load"),
                                .points = days(10),
                                .loadLabel = QStringLiteral("Load"),
                                .shortTermLabel = QStringLiteral("ATL 7d"),
                                .longTermLabel = QStringLiteral("CTL 42d"),
                                .compact = true});
    // 239 px less the compact padding of 8 on both sides gives a plot of 223 px, one short of what
    // four date labels need.
    card.resize(239, card.sizeHint().height());
    const QRectF plot = card.plotArea();
    EXPECT_EQ(plot.left(), 8) << "compact padding";
    EXPECT_EQ(card.dateLabelIndices(), (std::vector{0, 9}))
        << "a row under 224 px names only the ends";
    EXPECT_FALSE(card.tooltipRect());

    card.hoverAt(plot.width());
    EXPECT_EQ(card.hoverIndex(), 9);
    const auto box = card.tooltipRect();
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->right(), plot.right());
    EXPECT_EQ(box->top(), plot.top() + 6);

    // Fewer days keep the stale hover but draw no card for it.
    card.setPoints(days(5));
    EXPECT_EQ(card.hoverIndex(), 9);
    EXPECT_FALSE(card.tooltipRect());
    card.clearHover();
    EXPECT_FALSE(card.hoverIndex());
}

TEST_F(TrainingLoadChartCardTest, EmbeddedCardsHaveNoFrameAndCompactOnesNoLegend)
{
    TrainingLoadChartCard embedded({.points = days(4), .embedded = true});
    // Embedding reduces the padding to 2 px but keeps the legend, which is the one child widget.
    embedded.resize(300, 10);
    EXPECT_EQ(embedded.plotArea().left(), 2);
    EXPECT_EQ(embedded.findChildren<QWidget *>().size(), 1) << "the legend";
    TrainingLoadChartCard compact({.points = days(4), .compact = true});
    EXPECT_TRUE(compact.findChildren<QWidget *>().isEmpty());
}

} // namespace
} // namespace tavrolo::training_charts
