/*
 * Checks the plain functions behind the picker: which metrics are offered, how they are filtered
 * and grouped into rows, and how highlight and scroll positions are worked out. Rows do not hold
 * metrics but indexes into the filtered list, so both must come from the same call. Keyboard
 * movement works on displayed positions, which differ from those indexes as soon as a metric of
 * the second group sorts before one of the first.
 */
#include "screens/common_components/metric_picker/metric_picker_rows.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "picker_fixtures.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_picker {
namespace {

/// Each row as text: "# title" for headers ("-# title" with a divider), the variable for
/// metrics ("variable*" with the badge).
QStringList rowTexts(const std::vector<TavroloQuerableMetric> &filtered)
{
    QStringList texts;
    // Turning rows into short texts lets a test compare order, headers, dividers and badges in a
    // single comparison.
    for (const PickerRow &row : buildPickerRows(filtered)) {
        if (row.kind == PickerRowKind::Header)
            texts << (row.dividerAbove ? QStringLiteral("-# ") : QStringLiteral("# ")) + row.title;
        else
            texts << filtered[static_cast<std::size_t>(row.metricIndex)].variable
                         + (row.showBadge ? QStringLiteral("*") : QString());
    }
    return texts;
}

TEST(MetricPickerRowsTest, GroupsByPartCountAndCustomPrefix)
{
    // Two parts belong to all sources and three to an integration. A custom prefix overrides the
    // count, even with a leading blank or a capital letter, but it needs a second part: custom
    // alone has no group, like any other single word.
    const std::pair<const char *, std::optional<MetricGroup>> cases[] = {
        {"training.distance", MetricGroup::AllSources},
        {"garmin.training.distance", MetricGroup::ByIntegration},
        {"custom.my_load", MetricGroup::ByIntegration},
        {" Custom.x", MetricGroup::ByIntegration},
        {"custom", std::nullopt},
        {"distance", std::nullopt},
    };
    for (const auto &[variable, group] : cases) {
        SCOPED_TRACE(variable);
        EXPECT_EQ(metricGroupOf(QString::fromUtf8(variable)), group);
    }
}

TEST(MetricPickerRowsTest, ListsEachNonEmptyGroupUnderItsHeader)
{
    struct Case
    {
        const char *name;
        std::vector<TavroloQuerableMetric> filtered;
        QStringList expected;
    };

    // In the first case lonely has no dot, so it belongs to no group and gets no row. The divider
    // appears only when the integration header follows another group, which is why the second case
    // starts without one.
    const Case cases[] = {
        {"both groups",
         {pickerMetric("custom.my_load"),
          pickerMetric("garmin.training.distance", "", true),
          pickerMetric("sleep.score", "", true),
          pickerMetric("training.distance"),
          pickerMetric("lonely")},
         {"# All Sources",
          "sleep.score*",
          "training.distance",
          "-# By Integration",
          "custom.my_load",
          "garmin.training.distance"}},
        {"only integrations",
         {pickerMetric("custom.my_load"), pickerMetric("polar.sleep.score")},
         {"# By Integration", "custom.my_load", "polar.sleep.score"}},
        {"only all sources", {pickerMetric("sleep.score")}, {"# All Sources", "sleep.score"}},
        {"nothing", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowTexts(c.filtered), c.expected);
    }
}

TEST(MetricPickerRowsTest, DisplayedOrderPutsTheFirstGroupFirst)
{
    const std::vector<TavroloQuerableMetric> filtered{
        pickerMetric("custom.a"), pickerMetric("sleep.b"), pickerMetric("training.c")};
    // The entry custom.a has index 0 but is in the second group, so indexes 1 and 2 are displayed
    // before it.
    EXPECT_EQ(displayedMetricOrder(buildPickerRows(filtered)), (std::vector<int>{1, 2, 0}));
}

TEST(MetricPickerRowsTest, ArrowKeysWrapAroundTheMetricRows)
{
    struct Case
    {
        int highlight, count;
        HighlightMove move;
        int expected;
    };

    // Up from -1 needs its own care: plain wrapping would give (-1 - 1 + 3) % 3 = 1, but the last
    // row, 2, is wanted. With a count of 0 there is no row to go to, and the result stays -1.
    const Case cases[] = {
        {-1, 3, HighlightMove::Down, 0},
        {0, 3, HighlightMove::Down, 1},
        {2, 3, HighlightMove::Down, 0},
        {-1, 3, HighlightMove::Up, 2},
        {0, 3, HighlightMove::Up, 2},
        {2, 3, HighlightMove::Up, 1},
        {-1, 0, HighlightMove::Down, -1},
        {-1, 0, HighlightMove::Up, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.highlight << " of " << c.count);
        EXPECT_EQ(moveHighlight(c.highlight, c.count, c.move), c.expected);
    }
}

TEST(MetricPickerRowsTest, SubstringFilterKeepsVariableOrDescriptionMatchesSortedByVariable)
{
    // Only sleep.score matches through its description, where HRV contains hr. It stands after
    // training.hr_max here but must come out first, which shows the sorting.
    const std::vector<TavroloQuerableMetric> metrics{pickerMetric("training.hr_max"),
                                                     pickerMetric("body.weight", "Weight"),
                                                     pickerMetric("sleep.score", "Rests and HRV"),
                                                     pickerMetric("activity.steps")};
    QStringList kept;
    for (const auto &metric : filterMetricsBySubstring(metrics, QStringLiteral("Hr")))
        kept << metric.variable;
    EXPECT_EQ(kept, (QStringList{"sleep.score", "training.hr_max"}));
    // An empty query keeps all metrics.
    EXPECT_EQ(filterMetricsBySubstring(metrics, QString()).size(), 4u);
    // The blank at the end is part of the search text, so hr_max does not match.
    EXPECT_TRUE(filterMetricsBySubstring(metrics, QStringLiteral("hr_max ")).empty());
}

TEST(MetricPickerRowsTest, RecentKeysResolveInStoredOrderAndDropUnknownOnes)
{
    const std::vector<TavroloQuerableMetric> metrics{pickerMetric("a.b"), pickerMetric("c.d")};
    QStringList resolved;
    // The result follows the stored keys, not the metric list, so c.d comes first. The unknown key
    // is skipped without leaving a gap.
    for (const auto &metric : resolveRecentMetrics({"c.d", "gone.x", "a.b"}, metrics))
        resolved << metric.variable;
    EXPECT_EQ(resolved, (QStringList{"c.d", "a.b"}));
}

TEST(MetricPickerRowsTest, OffersDataMetricsThenLoadedThenTheCatalogue)
{
    const std::vector<TavroloQuerableMetric> withData{pickerMetric("a.b")};
    const std::vector<TavroloQuerableMetric> loaded{pickerMetric("a.b"), pickerMetric("c.d")};
    const std::vector<TavroloQuerableMetric> none;
    // Metrics with data win even when more are loaded: one is offered, not two.
    EXPECT_EQ(offeredMetrics(&withData, &loaded).size(), 1u);
    // An empty list counts as missing, just like a null pointer, so the next source is used.
    EXPECT_EQ(offeredMetrics(&none, &loaded).size(), 2u);
    EXPECT_EQ(offeredMetrics(&none, &none).size(),
              metric_query::kQueryableMetrics().entries().size());
    EXPECT_EQ(offeredMetrics(nullptr, nullptr).size(),
              metric_query::kQueryableMetrics().entries().size());
}

TEST(MetricPickerRowsTest, SelectedVariableScrollsToItsPositionTimesTheRowHeight)
{
    const std::vector<TavroloQuerableMetric> filtered{
        pickerMetric("a.a"), pickerMetric("b.b"), pickerMetric("c.c")};
    // The entry c.c has index 2, and 2 rows of 40 give 80. A variable that is not in the list
    // gives no offset, not 0, so the caller can tell it from the first row.
    EXPECT_EQ(selectedScrollOffset(filtered, QStringLiteral("c.c")), 80);
    EXPECT_EQ(selectedScrollOffset(filtered, QStringLiteral("x.x")), std::nullopt);
}

TEST(MetricPickerRowsTest, OnlyNarrowRowsWithADescriptionEndInTheInfoIcon)
{
    // The row starts at y 80 so that an icon placed without the row's own offset would be noticed.
    // The 16 wide icon ends 12 before the right edge, 300 - 12 - 16 = 272, and is centred in the
    // height, 80 + (40 - 16) / 2 = 92.
    const QRectF row(0, 80, 300, 40);

    const struct
    {
        bool narrow;
        const char *description;
        std::optional<QRectF> icon;
    } cases[] = {
        {true, "Average heart rate", QRectF(272, 92, 16, 16)},
        {true, "", std::nullopt},
        {false, "Average heart rate", std::nullopt},
    };

    // Either condition alone gives no box: a narrow row without a description has nothing to
    // explain, and a wide row gets no icon even with one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(infoIconBox(row, c.narrow, QString::fromUtf8(c.description)), c.icon);
    }
}

} // namespace
} // namespace tavrolo::metric_picker
