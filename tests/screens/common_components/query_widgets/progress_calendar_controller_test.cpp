/*
 * Covers the progress calendar from range arithmetic through the controller to its editor state. A
 * test fills FakeCalendarData with rows and tags, awaits updateWidget and reads the resulting day
 * inputs, while the recorded metricCalls show which ranges were queried. The controller is
 * registered under its spec's id, because the editor state is given a spec, a save callback and
 * the registry, not the controller. The clock stands in June 2025 and the stored range in March
 * 2024, so the two cannot be mixed up.
 */
#include "calendar_fakes.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "core/widget_spec/basic_calendar_presentation.h"
#include "core/widget_spec/metrics_query_data.h"
#include "screens/common_components/query_widgets/calendar/calendar_day_range.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_editor_state.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_with_query_controller.h"
#include "tests/support/await_task.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using calendar_testing::FakeCalendarData;
using common::DateTime;
using metric_query::Row;
using widget_spec::CalendarType;
using widget_spec::DateTimeRange;
using widget_spec::LimitType;
using widget_spec::ProgressCalendarPresentation;
using widget_spec::TavroloTimeRange;
using widget_spec::TavroloTimeRangeQuickSelection;
using widget_spec::TavroloWidgetSpecV2;

// Starts and ends in mid-month, so the stored range, 5 to 20 March, differs from the whole month
// the controller works with, 1 to 31 March.
const TavroloTimeRange march2024{.start = DateTime::local(2024, 3, 5),
                                 .end = DateTime::local(2024, 3, 20),
                                 .type = TavroloTimeRangeQuickSelection::Custom};

widget_spec::MetricsQueryData queryOf(QStringList variables)
{
    widget_spec::MetricsQueryData data;
    for (const QString &variable : variables)
        data.metrics.push_back({.key = variable, .metric = variable, .name = variable});
    return data;
}

// Passing {} for the variables gives an empty list, not the default metric: the spec then has
// query data with no metrics in it.
TavroloWidgetSpecV2
progressSpec(QStringList variables = {QStringLiteral("training.distance")},
             widget_spec::WidgetPresentation presentation = ProgressCalendarPresentation{
                 .target = 10.0, .limitType = LimitType::MoreThan})
{
    return TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("progress"),
                                           .data = queryOf(std::move(variables)),
                                           .presentation = std::move(presentation),
                                           .timeRange = march2024});
}

// The id doubles as the type code. Start and end are the same moment, so the tag belongs to a
// single day until a test moves endDay.
session_routes::TagModel tagOn(const char *id, DateTime day)
{
    session_routes::TagModel tag;
    tag.id = QString::fromLatin1(id);
    tag.tagTypeCode = QString::fromLatin1(id);
    tag.startDay = day;
    tag.endDay = day;
    return tag;
}

// The end handed in lies 90 days after the start and must not matter: 15 February 2024 gives an
// end on 15 May, yet Monthly still yields 1 to 29 February, closing at 23:59:59. The December case
// checks that the month's end does not slip into the next year.
TEST(ProgressCalendarRangeTest, RangesNormaliseToTheWholeMonthOrYearOfTheirStart)
{
    struct Case
    {
        DateTime start;
        CalendarType type;
        DateTimeRange expected;
    } cases[] = {
        {DateTime::local(2024, 2, 15, 13),
         CalendarType::Monthly,
         {DateTime::local(2024, 2, 1), DateTime::local(2024, 2, 29, 23, 59, 59)}},
        {DateTime::local(2024, 2, 15, 13),
         CalendarType::Yearly,
         {DateTime::local(2024, 1, 1), DateTime::local(2024, 12, 31, 23, 59, 59)}},
        {DateTime::local(2023, 12, 9),
         CalendarType::Monthly,
         {DateTime::local(2023, 12, 1), DateTime::local(2023, 12, 31, 23, 59, 59)}},
    };

    for (const Case &c : cases) {
        EXPECT_EQ(normalizeDateRangeForCalendarType({c.start, c.start.addCalendarDays(90)}, c.type),
                  c.expected)
            << c.start.toString().toStdString();
    }
}

class ProgressCalendarControllerTest : public ::testing::Test
{
protected:
    std::shared_ptr<ProgressCalendarWithQueryController> make(const TavroloWidgetSpecV2 &spec)
    {
        auto controller = std::make_shared<ProgressCalendarWithQueryController>(
            spec, calendar_testing::fakeSources(m_data), m_registry);
        m_registry.put<widget_controllers::AbstractTavroloWidgetController>(controller, spec.id());
        return controller;
    }

    testing::ScopedNow m_now{DateTime::local(2025, 6, 14, 10)};
    testing::LogCapture m_log;
    runtime::ServiceRegistry m_registry;
    // Shared with the controller's sources, so rows set after make() are still seen by the next
    // fetch.
    std::shared_ptr<FakeCalendarData> m_data = std::make_shared<FakeCalendarData>();
};

// Three rows give three days, in row order; days without a row get no entry, so the tag c on 9
// March shows up nowhere.
TEST_F(ProgressCalendarControllerTest, RowsBecomeDaysWithTheTargetAndTheTagsOfTheirDay)
{
    const auto controller = make(progressSpec());
    EXPECT_TRUE(controller->isLoading());
    m_data->metricRows = {Row{{"date", DateTime::local(2024, 3, 2)}, {"training.distance", 7}},
                          Row{{"date", DateTime::local(2024, 3, 3)}},
                          Row{{"date", DateTime::local(2024, 3, 4)}, {"training.distance", 2.5}}};
    // Runs from 27 February to 3 March, so it belongs to the days 2 and 3 March but not to 4
    // March. With a and b, the second at 18:00, 2 March comes to three tags.
    session_routes::TagModel camp = tagOn("camp", DateTime::local(2024, 2, 27));
    camp.endDay = DateTime::local(2024, 3, 3);
    m_data->tags = {tagOn("a", DateTime::local(2024, 3, 2)),
                    tagOn("b", DateTime::local(2024, 3, 2, 18)),
                    tagOn("c", DateTime::local(2024, 3, 9)),
                    camp};
    testing::awaitTask(controller->updateWidget(progressSpec()));

    EXPECT_EQ(
        controller->dateRange(),
        (DateTimeRange{DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 31, 23, 59, 59)}));
    ASSERT_EQ(m_data->metricCalls.size(), 1U);
    EXPECT_EQ(m_data->metricCalls[0].range.start, DateTime::local(2024, 3, 1));
    const auto &inputs = controller->inputs();
    ASSERT_EQ(inputs.size(), 3U);
    EXPECT_EQ(inputs[0].value, 7.0);
    // The row of 3 March has a date but no value, which counts as 0 and keeps its day; a text
    // value would fail the whole fetch.
    EXPECT_EQ(inputs[1].value, 0.0);
    EXPECT_EQ(inputs[2].value, 2.5);
    EXPECT_EQ(inputs[0].target, 10.0);
    EXPECT_EQ(inputs[0].limitType, LimitType::MoreThan);
    EXPECT_EQ(inputs[0].label, QStringLiteral("training.distance"));
    // The camp began before the month and covers its first three days.
    EXPECT_EQ(inputs[0].tags.size(), 3U);
    ASSERT_EQ(inputs[1].tags.size(), 1U);
    EXPECT_EQ(inputs[1].tags[0].id, QStringLiteral("camp"));
    EXPECT_TRUE(inputs[2].tags.empty());
    EXPECT_FALSE(controller->isLoading());
}

// The configuration falls back to a target of 0 with LessThan, while the day's own target and
// limit stay empty. Keep the two apart: a day must not be judged against the fallback.
TEST_F(ProgressCalendarControllerTest, AnotherKindOfWidgetGetsTheDefaultsAndNoTarget)
{
    const auto spec = progressSpec({QStringLiteral("training.distance")},
                                   widget_spec::BasicCalendarPresentation{});
    const auto controller = make(spec);
    const calendars::ProgressCalendarConfiguration &configuration = controller->configuration();
    EXPECT_EQ(configuration.target, 0.0);
    EXPECT_EQ(configuration.limitType, LimitType::LessThan);
    EXPECT_EQ(configuration.calendarType, CalendarType::Monthly);
    EXPECT_EQ(configuration.evaluationMode, widget_spec::ProgressEvaluationMode::Gradient);

    m_data->metricRows = {Row{{"date", DateTime::local(2024, 3, 2)}, {"training.distance", 7}}};
    testing::awaitTask(controller->updateWidget(spec));
    ASSERT_EQ(controller->inputs().size(), 1U);
    EXPECT_FALSE(controller->inputs()[0].target.has_value());
    EXPECT_FALSE(controller->inputs()[0].limitType.has_value());
}

// The fake still offers a row, so the empty result follows from the missing metric and not from
// missing data, and it does not count as an error.
TEST_F(ProgressCalendarControllerTest, WithoutAMetricThereAreNoDays)
{
    const auto controller = make(progressSpec({}));
    m_data->metricRows = {Row{{"date", DateTime::local(2024, 3, 2)}, {"training.distance", 7}}};
    testing::awaitTask(controller->updateWidget(progressSpec({})));
    EXPECT_TRUE(controller->inputs().empty());
    EXPECT_FALSE(controller->hasError());
}

// One bad row discards the whole result: the good row of 1 March comes first and is not kept
// either. Loading still ends, and the error text is a general one.
TEST_F(ProgressCalendarControllerTest, ARowWithoutADateOrWithATextValueFailsTheFetch)
{
    const Row rows[] = {Row{{"training.distance", 7}},
                        Row{{"date", DateTime::local(2024, 3, 2)}, {"training.distance", "far"}}};
    for (const Row &row : rows) {
        const auto controller = make(progressSpec());
        m_data->metricRows = {Row{{"date", DateTime::local(2024, 3, 1)}, {"training.distance", 1}},
                              row};
        testing::awaitTask(controller->updateWidget(progressSpec()));
        EXPECT_TRUE(controller->hasError());
        EXPECT_EQ(controller->errorMessage(),
                  QStringLiteral("Failed to load calendar data. Please try again."));
        EXPECT_TRUE(controller->inputs().empty());
        EXPECT_FALSE(controller->isLoading());
    }
    EXPECT_TRUE(
        m_log.messages().join('\n').contains(QStringLiteral("Error fetching calendar data: ")));
}

// Reporting the range already shown costs no query, a different one does. onViewRangeChanged is
// not awaited, so the second call is counted only if the query is issued before it returns.
TEST_F(ProgressCalendarControllerTest, AViewMoveToAnotherRangeFetchesIt)
{
    const auto controller = make(progressSpec());
    testing::awaitTask(controller->updateWidget(progressSpec()));
    controller->onViewRangeChanged(controller->dateRange());
    EXPECT_EQ(m_data->metricCalls.size(), 1U);
    controller->onViewRangeChanged(
        {DateTime::local(2024, 4, 1), DateTime::local(2024, 4, 30, 23, 59, 59)});
    ASSERT_EQ(m_data->metricCalls.size(), 2U);
    EXPECT_EQ(m_data->metricCalls[1].range.start, DateTime::local(2024, 4, 1));
}

/// The editor with the dialog's part: each new definition goes to the controller unfetched.
class ProgressCalendarEditorTest : public ProgressCalendarControllerTest
{
protected:
    // The controller is made and updated before the state, whose constructor throws when the
    // registry has none for the spec. The save callback captures the fixture, so the returned
    // state must not outlive it.
    ProgressCalendarEditorState editorFor(const TavroloWidgetSpecV2 &spec)
    {
        m_controller = make(spec);
        testing::awaitTask(m_controller->updateWidget(spec, {.refetch = false}));
        return ProgressCalendarEditorState(
            spec,
            [this](const TavroloWidgetSpecV2 &next) {
                m_saved.push_back(next);
                testing::awaitTask(m_controller->updateWidget(next, {.refetch = false}));
            },
            m_registry);
    }

    std::shared_ptr<ProgressCalendarWithQueryController> m_controller;
    std::vector<TavroloWidgetSpecV2> m_saved;
};

// Two ranges live side by side: March 2024 stays in the saved spec and in spec(), while
// workingSpec() moves to the year of the time passed in, 14 June 2025. The last query shows that
// this year is fetched although the save callback passes refetch = false.
TEST_F(ProgressCalendarEditorTest, ChoosingYearlyShowsThisYearAndKeepsTheStoredRange)
{
    ProgressCalendarEditorState editor = editorFor(progressSpec());
    editor.setCalendarType(CalendarType::Yearly, DateTime::now());
    EXPECT_EQ(
        m_controller->dateRange(),
        (DateTimeRange{DateTime::local(2025, 1, 1), DateTime::local(2025, 12, 31, 23, 59, 59)}));
    ASSERT_EQ(m_saved.size(), 1U);
    EXPECT_EQ(m_saved[0].timeRange(), march2024);
    EXPECT_EQ(m_controller->spec().timeRange(), march2024);
    EXPECT_EQ(m_controller->workingSpec().timeRange().start, DateTime::local(2025, 1, 1));
    EXPECT_EQ(m_data->metricCalls.back().range.end, DateTime::local(2025, 12, 31, 23, 59, 59));
}

// Three metrics go in and one comes out. Its key is the fixed pc_metric rather than the metric's
// own name, which fills metric and name.
TEST_F(ProgressCalendarEditorTest, APickedMetricReplacesAllOthers)
{
    ProgressCalendarEditorState editor = editorFor(progressSpec(
        {QStringLiteral("a.one"), QStringLiteral("a.two"), QStringLiteral("a.three")}));
    editor.pickMetric(calendar_testing::catalogueEntry("sleep.score"));
    ASSERT_EQ(m_saved.size(), 1U);
    const auto *data = m_saved[0].data().as<widget_spec::MetricsQueryData>();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->metrics.size(), 1U);
    EXPECT_EQ(data->metrics[0].key, QStringLiteral("pc_metric"));
    EXPECT_EQ(data->metrics[0].metric, QStringLiteral("sleep.score"));
    EXPECT_EQ(data->metrics[0].name, QStringLiteral("sleep.score"));
    EXPECT_EQ(editor.currentMetric(), QStringLiteral("sleep.score"));
}

TEST_F(ProgressCalendarEditorTest, TargetsAndChoicesSaveTheirField)
{
    ProgressCalendarEditorState editor = editorFor(progressSpec());
    EXPECT_EQ(editor.targetText(), QStringLiteral("10.0"));
    const auto target = [this] {
        return m_saved.back().presentation().as<ProgressCalendarPresentation>()->target;
    };
    editor.setTarget(QStringLiteral("12.5"));
    EXPECT_EQ(target(), 12.5);
    // Cleared text is a value, unlike the lone point below: it stores a target of 0 as the second
    // save.
    editor.setTarget(QString());
    EXPECT_EQ(target(), 0.0);
    // A lone point is no number: nothing is saved.
    editor.setTarget(QStringLiteral("."));
    EXPECT_EQ(m_saved.size(), 2U);
    EXPECT_EQ(editor.targetText(), QStringLiteral("0.0"));

    editor.setLimitType(std::nullopt);
    EXPECT_EQ(m_saved.size(), 2U);
    editor.setLimitType(LimitType::LessThan);
    editor.setTreatEmptyAsFailed(true);
    // One spec holds limit, flag and the target of 0, so each edit builds on the one before and
    // not on the opening spec, whose target was 10.
    const auto *saved = m_saved.back().presentation().as<ProgressCalendarPresentation>();
    EXPECT_EQ(saved->limitType, LimitType::LessThan);
    EXPECT_TRUE(saved->treatEmptyAsFailed);
    EXPECT_EQ(saved->target, 0.0);

    QStringList limits;
    for (const LimitType type : limitTypeChoices())
        limits << limitTypeLabel(type);
    EXPECT_EQ(limits, (QStringList{QStringLiteral("More than"), QStringLiteral("Less than")}));
    EXPECT_EQ(calendarTypeLabel(CalendarType::Yearly), QStringLiteral("Yearly"));
    EXPECT_EQ(evaluationModeLabel(widget_spec::ProgressEvaluationMode::PassFail),
              QStringLiteral("Absolute (pass/fail)"));
}

// No controller is made here, so the registry holds none for the id. The test pins that
// construction throws, not the type of the exception.
TEST_F(ProgressCalendarEditorTest, WithoutAControllerTheEditorCannotBeMade)
{
    EXPECT_ANY_THROW(ProgressCalendarEditorState(progressSpec(), {}, m_registry));
}

} // namespace
} // namespace tavrolo::query_widgets
