/*
 * Puts the calendar widgets on real pages and checks what they show, how they react to clicks, and
 * that pictures of them in both themes can be made. The fixture registers one controller for the
 * basic and one for the progress calendar under the ids of their definitions; a widget made from
 * the same definition and registry then works with that controller. Tests drive the controller or
 * the shared fake data, let the event loop run so the widget can follow, and read the widget
 * afterwards. The data is a made-up March 2025, with the clock pinned to the 18th.
 */
#include "calendar_fakes.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "core/widget_spec/basic_calendar_presentation.h"
#include "core/widget_spec/metrics_query_data.h"
#include "navigation/navigator.h"
#include "navigation/session_openers.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_editor.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/common_components/query_widgets/calendar/calendar_with_query.h"
#include "screens/common_components/query_widgets/calendar/edit_progress_calendar.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_with_query_controller.h"
#include "screens/common_components/query_widgets/calendar/training_session_calendar_widget.h"
#include "support/recording_navigator.h"
#include "support/recording_session_pages.h"
#include "support/screenshots.h"
#include "support/shot_pages.h"
#include "tests/support/await_task.h"
#include "tests/support/scoped_time.h"
#include "ui_kit/calendars/basic_calendar_widget.h"
#include "ui_kit/calendars/basic_month_grid.h"
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using calendar_testing::FakeCalendarData;
using common::DateTime;
using metric_query::Row;
using widget_spec::TavroloTimeRange;
using widget_spec::TavroloTimeRangeQuickSelection;
using widget_spec::TavroloWidgetSpecV2;

// A Custom range, so the calendars open on these dates and not on the week of the pinned day.
const TavroloTimeRange march2025{.start = DateTime::local(2025, 3, 1),
                                 .end = DateTime::local(2025, 3, 31, 23, 59, 59),
                                 .type = TavroloTimeRangeQuickSelection::Custom};

// The type doubles as the id, so two sessions of one type would share it; the blocks made here are
// drawn one by one.
training::TrainingSession gallerySessionOf(const char *type, DateTime start, int minutes)
{
    training::TrainingSessionFields fields;
    fields.id = QString::fromLatin1(type);
    fields.type = QString::fromLatin1(type);
    fields.startTime = start;
    fields.duration = std::chrono::minutes(minutes);
    return training::TrainingSession(fields);
}

// Must keep giving the same id: the fixture registers the controller under it, and widgets built
// from a later call look it up.
TavroloWidgetSpecV2 galleryBasicSpec()
{
    widget_spec::TavroloVariable sleep;
    sleep.key = QStringLiteral("sleep");
    sleep.metric = QStringLiteral("sleep.score");
    sleep.name = QStringLiteral("Sleep");
    // Copied from the sleep metric; the three fields that were set there are replaced below.
    widget_spec::TavroloVariable distance = sleep;
    distance.key = QStringLiteral("distance");
    distance.metric = QStringLiteral("training.distance");
    distance.name = QStringLiteral("Distance (custom)");
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("basic"),
         .title = QStringLiteral("Training calendar"),
         .presentation =
             widget_spec::BasicCalendarPresentation{.selectedMetrics = {sleep, distance},
                                                    .startOnMonday = true},
         .timeRange = march2025});
}

// The target is 10000, and a day meets it by going over. The distances in marchData run from 0 to
// 16000, so the month has days on both sides of it.
TavroloWidgetSpecV2 galleryProgressSpec()
{
    widget_spec::MetricsQueryData data;
    data.metrics = {{.key = QStringLiteral("pc_metric"),
                     .metric = QStringLiteral("training.distance"),
                     .name = QStringLiteral("training.distance")}};
    return TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("progress"),
                                           .title = QStringLiteral("Daily distance"),
                                           .data = data,
                                           .presentation =
                                               widget_spec::ProgressCalendarPresentation{
                                                   .target = 10000.0,
                                                   .limitType = widget_spec::LimitType::MoreThan,
                                                   .startOnMonday = true},
                                           .timeRange = march2025});
}

/// March 2025: runs and rides on most weekdays, sleep scores, planned sessions on Saturdays.
std::shared_ptr<FakeCalendarData> marchData()
{
    auto data = std::make_shared<FakeCalendarData>();
    const char *sports[] = {"running", "cycling", "swimming"};
    for (int day = 1; day <= 31; ++day) {
        const DateTime date = DateTime::local(2025, 3, day);
        // Monday to Friday, leaving out dates divisible by three. Tuesday the 4th and Friday the
        // 14th therefore have a session, s4 and s14, which other code here relies on.
        if (date.weekday() < 6 && day % 3 != 0) {
            data->sessions.push_back(
                Row{{"id", QStringLiteral("s%1").arg(day)},
                    {"training.type", sports[day % 3]},
                    {"training.start_time", DateTime::local(2025, 3, day, 7, 30)},
                    {"training.duration", 2700 + 60 * day},
                    {"training.distance", 4000.0 + 700.0 * day}});
        }
        // Written for each day, weekends included. On the 10th the distance is 50 % 17 = 16, so
        // 16000; on the 17th it is 0. The sleep score goes round five values from 60 to 88.
        data->metricRows.push_back(Row{{"date", date},
                                       {"sleep.score", 60 + (day * 7) % 35},
                                       {"training.distance", 1000.0 * ((day * 5) % 17)}});
        // Saturdays, which in this month are the 1st, 8th, 15th, 22nd and 29th. They have no
        // completed session, so the two kinds do not meet on one day.
        if (date.weekday() == 6) {
            data->planned.push_back({.id = QStringLiteral("p%1").arg(day),
                                     .templateId = QStringLiteral("long"),
                                     .scheduledDate = DateTime::local(2025, 3, day, 9)});
        }
    }
    // The id matches the templateId of the planned sessions above. Two hours are planned, with
    // three steps that are one shared object.
    data->templates = {{.id = QStringLiteral("long"),
                        .title = QStringLiteral("Long run"),
                        .workoutType = planning::WorkoutType::run,
                        .totalTimePlanned = 2.0,
                        .structure = std::vector<planning::WorkoutStepPtr>(
                            3, std::make_shared<planning::WorkoutStep>())}};
    session_routes::TagModel race;
    race.id = QStringLiteral("race");
    race.tagTypeCode = QStringLiteral("race");
    race.customName = QStringLiteral("Race");
    race.startDay = DateTime::local(2025, 3, 14);
    // Ties the tag to the session on the 14th, the same day as its start.
    race.sessionId = QStringLiteral("s14");
    race.color = QStringLiteral("#EF4444");
    data->tags = {race};
    return data;
}

// Each test gets its own data, controllers and registry, so it may change them freely.
class CalendarWidgetsViewTest : public gallery::ThemedGalleryTest
{
protected:
    CalendarWidgetsViewTest()
    {
        // Built in the constructor's body, when the clock, the registry and the data are already
        // in place.
        m_basic = std::make_shared<BasicCalendarQueryController>(
            galleryBasicSpec(), calendar_testing::fakeSources(m_data), m_registry);
        // Registered under the base type, with the id of the definition as the name; a widget for
        // the same id then gets this controller and the fake sources with it.
        m_registry.put<widget_controllers::AbstractTavroloWidgetController>(
            m_basic, galleryBasicSpec().id());
        m_progress = std::make_shared<ProgressCalendarWithQueryController>(
            galleryProgressSpec(), calendar_testing::fakeSources(m_data), m_registry);
        m_registry.put<widget_controllers::AbstractTavroloWidgetController>(
            m_progress, galleryProgressSpec().id());
    }

    // Waits for both controllers, so that pages made afterwards start from finished updates.
    void loadBoth()
    {
        testing::awaitTask(m_basic->updateWidget(galleryBasicSpec()));
        testing::awaitTask(m_progress->updateWidget(galleryProgressSpec()));
    }

    /// The page made in light and in dark, shown and settled, saved side by side.
    void shootBoth(const QString &name, const std::function<std::unique_ptr<QWidget>()> &make)
    {
        // The page is built inside the callback and destroyed at its end, so no widget is carried
        // over from one theme to the other.
        const QString path = shootInBothThemes(name, [&](QImage &shot) {
            std::unique_ptr<QWidget> page = make();
            page->show();
            QTest::qWait(450);
            shot = page->grab().toImage();
        });
        // Checks that the picture was written. What it shows is not compared with anything.
        EXPECT_TRUE(QFileInfo::exists(path));
    }

    // A Tuesday; its week begins on Monday 17 March.
    testing::ScopedNow m_now{DateTime::local(2025, 3, 18, 12)};
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<FakeCalendarData> m_data = marchData();
    std::shared_ptr<BasicCalendarQueryController> m_basic;
    std::shared_ptr<ProgressCalendarWithQueryController> m_progress;
};

// Returned without a parent, so the caller has to put it into a layout, which gives it one. The
// fixed height decides whether the block is compact.
QWidget *blockOf(TrainingSessionCalendarInputs inputs, int height)
{
    auto *block = new TrainingSessionCalendarWidget(std::move(inputs));
    block->setFixedSize(200, height);
    return block;
}

TEST_F(CalendarWidgetsViewTest, TheFrameShowsTheSpinnerTheErrorOrTheCalendar)
{
    // The registered controllers' first updates run after the first frame.
    QTest::qWait(5);
    // Shares m_basic through the registry, so the state set on the controller below is what the
    // frame shows.
    BasicCalendarWithQuery frame(galleryBasicSpec(), {}, m_registry);
    EXPECT_NE(qobject_cast<calendars::BasicCalendarWidget *>(frame.content()), nullptr)
        << "not loading at first: the calendar";
    // Set by hand without a fetch, which holds the loading state for as long as the test needs it.
    m_basic->isLoading.set(true);
    QTest::qWait(5);
    // The content is asked for again after each change, because the frame may have replaced the
    // widget it returned before.
    ASSERT_NE(frame.content(), nullptr);
    EXPECT_NE(frame.content()->findChild<kit::TavroloSpinner *>(), nullptr)
        << frame.content()->metaObject()->className();

    m_data->tagsFail = true;
    // One session has to stay: for an empty range the tags are not asked for, and their failure
    // would never happen.
    m_data->sessions.resize(1);
    testing::awaitTask(m_basic->fetchData());
    QTest::qWait(5);
    auto *error = qobject_cast<dashboard_cards::TavroloErrorText *>(frame.content());
    EXPECT_NE(error, nullptr);

    // Set before the widget is made, to check that loading is already shown in its first content.
    m_progress->isLoading.set(true);
    ProgressCalendarWithQuery progress(galleryProgressSpec(), {}, m_registry);
    ASSERT_NE(progress.content(), nullptr);
    EXPECT_NE(progress.content()->findChild<kit::TavroloSpinner *>(), nullptr)
        << progress.content()->metaObject()->className();
}

using tavrolo::testing::RecordingNavigator;
using tavrolo::testing::RecordingSessionPages;

// A completed session chosen in the dashboard's calendar opens on the session page.
TEST_F(CalendarWidgetsViewTest, ASessionChosenInTheCalendarOpensOnItsPage)
{
    // Stand in for the app's navigation and session page, and record what gets opened.
    RecordingNavigator navigator;
    RecordingSessionPages sessionPages(m_registry);
    testing::awaitTask(m_basic->fetchData());
    QWidget window;
    window.resize(900, 700);
    auto *column = new QVBoxLayout(&window);
    // The calendar alone, without the frame that swaps it for a spinner or an error. The
    // controller has been fetched above, so its sessions are there.
    QWidget *calendar = BasicCalendarWithQuery::calendarOf(*m_basic, m_registry);
    column->addWidget(calendar);
    window.show();
    QTest::qWait(5);
    auto *grid = calendar->findChild<calendars::BasicMonthGrid *>();
    ASSERT_NE(grid, nullptr);
    // 4 March 2025 has a run (s4).
    const auto &days = grid->grid().days;
    // The grid is addressed by cell number, and its first cell need not be the 1st of the month,
    // so the cell is looked up by date.
    const int cell =
        static_cast<int>(std::find(days.begin(), days.end(), QDate(2025, 3, 4)) - days.begin());
    grid->toggleCell(cell);
    ASSERT_NE(grid->popup(), nullptr);
    // Finds the first entry with this name. The 4th has a single session, so it must be s4.
    auto *entry = grid->popup()->findChild<QLabel *>(QStringLiteral("monthPopupSession"));
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry, Qt::LeftButton);
    // Lets the event loop run, in case the page is opened after the click has been handled.
    QTest::qWait(5);
    EXPECT_EQ(sessionPages.opened(), QStringList{QStringLiteral("s4")});
    EXPECT_EQ(navigator.pages.size(), 1U);

    // Without the session page the calendar offers no way there.
    sessionPages.uninstall();
    // Gives back the action for opening a session, which is empty once no page is installed to
    // show it.
    EXPECT_FALSE(openCompletedSession(m_registry));
}

// The month arrows of a calendar low on a long dashboard leave the dashboard where it was.
TEST_F(CalendarWidgetsViewTest, TheMonthArrowsKeepTheDashboardScrolled)
{
    QWidget window;
    window.resize(900, 700);
    auto *outer = new QVBoxLayout(&window);
    // Rebuilds a dashboard in small: a scrolled page with a button at the top and the calendar far
    // below.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    // As the dashboard's: the focus goes on to the widgets inside, never to the area.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    // Something at the top that can take the focus. If the focus moved here from the calendar, the
    // scroll area would follow it and jump up.
    auto *top = new QPushButton(QStringLiteral("A widget at the top"));
    column->addWidget(top);
    // Far more than the 700 pixels of the window, so the calendar can be reached by scrolling
    // alone.
    column->addSpacing(1600);
    auto *frame = new BasicCalendarWithQuery(galleryBasicSpec(), {}, m_registry);
    frame->setMinimumHeight(500);
    column->addWidget(frame);
    scroll->setWidget(page);
    window.show();
    window.activateWindow();
    // Focus is given just within an active window; without this the arrow would not really hold it
    // and the test would prove little.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::qWait(5);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const int scrolled = scroll->verticalScrollBar()->value();
    // Makes sure the page is truly scrolled; at 0 an unwanted jump to the top would go unnoticed.
    ASSERT_GT(scrolled, 1000);
    // Forward to April and back to March. The buttons are found by their object names.
    for (const char *arrow : {"Next month", "Previous month"}) {
        SCOPED_TRACE(arrow);
        auto *button = frame->findChild<QAbstractButton *>(QString::fromLatin1(arrow));
        ASSERT_NE(button, nullptr);
        // A click gives the arrow the focus, as a user's does.
        button->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(20);
        // The content can change while data loads, and that is when the focused arrow could be
        // lost. The position is therefore read after the fetch has ended.
        testing::awaitTask(m_basic->fetchData());
        QTest::qWait(20);
        EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
    }
}

TEST_F(CalendarWidgetsViewTest, ABlockIsCompactBelowFortyTwoPixels)
{
    TrainingSessionCalendarWidget block(
        {.session = gallerySessionOf("running", DateTime::local(2025, 3, 4, 7), 45)});
    // One pixel on either side of the limit, on one block, so the form has to follow a change of
    // size.
    block.resize(180, 41);
    EXPECT_TRUE(block.isCompact());
    block.resize(180, 42);
    EXPECT_FALSE(block.isCompact());
    // Declared before the block whose callback refers to it, so it outlives that block.
    int taps = 0;
    TrainingSessionCalendarWidget tapped(
        {.session = gallerySessionOf("running", DateTime::local(2025, 3, 4, 7), 45),
         .onTap = [&taps] { ++taps; }});
    tapped.resize(180, 60);
    // A point well inside the block, which is 180 by 60.
    QTest::mouseClick(&tapped, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(taps, 1);
}

TEST_F(CalendarWidgetsViewTest, TheCalendarWidgetsInLightAndDark)
{
    loadBoth();
    shootBoth(QStringLiteral("calendar_widgets.png"), [this] {
        auto page = themedPage({960, 760});
        auto *row = new QHBoxLayout(page.get());
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(24);
        auto *left = new QVBoxLayout;
        left->addWidget(tavrolo::testing::boldCaption("Basic calendar with its query"));
        // The stretch lets the calendar take the height the caption leaves.
        left->addWidget(new BasicCalendarWithQuery(galleryBasicSpec(), {}, m_registry), 1);
        // Three parts of the width go to the calendar and two to the right column.
        row->addLayout(left, 3);
        auto *right = new QVBoxLayout;
        right->addWidget(tavrolo::testing::boldCaption("Progress calendar with its query"));
        auto *progress = new ProgressCalendarWithQuery(galleryProgressSpec(), {}, m_registry);
        progress->setMinimumHeight(360);
        right->addWidget(progress);
        right->addWidget(tavrolo::testing::boldCaption("Session blocks"));
        // At 64 pixels the block has its full form, here with heart rate, distance and race mark
        // together.
        right->addWidget(blockOf(
            {.session = gallerySessionOf("Trail running", DateTime::local(2025, 3, 4, 7, 5), 65),
             .heartRate = 152,
             .metricValue = 12.46,
             .metricUnit = QStringLiteral("km"),
             .isRace = true},
            64));
        // Without a heart rate the colour comes from the sport. At 48 pixels it is still above the
        // compact limit.
        right->addWidget(
            blockOf({.session = gallerySessionOf("Ride", DateTime::local(2025, 3, 5, 17, 30), 90),
                     .metricValue = 41.0,
                     .metricUnit = QStringLiteral("km")},
                    48));
        // Compact at 30 pixels, and 178 lies in the highest heart rate group, which starts at 175.
        right->addWidget(
            blockOf({.session = gallerySessionOf("Strength", DateTime::local(2025, 3, 6, 6), 40),
                     .heartRate = 178},
                    30));
        // A blank type for a single minute, in the compact form, where "Session" takes the place
        // of the missing name.
        right->addWidget(blockOf(
            {.session = gallerySessionOf("  ", DateTime::local(2025, 3, 7, 12), 1), .isRace = true},
            30));
        // Takes up the spare height, so the blocks stay together at the top.
        right->addStretch(1);
        row->addLayout(right, 2);
        return page;
    });
}

TEST_F(CalendarWidgetsViewTest, ARollingRangeOpensTheWeekOfTodayInLightAndDark)
{
    // Has an id of its own, so the month controller of the fixture is not used for it. The
    // presentation is replaced as a whole, which leaves this calendar without metrics.
    const auto spec = galleryBasicSpec().copyWith(
        {.id = QStringLiteral("week"),
         .presentation =
             widget_spec::BasicCalendarPresentation{
                 .viewMode = widget_spec::BasicCalendarViewMode::Week, .startOnMonday = true},
         .timeRange = TavroloTimeRange{.type = TavroloTimeRangeQuickSelection::PastRolling28Days}});
    auto week = std::make_shared<BasicCalendarQueryController>(
        spec, calendar_testing::fakeSources(m_data), m_registry);
    // Has to be registered before the widget is made, so that the widget finds this controller
    // with its fake data.
    m_registry.put<widget_controllers::AbstractTavroloWidgetController>(week, spec.id());
    testing::awaitTask(week->updateWidget(spec));
    // The range has no dates, so the start is the Monday before the pinned Tuesday, 18 March.
    EXPECT_EQ(week->dateRange().start, DateTime::local(2025, 3, 17));
    shootBoth(QStringLiteral("basic_calendar_week.png"), [this, &spec] {
        auto page = themedPage({900, 900});
        auto *column = new QVBoxLayout(page.get());
        column->addWidget(new BasicCalendarWithQuery(spec, {}, m_registry));
        return page;
    });
}

TEST_F(CalendarWidgetsViewTest, TheCalendarEditorsInLightAndDark)
{
    loadBoth();
    // Puts an editor on a page without margins; the layout makes the page its owner. A new editor
    // is passed in for each theme, as the old one goes with its page.
    const auto pageOf = [](QWidget *editor) {
        auto page = themedPage({600, 1000});
        auto *column = new QVBoxLayout(page.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(editor);
        return page;
    };
    shootBoth(QStringLiteral("basic_calendar_editor.png"), [this, &pageOf] {
        return pageOf(new BasicCalendarEditor(galleryBasicSpec(), {}, m_registry));
    });
    shootBoth(QStringLiteral("progress_calendar_editor.png"), [this, &pageOf] {
        return pageOf(new EditProgressCalendar(galleryProgressSpec(), {}, m_registry));
    });
}

} // namespace
} // namespace tavrolo::query_widgets
