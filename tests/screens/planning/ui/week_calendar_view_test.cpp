/*
 * Tests the week calendar of the planning screen, from slot arithmetic up to drags with the mouse,
 * and the day detail dialog that names its slots the same way. The rule tests run tables of cases
 * through free functions and need no window. The widget tests first store their sessions, then
 * start a calendar around 4 March 2026, then show the view or the dialog, and find each slot by an
 * object name built from its start time. Outcomes are read from the blocks in the slots, the
 * stored sessions, the calendar's selection and the toasts. Loads and grid rebuilds arrive late,
 * so tests wait for a condition and look blocks up again after a change.
 */
#include "screens/planning/ui/week_calendar_view.h"

#include "features/planning/state/planning_page_hover_state.h"
#include "navigation/session_openers.h"
#include "planning_screens_fixture.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "screens/common_components/query_widgets/calendar/training_session_calendar_widget.h"
#include "screens/planning/ui/day_detail_dialog.h"
#include "screens/planning/ui/hoverable_session_widget.h"
#include "screens/planning/ui/planning_drag_data.h"
#include "screens/planning/ui/template_assignment_dialog.h"
#include "screens/planning/ui/week_calendar_rules.h"
#include "screens/planning/ui/week_day_column.h"
#include "support/await_task.h"
#include "support/recording_navigator.h"
#include "support/recording_session_pages.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "ui_kit/kit/overlay/overlay_drag_controller.h"

#include <QDropEvent>
#include <QEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::planning::week_view_test {

using common::DateTime;
using tavrolo::testing::settleEvents;

// ---- Rules

TEST(WeekCalendarRulesTest, SlotsAreHalfHoursOnlyWhenTheWholeDayFitsAt80Pixels)
{
    struct Case
    {
        double available;
        TimeSlotInfo expected;
    };

    // The threshold is 48 slots * 80 px = 3840 px. One pixel less falls back to 24 slots of 60 px,
    // and those keep their height however little room there is: at 500 px or at 0 the grid is
    // still 24 * 60 = 1440 px high.
    const Case cases[] = {
        {3900, {48, 30, 80.0}},
        {3840, {48, 30, 80.0}},
        {3839, {24, 60, 60.0}},
        {500, {24, 60, 60.0}},
        {0, {24, 60, 60.0}},
    };
    for (const Case &c : cases) {
        const TimeSlotInfo info = calculateTimeSlotInfo(c.available);
        EXPECT_EQ(info, c.expected) << c.available;
        // Both layouts must cover the day without a gap or an overlap: 48 * 30 and 24 * 60 are
        // each 1440 minutes.
        EXPECT_EQ(info.slotCount * info.minutesPerSlot, 1440) << c.available;
    }
    // The view loses its 60 px header and the 8 px gap before the grid.
    EXPECT_EQ(weekGridSlotInfo(3908).slotCount, 48);
    // 3908 - 60 - 8 = 3840 just reaches half hours, while 3907 leaves 3839 and stays with hours.
    EXPECT_EQ(weekGridSlotInfo(3907).slotCount, 24);
}

TEST(WeekCalendarRulesTest, ATimeFallsInTheSlotThatStartsAtOrBeforeIt)
{
    // 500 and 3900 are just one height from each side of the threshold, used to get the hour
    // layout and the half hour layout.
    const TimeSlotInfo hours = calculateTimeSlotInfo(500);
    const TimeSlotInfo halves = calculateTimeSlotInfo(3900);

    struct Case
    {
        int hour, minute, second;
        int hourSlot, halfSlot;
    };

    // Slots count from midnight and round down. 07:29:59 is still in minute 449, and 449 / 30
    // gives 14; 07:30 is minute 450 and gives 15. 23:59 must land on the last index of each
    // layout, 23 and 47, and not one past it.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {7, 0, 0, 7, 14},
        {7, 29, 59, 7, 14},
        {7, 30, 0, 7, 15},
        {7, 40, 0, 7, 15},
        {23, 59, 0, 23, 47},
    };
    for (const Case &c : cases) {
        const DateTime time = DateTime::local(2026, 3, 4, c.hour, c.minute, c.second);
        EXPECT_EQ(slotIndexOf(time, hours), c.hourSlot) << c.hour << ":" << c.minute;
        EXPECT_EQ(slotIndexOf(time, halves), c.halfSlot) << c.hour << ":" << c.minute;
    }
    const DateTime day = DateTime::local(2026, 3, 4, 18, 45);
    // The way back takes only the date from its first argument, so the 18:45 plays no part: slot
    // 15 * 30 minutes = 450 minutes, which is 07:30 on the same day.
    EXPECT_EQ(slotDateTime(day, halves, 15), DateTime::local(2026, 3, 4, 7, 30));
    EXPECT_EQ(slotDateTime(day, hours, 23), DateTime::local(2026, 3, 4, 23, 0));
    EXPECT_EQ(slotDateTime(day, hours, 0), DateTime::local(2026, 3, 4));
}

// slotOccupant is given one day's lists and no date, so the items all lie on the same day and
// differ by time alone.
CalendarPlannedSessionItem weekPlannedAt(const QString &id, int hour, int minute)
{
    return {.id = id,
            .templateId = QStringLiteral("t"),
            .scheduledDate = DateTime::local(2026, 3, 4, hour, minute)};
}

// Lasts an hour, so it reaches into later slots, but only its start decides where it shows. The
// widget tests use it too, and there the day must agree with the key it is filed under.
CalendarTrainingSessionItem weekCompletedAt(const QString &id, int hour, int minute)
{
    CalendarTrainingSessionItem item;
    item.id = id;
    item.startTime = DateTime::local(2026, 3, 4, hour, minute);
    item.endTime = item.startTime.add(std::chrono::hours(1));
    item.type = QStringLiteral("Running");
    item.duration = std::chrono::hours(1);
    return item;
}

TEST(WeekCalendarRulesTest, ASlotShowsItsFirstPlannedSessionElseItsFirstCompletedOne)
{
    const TimeSlotInfo hours = calculateTimeSlotInfo(500);
    const TimeSlotInfo halves = calculateTimeSlotInfo(3900);
    using Planned = std::vector<CalendarPlannedSessionItem>;
    using Completed = std::vector<CalendarTrainingSessionItem>;
    // With hour slots both plans fall into slot 7; with half hours they part into slots 14 and 15.
    const Planned sevenAndTwenty{weekPlannedAt("a", 7, 0), weekPlannedAt("b", 7, 40)};
    // In the calendar's order, not by time.
    const Planned twentyAndSeven{weekPlannedAt("b", 7, 40), weekPlannedAt("a", 7, 0)};
    // The first run lasts from 07:10 to 08:10 and so covers 07:30 and 08:00 as well. The cases
    // below still expect slot 15 to hold the second run and slot 8 to be empty.
    const Completed ranAtSeven{weekCompletedAt("r", 7, 10), weekCompletedAt("s", 7, 50)};
    const Planned edges{weekPlannedAt("late", 23, 59), weekPlannedAt("early", 0, 0)};

    struct Case
    {
        const char *what;
        Planned planned;
        Completed completed;
        TimeSlotInfo info;
        int slot;
        SlotOccupant expected;
    };

    // The expected pair holds indexes into the planned and the completed list, and at most one of
    // them is set. In `edges` the late plan comes first, so 23:59 is found at index 0 and 00:00 at
    // index 1.
    const Case cases[] = {
        {"first of two in an hour", sevenAndTwenty, {}, hours, 7, {0, std::nullopt}},
        {"calendar order wins", twentyAndSeven, {}, hours, 7, {0, std::nullopt}},
        {"07:00 half hour", sevenAndTwenty, {}, halves, 14, {0, std::nullopt}},
        {"07:40 half hour", sevenAndTwenty, {}, halves, 15, {1, std::nullopt}},
        {"planned beats completed", sevenAndTwenty, ranAtSeven, hours, 7, {0, std::nullopt}},
        {"completed alone", {}, ranAtSeven, hours, 7, {std::nullopt, 0}},
        {"second completed half hour", {}, ranAtSeven, halves, 15, {std::nullopt, 1}},
        {"empty", sevenAndTwenty, ranAtSeven, hours, 8, {}},
        {"23:59 in the last", edges, {}, hours, 23, {0, std::nullopt}},
        {"00:00 in the first", edges, {}, halves, 0, {1, std::nullopt}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(slotOccupant(c.planned, c.completed, c.info, c.slot), c.expected) << c.what;
}

TEST(WeekCalendarRulesTest, CompletedSessionsTakeTheColourOfTheirWholeSportName)
{
    // Case is ignored, but the name must match as a whole: "RUN" gets the colour of "Running",
    // while "Trail Running" only contains it and falls back to grey.
    const std::pair<const char *, QRgb> cases[] = {
        {"Running", 0xFFE53935},
        {"RUN", 0xFFE53935},
        {"Trail Running", 0xFF757575},
        {"ride", 0xFF1E88E5},
        {"Swimming", 0xFF00ACC1},
        {"Weight Training", 0xFFFB8C00},
        {"walk", 0xFF43A047},
        {"Yoga", 0xFF8E24AA},
        {"", 0xFF757575},
    };
    for (const auto &[sport, colour] : cases)
        EXPECT_EQ(completedSessionColor(QString::fromLatin1(sport)).rgba(), colour) << sport;
}

TEST(WeekCalendarRulesTest, LabelsAreSlotStartsAndTheDialogTitleIsAnEnglishDate)
{
    const TimeSlotInfo halves = calculateTimeSlotInfo(3900);
    EXPECT_EQ(slotTimeLabel(dayDetailSlotInfo, 0), QStringLiteral("00:00"));
    EXPECT_EQ(slotTimeLabel(dayDetailSlotInfo, 23), QStringLiteral("23:00"));
    // A label is index * minutes per slot: 15 * 30 = 450 minutes is 07:30, and 47 * 30 = 1410 is
    // 23:30, the start of the last slot and not the end of the day.
    EXPECT_EQ(slotTimeLabel(halves, 15), QStringLiteral("07:30"));
    EXPECT_EQ(slotTimeLabel(halves, 47), QStringLiteral("23:30"));
    // The day of the month has no leading zero: 5, not 05.
    EXPECT_EQ(dayDetailTitle(QDate(2026, 1, 5)), QStringLiteral("Mon, January 5, 2026"));
    EXPECT_EQ(dayDetailTitle(QDate(2026, 12, 27)), QStringLiteral("Sun, December 27, 2026"));
}

// ---- Widgets

class WeekCalendarViewTest : public testing::PlanningScreensFixture
{
protected:
    // The day of the month, 4 March 2026. The shown week runs from wednesday - 2 to wednesday + 4,
    // so offsets within that range stay in the grid and in the same month.
    static constexpr int wednesday = 4;

    // m_easy has its value before this body runs, as a default member initializer, so the template
    // is stored before a test starts its calendar. Toasts take the name "Easy run" from it.
    WeekCalendarViewTest() { storeTemplate(m_easy); }

    /// An open surface would keep its opener waiting past the window.
    void TearDown() override
    {
        // A test that never showed a window has no overlay host to clear.
        if (!m_window)
            return;
        kit::OverlayHost::of(m_window.get())->dismissAll();
        // Lets whatever the dismissal has queued run while the window still exists.
        settleEvents();
    }

    /// The week of 2 – 8 March 2026 loaded and shown in an 800 px high window.
    void showWeek(int height = 800)
    {
        CalendarState &calendar = startCalendar(DateTime::local(2026, 3, wednesday));
        calendar.setViewMode(CalendarViewMode::week);
        // The week's own load is over: a late one would replace sessions a test hands in.
        ASSERT_TRUE(testing::waitFor([&] {
            // Both conditions are needed: the range tells that a week has been loaded, the flag
            // that no further load is under way.
            return calendar.loadedRange(CalendarViewMode::week).has_value()
                   && !calendar.isLoading(CalendarViewMode::week);
        }));
        tavrolo::testing::settleEvents();
        // The height picks the layout: 800 - 68 = 732 px is far below 3840 and gives hour slots,
        // 3908 gives half hours. Sessions have to be stored before showWeek() is called if its
        // load is to find them.
        showWindow(1280, makeWeekCalendarView(*m_state, calendar), height);
    }

    // Every number is padded to two digits, so (4, 7, 30) ends in 2026-03-04-07-30. The time is
    // the slot's start, not the session's: a plan at 07:40 is found under 07:00 with hour slots
    // and under 07:30 with half hours.
    static QString slotName(int day, int hour, int minute = 0)
    {
        return QStringLiteral("planning-week-slot-2026-03-%1-%2-%3")
            .arg(day, 2, 10, QLatin1Char('0'))
            .arg(hour, 2, 10, QLatin1Char('0'))
            .arg(minute, 2, 10, QLatin1Char('0'));
    }

    // Null means either that the grid has no such slot or that the slot holds no planned block; a
    // test that must tell the two apart calls find() for the cell itself. A rebuild can replace
    // the block, so the pointer should not be kept across a change.
    HoverableSessionWidget *blockIn(const QString &slot) const
    {
        QWidget *cell = find(slot);
        if (!cell)
            return nullptr;
        return cell->findChild<HoverableSessionWidget *>();
    }

    /// The planning state's reload after a change comes in bursts: the grid may be rebuilt late.
    HoverableSessionWidget *awaitBlockIn(const QString &slot) const
    {
        (void)testing::waitFor([&] { return blockIn(slot) != nullptr; });
        // The result of the wait is dropped and the slot read once more, so a timeout reaches the
        // caller as null, for the caller to assert on.
        return blockIn(slot);
    }

    void clickBlock(const QString &slot, Qt::KeyboardModifiers modifiers = {})
    {
        // Looked up for each click, since an earlier click or a late reload may have replaced the
        // block.
        HoverableSessionWidget *block = awaitBlockIn(slot);
        ASSERT_NE(block, nullptr) << slot.toStdString();
        QTest::mouseClick(block, Qt::LeftButton, modifiers, block->rect().center());
        settleEvents();
    }

    /// Hands the slot a drop of `data` as a finished drag would.
    void dropOn(const QString &slot, QMimeData *data)
    {
        // Takes over the data at once, so that it is freed even when an assertion below returns
        // early. The two events only borrow the pointer, and sendEvent() delivers them before it
        // returns, so the data outlives their use.
        std::unique_ptr<QMimeData> owned(data);
        QWidget *cell = find(slot);
        ASSERT_NE(cell, nullptr) << slot.toStdString();
        const QPoint at = cell->rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, owned.get(), Qt::LeftButton, {});
        QApplication::sendEvent(cell, &enter);
        // Qt gives a drop only to a widget that accepted the drag on entry. Events sent by hand
        // bypass that rule, so it is checked here; otherwise a slot that refuses drags would still
        // pass.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction, owned.get(), Qt::LeftButton, {});
        QApplication::sendEvent(cell, &drop);
        // Handles what is already queued, but the drop may still have a store write and a reload
        // ahead of it, so callers wait for the outcome they expect.
        settleEvents();
    }

    // Reads the store and not the planning state or the calendar, so a test sees what a move has
    // really written.
    PlannedTrainingSession storedSession(const QString &id)
    {
        for (const auto &session : storedSessions()) {
            if (session.id == id)
                return session;
        }
        // ASSERT cannot be used in a function that returns a value, so a missing id is recorded as
        // a failure and the caller goes on with an empty session. Polled inside a wait, a missing
        // id is recorded on each try.
        ADD_FAILURE() << "no stored session " << id.toStdString();
        return {};
    }

    TrainingSessionTemplate m_easy =
        testing::workoutTemplate(QStringLiteral("t-easy"), QStringLiteral("Easy run"));
};

TEST_F(WeekCalendarViewTest, APlannedSessionIsABlockInTheHourItFallsIn)
{
    storeSession(testing::plannedOn(
        QStringLiteral("p-1"), m_easy.id, DateTime::local(2026, 3, wednesday, 7, 40)));
    showWeek();

    ASSERT_NE(find(QStringLiteral("planning-week-view")), nullptr);
    HoverableSessionWidget *block = awaitBlockIn(slotName(wednesday, 7));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->plannedSession().id, QStringLiteral("p-1"));
    // The block must be in its own slot only: not an hour later on the same day, and not at the
    // same hour a day later.
    EXPECT_EQ(blockIn(slotName(wednesday, 8)), nullptr);
    EXPECT_EQ(blockIn(slotName(wednesday + 1, 7)), nullptr);
    // An 800 px window takes hour slots: Monday to Sunday, no half hours.
    EXPECT_NE(find(slotName(2, 0)), nullptr);
    EXPECT_NE(find(slotName(8, 23)), nullptr);
    EXPECT_EQ(find(slotName(wednesday, 7, 30)), nullptr);
}

TEST_F(WeekCalendarViewTest, TheGridTakesHalfHoursWhenTheWindowIsTallEnough)
{
    storeSession(testing::plannedOn(
        QStringLiteral("p-1"), m_easy.id, DateTime::local(2026, 3, wednesday, 7, 40)));
    // The lowest height that gives half hours. The same 07:40 plan now belongs to the 07:30 slot,
    // and the 07:00 slot has to stay empty.
    showWeek(3908);
    EXPECT_NE(awaitBlockIn(slotName(wednesday, 7, 30)), nullptr);
    EXPECT_EQ(blockIn(slotName(wednesday, 7)), nullptr);
}

TEST_F(WeekCalendarViewTest, ACompletedSessionShowsOnlyWhereNoPlannedOneIs)
{
    showWeek();
    // The lists are keyed by the local midnight of their day; the time of each item then picks the
    // slot within that day.
    const DateTime day = DateTime::local(2026, 3, wednesday);
    CalendarPlannedByDay planned;
    planned[day] = {{.id = QStringLiteral("p-1"),
                     .templateId = m_easy.id,
                     .scheduledDate = DateTime::local(2026, 3, wednesday, 9, 20)}};
    planned[DateTime::local(2026, 3, wednesday + 1)] = {
        {.id = QStringLiteral("p-gone"),
         .templateId = QStringLiteral("t-gone"),
         .scheduledDate = DateTime::local(2026, 3, wednesday + 1, 6, 15)}};
    CalendarTrainingByDay completed;
    CalendarTrainingSessionItem run = weekCompletedAt(QStringLiteral("r-1"), 7, 10);
    // Starts at 09:05 and so shares the hour slot with the plan at 09:20. The plan takes the slot
    // although the run began earlier; the run at 07:10 has its hour to itself.
    CalendarTrainingSessionItem second = weekCompletedAt(QStringLiteral("r-2"), 9, 5);
    completed[day] = {run, second};
    const auto range = m_calendar->getVisibleDateRange();
    m_calendar->setWeekViewSessions(planned, completed, range.start, range.end);
    ASSERT_NE(awaitBlockIn(slotName(wednesday, 9)), nullptr);

    QWidget *seven = find(slotName(wednesday, 7));
    // A plan the planning state no longer holds still shows, rebuilt from the calendar's item.
    auto *ghost = awaitBlockIn(slotName(wednesday + 1, 6));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->plannedSession().id, QStringLiteral("p-gone"));
    EXPECT_EQ(ghost->plannedSession().scheduledDate,
              DateTime::local(2026, 3, wednesday + 1, 6, 15));

    ASSERT_NE(seven, nullptr);
    EXPECT_NE(seven->findChild<query_widgets::TrainingSessionCalendarWidget *>(), nullptr);
    QWidget *nine = find(slotName(wednesday, 9));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->findChild<query_widgets::TrainingSessionCalendarWidget *>(), nullptr);
    // Without this the slot could pass the check above by being empty.
    EXPECT_NE(nine->findChild<HoverableSessionWidget *>(), nullptr);
}

using tavrolo::testing::RecordingNavigator;
using tavrolo::testing::RecordingSessionPages;

// A completed session's block opens its session page, as the calendars do; without that page
// it does not look pressable.
TEST_F(WeekCalendarViewTest, ACompletedSessionOpensItsSessionPageOrIsNotPressable)
{
    RecordingNavigator navigator;
    RecordingSessionPages sessionPages(runtime::ServiceRegistry::instance());
    const auto showRun = [&] {
        const DateTime day = DateTime::local(2026, 3, wednesday);
        CalendarTrainingByDay completed;
        completed[day] = {weekCompletedAt(QStringLiteral("r-1"), 7, 10)};
        const auto range = m_calendar->getVisibleDateRange();
        m_calendar->setWeekViewSessions({}, completed, range.start, range.end);
        (void)testing::waitFor([&] {
            QWidget *cell = find(slotName(wednesday, 7));
            return cell && cell->findChild<query_widgets::TrainingSessionCalendarWidget *>();
        });
        // The cell is fetched again after the wait, as the grid may have been rebuilt meanwhile.
        // After a timeout the result is null, which the test asserts on.
        QWidget *cell = find(slotName(wednesday, 7));
        return cell ? cell->findChild<query_widgets::TrainingSessionCalendarWidget *>() : nullptr;
    };
    showWeek();
    auto *run = showRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(run, Qt::LeftButton, {}, run->rect().center());
    settleEvents();
    EXPECT_EQ(sessionPages.opened(), QStringList{QStringLiteral("r-1")});
    EXPECT_EQ(navigator.pages.size(), 1U);

    sessionPages.uninstall();
    // Clears the first run from the week before the same one is handed in again. Otherwise
    // showRun() could find its wait met at once by the old block, which was built while the
    // session page could still be opened.
    m_calendar->setWeekViewSessions(
        {}, {}, m_calendar->getVisibleDateRange().start, m_calendar->getVisibleDateRange().end);
    settleEvents();
    run = showRun();
    ASSERT_NE(run, nullptr);
    EXPECT_NE(run->cursor().shape(), Qt::PointingHandCursor) << "nothing to open";
}

TEST_F(WeekCalendarViewTest, ClicksSelectBlocksAndModifiersAddToTheSelection)
{
    storeSession(testing::plannedOn(
        QStringLiteral("p-a"), m_easy.id, DateTime::local(2026, 3, wednesday, 7, 0)));
    storeSession(testing::plannedOn(
        QStringLiteral("p-b"), m_easy.id, DateTime::local(2026, 3, wednesday, 10, 0)));
    showWeek();
    const QString a = slotName(wednesday, 7);
    const QString b = slotName(wednesday, 10);
    using Ids = std::vector<QString>;

    // Shift and Control work alike here, and both toggle: the click on p-a selects it, the one on
    // p-b adds to it, and the second click on p-a takes only p-a out again.
    clickBlock(a, Qt::ShiftModifier);
    EXPECT_EQ(m_calendar->selectedPlannedSessionIds(), Ids{"p-a"});
    ASSERT_NE(blockIn(a), nullptr);
    EXPECT_TRUE(blockIn(a)->isSelected());
    clickBlock(b, Qt::ControlModifier);
    EXPECT_EQ(m_calendar->selectedPlannedSessionIds(), (Ids{"p-a", "p-b"}));
    clickBlock(a, Qt::ShiftModifier);
    EXPECT_EQ(m_calendar->selectedPlannedSessionIds(), Ids{"p-b"});
    EXPECT_FALSE(blockIn(a)->isSelected());

    // Plain clicks: the only selected block clears it, another block becomes the selection.
    clickBlock(b);
    EXPECT_TRUE(m_calendar->selectedPlannedSessionIds().empty());
    clickBlock(a);
    EXPECT_EQ(m_calendar->selectedPlannedSessionIds(), Ids{"p-a"});
    clickBlock(b);
    EXPECT_EQ(m_calendar->selectedPlannedSessionIds(), Ids{"p-b"});
}

TEST_F(WeekCalendarViewTest, ADroppedPlannedSessionMovesToTheSlotStartAndIsReported)
{
    storeSession(testing::plannedOn(
        QStringLiteral("p-1"), m_easy.id, DateTime::local(2026, 3, wednesday, 7, 40)));
    showWeek();
    ASSERT_NE(awaitBlockIn(slotName(wednesday, 7)), nullptr);

    // Onto its own hour: it moves to the hour's start.
    dropOn(slotName(wednesday, 7),
           plannedSessionDragData({.id = QStringLiteral("p-1"),
                                   .templateId = m_easy.id,
                                   .scheduledDate = DateTime::local(2026, 3, wednesday, 7, 40)}));
    // A drop on the session's own slot is not ignored: 07:40 becomes 07:00. The write ends some
    // time after the drop, so the store is polled.
    ASSERT_TRUE(testing::waitFor([&] {
        return storedSession(QStringLiteral("p-1")).scheduledDate
               == DateTime::local(2026, 3, wednesday, 7, 0);
    }));
    EXPECT_TRUE(storedSession(QStringLiteral("p-1")).modifiedDate.has_value());
    // The toast gets a wait of its own, because the stored row can change before the report is
    // shown.
    ASSERT_TRUE(testing::waitFor([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Moved \"Easy run\" to 07:00"));

    // Onto another day: the reloaded grid shows it there.
    dropOn(slotName(wednesday + 1, 14),
           plannedSessionDragData({.id = QStringLiteral("p-1"),
                                   .templateId = m_easy.id,
                                   .scheduledDate = DateTime::local(2026, 3, wednesday, 7, 0)}));
    // Waits for the block and not for the store, so that the write, the reload and the rebuilt
    // grid are all covered before the old slot is checked.
    ASSERT_TRUE(testing::waitFor([&] { return blockIn(slotName(wednesday + 1, 14)) != nullptr; }));
    EXPECT_EQ(blockIn(slotName(wednesday, 7)), nullptr);
    EXPECT_EQ(storedSession(QStringLiteral("p-1")).scheduledDate,
              DateTime::local(2026, 3, wednesday + 1, 14, 0));
}

// The held mouse carries the block over the grid in the window: no system drag and its loop.
TEST_F(WeekCalendarViewTest, ABlockDraggedWithTheMouseMovesToTheSlotItIsReleasedOver)
{
    storeSession(testing::plannedOn(
        QStringLiteral("p-1"), m_easy.id, DateTime::local(2026, 3, wednesday, 7, 40)));
    showWeek();
    HoverableSessionWidget *block = awaitBlockIn(slotName(wednesday, 7));
    ASSERT_NE(block, nullptr);
    // Differs from the start in both day and hour, so both have to come from the slot under the
    // pointer. The minutes come from it too: 07:40 becomes 10:00, not 10:40.
    QWidget *target = find(slotName(wednesday + 1, 10));
    ASSERT_NE(target, nullptr);

    tavrolo::testing::dragWithHeldMouse(block, target);
    ASSERT_TRUE(testing::waitFor([&] {
        return storedSession(QStringLiteral("p-1")).scheduledDate
               == DateTime::local(2026, 3, wednesday + 1, 10, 0);
    }));
    EXPECT_TRUE(testing::waitFor([&] { return blockIn(slotName(wednesday + 1, 10)) != nullptr; }));
    EXPECT_EQ(toastText(), QStringLiteral("Moved \"Easy run\" to 10:00"));
    // The drag is over: no picture is left following the pointer.
    EXPECT_FALSE(kit::OverlayDragController::of(m_window.get())->isDragging());
    // The controller's flag alone would not show a picture that was left behind, so the window is
    // searched for one by name.
    EXPECT_EQ(m_window->findChild<QWidget *>(QStringLiteral("dragPicture")), nullptr);
}

TEST_F(WeekCalendarViewTest, AMoveReportsNothingOnceItsOwnerIsGone)
{
    storeSession(testing::plannedOn(
        QStringLiteral("p-1"), m_easy.id, DateTime::local(2026, 3, wednesday, 7, 40)));
    showWeek();
    // An owner of its own can be deleted while the window, the planning state and the calendar
    // that the move works with live on.
    auto *owner = new QWidget(m_window.get());
    auto moving = movePlannedSessionToSlot(owner,
                                           m_state.get(),
                                           m_calendar.get(),
                                           storedSession(QStringLiteral("p-1")),
                                           DateTime::local(2026, 3, wednesday, 14, 0));
    // The owner goes before the task is awaited, so it no longer exists when the move comes to its
    // report.
    delete owner;
    tavrolo::testing::awaitTask(std::move(moving));
    settleEvents();
    // Only the report depends on the owner; the move itself must still be stored.
    EXPECT_EQ(storedSession(QStringLiteral("p-1")).scheduledDate,
              DateTime::local(2026, 3, wednesday, 14, 0));
    EXPECT_TRUE(toastText().isEmpty());
}

// The report names the session's template, "Unknown" once that is gone; a plan deleted
// elsewhere before it lands is not written back.
TEST_F(WeekCalendarViewTest, AMoveNamesItsTemplateAndAPlanDeletedMeanwhileStaysDeleted)
{
    // All three plans share the 18:00 slot, and a slot shows only its first, so the moves are
    // called directly and not made by dragging blocks.
    const DateTime evening = DateTime::local(2026, 3, wednesday, 18, 0);
    storeSession(testing::plannedOn(QStringLiteral("p-1"), m_easy.id, evening));
    storeSession(testing::plannedOn(QStringLiteral("p-2"), QStringLiteral("gone"), evening));
    storeSession(testing::plannedOn(QStringLiteral("p-3"), m_easy.id, evening));
    showWeek();
    // Makes sure p-3 was loaded before it is deleted. The deletion goes to the session store
    // directly and not through the planning state, as if it had been made elsewhere.
    ASSERT_TRUE(testing::waitFor([&] { return m_state->plannedSessions().size() == 3; }));
    tavrolo::testing::awaitTask(m_sessions->deletePlannedSession(QStringLiteral("p-3")));
    const DateTime morning = DateTime::local(2026, 3, wednesday + 1, 7, 0);

    struct Case
    {
        const char *session;
        const char *templateId;
        const char *report;
    };

    // A missing template only changes the name in the report and the move still lands, whereas a
    // missing session makes the move fail.
    for (const Case &c : {Case{"p-1", "t-easy", "Moved \"Easy run\" to 07:00"},
                          Case{"p-2", "gone", "Moved \"Unknown\" to 07:00"},
                          Case{"p-3", "t-easy", "Failed to move session"}}) {
        // What the drop carries: the calendar's copy, not the stored row.
        PlannedTrainingSession dropped;
        dropped.id = QString::fromLatin1(c.session);
        dropped.templateId = QString::fromLatin1(c.templateId);
        dropped.scheduledDate = evening;
        tavrolo::testing::awaitTask(movePlannedSessionToSlot(
            m_window.get(), m_state.get(), m_calendar.get(), dropped, morning));
        const auto reported = [this, &c] {
            // Toasts of earlier cases may still be on show, so every toast is compared with the
            // expected text and not just one of them.
            for (const QLabel *toast :
                 m_window->findChildren<QLabel *>(QStringLiteral("toast-message"))) {
                if (toast->text() == QString::fromUtf8(c.report))
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(testing::waitFor(reported)) << c.session;
    }
    EXPECT_EQ(storedSession(QStringLiteral("p-1")).scheduledDate, morning);
    EXPECT_EQ(storedSession(QStringLiteral("p-2")).scheduledDate, morning);
    // Gives a late write the chance to run, so that p-3 is looked for only after it could have
    // come back.
    settleEvents();
    for (const auto &session : storedSessions())
        EXPECT_NE(session.id, QStringLiteral("p-3"));
}

TEST_F(WeekCalendarViewTest, AnEmptySlotClickOrADroppedTemplateOpensSchedulingAtThatTime)
{
    showWeek();
    tavrolo::testing::clickCentre(find(slotName(wednesday, 9)));
    ASSERT_TRUE(testing::waitFor(
        [&] { return m_window->findChild<TemplateAssignmentDialog *>() != nullptr; }));
    const auto *picking = m_window->findChild<TemplateAssignmentDialog *>();
    EXPECT_EQ(picking->selectedDateTime(), DateTime::local(2026, 3, wednesday, 9, 0));
    // The first dialog must be gone before the drop: the search below goes by type and would
    // otherwise find the old dialog, with its old time.
    kit::OverlayHost::of(m_window.get())->dismissAll();
    ASSERT_TRUE(testing::waitFor(
        [&] { return m_window->findChild<TemplateAssignmentDialog *>() == nullptr; }));

    dropOn(slotName(wednesday + 2, 18), templateDragData(m_easy));
    ASSERT_TRUE(testing::waitFor(
        [&] { return m_window->findChild<TemplateAssignmentDialog *>() != nullptr; }));
    const auto *dropped = m_window->findChild<TemplateAssignmentDialog *>();
    ASSERT_TRUE(dropped->selectedTemplate().has_value());
    EXPECT_EQ(dropped->selectedTemplate()->id, m_easy.id);
    EXPECT_EQ(dropped->selectedDateTime(), DateTime::local(2026, 3, wednesday + 2, 18, 0));
}

TEST_F(WeekCalendarViewTest, HoveringASlotReportsItsDayToThePagesHoverState)
{
    showWeek();
    const auto clock = std::make_shared<runtime::ManualClock>();
    // Made after the view and never handed to it, so the slots have to find the page's hover state
    // by themselves.
    auto *hover = new PlanningPageHoverState(m_window.get(), nullptr, clock);
    QWidget *cell = find(slotName(wednesday, 12));
    ASSERT_NE(cell, nullptr);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(cell, &enter);
    ASSERT_TRUE(hover->hoveredDay().has_value());
    // The slot starts at 12:00, but what is reported is the day, as its local midnight.
    EXPECT_EQ(*hover->hoveredDay(), DateTime::local(2026, 3, wednesday));
    // Time passes on the manual clock alone, so the test neither sleeps nor depends on the speed
    // of the machine.
    clock->advance(std::chrono::milliseconds(20));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cell, &leave);
    EXPECT_FALSE(hover->hoveredDay().has_value());
}

// ---- Day detail dialog

class DayDetailDialogTest : public WeekCalendarViewTest
{
protected:
    void openDay(int windowWidth)
    {
        CalendarState &calendar = startCalendar(DateTime::local(2026, 3, wednesday));
        // Let the load that follows the planning state's own catch up with what is stored.
        const auto stored = storedSessions().size();
        (void)testing::waitFor([&] {
            return calendar.getPlannedSessionsForDate(DateTime::local(2026, 3, wednesday)).size()
                   == stored;
        });
        // The window is shown without the week view, so slots found by name belong to the dialog.
        showWindow(windowWidth);
        // The task is not awaited, because the dialog stays open while the test looks at it;
        // TearDown() dismisses it. The 15:00 must not narrow what is shown: the tests expect the
        // whole day from 00:00.
        runtime::fireAndForget(showDayDetailDialog(m_window.get(),
                                                   DateTime::local(2026, 3, wednesday, 15, 0),
                                                   m_state.get(),
                                                   &calendar),
                               QStringLiteral("day detail"));
        settleEvents();
    }

    // findChildren() returns hidden labels too. Only visible ones count, so a text missing from
    // this list is one the user does not see.
    [[nodiscard]] QStringList shownLabels() const
    {
        QStringList texts;
        for (const auto *label : m_window->findChildren<QLabel *>()) {
            if (label->isVisible())
                texts << label->text();
        }
        return texts;
    }
};

TEST_F(DayDetailDialogTest, TheDialogShowsTheDayHourByHourUnderItsDate)
{
    storeSession(testing::plannedOn(
        QStringLiteral("p-1"), m_easy.id, DateTime::local(2026, 3, wednesday, 7, 40)));
    openDay(1200);
    ASSERT_NE(find(QStringLiteral("dialog-kit")), nullptr);
    const QStringList labels = shownLabels();
    EXPECT_TRUE(labels.contains(QStringLiteral("Wed, March 4, 2026")))
        << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("View and manage sessions for this day")));

    auto *body = find(QStringLiteral("planning-day-detail"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->size(), QSize(500, 600));
    const auto *times = body->findChild<WeekTimeLabelsColumn *>();
    ASSERT_NE(times, nullptr);
    ASSERT_EQ(times->labels().size(), 24);
    EXPECT_EQ(times->labels().front(), QStringLiteral("00:00"));
    EXPECT_EQ(times->labels().back(), QStringLiteral("23:00"));
    EXPECT_EQ(body->findChildren<QLabel *>(QStringLiteral("planning-time-label")).size(), 24);

    auto *block = awaitBlockIn(slotName(wednesday, 7));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->plannedSession().id, QStringLiteral("p-1"));
    // 24 rows of 40 px make 960 px, more than the 600 px body, so the whole day does not fit into
    // it at once.
    EXPECT_EQ(find(slotName(wednesday, 7))->height(), 40);
}

TEST_F(DayDetailDialogTest, ADropInTheDialogMovesTheSessionAndNamesTheNewHour)
{
    storeSession(testing::plannedOn(
        QStringLiteral("p-1"), m_easy.id, DateTime::local(2026, 3, wednesday, 7, 40)));
    openDay(1200);
    dropOn(slotName(wednesday, 14),
           plannedSessionDragData({.id = QStringLiteral("p-1"),
                                   .templateId = m_easy.id,
                                   .scheduledDate = DateTime::local(2026, 3, wednesday, 7, 40)}));
    ASSERT_TRUE(testing::waitFor([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Moved \"Easy run\" to 14:00"));
    EXPECT_EQ(storedSession(QStringLiteral("p-1")).scheduledDate,
              DateTime::local(2026, 3, wednesday, 14, 0));
    // The open dialog reads its day again: the session stands in its 14:00 row, not at 07:00.
    QWidget *body = find(QStringLiteral("planning-day-detail"));
    ASSERT_NE(body, nullptr);
    // Hides the fixture's helper of the same name. It searches the dialog's body only and takes
    // the first visible cell, since hidden cells with the same name can still be there while the
    // rows are rebuilt.
    const auto blockIn = [body](const QString &slot) -> HoverableSessionWidget * {
        for (QWidget *cell : body->findChildren<QWidget *>(slot)) {
            if (cell->isVisible())
                return cell->findChild<HoverableSessionWidget *>();
        }
        return nullptr;
    };
    EXPECT_TRUE(testing::waitFor([&] { return blockIn(slotName(wednesday, 14)) != nullptr; }));
    EXPECT_EQ(blockIn(slotName(wednesday, 7)), nullptr);
}

TEST_F(DayDetailDialogTest, APhoneWindowShowsASheetTitledDayDetailsWithoutTheDate)
{
    // With nothing stored, the wait in openDay() is met by an empty day, and the sheet must show
    // its body all the same.
    openDay(400);
    ASSERT_NE(find(QStringLiteral("sheet-page")), nullptr);
    const QStringList labels = shownLabels();
    EXPECT_TRUE(labels.contains(QStringLiteral("Day Details")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Wed, March 4, 2026")));
    EXPECT_NE(find(QStringLiteral("planning-day-detail")), nullptr);
}

// ---- Screenshots

/// Tuesday's completed run beside the stored plans, and Friday's plan selected.
void injectCompletedRun(CalendarState &calendar)
{
    // Expects the calendar to be showing the week of 2 to 8 March, as the loop below goes through
    // just those days.
    const auto range = calendar.getVisibleDateRange();
    CalendarPlannedByDay planned;
    // setWeekViewSessions() takes both lists together, so the plans already loaded are collected
    // and handed back. With the completed run alone, the plans would be missing from the picture.
    for (int day = 2; day <= 8; ++day) {
        const DateTime date = DateTime::local(2026, 3, day);
        const auto items = calendar.getPlannedSessionsForDate(date);
        if (!items.empty())
            planned[date] = items;
    }
    CalendarTrainingByDay completed;
    completed[DateTime::local(2026, 3, 3)] = {weekCompletedAt(QStringLiteral("r-1"), 9, 0)};
    calendar.setWeekViewSessions(planned, completed, range.start, range.end);
    // p-2 is Friday's plan at 10:00, which the screenshot test has to store beforehand.
    calendar.selectPlannedSessions({QStringLiteral("p-2")});
}

TEST_F(WeekCalendarViewTest, ScreenshotsOfTheWeekAndTheDayInBothThemes)
{
    storeSession(testing::plannedOn(
        QStringLiteral("p-1"), m_easy.id, DateTime::local(2026, 3, wednesday, 7, 40)));
    storeSession(
        testing::plannedOn(QStringLiteral("p-2"), m_easy.id, DateTime::local(2026, 3, 6, 10, 0)));
    CalendarState &calendar = startCalendar(DateTime::local(2026, 3, wednesday));
    calendar.setViewMode(CalendarViewMode::week);
    // Friday's plan is the one to be selected, so its arrival tells that the stored plans have
    // reached the calendar.
    ASSERT_TRUE(testing::waitFor(
        [&] { return !calendar.getPlannedSessionsForDate(DateTime::local(2026, 3, 6)).empty(); }));
    PlanningState *planning = m_state.get();
    const auto [weekLight, weekDark] = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, {1280, 800}, [planning, &calendar](QWidget &window) {
            // Injected once the planning state's own reloads are over, which would replace it.
            injectCompletedRun(calendar);
            auto *view = makeWeekCalendarView(*planning, calendar, &window);
            // No layout manages the view, so it is given the window's size by hand. A child added
            // to a window that is already visible also stays hidden until show() is called.
            view->resize(window.size());
            view->show();
        });
    // Checks only that the picture was written; its pixels are not compared with anything.
    EXPECT_TRUE(QFileInfo::exists(tavrolo::testing::saveSideBySide(
        weekLight, weekDark, QStringLiteral("planning_week_view.png"))));

    // The day's details as a dialog on a wide window and as a sheet on a narrow one.
    const struct
    {
        QSize window;
        const char *file;
    } dayDetails[] = {
        {{1000, 800}, "planning_day_detail.png"},
        {{400, 800}, "planning_day_detail_sheet.png"},
    };

    for (const auto &shot : dayDetails) {
        // Names the picture in each failure, as both sizes run through the same lines.
        SCOPED_TRACE(shot.file);
        const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(
            *m_theme, shot.window, [planning, &calendar](QWidget &window) {
                // Not awaited, since the dialog has to be still open when the picture is taken.
                runtime::fireAndForget(
                    showDayDetailDialog(
                        &window, DateTime::local(2026, 3, wednesday), planning, &calendar),
                    QStringLiteral("day detail"));
            });
        EXPECT_TRUE(QFileInfo::exists(
            tavrolo::testing::saveSideBySide(light, dark, QString::fromLatin1(shot.file))));
    }
}

} // namespace tavrolo::planning::week_view_test
