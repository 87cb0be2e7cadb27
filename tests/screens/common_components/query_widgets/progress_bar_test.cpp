/*
 * Follows the progress bar from queried rows to the figures shown, and separately through its
 * editor. progressValuesFromRows reduces rows to a value and its share of the target. The
 * controller gets rows through a fake query and keeps those figures, and the state notifier
 * presents them after finding the controller in the registry by widget id. Controller tests call
 * updateWidget() first, since the controller starts with a spec that has only an id. The editor
 * state is tested on its own, through the specs it emits.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/query_widgets/progress/progress_bar_controller.h"
#include "screens/common_components/query_widgets/progress/progress_bar_editor_state.h"
#include "screens/common_components/query_widgets/progress/progress_bar_values.h"
#include "screens/common_components/query_widgets/progress/progress_bar_widget_state_notifier.h"
#include "tests/screens/common_components/query_widgets/fake_widget_query.h"
#include "tests/support/await_task.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using common::DateTime;
using metric_query::MetricQueryParameters;
using metric_query::Row;
using metric_query::Rows;
using testing::FakeWidgetQuery;
using widget_spec::CalculationType;
using widget_spec::TavroloWidgetSpecV2;

// Names both the column in the test rows and the metric in the specs. The two must match for the
// controller to find values in the rows it gets.
const QString barDistance = QStringLiteral("training.distance");

// Makes one row per value, all with the same start time. A value may be a number, a text or a
// nested row, which lets the cases mix usable and unusable ones.
Rows valuesRows(std::vector<metric_query::Value> values)
{
    Rows rows;
    for (auto &value : values)
        rows.push_back(Row{{"training.start_time", DateTime::local(2025, 3, 3)},
                           {barDistance, std::move(value)}});
    return rows;
}

TEST(ProgressBarValues, CombineTheRowsDirectlyAndSetThemAgainstTheTarget)
{
    const Row map{{"z1", 5}, {"z2", 7}};

    // Progress is the combined value divided by the target, with no limit at either end: 100 + 50
    // against 100 gives 1.5, and -20 against 40 gives -0.5. A target of 0 gives 0 instead of a
    // division. The average leaves the text out of the count as well, (10 + 20) / 2 = 15. Max
    // looks inside the map, so 3 and {5, 7} give 7, but a cumulative value made of a single map is
    // 0.
    const struct
    {
        const char *name;
        Rows rows;
        std::optional<CalculationType> type;
        double target;
        ProgressValues expected;
    } cases[] = {
        {"sum over target", valuesRows({100, 50}), CalculationType::Sum, 100, {150, 1.5}},
        {"target 0", valuesRows({100, 50}), CalculationType::Sum, 0, {150, 0}},
        {"negative", valuesRows({-20}), CalculationType::Sum, 40, {-20, -0.5}},
        {"cumulative one", valuesRows({12}), CalculationType::Cumulative, 24, {12, 0.5}},
        {"cumulative map", valuesRows({map}), CalculationType::Cumulative, 10, {0, 0}},
        {"cumulative two", valuesRows({5, 7}), CalculationType::Cumulative, 12, {12, 1}},
        {"cumulative none", {}, CalculationType::Cumulative, 12, {0, 0}},
        {"average skips texts", valuesRows({10, "x", 20}), CalculationType::Average, 30, {15, 0.5}},
        {"min of no number", valuesRows({"x"}), CalculationType::Min, 10, {0, 0}},
        {"max with map", valuesRows({3, map}), CalculationType::Max, 14, {7, 0.5}},
        {"no type", valuesRows({3}), std::nullopt, 10, {0, 0}},
    };

    for (const auto &c : cases) {
        // The expected ratios (1.5, 0.5, 1 and so on) are exact in binary, so they can be compared
        // without a tolerance.
        EXPECT_EQ(progressValuesFromRows(c.rows, barDistance, c.type, c.target), c.expected)
            << c.name;
    }
}

// The id "bar" has to be the one make() registers the controller under, since the notifier looks
// it up by the id in its spec.
TavroloWidgetSpecV2 barSpec(std::optional<widget_spec::ProgressBarPresentation> bar,
                            std::optional<widget_spec::TavroloTimeRange> range = std::nullopt)
{
    widget_spec::MetricsQueryData data;
    data.metrics = {
        {.key = QStringLiteral("pb_metric"), .metric = barDistance, .name = barDistance}};
    data.timeRange = range;
    TavroloWidgetSpecV2 spec = TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("bar"), .title = QStringLiteral("March"), .data = data});
    // Set only when given. Without it the spec keeps its default presentation, which the
    // controller treats as some other kind of widget.
    if (bar)
        spec = spec.copyWith({.presentation = *bar});
    return spec;
}

class ProgressBarControllerTest : public ::testing::Test
{
protected:
    // Registers the controller under its abstract type and the widget id, the pair under which the
    // notifier can find it. No query parameters are known until a test calls updateWidget().
    std::shared_ptr<ProgressBarController> make()
    {
        auto controller = std::make_shared<ProgressBarController>(
            TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("bar")}),
            m_registry,
            FakeWidgetQuery::of(m_fake));
        m_registry.put<widget_controllers::AbstractTavroloWidgetController>(controller,
                                                                            QStringLiteral("bar"));
        return controller;
    }

    // Noon on the last day of March, so that moving on by one day also changes the month.
    testing::ScopedNow m_now{DateTime::local(2025, 3, 31, 12)};
    runtime::ServiceRegistry m_registry;
    // Shared with the query function given to the controller, so a test can make it fail or read
    // its calls later. The rows add up to 150 by default.
    std::shared_ptr<FakeWidgetQuery> m_fake =
        std::make_shared<FakeWidgetQuery>(FakeWidgetQuery{{}, valuesRows({100, 50})});
};

TEST_F(ProgressBarControllerTest, AnotherPresentationNeverQueries)
{
    const auto controller = make();
    // The metric is still read from the spec, but without a bar presentation there is no target or
    // type, and no query is sent.
    testing::awaitTask(controller->updateWidget(barSpec(std::nullopt)));
    EXPECT_TRUE(m_fake->calls.empty());
    EXPECT_EQ(controller->metric(), barDistance);
    EXPECT_FALSE(controller->target());
    EXPECT_FALSE(controller->widgetType());
    EXPECT_FALSE(controller->isLoading());
}

TEST_F(ProgressBarControllerTest, ValueAndProgressOfTheQueriedRows)
{
    const auto controller = make();
    // Its own spec has no bar presentation. The circular type and the target of 100 seen further
    // down can therefore only come from the controller.
    ProgressBarWidgetStateNotifier adapter(barSpec(std::nullopt), m_registry);
    EXPECT_FALSE(adapter.progressBarData());

    testing::awaitTask(controller->updateWidget(
        barSpec(widget_spec::ProgressBarPresentation{.target = 100, .circular = true})));
    // The number of queries is left open; the checks look at the last one.
    ASSERT_FALSE(m_fake->calls.empty());
    EXPECT_EQ(m_fake->calls.back().metrics, QStringList{barDistance});
    EXPECT_EQ(controller->currentValue(), 150);
    EXPECT_EQ(controller->progress(), 1.5);
    EXPECT_EQ(controller->rows().size(), 2U);
    EXPECT_EQ(adapter.widgetType(), content_widgets::ProgressWidgetType::Circular);
    const auto data = adapter.progressBarData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->currentValue, 150);
    EXPECT_EQ(data->targetValue, 100);
    EXPECT_EQ(data->label, barDistance);
    EXPECT_EQ(data->title, QStringLiteral("March"));
}

TEST_F(ProgressBarControllerTest, AFailureShowsTheErrorAndZeros)
{
    testing::LogCapture log;
    const auto controller = make();
    // A successful load comes first, so that the failure has rows and a value of 150 to clear.
    testing::awaitTask(
        controller->updateWidget(barSpec(widget_spec::ProgressBarPresentation{.target = 100})));
    m_fake->fails = true;
    // The fake throws inside the query, yet awaiting fetchData() does not: the controller catches
    // the exception and turns it into error state.
    testing::awaitTask(controller->fetchData());
    EXPECT_TRUE(controller->hasError());
    EXPECT_EQ(controller->errorMessage(),
              QStringLiteral("Failed to load progress data. Please try again."));
    EXPECT_TRUE(controller->rows().empty());
    EXPECT_EQ(controller->currentValue(), 0);
    EXPECT_EQ(controller->progress(), 0);
    EXPECT_FALSE(controller->isLoading());
    // The cause, "store closed", goes to the log, while the message for the user leaves it out.
    EXPECT_EQ(log.messages(logging::LogLevel::Error).back(),
              QStringLiteral("ProgressBar fetchData: Error fetching data: store closed"));
}

TEST_F(ProgressBarControllerTest, TheCurrentMonthMovesWithTheCalendar)
{
    const auto controller = make();
    widget_spec::TavroloTimeRange month;
    month.type = widget_spec::TavroloTimeRangeQuickSelection::CurrentCalendarMonth;
    testing::awaitTask(controller->updateWidget(
        barSpec(widget_spec::ProgressBarPresentation{.target = 100}, month)));
    EXPECT_EQ(m_fake->calls.back().range.start.toLocal().date(), QDate(2025, 3, 1));
    // 31 March at noon becomes 1 April at noon. The spec is not sent again, so the new start date
    // shows that the range is worked out at each fetch and not kept from updateWidget().
    m_now.advance(std::chrono::hours(24));
    testing::awaitTask(controller->fetchData());
    EXPECT_EQ(m_fake->calls.back().range.start.toLocal().date(), QDate(2025, 4, 1));
}

// The editor state hands a whole new spec to its callback for a change. The tests collect these
// and check both their content and their number, as a rejected input must emit nothing.
class ProgressBarEditorStateTest : public ::testing::Test
{
protected:
    ProgressBarEditorState make(const TavroloWidgetSpecV2 &spec)
    {
        return ProgressBarEditorState(
            spec, [this](const TavroloWidgetSpecV2 &next) { m_emitted.push_back(next); });
    }

    // Needs at least one emitted spec, and the last one must have a bar presentation; it
    // dereferences without checking.
    [[nodiscard]] widget_spec::ProgressBarPresentation lastBar() const
    {
        return *m_emitted.back().presentation().as<widget_spec::ProgressBarPresentation>();
    }

    std::vector<TavroloWidgetSpecV2> m_emitted;
};

TEST_F(ProgressBarEditorStateTest, AnotherPresentationShowsTheDefaultsAndAMissingMetric)
{
    // An empty spec has neither a metric nor a bar presentation. The editor shows default values
    // for it and reports the metric as missing.
    auto state = make(TavroloWidgetSpecV2{});
    EXPECT_TRUE(state.metricMissing());
    EXPECT_FALSE(state.presentation().circular);
    EXPECT_EQ(state.presentation().calculationType, CalculationType::Sum);
    EXPECT_EQ(state.targetText(), QStringLiteral("0.0"));
    EXPECT_FALSE(state.selectedMetric());

    auto known = make(barSpec(widget_spec::ProgressBarPresentation{.target = 60}));
    EXPECT_FALSE(known.metricMissing());
    EXPECT_EQ(known.targetText(), QStringLiteral("60.0"));
    ASSERT_TRUE(known.selectedMetric());
    EXPECT_EQ(known.selectedMetric()->variable, barDistance);
}

TEST_F(ProgressBarEditorStateTest, TheStyleSetsTheGaugeAndTheHeaderInOneChange)
{
    auto state = make(barSpec(widget_spec::ProgressBarPresentation{
        .target = 5, .limitType = widget_spec::LimitType::LessThan}));
    // The circular style and the hidden header must arrive in the same emission, so that no spec
    // with only one of them goes out. The limit type is checked because the rest of the
    // presentation has to survive the change.
    state.pickStyle(true);
    ASSERT_EQ(m_emitted.size(), 1U);
    EXPECT_TRUE(lastBar().circular);
    EXPECT_TRUE(m_emitted.back().layout().hideHeader);
    EXPECT_EQ(lastBar().limitType, widget_spec::LimitType::LessThan);

    state.pickStyle(false);
    EXPECT_FALSE(lastBar().circular);
    EXPECT_FALSE(m_emitted.back().layout().hideHeader);
    // No choice is no change: the count stays at the two emissions from before.
    state.pickStyle(std::nullopt);
    EXPECT_EQ(m_emitted.size(), 2U);
}

TEST_F(ProgressBarEditorStateTest, AMetricPickedOverThreeLeavesOne)
{
    widget_spec::MetricsQueryData data;
    // The metrics use Max and the presentation uses Average, so the type on the picked metric
    // shows which of them it was taken from.
    for (const char *metric : {"training.distance", "training.duration", "training.tss"})
        data.metrics.push_back({.key = QString::fromLatin1(metric),
                                .metric = QString::fromLatin1(metric),
                                .calculationType = CalculationType::Max});
    auto state =
        make(TavroloWidgetSpecV2{}.copyWith({.data = data,
                                             .presentation = widget_spec::ProgressBarPresentation{
                                                 .calculationType = CalculationType::Average}}));
    state.pickMetric(QStringLiteral("sleep.score"));
    // This may refer into the last emitted spec, and the next pick grows that vector. The checks
    // after it therefore read back() afresh.
    const auto &metrics = m_emitted.back().data().as<widget_spec::MetricsQueryData>()->metrics;
    ASSERT_EQ(metrics.size(), 1U);
    EXPECT_EQ(metrics[0].key, QStringLiteral("pb_metric"));
    EXPECT_EQ(metrics[0].metric, QStringLiteral("sleep.score"));
    EXPECT_EQ(metrics[0].name, QStringLiteral("sleep.score"));
    EXPECT_EQ(metrics[0].calculationType, CalculationType::Average);

    // The type changes the presentation only.
    state.pickCalculationType(CalculationType::Min);
    EXPECT_EQ(lastBar().calculationType, CalculationType::Min);
    // The metric keeps the Average it got when it was picked, although the presentation now says
    // Min.
    EXPECT_EQ(
        m_emitted.back().data().as<widget_spec::MetricsQueryData>()->metrics[0].calculationType,
        CalculationType::Average);
}

TEST_F(ProgressBarEditorStateTest, TargetsAreReadAsNumbersAndAnEmptyOneIsZero)
{
    auto state = make(barSpec(widget_spec::ProgressBarPresentation{.target = 60}));
    state.saveTarget(QStringLiteral("12.5"));
    EXPECT_EQ(lastBar().target, 12.5);
    state.saveTarget(QString());
    EXPECT_EQ(lastBar().target, 0.0);
    const std::size_t before = m_emitted.size();
    // A lone point is not a number. Unlike the empty text, which is stored as 0, it is dropped
    // without emitting a spec.
    state.saveTarget(QStringLiteral("."));
    EXPECT_EQ(m_emitted.size(), before);
}

} // namespace
} // namespace tavrolo::query_widgets
