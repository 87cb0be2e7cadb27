/*
 * Checks two corrections applied to generated widget specs: adding the date column that sleep and
 * training tables must have, and bringing a chart's own time range in line with that of its query.
 * Small builders produce specs that differ only in the part under test. Each correction is also
 * given specs it must return unchanged.
 */
#include "features/agent/generated_widget_repairs.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

using widget_spec::MetricsQueryData;
using widget_spec::TavroloTimeRange;
using widget_spec::TavroloTimeRangeQuickSelection;
using widget_spec::TavroloWidgetSpecV2;

// A null dataset leaves the field unset, which is a different case from a dataset with an unknown
// name.
TavroloWidgetSpecV2 table(const char *dataset, std::vector<QString> columns)
{
    MetricsQueryData data;
    if (dataset)
        data.dataset = QString::fromLatin1(dataset);
    widget_spec::TablePresentation presentation;
    presentation.columns = std::move(columns);
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("t"), .data = data, .presentation = presentation});
}

TEST(MandatoryDateColumnTest, TablesOverSleepAndTrainingGetTheirDateColumnFirst)
{
    const QString start = QStringLiteral("training.start_time");
    const QString night = QStringLiteral("sleep.calendar_date");
    const QString distance = QStringLiteral("training.distance");

    struct Case
    {
        const char *name;
        TavroloWidgetSpecV2 spec;
        // The exact columns expected afterwards, order included.
        std::vector<QString> columns;
    };

    // A missing date column goes to the front, but one already present keeps its place and is not
    // repeated: {distance, start} stays so. Another column of the same dataset, such as
    // sleep.hr_min, does not count as the date. Dataset names match by exact case, so "Training"
    // gets nothing added.
    const Case cases[] = {
        {"training lacks it", table("training", {distance}), {start, distance}},
        {"training has it later", table("training", {distance, start}), {distance, start}},
        {"sleep lacks it", table("sleep", {}), {night}},
        {"sleep over another sleep column",
         table("sleep", {"sleep.hr_min"}),
         {night, "sleep.hr_min"}},
        {"other dataset", table("activity", {distance}), {distance}},
        {"no dataset", table(nullptr, {distance}), {distance}},
        {"dataset in other case", table("Training", {distance}), {distance}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ensureMandatoryDateColumn(c.spec)
                      .presentation()
                      .as<widget_spec::TablePresentation>()
                      ->columns,
                  c.columns);
    }
    // A spec given nothing but an id has no table to extend and comes back equal.
    const TavroloWidgetSpecV2 value = TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("v")});
    EXPECT_EQ(ensureMandatoryDateColumn(value), value);
}

// The widget's own range is always the past 7 days, so dataRange alone decides whether the two
// conflict; nullopt means the query has no range.
TavroloWidgetSpecV2 withRanges(widget_spec::WidgetPresentation presentation,
                               std::optional<TavroloTimeRange> dataRange)
{
    MetricsQueryData data;
    data.timeRange = dataRange;
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("c"),
         .data = data,
         .presentation = std::move(presentation),
         .timeRange = TavroloTimeRange{.type = TavroloTimeRangeQuickSelection::PastRolling7Days}});
}

TEST(GeneratedTimeRangesTest, AChartTakesItsQuerysOwnRangeWithAWarning)
{
    const TavroloTimeRange year{.type = TavroloTimeRangeQuickSelection::CurrentCalendarYear};
    const TavroloWidgetSpecV2 chart = withRanges(widget_spec::ChartPresentation{}, year);
    tavrolo::testing::LogCapture log;
    const TavroloWidgetSpecV2 aligned =
        normalizeGeneratedWidgetTimeRanges(chart, QStringLiteral("some_tool"));
    EXPECT_EQ(aligned.timeRange(), year);
    EXPECT_EQ(aligned.data(), chart.data());
    // Putting the old range back must give the original chart, which proves that the range was the
    // only change.
    EXPECT_EQ(aligned.copyWith({.timeRange = chart.timeRange()}), chart);
    const QStringList warnings = log.messages(logging::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1);
    // Only the start is compared, because the text goes on with the range values.
    EXPECT_TRUE(warnings.front().startsWith(
        QStringLiteral("some_tool: Found conflicting chart time ranges; aligning widget.timeRange "
                       "to data.timeRange. widget.timeRange=")));

    // Nothing to align in these: equal ranges, a query without a range, and a stat card, which
    // keeps its range even though the query's differs.
    const TavroloWidgetSpecV2 unchanged[] = {
        withRanges(widget_spec::ChartPresentation{}, chart.timeRange()),
        withRanges(widget_spec::ChartPresentation{}, std::nullopt),
        withRanges(widget_spec::StatCardPresentation{}, year),
    };
    for (const TavroloWidgetSpecV2 &widget : unchanged)
        EXPECT_EQ(normalizeGeneratedWidgetTimeRanges(widget, QStringLiteral("x")), widget);
    // Still the one warning from the first chart, so the unchanged widgets logged none.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 1);
}

} // namespace
} // namespace tavrolo::agent
