/*
 * Tests the month view of the planning calendar from its rules up to the widget. The first tests
 * check plain functions: which dates fill the grid, how strips are coloured, labelled, sized and
 * hit, and when a day shows its done ratio. The later ones open a real view on a loaded calendar
 * state, then store sessions or put items straight into that state and look at the cells found by
 * date. Menus, drops, hovering and tooltips are driven through the cells' own methods or through
 * events sent to them. Two pictures in both themes end the file.
 */
#include "screens/planning/ui/month_calendar_view.h"

#include "features/planning/state/planning_page_hover_state.h"
#include "planning_screens_fixture.h"
#include "runtime/clock.h"
#include "screens/planning/ui/month_calendar_rules.h"
#include "screens/planning/ui/multi_level_calendar_widget.h"
#include "screens/planning/ui/planning_calendar_views.h"
#include "screens/planning/ui/planning_drag_data.h"
#include "screens/planning/ui/template_assignment_dialog.h"
#include "support/pointer_moves.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "ui_kit/calendars/session_card_rules.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using std::chrono::minutes;
using std::chrono::seconds;

// ---- Grid

TEST(MonthGridTest, StartsOnTheMondayOnOrBeforeTheFirstAndHoldsSixWeeks)
{
    struct Case
    {
        QDate month;
        QDate start;
        // Cells that belong to the month before, which is also the index of the 1st in the grid.
        int daysBeforeFirst;
        int blankAfterLast;
    };

    // Leading blanks, days of the month and trailing blanks always add up to 42: 0 + 30 + 12, 0 +
    // 28 + 14 and 6 + 31 + 5. The last case passes a day in the middle of the month and must get
    // the same grid as the 1st.
    const Case cases[] = {
        // The 1st is a Monday: the grid starts on it.
        {{2025, 9, 1}, {2025, 9, 1}, 0, 12},
        // February of a common year from a Monday: four full rows and two blank ones.
        {{2027, 2, 1}, {2027, 2, 1}, 0, 14},
        // The 1st is a Sunday: six blanks before it.
        {{2026, 3, 1}, {2026, 2, 23}, 6, 5},
        {{2026, 3, 17}, {2026, 2, 23}, 6, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(monthGridStart(c.month), c.start);
        const std::vector<QDate> dates = monthGridDates(c.month);
        ASSERT_EQ(dates.size(), 42u);
        EXPECT_EQ(dates.front(), c.start);
        // Comparing month numbers is enough, since 42 days cannot reach the same month of another
        // year.
        const auto inMonth = std::ranges::count_if(
            dates, [&](QDate date) { return date.month() == c.month.month(); });
        EXPECT_EQ(inMonth, c.month.daysInMonth());
        EXPECT_EQ(dates[static_cast<std::size_t>(c.daysBeforeFirst)].day(), 1);
        EXPECT_EQ(42 - c.daysBeforeFirst - inMonth, c.blankAfterLast);
    }
}

TEST(MonthGridTest, StepsByCalendarDaysAcrossTheEndOfDaylightSavingTime)
{
    // Helsinki leaves summer time on 25 October 2026.
    const std::vector<QDate> dates = monthGridDates({2026, 10, 1});
    for (std::size_t i = 1; i < dates.size(); ++i) {
        EXPECT_EQ(dates[i - 1].addDays(1), dates[i]) << i;
        // In a zone that leaves summer time inside the grid, one day lasts 25 hours. A step of 24
        // hours from its midnight would end at 23:00 on the same date and list that date twice;
        // steps by calendar day keep every midnight on its own date.
        const DateTime midnight =
            DateTime::local(dates[i].year(), dates[i].month(), dates[i].day());
        EXPECT_EQ(midnight.date(), dates[i]) << i;
    }
}

// An ISO week belongs to the year that holds its Thursday. The Monday on 29 December 2025 has its
// Thursday on 1 January and so reads W1, while the one on 28 December 2026 has it on the 31st and
// reads W53.
TEST(MonthGridTest, WeekButtonsReadTheIsoWeekOfTheirMonday)
{
    const std::pair<QDate, QString> cases[] = {
        {{2025, 12, 29}, QStringLiteral("W1")},
        {{2026, 1, 5}, QStringLiteral("W2")},
        {{2026, 12, 28}, QStringLiteral("W53")},
        {{2027, 1, 4}, QStringLiteral("W1")},
    };
    for (const auto &[monday, label] : cases)
        EXPECT_EQ(monthWeekLabel(monday), label) << monday.toString(Qt::ISODate).toStdString();
}

// ---- Colours and labels

TEST(MonthStripRulesTest, PlannedStripsTakeTheTemplatesWorkoutColour)
{
    const std::pair<std::optional<WorkoutType>, QRgb> cases[] = {
        {WorkoutType::swim, 0xFF00ACC1},
        {WorkoutType::bike, 0xFF1E88E5},
        {WorkoutType::run, 0xFFE53935},
        {WorkoutType::xTrain, 0xFF8E24AA},
        {WorkoutType::mtb, 0xFF6D4C41},
        {WorkoutType::strength, 0xFFFB8C00},
        {WorkoutType::xcSki, 0xFF039BE5},
        {WorkoutType::rowing, 0xFF00897B},
        {WorkoutType::walk, 0xFF43A047},
        {WorkoutType::other, 0xFF757575},
        {std::nullopt, 0xFF757575},
    };
    for (const auto &[type, colour] : cases)
        EXPECT_EQ(plannedStripColor(type), colour)
            << (type ? workoutTypeName(*type).toStdString() : "none");
}

// The words are looked for inside the name and in any case, so "Trail Running" is red here, while
// sessionActivityColor in the linking dialog gives the same sport its neutral grey. The order of
// the tests matters as soon as a name holds two words.
TEST(MonthStripRulesTest, CompletedStripsAreColouredByTheFirstMatchingSportWord)
{
    const std::pair<const char *, QRgb> cases[] = {
        {"Indoor Rowing", 0xFF00897B},
        {"Nordic Walking", 0xFF43A047},
        {"Trail Running", 0xFFE53935},
        {"Yoga", 0xFF757575},
        {"Road Cycling", 0xFF1E88E5},
        {"E-Bike Ride", 0xFF1E88E5},
        {"Open Water Swim", 0xFF00ACC1},
        {"Gym", 0xFFFB8C00},
        {"Weight Training", 0xFFFB8C00},
        {"Hike", 0xFF43A047},
        {"Cross-Country Skiing", 0xFF039BE5},
        // "run" is tested before "ski": a ski run is red.
        {"Ski Run", 0xFFE53935},
        {"Unknown", 0xFF757575},
        {"", 0xFF757575},
    };
    for (const auto &[sport, colour] : cases)
        EXPECT_EQ(completedStripColor(QString::fromUtf8(sport)), colour) << sport;
}

// Seconds are cut off, not rounded: 3659 s is 60 m 59 s and reads "1h". Zero minutes are left out
// after whole hours, but a duration under a minute still reads "0m", so the text is never empty.
TEST(MonthStripRulesTest, DurationsReadInWholeHoursAndMinutes)
{
    const std::pair<seconds, const char *> cases[] = {
        {minutes(45), "45m"},
        {minutes(120), "2h"},
        {minutes(65), "1h 5m"},
        {seconds(30), "0m"},
        {seconds(0), "0m"},
        {seconds(3659), "1h"},
        {minutes(125) + seconds(59), "2h 5m"},
    };
    for (const auto &[duration, text] : cases)
        EXPECT_EQ(calendars::hoverCardDurationText(duration), QString::fromLatin1(text))
            << duration.count();
}

TEST(MonthStripRulesTest, StripsListPlannedSessionsThenCompletedOnesInTheirOrder)
{
    const std::vector<TrainingSessionTemplate> templates{
        testing::workoutTemplate(
            QStringLiteral("t-swim"), QStringLiteral("Drills"), WorkoutType::swim),
        testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Tempo run"))};
    // The order differs from that of the templates on purpose of the check below: strips follow
    // the sessions, and "t-gone" has no template.
    const std::vector<CalendarPlannedSessionItem> planned{
        {.id = QStringLiteral("p-1"), .templateId = QStringLiteral("t-run")},
        {.id = QStringLiteral("p-2"), .templateId = QStringLiteral("t-gone")},
        {.id = QStringLiteral("p-3"), .templateId = QStringLiteral("t-swim")}};
    CalendarTrainingSessionItem race;
    race.type = QStringLiteral("Running");
    race.duration = minutes(65);
    race.isRace = true;
    CalendarTrainingSessionItem ride;
    ride.type = QStringLiteral("Cycling");
    ride.duration = minutes(90);

    // The planned sessions keep their order and come first, marked true; the completed ones
    // follow, marked false. A missing template gives the label "Session" in grey instead of
    // dropping the strip, so strip indexes still match the session lists.
    EXPECT_EQ(monthDayStrips(planned, {race, ride}, templates),
              (std::vector<MonthStrip>{
                  {QStringLiteral("Tempo run"), 0xFFE53935, true},
                  {QStringLiteral("Session"), 0xFF757575, true},
                  {QStringLiteral("Drills"), 0xFF00ACC1, true},
                  {QStringLiteral("Running · 1h 5m · Race result saved"), 0xFFE53935, false},
                  {QStringLiteral("Cycling · 1h 30m"), 0xFF1E88E5, false},
              }));
}

// ---- Strip layout

TEST(MonthStripLayoutTest, StripsOnlyGetThinnerAndAtMostSixPixelsHigh)
{
    // The height is what is left for one strip once the gaps of 2 are taken off, held between 0
    // and 6. An empty height means there is no limit.
    struct Case
    {
        int count;
        std::optional<double> height;
        MonthStripMetrics expected;
    };

    // Worked out: two strips in 10 get (10 - 2) / 2 = 4, three in 100 would get 32 and are held at
    // 6, ten in 20 get (20 - 18) / 10 = 0.2, and ten in 10 would come out negative and are held at
    // 0. With one strip or none there is no gap.
    const Case cases[] = {
        {0, 40.0, {0, 0}},
        {1, 40.0, {0, 6}},
        {1, 4.0, {0, 4}},
        {1, std::nullopt, {0, 6}},
        {2, 10.0, {2, 4}},
        {3, 100.0, {2, 6}},
        {3, std::nullopt, {2, 6}},
        {10, 20.0, {2, 0.2}},
        {10, 10.0, {2, 0}},
        {1, 0.0, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.count) + " strips in "
                     + (c.height ? std::to_string(*c.height) : "unbounded"));
        const MonthStripMetrics got = monthStripMetrics(c.count, c.height);
        EXPECT_DOUBLE_EQ(got.gap, c.expected.gap);
        // The height comes from a division, so it is compared with a tolerance.
        EXPECT_NEAR(got.stripHeight, c.expected.stripHeight, 1e-9);
    }
}

// Ten strips of 0.2 and nine gaps of 2 need 2 + 18 = 20, exactly the height of the area, so the
// last one ends at 43. However crowded the day is, no strip is dropped.
TEST(MonthStripLayoutTest, TenStripsInASmallCellAreAllLaidOutFromTheTop)
{
    const QRectF area(4, 23, 80, 20);
    const std::vector<QRectF> rects = monthStripRects(10, area);
    ASSERT_EQ(rects.size(), 10u);
    EXPECT_DOUBLE_EQ(rects.front().top(), 23);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_DOUBLE_EQ(rects[i].width(), 80) << i;
        EXPECT_NEAR(rects[i].height(), 0.2, 1e-9) << i;
        if (i > 0) {
            EXPECT_NEAR(rects[i].top(), rects[i - 1].bottom() + 2, 1e-9) << i;
        }
    }
    EXPECT_LE(rects.back().bottom(), area.bottom() + 1e-9);
}

TEST(MonthStripLayoutTest, HitTestsFindTheStripUnderThePointOnly)
{
    // Each strip is 6 high with gaps of 2, so they cover 20 to 26, 28 to 34 and 36 to 42. The top
    // edge belongs to a strip, and the right edge at 50 does not.
    const std::vector<QRectF> rects = monthStripRects(3, QRectF(0, 20, 50, 40));
    const std::pair<QPointF, std::optional<int>> cases[] = {
        {{10, 20}, 0},
        {{10, 25.9}, 0},
        // In the gap between the first two.
        {{10, 27}, std::nullopt},
        {{10, 28}, 1},
        {{49.9, 40}, 2},
        {{50, 40}, std::nullopt},
        {{10, 44}, std::nullopt},
        {{10, 10}, std::nullopt},
    };
    for (const auto &[point, strip] : cases)
        EXPECT_EQ(monthStripAt(rects, point), strip) << point.x() << "," << point.y();
    // A strip squeezed to nothing is never hit.
    EXPECT_EQ(monthStripAt({QRectF(0, 0, 50, 0)}, {10, 0}), std::nullopt);
}

TEST(MonthStripLayoutTest, TheStripsSitBelowTheTopLineInsideTheCell)
{
    // Checked by relations and not by exact pixels, so the layout may change its margins as long
    // as the strips stay below the top line and inside the cell.
    const MonthCellLayout layout = monthCellLayout(QRectF(0, 0, 100, 80));
    EXPECT_GT(layout.topLine.height(), 0);
    EXPECT_GE(layout.strips.top(), layout.topLine.bottom());
    EXPECT_LE(layout.strips.bottom(), 80);
    EXPECT_GE(layout.strips.left(), 0);
    EXPECT_LE(layout.strips.right(), 100);
    // A tiny cell leaves no room, never a negative one.
    EXPECT_EQ(monthCellLayout(QRectF(0, 0, 10, 10)).strips.height(), 0);
}

// ---- Done ratio

TEST(MonthDoneRatioTest, PastDaysWithPlannedSessionsShowHowManyWereDone)
{
    struct Case
    {
        MonthDayKind kind;
        int done;
        int planned;
        std::optional<MonthDoneRatio> expected;
    };

    // Green when all planned sessions are done, orange when some are and grey when none is. A day
    // without planned sessions has no ratio, and neither has today or a later day, whatever its
    // counts.
    const Case cases[] = {
        {MonthDayKind::past, 2, 3, MonthDoneRatio{QStringLiteral("2/3"), 0xFFFB8C00}},
        {MonthDayKind::past, 3, 3, MonthDoneRatio{QStringLiteral("3/3"), 0xFF43A047}},
        {MonthDayKind::past, 0, 3, MonthDoneRatio{QStringLiteral("0/3"), 0xFF757575}},
        {MonthDayKind::past, 1, 1, MonthDoneRatio{QStringLiteral("1/1"), 0xFF43A047}},
        {MonthDayKind::past, 0, 0, std::nullopt},
        {MonthDayKind::today, 1, 2, std::nullopt},
        {MonthDayKind::future, 0, 2, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(monthDoneRatio(c.kind, c.done, c.planned), c.expected)
            << static_cast<int>(c.kind) << " " << c.done << "/" << c.planned;
}

TEST(MonthDoneRatioTest, DaysArePastTodayOrFutureByTheirDate)
{
    const QDate today(2026, 3, 10);
    EXPECT_EQ(monthDayKind({2026, 3, 9}, today), MonthDayKind::past);
    EXPECT_EQ(monthDayKind(today, today), MonthDayKind::today);
    EXPECT_EQ(monthDayKind({2026, 3, 11}, today), MonthDayKind::future);
}

// ---- The view

/// A month view of March 2026 (in the past, so its days show their done ratio) in a window.
class MonthCalendarViewTest : public testing::PlanningScreensFixture
{
protected:
    // The calendar is loaded before the view is built, so the cells start from a finished load.
    // The reference stays usable for as long as the test's window lives.
    MonthCalendarView &showMonth(const DateTime &date = DateTime::local(2026, 3, 4),
                                 bool weekNumbers = true)
    {
        CalendarState &calendar = loadedCalendar(date);
        auto *view = new MonthCalendarView(*m_state, calendar, weekNumbers);
        showWindow(1100, view, 760);
        return *view;
    }

    /// The calendar once its first load has stored the month, so that it overwrites nothing
    /// a test puts there.
    CalendarState &loadedCalendar(const DateTime &date)
    {
        CalendarState &calendar = startCalendar(date);
        // Both conditions are needed: before the load has begun the calendar may not count as
        // loading either, and only a stored range shows that the load has finished.
        EXPECT_TRUE(testing::waitFor([&] {
            return !calendar.isLoading(CalendarViewMode::month)
                   && calendar.loadedRange(CalendarViewMode::month).has_value();
        }));
        return calendar;
    }

    /// "Easy run", stored: the workout the drag tests carry.
    TrainingSessionTemplate storeEasyRun()
    {
        const TrainingSessionTemplate run =
            testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run"));
        storeTemplate(run);
        return run;
    }

    /// What dragging an "Easy run" already planned on 3 March carries.
    static std::unique_ptr<QMimeData> plannedRunPayload()
    {
        // The function returns a bare pointer that no drag takes over here, so the unique pointer
        // has to free it.
        return std::unique_ptr<QMimeData>(plannedSessionDragData(
            {QStringLiteral("p-1"), QStringLiteral("t-run"), DateTime::local(2026, 3, 3, 9, 0)}));
    }

    // Null for a date outside the shown month: those cells are named "planning-month-blank" and do
    // not carry their date.
    MonthDayCell *cell(const QString &isoDate) const
    {
        return find<MonthDayCell>(QStringLiteral("planning-month-day-") + isoDate);
    }

    /// Items of the month view put straight into the calendar state.
    void putMonthItems(CalendarPlannedByDay planned, CalendarTrainingByDay training)
    {
        // The items are stored under the range the calendar shows now, so they count as the loaded
        // content of that month. The calendar must have been started before this is called.
        const CalendarDateRange range = m_calendar->getVisibleDateRange();
        m_calendar->setMonthViewSessions(
            std::move(planned), std::move(training), range.start, range.end);
    }

    // isLinked is what counts as done in a day's ratio.
    static CalendarPlannedSessionItem planned(const char *id, const char *templateId, bool linked)
    {
        return CalendarPlannedSessionItem{.id = QString::fromLatin1(id),
                                          .templateId = QString::fromLatin1(templateId),
                                          .isLinked = linked};
    }

    static CalendarTrainingSessionItem completed(const QString &sport, minutes duration)
    {
        CalendarTrainingSessionItem item;
        // The sport doubles as the id, so two items of the same sport would share one.
        item.id = sport;
        item.type = sport;
        item.duration = duration;
        return item;
    }

    static std::vector<QString> labels(const std::vector<kit::TavroloMenuItem> &items)
    {
        std::vector<QString> texts;
        for (const auto &item : items)
            texts.push_back(item.label);
        return texts;
    }
};

TEST_F(MonthCalendarViewTest, DaysOfTheMonthAreCellsAndOtherDaysBlanks)
{
    showMonth();
    // March 2026 starts on a Sunday: six days of February before it, and 5 of April after.
    EXPECT_EQ(m_window->findChildren<MonthDayCell *>(QStringLiteral("planning-month-blank")).size(),
              11);
    ASSERT_NE(cell(QStringLiteral("2026-03-01")), nullptr);
    ASSERT_NE(cell(QStringLiteral("2026-03-31")), nullptr);
    EXPECT_EQ(cell(QStringLiteral("2026-02-28")), nullptr);
    EXPECT_EQ(
        cell(QStringLiteral("2026-03-01"))->toolTip(),
        QStringLiteral("Left-click: Open day • Right-click: Context menu • Drag template here"));
    // The first row starts on Monday 23 February, which is week 9, and six rows follow one another
    // to week 14. The rows at both ends get their button although they hold blanks.
    for (int week = 9; week <= 14; ++week)
        EXPECT_NE(find(QStringLiteral("planning-month-week-%1").arg(week)), nullptr) << week;
}

TEST_F(MonthCalendarViewTest, WithoutWeekNumbersThereAreNoWeekButtons)
{
    // Dropping the week buttons must leave the days in place, so a day is looked up as well.
    showMonth(DateTime::local(2026, 3, 4), false);
    EXPECT_EQ(find(QStringLiteral("planning-month-week-10")), nullptr);
    EXPECT_NE(cell(QStringLiteral("2026-03-02")), nullptr);
}

TEST_F(MonthCalendarViewTest, APlannedSessionShowsItsTemplateAsAStripOfItsDay)
{
    storeTemplate(testing::workoutTemplate(
        QStringLiteral("t-swim"), QStringLiteral("Pool drills"), WorkoutType::swim));
    // This session goes through the store and the calendar's own load, unlike the items that later
    // tests put into the state directly.
    storeSession(testing::plannedOn(
        QStringLiteral("p-1"), QStringLiteral("t-swim"), DateTime::local(2026, 3, 10, 18, 0)));
    showMonth();
    MonthDayCell *day = cell(QStringLiteral("2026-03-10"));
    ASSERT_NE(day, nullptr);
    ASSERT_EQ(day->strips().size(), 1u);
    // The label and the colour both come from the template, not from the planned session.
    EXPECT_EQ(day->strips()[0], (MonthStrip{QStringLiteral("Pool drills"), 0xFF00ACC1, true}));
    // The strip's tooltip is its label; elsewhere the cell's hint.
    const QRectF strip = monthStripRects(1, monthCellLayout(QRectF(day->rect())).strips)[0];
    EXPECT_EQ(day->toolTipAt(strip.center()), QStringLiteral("Pool drills"));
    // Two pixels above the bottom edge lies below a single strip, which hangs from the top of its
    // area.
    EXPECT_EQ(
        day->toolTipAt(QPointF(day->width() / 2.0, day->height() - 2.0)),
        QStringLiteral("Left-click: Open day • Right-click: Context menu • Drag template here"));
    EXPECT_TRUE(cell(QStringLiteral("2026-03-11"))->strips().empty());
}

TEST_F(MonthCalendarViewTest, APastDayTellsHowManyOfItsPlannedSessionsWereDone)
{
    MonthCalendarView &view = showMonth();
    const DateTime day = DateTime::local(2026, 3, 10);
    const DateTime other = DateTime::local(2026, 3, 12);
    const auto item = [](const char *id, bool linked) {
        return CalendarPlannedSessionItem{.id = QString::fromLatin1(id),
                                          .templateId = QStringLiteral("t-missing"),
                                          .isLinked = linked};
    };
    // Two of the three sessions on the first day are linked, hence "2/3" in orange. No template is
    // stored for them, so their strips read "Session".
    putMonthItems(
        {{day, {item("a", true), item("b", false), item("c", true)}}, {other, {item("d", false)}}},
        {{other, {completed(QStringLiteral("Running"), minutes(40))}}});
    ASSERT_EQ(view.shownMonth(), QDate(2026, 3, 1));
    MonthDayCell *busy = cell(QStringLiteral("2026-03-10"));
    ASSERT_TRUE(busy->doneRatio().has_value());
    EXPECT_EQ(*busy->doneRatio(), (MonthDoneRatio{QStringLiteral("2/3"), 0xFFFB8C00}));
    EXPECT_EQ(busy->strips().size(), 3u);
    EXPECT_EQ(busy->strips()[0].label, QStringLiteral("Session"));
    MonthDayCell *second = cell(QStringLiteral("2026-03-12"));
    // The completed run adds a strip to the day but not to the ratio: only linked planned sessions
    // count as done, so the day stays at "0/1".
    EXPECT_EQ(second->doneRatio()->text, QStringLiteral("0/1"));
    ASSERT_EQ(second->strips().size(), 2u);
    EXPECT_EQ(second->strips()[1],
              (MonthStrip{QStringLiteral("Running · 40m"), 0xFFE53935, false}));
    EXPECT_FALSE(cell(QStringLiteral("2026-03-11"))->doneRatio().has_value());
}

// The kind of a day depends on the real date, so the test uses a year far ahead. The session is
// linked, which shows that the day alone decides and not the number done.
TEST_F(MonthCalendarViewTest, FutureDaysNeverShowTheRatio)
{
    showMonth(DateTime::local(2099, 3, 4));
    putMonthItems({{DateTime::local(2099, 3, 10),
                    {CalendarPlannedSessionItem{.id = QStringLiteral("a"), .isLinked = true}}}},
                  {});
    MonthDayCell *day = cell(QStringLiteral("2099-03-10"));
    EXPECT_EQ(day->dayKind(), MonthDayKind::future);
    EXPECT_FALSE(day->doneRatio().has_value());
    EXPECT_EQ(day->strips().size(), 1u);
}

TEST_F(MonthCalendarViewTest, TheViewFollowsTheCalendarToAnotherMonth)
{
    MonthCalendarView &view = showMonth();
    m_calendar->navigateNext();
    // The cells are looked up again after the change, since the name of a cell follows the date it
    // stands for.
    ASSERT_TRUE(testing::waitFor([&] { return view.shownMonth() == QDate(2026, 4, 1); }));
    EXPECT_NE(cell(QStringLiteral("2026-04-30")), nullptr);
    // Still inside the grid, which starts on Monday 30 March, but now a blank.
    EXPECT_EQ(cell(QStringLiteral("2026-03-31")), nullptr);
    // April 2026 starts on a Wednesday: the first row is week 14.
    EXPECT_NE(find(QStringLiteral("planning-month-week-14")), nullptr);
    EXPECT_EQ(find(QStringLiteral("planning-month-week-9")), nullptr);
}

TEST_F(MonthCalendarViewTest, AWeekButtonShowsItsWeekInWeekMode)
{
    showMonth();
    auto *button = find<kit::TavroloTextButton>(QStringLiteral("planning-month-week-11"));
    ASSERT_NE(button, nullptr);
    // Sent by hand, so the tooltip comes up without a pointer or the usual delay.
    QHelpEvent help(
        QEvent::ToolTip, button->rect().center(), button->mapToGlobal(button->rect().center()));
    QApplication::sendEvent(button, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Go to week view"));
    press(QStringLiteral("planning-month-week-11"));
    EXPECT_EQ(m_calendar->viewMode(), CalendarViewMode::week);
    // The calendar was opened on the 4th, which lies in week 10. Week 11 starts on Monday the 9th,
    // so this shows that the button's own week was used.
    EXPECT_EQ(m_calendar->currentWeek(), DateTime::local(2026, 3, 9));
    // The week shown is loaded, not the week of the date the calendar had before.
    EXPECT_TRUE(testing::waitFor([this] {
        return m_calendar->loadedRange(CalendarViewMode::week) == m_calendar->getVisibleDateRange();
    }));
}

TEST_F(MonthCalendarViewTest, TheMenuSelectsOnlyDaysWithPlannedSessions)
{
    showMonth();
    const DateTime planned = DateTime::local(2026, 3, 10);
    const DateTime trained = DateTime::local(2026, 3, 11);
    putMonthItems({{planned,
                    {CalendarPlannedSessionItem{.id = QStringLiteral("p-1")},
                     CalendarPlannedSessionItem{.id = QStringLiteral("p-2")}}}},
                  {{trained, {completed(QStringLiteral("Cycling"), minutes(60))}}});
    // Selected beforehand to show that the menu entry replaces a selection and does not add to it.
    m_calendar->selectPlannedSessions({QStringLiteral("other")});

    // A day that only has completed training gets the same menu as an empty day, because only
    // planned sessions can be selected.
    const auto trainedMenu = cell(QStringLiteral("2026-03-11"))->contextMenuItems();
    EXPECT_EQ(
        labels(trainedMenu),
        (std::vector<QString>{QStringLiteral("Plan Session"), QStringLiteral("Go to Week View")}));
    EXPECT_EQ(labels(cell(QStringLiteral("2026-03-12"))->contextMenuItems()), labels(trainedMenu));

    const auto plannedMenu = cell(QStringLiteral("2026-03-10"))->contextMenuItems();
    // ASSERT, because the entry at index 0 is run next and must be the one that selects.
    ASSERT_EQ(labels(plannedMenu),
              (std::vector<QString>{QStringLiteral("Select Day Sessions"),
                                    QStringLiteral("Plan Session"),
                                    QStringLiteral("Go to Week View")}));
    plannedMenu[0].action();
    EXPECT_EQ(m_calendar->selectedPlannedSessionIds(),
              (std::vector<QString>{QStringLiteral("p-1"), QStringLiteral("p-2")}));
}

TEST_F(MonthCalendarViewTest, GoToWeekViewShowsTheWeekThatHoldsTheDay)
{
    showMonth();
    const auto menu = cell(QStringLiteral("2026-03-19"))->contextMenuItems();
    ASSERT_EQ(menu.back().label, QStringLiteral("Go to Week View"));
    menu.back().action();
    EXPECT_EQ(m_calendar->viewMode(), CalendarViewMode::week);
    // The 19th is a Thursday, and the week is named by its Monday.
    EXPECT_EQ(m_calendar->currentWeek(), DateTime::local(2026, 3, 16));
}

TEST_F(MonthCalendarViewTest, PlanSessionOpensTheAssignmentAtTheStartOfTheDay)
{
    storeTemplate(testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run")));
    showMonth();
    const auto menu = cell(QStringLiteral("2026-03-19"))->contextMenuItems();
    ASSERT_EQ(menu.front().label, QStringLiteral("Plan Session"));
    menu.front().action();
    // The dialog opens asynchronously, so the test waits until it can be found.
    ASSERT_TRUE(testing::waitFor([this] { return find<TemplateAssignmentDialog>({}) != nullptr; }));
    auto *dialog = find<TemplateAssignmentDialog>({});
    EXPECT_FALSE(dialog->selectedTemplate().has_value());
    // Planned from the menu, a session starts at midnight with no template chosen. A dropped
    // template is set to 09:00 of its day, as the next test shows.
    EXPECT_EQ(dialog->selectedDateTime(), DateTime::local(2026, 3, 19));
}

TEST_F(MonthCalendarViewTest, ADroppedTemplateIsScheduledAtNineAndShownAfterTheReload)
{
    const TrainingSessionTemplate tempo = testing::workoutTemplate(
        QStringLiteral("t-bike"), QStringLiteral("Sweet spot"), WorkoutType::bike);
    storeTemplate(tempo);
    showMonth();
    MonthDayCell *day = cell(QStringLiteral("2026-03-17"));
    const std::unique_ptr<QMimeData> payload(templateDragData(tempo));
    ASSERT_TRUE(day->acceptsDrop(payload.get()));
    // The drop only opens the assignment dialog with the template and time filled in; nothing is
    // stored until the schedule button is pressed.
    ASSERT_TRUE(day->dropTemplate(payload.get()));
    ASSERT_TRUE(testing::waitFor([this] { return find<TemplateAssignmentDialog>({}) != nullptr; }));
    auto *dialog = find<TemplateAssignmentDialog>({});
    ASSERT_TRUE(dialog->selectedTemplate().has_value());
    EXPECT_EQ(dialog->selectedTemplate()->id, tempo.id);
    EXPECT_EQ(dialog->selectedDateTime(), DateTime::local(2026, 3, 17, 9, 0));

    press(QStringLiteral("assignment-schedule"));
    // The cell is looked at through the pointer taken before the drop: the reload gives the
    // existing cell new strips and does not replace it. The wait covers the way from the store
    // through the calendar to the cell.
    ASSERT_TRUE(testing::waitFor([&] { return !day->strips().empty(); }));
    EXPECT_EQ(day->strips()[0], (MonthStrip{QStringLiteral("Sweet spot"), 0xFF1E88E5, true}));
    const auto stored = storedSessions();
    // One drop stores exactly one session, and its time is the one the dialog offered.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].scheduledDate, DateTime::local(2026, 3, 17, 9, 0));
}

TEST_F(MonthCalendarViewTest, OnlyMonthCellsAcceptAndOnlyTemplates)
{
    const TrainingSessionTemplate run = storeEasyRun();
    MonthCalendarView &view = showMonth();
    const std::unique_ptr<QMimeData> templatePayload(templateDragData(run));
    const std::unique_ptr<QMimeData> sessionPayload = plannedRunPayload();
    // A well-formed template payload whose template was never stored: the drop has to look the id
    // up and report failure.
    const std::unique_ptr<QMimeData> unknownTemplate(templateDragData(
        testing::workoutTemplate(QStringLiteral("t-deleted"), QStringLiteral("Gone"))));

    MonthDayCell *day = cell(QStringLiteral("2026-03-17"));
    EXPECT_FALSE(day->acceptsDrop(sessionPayload.get()));
    EXPECT_FALSE(day->dropTemplate(sessionPayload.get()));
    EXPECT_FALSE(day->dropTemplate(unknownTemplate.get()));
    // The first cell of the grid is Monday 23 February, a blank. It refuses even the payload that
    // a day of the month would take.
    MonthDayCell *blank = view.cellAt(0, 0);
    ASSERT_FALSE(blank->isInShownMonth());
    EXPECT_FALSE(blank->acceptDrops());
    EXPECT_FALSE(blank->acceptsDrop(templatePayload.get()));
    EXPECT_FALSE(blank->dropTemplate(templatePayload.get()));
    EXPECT_TRUE(blank->contextMenuItems().empty());
    EXPECT_TRUE(blank->toolTip().isEmpty());
    // Lets pending work run first, because a dialog opened by mistake would only appear after the
    // event loop has turned.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(openSurfaces(), 0);
}

TEST_F(MonthCalendarViewTest, HoveringADayReportsItToThePagesHoverState)
{
    MonthCalendarView &view = showMonth();
    // This clock moves only when the test advances it, so the hover state sees the same gap
    // between events however fast the machine is.
    const auto clock = std::make_shared<runtime::ManualClock>();
    // Made after the view and never passed to it: the cell has to find the hover state through the
    // window it stands in. The window owns it.
    auto *hover = new PlanningPageHoverState(m_window.get(), nullptr, clock);
    MonthDayCell *day = cell(QStringLiteral("2026-03-05"));
    QEnterEvent enter(
        QPointF(5, 5), day->mapToGlobal(QPointF(5, 5)), day->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(day, &enter);
    ASSERT_TRUE(hover->hoveredDay().has_value());
    EXPECT_EQ(*hover->hoveredDay(), DateTime::local(2026, 3, 5));
    clock->advance(std::chrono::milliseconds(20));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(day, &leave);
    EXPECT_FALSE(hover->hoveredDay().has_value());
    // Blanks report nothing.
    clock->advance(std::chrono::milliseconds(20));
    // The first cell is a blank. The state was empty before this event and has to stay so.
    QApplication::sendEvent(view.cellAt(0, 0), &enter);
    EXPECT_FALSE(hover->hoveredDay().has_value());
}

TEST_F(MonthCalendarViewTest, DragsOverCellsAreAcceptedOnlyForTemplatesOnDaysOfTheMonth)
{
    const TrainingSessionTemplate run = storeEasyRun();
    MonthCalendarView &view = showMonth();
    const std::unique_ptr<QMimeData> templatePayload(templateDragData(run));
    const std::unique_ptr<QMimeData> sessionPayload = plannedRunPayload();
    const auto entered = [](QWidget *target, const QMimeData *data) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, {});
        // The event starts out ignored, so an accepted result can only come from the target
        // itself.
        enter.ignore();
        QApplication::sendEvent(target, &enter);
        return enter.isAccepted();
    };
    MonthDayCell *day = cell(QStringLiteral("2026-03-17"));
    EXPECT_TRUE(entered(day, templatePayload.get()));
    // An already planned session is refused: the month's cells take new templates but do not move
    // sessions.
    EXPECT_FALSE(entered(day, sessionPayload.get()));
    // A blank takes no drops at all: the window never sends it a drag.
    EXPECT_FALSE(view.cellAt(0, 0)->acceptDrops());
    EXPECT_TRUE(day->acceptDrops());
}

// A cell keeps its frame between repaints: hover, a drag over it and the theme must still show.
TEST_F(MonthCalendarViewTest, ACellsFrameFollowsHoverDragsAndTheTheme)
{
    const TrainingSessionTemplate run = storeEasyRun();
    showMonth();
    MonthDayCell *day = cell(QStringLiteral("2026-03-17"));
    ASSERT_NE(day, nullptr);
    // Below the day number and any strip: only the frame's tint shows there.
    const auto tint = [day] {
        // Renders the cell anew and reads one pixel in the middle, 10 above the bottom edge. This
        // works only while the day is empty, since a strip or text at that spot would hide the
        // tint.
        return day->grab().toImage().pixel(day->width() / 2, day->height() - 10);
    };
    const QRgb plain = tint();

    QEnterEvent enter(
        QPointF(5, 5), day->mapToGlobal(QPointF(5, 5)), day->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(day, &enter);
    EXPECT_NE(tint(), plain) << "hovered";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(day, &leave);
    // Coming back to exactly the first colour shows that the state was cleared, not merely
    // changed. The same holds after the drag and after the theme has been switched back.
    EXPECT_EQ(tint(), plain) << "left";

    const std::unique_ptr<QMimeData> payload(templateDragData(run));
    QDragEnterEvent dragEnter(QPoint(10, 10), Qt::CopyAction, payload.get(), Qt::LeftButton, {});
    QApplication::sendEvent(day, &dragEnter);
    EXPECT_NE(tint(), plain) << "dragged over";
    QDragLeaveEvent dragLeave;
    QApplication::sendEvent(day, &dragLeave);
    EXPECT_EQ(tint(), plain) << "drag left";

    // The cell gets no event from the test here, so it has to notice the change of theme by
    // itself.
    m_theme->setDarkMode(true);
    EXPECT_NE(tint(), plain) << "dark";
    m_theme->setDarkMode(false);
    EXPECT_EQ(tint(), plain) << "light again";
}

TEST_F(MonthCalendarViewTest, ARightClickOpensTheDayMenu)
{
    showMonth();
    MonthDayCell *day = cell(QStringLiteral("2026-03-17"));
    // Press and release are both sent, so the test holds whichever of the two opens the menu.
    QTest::mousePress(day, Qt::RightButton, {}, day->rect().center());
    QTest::mouseRelease(day, Qt::RightButton, {}, day->rect().center());
    EXPECT_TRUE(testing::waitFor([this] { return openSurfaces() == 1; }));
}

TEST_F(MonthCalendarViewTest, AStripShowsItsLabelAfterAShortWait)
{
    showMonth();
    // A later delivery of the planning store would read the month again over the items put here.
    m_calendar->updatePlanningState(nullptr);
    putMonthItems(
        {}, {{DateTime::local(2026, 3, 17), {completed(QStringLiteral("Rowing"), minutes(50))}}});
    MonthDayCell *day = cell(QStringLiteral("2026-03-17"));
    const QRectF strip = monthStripRects(1, monthCellLayout(QRectF(day->rect())).strips)[0];
    // The tooltip is shared by the whole process, so one left over from an earlier test would make
    // the wait below end at once.
    QToolTip::hideText();
    QElapsedTimer waited;
    waited.start();
    tavrolo::testing::movePointerOver(*day, strip.center());
    // Nothing may show directly after the move; the label comes from the cell's own delay. Only
    // the lower bound is measured below, as a slow machine may take longer.
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_TRUE(testing::waitFor([] { return QToolTip::isVisible(); }));
    // 400 ms, less the coarse timer's slack.
    EXPECT_GE(waited.elapsed(), 350);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Rowing · 50m"));
}

// ---- Screenshot

TEST_F(MonthCalendarViewTest, TheMonthInLightAndDark)
{
    storeTemplate(testing::workoutTemplate(
        QStringLiteral("t-swim"), QStringLiteral("Drills"), WorkoutType::swim));
    storeTemplate(testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Tempo")));
    storeTemplate(testing::workoutTemplate(
        QStringLiteral("t-gym"), QStringLiteral("Core"), WorkoutType::strength));
    CalendarState &calendar = loadedCalendar(DateTime::local(2026, 3, 4));
    CalendarPlannedByDay plannedDays;
    CalendarTrainingByDay trainedDays;
    // The days are chosen to cover the states of a cell: two of three done with two trainings
    // beside them, all done on the 5th and none done on the 9th.
    plannedDays[DateTime::local(2026, 3, 3)] = {
        planned("a", "t-swim", true), planned("b", "t-run", true), planned("c", "t-gym", false)};
    plannedDays[DateTime::local(2026, 3, 5)] = {planned("d", "t-run", true)};
    plannedDays[DateTime::local(2026, 3, 9)] = {planned("e", "t-gym", false)};
    // Six strips in one cell, to see how they share its height. "t-gone" is not among the stored
    // templates, so its strip shows the fallback label and grey.
    plannedDays[DateTime::local(2026, 3, 18)] = {planned("f", "t-run", false),
                                                 planned("g", "t-swim", false),
                                                 planned("h", "t-gone", false),
                                                 planned("i", "t-gym", false),
                                                 planned("j", "t-run", false),
                                                 planned("k", "t-swim", false)};
    trainedDays[DateTime::local(2026, 3, 3)] = {completed(QStringLiteral("Pool Swim"), minutes(45)),
                                                completed(QStringLiteral("Running"), minutes(65))};
    // Training without a plan: strips but no ratio.
    trainedDays[DateTime::local(2026, 3, 14)] = {
        completed(QStringLiteral("Road Cycling"), minutes(150)),
        completed(QStringLiteral("Yoga"), minutes(30))};
    const CalendarDateRange range = calendar.getVisibleDateRange();
    calendar.setMonthViewSessions(plannedDays, trainedDays, range.start, range.end);

    PlanningState &planning = *m_state;
    const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, {980, 640}, [&planning, &calendar](QWidget &window) {
            auto *view = new MonthCalendarView(planning, calendar, true, &window);
            // The window gets no layout here, so the view has to be sized to it by hand and shown.
            view->resize(window.size());
            view->show();
        });
    const QString path =
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("planning_month_view.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(MonthCalendarViewTest, TheCalendarInMonthModeAroundToday)
{
    storeTemplate(testing::workoutTemplate(
        QStringLiteral("t-bike"), QStringLiteral("Sweet spot"), WorkoutType::bike));
    storeTemplate(testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Long run")));
    // Based on the real date, so that a past day, today and a coming day stand side by side. The
    // picture therefore differs from day to day, and near the ends of a month a neighbouring day
    // may fall on a blank; the test only checks that the file was written.
    const DateTime today = DateTime::now().startOfDay();
    CalendarState &calendar = loadedCalendar(today);
    CalendarPlannedByDay plannedDays;
    CalendarTrainingByDay trainedDays;
    // One of two done gives this day an orange "1/2", while today and the later day show strips
    // without a ratio.
    plannedDays[today.addCalendarDays(-1)] = {planned("a", "t-run", true),
                                              planned("b", "t-bike", false)};
    plannedDays[today] = {planned("c", "t-bike", false)};
    plannedDays[today.addCalendarDays(2)] = {planned("d", "t-run", false)};
    trainedDays[today.addCalendarDays(-1)] = {
        completed(QStringLiteral("Trail Running"), minutes(75))};
    const CalendarDateRange range = calendar.getVisibleDateRange();
    calendar.setMonthViewSessions(plannedDays, trainedDays, range.start, range.end);

    PlanningState &planning = *m_state;
    const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, {1100, 720}, [&planning, &calendar](QWidget &window) {
            // The whole calendar widget and not the bare view: it gets its month view from the
            // given set of views, so the picture also covers what the widget draws around it.
            auto *widget = new MultiLevelCalendarWidget(
                &calendar, &planning, std::make_shared<PlanningCalendarViews>(), &window);
            widget->resize(window.size());
            widget->show();
        });
    const QString path = tavrolo::testing::saveSideBySide(
        light, dark, QStringLiteral("planning_calendar_month_mode.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
} // namespace tavrolo::planning
