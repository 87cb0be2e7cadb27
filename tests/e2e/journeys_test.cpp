// The main journeys of a user through the running application. They share one application
// and one home folder, in this order, as one user's first session would.
#include "common_components/graph/graph_metric_list/graph_data_selector.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/home/home_page_controller.h"
#include "features/routes/ui/route_list_tile.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "shell/navigation/window_manager_controller.h"
#include "shell/theme_controller.h"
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
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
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

// Waits for a write of the notifier; false when it failed or did not end in time.
bool finishes(QCoro::Task<void> task)
{
    // Shared: a write that outlives a timed-out wait still has somewhere to report.
    const auto state = std::make_shared<std::pair<bool, bool>>(false, false);
    auto run = [](QCoro::Task<void> write,
                  std::shared_ptr<std::pair<bool, bool>> ended) -> QCoro::Task<void> {
        try {
            co_await std::move(write);
        } catch (...) {
            ended->second = true;
        }
        ended->first = true;
    };
    auto running = run(std::move(task), state);
    return waitUntil([&state] { return state->first; }) && !state->second;
}

QWidget *childWithToolTip(QWidget *root, const QString &toolTip)
{
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (child->toolTip() == toolTip)
            return child;
    }
    return nullptr;
}

/// Scrolls the scroll areas around the widget until it shows.
void scrollIntoView(QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent))
            area->ensureWidgetVisible(widget);
    }
    idle(200ms);
}

bool offersMetric(const graph::GraphDataSelector &row, const QString &variable)
{
    const auto choices = row.metricChoices();
    return std::ranges::any_of(
        choices, [&variable](const auto &choice) { return choice.variable == variable; });
}

// A custom metric added while a graph editor is open is offered by its series row at once,
// and no more after its delete.
TEST_F(Journey, ACustomMetricIsOfferedByAGraphSeriesRowUntilItIsDeleted)
{
    click(sidebarEntry(QStringLiteral("Home")));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Add widget")));
    QWidget *dialog = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    QWidget *type = nullptr;
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        if (child->isVisible() && child->objectName().startsWith(u"widget_type_dropdown_"))
            type = child;
    }
    ASSERT_TRUE(chooseFromDropdown(type, QStringLiteral("Graph")))
        << visibleMenuEntries().join(u',').toStdString();
    // The editor's metrics column starts empty: its plus button adds the first series row.
    QWidget *addMetric = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        addMetric = childWithToolTip(dialog, QStringLiteral("Add metric"));
        return addMetric != nullptr;
    })) << shoot(QStringLiteral("08-failed")).toStdString();
    scrollIntoView(addMetric);
    click(addMetric);
    graph::GraphDataSelector *row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = dialog->findChild<graph::GraphDataSelector *>();
        return row != nullptr;
    })) << shoot(QStringLiteral("08-failed")).toStdString();
    scrollIntoView(row);
    const QString variable = QStringLiteral("custom.morning_mood");
    EXPECT_FALSE(offersMetric(*row, variable));

    const auto notifier =
        runtime::ServiceRegistry::instance().find<custom_metrics::CustomMetricsNotifier>();
    ASSERT_TRUE(
        finishes(notifier->addCustomMetric({.id = QStringLiteral("e2e-mood"),
                                            .name = variable,
                                            .type = custom_metrics::CustomMetricType::ManualInput,
                                            .valueType = QStringLiteral("number")})));
    EXPECT_TRUE(waitUntil([&] { return offersMetric(*row, variable); }, 3s));
    // The row's metric sheet lists it among its metrics.
    const QPointer<graph::GraphDataSelector> shownRow(row);
    QWidget *edit = childWithToolTip(row, QStringLiteral("Edit metric"));
    ASSERT_NE(edit, nullptr) << describeVisible(row);
    click(edit);
    QWidget *tile = waitForWidget(QStringLiteral("metricTile"));
    ASSERT_NE(tile, nullptr) << shoot(QStringLiteral("08-failed")).toStdString();
    click(tile);
    // The picker's search field takes the keys; the list then shows the custom metric.
    QWidget *popover = waitForWidget(QStringLiteral("metricPopover"), 3s);
    ASSERT_NE(popover, nullptr) << shoot(QStringLiteral("08-failed")).toStdString();
    auto *search = popover->findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    typeInto(search, QStringLiteral("morning"));
    idle(300ms);
    shoot(QStringLiteral("08-custom-metric-offered"));
    pressKey(Qt::Key_Escape);
    ASSERT_FALSE(shownRow.isNull());

    const auto stored = notifier->customMetrics();
    const auto mood = std::ranges::find_if(
        stored, [&variable](const auto &metric) { return metric.name == variable; });
    ASSERT_NE(mood, stored.end());
    ASSERT_TRUE(finishes(notifier->deleteCustomMetric(*mood)));
    EXPECT_TRUE(waitUntil([&] { return !offersMetric(*shownRow, variable); }, 3s));
}

// A calculation metric chosen for a new graph of the dashboard: the chart shows its daily
// values, which the application's metric query answers.
TEST_F(Journey, ADashboardGraphOfACalculationMetricShowsItsDailyValues)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto notifier = registry.find<custom_metrics::CustomMetricsNotifier>();
    ASSERT_TRUE(finishes(notifier->addCustomMetric({.id = QStringLiteral("e2e-five"),
                                                    .name = QStringLiteral("custom.five_a_day"),
                                                    .expression = QStringLiteral("2 + 3")})));

    click(sidebarEntry(QStringLiteral("Home")));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Lanes")));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Add widget")));
    QWidget *dialog = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    QWidget *type = nullptr;
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        if (child->isVisible() && child->objectName().startsWith(u"widget_type_dropdown_"))
            type = child;
    }
    ASSERT_TRUE(chooseFromDropdown(type, QStringLiteral("Graph")));
    QWidget *addMetric = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        addMetric = childWithToolTip(dialog, QStringLiteral("Add metric"));
        return addMetric != nullptr;
    }));
    scrollIntoView(addMetric);
    click(addMetric);
    graph::GraphDataSelector *row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = dialog->findChild<graph::GraphDataSelector *>();
        return row != nullptr;
    }));
    scrollIntoView(row);
    click(childWithToolTip(row, QStringLiteral("Edit metric")));
    QWidget *tile = waitForWidget(QStringLiteral("metricTile"));
    ASSERT_NE(tile, nullptr) << shoot(QStringLiteral("09-failed")).toStdString();
    click(tile);
    QWidget *popover = waitForWidget(QStringLiteral("metricPopover"), 3s);
    ASSERT_NE(popover, nullptr);
    auto *search = popover->findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    typeInto(search, QStringLiteral("five_a_day"));
    idle(300ms);
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Return);
    idle(300ms);
    if (QWidget *done = visibleButton(QStringLiteral("Done")))
        click(done);
    idle(300ms);
    QWidget *save = visibleWidget(QStringLiteral("widgetEditorSave"));
    ASSERT_NE(save, nullptr) << shoot(QStringLiteral("09-failed")).toStdString();
    click(save);
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addEditWidgetDialog")); }))
        << shoot(QStringLiteral("09-failed")).toStdString();
    idle(2000ms);
    shoot(QStringLiteral("09-custom-metric-chart"));

    // What the chart reads: the metric's value on each day of the last week.
    metric_query::MetricQueryParameters parameters;
    parameters.metrics = {QStringLiteral("custom.five_a_day")};
    const auto today = common::DateTime::now().startOfDay();
    parameters.range = {today.addCalendarDays(-6), today.addCalendarDays(1)};
    std::optional<metric_query::Rows> rows;
    auto query = [&rows](metric_query::MetricQueryParameters asked) -> QCoro::Task<void> {
        rows = co_await metric_query_engine::tavroloMetricQuery(
            std::move(asked), runtime::ServiceRegistry::instance());
    };
    auto running = query(parameters);
    ASSERT_TRUE(waitUntil([&rows] { return rows.has_value(); }));
    ASSERT_EQ(rows->size(), 7U);
    for (const auto &day : *rows)
        EXPECT_EQ(day.value(u"custom.five_a_day").toDouble(), 5);
}

} // namespace
} // namespace tavrolo::e2e
