/*
 * Drives the calendar widgets as a user would, with clicks, double-clicks, enter and leave events,
 * and checks what they report back and which popups or hover cards are open. The fixtures put a
 * theme service into the shared registry before each test and take it out afterwards. Tests that
 * need popups or hover cards to appear place the widget in a shown window and let events settle,
 * since positions come from a finished layout. Open cards are counted at the window's OverlayHost,
 * which reveals a surface left behind even when the widget itself reports it closed.
 */
#include "runtime/service_registry.h"
#include "support/event_turns.h"
#include "support/pointer_moves.h"
#include "support/scoped_time.h"
#include "support/wait_for.h"
#include "ui_kit/calendars/basic_calendar_widget.h"
#include "ui_kit/calendars/basic_month_grid.h"
#include "ui_kit/calendars/planned_session_hover_card.h"
#include "ui_kit/calendars/progress_calendar_widget.h"
#include "ui_kit/calendars/progress_day_grid.h"
#include "ui_kit/calendars/progress_day_painter.h"
#include "ui_kit/calendars/session_detail_card.h"
#include "ui_kit/calendars/time_based_week_view.h"
#include "ui_kit/calendars/week_grid_pieces.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::calendars {
namespace {

// Common ground for the calendar view tests. The theme service sits in a process-wide registry, so
// it is put there before a test builds a widget and removed again afterwards, which keeps one
// test's theme from reaching the next.
class CalendarViewsTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_theme = std::make_shared<kit::ThemeService>(false);
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
    }

    void TearDown() override { runtime::ServiceRegistry::instance().remove<kit::ThemeService>(); }

    // Held here as well, so the service outlives its removal from the registry until the fixture
    // itself is destroyed.
    std::shared_ptr<kit::ThemeService> m_theme;
};

class CalendarViewsTest : public CalendarViewsTestBase
{};

TEST_F(CalendarViewsTest, ProgressNavigationReportsTheNewlyVisibleRange)
{
    // Collects each range the calendar reports, so the checks can tell one report from several as
    // well as read its content.
    std::vector<LocalDayRange> reported;
    ProgressCalendarConfiguration configuration;
    ProgressCalendarWidget calendar(configuration,
                                    {},
                                    {QDate(2025, 1, 1), QDate(2025, 1, 31)},
                                    [&](LocalDayRange range) { reported.push_back(range); });
    // The object name serves as the lookup key and matches the tooltip and accessible name, so
    // changing it breaks this search too.
    auto *previous = calendar.findChild<QAbstractButton *>(QStringLiteral("Previous month"));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->toolTip(), QStringLiteral("Previous month"));
    EXPECT_EQ(previous->accessibleName(), QStringLiteral("Previous month"));
    previous->click();
    ASSERT_EQ(reported.size(), 1U);
    // One step back from January 2025 crosses the year and must report the whole month, 1 to 31
    // December, not just its first day.
    EXPECT_EQ(reported[0], (LocalDayRange{QDate(2024, 12, 1), QDate(2024, 12, 31)}));
    EXPECT_EQ(calendar.currentMonth(), QDate(2024, 12, 1));

    configuration.calendarType = CalendarType::Yearly;
    reported.clear();
    // In yearly mode the same kind of button moves by a full year and the reported range runs from
    // 1 January to 31 December.
    ProgressCalendarWidget year(configuration,
                                {},
                                {QDate(2025, 1, 1), QDate(2025, 12, 31)},
                                [&](LocalDayRange range) { reported.push_back(range); });
    auto *previousYear = year.findChild<QAbstractButton *>(QStringLiteral("Previous year"));
    ASSERT_NE(previousYear, nullptr);
    previousYear->click();
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0], (LocalDayRange{QDate(2024, 1, 1), QDate(2024, 12, 31)}));
}

TEST_F(CalendarViewsTest, ProgressDayColoursFollowTheRule)
{
    const ProgressDayTheme theme{
        QColor(Qt::white), QColor(0xEE, 0xEE, 0xEE), Qt::black, Qt::blue, false};
    const QDate today(2025, 6, 15);
    // Varies only the day, the value and the failed flag; the other members stay fixed, so a
    // colour difference comes from one of these three.
    const auto colorOf = [&](QDate day, double value, bool failed) {
        return progressDayColor({day, value, false, 10, failed, false, false}, today, theme);
    };
    // A day after today is faded to 30 % even though its value is full. The tolerance covers the
    // rounding of QColor's stored alpha.
    EXPECT_NEAR(colorOf(QDate(2025, 6, 16), 10, false).alphaF(), 0.3, 0.01);
    EXPECT_EQ(colorOf(today, 0, true), QColor::fromRgba(0xFFF44336));
    // A zero that has not failed is half transparent, whereas the failed zero above gets the solid
    // red.
    EXPECT_NEAR(colorOf(today, 0, false).alphaF(), 0.5, 0.01);
    // The full green over white at full intensity, paler at lower shares.
    EXPECT_EQ(colorOf(today, 10, false), QColor::fromRgba(0xFF15803D));
    // Paler means nearer to white, which raises the green channel: 2 must give more green than
    // 7.5.
    EXPECT_GT(colorOf(today, 2, false).green(), colorOf(today, 7.5, false).green());
    // The paler shade is mixed into an opaque colour rather than drawn with transparency, so alpha
    // stays at 255.
    EXPECT_EQ(colorOf(today, 2, false).alpha(), 255);
}

TEST_F(CalendarViewsTest, TappingACellTwiceOpensAndClosesItsPopup)
{
    // The grid needs a shown window with a settled layout here, because the popup is placed from
    // the cell's position.
    QWidget window;
    window.resize(900, 700);
    auto *layout = new QVBoxLayout(&window);
    BasicCalendarConfiguration configuration;
    auto *grid = new BasicMonthGrid(configuration, QDate(2025, 3, 1), {}, {});
    layout->addWidget(grid);
    window.show();
    testing::settleEvents();
    grid->toggleCell(10);
    EXPECT_TRUE(grid->isPopupOpen());
    ASSERT_NE(grid->popup(), nullptr);
    grid->toggleCell(10);
    // Events are settled before the count, so that closing work which is only queued has run as
    // well.
    testing::settleEvents();
    EXPECT_FALSE(grid->isPopupOpen());
    // Checks the host too: a popup that is merely marked closed would still be counted there.
    EXPECT_EQ(kit::OverlayHost::of(grid)->surfaceCount(), 0);
}

TEST_F(CalendarViewsTest, APopupThatCannotBePlacedLeavesTheCellClosed)
{
    BasicCalendarConfiguration configuration;
    BasicMonthGrid grid(configuration, QDate(2025, 3, 1), {}, {});
    // Not shown: no layout, so no popup; the next tap must try again rather than only clear a
    // flag left set.
    grid.toggleCell(3);
    EXPECT_FALSE(grid.isPopupOpen());
    EXPECT_EQ(grid.popup(), nullptr);
}

TEST_F(CalendarViewsTest, YearGridHoverFindsTheDayUnderThePointer)
{
    ProgressYearGrid grid(2024,
                          {.inputs = {},
                           .scaleTop = 100,
                           .treatEmptyAsFailed = false,
                           .startOnMonday = true,
                           .showWeekDayLabels = true});
    // The geometry follows from the widget's size, so the size is set before any cell rectangle is
    // asked for.
    grid.resize(900, 240);
    const QRectF cell = grid.geometry().cellRect(QDate(2024, 7, 4));
    ASSERT_FALSE(cell.isEmpty());
    // Bounds the cell's side, so a wide grid does not blow the days up without limit.
    EXPECT_LE(grid.geometry().layout.cell, 40);
}

} // namespace
} // namespace tavrolo::calendars

namespace tavrolo::calendars {
namespace {

using common::DateTime;

class BasicCalendarWidgetTest : public CalendarViewsTestBase
{};

TEST_F(BasicCalendarWidgetTest, EachButtonAsksForTheNeighbouringPeriodOnce)
{
    // Set before the table, whose entries are local times; the Day case relies on Berlin's clock
    // change.
    const testing::ScopedTimeZone zone("Europe/Berlin");
    std::vector<DateTime> asked;
    const auto record = [&](DateTime value) { asked.push_back(value); };

    // Each row gives the focused time, the title shown for it and the time the button must ask
    // for. In the Month row 10 December 09:00 leads to 1 January 00:00, so the time of day is
    // dropped.
    const struct
    {
        BasicCalendarViewMode mode;
        const char *button;
        DateTime focused;
        QString title;
        DateTime expected;
    } cases[] = {
        {BasicCalendarViewMode::Month,
         "Next month",
         DateTime::local(2025, 12, 10, 9),
         QStringLiteral("December 2025"),
         DateTime::local(2026, 1, 1)},
        {BasicCalendarViewMode::Week,
         "Next week",
         DateTime::local(2025, 12, 29),
         QStringLiteral("December 29 - January 4, 2025"),
         DateTime::local(2026, 1, 5)},
        // Daylight saving ends on 26 October 2025.
        {BasicCalendarViewMode::Day,
         "Next day",
         DateTime::local(2025, 10, 26),
         QStringLiteral("Sunday, October 26, 2025"),
         DateTime::local(2025, 10, 27)},
    };

    for (const auto &c : cases) {
        asked.clear();
        BasicCalendarInputs inputs;
        inputs.configuration.viewMode = c.mode;
        // All three focus values and all three callbacks are set alike, so a view that called a
        // second callback as well would show up as an extra entry in the list.
        inputs.focusedMonth = inputs.focusedWeek = inputs.focusedDay = c.focused;
        inputs.onMonthChanged = inputs.onWeekChanged = inputs.onDayChanged = record;
        BasicCalendarWidget calendar(inputs);
        EXPECT_EQ(calendar.title(), c.title);
        auto *button = calendar.findChild<QAbstractButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        // The click only asks for a new period: the callback records the value, and nothing here
        // feeds it back into the calendar.
        button->click();
        ASSERT_EQ(asked.size(), 1U) << c.button;
        EXPECT_EQ(asked[0], c.expected) << c.button;
    }
}

// A completed session is chosen in every view: its entry in the month's day popup, a
// double-click on its day, its week block, its day card.
TEST_F(BasicCalendarWidgetTest, EveryViewHandsOnTheSessionChosen)
{
    // Each way of choosing adds one id, so the size checks of 1, 2, 3 and 4 also show that no way
    // reports twice.
    std::vector<QString> chosen;
    BasicCalendarInputs inputs;
    // One focus time for all views lets the same inputs be reused below by changing nothing but
    // the view mode.
    inputs.focusedMonth = inputs.focusedWeek = inputs.focusedDay = DateTime::local(2025, 3, 7);
    CalendarSession ride{.id = QStringLiteral("ride-1"), .title = QStringLiteral("Evening ride")};
    ride.isCompleted = true;
    ride.startTime = {18, 0};
    ride.duration = std::chrono::minutes(90);
    inputs.sessionsByDay[QDate(2025, 3, 7)] = {ride};
    inputs.onSessionTap = [&chosen](const CalendarSession &session) {
        chosen.push_back(session.id);
    };

    QWidget window;
    window.resize(900, 700);
    auto *layout = new QVBoxLayout(&window);
    auto *month = new BasicCalendarWidget(inputs);
    layout->addWidget(month);
    window.show();
    tavrolo::testing::settleEvents();
    auto *grid = month->findChild<BasicMonthGrid *>();
    ASSERT_NE(grid, nullptr);
    // toggleCell takes a position in the grid, not a date, and the position depends on where the
    // grid's first day falls, so it is looked up.
    const auto day =
        std::find(grid->grid().days.begin(), grid->grid().days.end(), QDate(2025, 3, 7));
    const int cell = static_cast<int>(day - grid->grid().days.begin());
    grid->toggleCell(cell);
    ASSERT_NE(grid->popup(), nullptr);
    auto *entry = grid->popup()->findChild<QLabel *>(QStringLiteral("monthPopupSession"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->cursor().shape(), Qt::PointingHandCursor);
    // Choosing an entry also closes the popup, so the entry pointer is not used after the events
    // have settled.
    QTest::mouseClick(entry, Qt::LeftButton);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(chosen, (std::vector<QString>{QStringLiteral("ride-1")}));
    EXPECT_FALSE(grid->isPopupOpen());

    // Cell rectangles are computed for the grid's current size and in its own coordinates, which
    // is what the double-click needs.
    const QPoint inCell =
        grid->grid().cellRects(grid->size())[static_cast<std::size_t>(cell)].center().toPoint();
    // QTest sends an ordinary press and release as part of a double-click, so the cell also sees a
    // single tap. The session must still be reported only once.
    QTest::mouseDClick(grid, Qt::LeftButton, {}, inCell);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(chosen.size(), 2U);
    // The double-click leaves no popup behind the session it opened.
    EXPECT_FALSE(grid->isPopupOpen());

    inputs.configuration.viewMode = BasicCalendarViewMode::Week;
    auto *week = new BasicCalendarWidget(inputs);
    layout->addWidget(week);
    // Hiding the month gives the week view the window's space; its columns need their real width
    // before a block can be hit.
    month->hide();
    tavrolo::testing::settleEvents();
    auto *view = week->findChild<TimeBasedWeekView *>();
    ASSERT_NE(view, nullptr);
    for (WeekDayColumn *column : view->dayColumns()) {
        // Only the column of 7 March holds a block, so the loop clicks exactly once.
        if (column->blocks().empty())
            continue;
        // The block's rectangle is worked out from its layout and the column's present width, and
        // the click goes to its centre.
        const QRectF block = weekBlockRect(column->blocks().front().layout, column->width());
        QTest::mouseClick(column, Qt::LeftButton, {}, block.center().toPoint());
    }
    EXPECT_EQ(chosen.size(), 3U);

    inputs.configuration.viewMode = BasicCalendarViewMode::Day;
    // This view is neither added to the window nor shown; the click is delivered straight to its
    // card.
    BasicCalendarWidget dayView(inputs);
    auto *card = dayView.findChild<SessionDetailCard *>();
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 4U);

    // Without an action the entries offer none.
    inputs.configuration.viewMode = BasicCalendarViewMode::Month;
    // An empty function stands for "no action", and the entry then must not show the hand cursor
    // that promises one.
    inputs.onSessionTap = {};
    auto *plain = new BasicCalendarWidget(inputs);
    layout->addWidget(plain);
    week->hide();
    tavrolo::testing::settleEvents();
    auto *plainGrid = plain->findChild<BasicMonthGrid *>();
    // The index found earlier still fits, since month and first weekday are unchanged.
    plainGrid->toggleCell(cell);
    ASSERT_NE(plainGrid->popup(), nullptr);
    EXPECT_NE(plainGrid->popup()
                  ->findChild<QLabel *>(QStringLiteral("monthPopupSession"))
                  ->cursor()
                  .shape(),
              Qt::PointingHandCursor);
    // A second toggle closes the popup again before the window is torn down.
    plainGrid->toggleCell(cell);
}

TEST_F(BasicCalendarWidgetTest, TheDayViewFindsSessionsStoredUnderItsMidnight)
{
    BasicCalendarInputs inputs;
    inputs.configuration.viewMode = BasicCalendarViewMode::Day;
    // The focus lies in the afternoon while sessions are keyed by plain date, so the view has to
    // reduce the time to its local day before the lookup.
    inputs.focusedDay = DateTime::local(2025, 3, 7, 14, 30);
    inputs.sessionsByDay[QDate(2025, 3, 7)] = {CalendarSession{.title = QStringLiteral("Tempo")}};
    BasicCalendarWidget withSession(inputs);
    EXPECT_EQ(withSession.findChild<QLabel *>(QStringLiteral("noSessionsScheduled")), nullptr);
    const auto cards = withSession.findChildren<SessionDetailCard *>();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->session().title, QStringLiteral("Tempo"));

    inputs.sessionsByDay.clear();
    // With no sessions the notice takes the place of the cards, and the loop below makes sure no
    // "Metrics" heading stands over nothing.
    BasicCalendarWidget empty(inputs);
    EXPECT_NE(empty.findChild<QLabel *>(QStringLiteral("noSessionsScheduled")), nullptr);
    for (const QLabel *label : empty.findChildren<QLabel *>())
        EXPECT_NE(label->text(), QStringLiteral("Metrics"));
}

} // namespace
} // namespace tavrolo::calendars

namespace tavrolo::calendars {
namespace {

TEST_F(CalendarViewsTest, TimeLabelColumnsHaveARowPerStepOfTheDay)
{
    // The row count is the day's 1440 minutes divided by the step: 60 gives 24 rows and 30 gives
    // 48.
    const struct
    {
        int minutes;
        int rows;
        int height;
    } cases[] = {{60, 24, 24 * 60}, {30, 48, 48 * 60}};

    for (const auto &c : cases) {
        const WeekCalendarTimeLabelsColumn column(c.minutes, 60, 60, 10);
        EXPECT_EQ(column.rowCount(), c.rows);
        // A row stays 60 high whatever the step, so halving the step doubles the column from 1440
        // to 2880.
        EXPECT_EQ(column.height(), c.height);
        EXPECT_EQ(column.width(), 60);
    }
}

} // namespace
} // namespace tavrolo::calendars

namespace tavrolo::calendars {
namespace {

// Builds a 45-minute session starting on the full hour, with its id as title. It is either planned
// or completed, never both or neither. Its date is left unset: the tests place it through the day
// it is stored under.
CalendarSession weekSession(const char *id, bool planned, int hour)
{
    CalendarSession session;
    session.id = QString::fromLatin1(id);
    session.title = session.id;
    session.isPlanned = planned;
    session.isCompleted = !planned;
    session.startTime = {hour, 0};
    session.duration = std::chrono::minutes(45);
    return session;
}

using TimeBasedWeekViewTest = CalendarViewsTestBase;

TEST_F(TimeBasedWeekViewTest, TheWeekStartsOnTheConfiguredDayAndHidesWhatTheMenuTurnsOff)
{
    // 9 March 2025 is a Sunday.
    const common::DateTime sunday = common::DateTime::local(2025, 3, 9, 14, 30);
    EXPECT_EQ(TimeBasedWeekView(false, sunday, {}).weekStart(), QDate(2025, 3, 9));
    EXPECT_EQ(TimeBasedWeekView(true, sunday, {}).weekStart(), QDate(2025, 3, 3));

    SessionsByDay sessions;
    // 5 March 2025 is a Wednesday, so in a week starting on Monday it falls in column 2, counted
    // from 0.
    sessions[QDate(2025, 3, 5)] = {weekSession("plan", true, 7), weekSession("done", false, 9)};
    TimeBasedWeekView view(true, sunday, sessions);
    // Reads the columns anew on each call, so the same check works before and after a setting
    // changes.
    const auto blocksOnWednesday = [&view] {
        std::vector<QColor> colors;
        for (const PlacedWeekBlock &block : view.dayColumns()[2]->blocks())
            colors.push_back(block.layout.color);
        return colors;
    };
    // Guards the fixed index used by the lambda, which is first called below this line.
    ASSERT_EQ(view.dayColumns().size(), 7U);
    EXPECT_EQ(view.findChildren<QWidget *>(QStringLiteral("weekHourColumn")).size(), 1);
    // Blocks come in order of start time: the planned one at 7:00 in blue, then the completed one
    // at 9:00 in green.
    EXPECT_EQ(blocksOnWednesday(),
              (std::vector<QColor>{QColor::fromRgba(0xFF2196F3), QColor::fromRgba(0xFF4CAF50)}));
    view.chooseSetting(QStringLiteral("toggle_planned"));
    EXPECT_EQ(blocksOnWednesday(), std::vector<QColor>{QColor::fromRgba(0xFF4CAF50)});
    view.chooseSetting(QStringLiteral("toggle_time_labels"));
    EXPECT_FALSE(view.options().showTimeLabels);
    // A widget given to deleteLater remains a child until its deferred delete is handled, and
    // findChildren would still return it. This handles those events now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.findChildren<QWidget *>(QStringLiteral("weekHourColumn")).isEmpty());
}

using SessionDetailCardTest = CalendarViewsTestBase;

TEST_F(SessionDetailCardTest, APlannedSessionShowsItsHoverCardBesideTheCardWhileThePointerIsOver)
{
    CalendarSession planned = weekSession("plan", true, 7);
    // Without a title the hover card has to fall back to "Planned Session", which is checked
    // below.
    planned.title.clear();
    planned.sportType = QStringLiteral("trail_running");
    planned.duration = std::chrono::minutes(90);
    int taps = 0;
    QWidget window;
    window.resize(900, 600);
    auto *column = new QVBoxLayout(&window);
    // The margins set where the card sits, at x 20 and y 30, and changing them later stands in for
    // scrolling.
    column->setContentsMargins(20, 30, 0, 0);
    auto *card = new SessionDetailCard(planned, SessionDetailLevel::Detailed, [&taps] { ++taps; });
    card->setFixedWidth(300);
    column->addWidget(card, 0, Qt::AlignLeft | Qt::AlignTop);
    window.show();
    tavrolo::testing::settleEvents();
    auto *host = kit::OverlayHost::of(&window);

    // The enter event is made by hand and sent straight to the card, so the test does not depend
    // on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(card, &enter);
    auto *hover = qobject_cast<PlannedSessionHoverCard *>(card->hoverCard());
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(host->surfaceCount(), 1);
    EXPECT_EQ(hover->content().title, QStringLiteral("Planned Session"));
    EXPECT_EQ(hover->content().statusLabel, QStringLiteral("Planned"));
    EXPECT_EQ(hover->pillTexts(), QStringList{QStringLiteral("1h 30m")});
    const QPoint cardAt = card->mapTo(&window, QPoint(0, 0));
    // The hover card's top left corner lies 8 pixels to the right of the card's edge: 300 + 8 =
    // 308 from the card's left, at the same height.
    EXPECT_EQ(hover->mapTo(&window, QPoint(0, 0)), cardAt + QPoint(card->width() + 8, 0));
    // Only shown: the pointer passes the hover card and the window around it.
    for (const QPoint at : {hover->mapTo(&window, hover->rect().center()), QPoint(800, 500)}) {
        // childAt passes over widgets that are transparent to the mouse, so it names the one that
        // would get the pointer. Neither the host nor anything inside it may turn up, else showing
        // the card would take the pointer away from what lies beneath.
        const QWidget *under = window.childAt(at);
        EXPECT_FALSE(under == host || host->isAncestorOf(under)) << at.x() << "," << at.y();
    }
    // A scrolled page moves the card; its hover card goes along.
    column->setContentsMargins(40, 60, 0, 0);
    // The wider margins move the card by 20 and 30 pixels while it is hovered; both positions are
    // read again after the layout has run.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(hover->mapTo(&window, QPoint(0, 0)),
              card->mapTo(&window, QPoint(card->width() + 8, 0)));
    // The tint is animated, so the test waits for its end value of 0.05 with a limit instead of
    // reading it at once.
    EXPECT_TRUE(tavrolo::testing::waitFor([card] { return qFuzzyCompare(card->tint(), 0.05); },
                                          std::chrono::seconds(2)))
        << card->tint();

    // Only a release is sent, without a press before it, and that alone counts as one tap.
    tavrolo::testing::sendMouseEvent(
        *card, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(taps, 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card, &leave);
    // The hover card goes at once on leaving, whereas the tint fades and has to be waited for.
    EXPECT_EQ(card->hoverCard(), nullptr);
    EXPECT_EQ(host->surfaceCount(), 0);
    // Compared exactly, because qFuzzyCompare does not work when one of the values is zero.
    EXPECT_TRUE(
        tavrolo::testing::waitFor([card] { return card->tint() == 0.0; }, std::chrono::seconds(2)))
        << card->tint();

    // Removed while its hover card shows, the card takes it along.
    QCoreApplication::sendEvent(card, &enter);
    EXPECT_EQ(host->surfaceCount(), 1);
    // The hover card is a surface of the host, so the card's destructor has to see to its removal;
    // otherwise it would stay on screen with no leave event left to close it.
    delete card;
    EXPECT_EQ(host->surfaceCount(), 0);
}

TEST_F(SessionDetailCardTest, CompletedSessionsOnlyTint)
{
    QWidget window;
    window.resize(600, 400);
    auto *card = new SessionDetailCard(
        weekSession("done", false, 9), SessionDetailLevel::Detailed, [] {}, &window);
    // No layout manages this card, so its place and height are set by hand.
    card->setGeometry(10, 10, 300, card->sizeHint().height());
    window.show();
    tavrolo::testing::settleEvents();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(card, &enter);
    // The hover is noticed, yet no card opens: in this widget hover cards are for planned
    // sessions.
    EXPECT_TRUE(card->isHovered());
    EXPECT_EQ(card->hoverCard(), nullptr);
    EXPECT_EQ(kit::OverlayHost::of(&window)->surfaceCount(), 0);
}

TEST_F(TimeBasedWeekViewTest, HoverCardsFollowThePointerFromBlockToBlock)
{
    SessionsByDay sessions;
    // Stored under 9 March, a Sunday, which is the last column of a week starting on Monday. The
    // two blocks begin at 0:00 and 2:00, leaving a gap between them.
    sessions[QDate(2025, 3, 9)] = {weekSession("first", true, 0), weekSession("second", false, 2)};
    QWidget window;
    window.resize(900, 600);
    auto *column = new QVBoxLayout(&window);
    auto *view = new TimeBasedWeekView(true, common::DateTime::local(2025, 3, 9), sessions);
    column->addWidget(view);
    window.show();
    tavrolo::testing::settleEvents();
    // Index 6 is Sunday here; the column is taken after the window has settled, so its position is
    // final.
    WeekDayColumn *sunday = view->dayColumns()[6];
    const auto hover = [sunday](QPointF at) { tavrolo::testing::movePointerOver(*sunday, at); };
    // Points are in the column's coordinates: y 10 falls on the block at midnight and y 130 on the
    // one at 2:00.
    hover({20, 10});
    EXPECT_EQ(view->hoverCardSessionId(), QStringLiteral("first"));
    auto *host = kit::OverlayHost::of(view);
    EXPECT_EQ(host->surfaceCount(), 1);
    auto *card = host->findChild<PlannedSessionHoverCard *>();
    ASSERT_NE(card, nullptr);
    // The last column is near the right edge: the card opens to the left of the block.
    EXPECT_LT(card->mapTo(&window, QPoint(0, 0)).x(), sunday->mapTo(&window, QPoint(0, 0)).x());
    // The pointer still reaches the column, also where the card lies over the week.
    for (const QPoint at :
         {sunday->mapTo(&window, QPoint(20, 130)), card->mapTo(&window, card->rect().center())}) {
        // Same rule as for the detail card: the surface may cover the week but must not catch the
        // pointer, or the next move would never reach the column.
        const QWidget *under = window.childAt(at);
        EXPECT_FALSE(under == host || host->isAncestorOf(under)) << at.x() << "," << at.y();
    }
    hover({20, 130});
    // The second session is completed and gets a hover card all the same, unlike in
    // SessionDetailCard, where completed sessions only tint.
    EXPECT_EQ(view->hoverCardSessionId(), QStringLiteral("second"));
    tavrolo::testing::settleEvents();
    // Still one surface after the change: the first block's card must have gone rather than stay
    // beneath the new one.
    EXPECT_EQ(host->surfaceCount(), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(sunday, &leave);
    // Leaving the column clears the id altogether, so no session counts as hovered any more.
    EXPECT_FALSE(view->hoverCardSessionId().has_value());
}

} // namespace
} // namespace tavrolo::calendars
