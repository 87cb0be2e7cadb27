/*
 * Follows a query value from rows to screen state. textQueryResultFromRows adds the values up per
 * day, week or month, reduces those sums by the calculation type and counts the values;
 * queryValueInputs turns that into what the tile shows. TextQueryWidgetController does this with
 * the rows it fetches, here from FakeWidgetQuery, and QueryValueWidgetStateNotifier mirrors the
 * controller registered under its spec's id, so that one has to exist first. TextQueryEditorState
 * needs neither and emits a new spec for an accepted edit.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/query_widgets/query/query_value_result.h"
#include "screens/common_components/query_widgets/query/query_value_widget_state_notifier.h"
#include "screens/common_components/query_widgets/query/query_value_with_query.h"
#include "screens/common_components/query_widgets/query/text_query_editor_state.h"
#include "screens/common_components/query_widgets/query/text_query_widget_controller.h"
#include "tests/screens/common_components/query_widgets/fake_widget_query.h"
#include "tests/support/await_task.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_time.h"
#include "ui_kit/content_widgets/progress_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::query_widgets {
namespace {

using common::DateTime;
using content_widgets::QueryValueMetric;
using metric_query::MetricQueryParameters;
using metric_query::Row;
using metric_query::Rows;
using testing::FakeWidgetQuery;
using widget_spec::CalculationTimeType;
using widget_spec::CalculationType;
using widget_spec::TavroloWidgetSpecV2;

const QString valueDistance = QStringLiteral("training.distance");

Row at(const DateTime &time, metric_query::Value value)
{
    return Row{{"training.start_time", time}, {valueDistance, std::move(value)}};
}

/// 5 and 3 on 3 March, 4 on 4 March.
Rows twoDays()
{
    // The day sums are 8 and 4. Their average, minimum and maximum (6, 4, 8) differ from those of
    // the raw values (4, 3, 5), so a reduction that skips the daily step is caught.
    return {at(DateTime::local(2025, 3, 3, 8), 5),
            at(DateTime::local(2025, 3, 3, 18), 3),
            at(DateTime::local(2025, 3, 4, 9), 4)};
}

graph::TextQueryVariableResult resultOf(const Rows &rows,
                                        CalculationType type,
                                        CalculationTimeType time = CalculationTimeType::Daily)
{
    return textQueryResultFromRows(rows, {.metric = valueDistance, .type = type, .timeType = time});
}

TEST(QueryValueResult, DaySumsAreReducedByTheCalculationType)
{
    const struct
    {
        CalculationType type;
        double expected;
    } cases[] = {{CalculationType::Sum, 12},
                 {CalculationType::Average, 6},
                 {CalculationType::Min, 4},
                 {CalculationType::Max, 8},
                 {CalculationType::Cumulative, 12}};

    for (const auto &c : cases) {
        const auto result = resultOf(twoDays(), c.type);
        EXPECT_DOUBLE_EQ(result.resultValue, c.expected) << widget_spec::enumName(c.type);
        // Counts the values read, not the two days they fall into.
        EXPECT_EQ(result.itemCountForResult, 3);
    }
}

// Three ways of having nothing: no rows, a row without the metric's column and a row with an empty
// value. The calculation types must all give a plain 0, Min and Max too.
TEST(QueryValueResult, NoRowsOrNoValuesGiveZeroFromZeroValues)
{
    const Rows withoutValues = {Row{{"training.start_time", DateTime::local(2025, 3, 3)}},
                                at(DateTime::local(2025, 3, 4), metric_query::Value())};
    for (const Rows &rows : {Rows{}, withoutValues})
        for (const CalculationType type : widget_spec::enumValues<CalculationType>()) {
            const auto result = resultOf(rows, type);
            EXPECT_EQ(result.resultValue, 0.0);
            EXPECT_EQ(result.itemCountForResult, 0);
        }
}

// A result of 0 could be a true total, so the tile's value stays empty when no value was counted.
// With data the text counts values, 3, although the average was taken over two day sums.
TEST(QueryValueResult, TheTileShowsNoDataRatherThanTheZeroOfNoValues)
{
    const QueryValueMetric metric{.metric = valueDistance, .type = CalculationType::Average};
    const auto none = queryValueInputs(resultOf({}, CalculationType::Average), metric, {}, false);
    EXPECT_FALSE(none.value.has_value());
    EXPECT_EQ(content_widgets::queryValueCountText(none.value, none.count),
              QStringLiteral("No data in this range"));

    const auto some =
        queryValueInputs(resultOf(twoDays(), CalculationType::Average), metric, {}, false);
    ASSERT_TRUE(some.value.has_value());
    EXPECT_EQ(content_widgets::queryValueCountText(some.value, some.count),
              QStringLiteral("3 values"));
}

// 3 March gives 10, to which the text adds nothing; 4 March gives 60 + 30.5 from the map, whose
// own text entry is passed over. That makes 100.5, and the map counts as one value, so the count
// is 3.
TEST(QueryValueResult, TextsCountButAddNothingAndMapsAddTheirNumbers)
{
    metric_query::Row zones{{"z1", 60}, {"z2", 30.5}, {"label", "x"}};
    const Rows rows = {at(DateTime::local(2025, 3, 3, 8), "n/a"),
                       at(DateTime::local(2025, 3, 3, 9), 10),
                       at(DateTime::local(2025, 3, 4, 9), zones)};
    const auto result = resultOf(rows, CalculationType::Sum);
    EXPECT_DOUBLE_EQ(result.resultValue, 100.5);
    EXPECT_EQ(result.itemCountForResult, 3);
}

// Max exposes the grouping: 1 and 2 give 2 when they lie in separate weeks and 3 when one week
// holds both. Sunday 9 and Monday 10 March are split, Monday 10 and Sunday 16 March are not.
TEST(QueryValueResult, WeeksStartOnMondayAndMonthsOnTheFirst)
{
    // 9 March 2025 is a Sunday.
    const Rows sundayMonday = {at(DateTime::local(2025, 3, 9, 20), 1),
                               at(DateTime::local(2025, 3, 10, 7), 2)};
    EXPECT_DOUBLE_EQ(
        resultOf(sundayMonday, CalculationType::Max, CalculationTimeType::Weekly).resultValue, 2);
    const Rows mondaySunday = {at(DateTime::local(2025, 3, 10, 7), 1),
                               at(DateTime::local(2025, 3, 16, 22), 2)};
    EXPECT_DOUBLE_EQ(
        resultOf(mondaySunday, CalculationType::Max, CalculationTimeType::Weekly).resultValue, 3);
    // February sums to 1 and March to 2 + 4 = 6, so the average over months is 3.5; over the three
    // values it would be 7 / 3.
    const Rows twoMonths = {at(DateTime::local(2025, 2, 28, 7), 1),
                            at(DateTime::local(2025, 3, 1, 7), 2),
                            at(DateTime::local(2025, 3, 31, 7), 4)};
    EXPECT_DOUBLE_EQ(
        resultOf(twoMonths, CalculationType::Average, CalculationTimeType::Monthly).resultValue,
        3.5);
}

TEST(QueryValueResult, ARowWithoutDateFailsAndListReductionsSkipNonFiniteEntries)
{
    EXPECT_THROW((void)resultOf({Row{{valueDistance, 5}}}, CalculationType::Sum),
                 std::runtime_error);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Leaves 4 and 2 to work with. When no finite entry is left, or the list is empty, the
    // reductions below answer 0 instead of NaN or infinity.
    const std::vector<double> values{4, nan, 2, inf};
    EXPECT_EQ(getSumForNumberList(values), 6);
    EXPECT_EQ(getMinForNumberList(values), 2);
    EXPECT_EQ(getMaxForNumberList(values), 4);
    // Divided by all four entries, the skipped ones too.
    EXPECT_EQ(getAverageForNumberList(values), 1.5);
    EXPECT_EQ(getMinForNumberList(std::vector<double>{nan}), 0);
    EXPECT_EQ(getAverageForNumberList({}), 0);
}

// Without a card the spec keeps its default presentation, which the controller treats as a daily
// sum. The range sits in the query data, not in the spec's own timeRange. The id has to match the
// one make() registers, or the adapter would not find its controller.
TavroloWidgetSpecV2 statSpec(std::optional<widget_spec::StatCardPresentation> card,
                             std::optional<widget_spec::TavroloTimeRange> range = std::nullopt)
{
    widget_spec::MetricsQueryData data;
    data.metrics = {
        {.key = QStringLiteral("sq_metric"), .metric = valueDistance, .name = valueDistance}};
    data.timeRange = range;
    TavroloWidgetSpecV2 spec =
        TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("value"), .data = data});
    if (card)
        spec = spec.copyWith({.presentation = *card});
    return spec;
}

class TextQueryControllerTest : public ::testing::Test
{
protected:
    // Starts from a spec with an id only, so a test sees the state before any metric is set;
    // updateWidget then brings in the full spec.
    std::shared_ptr<TextQueryWidgetController> make()
    {
        auto controller = std::make_shared<TextQueryWidgetController>(
            TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("value")}),
            m_registry,
            FakeWidgetQuery::of(m_fake));
        m_registry.put<widget_controllers::AbstractTavroloWidgetController>(
            controller, QStringLiteral("value"));
        return controller;
    }

    testing::ScopedNow m_now{DateTime::local(2025, 3, 10, 12)};
    runtime::ServiceRegistry m_registry;
    // The controller queries this same object, so a test can change fails and answer between
    // fetches and read the recorded calls afterwards.
    std::shared_ptr<FakeWidgetQuery> m_fake =
        std::make_shared<FakeWidgetQuery>(FakeWidgetQuery{{}, twoDays()});
};

TEST_F(TextQueryControllerTest, StartsWithThirtyDaysAndADailySumOfNoMetric)
{
    const auto controller = make();
    // 720 hours are 30 days of 24 hours: 10 March 12:00 goes back to 8 February 12:00 where no
    // clock change lies between.
    EXPECT_EQ(controller->dateRange().start,
              DateTime::local(2025, 3, 10, 12).subtract(std::chrono::hours(720)));
    EXPECT_EQ(controller->queryValueMetric().type, CalculationType::Sum);
    EXPECT_EQ(controller->queryValueMetric().timeType, CalculationTimeType::Daily);

    // Without a metric nothing is queried.
    testing::awaitTask(controller->fetchData());
    EXPECT_TRUE(m_fake->calls.empty());
    EXPECT_FALSE(controller->isLoading());
    EXPECT_FALSE(controller->result());
}

TEST_F(TextQueryControllerTest, QueriesTheMetricAndReducesTheRows)
{
    const auto controller = make();
    testing::awaitTask(controller->updateWidget(
        statSpec(widget_spec::StatCardPresentation{.calculationType = CalculationType::Average})));
    ASSERT_FALSE(m_fake->calls.empty());
    EXPECT_EQ(m_fake->calls.back().metrics, QStringList{valueDistance});
    EXPECT_EQ(m_fake->calls.back().performDateCombining, true);
    ASSERT_TRUE(controller->result());
    EXPECT_DOUBLE_EQ(controller->result()->resultValue, 6);

    // Another presentation computes the daily sum.
    testing::awaitTask(controller->updateWidget(statSpec(std::nullopt)));
    // The type belongs to the current spec: without a stat card the earlier Average must not
    // linger, and 8 + 4 gives 12.
    EXPECT_EQ(controller->queryValueMetric().type, CalculationType::Sum);
    EXPECT_DOUBLE_EQ(controller->result()->resultValue, 12);
}

// A result is fetched first, so the later check proves that a failure clears the old value instead
// of leaving it on screen. The widget gets a general text and the log the cause.
TEST_F(TextQueryControllerTest, AFailureLeavesNoResultAndTheErrorText)
{
    testing::LogCapture log;
    const auto controller = make();
    testing::awaitTask(controller->updateWidget(statSpec(std::nullopt)));
    ASSERT_TRUE(controller->result());

    m_fake->fails = true;
    testing::awaitTask(controller->fetchData());
    EXPECT_FALSE(controller->result());
    EXPECT_TRUE(controller->hasError());
    EXPECT_EQ(controller->errorMessage(), QStringLiteral("Failed to load data. Please try again."));
    EXPECT_FALSE(controller->isLoading());
    EXPECT_EQ(log.messages(logging::LogLevel::Error).back(),
              QStringLiteral("Error fetching text query data: store closed"));

    // A row without a date fails the same way; the next good fetch clears the error.
    m_fake->fails = false;
    // Here the query itself succeeds and the reduction throws, as textQueryResultFromRows does for
    // a row without its date; both must end in the same error state.
    m_fake->answer = {Row{{valueDistance, 5}}};
    testing::awaitTask(controller->fetchData());
    EXPECT_TRUE(controller->hasError());
    m_fake->answer = twoDays();
    testing::awaitTask(controller->fetchData());
    EXPECT_FALSE(controller->hasError());
    EXPECT_TRUE(controller->result());
}

TEST_F(TextQueryControllerTest, RelativeRangesAreResolvedAgainAtEveryFetch)
{
    const auto controller = make();
    widget_spec::TavroloTimeRange month;
    month.type = widget_spec::TavroloTimeRangeQuickSelection::CurrentCalendarMonth;
    testing::awaitTask(controller->updateWidget(statSpec(std::nullopt, month)));
    EXPECT_EQ(m_fake->calls.back().range.start.toLocal().date(), QDate(2025, 3, 1));

    // A refresh after the month ended shows the new month.
    m_now.advance(std::chrono::hours(24 * 22));
    testing::awaitTask(controller->fetchData());
    EXPECT_EQ(m_fake->calls.back().range.start.toLocal().date(), QDate(2025, 4, 1));
    EXPECT_EQ(controller->dateRange().start, m_fake->calls.back().range.start);

    // A custom range keeps its dates.
    const widget_spec::TavroloTimeRange custom = widget_spec::TavroloTimeRange::fromDateTimeRange(
        {DateTime::local(2025, 1, 1), DateTime::local(2025, 1, 31)});
    testing::awaitTask(controller->updateWidget(statSpec(std::nullopt, custom)));
    m_now.advance(std::chrono::hours(48));
    testing::awaitTask(controller->fetchData());
    EXPECT_EQ(m_fake->calls.back().range.start, DateTime::local(2025, 1, 1));
    EXPECT_EQ(m_fake->calls.back().range.end, DateTime::local(2025, 1, 31));
}

// The adapter is made after the controller is registered but before the update, so it has to pick
// up the result from a controller that changes under it.
TEST_F(TextQueryControllerTest, TheAdapterMirrorsAndNotifiesOnlyRealChanges)
{
    const auto controller = make();
    QueryValueWidgetStateNotifier adapter(statSpec(std::nullopt), m_registry);
    int notifications = 0;
    QObject::connect(&adapter, &QueryValueWidgetStateNotifier::changed, [&] { ++notifications; });

    testing::awaitTask(controller->updateWidget(statSpec(std::nullopt)));
    ASSERT_TRUE(adapter.result());
    EXPECT_DOUBLE_EQ(adapter.result()->resultValue, 12);
    EXPECT_EQ(adapter.queryValueMetric().metric, valueDistance);
    EXPECT_FALSE(adapter.isLoading());

    // The count so far is kept instead of a fixed number, as one update may notify more than once.
    // Refreshing the same result and setting the same metric must leave it unchanged.
    const int afterFirst = notifications;
    controller->result.refresh();
    controller->queryValueMetric.set(controller->queryValueMetric());
    EXPECT_EQ(notifications, afterFirst);
}

// The state starts on the first of three metrics; a pick replaces all three by one entry with the
// fixed key sq_metric.
TEST(TextQueryEditorState, EditsWriteOneMetricAndThePresentation)
{
    widget_spec::MetricsQueryData data;
    for (const char *metric : {"training.distance", "training.duration", "training.tss"})
        data.metrics.push_back({.key = QString::fromLatin1(metric),
                                .metric = QString::fromLatin1(metric),
                                .name = QString::fromLatin1(metric)});
    std::vector<TavroloWidgetSpecV2> emitted;
    TextQueryEditorState state(
        TavroloWidgetSpecV2{}.copyWith({.data = data}),
        [&emitted](const TavroloWidgetSpecV2 &spec) { emitted.push_back(spec); });
    EXPECT_EQ(state.currentMetric(), valueDistance);
    EXPECT_EQ(state.presentation().calculationType, CalculationType::Sum);

    state.pickMetric(QStringLiteral("sleep.score"));
    const auto *picked = emitted.back().data().as<widget_spec::MetricsQueryData>();
    ASSERT_EQ(picked->metrics.size(), 1U);
    EXPECT_EQ(picked->metrics[0].key, QStringLiteral("sq_metric"));
    EXPECT_EQ(picked->metrics[0].name, QStringLiteral("sleep.score"));

    state.pickCalculationType(CalculationType::Max);
    // The type is written in two places, the metric and the stat card, and they have to agree.
    // This reference points into emitted, so it may be read only until the next edit appends and
    // possibly moves the elements.
    const TavroloWidgetSpecV2 &typed = emitted.back();
    EXPECT_EQ(typed.data().as<widget_spec::MetricsQueryData>()->metrics[0].calculationType,
              CalculationType::Max);
    EXPECT_EQ(typed.presentation().as<widget_spec::StatCardPresentation>()->calculationType,
              CalculationType::Max);

    state.pickTimeType(std::nullopt);
    EXPECT_EQ(emitted.size(), 2U);
    state.pickTimeType(CalculationTimeType::Monthly);
    EXPECT_EQ(emitted.back().presentation().as<widget_spec::StatCardPresentation>()->timeType,
              CalculationTimeType::Monthly);
    // The metric picked earlier is still there, so a presentation edit starts from the state the
    // previous edits left.
    EXPECT_EQ(emitted.back().data().as<widget_spec::MetricsQueryData>()->metrics[0].metric,
              QStringLiteral("sleep.score"));
}

} // namespace
} // namespace tavrolo::query_widgets
