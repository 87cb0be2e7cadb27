/*
 * Drives a CalendarState against the fixture's stored sessions and checks what it shows, selects,
 * moves and reads. Loads finish asynchronously, so the tests start the calendar, wait until its
 * load has ended, act, and then wait again for the awaited result before asserting. The calendar
 * reads planned sessions through a counting wrapper, which lets tests prove that a load did or did
 * not happen. Race results come from a repository on the same database as the sessions. The last
 * test needs none of this and checks only how a query row becomes a calendar item.
 */
#include "features/planning/state/calendar_state.h"

#include "core/metric_query/metric_value.h"
#include "features/training/race/sqlite_race_results_repository.h"
#include "planning_state_fixture.h"
#include "support/event_turns.h"
#include "support/scoped_time.h"
#include "tests/features/planning/planning_repository_stubs.h"
#include "tests/features/training/data/session_fixture.h"
#include "tests/features/training/data/stored_sessions_fixture.h"

#include <QSignalSpy>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;
using testing::waitFor;

// Counts the range reads of the calendar's loads.
class CountingSessions final : public testing::ForwardingPlannedSessions
{
public:
    using ForwardingPlannedSessions::ForwardingPlannedSessions;

    // Not a coroutine itself: the count rises as soon as the call is made, before the returned
    // task is awaited, and the task is the base class's own.
    QCoro::Task<std::vector<PlannedTrainingSession>>
    getPlannedSessionsForDateRange(DateTime start, DateTime end) override
    {
        ++rangeReads;
        return ForwardingPlannedSessions::getPlannedSessionsForDateRange(start, end);
    }

    int rangeReads = 0;
};

class CalendarStateTest : public testing::PlanningStateFixture
{
protected:
    // The settings go into the registry before any calendar exists, since startCalendar hands over
    // a pointer to that registry.
    CalendarStateTest()
    {
        m_registry.put<training::AbstractAthleteSettingsRepository>(
            tavrolo::testing::athleteSettingsHolding(training::AthleteSettings::defaultSettings()));
    }

    // Builds the calendar and returns only once its first load is over, so a test starts from a
    // settled state. `planning` may be null for tests that need no planning state. The waits use
    // EXPECT because gtest's ASSERT macros work only in functions returning void. The reference
    // stays valid until the next call, which replaces m_calendar, or until the fixture ends.
    CalendarState &startCalendar(PlanningState *planning = nullptr)
    {
        CalendarStateServices services;
        services.database = m_database;
        services.plannedSessionRepository = m_counting;
        services.linkingService = m_linking;
        services.raceResults = m_races;
        services.registry = &m_registry;
        m_calendar = std::make_unique<CalendarState>(services, planning);
        m_calendar->updatePlanningState(planning);
        EXPECT_TRUE(waitFor([this] { return !m_calendar->needsDataLoad(); }));
        EXPECT_TRUE(waitFor([this] { return !m_calendar->isLoading(m_calendar->viewMode()); }));
        return *m_calendar;
    }

    /// Shows the week of `day` and waits until it is loaded.
    static void showWeekOf(CalendarState &calendar, const DateTime &day)
    {
        calendar.setCurrentDate(day);
        calendar.setViewMode(CalendarViewMode::week);
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(waitFor([&] { return !calendar.isLoading(CalendarViewMode::week); }));
    }

    void TearDown() override
    {
        // Disposes of the calendar while the repositories and registry it was given are still
        // alive. The pointer is null if a test never called startCalendar.
        if (m_calendar)
            m_calendar->dispose();
    }

    // These initialisers use the base fixture's m_database and m_sessions, which exist before the
    // members here. m_calendar is declared last so that it is destroyed first, ahead of the
    // repositories it was given.
    std::shared_ptr<race::SqliteRaceResultsRepository> m_races =
        std::make_shared<race::SqliteRaceResultsRepository>(m_database);
    std::shared_ptr<CountingSessions> m_counting = std::make_shared<CountingSessions>(m_sessions);
    std::unique_ptr<CalendarState> m_calendar;
};

TEST_F(CalendarStateTest, RangesAndTitlesFollowTheModeAndTheCurrentDate)
{
    CalendarState &calendar = startCalendar();

    struct Case
    {
        const char *name;
        CalendarViewMode mode;
        DateTime current;
        DateTime start;
        DateTime end;
        const char *title;
    };

    // Week and month ranges end at the midnight after their last day, while the year's end is 31
    // December itself. A month is always six weeks: 1 September plus 42 days is 13 October, and
    // October 2025, starting on a Wednesday, runs from Monday 29 September to 10 November. A
    // week's title names the last day shown, so the range 2 to 9 March reads "March 2-8", and
    // across the new year it carries the year of its first day.
    const Case cases[] = {
        // A Sunday belongs to the week of the Monday six days before.
        {"week on a Sunday",
         CalendarViewMode::week,
         DateTime::local(2026, 3, 8, 18),
         DateTime::local(2026, 3, 2),
         DateTime::local(2026, 3, 9),
         "March 2-8, 2026"},
        {"week over the new year",
         CalendarViewMode::week,
         DateTime::local(2026, 1, 2),
         DateTime::local(2025, 12, 29),
         DateTime::local(2026, 1, 5),
         "December 29 - January 4, 2025"},
        // 1 September 2025 is a Monday: the grid starts on it.
        {"month from a Monday",
         CalendarViewMode::month,
         DateTime::local(2025, 9, 17),
         DateTime::local(2025, 9, 1),
         DateTime::local(2025, 10, 13),
         "September 2025"},
        {"month from a Wednesday",
         CalendarViewMode::month,
         DateTime::local(2025, 10, 31),
         DateTime::local(2025, 9, 29),
         DateTime::local(2025, 11, 10),
         "October 2025"},
        {"year",
         CalendarViewMode::year,
         DateTime::local(2025, 6, 1),
         DateTime::local(2025, 1, 1),
         DateTime::local(2025, 12, 31),
         "2025"},
    };
    // One calendar serves all cases, so each starts from the mode and date the previous one left.
    // Range and title are checked at once, with no wait for a load.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calendar.setViewMode(c.mode);
        calendar.setCurrentDate(c.current);
        EXPECT_EQ(calendar.getVisibleDateRange(), (CalendarDateRange{c.start, c.end}));
        EXPECT_EQ(calendar.displayTitle(), QString::fromLatin1(c.title));
    }
}

TEST_F(CalendarStateTest, NavigationStepsByCalendarDaysAndMonths)
{
    // Set before any local date is built, as the dates below depend on the zone's clock change.
    const tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    CalendarState &calendar = startCalendar();

    // No mode has been set, and the starting mode steps by months. A step lands on the first of
    // the month at midnight, so 31 January leads to 1 February rather than overflowing into March.
    // Two steps back then cross the year to 1 December 2024.
    calendar.setCurrentDate(DateTime::local(2025, 1, 31, 14));
    calendar.navigateNext();
    EXPECT_EQ(calendar.currentDate(), DateTime::local(2025, 2, 1));
    calendar.navigatePrevious();
    calendar.navigatePrevious();
    EXPECT_EQ(calendar.currentDate(), DateTime::local(2024, 12, 1));

    // Clocks go back on 26 October 2025: the week still ends at the next Monday's midnight
    // and a step keeps the time of day.
    calendar.setViewMode(CalendarViewMode::week);
    // The week of Monday 20 October has one 25-hour day. Adding 7 times 24 hours to its start
    // would end it at 23:00 on Sunday, and a step of the same length from Wednesday 10:00 would
    // land on 09:00.
    calendar.setCurrentDate(DateTime::local(2025, 10, 22, 10));
    EXPECT_EQ(calendar.getVisibleDateRange().end, DateTime::local(2025, 10, 27));
    calendar.navigateNext();
    EXPECT_EQ(calendar.currentDate(), DateTime::local(2025, 10, 29, 10));
    EXPECT_EQ(calendar.currentWeek(), DateTime::local(2025, 10, 27));
}

TEST_F(CalendarStateTest, TogglingSelectsOneOrAddsWithTheModifier)
{
    CalendarState &calendar = startCalendar();
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");

    // `after` is the whole selection expected once the step is done, in the order in which the ids
    // were added.
    struct Step
    {
        QString id;
        bool additive;
        std::vector<QString> after;
    };

    // Each step acts on the selection the one before it left. With the modifier, an id is appended
    // or taken out and the others stay. Without it, the id becomes the only one selected, even if
    // it was already part of a larger selection: {b, c} becomes {b}. Only when it is already alone
    // does a plain toggle empty the selection.
    const std::vector<Step> steps{
        {a, false, {a}},
        {b, false, {b}},
        {a, true, {b, a}},
        {c, true, {b, a, c}},
        {a, true, {b, c}},
        {b, false, {b}},
        {b, false, {}},
        {c, true, {c}},
    };
    for (const auto &step : steps) {
        calendar.togglePlannedSessionSelection(step.id, step.additive);
        EXPECT_EQ(calendar.selectedPlannedSessionIds(), step.after);
    }
    // The steps end with c selected, so the first clear changes something and notifies; the second
    // finds nothing to clear and must stay silent.
    QSignalSpy notified(&calendar, &CalendarState::changed);
    calendar.clearPlannedSessionSelection();
    calendar.clearPlannedSessionSelection();
    EXPECT_EQ(notified.count(), 1);
    calendar.togglePlannedSessionSelection(a, false);
    // Switching the mode drops the selection.
    calendar.setViewMode(CalendarViewMode::week);
    EXPECT_FALSE(calendar.hasSelectedPlannedSessions());
}

TEST_F(CalendarStateTest, BulkActionsMoveAndCopyByCalendarDaysKeepingTheClockTime)
{
    const tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    storeTemplate(
        TrainingSessionTemplate{.id = QStringLiteral("easy"), .title = QStringLiteral("Easy run")});
    // Two days on from 25 October 09:00 crosses the clock change: 48 hours would give 08:00 on the
    // 27th, calendar days give 09:00. The schedule id must come through the move unchanged.
    PlannedTrainingSession moved{.id = QStringLiteral("moved"),
                                 .templateId = QStringLiteral("easy"),
                                 .scheduledDate = DateTime::local(2025, 10, 25, 9),
                                 .garminScheduleId = QStringLiteral("not-a-number")};
    PlannedTrainingSession done{.id = QStringLiteral("done"),
                                .templateId = QStringLiteral("easy"),
                                .scheduledDate = DateTime::local(2025, 10, 24, 18, 30),
                                .status = PlannedSessionStatus::completed,
                                .completedDate = DateTime::local(2025, 10, 24, 19)};
    storeSession(moved);
    storeSession(done);
    PlanningState &planning = startState();
    CalendarState &calendar = startCalendar(&planning);

    // Nothing is selected yet, so the move reports 0 sessions.
    EXPECT_EQ(awaitTask(calendar.bulkMoveSelectedSessionsByDays(2, planning)), 0);
    calendar.selectPlannedSessions({QStringLiteral("done")});
    EXPECT_EQ(awaitTask(calendar.duplicateSelectedSessionsToNextWeek(planning)), 1);
    // Duplicating keeps the originals selected, whereas a move that succeeds clears the selection,
    // as checked further down.
    EXPECT_TRUE(calendar.isPlannedSessionSelected(QStringLiteral("done")));
    // Waits until the copy has reached the planning state, so that the move below works on all
    // three sessions.
    ASSERT_TRUE(waitFor([&] { return planning.plannedSessions().size() == 3; }));

    calendar.selectPlannedSessions({QStringLiteral("moved")});
    // A move by zero days counts as no move and must keep the selection, or the next call would
    // have nothing to move and return 0.
    EXPECT_EQ(awaitTask(calendar.bulkMoveSelectedSessionsByDays(0, planning)), 0);
    EXPECT_EQ(awaitTask(calendar.bulkMoveSelectedSessionsByDays(2, planning)), 1);
    EXPECT_FALSE(calendar.hasSelectedPlannedSessions());

    const auto stored = storedSessions();
    ASSERT_EQ(stored.size(), 3u);
    for (const auto &session : stored) {
        if (session.id == QStringLiteral("moved")) {
            EXPECT_EQ(session.scheduledDate, DateTime::local(2025, 10, 27, 9));
            EXPECT_EQ(session.garminScheduleId, QStringLiteral("not-a-number"));
        } else if (session.id != QStringLiteral("done")) {
            // The copy has an id of its own, so it is recognised as the session that is neither
            // "moved" nor "done". Its date is 24 October 18:30 plus seven calendar days; status
            // and completion time are carried over unshifted.
            EXPECT_EQ(session.scheduledDate, DateTime::local(2025, 10, 31, 18, 30));
            EXPECT_EQ(session.status, PlannedSessionStatus::completed);
            ASSERT_TRUE(session.completedDate);
            EXPECT_TRUE(session.completedDate->isAtSameMomentAs(DateTime::local(2025, 10, 24, 19)));
            EXPECT_FALSE(session.garminScheduleId);
        }
    }
}

TEST_F(CalendarStateTest, TheRangeGroupsSessionsByDayAndMarksRacesWithoutARestart)
{
    const training::TrainingSession run = training::testsessions::session("run", 0);
    awaitTask(
        training::saveTrainingSession(*m_database, m_registry, run, {.shouldOverride = true}));
    // The day is taken in local time because the calendar groups by local day. Weekdays count from
    // Monday as 1, so a Wednesday (3) goes back two days.
    const DateTime runDay = run.startTime().toLocal().startOfDay();
    // The Monday after a week range is still part of it.
    const DateTime monday = runDay.addCalendarDays(-(runDay.weekday() - 1)).startOfDay();
    // Eight hours past the midnight at which the week range ends, so a cut at exactly that
    // midnight would lose this session.
    const DateTime nextMonday = monday.addCalendarDays(7).add(std::chrono::hours(8));
    storeSession(testing::plannedOn(QStringLiteral("edge"), QStringLiteral("easy"), nextMonday));

    CalendarState &calendar = startCalendar();
    ASSERT_NO_FATAL_FAILURE(showWeekOf(calendar, runDay));
    awaitTask(calendar.reloadCurrentView());

    const auto planned = calendar.getPlannedSessionsForDate(nextMonday);
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0].id, QStringLiteral("edge"));
    // Asks with a time twelve hours into the day: the lookup goes by day, not by exact moment.
    auto training = calendar.getTrainingSessionsForDate(runDay.add(std::chrono::hours(12)));
    ASSERT_EQ(training.size(), 1u);
    EXPECT_EQ(training[0].id, QStringLiteral("run"));
    EXPECT_EQ(training[0].duration, std::chrono::seconds(3600));
    EXPECT_EQ(training[0].distance, 6000.0);
    EXPECT_FALSE(training[0].isRace);

    race::RaceResult result;
    result.id = QStringLiteral("race-1");
    result.date = run.startTime();
    result.distanceMeters = 6000;
    result.linkedSessionId = QStringLiteral("run");
    awaitTask(m_races->upsert(result));
    // No reload is requested here, so the race mark has to follow from the stored result alone.
    // The size is tested first so that items[0] is never read from an empty list.
    ASSERT_TRUE(waitFor([&] {
        const auto items = calendar.getTrainingSessionsForDate(runDay);
        return items.size() == 1 && items[0].isRace;
    }));
    // A fresh load must find the mark again and not return the session without it.
    awaitTask(calendar.reloadCurrentView());
    training = calendar.getTrainingSessionsForDate(runDay);
    ASSERT_EQ(training.size(), 1u);
    EXPECT_TRUE(training[0].isRace);
}

// A month's week button sets the mode and then the Monday: the week shown must hold that
// week's sessions, and moving within it reads nothing again.
TEST_F(CalendarStateTest, ADateInAnotherWeekLoadsItsSessionsAndOneInTheSameWeekDoesNot)
{
    const DateTime monday = DateTime::local(2025, 3, 3);
    storeSession(testing::plannedOn(QStringLiteral("later"),
                                    QStringLiteral("easy"),
                                    monday.addCalendarDays(14).add(std::chrono::hours(7))));
    CalendarState &calendar = startCalendar();
    ASSERT_NO_FATAL_FAILURE(showWeekOf(calendar, monday));
    awaitTask(calendar.reloadCurrentView());
    const DateTime laterDay = monday.addCalendarDays(14);
    // Proves the later week is not loaded yet; otherwise the wait below would pass without any
    // read.
    ASSERT_TRUE(calendar.getPlannedSessionsForDate(laterDay).empty());

    calendar.setCurrentDate(laterDay);
    ASSERT_TRUE(waitFor([&] { return calendar.getPlannedSessionsForDate(laterDay).size() == 1; }));

    // Lets reads still under way finish, so that they are not counted after `before` is taken.
    tavrolo::testing::settleEvents();
    const int before = m_counting->rangeReads;
    // From Monday 17 to Wednesday 19 March, within the week already loaded. The events processed
    // afterwards give an unwanted read the chance to show up in the count.
    calendar.setCurrentDate(laterDay.addCalendarDays(2));
    tavrolo::testing::settleEvents(20);
    EXPECT_EQ(m_counting->rangeReads, before);
}

// A plan stored while the month shows is in the week when the user switches to it.
TEST_F(CalendarStateTest, AModeShownAgainAfterAPlanningChangeReadsItsDaysAgain)
{
    PlanningState &planning = startState();
    CalendarState &calendar = startCalendar(&planning);
    const DateTime monday = DateTime::local(2025, 3, 3);
    // Loads the week while it is still empty. This is the result that must not be shown again
    // after the switch back.
    ASSERT_NO_FATAL_FAILURE(showWeekOf(calendar, monday));
    calendar.setViewMode(CalendarViewMode::month);
    ASSERT_TRUE(waitFor([&] { return !calendar.isLoading(CalendarViewMode::month); }));
    ASSERT_TRUE(calendar.getPlannedSessionsForDate(monday).empty());

    storeSession(testing::plannedOn(
        QStringLiteral("new"), QStringLiteral("easy"), monday.add(std::chrono::hours(7))));
    // 3 March lies in both the month grid and the week. The month on screen picks up the new
    // session without an explicit reload.
    ASSERT_TRUE(waitFor([&] { return calendar.getPlannedSessionsForDate(monday).size() == 1; }));
    calendar.setViewMode(CalendarViewMode::week);
    EXPECT_TRUE(waitFor([&] { return calendar.getPlannedSessionsForDate(monday).size() == 1; }));
}

TEST_F(CalendarStateTest, ABurstOfPlanningChangesReloadsOnce)
{
    PlanningState &planning = startState();
    CalendarState &calendar = startCalendar(&planning);
    // Handing over the same planning state a second time must not lead to a second reload or
    // notification per change.
    calendar.updatePlanningState(&planning);
    tavrolo::testing::settleEvents();
    const int before = m_counting->rangeReads;

    QSignalSpy notified(&calendar, &CalendarState::changed);
    // All five signals are sent before the event loop runs again, so they have to be merged into
    // one reload.
    for (int i = 0; i < 5; ++i)
        emit planning.changed();
    ASSERT_TRUE(waitFor([&] { return notified.count() >= 1; }));
    // The wait above ends at the first notification; further turns of the event loop let any
    // surplus one arrive before the counts are compared.
    tavrolo::testing::settleEvents(20);
    EXPECT_EQ(m_counting->rangeReads - before, 1);
    EXPECT_EQ(notified.count(), 1);
}

TEST(CalendarTrainingSessionItemTest, FieldsComeFromTheFirstKeyOfTheRightKind)
{
    using metric_query::Row;
    const DateTime start = DateTime::local(2025, 5, 1, 7);
    // "training.type" holds a number, which does not qualify as a type name, so the text under
    // "other.type" is used. The whole-number distance is accepted and comes out as 42000.0.
    const Row full{{QStringLiteral("training.id"), QStringLiteral("s1")},
                   {QStringLiteral("training.start_time"), start},
                   {QStringLiteral("training.end_time"), start.add(std::chrono::hours(1))},
                   {QStringLiteral("training.type"), 5},
                   {QStringLiteral("other.type"), QStringLiteral("Cycling")},
                   {QStringLiteral("training.duration"), 3600},
                   {QStringLiteral("training.hr_average"), 141},
                   {QStringLiteral("training.distance"), 42000}};
    const auto item = CalendarTrainingSessionItem::fromMap(full);
    ASSERT_TRUE(item);
    EXPECT_EQ(item.value().id, QStringLiteral("s1"));
    EXPECT_EQ(item.value().type, QStringLiteral("Cycling"));
    EXPECT_EQ(item.value().duration, std::chrono::seconds(3600));
    EXPECT_EQ(item.value().hrAverage, 141);
    EXPECT_EQ(item.value().distance, 42000.0);

    // Start and end alone are enough for an item, even when they are equal. A missing id becomes
    // an empty string, a missing type "Unknown", and a missing distance stays without a value
    // instead of becoming 0.
    const Row bare{{QStringLiteral("training.start_time"), start},
                   {QStringLiteral("training.end_time"), start}};
    const auto defaults = CalendarTrainingSessionItem::fromMap(bare);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults.value().id, QString());
    EXPECT_EQ(defaults.value().type, QStringLiteral("Unknown"));
    EXPECT_FALSE(defaults.value().distance);

    // Without an end time there is no default to fall back on, so no item is made.
    const Row noEnd{{QStringLiteral("training.start_time"), start}};
    EXPECT_FALSE(CalendarTrainingSessionItem::fromMap(noEnd));
}

} // namespace
} // namespace tavrolo::planning
