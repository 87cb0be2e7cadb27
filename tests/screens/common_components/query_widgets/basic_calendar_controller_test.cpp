/*
 * Runs BasicCalendarQueryController against in-memory data sources and checks what it publishes
 * after a fetch. A test fills the shared FakeCalendarData, waits for fetchData, then reads days(),
 * sessionsByDate() and the loading and error state. The fakes read that data at the moment they
 * are asked, so a test can change it between two fetches of one controller. The clock is pinned to
 * Wednesday 13 March 2024, which makes Monday 11 to Sunday 17 March the current week. The last
 * test swaps in a slow source to let two fetches overlap.
 */
#include "calendar_fakes.h"
#include "core/widget_spec/basic_calendar_presentation.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/common_components/query_widgets/calendar/calendar_day_range.h"
#include "support/themed_test.h"
#include "tests/support/await_task.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_time.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using calendar_testing::FakeCalendarData;
using common::DateTime;
using metric_query::Row;
using planning::PlannedTrainingSession;
using planning::TrainingSessionTemplate;
using widget_spec::DateTimeRange;
using widget_spec::TavroloTimeRange;
using widget_spec::TavroloTimeRangeQuickSelection;
using widget_spec::TavroloVariable;
using widget_spec::TavroloWidgetSpecV2;

// A Wednesday.
const DateTime now = DateTime::local(2024, 3, 13, 15, 20);

// A completed session as the query returns it, with the type and id a row needs to be shown. The
// duration is in seconds: 3900 from a 07:15 start gives an end at 08:20.
Row sessionRow(const char *id, DateTime start, std::int64_t seconds = 1800)
{
    return Row{{"id", QString::fromLatin1(id)},
               {"training.type", QStringLiteral("running")},
               {"training.start_time", start},
               {"training.duration", seconds},
               {"training.distance", 5000.0}};
}

// Key and metric are both the variable name, which is also the column the metric rows are filled
// under. Two metrics of the same variable would therefore share a key.
TavroloVariable metric(const char *variable, const char *name)
{
    TavroloVariable chosen;
    chosen.key = QString::fromLatin1(variable);
    chosen.metric = QString::fromLatin1(variable);
    chosen.name = QString::fromLatin1(name);
    return chosen;
}

// The default range is a Custom one, so the controller opens on exactly these dates and not on a
// week worked out from the clock. They happen to be the pinned current week, Monday to Sunday.
TavroloWidgetSpecV2
calendarSpec(std::vector<TavroloVariable> metrics = {},
             TavroloTimeRange range = {.start = DateTime::local(2024, 3, 11),
                                       .end = DateTime::local(2024, 3, 17),
                                       .type = TavroloTimeRangeQuickSelection::Custom},
             widget_spec::BasicCalendarViewMode viewMode = widget_spec::BasicCalendarViewMode::Week)
{
    widget_spec::BasicCalendarPresentation presentation;
    presentation.selectedMetrics = std::move(metrics);
    presentation.viewMode = viewMode;
    // The id is the same for each definition made here. That does no harm, because these tests
    // build their controllers directly and do not look them up by id.
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("calendar"), .presentation = presentation, .timeRange = range});
}

// The tag covers a single day, as start and end are the same. A test that needs a longer one moves
// endDay afterwards. The tag belongs to the session whose id it carries, not to whatever else lies
// on that day.
session_routes::TagModel
tag(const char *name, DateTime day, const char *sessionId, const char *color)
{
    session_routes::TagModel model;
    model.id = QString::fromLatin1(name);
    model.tagTypeCode = QString::fromLatin1(name);
    model.startDay = day;
    model.endDay = day;
    model.sessionId = QString::fromLatin1(sessionId);
    model.color = QString::fromLatin1(color);
    return model;
}

class BasicCalendarControllerTest : public ::testing::Test
{
protected:
    // The sources share m_data with the fixture and do not take a snapshot, so rows and failure
    // switches set after this call still reach the next fetch.
    std::shared_ptr<BasicCalendarQueryController> make(const TavroloWidgetSpecV2 &spec)
    {
        return std::make_shared<BasicCalendarQueryController>(
            spec, calendar_testing::fakeSources(m_data), m_registry);
    }

    // Declared first, so the clock is pinned before the other members are built and released after
    // they are gone.
    testing::ScopedNow m_now{now};
    // Collects what is logged during the test; a planned session failure shows up there and not as
    // an error on the controller.
    testing::LogCapture m_log;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<FakeCalendarData> m_data = std::make_shared<FakeCalendarData>();
};

TEST_F(BasicCalendarControllerTest, AnEmptyWeekWithoutMetricsAsksForNothingMoreAndClearsTheEntries)
{
    // No metrics are selected, so sessions alone decide whether there is anything to show.
    const auto controller = make(calendarSpec());
    m_data->sessions = {sessionRow("s1", DateTime::local(2024, 3, 12, 7))};
    testing::awaitTask(controller->fetchData());
    // Proves the first fetch did fill the map; otherwise the empty map below would say nothing
    // about clearing.
    ASSERT_EQ(controller->sessionsByDate().size(), 1U);

    // The session was deleted since: the week is empty and its entry goes too.
    m_data->sessions.clear();
    testing::awaitTask(controller->fetchData());
    EXPECT_TRUE(controller->days().empty());
    EXPECT_TRUE(controller->sessionsByDate().empty());
    // Two fetches but one tag query: the first had a session to tag, the second found an empty
    // week and stopped before asking.
    EXPECT_EQ(m_data->tagCalls, 1);
    EXPECT_TRUE(m_data->metricCalls.empty());
    EXPECT_FALSE(controller->isLoading());
    EXPECT_FALSE(controller->hasError());
}

// Tells apart three cases: a value, a null the query returned, and no answer for the day at all.
// Only the last becomes "N/A".
TEST_F(BasicCalendarControllerTest, MetricsShowTheDaysValueNullOrNotAvailable)
{
    // The order of the selection matters: the values of a day and the metrics of the query are
    // both expected in it.
    const auto controller = make(
        calendarSpec({metric("sleep.score", "Sleep"), metric("training.distance", "Distance")}));
    // Monday has a null distance, Tuesday has no distance column in either row, and from Wednesday
    // on there are no rows.
    m_data->metricRows = {
        Row{{"date", DateTime::local(2024, 3, 11)},
            {"sleep.score", 70},
            {"training.distance", nullptr}},
        // A later row of the same day replaces the earlier one.
        Row{{"date", DateTime::local(2024, 3, 12)}, {"sleep.score", 60}},
        Row{{"date", DateTime::local(2024, 3, 12, 9)}, {"sleep.score", 81}},
    };
    testing::awaitTask(controller->fetchData());

    const auto &days = controller->days();
    // Rows came for two dates, yet the seven days of the range are listed, so an index is the
    // offset from Monday.
    ASSERT_EQ(days.size(), 7U);
    // Takes the raw values in variable order, leaving out names and display texts.
    const auto valuesOf = [](const BasicCalendarDayData &day) {
        std::vector<widget_spec::Json> values;
        for (const auto &variable : day.variables)
            values.push_back(variable.value);
        return values;
    };
    using widget_spec::Json;
    // The null stays null and is not turned into "N/A".
    EXPECT_EQ(valuesOf(days[0]), (std::vector<Json>{70, nullptr}));
    // The row stamped 09:00 belongs to the same day as the midnight row, so 81 replaces 60. A
    // missing distance column reads as "N/A".
    EXPECT_EQ(valuesOf(days[1]), (std::vector<Json>{81, "N/A"}));
    EXPECT_EQ(valuesOf(days[2]), (std::vector<Json>{"N/A", "N/A"}));
    EXPECT_EQ(days[0].variables[0].name, QStringLiteral("Sleep"));

    // Both metrics travel in one query; a query per metric would record two calls.
    ASSERT_EQ(m_data->metricCalls.size(), 1U);
    EXPECT_EQ(m_data->metricCalls[0].metrics,
              (QStringList{QStringLiteral("sleep.score"), QStringLiteral("training.distance")}));
    EXPECT_EQ(m_data->metricCalls[0].performDateCombining, true);
    EXPECT_EQ(controller->dailyMetrics().size(), 7U);
}

// The days' values are shown with their metric's unit, in the athlete's units.
TEST_F(BasicCalendarControllerTest, ValuesCarryTheirUnitInTheAthletesUnits)
{
    // One metric whose unit depends on the athlete's setting and one whose unit does not.
    const auto controller = make(calendarSpec(
        {metric("training.distance", "Distance"), metric("training.hr_average", "HR")}));
    // 32172.05 metres is 32.17 km, shown as 32.2, and 19.99 miles, shown as 20.0, so the rounding
    // is checked in both systems.
    m_data->metricRows = {Row{{"date", DateTime::local(2024, 3, 11)},
                              {"training.distance", 32172.05},
                              {"training.hr_average", 151}}};
    testing::awaitTask(controller->fetchData());
    // Collects the display texts, which are kept apart from the raw values.
    const auto shownOf = [](const BasicCalendarDayData &day) {
        QStringList shown;
        for (const auto &variable : day.variables)
            shown << variable.shownValue;
        return shown;
    };
    ASSERT_EQ(controller->days().size(), 7U);
    EXPECT_EQ(shownOf(controller->days()[0]), (QStringList{"32.2 km", "151 bpm"}));
    // A day without data has an empty display text even though its raw value is "N/A".
    EXPECT_EQ(shownOf(controller->days()[1]), (QStringList{"", ""})) << "no data, nothing shown";
    EXPECT_EQ(controller->days()[0].variables[0].value, widget_spec::Json(32172.05))
        << "the value itself stays in metres";

    // The setting is read through the sources, so the same controller switches to miles with a new
    // fetch. The heart rate text must come out unchanged.
    m_data->imperial = true;
    testing::awaitTask(controller->fetchData());
    EXPECT_EQ(shownOf(controller->days()[0]), (QStringList{"20.0 mi", "151 bpm"}));
}

// Follows rows, tags, plans and templates through one fetch into the sessions listed per date.
TEST_F(BasicCalendarControllerTest, PlannedSessionsTakeTheirTemplatesAndSessionsTheirOwnTags)
{
    const auto controller = make(calendarSpec());
    // Just the first of the three rows survives: the second lacks a type and the third lacks an
    // id.
    m_data->sessions = {
        sessionRow("s1", DateTime::local(2024, 3, 12, 7, 15), 3900),
        // Without a type or an id a row is not shown.
        Row{{"id", QStringLiteral("s2")}, {"training.start_time", DateTime::local(2024, 3, 12, 9)}},
        Row{{"training.type", QStringLiteral("ride")},
            {"training.start_time", DateTime::local(2024, 3, 12, 10)}}};
    // Tags are matched by session id, so the one for s9 is dropped although it lies on the same
    // day. The unreadable colour does not drop its tag.
    m_data->tags = {tag("race", DateTime::local(2024, 3, 12), "s1", "#FF0000"),
                    tag("other", DateTime::local(2024, 3, 12), "s9", "#00FF00"),
                    tag("odd", DateTime::local(2024, 3, 12), "s1", "not a colour")};
    // p1 is later in the day than p2 but comes first here. The checks below rely on that order
    // being kept. p2 points to a template that is not in the store.
    m_data->planned = {{.id = QStringLiteral("p1"),
                        .templateId = QStringLiteral("t1"),
                        .scheduledDate = DateTime::local(2024, 3, 14, 18)},
                       {.id = QStringLiteral("p2"),
                        .templateId = QStringLiteral("deleted"),
                        .scheduledDate = DateTime::local(2024, 3, 14, 6, 30),
                        .status = planning::PlannedSessionStatus::skipped}};
    // The planned time is in hours, so 1.5 becomes 90 minutes. The structure holds five pointers
    // to one and the same step, which is enough because just their number is checked.
    m_data->templates = {{.id = QStringLiteral("t1"),
                          .title = QStringLiteral("Tempo run"),
                          .workoutType = planning::WorkoutType::run,
                          .totalTimePlanned = 1.5,
                          .distancePlanned = 12000.0,
                          .tssPlanned = 80.0,
                          .structure = std::vector<planning::WorkoutStepPtr>(
                              5, std::make_shared<planning::WorkoutStep>())}};
    testing::awaitTask(controller->fetchData());

    const auto &byDate = controller->sessionsByDate();
    // One date comes from the completed session and one from the two planned ones; days without
    // sessions have no entry.
    ASSERT_EQ(byDate.size(), 2U);
    const auto &tuesday = byDate.at(QDate(2024, 3, 12));
    ASSERT_EQ(tuesday.size(), 1U);
    const calendars::CalendarSession &done = tuesday[0];
    EXPECT_TRUE(done.isCompleted);
    // The title is made from the type "running", with a capital letter.
    EXPECT_EQ(done.title, QStringLiteral("Running"));
    EXPECT_EQ(done.duration, std::chrono::seconds(3900));
    // 3900 seconds are 65 minutes, and 07:15 plus 65 minutes is 08:20.
    EXPECT_EQ(done.endTime, (calendars::CalendarTimeOfDay{8, 20}));
    ASSERT_EQ(done.richTags.size(), 2U);
    // A six-digit colour gets full opacity: #FF0000 becomes 0xFFFF0000.
    EXPECT_EQ(done.richTags[0].color.argb, 0xFFFF0000U);
    // The colour that could not be read falls back to this grey.
    EXPECT_EQ(done.richTags[1].color.argb, 0xFF9E9E9EU);

    const auto &thursday = byDate.at(QDate(2024, 3, 14));
    ASSERT_EQ(thursday.size(), 2U);
    // Still first although it starts at 18:00 and the other at 06:30, so a day's list is not
    // sorted by time.
    const calendars::CalendarSession &tempo = thursday[0];
    EXPECT_EQ(tempo.title, QStringLiteral("Tempo run"));
    EXPECT_EQ(tempo.sportType, QStringLiteral("run"));
    EXPECT_EQ(tempo.duration, std::chrono::minutes(90));
    // One split for each step of the template's structure.
    EXPECT_EQ(tempo.splitCount, 5);
    EXPECT_EQ(tempo.tss, 80.0);
    // p1 sets no status, so this is the default one.
    EXPECT_EQ(tempo.status, QStringLiteral("scheduled"));
    // Without its template the session is still listed, under a general title and sport. Duration
    // and split count stay unset instead of becoming zero.
    const calendars::CalendarSession &orphan = thursday[1];
    EXPECT_EQ(orphan.title, QStringLiteral("Planned Session"));
    EXPECT_EQ(orphan.sportType, QStringLiteral("other"));
    EXPECT_FALSE(orphan.duration.has_value());
    EXPECT_FALSE(orphan.splitCount.has_value());
    EXPECT_EQ(orphan.status, QStringLiteral("skipped"));
    EXPECT_EQ(orphan.startTime, (calendars::CalendarTimeOfDay{6, 30}));
}

TEST_F(BasicCalendarControllerTest, ATagBegunBeforeTheWeekShowsOnTheSessionsOfTheDaysItCovers)
{
    const auto controller = make(calendarSpec());
    m_data->sessions = {sessionRow("s1", DateTime::local(2024, 3, 12, 7, 15), 3900)};
    // The helper makes a one-day tag on 20 February; moving the end to 20 March lets it span the
    // whole shown week while beginning outside it.
    session_routes::TagModel camp = tag("camp", DateTime::local(2024, 2, 20), "s1", "#0000FF");
    camp.endDay = DateTime::local(2024, 3, 20);
    m_data->tags = {camp};
    testing::awaitTask(controller->fetchData());

    const auto &byDate = controller->sessionsByDate();
    // Checked first because at() throws when the date has no entry.
    ASSERT_EQ(byDate.count(QDate(2024, 3, 12)), 1U);
    const auto &tuesday = byDate.at(QDate(2024, 3, 12));
    ASSERT_EQ(tuesday.size(), 1U);
    ASSERT_EQ(tuesday[0].richTags.size(), 1U);
    EXPECT_EQ(tuesday[0].richTags[0].color.argb, 0xFF0000FFU);
}

// Rolling ranges carry no dates of their own, so the opening week comes from the clock; a Custom
// range is taken as it stands.
TEST_F(BasicCalendarControllerTest, OpensOnTheCurrentWeekForRollingRangesElseOnTheRangesDates)
{
    // The range in the definition and the range the controller should open on.
    struct Case
    {
        TavroloTimeRange range;
        DateTimeRange expected;
    } cases[] = {
        {{.type = TavroloTimeRangeQuickSelection::PastRolling28Days},
         {DateTime::local(2024, 3, 11), DateTime::local(2024, 3, 17)}},
        {{.type = TavroloTimeRangeQuickSelection::CustomDynamicFromCurrentDate},
         {DateTime::local(2024, 3, 11), DateTime::local(2024, 3, 17)}},
        {{.start = DateTime::local(2024, 2, 1),
          .end = DateTime::local(2024, 2, 29, 23, 59, 59),
          .type = TavroloTimeRangeQuickSelection::Custom},
         {DateTime::local(2024, 2, 1), DateTime::local(2024, 2, 29, 23, 59, 59)}},
    };

    for (const Case &c : cases) {
        // A new controller for each case, read before any fetch: the opening range is already set
        // by construction.
        const auto controller = make(calendarSpec({}, c.range));
        // The Custom case also shows that the end keeps its time, 23:59:59, and is not cut to
        // midnight.
        EXPECT_EQ(controller->dateRange(), c.expected) << c.range.toString().toStdString();
    }
}

TEST_F(BasicCalendarControllerTest, AMonthOpenedOnTheCurrentWeekFetchesAndShowsTheWholeMonth)
{
    using Mode = widget_spec::BasicCalendarViewMode;
    // Earlier this month, before the current week (Monday 11 March).
    m_data->sessions = {sessionRow("earlier", DateTime::local(2024, 3, 4, 7))};

    // Month view widens the fetch to 1 to 31 March. Day view still fetches the seven days of the
    // week, not a single one.
    const struct Case
    {
        Mode mode;
        DateTime fetchedFrom;
        DateTime fetchedTo;
        std::size_t days;
    } cases[] = {
        {Mode::Month, DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 31), 31},
        {Mode::Week, DateTime::local(2024, 3, 11), DateTime::local(2024, 3, 17), 7},
        {Mode::Day, DateTime::local(2024, 3, 11), DateTime::local(2024, 3, 17), 7},
    };

    for (const Case &c : cases) {
        // Names the case in a failure by the number of its view mode.
        SCOPED_TRACE(static_cast<int>(c.mode));
        // m_data is shared by the cases, so calls left from the last one would break the count of
        // one below.
        m_data->sessionCalls.clear();
        const auto controller = make(
            calendarSpec({}, {.type = TavroloTimeRangeQuickSelection::PastRolling28Days}, c.mode));
        testing::awaitTask(controller->fetchData());

        ASSERT_EQ(m_data->sessionCalls.size(), 1U);
        EXPECT_EQ(m_data->sessionCalls[0].first, c.fetchedFrom);
        EXPECT_EQ(m_data->sessionCalls[0].second, c.fetchedTo);
        // The week views list seven days here, unlike the first test, where the sources returned
        // nothing and the list stayed empty.
        EXPECT_EQ(controller->days().size(), c.days);
        // The range stays the week the calendar opens on; only the month layout shows more.
        EXPECT_EQ(controller->dateRange().start, DateTime::local(2024, 3, 11));
        // The fake ignores the asked range and returns the 4 March session in the week views too,
        // so it is the controller that has to leave it out.
        EXPECT_EQ(controller->sessionsByDate().contains(QDate(2024, 3, 4)), c.mode == Mode::Month);
    }
}

// The sources are not equally important: planned sessions can be missing with just a log entry,
// while a tag failure counts as a failed load.
TEST_F(BasicCalendarControllerTest, AFailingPlanStoreKeepsTheSessionsAndAFailingTagQueryEmptiesAll)
{
    const auto controller = make(calendarSpec());
    m_data->sessions = {sessionRow("s1", DateTime::local(2024, 3, 12, 7))};
    m_data->plannedFails = true;
    testing::awaitTask(controller->fetchData());
    EXPECT_FALSE(controller->hasError());
    // The completed session is kept, so the failure was dealt with before the results were put
    // together.
    EXPECT_EQ(controller->sessionsByDate().size(), 1U);
    EXPECT_TRUE(m_log.messages().join('\n').contains(
        QStringLiteral("Error fetching planned sessions: planning store closed")));

    // The planned failure stays switched on, but it raised no error above, so the error below
    // comes from the tags.
    m_data->tagsFail = true;
    testing::awaitTask(controller->fetchData());
    EXPECT_TRUE(controller->hasError());
    EXPECT_EQ(controller->errorMessage(),
              QStringLiteral("Failed to load calendar data. Please try again."));
    // The session loaded by the earlier fetch must go as well, or old data would stand behind the
    // error.
    EXPECT_TRUE(controller->days().empty());
    EXPECT_TRUE(controller->sessionsByDate().empty());
    EXPECT_FALSE(controller->isLoading());
}

TEST_F(BasicCalendarControllerTest, AFailingMetricQueryStillShowsTheSessions)
{
    // A metric has to be selected, since without one the metric query is not made and could not
    // fail.
    const auto controller = make(calendarSpec({metric("sleep.score", "Sleep")}));
    m_data->sessions = {sessionRow("s1", DateTime::local(2024, 3, 12, 7))};
    m_data->metricsFail = true;
    testing::awaitTask(controller->fetchData());
    EXPECT_FALSE(controller->hasError());
    EXPECT_EQ(controller->sessionsByDate().size(), 1U);
    // Index 1 is Tuesday 12 March. A failed query reads like a day without data.
    EXPECT_EQ(controller->days()[1].variables[0].value, widget_spec::Json("N/A"));
}

TEST_F(BasicCalendarControllerTest, AMonthAcrossTheEndOfSummerTimeHasEachDayOnce)
{
    // Has to come before the local dates below, which are worked out in the zone in force.
    const testing::ScopedTimeZone helsinki("Europe/Helsinki");
    const auto controller = make(calendarSpec({metric("sleep.score", "Sleep")}));
    const DateTime first = DateTime::local(2025, 10, 1);
    // The new range also starts a fetch by itself; the one awaited below makes sure the days are
    // there to read.
    controller->onDateRangeChanged(
        basicCalendarViewRange(widget_spec::BasicCalendarViewMode::Month, first));
    testing::awaitTask(controller->fetchData());

    QStringList keys;
    for (const BasicCalendarDayData &day : controller->days())
        keys << calendarDayKey(day.date);
    QStringList expected;
    // The day is padded to two digits, so 1 gives 2025-10-01. Steps of 24 hours would list 26
    // October twice, as that day has 25 hours.
    for (int day = 1; day <= 31; ++day)
        expected << QStringLiteral("2025-10-%1").arg(day, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(keys, expected);
    // The end is the midnight that begins the 31st; thirty steps of 24 hours from 1 October would
    // land on 30 October at 23:00.
    EXPECT_EQ(controller->dateRange().end, DateTime::local(2025, 10, 31));
}

/// The first asked range answers late; later ranges at once.
QCoro::Task<metric_query::Rows> slowFirstRange(std::shared_ptr<int> calls, common::DateTime start)
{
    // Counted before the wait, so a second call made while the first still sleeps sees 1 and
    // answers at once. The counter is passed by value, which keeps it alive in the suspended
    // coroutine.
    const bool first = (*calls)++ == 0;
    if (first)
        co_await QCoro::sleepFor(std::chrono::milliseconds(40));
    // Seven hours after the start puts the session on the first day of the asked range, whichever
    // range that is.
    metric_query::Rows rows{sessionRow(first ? "old" : "new", start.add(std::chrono::hours(7)))};
    co_return rows;
}

TEST_F(BasicCalendarControllerTest, TheNewestNavigationWinsOverAnOlderFetchEndingLater)
{
    CalendarQuerySources sources = calendar_testing::fakeSources(m_data);
    const auto calls = std::make_shared<int>(0);
    // A plain lambda that hands its capture on as an argument. Were the lambda itself the
    // coroutine, its capture would be tied to the lambda object and not to the coroutine's frame.
    sources.completedSessions = [calls](common::DateTime start, common::DateTime) {
        return slowFirstRange(calls, start);
    };
    const auto controller =
        std::make_shared<BasicCalendarQueryController>(calendarSpec(), sources, m_registry);
    // This fetch is still in its 40 ms wait when the next range is chosen.
    controller->onDateRangeChanged({DateTime::local(2024, 3, 4), DateTime::local(2024, 3, 10)});
    controller->onDateRangeChanged({DateTime::local(2024, 3, 11), DateTime::local(2024, 3, 17)});
    // No event loop has run yet: the second fetch meets sources that answer without waiting, so it
    // is finished when the call returns.
    ASSERT_EQ(controller->sessionsByDate().size(), 1U);
    // Well past the 40 ms, so the older fetch has had time to end and to try to publish.
    testing::runFor(120);
    ASSERT_EQ(controller->sessionsByDate().size(), 1U);
    // The late result must neither replace the newer session nor be added to it.
    EXPECT_EQ(controller->sessionsByDate().begin()->second[0].id, QStringLiteral("new"));
    EXPECT_FALSE(controller->isLoading());
}

} // namespace
} // namespace tavrolo::query_widgets
