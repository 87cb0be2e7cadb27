// Journeys of the Sessions page's list: its rows, their ticks and the workbench as the stored
// sessions change under it.

#include "app_driver.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "e2e_environment.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/integration_services.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/state/planning_state.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/data/save_session.h"
#include "features/training/model/training_session.h"
#include "recorded_files.h"
#include "runtime/service_registry.h"
#include "screens/explorer/training/session_explorer_page.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/explorer/training/session_explorer_workbench_widget.h"
#include "screens/explorer/training/session_ids.h"
#include "screens/training/charts/cumulative_hr_zone_time_chart.h"
#include "screens/training/charts/hover_line_chart_area.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/recorded_files.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
// Named: the journeys' files share one compilation.
namespace sessions_list {

const QString recordedRide =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");

/// A stored session as the list should show it.
struct StoredSession
{
    int year = 0;
    QString type;
    double distance = 0;
};

/// Three sessions of their own years, sports and distances, stored as an import stores them.
std::map<QString, StoredSession> storeThreeSessions()
{
    const struct
    {
        const char *id;
        int year;
        const char *type;
        double meters;
    } rows[] = {
        {"sessions-list-run", 1991, "running", 7000},
        {"sessions-list-swim", 1992, "swimming", 1300},
        {"sessions-list-ride", 1993, "cycling", 21000},
    };

    auto &registry = runtime::ServiceRegistry::instance();
    const auto database = registry.find<database::TavroloDatabase>();
    std::map<QString, StoredSession> stored;
    for (const auto &row : rows) {
        const auto start = common::DateTime::local(row.year, 3, 1, 8);
        training::TrainingSessionOptions options;
        options.totalDistance = row.meters;
        training::TrainingSession session(QString::fromLatin1(row.id),
                                          QString::fromLatin1(row.type),
                                          QStringLiteral("unknown"),
                                          start,
                                          start,
                                          start.add(std::chrono::hours(1)),
                                          std::chrono::hours(1),
                                          options);
        tavrolo::testing::awaitTask(training::saveTrainingSession(*database, registry, session));
        stored[session.id()] = {row.year, QString::fromLatin1(row.type), row.meters};
    }
    return stored;
}

/// The stored sessions that start in the years the journey uses, by id.
std::map<QString, StoredSession> storedInJourneyYears()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const auto from = common::DateTime::local(1990, 1, 1).secondsSinceEpoch();
    const auto to = common::DateTime::local(1995, 1, 1).secondsSinceEpoch();
    const database::ResultRows rows = tavrolo::testing::awaitTask(database->customSelect(
        QStringLiteral("SELECT id, type, start_time, total_distance FROM training_sessions "
                       "WHERE start_time >= %1 AND start_time < %2")
            .arg(from)
            .arg(to)));
    std::map<QString, StoredSession> stored;
    for (const auto &row : rows) {
        const auto start = common::DateTime::fromSecondsSinceEpoch(
            std::get<std::int64_t>(row.value(QStringLiteral("start_time"))));
        const auto &distance = row.value(QStringLiteral("total_distance"));
        stored[std::get<QString>(row.value(QStringLiteral("id")))] = {
            start.toLocal().date().year(),
            std::get<QString>(row.value(QStringLiteral("type"))),
            std::holds_alternative<double>(distance) ? std::get<double>(distance) : 0.0};
    }
    return stored;
}

int columnTitled(QTableView *table, const QString &title)
{
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        if (table->model()
                ->headerData(column, Qt::Horizontal)
                .toString()
                .contains(title, Qt::CaseInsensitive))
            return column;
    }
    return -1;
}

/// Empties the page's workbench with its own button: an earlier journey or pass may leave its
/// ticks on the page, and a click toggles a tick. True once nothing is ticked.
bool emptyWorkbench(explorer::SessionExplorerPage *page)
{
    if (QWidget *clear = visibleWidget(QStringLiteral("explorer-clear-workbench")))
        click(clear);
    return waitUntil([page] {
        return page->workbench()->selectedSessionIds().isEmpty()
               && page->controller().workbenchSessions().empty();
    });
}

class SessionsListJourney : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
    }

    /// Opens the Sessions page from the sidebar, the list widened to the journey's years.
    explorer::SessionExplorerPage *openSessionsPage()
    {
        if (!openSidebarPage(QStringLiteral("Sessions"), QStringLiteral("Explore")))
            return nullptr;
        auto *page = qobject_cast<explorer::SessionExplorerPage *>(
            waitForWidget(QStringLiteral("session-explorer-page")));
        if (!page)
            return nullptr;
        page->controller().setTimeRange({.start = common::DateTime::local(1990, 1, 1),
                                         .end = common::DateTime::local(1995, 1, 1),
                                         .type = std::nullopt});
        page->controller().updateSelectedColumns(
            {QStringLiteral("distance"), QStringLiteral("type"), QStringLiteral("duration")});
        return page;
    }

    /// The page's table once it shows, the page has read its rows and `holds` the table; null
    /// when it does not.
    static QTableView *tableWhen(explorer::SessionExplorerPage *page,
                                 const std::function<bool(QTableView *)> &holds)
    {
        QTableView *table = nullptr;
        const bool shown = waitUntil([&] {
            table = page->findChild<QTableView *>(QStringLiteral("tavroloDataTableView"));
            return table && table->isVisible() && table->model() && !page->controller().isLoading()
                   && holds(table);
        });
        return shown ? table : nullptr;
    }

    /// The table of the page once it shows `rows` rows; null when it does not.
    static QTableView *tableWithRows(explorer::SessionExplorerPage *page, int rows)
    {
        return tableWhen(page,
                         [rows](QTableView *table) { return table->model()->rowCount() == rows; });
    }

    /// Whether each row's date is that of the stored session the controller lists in its
    /// place, and the store holds no other session.
    static bool listsInTheControllersOrder(explorer::SessionExplorerPage *page,
                                           QTableView *table,
                                           const std::map<QString, StoredSession> &stored)
    {
        const auto &rows = page->controller().sessions();
        const int dateColumn = columnTitled(table, QStringLiteral("Date"));
        if (rows.size() != stored.size() || dateColumn < 0
            || static_cast<std::size_t>(table->model()->rowCount()) != rows.size())
            return false;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const auto id = explorer::screenRowSessionId(rows[row]);
            const auto found = id ? stored.find(*id) : stored.end();
            const QString date =
                table->model()->index(static_cast<int>(row), dateColumn).data().toString();
            if (found == stored.end() || !date.contains(QString::number(found->second.year)))
                return false;
        }
        return true;
    }

    /// The table of the page once it lists the stored sessions in the controller's order; null
    /// when it does not. The table keeps the rows it showed until the newly read ones have been
    /// worked out for it, so a row count alone may still be that of the rows before.
    static QTableView *tableListing(explorer::SessionExplorerPage *page,
                                    const std::map<QString, StoredSession> &stored)
    {
        return tableWhen(page, [&](QTableView *table) {
            return listsInTheControllersOrder(page, table, stored);
        });
    }

    /// On a new home, the recorded file moved to the day and imported, then the Sessions page
    /// opened from the sidebar; null when it does not open.
    static explorer::SessionExplorerPage *
    sessionsPageOfANewHomeWith(const QString &fixture, QDate day, const QString &name)
    {
        RunningApp::firstStart();
        if (!importNewSession(recordedFitMovedTo(
                fixture, day, homeFolder() + QStringLiteral("/sessions-list-") + name + u".fit")))
            return nullptr;
        dismissOverlays();
        if (!openSidebarPage(QStringLiteral("Sessions"), QStringLiteral("Explore")))
            return nullptr;
        return qobject_cast<explorer::SessionExplorerPage *>(
            waitForWidget(QStringLiteral("session-explorer-page")));
    }

    /// Every row's date, distance and type are those of the stored session the row stands
    /// for, and its tick is that session's.
    static void expectRowsMatchTheStore(explorer::SessionExplorerPage *page,
                                        QTableView *table,
                                        const std::map<QString, StoredSession> &stored)
    {
        const auto &rows = page->controller().sessions();
        ASSERT_EQ(static_cast<std::size_t>(table->model()->rowCount()), rows.size());
        const int dateColumn = columnTitled(table, QStringLiteral("Date"));
        const int distanceColumn = columnTitled(table, QStringLiteral("distance"));
        const int typeColumn = columnTitled(table, QStringLiteral("type"));
        ASSERT_GE(dateColumn, 0);
        ASSERT_GE(distanceColumn, 0);
        ASSERT_GE(typeColumn, 0);
        const QStringList ticked = page->workbench()->selectedSessionIds();
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const auto id = explorer::screenRowSessionId(rows[static_cast<std::size_t>(row)]);
            ASSERT_TRUE(id);
            SCOPED_TRACE(id->toStdString());
            const auto found = stored.find(*id);
            ASSERT_NE(found, stored.end());
            const auto cell = [&](int column) {
                return table->model()->index(row, column).data().toString();
            };
            EXPECT_TRUE(cell(dateColumn).contains(QString::number(found->second.year)))
                << cell(dateColumn).toStdString();
            EXPECT_EQ(cell(typeColumn).toLower().remove(u' '),
                      found->second.type.toLower().remove(u'_'))
                << cell(typeColumn).toStdString();
            // Shown in kilometres: the integer part of the stored metres over 1000.
            EXPECT_TRUE(
                cell(distanceColumn)
                    .startsWith(QString::number(static_cast<int>(found->second.distance / 1000.0))))
                << cell(distanceColumn).toStdString() << " for " << found->second.distance;
            EXPECT_EQ(table->model()->index(row, 0).data(Qt::CheckStateRole),
                      ticked.contains(*id) ? Qt::Checked : Qt::Unchecked);
        }
    }
};

// Three stored sessions listed, one of them ticked onto the workbench; a fourth imported from
// the palette while the page shows: the list reloads, each row's cells and tick stay with its
// session, the workbench keeps the ticked one, and the notice's "View Session" opens the
// imported session's page.
TEST_F(SessionsListJourney, AnImportWhileTheListShowsKeepsEveryRowWithItsSession)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    storeThreeSessions();
    auto *page = openSessionsPage();
    ASSERT_NE(page, nullptr) << describeVisible();
    ASSERT_TRUE(emptyWorkbench(page)) << describeVisible();
    const std::map<QString, StoredSession> before = storedInJourneyYears();
    QTableView *table = tableListing(page, before);
    ASSERT_NE(table, nullptr) << describeVisible();

    // Tick the ride of 1993 by its tick.
    const QString ticked = QStringLiteral("sessions-list-ride");
    const auto &rows = page->controller().sessions();
    int tickedRow = -1;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (explorer::screenRowSessionId(rows[row]) == ticked)
            tickedRow = static_cast<int>(row);
    }
    ASSERT_GE(tickedRow, 0);
    QTest::mouseClick(table->viewport(),
                      Qt::LeftButton,
                      {},
                      table->visualRect(table->model()->index(tickedRow, 0)).center());
    ASSERT_TRUE(waitUntil([&] {
        const auto &bench = page->controller().workbenchSessions();
        return page->workbench()->selectedSessionIds() == QStringList{ticked} && bench.size() == 1
               && bench.front().id == ticked;
    })) << shoot(QStringLiteral("sessions-list-tick-failed")).toStdString();
    table = tableListing(page, before);
    ASSERT_NE(table, nullptr);
    expectRowsMatchTheStore(page, table, before);

    // A fourth session, recorded in 1994, imported from the palette while the list shows: on a
    // day no earlier pass stored a session on, so that it is new to the store.
    const QString ride =
        recordedFitMovedTo(recordedRide,
                           dayWithNoStoredSession(QDate(1994, 12, 31)),
                           homeFolder() + QStringLiteral("/sessions-list-1994.fit"));
    ASSERT_FALSE(ride.isEmpty());
    const NoticeRecorder notices;
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                                  QStringLiteral("Import training")));
    ASSERT_TRUE(testing::typeIntoFileDialog(ride)) << describeVisible();
    ASSERT_TRUE(notices.waitFor(QStringLiteral("Session imported successfully")))
        << notices.notices().join(u'\n').toStdString();

    const std::map<QString, StoredSession> after = storedInJourneyYears();
    ASSERT_EQ(after.size(), before.size() + 1);
    QString imported;
    for (const auto &[id, session] : after) {
        if (!before.contains(id))
            imported = id;
    }
    ASSERT_FALSE(imported.isEmpty());
    EXPECT_EQ(after.at(imported).year, 1994);
    table = tableListing(page, after);
    ASSERT_NE(table, nullptr) << "the list did not reload after the import: "
                              << page->controller().sessions().size();
    expectRowsMatchTheStore(page, table, after);
    EXPECT_EQ(page->workbench()->selectedSessionIds(), QStringList{ticked});
    ASSERT_EQ(page->controller().workbenchSessions().size(), 1U);
    EXPECT_EQ(page->controller().workbenchSessions().front().id, ticked);
    shoot(QStringLiteral("sessions-list-after-import"));

    // The notice's action opens the imported session's page over the Sessions page.
    QWidget *viewSession = waitForWidget(QStringLiteral("toast-action"));
    ASSERT_NE(viewSession, nullptr) << describeVisible();
    EXPECT_EQ(qobject_cast<QAbstractButton *>(viewSession)->text(), QStringLiteral("View Session"));
    click(viewSession);
    auto *title = qobject_cast<QLabel *>(waitForWidget(QStringLiteral("session_title")));
    ASSERT_NE(title, nullptr) << describeVisible();
    // The page of the imported ride, not of the stored one of the same sport: its statistics
    // hold the recorded pace.
    EXPECT_TRUE(title->text().contains(QStringLiteral("Cycling"), Qt::CaseInsensitive))
        << title->text().toStdString();
    EXPECT_TRUE(waitUntil([&] { return visibleTexts(title->window()).contains(u"1:54"); }))
        << visibleTexts(title->window()).join(u',').toStdString();
    shoot(QStringLiteral("sessions-list-view-session"));
}

// A user whose one ride is older than four weeks, on a new home: the Sessions page opens on
// "All Time" from the ride's day, so that the ride is listed, and a double click on its row
// opens its page without putting it on the workbench.
TEST_F(SessionsListJourney, OlderSessionsAreListedAtOnceAndADoubleClickOpensOne)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const QDate rideDay = QDate::currentDate().addDays(-400);
    auto *page = sessionsPageOfANewHomeWith(recordedRide, rideDay, QStringLiteral("older"));
    ASSERT_NE(page, nullptr) << describeVisible();
    QTableView *table = tableWithRows(page, 1);
    ASSERT_NE(table, nullptr) << "the ride is not listed: "
                              << shoot(QStringLiteral("sessions-list-older-failed")).toStdString();
    const auto &range = page->controller().timeRange();
    EXPECT_EQ(range.type, widget_spec::TavroloTimeRangeQuickSelection::AllTime);
    ASSERT_TRUE(range.start);
    EXPECT_EQ(range.start->toLocal().date(), rideDay);
    // The picker names the range from the ride's day, not from twenty years back. Its button
    // paints the range, and carries the painted text as its accessible name.
    QWidget *picker = visibleWidget(QStringLiteral("explorer-time-range"));
    ASSERT_NE(picker, nullptr) << describeVisible();
    auto *rangeButton = picker->findChild<QWidget *>(QStringLiteral("time-range-label-button"));
    ASSERT_NE(rangeButton, nullptr) << visibleTexts(picker).join(u'|').toStdString();
    const QString shown = rangeButton->accessibleName();
    EXPECT_TRUE(shown.contains(QString::number(rideDay.year()))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QString::number(QDate::currentDate().addDays(-7300).year())))
        << shown.toStdString();
    scrollTo(picker);
    shoot(QStringLiteral("sessions-list-older-all-time"));

    ASSERT_TRUE(emptyWorkbench(page));
    doubleClick(table->viewport(), table->visualRect(table->model()->index(0, 1)).center());
    auto *title = qobject_cast<QLabel *>(waitForWidget(QStringLiteral("session_title")));
    ASSERT_NE(title, nullptr) << describeVisible();
    EXPECT_TRUE(title->text().contains(QStringLiteral("Cycling"), Qt::CaseInsensitive))
        << title->text().toStdString();
    letQueuedEventsRun();
    EXPECT_TRUE(page->workbench()->selectedSessionIds().isEmpty())
        << page->workbench()->selectedSessionIds().join(u',').toStdString();
    shoot(QStringLiteral("sessions-list-double-click"));
}

// The ride of 6:33:15 opened from its Sessions row: its split halves read in hours, the
// zone-time chart's time labels stand at whole clock steps from the start, and the best pace of
// the statistics is the pace of the top speed beside it.
TEST_F(SessionsListJourney, ALongRidesPageReadsItsTimesInHoursAndItsBestPaceAsTheFastest)
{
    const QString longRide =
        QStringLiteral("python-fitparse/2019-02-17-062644-ELEMNT-297E-195-0.fit");
    TAVROLO_REQUIRE_FIXTURE(longRide);
    auto *page = sessionsPageOfANewHomeWith(
        longRide, QDate::currentDate().addDays(-2), QStringLiteral("long"));
    ASSERT_NE(page, nullptr) << describeVisible();
    QTableView *table = tableWithRows(page, 1);
    ASSERT_NE(table, nullptr) << shoot(QStringLiteral("long-ride-failed")).toStdString();
    doubleClick(table->viewport(), table->visualRect(table->model()->index(0, 1)).center());
    auto *title = qobject_cast<QLabel *>(waitForWidget(QStringLiteral("session_title")));
    ASSERT_NE(title, nullptr) << describeVisible();
    QWidget *window = title->window();

    // The split and the zone time come from the sample store after the page is built.
    QLabel *split = nullptr;
    training_charts::CumulativeHRZoneTimeChart *zoneChart = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *label : window->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text().startsWith(QStringLiteral("First half: ")))
                split = label;
        }
        for (auto *chart : window->findChildren<training_charts::CumulativeHRZoneTimeChart *>()) {
            if (chart->isVisible() && chart->chartArea())
                zoneChart = chart;
        }
        return split && zoneChart;
    })) << shoot(QStringLiteral("long-ride-failed")).toStdString();
    waitForStillScreen();

    // Each half is over two hours: "3h 49m 27s", never "229m 27s".
    EXPECT_EQ(split->text(), QStringLiteral("First half: 3h 49m 27s → Second half: 2h 43m 42s"));
    scrollIntoView(split);
    shoot(QStringLiteral("long-ride-split"));

    // The labels under the zone-time chart, as its canvas lays them out.
    const chart_core::ChartCanvasData &data = zoneChart->chartArea()->canvas()->data();
    const chart_core::ChartSideTitles &bottom = data.titles.bottom;
    ASSERT_TRUE(bottom.shown && bottom.labelBuilder && bottom.interval);
    // A step a clock is read in, every tick a whole number of steps from the start.
    const std::vector<double> steps{600, 900, 1200, 1800, 3600, 7200, 10800, 14400};
    EXPECT_NE(std::find(steps.begin(), steps.end(), *bottom.interval), steps.end())
        << *bottom.interval;
    QStringList labels;
    for (const double tick : chart_core::chartTickValues(data.minX,
                                                         data.maxX,
                                                         bottom.interval,
                                                         bottom.includeMin,
                                                         bottom.includeMax,
                                                         bottom.tickOrigin.value_or(0.0))) {
        EXPECT_EQ(std::fmod(tick, *bottom.interval), 0.0) << tick;
        labels << bottom.labelBuilder(tick, {}).text;
    }
    ASSERT_GE(labels.size(), 3) << labels.join(u',').toStdString();
    if (data.minX == 0.0) {
        EXPECT_EQ(labels.front(), QStringLiteral("0:00"));
    }
    // Past the first hour the hours stand apart: "2:00:00", never "120:00" or "02:00:00".
    static const QRegularExpression hours(QStringLiteral("^[1-9]\\d*:[0-5]\\d:00$"));
    for (const QString &label : labels.mid(1))
        EXPECT_TRUE(hours.match(label).hasMatch()) << labels.join(u',').toStdString();
    scrollIntoView(zoneChart);
    shoot(QStringLiteral("long-ride-zone-time"));

    // Label, min, max, average, unit of the Pace and Speed rows.
    QLabel *statistics = labelReading(window, QStringLiteral("STATISTICS"));
    ASSERT_NE(statistics, nullptr);
    scrollToTop(statistics);
    const QStringList shown = visibleTexts(statistics->parentWidget());
    const auto pace = shown.indexOf(QStringLiteral("Pace"));
    const auto speed = shown.indexOf(QStringLiteral("Speed"));
    ASSERT_GE(pace, 0) << shown.join(u',').toStdString();
    ASSERT_GE(speed, 0) << shown.join(u',').toStdString();
    const auto seconds = [](const QString &text) {
        const QStringList parts = text.split(u':');
        return parts.size() == 2 ? parts[0].toInt() * 60 + parts[1].toInt() : -1;
    };
    const int slowest = seconds(shown[pace + 1]);
    const int fastest = seconds(shown[pace + 2]);
    const int average = seconds(shown[pace + 3]);
    EXPECT_GT(slowest, average) << shown.join(u',').toStdString();
    EXPECT_LT(fastest, average) << shown.join(u',').toStdString();
    // The top speed in km/h to a tenth: its pace to a second or so.
    const double topSpeed = shown[speed + 2].toDouble();
    ASSERT_GT(topSpeed, 0.0) << shown.join(u',').toStdString();
    EXPECT_NEAR(fastest, 3600.0 / topSpeed, 1.5) << shown.join(u',').toStdString();
    shoot(QStringLiteral("long-ride-statistics"));
}

// The sessions page lists every stored session of its time range; three rows tapped in the
// table come onto the workbench with their map and graph.
// Imports the recorded ride once more, moved to a day of its own, through the palette.
bool importRideOnDayForExplorer(QDate day)
{
    const bool imported = importNewSession(recordedFitMovedTo(
        recordedRide, day, homeFolder() + QStringLiteral("/explorer-third.fit")));
    dismissOverlays();
    return imported;
}

TEST_F(Journey, TheSessionsPageTicksThreeStoredSessionsOntoTheWorkbench)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const auto storedCount = [] {
        const auto rows = tavrolo::testing::awaitTask(
            runtime::ServiceRegistry::instance().find<database::TavroloDatabase>()->customSelect(
                QStringLiteral("SELECT COUNT(*) AS n FROM training_sessions")));
        return std::get<std::int64_t>(rows.front().value(QStringLiteral("n")));
    };
    while (storedCount() < 3) {
        ASSERT_TRUE(
            importRideOnDayForExplorer(dayWithNoStoredSession(QDate::currentDate().addDays(-3))));
    }
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const database::ResultRows span = tavrolo::testing::awaitTask(database->customSelect(
        QStringLiteral("SELECT COUNT(*) AS n, MIN(start_time) AS first, MAX(start_time) AS last "
                       "FROM training_sessions")));
    ASSERT_FALSE(span.empty());
    const auto count = std::get<std::int64_t>(span.front().value(QStringLiteral("n")));
    ASSERT_GE(count, 3) << "earlier journeys store the rides";
    const auto first = common::DateTime::fromSecondsSinceEpoch(
        std::get<std::int64_t>(span.front().value(QStringLiteral("first"))));
    const auto last = common::DateTime::fromSecondsSinceEpoch(
        std::get<std::int64_t>(span.front().value(QStringLiteral("last"))));

    QWidget *entry = exploreGroupEntry(QStringLiteral("Sessions"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u',').toStdString();
    click(entry);
    auto *page = qobject_cast<explorer::SessionExplorerPage *>(
        waitForWidget(QStringLiteral("session-explorer-page")));
    ASSERT_NE(page, nullptr) << describeVisible();
    ASSERT_TRUE(emptyWorkbench(page)) << describeVisible();
    auto &state = page->controller();
    // The stored rides lie years back: widen the list to all of them.
    state.setTimeRange({.start = first.subtract(std::chrono::hours(24)),
                        .end = last.add(std::chrono::hours(24)),
                        .type = std::nullopt});
    ASSERT_TRUE(waitUntil([&] {
        return !state.isLoading() && static_cast<std::int64_t>(state.sessions().size()) == count;
    })) << state.sessions().size();
    auto *countLabel =
        qobject_cast<QLabel *>(visibleWidget(QStringLiteral("explorer-result-count")));
    ASSERT_NE(countLabel, nullptr);
    EXPECT_EQ(countLabel->text(), QString::number(count) + QStringLiteral(" results"));

    // A tick rebuilds the table with its new inputs: look the view up for every tap.
    QTableView *table = nullptr;
    const auto shownTable = [&] {
        table = page->findChild<QTableView *>(QStringLiteral("tavroloDataTableView"));
        return table && table->isVisible() && table->model() && table->model()->rowCount() >= 3;
    };
    // The picked columns show beside the date and the tags.
    ASSERT_TRUE(waitUntil(shownTable)) << describeVisible();
    QStringList headers;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        headers << table->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_TRUE(headers.join(u'|').contains(QStringLiteral("distance"), Qt::CaseInsensitive))
        << headers.join(u'|').toStdString();
    for (int row = 0; row < 3; ++row) {
        // Found and tapped with no events run between: the rebuild deletes the old view.
        ASSERT_TRUE(waitUntil(shownTable)) << describeVisible();
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        waitForStillScreen();
    }
    EXPECT_EQ(page->workbench()->selectedSessionIds().size(), 3);
    ASSERT_TRUE(waitUntil([&] { return state.workbenchSessions().size() == 3; }))
        << shoot(QStringLiteral("31-failed")).toStdString();
    ASSERT_NE(waitForWidget(QStringLiteral("explorer-workbench-map")), nullptr);
    ASSERT_NE(waitForWidget(QStringLiteral("explorer-workbench-graph")), nullptr);
    shoot(QStringLiteral("31-session-explorer-workbench"));

    // Another page and back: the page, its workbench and its list settings stay.
    openSidebarPage(QStringLiteral("Home"));
    waitForStillScreen();
    openSidebarPage(QStringLiteral("Sessions"));
    ASSERT_EQ(qobject_cast<explorer::SessionExplorerPage *>(
                  waitForWidget(QStringLiteral("session-explorer-page"))),
              page);
    EXPECT_EQ(state.workbenchSessions().size(), 3U);
    EXPECT_EQ(static_cast<std::int64_t>(state.sessions().size()), count);

    // The column graph of a session column opens under its title.
    page->workbench()->showColumnGraph(QStringLiteral("distance"));
    EXPECT_NE(waitForWidget(QStringLiteral("explorer-column-graph"), 5s), nullptr)
        << describeVisible();
    shoot(QStringLiteral("31-session-explorer-column-graph"));
    closeDetailWindows();
    dismissOverlays();

    // A row's menu acts on the explorer: its session is on the workbench already.
    ASSERT_TRUE(waitUntil(shownTable));
    ASSERT_TRUE(openRowMenuOffering(
        [&] { return page->findChild<QTableView *>(QStringLiteral("tavroloDataTableView")); },
        QStringLiteral("Add to workbench"),
        1))
        << visibleMenuEntries().join(u',').toStdString();
    const QStringList entries = visibleMenuEntries();
    for (const auto *label : {"Open details",
                              "Clip session",
                              "Find similar sessions",
                              "Add tag",
                              "Add multiple",
                              "Delete"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(label)))
            << label << ": " << entries.join(u',').toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("Save as route")));
    shoot(QStringLiteral("31-session-explorer-row-menu"));
    click(visibleMenuEntry(QStringLiteral("Add to workbench")));
    waitForStillScreen();
    EXPECT_EQ(state.workbenchSessions().size(), 3U);
    dismissOverlays();

    // The explorer's filter menu opens both saved-filter dialogs.
    QWidget *filterInput = page->findChild<QWidget *>(QStringLiteral("explorer-filter-input"));
    ASSERT_NE(filterInput, nullptr);
    QWidget *filterMenu = filterInput->findChild<QWidget *>(QStringLiteral("filterMenuButton"));
    ASSERT_NE(filterMenu, nullptr) << describeVisible(filterInput);
    for (const auto *entryLabel : {"Save as named filter", "Show saved filters"}) {
        scrollIntoView(filterMenu);
        click(filterMenu);
        ASSERT_TRUE(
            waitUntil([&] { return visibleMenuEntry(QString::fromLatin1(entryLabel)); }, 5s))
            << visibleMenuEntries().join(u',').toStdString();
        click(visibleMenuEntry(QString::fromLatin1(entryLabel)));
        const bool saving = QString::fromLatin1(entryLabel).startsWith(u"Save");
        ASSERT_NE(waitForWidget(saving ? QStringLiteral("saved-filter-save-view")
                                       : QStringLiteral("saved-filter-list-dialog"),
                                5s),
                  nullptr)
            << describeVisible();
        shoot(saving ? QStringLiteral("31-save-filter-dialog")
                     : QStringLiteral("31-saved-filter-list"));
        dismissOverlays();
        waitForStillScreen();
    }
    clickWhenShown(QStringLiteral("explorer-clear-workbench"));
    EXPECT_TRUE(waitUntil([&] { return state.workbenchSessions().empty(); }));
}

} // namespace sessions_list
} // namespace tavrolo::e2e
