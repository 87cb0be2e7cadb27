#include "common/date_time.h"
#include "ui_kit/chart_core/chart_axis_label_adapter.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::chart_core {
namespace {

using Adapter = ChartAxisLabelAdapter;
using widget_spec::XAxisType;

// Eight pixels per character, recording what was measured.
struct RecordingMeasure
{
    // The list is shared by pointer, so copies of this object write to the same list. The call
    // operator is const and can still append through it.
    std::shared_ptr<QStringList> seen = std::make_shared<QStringList>();

    double operator()(const QString &text) const
    {
        seen->append(text);
        return 8.0 * static_cast<double>(text.size());
    }
};

// One label per index from 0 to count - 1, all of the same length, with the axis ending at the
// last index.
ChartAxisConfig categoryAxis(int count, int characters)
{
    ChartAxisConfig config{.minX = 0, .maxX = static_cast<double>(count - 1)};
    for (int i = 0; i < count; ++i)
        config.categoryLabels[i] = QString(characters, u'x');
    return config;
}

std::vector<int> labelledIndices(const ChartSideTitles &side, int count)
{
    std::vector<int> labelled;
    for (int i = 0; i < count; ++i) {
        // A label counts as shown when its text is not empty. The range is the same for all
        // indices, as it would be within one drawn axis.
        if (!side.labelBuilder(i, {.min = 0, .max = count - 1.0, .axisPixels = 400}).text.isEmpty())
            labelled.push_back(i);
    }
    return labelled;
}

TEST(ChartAxisLabelLayoutTest, ManyLongCategoriesAreThinnedAndSlanted)
{
    const struct
    {
        double width;
        ChartBottomAxisLayout layout;
        // With 400 pixels, (400 - 44) / 72 leaves room for 4 labels, so 20 categories get a stride
        // of 5. With 1000 pixels the limit is 7 and the stride 3. The last index, 19, is labelled
        // as well, and the stride label just before it, 15 or 18, gives way.
        std::vector<int> labelled;
    } cases[] = {
        {400, {20, 4, 64, true, 5}, {0, 5, 10, 19}},
        {1000, {20, 7, 64, true, 3}, {0, 3, 6, 9, 12, 15, 19}},
    };

    const ChartAxisConfig config = categoryAxis(20, 12);
    for (const auto &c : cases) {
        EXPECT_EQ(
            Adapter::approxBottomLabelWidth(XAxisType::Category, config.categoryLabels, false), 72);
        EXPECT_EQ(Adapter::bottomAxisLayout(c.width, config, {}, XAxisType::Category), c.layout);
        const auto titles =
            Adapter::buildTitles(config, {.chartWidth = c.width, .xAxisType = XAxisType::Category});
        EXPECT_EQ(labelledIndices(titles.bottom, 20), c.labelled);
        EXPECT_EQ(titles.bottom.reservedSize, 64);
        const auto label = titles.bottom.labelBuilder(0, {.min = 0, .max = 19, .axisPixels = 400});
        // Minus a quarter of pi, which is a slant of 45 degrees.
        EXPECT_NEAR(label.angle, -0.7853981633974483, 1e-12);
        EXPECT_EQ(label.offsetY, 20);
        EXPECT_FALSE(label.fitInside);
    }
}

TEST(ChartAxisLabelLayoutTest, YLabelsReserveTheWidthOfTheWidestLabel)
{
    const RecordingMeasure measure;
    const ChartAxisConfig config{.minY = 0, .maxY = 100};
    EXPECT_EQ(Adapter::measuredYAxisSize({}, config, measure), 30); // "100": 24 + 6
    // Both ends are measured, then the one inner tick at 50, since the widest label may be any of
    // them.
    EXPECT_EQ(*measure.seen, (QStringList{"0", "100", "50"}));

    // An endless range has no ticks to measure, so a fixed width is used that depends on the
    // metric: 64 for pace and 50 for the heart rate.
    const ChartAxisConfig unbounded{.minY = 0, .maxY = std::numeric_limits<double>::infinity()};
    EXPECT_EQ(Adapter::measuredYAxisSize(u"running.pace", unbounded, measure), 64);
    EXPECT_EQ(Adapter::measuredYAxisSize(u"heart_rate", unbounded, measure), 50);
    // However wide the labels are measured, the reserved width stops at 120, so that the plot
    // keeps some room.
    EXPECT_EQ(Adapter::measuredYAxisSize({},
                                         ChartAxisConfig{.minY = 0, .maxY = 1e30},
                                         [](const QString &) { return 500.0; }),
              120);
}

TEST(ChartAxisLabelLayoutTest, PerTickTestsHideCrowdedAndOffGridLabels)
{
    // With a step of 20 the grid ticks are 20, 40, 60 and 80. The ends 3 and 97 lie off that grid,
    // so their labels are hidden and the four inner ones stay.
    const ChartTitleMeta offGrid{.min = 3, .max = 97, .axisPixels = 300, .appliedInterval = 20};
    const auto titles = Adapter::buildTitles({.minY = 3, .maxY = 97}, {});
    for (const double end : {3.0, 97.0}) {
        EXPECT_TRUE(Adapter::offGridEdgeLabel(offGrid, end));
        EXPECT_TRUE(titles.left.labelBuilder(end, offGrid).text.isEmpty());
    }
    for (const double inner : {20.0, 40.0, 60.0, 80.0})
        EXPECT_FALSE(titles.left.labelBuilder(inner, offGrid).text.isEmpty()) << inner;

    // Ticks 12 px apart keep every second label and drop both ends.
    const ChartTitleMeta dense{.min = 0, .max = 100, .axisPixels = 120, .appliedInterval = 10};
    EXPECT_TRUE(Adapter::thinnedForHeight(dense, 10));
    EXPECT_FALSE(Adapter::thinnedForHeight(dense, 20));
    EXPECT_TRUE(Adapter::thinnedForHeight(dense, 0));
    EXPECT_TRUE(Adapter::thinnedForHeight(dense, 100));

    // An end 0.3 intervals past the last grid tick crowds it.
    const ChartTitleMeta bottom{.min = 0, .max = 43, .axisPixels = 400, .appliedInterval = 10};
    EXPECT_TRUE(Adapter::crowdsNeighbourTick(bottom, 43));
    EXPECT_FALSE(Adapter::crowdsNeighbourTick(bottom, 0));
    EXPECT_FALSE(Adapter::crowdsNeighbourTick(bottom, 20));
    // The gap between 40 and 43 is 3 / 43 of 400 pixels, about 28. A label needing 60 pixels does
    // not fit there, one needing 5 does.
    EXPECT_TRUE(Adapter::edgeLabelCrowdsPixels(bottom, 43, 60));
    EXPECT_FALSE(Adapter::edgeLabelCrowdsPixels(bottom, 43, 5));
}

TEST(ChartAxisLabelLayoutTest, DateBarsSlantOnlyAcrossANewYear)
{
    const auto millis = [](int year, int month, int day) {
        return static_cast<double>(
            common::DateTime::local(year, month, day).millisecondsSinceEpoch());
    };
    std::vector<double> withinYear;
    std::vector<double> acrossYears;
    for (int i = 0; i < 20; ++i) {
        withinYear.push_back(millis(2024, 1, 1 + i));
        // Twenty days from 20 December 2024 end on 8 January 2025, so the year changes within the
        // range. The other list stays in January 2024.
        acrossYears.push_back(millis(2024, 12, 20) + i * 86'400'000.0);
    }
    const ChartAxisConfig config;
    EXPECT_TRUE(Adapter::rangeWithinOneYear(config, withinYear));
    EXPECT_FALSE(Adapter::rangeWithinOneYear(config, acrossYears));
    EXPECT_FALSE(Adapter::bottomAxisLayout(400, config, withinYear, XAxisType::Date).slanted);
    EXPECT_TRUE(Adapter::bottomAxisLayout(400, config, acrossYears, XAxisType::Date).slanted);
    // The axis range alone does not count as lying within a year when no x values are given.
    EXPECT_FALSE(Adapter::rangeWithinOneYear({.minX = 5, .maxX = 9}, {}));
}

TEST(ChartAxisLabelLayoutTest, SmallRules)
{
    EXPECT_EQ(Adapter::reservedYAxisSize({}), 50);
    // The metric is matched without regard to upper and lower case, so Duration gets the wider
    // size as well.
    EXPECT_EQ(Adapter::reservedYAxisSize(u"training.Duration"), 64);
    EXPECT_EQ(Adapter::bottomReservedSize(false), 34);
    EXPECT_FALSE(Adapter::useSlantedBottomLabels(XAxisType::Week, 3));
    // A single category has no neighbour to collide with and stays level.
    EXPECT_FALSE(Adapter::useSlantedBottomLabels(XAxisType::Category, 1));
    EXPECT_TRUE(Adapter::useSlantedBottomLabels(XAxisType::Hour, 2));
    // Records are counted from 0 to the rounded up maximum: 4.2 becomes 5, which makes 6 items.
    EXPECT_EQ(Adapter::discreteBottomItemCount({.minX = 0, .maxX = 4.2}, {}, XAxisType::Record), 6);
    EXPECT_EQ(Adapter::discreteBottomItemCount({}, {}, XAxisType::Date), 0);
    EXPECT_EQ(Adapter::approxBottomLabelWidth(XAxisType::Category, {{0, "ab"}}, false), 24);
    EXPECT_EQ(Adapter::approxBottomLabelWidth(XAxisType::Date, {}, false), 92);
    EXPECT_EQ(Adapter::computeBottomInterval({}, XAxisType::Date, 4, 5, 5), std::nullopt);
    // The x values are 10 apart, so the step is not made smaller than that, although 7 labels over
    // a range of 24 would allow 4.
    EXPECT_EQ(
        Adapter::computeBottomInterval(std::vector<double>{0, 10, 20}, XAxisType::Date, 7, 0, 24),
        10);
    // Without x values the range is divided by the gaps between the labels: 3 labels have 2 gaps,
    // and 100 / 2 is 50.
    EXPECT_EQ(Adapter::computeBottomInterval({}, XAxisType::Date, 3, 0, 100), 50);
    EXPECT_EQ(Adapter::computeBottomInterval({}, XAxisType::Record, 4, 0, 9), 3);
}

} // namespace
} // namespace tavrolo::chart_core
