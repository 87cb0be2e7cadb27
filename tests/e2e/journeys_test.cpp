// The main journeys of a user through the running application. They share one application
// and one home folder, in this order, as one user's first session would.
#include "common_components/query_widgets/clock_graph/clock_graph_with_query_controller.h"
#include "common_components/query_widgets/clock_graph/sleep_clock_items_source.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "features/home/home_page_controller.h"
#include "features/routes/ui/route_list_tile.h"
#include "features/sleep/save_sleep.h"
#include "features/sleep/ui/sleep_clock_items.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "shell/navigation/window_manager_controller.h"
#include "shell/theme_controller.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tavrolo_ui_library/kit/choice/segmented_control_base.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/recorded_files.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

// A ride with GPS, heart rate and power.
const QString recordedRide =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");

QWidget *findSegmentedControl(QWidget *root)
{
    const auto controls = root->findChildren<kit::SegmentedControlBase *>();
    return controls.isEmpty() ? nullptr : controls.constFirst();
}

QWidget *premadeRow(const QString &title)
{
    for (QWidget *row : visibleWidgets(QStringLiteral("premade-row"))) {
        if (showsText(row, title))
            return row;
    }
    return nullptr;
}

// The top bar's dashboard switcher opens the list of dashboards.
bool openDashboardSwitcher()
{
    QWidget *switcher = visibleWidget(QStringLiteral("dashboard-title-switcher"));
    if (!switcher)
        return false;
    click(switcher);
    return waitUntil([] { return !visibleMenuEntries().isEmpty(); }, 3s);
}

bool switchToDashboard(const QString &name)
{
    if (!openDashboardSwitcher())
        return false;
    QWidget *entry = visibleMenuEntry(name);
    if (!entry) {
        dismissOverlays();
        return false;
    }
    click(entry);
    return waitUntil([&] {
        return runtime::ServiceRegistry::instance()
                   .find<home::HomePageController>()
                   ->selectedDashboardName()
               == name;
    });
}

class Journey : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
    }
};

TEST_F(Journey, AFirstStartOffersAddWidgetAndAddsAPremadeDashboard)
{
    ASSERT_NE(waitForWidget(QStringLiteral("homeDashboardContent")), nullptr);
    idle(500ms);
    EXPECT_NE(visibleButton(QStringLiteral("Add widget")), nullptr) << describeVisible();
    shoot(QStringLiteral("01-first-start"));

    click(visibleWidget(QStringLiteral("create-dashboard")));
    QWidget *dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    ASSERT_TRUE(clickSegment(findSegmentedControl(dialog), QStringLiteral("Pre-made")));
    // Sessions imported from a device's files carry their maker's integration.
    ASSERT_TRUE(chooseFromDropdown(visibleWidget(QStringLiteral("premade-training-source")),
                                   QStringLiteral("garmin")))
        << visibleMenuEntries().join(u',').toStdString();
    click(premadeRow(QStringLiteral("Cycling dashboard")));
    click(visibleWidget(QStringLiteral("add-dashboard-add")));
    ASSERT_TRUE(waitUntil(
        [] { return visibleWidget(QStringLiteral("add-dashboard-content")) == nullptr; }));
    ASSERT_TRUE(waitUntil([] {
        return showsText(RunningApp::instance().window(), QStringLiteral("Recent rides"));
    })) << describeVisible();
    idle(1500ms);
    shoot(QStringLiteral("01-premade-dashboard"));

    // A dashboard of lanes, made by hand.
    click(visibleWidget(QStringLiteral("create-dashboard")));
    dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    ASSERT_NE(dialog, nullptr);
    typeInto(waitForWidget(QStringLiteral("add-dashboard-name")), QStringLiteral("Lanes"));
    click(visibleWidget(QStringLiteral("add-dashboard-layout-lane")));
    click(visibleWidget(QStringLiteral("add-dashboard-add")));
    ASSERT_NE(waitForWidget(QStringLiteral("homeLaneDashboard")), nullptr) << describeVisible();
    idle(500ms);
    shoot(QStringLiteral("01-lane-dashboard"));
}

TEST_F(Journey, ImportARecordedFileFromThePaletteAndViewTheSession)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const NoticeRecorder notices;
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                                  QStringLiteral("Import training")));
    ASSERT_TRUE(testing::typeIntoFileDialog(testing::fixturePath(recordedRide)))
        << "the file dialog did not open or refused the file";
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Importing your session")))
        << notices.notices().join(u'\n').toStdString();
    ASSERT_TRUE(notices.waitFor(QStringLiteral("Session imported successfully")))
        << notices.notices().join(u'\n').toStdString();
    shoot(QStringLiteral("02-import-notice"));

    QWidget *viewSession = waitForWidget(QStringLiteral("toast-action"));
    ASSERT_NE(viewSession, nullptr);
    EXPECT_EQ(qobject_cast<QAbstractButton *>(viewSession)->text(), QStringLiteral("View Session"));
    click(viewSession);
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr);
    // The sections and the chart rows are filled from the stored session.
    EXPECT_NE(waitForWidget(QStringLiteral("multiValueGraph")), nullptr);
    EXPECT_NE(waitForWidget(QStringLiteral("laps_table")), nullptr);
    idle(1500ms);
    shoot(QStringLiteral("02-session-page"));
}

QAbstractItemView *tileTable(const QString &title)
{
    for (QWidget *card : visibleWidgets(QStringLiteral("homeDashboardCard"))) {
        if (!showsText(card, title))
            continue;
        for (auto *view : card->findChildren<QAbstractItemView *>()) {
            if (view->isVisible())
                return view;
        }
    }
    return nullptr;
}

TEST_F(Journey, AnImportedSessionShowsInADashboardTileAndOpensFromItAndFromSearch)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    // The dashboard's tiles show the last four weeks: the recorded ride is moved to yesterday,
    // as if it had just been recorded.
    const QString ride = recordedFitMovedTo(recordedRide,
                                            QDate::currentDate().addDays(-1),
                                            homeFolder() + QStringLiteral("/yesterday.fit"));
    ASSERT_FALSE(ride.isEmpty());
    const NoticeRecorder notices;
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                                  QStringLiteral("Import training")));
    auto *dialog = testing::waitForFileDialog();
    ASSERT_NE(dialog, nullptr) << describeVisible();
    ASSERT_TRUE(testing::typeIntoFileDialog(ride)) << describeVisible(dialog);
    ASSERT_TRUE(notices.waitFor(QStringLiteral("Session imported successfully")))
        << notices.notices().join(u'\n').toStdString();
    dismissOverlays();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    // The tiles show what they read when they loaded: the refresh shortcut reads again.
    pressKey(Qt::Key_R, Qt::ControlModifier);

    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Recent rides"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("03-failed")).toStdString();
    shoot(QStringLiteral("03-dashboard-shows-the-run"));
    const QModelIndex first = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(first).center());
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    idle(1000ms);
    shoot(QStringLiteral("03-session-from-the-tile"));
    closeDetailWindows();

    QStringList rows;
    ASSERT_TRUE(waitUntil([&] {
        rows = paletteRows(QStringLiteral("cycling"));
        return rows.contains(QStringLiteral("cycling"));
    })) << rows.join(u',').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("cycling"), QStringLiteral("cycling")));
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    idle(1000ms);
    shoot(QStringLiteral("03-session-from-search"));
    closeDetailWindows();
}

QStringList dashboardNames()
{
    QStringList names;
    if (!openDashboardSwitcher())
        return names;
    names = visibleMenuEntries();
    dismissOverlays();
    return names;
}

bool renameDashboardTo(const QString &name)
{
    if (!runPaletteCommand(QStringLiteral("Rename dashboard")))
        return false;
    QWidget *field = waitForWidget(QStringLiteral("dashboard-name-field"));
    if (!field)
        return false;
    typeInto(field, name);
    click(visibleButton(QStringLiteral("Rename")));
    return waitUntil([&] { return dashboardNames().contains(name); });
}

// Out as a file, the original renamed, the file back in under its old name, the renamed one
// deleted.
TEST_F(Journey, ADashboardGoesOutAsJsonIsRenamedComesBackInAndIsDeleted)
{
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    const QString exported = homeFolder() + QStringLiteral("/cycling-dashboard.json");
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Export dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("export-content")), nullptr);
    shoot(QStringLiteral("04-export-dialog"));
    click(visibleWidget(QStringLiteral("export-save")));
    ASSERT_TRUE(testing::typeIntoFileDialog(exported));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(exported); })) << exported.toStdString();
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Recent rides"));
    dismissOverlays();

    ASSERT_TRUE(renameDashboardTo(QStringLiteral("Rides archive")))
        << dashboardNames().join(u',').toStdString();

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("import-dashboard-content")), nullptr);
    click(visibleWidget(QStringLiteral("import-select-file")));
    ASSERT_TRUE(testing::typeIntoFileDialog(exported));
    ASSERT_TRUE(waitUntil([] {
        auto *editor = visibleWidget(QStringLiteral("import-json-editor"));
        return editor && !qobject_cast<QPlainTextEdit *>(editor)->toPlainText().isEmpty();
    }));
    shoot(QStringLiteral("04-import-dialog"));
    click(visibleWidget(QStringLiteral("import-json")));
    ASSERT_TRUE(waitUntil([] {
        return dashboardNames().contains(QStringLiteral("Cycling dashboard"));
    })) << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([] {
        QAbstractItemView *table = tileTable(QStringLiteral("Recent rides"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("04-failed")).toStdString();
    shoot(QStringLiteral("04-imported"));

    ASSERT_TRUE(switchToDashboard(QStringLiteral("Rides archive")));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Delete dashboard")));
    QWidget *confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (confirm = visibleButton(QStringLiteral("Delete"))); }))
        << describeVisible();
    shoot(QStringLiteral("04-delete-confirmation"));
    click(confirm);
    ASSERT_TRUE(waitUntil([] {
        return !dashboardNames().contains(QStringLiteral("Rides archive"));
    })) << dashboardNames().join(u',').toStdString();
    QStringList left = dashboardNames();
    left.sort();
    EXPECT_EQ(left,
              QStringList({QStringLiteral("Cycling dashboard"),
                           QStringLiteral("Lanes"),
                           QStringLiteral("default")}));
}

bool openMyRoutes()
{
    if (!sidebarEntry(QStringLiteral("My Routes")))
        click(sidebarEntry(QStringLiteral("Explore")));
    QWidget *entry = nullptr;
    if (!waitUntil([&] { return (entry = sidebarEntry(QStringLiteral("My Routes"))); }, 3s))
        return false;
    click(entry);
    return waitForWidget(QStringLiteral("myRoutesListPage")) != nullptr;
}

routes::RouteListTile *routeTile(const QString &name)
{
    for (auto *tile : RunningApp::instance().window()->findChildren<routes::RouteListTile *>()) {
        if (tile->isVisible() && tile->route().name == name)
            return tile;
    }
    return nullptr;
}

QStringList routeNames()
{
    QStringList names;
    for (auto *tile : RunningApp::instance().window()->findChildren<routes::RouteListTile *>()) {
        if (tile->isVisible())
            names << tile->route().name;
    }
    return names;
}

// A click on the row's trailing "Open".
void openRoute(routes::RouteListTile *tile)
{
    const QRectF open = routes::routeTileLayout(tile->width(), tile->height()).trailing;
    QTest::mouseClick(tile, Qt::LeftButton, {}, open.center().toPoint());
    idle(100ms);
}

TEST_F(Journey, AGpxFileAndASessionWithGpsBecomeSavedRoutes)
{
    const QString gpx = QStringLiteral("gpxpy/korita-zbevnica.gpx");
    TAVROLO_REQUIRE_FIXTURE(gpx);
    ASSERT_TRUE(openMyRoutes()) << sidebarEntries().join(u',').toStdString();
    shoot(QStringLiteral("05-my-routes-empty"));
    click(visibleWidget(QStringLiteral("importGpxButton")));
    ASSERT_TRUE(testing::typeIntoFileDialog(testing::fixturePath(gpx)));
    // The file's points open in the route editor, named after the file's first track.
    ASSERT_NE(waitForWidget(QStringLiteral("routeEditorPage")), nullptr) << describeVisible();
    idle(1000ms);
    shoot(QStringLiteral("05-gpx-in-the-editor"));
    click(visibleWidget(QStringLiteral("saveRoute")));
    // Saved, the editor closes on the list, which shows the route.
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("routeEditorPage")); }));
    ASSERT_TRUE(waitUntil([] { return routeTile(QStringLiteral("001")); }))
        << routeNames().join(u',').toStdString();
    openRoute(routeTile(QStringLiteral("001")));
    ASSERT_NE(waitForWidget(QStringLiteral("routeDetailPage")), nullptr) << describeVisible();
    idle(1500ms);
    shoot(QStringLiteral("05-route-detail"));

    closeDetailWindows();

    // The ride of the earlier journeys, from the palette's search, saved as a route.
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("cycling"), QStringLiteral("cycling")));
    QWidget *save = waitForWidget(QStringLiteral("Save as My Route"));
    ASSERT_NE(save, nullptr) << shoot(QStringLiteral("05-failed")).toStdString();
    click(save);
    QWidget *routeName = waitForWidget(QStringLiteral("route-name-field"));
    ASSERT_NE(routeName, nullptr) << describeVisible();
    typeInto(routeName, QStringLiteral("Evening loop"));
    shoot(QStringLiteral("05-save-session-as-route"));
    const NoticeRecorder notices;
    click(visibleWidget(QStringLiteral("route-save-confirm")));
    ASSERT_TRUE(notices.waitFor(QStringLiteral("Route saved: \"Evening loop\" saved to My Routes")))
        << notices.notices().join(u'\n').toStdString();
    closeDetailWindows();
    ASSERT_TRUE(openMyRoutes());
    EXPECT_TRUE(waitUntil([] { return routeTile(QStringLiteral("Evening loop")); }))
        << routeNames().join(u',').toStdString();
    idle(1000ms);
    shoot(QStringLiteral("05-my-routes"));
}

TEST_F(Journey, ASessionOpensInTheTrimView)
{
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("cycling"), QStringLiteral("cycling")));
    QWidget *trim = waitForWidget(QStringLiteral("Trim session"));
    ASSERT_NE(trim, nullptr) << describeVisible();
    click(trim);
    ASSERT_NE(waitForWidget(QStringLiteral("quick_trim_view")), nullptr)
        << shoot(QStringLiteral("06-failed")).toStdString();
    idle(1500ms);
    shoot(QStringLiteral("06-trim-view"));
}

// What a user can see of the application: a control that acts changes some of it.
struct VisibleState
{
    QStringList namedWidgets;
    QStringList sidebar;
    int notices = 0;
    int topLevelWindows = 0;
    int detailWindows = 0;
    bool dark = true;
    Qt::WindowStates windowState;
    int dashboardReloads = 0;
    QString dashboard;
    bool editing = false;

    bool operator==(const VisibleState &) const = default;
};

VisibleState visibleState(const NoticeRecorder &notices)
{
    VisibleState state;
    QWidget *window = RunningApp::instance().window();
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isVisible() && !child->objectName().isEmpty())
            state.namedWidgets << child->objectName();
    }
    state.namedWidgets.sort();
    state.sidebar = sidebarEntries();
    state.notices = static_cast<int>(notices.notices().size());
    for (QWidget *top : QApplication::topLevelWidgets())
        state.topLevelWindows += top->isVisible() ? 1 : 0;
    auto &registry = runtime::ServiceRegistry::instance();
    if (const auto windows = registry.tryFind<navigation::TavroloWindowManagerController>())
        state.detailWindows = static_cast<int>(windows->windows()().size());
    if (const auto theme = registry.tryFind<shell::ThemeController>())
        state.dark = theme->isDarkMode()();
    state.windowState = window->windowState();
    const auto home = registry.find<home::HomePageController>();
    state.dashboardReloads = home->reloadGeneration();
    state.dashboard = home->selectedDashboardName();
    state.editing = home->isEditing();
    return state;
}

// Back to the home page as it was: nothing open, the theme, the window and the dashboard as
// before the control.
void restore(const VisibleState &before)
{
    while (QFileDialog *dialog = testing::waitForFileDialog(100ms)) {
        dialog->reject();
        idle(100ms);
    }
    dismissOverlays();
    closeDetailWindows();
    auto &registry = runtime::ServiceRegistry::instance();
    if (const auto theme = registry.tryFind<shell::ThemeController>();
        theme && theme->isDarkMode()() != before.dark)
        theme->toggleTheme();
    QWidget *window = RunningApp::instance().window();
    if (window->windowState() != before.windowState)
        window->setWindowState(before.windowState);
    const auto home = registry.find<home::HomePageController>();
    if (home->isEditing() && !before.editing)
        runPaletteCommand(QStringLiteral("Save dashboard"));
    if (QWidget *entry = sidebarEntry(QStringLiteral("Home")))
        click(entry);
    if (home->selectedDashboardName() != before.dashboard)
        switchToDashboard(before.dashboard);
    idle(300ms);
}

// Runs one control and says whether a user saw anything happen.
bool acts(const std::function<void()> &use)
{
    const NoticeRecorder notices;
    const VisibleState before = visibleState(notices);
    use();
    const bool changed = waitUntil([&] { return !(visibleState(notices) == before); }, 3s);
    restore(before);
    return changed;
}

QStringList entryPointsNotFound()
{
    QFile log(logging::LogManager::instance().logFilePath());
    QStringList lines;
    if (!log.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (line.contains("Command entry point not available"))
            lines << QString::fromUtf8(line);
    }
    return lines;
}

// Every palette command, sidebar entry and top-bar button either acts or is not shown.
TEST_F(Journey, EveryOfferedControlActs)
{
    click(sidebarEntry(QStringLiteral("Home")));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    const QStringList loggedBefore = entryPointsNotFound();
    QStringList idle;

    const QStringList commands = paletteRows();
    ASSERT_FALSE(commands.isEmpty());
    // The rows that open a dashboard come in the order of the dashboards; the one of the
    // dashboard already shown has nothing left to do.
    const auto home = runtime::ServiceRegistry::instance().find<home::HomePageController>();
    const std::vector<QString> dashboards = home->dashboardNames();
    int dashboardRow = 0;
    for (int row = 0; row < commands.size(); ++row) {
        const bool opensShownDashboard = commands[row] == QLatin1String("Open dashboard")
                                         && dashboards.at(static_cast<std::size_t>(dashboardRow++))
                                                == home->selectedDashboardName();
        if (!opensShownDashboard && !acts([row] { runPaletteRow(row); }))
            idle << QStringLiteral("palette: ") + commands[row];
    }

    // Each entry from another page than its own: Home from My Routes, the rest from Home.
    for (const QString &entry : sidebarEntries()) {
        if (entry == QLatin1String("Home")) {
            ASSERT_TRUE(openMyRoutes());
        }
        // An entry of a group is reached through its group, opened first.
        if (!sidebarEntry(entry))
            click(sidebarEntry(QStringLiteral("Explore")));
        ASSERT_NE(sidebarEntry(entry), nullptr) << entry.toStdString();
        if (!acts([&entry] { click(sidebarEntry(entry)); }))
            idle << QStringLiteral("sidebar: ") + entry;
    }

    // Closing the window would end the program: its button is checked by the window tests.
    for (const char *name : {"desktop_nav_collapse_button",
                             "desktop_nav_settings_button",
                             "desktop_nav_sign_in_button",
                             "commandPaletteButton",
                             "themeToggle",
                             "helpButton",
                             "windowMinimizeButton",
                             "windowMaximizeButton",
                             "dashboard-title-switcher",
                             "create-dashboard",
                             "refresh-dashboards",
                             "edit-dashboard",
                             "more-dashboard-options",
                             "connectIntegrationsButton"}) {
        const QString objectName = QString::fromLatin1(name);
        if (!visibleWidget(objectName))
            continue;
        if (!acts([&objectName] { click(visibleWidget(objectName)); }))
            idle << QStringLiteral("button: ") + objectName;
    }

    EXPECT_TRUE(idle.isEmpty()) << idle.join(u'\n').toStdString();
    const QStringList logged = entryPointsNotFound().mid(loggedBefore.size());
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
    shoot(QStringLiteral("07-after-the-walk"));
}

// A night of each provider in the last days, as their syncs leave them; the Polar night through
// the application's own store of a night, with its phases in the sample store.
void storeRecentNights()
{
    using common::DateTime;
    auto &registry = runtime::ServiceRegistry::instance();
    const auto database = registry.find<database::TavroloDatabase>();
    const auto nightEnding = [](int daysAgo, int hour, int minute) {
        const QDate day = QDate::currentDate().addDays(-daysAgo);
        return DateTime::local(day.year(), day.month(), day.day(), hour, minute);
    };
    const auto dayText = [](int daysAgo) {
        return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate);
    };
    for (int daysAgo : {1, 3}) {
        database::OuraSleep oura;
        oura.id = QStringLiteral("oura-") + QString::number(daysAgo);
        oura.day = dayText(daysAgo);
        oura.type = QStringLiteral("long_sleep");
        oura.bedtimeEnd = nightEnding(daysAgo, 6, 50);
        oura.bedtimeStart = oura.bedtimeEnd.subtract(std::chrono::minutes(5 * 92));
        oura.averageHeartRate = 51.5;
        oura.averageHrv = 58;
        oura.totalSleepDuration = 25800;
        oura.sleepScore = 84;
        // Light, deep, light, REM and a short waking, as the ring sees a night.
        oura.sleepPhase5Min = QStringLiteral("4222211111122223333222211111222233332222222233333422"
                                             "2222221111222233332222222223333332222244");
        (void)tavrolo::testing::awaitTask(database->insert(oura));
    }
    database::GarminSleep garmin;
    garmin.summaryId = QStringLiteral("garmin-2");
    garmin.calendarDate = dayText(2);
    garmin.endTime = nightEnding(2, 7, 5);
    garmin.startTime = garmin.endTime.subtract(std::chrono::hours(8));
    garmin.durationInSeconds = 8 * 3600;
    garmin.deepSleepDurationInSeconds = 5400;
    garmin.lightSleepDurationInSeconds = 15600;
    garmin.remSleepInSeconds = 6000;
    garmin.sleepScore = 78;
    garmin.validation = QStringLiteral("AUTO_CONFIRMED");
    (void)tavrolo::testing::awaitTask(database->insert(garmin));
    database::AppleHealthSleep apple;
    apple.id = QStringLiteral("apple-4");
    apple.day = dayText(4);
    apple.bedtimeEnd = nightEnding(4, 6, 30);
    apple.bedtimeStart = apple.bedtimeEnd.subtract(std::chrono::minutes(7 * 60 + 40));
    apple.totalSleepDuration = 26000;
    apple.timeInBed = 27600;
    apple.sourceName = QStringLiteral("Watch");
    apple.recordingMethod = QStringLiteral("automatic");
    apple.heartRateAvg = 54;
    (void)tavrolo::testing::awaitTask(database->insert(apple));

    sleep::SleepFields polar;
    polar.integration = QStringLiteral("polar");
    polar.date = nightEnding(5, 0, 0);
    polar.endTime = nightEnding(5, 7, 0);
    polar.startTime = polar.endTime.subtract(std::chrono::hours(8));
    polar.lightSleepDuration = 15000;
    polar.deepSleepDuration = 5000;
    polar.remSleepDuration = 6000;
    polar.sleepScore = 81;
    polar.hrAvg = 49;
    sleep::SampleMapBuilder<sleep::SleepPhase> phases;
    for (int slot = 0; slot < 96; ++slot)
        phases.set(polar.startTime.add(std::chrono::minutes(5 * slot)),
                   slot % 12 < 6
                       ? sleep::SleepPhase::Light
                       : (slot % 12 < 9 ? sleep::SleepPhase::Deep : sleep::SleepPhase::Rem));
    polar.hypnogram = std::move(phases).build();
    const sleep::SleepServices services{.database = database,
                                        .sampleStore =
                                            registry.tryFind<samplestore::AbstractDuckDbService>(),
                                        .pool = registry.tryFind<runtime::WorkerPool>()};
    tavrolo::testing::awaitTask(sleep::saveSleep(services, sleep::Sleep(polar), true));
}

// A dashboard of the nights: their clock in the Sleep Phases mode and their table.
QString writeSleepDashboard()
{
    const auto widget = [](const char *id,
                           const char *title,
                           int y,
                           nlohmann::ordered_json data,
                           nlohmann::ordered_json presentation) {
        const nlohmann::ordered_json range{
            {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
        data["timeRange"] = range;
        return nlohmann::ordered_json{
            {"version", 2},
            {"id", id},
            {"title", title},
            {"kind", "visualization"},
            {"layout",
             {{"x", 0}, {"y", y}, {"z", 0}, {"width", 8}, {"height", 5}, {"hideHeader", false}}},
            {"data", data},
            {"presentation", presentation},
            {"timeRange", range},
            {"filters", nlohmann::ordered_json::array()}};
    };
    // An export's form: each dashboard's name with its widgets.
    const nlohmann::ordered_json dashboard{
        {"Nights",
         {widget("e2e-sleep-clock",
                 "Sleep phases",
                 0,
                 {{"type", "metricsQuery"},
                  {"metrics", nlohmann::ordered_json::array()},
                  {"filters", nlohmann::ordered_json::array()}},
                 {{"view", "clockGraph"},
                  {"clockFormat", "hour24"},
                  {"viewMode", "sleepPhases"},
                  {"showAverages", true}}),
          widget("e2e-sleep-table",
                 "Nights table",
                 5,
                 {{"type", "metricsQuery"},
                  {"dataset", "sleep"},
                  {"metrics", nlohmann::ordered_json::array()},
                  {"filters", nlohmann::ordered_json::array()}},
                 {{"view", "table"},
                  {"columns", {"sleep.calendar_date", "sleep.provider_label", "sleep.duration"}},
                  {"maxItems", 10},
                  {"orderBy", "sleep.calendar_date"},
                  {"orderType", "descending"},
                  {"showTags", false}})}}};
    const QString path = homeFolder() + QStringLiteral("/nights-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// The clock-graph controller of the widget of that title (an import gives widgets new ids).
std::shared_ptr<query_widgets::ClockGraphWithQueryController> clockController(const QString &title)
{
    auto &registry = runtime::ServiceRegistry::instance();
    using Controller = widget_controllers::AbstractTavroloWidgetController;
    for (const auto &key : registry.keys()) {
        if (key.type != std::type_index(typeid(Controller)))
            continue;
        auto clock = std::dynamic_pointer_cast<query_widgets::ClockGraphWithQueryController>(
            registry.find<Controller>(key.tag));
        if (clock && clock->spec().title() == title)
            return clock;
    }
    return nullptr;
}

// The clock graph turns nights into its items through the sleep feature from start-up on, and
// the stored nights of every provider reach a dashboard's clock and table through the metric
// query engine's sleep domain.
TEST_F(Journey, StoredNightsShowOnADashboardsClockAndTable)
{
    const auto source =
        runtime::ServiceRegistry::instance().tryFind<query_widgets::SleepClockItemsSource>();
    EXPECT_NE(std::dynamic_pointer_cast<sleep_ui::SleepClockItems>(source), nullptr);

    storeRecentNights();
    const QString dashboard = writeSleepDashboard();
    ASSERT_FALSE(dashboard.isEmpty());
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("import-dashboard-content")), nullptr);
    click(visibleWidget(QStringLiteral("import-select-file")));
    ASSERT_TRUE(testing::typeIntoFileDialog(dashboard));
    ASSERT_TRUE(waitUntil([] {
        auto *editor = visibleWidget(QStringLiteral("import-json-editor"));
        return editor && !qobject_cast<QPlainTextEdit *>(editor)->toPlainText().isEmpty();
    }));
    click(visibleWidget(QStringLiteral("import-json")));
    ASSERT_TRUE(waitUntil([] { return dashboardNames().contains(QStringLiteral("Nights")); }))
        << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Nights")));
    pressKey(Qt::Key_R, Qt::ControlModifier);

    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Nights table"));
        return table && table->model()->rowCount() >= 5;
    })) << shoot(QStringLiteral("08-failed")).toStdString();
    // One row per stored night, whichever provider recorded it.
    QStringList cells;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        for (int column = 0; column < table->model()->columnCount(); ++column)
            cells << table->model()->index(row, column).data().toString();
    for (const char *provider : {"Oura", "Polar", "Garmin", "Apple Health / Watch"})
        EXPECT_TRUE(cells.contains(QString::fromLatin1(provider)))
            << provider << ": " << cells.join(u',').toStdString();

    std::shared_ptr<query_widgets::ClockGraphWithQueryController> clock;
    ASSERT_TRUE(waitUntil([&] {
        clock = clockController(QStringLiteral("Sleep phases"));
        return clock && !clock->isLoading()
               && !clock_graph::itemsOfKind<clock_graph::ClockGraphRange>(clock->data()).empty();
    })) << shoot(QStringLiteral("08-failed")).toStdString();
    // The ring's phase digits give the nights' spans; no night's row failed to convert.
    const auto spans = clock_graph::itemsOfKind<clock_graph::ClockGraphRange>(clock->data());
    EXPECT_GT(spans.size(), 20u);
    QStringList labels;
    for (const auto &span : spans)
        if (!labels.contains(span.label))
            labels << span.label;
    labels.sort();
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("Awake"),
                           QStringLiteral("Deep Sleep"),
                           QStringLiteral("Light Sleep"),
                           QStringLiteral("REM Sleep")}));
    EXPECT_FALSE(clock->hasError());
    EXPECT_FALSE(showsText(RunningApp::instance().window(), QStringLiteral("No data to display.")));
    idle(1500ms);
    shoot(QStringLiteral("08-nights-dashboard"));
}

} // namespace
} // namespace tavrolo::e2e
