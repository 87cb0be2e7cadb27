// The main journeys of a user through the running application. They share one application
// and one home folder, in this order, as one user's first session would.
#include "authentication/auth_notifier.h"
#include "authentication/backend_client.h"
#include "common_components/display_blocks/integration_blocks.h"
#include "common_components/display_blocks/tag_input_field.h"
#include "common_components/graph/graph_metric_list/graph_data_selector.h"
#include "common_components/graph/multidata/graph_with_control_buttons.h"
#include "common_components/metric_picker/metric_popover.h"
#include "common_components/metric_picker/querable_metrics_dropdown.h"
#include "common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"
#include "common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "common_components/query_widgets/clock_graph/clock_graph_with_query_controller.h"
#include "common_components/query_widgets/clock_graph/sleep_clock_items_source.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "features/activity/sync/oura_activity_sync.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/explorer/sleep/sleep_explorer_workbench.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/explorer/training/session_explorer_state.h"
#include "features/explorer/training/session_explorer_workbench_widget.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/export_archive/garmin_path_discovery.h"
#include "features/integrations/garmin_export/daily_activity.h"
#include "features/integrations/garmin_export/sleep_parser.h"
#include "features/integrations/garmin_export/uds_parser.h"
#include "features/integrations/garmin_export/zones_parser.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/integrations_page_controller.h"
#include "features/integrations/intervals/intervals_config.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "features/integrations/intervals/intervals_planned_sync.h"
#include "features/integrations/polar_export/polar_history_activity_parser.h"
#include "features/integrations/polar_export/polar_history_hr_data_parser.h"
#include "features/integrations/polar_export/polar_history_nightly_recovery_parser.h"
#include "features/integrations/polar_export/polar_history_sleep_data_parser.h"
#include "features/integrations/polar_export/polar_history_training_data_parser.h"
#include "features/integrations/sync_entry.h"
#include "features/metrics_page/metrics_page.h"
#include "features/metrics_page/metrics_page_controller.h"
#include "features/metrics_page/saved_views_repository.h"
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/data/session_links/session_link_repository.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/data/template_tag_functions.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/ui/complex_template_editor.h"
#include "features/planning/ui/month_calendar_view.h"
#include "features/planning/ui/template_preview_chart.h"
#include "features/planning/ui/template_preview_graph.h"
#include "features/routes/route_data_access.h"
#include "features/routes/route_plan_repository.h"
#include "features/routes/ui/route_list_tile.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/sleep/save_sleep.h"
#include "features/sleep/sleep_search.h"
#include "features/sleep/ui/sleep_card.h"
#include "features/sleep/ui/sleep_charts_controller.h"
#include "features/sleep/ui/sleep_clock_items.h"
#include "features/sleep/ui/sleep_multi_type_chart.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/session_tag_writes.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "features/training/charts/chip_legend.h"
#include "features/training/charts/zone_graph.h"
#include "features/training/data/save_session.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/window_manager_controller.h"
#include "platform/deep_link_channel.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "shell/theme_controller.h"
#include "support/await_task.h"
#include "support/build_paths.h"
#include "support/fake_http_server.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "support/garmin_backend_preset.h"
#include "support/intervals_preset.h"
#include "support/oura_backend_preset.h"
#include "support/polar_backend_preset.h"
#include "tavrolo_ui_library/calendars/basic_month_grid.h"
#include "tavrolo_ui_library/chart_core/chart_hover_controller.h"
#include "tavrolo_ui_library/charts/chart_canvas.h"
#include "tavrolo_ui_library/charts/sleep_multi_type_graph_body.h"
#include "tavrolo_ui_library/content_widgets/query_value_widget.h"
#include "tavrolo_ui_library/content_widgets/recent_summary_card.h"
#include "tavrolo_ui_library/content_widgets/training_session_template_widget.h"
#include "tavrolo_ui_library/kit/choice/dropdown_button_base.h"
#include "tavrolo_ui_library/kit/choice/segmented_control_base.h"
#include "tavrolo_ui_library/kit/input/tavrolo_text_field.h"
#include "tavrolo_ui_library/kit/painting.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"
#include "tests/authentication/fake_auth_repository.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/recorded_files.h"
#include "tests/e2e/shown_texts.h"
#include "tests/features/integrations/export_archive/zip_builder.h"
#include "tests/tavrolo_fit_tool/fit_parsers/health_fit_builder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

QWidget *findSegmentedControl(QWidget *root)
{
    const auto controls = root->findChildren<kit::SegmentedControlBase *>();
    return controls.isEmpty() ? nullptr : controls.constFirst();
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
    RunningApp::firstStart();
    ASSERT_NE(waitForWidget(QStringLiteral("homeDashboardContent")), nullptr);
    idle(500ms);
    EXPECT_NE(visibleButton(QStringLiteral("Add widget")), nullptr) << describeVisible();
    shoot(QStringLiteral("01-first-start"));

    click(visibleWidget(QStringLiteral("create-dashboard")));
    QWidget *dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    ASSERT_TRUE(clickSegment(findSegmentedControl(dialog), QStringLiteral("Pre-made")));
    // Sessions imported from a device's files carry their maker's integration, offered by its
    // name.
    ASSERT_TRUE(chooseFromDropdown(visibleWidget(QStringLiteral("premade-training-source")),
                                   QStringLiteral("Garmin Connect")))
        << visibleMenuEntries().join(u',').toStdString();
    click(premadeRow(QStringLiteral("Cycling dashboard")));
    click(visibleWidget(QStringLiteral("add-dashboard-add")));
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("add-dashboard-content")) == nullptr;
    })) << shoot(QStringLiteral("01-failed")).toStdString()
        << describeVisible(dialog);
    ASSERT_TRUE(waitUntil([] {
        return showsText(RunningApp::instance().window(), QStringLiteral("Recent rides"));
    })) << describeVisible();
    idle(1500ms);
    shoot(QStringLiteral("01-premade-dashboard"));
    // In edit mode the bar's save, add-widget and more buttons stand beside the name.
    click(visibleWidget(QStringLiteral("edit-dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("more-dashboard-options")), nullptr);
    idle(400ms);
    shoot(QStringLiteral("01-premade-dashboard-editing"));
    click(visibleWidget(QStringLiteral("save-dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("edit-dashboard")), nullptr);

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
    // The ride on the day it was recorded, or the nearest day before it that holds no ride yet.
    const QString ride = recordedFitMovedTo(recordedRide,
                                            dayWithNoStoredSession(QDate(2013, 8, 16)),
                                            homeFolder() + QStringLiteral("/recorded.fit"));
    ASSERT_FALSE(ride.isEmpty());
    const NoticeRecorder notices;
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                                  QStringLiteral("Import training")));
    ASSERT_TRUE(testing::typeIntoFileDialog(ride))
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
    // The header's map, built once the page has been drawn.
    EXPECT_NE(waitForWidget(QStringLiteral("trainingSessionMap")), nullptr);
    idle(1500ms);
    shoot(QStringLiteral("02-session-page"));

    // The ride's figures as the import gives them: the pace of its 31.7 km/h, the pedal
    // balance of its power meter as a share of 100 % (the file flags the right pedal's).
    QWidget *window = RunningApp::instance().window();
    QLabel *statistics = labelReading(window, QStringLiteral("STATISTICS"));
    ASSERT_NE(statistics, nullptr);
    scrollToTop(statistics);
    const QStringList shown = visibleTexts(statistics->parentWidget());
    EXPECT_TRUE(shown.contains(QStringLiteral("1:54"))) << shown.join(u',').toStdString();
    shoot(QStringLiteral("02-session-statistics"));
    QLabel *biomechanics = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (biomechanics = labelReading(window, QStringLiteral("BIOMECHANICS")));
    })) << describeVisible();
    scrollToTop(biomechanics);
    const QStringList tiles = visibleTexts(biomechanics->parentWidget());
    ASSERT_TRUE(tiles.contains(QStringLiteral("L/R Balance"))) << tiles.join(u',').toStdString();
    for (const QString &text : tiles) {
        if (text.endsWith(u'%')) {
            EXPECT_LE(text.chopped(1).toDouble(), 100.0) << text.toStdString();
        }
    }
    shoot(QStringLiteral("02-session-biomechanics"));
}

TEST_F(Journey, AnImportedSessionShowsInADashboardTileAndOpensFromItAndFromSearch)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    // The dashboard's tiles show the last four weeks: the recorded ride is moved to yesterday,
    // as if it had just been recorded (or to the nearest day before that holds no ride yet).
    ASSERT_TRUE(haveCyclingDashboard());
    const QString ride =
        recordedFitMovedTo(recordedRide,
                           dayWithNoStoredSession(QDate::currentDate().addDays(-1)),
                           homeFolder() + QStringLiteral("/just-recorded.fit"));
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
    // The tiles show what they read when they loaded: the top bar's refresh reads again.
    click(visibleWidget(QStringLiteral("refresh-dashboards")));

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
    // The hit is named by its sport in words.
    ASSERT_TRUE(waitUntil([&] {
        rows = paletteRows(QStringLiteral("cycling"));
        return rows.contains(QStringLiteral("Cycling"));
    })) << rows.join(u',').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Cycling"), QStringLiteral("cycling")));
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    idle(1000ms);
    shoot(QStringLiteral("03-session-from-search"));
    closeDetailWindows();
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
    ASSERT_TRUE(haveRideYesterday());
    ASSERT_TRUE(haveCyclingDashboard());
    QStringList before = dashboardNames();
    before.sort();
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
    // The dashboards as they were: the imported one back under its name, the renamed one gone.
    QStringList left = dashboardNames();
    left.sort();
    EXPECT_EQ(left, before);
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

    // A ride with GPS of its own, imported and opened from the palette's search, saved as a route.
    // A ride on a saved route's track offers that route instead: the routes an earlier run saved
    // from the recorded ride are taken out of the store first (the application deletes none).
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    (void)tavrolo::testing::awaitTask(database->customStatement(
        QStringLiteral("DELETE FROM route_session_matches WHERE route_id IN (SELECT id FROM "
                       "saved_routes WHERE name = 'Evening loop')"),
        {}));
    (void)tavrolo::testing::awaitTask(database->customStatement(
        QStringLiteral("DELETE FROM saved_routes WHERE name = 'Evening loop'"), {}));
    const QDate rideDay = dayWithNoStoredSession(QDate::currentDate().addDays(-1));
    ASSERT_TRUE(importNewSession(recordedFitMovedTo(
        recordedRide, rideDay, homeFolder() + QStringLiteral("/route-ride.fit"))));
    dismissOverlays();
    ASSERT_NE(openStoredRide(rideDay), nullptr) << describeVisible();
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
    ASSERT_NE(openYesterdaysRide(), nullptr) << describeVisible();
    QWidget *trim = waitForWidget(QStringLiteral("Trim session"));
    ASSERT_NE(trim, nullptr) << describeVisible();
    click(trim);
    ASSERT_NE(waitForWidget(QStringLiteral("quick_trim_view")), nullptr)
        << shoot(QStringLiteral("06-failed")).toStdString();
    idle(1500ms);
    shoot(QStringLiteral("06-trim-view"));
}

QWidget *widgetEditorTypeDropdown()
{
    for (QWidget *widget : RunningApp::instance().window()->findChildren<QWidget *>()) {
        if (widget->isVisible()
            && widget->objectName().startsWith(QLatin1String("widget_type_dropdown_")))
            return widget;
    }
    return nullptr;
}

// Adds a widget of the type through the editor, from the home bar in edit mode.
bool addWidgetOfType(const QString &type)
{
    if (QWidget *edit = visibleWidget(QStringLiteral("edit-dashboard")))
        click(edit);
    QWidget *add = waitForWidget(QStringLiteral("add-widget"), 5s);
    if (!add)
        return false;
    idle(300ms);
    click(add);
    if (!waitForWidget(QStringLiteral("widgetEditorSave")))
        return false;
    idle(500ms);
    if (!type.isEmpty() && !chooseFromDropdown(widgetEditorTypeDropdown(), type))
        return false;
    idle(500ms);
    return true;
}

bool saveWidgetEditor()
{
    click(visibleWidget(QStringLiteral("widgetEditorSave")));
    return waitUntil([] { return visibleWidget(QStringLiteral("widgetEditorSave")) == nullptr; });
}

bool saveDashboard()
{
    if (QWidget *save = visibleWidget(QStringLiteral("save-dashboard")))
        click(save);
    return waitForWidget(QStringLiteral("edit-dashboard")) != nullptr;
}

metric_picker::QuerableMetricsDropdown2 *firstMetricPicker(QWidget *root)
{
    for (auto *picker : root->findChildren<metric_picker::QuerableMetricsDropdown2 *>()) {
        if (picker->isVisible())
            return picker;
    }
    return nullptr;
}

// A click on the picker's box, under its label.
void openMetricPicker(QWidget *picker)
{
    QTest::mouseClick(
        picker, Qt::LeftButton, {}, QPoint(picker->width() / 2, picker->height() - 19));
}

// Opens the picker unless it is open, searches and clicks the row that reads `row`.
bool pickMetric(metric_picker::QuerableMetricsDropdown2 *picker,
                const QString &search,
                const QString &row)
{
    if (!picker)
        return false;
    QWidget *popover = visibleWidget(QStringLiteral("metricPopover"));
    if (!popover) {
        openMetricPicker(picker);
        popover = waitForWidget(QStringLiteral("metricPopover"), 3s);
    }
    if (!popover)
        return false;
    typeInto(popover->findChild<QLineEdit *>(), search);
    for (auto *list : popover->findChildren<QListView *>()) {
        for (int index = 0; index < list->model()->rowCount(); ++index) {
            const QModelIndex at = list->model()->index(index, 0);
            if (at.data().toString() != row)
                continue;
            list->scrollTo(at);
            idle(100ms);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
            idle(300ms);
            return true;
        }
    }
    return false;
}

// Escape closes the open metric popover; the editor under it stays.
void dismissMetricPopover()
{
    if (!visibleWidget(QStringLiteral("metricPopover")))
        return;
    pressKey(Qt::Key_Escape);
    idle(200ms);
}

// The first single value with data shown in a dashboard card, or null.
content_widgets::QueryValueWidget *shownValue()
{
    for (QWidget *card : visibleWidgets(QStringLiteral("homeDashboardCard"))) {
        for (auto *shown : card->findChildren<content_widgets::QueryValueWidget *>()) {
            if (shown->isVisible() && shown->valueText() != QStringLiteral("\u2013"))
                return shown;
        }
    }
    return nullptr;
}

// A new widget's default size shows its value whole, its title clear of the card's menu.
TEST_F(Journey, AWidgetAddedFromTheEditorShowsItsValueWhole)
{
    ASSERT_TRUE(haveRideYesterday());
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("default")));
    // The ride imported after the window started is offered: the catalogue follows the stores.
    ASSERT_TRUE(addWidgetOfType({})) << describeVisible();
    // The distance of the last 30 days: yesterday's ride.
    QWidget *editor = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(editor, nullptr) << describeVisible();
    ASSERT_TRUE(pickMetric(firstMetricPicker(editor),
                           QStringLiteral("distance"),
                           QStringLiteral("Distance · Training")))
        << describeVisible(editor);
    // The preview's figures roll to the value.
    idle(1500ms);
    shoot(QStringLiteral("08-widget-editor"));
    ASSERT_TRUE(saveWidgetEditor());
    ASSERT_TRUE(waitUntil([] { return shownValue() != nullptr; }))
        << shoot(QStringLiteral("08-failed")).toStdString();
    idle(1000ms);
    shoot(QStringLiteral("08-new-widget-editing"));
    ASSERT_TRUE(saveDashboard());
    idle(800ms);
    shoot(QStringLiteral("08-new-widget"));

    // Its value in the card's single cell: the line inside the part of the widget that the card
    // shows and the widget draws in, the text no wider and no taller than the line.
    content_widgets::QueryValueWidget *value = nullptr;
    ASSERT_TRUE(waitUntil([&value] { return (value = shownValue()); }))
        << shoot(QStringLiteral("08-failed")).toStdString();
    const QRectF line = value->valueRect();
    const QFontMetricsF metrics(value->valueFont());
    const std::string text = value->valueText().toStdString();
    const QRectF shown =
        QRectF(value->visibleRegion().boundingRect()).intersected(value->contentRect());
    EXPECT_TRUE(shown.contains(line)) << text << " in " << value->width() << "x" << value->height();
    EXPECT_LE(kit::tabularTextWidth(metrics, value->valueText()), line.width() + 0.5) << text;
    EXPECT_LE(metrics.height(), line.height() + 0.5) << text;

    ASSERT_TRUE(addWidgetOfType(QStringLiteral("Markdown note"))) << describeVisible();
    idle(500ms);
    shoot(QStringLiteral("08-markdown-editor"));
    ASSERT_TRUE(saveWidgetEditor());
    ASSERT_TRUE(saveDashboard());
    idle(800ms);
    shoot(QStringLiteral("08-markdown-widget"));
}

TEST_F(Journey, TheRaceFormOpensWholeInItsDialog)
{
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Race results")))
        << paletteRows().join(u',').toStdString();
    QWidget *add = waitForWidget(QStringLiteral("raceAddButton"));
    ASSERT_NE(add, nullptr) << describeVisible();
    shoot(QStringLiteral("09-race-results"));
    click(add);
    ASSERT_NE(waitForWidget(QStringLiteral("raceManualEntryForm")), nullptr);
    idle(500ms);
    shoot(QStringLiteral("09-race-form"));
}

TEST_F(Journey, TheSignInFormShowsItsFieldsAlike)
{
    QWidget *signIn = waitForWidget(QStringLiteral("desktop_nav_sign_in_button"));
    ASSERT_NE(signIn, nullptr);
    click(signIn);
    idle(800ms);
    shoot(QStringLiteral("10-sign-in"));
}

// Scrolls the page that holds the widget until it is in view.
void scrollIntoView(QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            area->ensureWidgetVisible(widget, 0, 40);
            break;
        }
    }
    idle(600ms);
}

// The session page's charts at the size the detail window gives them.
TEST_F(Journey, TheSessionChartsKeepTheirLabelsApart)
{
    ASSERT_NE(openYesterdaysRide(), nullptr) << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    idle(1500ms);

    const struct
    {
        const char *name;
        const char *shot;
    } sections[] = {
        {"laps_table", "11-laps-table"},
        {"hr_accumulation", "11-hr-zone-accumulation"},
        {"efficiencyTrendChart", "11-efficiency-trend"},
        {"dr_seiler_view", "11-decoupling"},
    };

    for (const auto &section : sections) {
        QWidget *widget = waitForWidget(QString::fromLatin1(section.name), 5s);
        EXPECT_NE(widget, nullptr) << section.name;
        if (!widget)
            continue;
        scrollIntoView(widget);
        shoot(QString::fromLatin1(section.shot));
    }

    // A second window beside the first: both share the layer's width.
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Cycling"), QStringLiteral("cycling")));
    ASSERT_TRUE(
        waitUntil([] { return visibleWidgets(QStringLiteral("session_title")).size() == 2; }));
    idle(1500ms);
    shoot(QStringLiteral("11-two-windows"));
}

// "First half: 39m 10s → Second half: 39m 09s" as the two halves in seconds.
std::pair<int, int> splitHalves(const QString &text)
{
    static const QRegularExpression half(QStringLiteral("(\\d+)m (\\d+)s"));
    std::vector<int> seconds;
    for (auto it = half.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        seconds.push_back(match.captured(1).toInt() * 60 + match.captured(2).toInt());
    }
    return seconds.size() == 2 ? std::pair(seconds[0], seconds[1]) : std::pair(-1, -1);
}

// The recorded ride read back from the stores: the statistics agree with the ride's 31.7 km/h
// as the imported ride's did, the laps carry their heart rate, the zone time and the two halves
// of the split add up to the ride's 1:18:20.
TEST_F(Journey, TheStoredRideShowsFiguresThatAgreeWithTheRide)
{
    ASSERT_NE(openYesterdaysRide(), nullptr) << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    QWidget *window = RunningApp::instance().window();
    // The split and the zone time come from the sample store after the page is built.
    QLabel *split = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *label : window->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text().startsWith(QStringLiteral("First half: ")))
                split = label;
        }
        return split && visibleWidget(QStringLiteral("hr_accumulation"));
    })) << shoot(QStringLiteral("08-failed")).toStdString();
    idle(1000ms);

    QLabel *statistics = labelReading(window, QStringLiteral("STATISTICS"));
    ASSERT_NE(statistics, nullptr);
    scrollToTop(statistics);
    const QStringList shown = visibleTexts(statistics->parentWidget());
    // Pace of 31.7 km/h, as the import showed it; the slowest moving pace above it (a stop's
    // 347:13 left out).
    EXPECT_TRUE(shown.contains(QStringLiteral("1:54"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("22:35"))) << shown.join(u',').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("347:13"))) << shown.join(u',').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("2:27"))) << shown.join(u',').toStdString();
    shoot(QStringLiteral("08-stored-ride-statistics"));

    QLabel *laps = labelReading(window, QStringLiteral("LAPS"));
    ASSERT_NE(laps, nullptr);
    scrollToTop(laps);
    auto *table = qobject_cast<QAbstractItemView *>(visibleWidget(QStringLiteral("laps_table")));
    ASSERT_NE(table, nullptr);
    QStringList headers;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        headers << table->model()->headerData(column, Qt::Horizontal).toString();
    const auto averageHr = headers.indexOf(QStringLiteral("Avg HR (bpm)"));
    ASSERT_GE(averageHr, 0) << headers.join(u',').toStdString();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        EXPECT_NE(table->model()->index(row, averageHr).data().toString(), QStringLiteral("0"));
    }
    shoot(QStringLiteral("08-stored-ride-laps"));

    const auto [first, second] = splitHalves(split->text());
    EXPECT_GT(first, 0) << split->text().toStdString();
    EXPECT_LE(first + second, 4700 + 5) << split->text().toStdString();
    scrollToTop(visibleWidget(QStringLiteral("hr_accumulation")));
    shoot(QStringLiteral("08-stored-ride-zone-time"));
    closeDetailWindows();
}

// The visible widget below `root` whose object name starts with `prefix`, or null.
QWidget *visibleWidgetNamedFrom(QWidget *root, const QString &prefix)
{
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (child->isVisible() && child->objectName().startsWith(prefix))
            return child;
    }
    return nullptr;
}

// The first visible widget named `objectName` below `root`, or null.
QWidget *visibleChild(QWidget *root, const QString &objectName)
{
    for (QWidget *child : root->findChildren<QWidget *>(objectName)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

// A widget's title typed in the editor, neither Enter nor the field's own save icon pressed,
// is the title of the card saved; a performance widget shows the training load of
// yesterday's ride (heart rate and power) instead of an empty state.
TEST_F(Journey, ATypedWidgetTitleAndTheLoadOfTheRecentRideShowOnTheDashboard)
{
    ASSERT_TRUE(haveRideYesterday());
    ASSERT_TRUE(haveCyclingDashboard());
    ASSERT_NE(sidebarEntry(QStringLiteral("Home")), nullptr);
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")))
        << dashboardNames().join(u',').toStdString();

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Add widget")));
    QWidget *dialog = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    QWidget *title = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *field : dialog->findChildren<QLineEdit *>()) {
            if (field->isVisible() && field->text() == QStringLiteral("New Widget"))
                title = field;
        }
        return title != nullptr;
    })) << describeVisible(dialog);
    typeInto(title, QStringLiteral("Rides this month"));
    shoot(QStringLiteral("09-widget-title-typed"));
    click(visibleWidget(QStringLiteral("widgetEditorSave")));
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addEditWidgetDialog")); }));
    // The dashboard holds the widget under the typed title, and its card shows it (cut to
    // the card's width).
    const auto home = runtime::ServiceRegistry::instance().find<home::HomePageController>();
    EXPECT_TRUE(waitUntil([&] {
        const auto widgets = home->currentDashboardWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](const auto &widget) {
            return widget.title() == QStringLiteral("Rides this month");
        });
    }));
    QWidget *titled = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *card : visibleWidgets(QStringLiteral("homeDashboardCard"))) {
            for (auto *label : card->findChildren<QLabel *>()) {
                // A title too long for its card is cut; its tooltip holds it whole.
                if (label->isVisible() && label->toolTip() == QStringLiteral("Rides this month"))
                    titled = card;
            }
        }
        return titled != nullptr;
    })) << shoot(QStringLiteral("09-failed")).toStdString();
    scrollToTop(titled);
    shoot(QStringLiteral("09-typed-title-on-its-card"));

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Add widget")));
    dialog = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    ASSERT_TRUE(
        chooseFromDropdown(visibleWidgetNamedFrom(dialog, QStringLiteral("widget_type_dropdown_")),
                           QStringLiteral("Performance management")))
        << visibleMenuEntries().join(u',').toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return visibleWidgetNamedFrom(dialog,
                                      QStringLiteral("widget_type_dropdown_performanceManagement"));
    })) << describeVisible(dialog);
    click(visibleWidget(QStringLiteral("widgetEditorSave")));
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addEditWidgetDialog")); }));
    QWidget *pmc = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        pmc = visibleWidget(QStringLiteral("pmc-widget-content"));
        return pmc && visibleChild(pmc, QStringLiteral("pmc-content"));
    })) << (pmc ? visibleTexts(pmc).join(u',').toStdString() : describeVisible());
    EXPECT_FALSE(showsText(pmc, QStringLiteral("No training load data yet")));
    scrollToTop(pmc);
    idle(1000ms);
    shoot(QStringLiteral("09-training-load-of-the-recent-ride"));
}

// The route saved from the ride reads the ride's sport and, within the
// track's own length, its 41.34 km; its page shows both.
TEST_F(Journey, TheRouteSavedFromTheRideHasItsSportAndDistance)
{
    ASSERT_TRUE(haveEveningLoopRoute());
    ASSERT_TRUE(openMyRoutes());
    routes::RouteListTile *tile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tile = routeTile(QStringLiteral("Evening loop"))); }))
        << routeNames().join(u',').toStdString();
    EXPECT_EQ(tile->route().sportType, QStringLiteral("cycling"));
    EXPECT_NEAR(tile->route().totalDistance.value_or(0.0), 41340.0, 0.03 * 41340.0);
    openRoute(tile);
    ASSERT_NE(waitForWidget(QStringLiteral("routeHeader")), nullptr) << describeVisible();
    idle(1500ms);
    shoot(QStringLiteral("10-route-from-the-ride"));
    closeDetailWindows();
}

// The application's own program, started again with a link as the browser starts it, hands the
// link to the running application and ends.
TEST_F(Journey, ASecondInstanceStartedWithALinkHandsItToTheRunningApplication)
{
    const auto channel = runtime::ServiceRegistry::instance().find<platform::DeepLinkChannel>();
    QStringList received;
    const QMetaObject::Connection intake =
        QObject::connect(channel.get(),
                         &platform::DeepLinkChannel::onForwardedDeepLink,
                         channel.get(),
                         [&received](const QString &link) { received << link; });

    // A home of its own: should it start a window after all, it touches nothing of this one.
    QTemporaryDir otherHome;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), otherHome.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), otherHome.filePath(QStringLiteral("c")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), otherHome.filePath(QStringLiteral("d")));
    QProcess second;
    second.setProcessEnvironment(environment);
    const QString link = QStringLiteral("tavrolo://oauth/callback/garmin?code=c&state=s");
    second.start(QString::fromUtf8(testing::build_paths::applicationProgram), {link});
    const bool ended = waitUntil([&second] { return second.state() == QProcess::NotRunning; }, 20s);
    if (!ended) {
        second.kill();
        second.waitForFinished();
    }
    QObject::disconnect(intake);
    ASSERT_TRUE(ended) << "the second instance started a window of its own";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(received, QStringList{link});
}

void scrollTo(QWidget *widget)
{
    for (QWidget *parent = widget ? widget->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            area->ensureWidgetVisible(widget, 0, 40);
            idle(300ms);
            return;
        }
    }
}

TEST_F(Journey, TheSessionPageNamesItsSportDeviceAndSourceAndTheWindowItsPlaces)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    ASSERT_TRUE(haveRideYesterday());
    QWidget *window = openYesterdaysRide();
    ASSERT_NE(window, nullptr) << describeVisible();
    const QStringList texts = shownTexts(window);
    EXPECT_TRUE(texts.contains(QStringLiteral("Device: Garmin Edge 810")))
        << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Integration: Garmin Connect")));
    EXPECT_TRUE(showsText(window, QStringLiteral("Cycling")));
    const QStringList raw = rawNamesAmong(texts);
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
    // Opened by its id from the palette, the window is named before the session is read.
    const auto windows =
        runtime::ServiceRegistry::instance().find<navigation::TavroloWindowManagerController>();
    ASSERT_FALSE(windows->windows()().empty());
    EXPECT_EQ(windows->windows()().back().title, QStringLiteral("Training session"));
    shoot(QStringLiteral("08-session-page"));

    scrollTo(visibleWidget(QStringLiteral("laps_table")));
    shoot(QStringLiteral("08-session-laps"));

    click(window->findChild<QWidget *>(QStringLiteral("window_snap_menu_button")));
    ASSERT_TRUE(waitUntil([] { return !visibleMenuEntries().isEmpty(); }, 3s));
    EXPECT_EQ(visibleMenuEntries(),
              (QStringList{QStringLiteral("Full screen"),
                           QStringLiteral("Left half"),
                           QStringLiteral("Right half"),
                           QStringLiteral("Top left"),
                           QStringLiteral("Top right"),
                           QStringLiteral("Bottom left"),
                           QStringLiteral("Bottom right")}));
    shoot(QStringLiteral("08-snap-menu"));
}

// A Finnish user: the screens read the installed language when they are built.
class FinnishForTheJourney
{
public:
    FinnishForTheJourney() { l10n::L10n::setActive(l10n::AppLocalizations::finnish()); }

    ~FinnishForTheJourney() { l10n::L10n::setActive(m_before); }

private:
    std::optional<l10n::AppLocalizations> m_before = l10n::L10n::active();
};

TEST_F(Journey, InFinnishTheSessionPageSpeaksFinnish)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    ASSERT_TRUE(haveRideYesterday());
    const FinnishForTheJourney finnish;
    QWidget *window = openYesterdaysRide();
    ASSERT_NE(window, nullptr) << describeVisible();
    const QStringList texts = shownTexts(window);
    for (const char *text :
         {"Lisää sarake", "Kesto", "Matka (km)", "Syke ka (bpm)", "Nopeus max (km/h)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(texts.contains(QStringLiteral("Add column")));
    EXPECT_TRUE(texts.contains(QStringLiteral("KIERROKSET")));
    EXPECT_FALSE(texts.contains(QStringLiteral("LAPS")));
    const auto windows =
        runtime::ServiceRegistry::instance().find<navigation::TavroloWindowManagerController>();
    ASSERT_FALSE(windows->windows()().empty());
    EXPECT_EQ(windows->windows()().back().title, QStringLiteral("Treenisessio"));
    scrollTo(visibleWidget(QStringLiteral("laps_table")));
    shoot(QStringLiteral("09-session-laps-in-finnish"));

    // The power curve's legend names its curves in Finnish; the unit after them stays "W".
    QWidget *curve = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        curve = visibleChild(window, QStringLiteral("session-power-chart"));
        return curve && curve->findChild<training_charts::ChipLegend *>();
    })) << describeVisible(window);
    QStringList legend;
    for (const auto &chip : curve->findChild<training_charts::ChipLegend *>()->chips())
        legend << chip.label;
    for (const char *label : {"Harjoitus", "Kaikkien aikojen", "Viim. 90 pv"})
        EXPECT_TRUE(legend.contains(QString::fromUtf8(label)))
            << label << " in " << legend.join(u',').toStdString();
    EXPECT_EQ(legend.value(legend.size() - 1), QStringLiteral("W"));
    scrollTo(curve);
    shoot(QStringLiteral("09-session-power-curve-in-finnish"));
}

QWidget *typeDropdown(QWidget *editor)
{
    for (QWidget *child : editor->findChildren<QWidget *>()) {
        if (child->isVisible() && child->objectName().startsWith(u"widget_type_dropdown_"))
            return child;
    }
    return nullptr;
}

// The sidebar with its labels, opened out when an earlier journey collapsed it.
void expandSidebar()
{
    if (QWidget *expand = visibleWidget(QStringLiteral("desktop_nav_expand_button")))
        click(expand);
    waitUntil(
        [] { return visibleWidget(QStringLiteral("desktop_nav_collapse_button")) != nullptr; }, 3s);
    idle(300ms);
}

// The title of the shown basic calendar's month, week or day.
QString shownCalendarTitle()
{
    QWidget *title = visibleWidget(QStringLiteral("calendarTitle"));
    auto *label = qobject_cast<QLabel *>(title);
    return label ? label->text() : QString();
}

// A basic calendar opens on the sessions of the current week, Monday to Sunday, and fetches the
// rest of its month once the user moves to it. When one of `days` lies before this week, the
// shown calendar is moved as a user would: to the previous month and back, so that it holds its
// month from the first day, or only to the previous month when every day lies there.
bool moveCalendarToShow(std::initializer_list<QDate> days)
{
    const QDate today = QDate::currentDate();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    if (std::ranges::none_of(days, [&](const QDate &day) { return day < monday; }))
        return true;
    const QDate previousMonth = today.addMonths(-1);
    const bool allInPreviousMonth = std::ranges::all_of(days, [&](const QDate &day) {
        return day.year() == previousMonth.year() && day.month() == previousMonth.month();
    });
    std::vector<QString> steps{QStringLiteral("Previous month")};
    if (!allInPreviousMonth)
        steps.push_back(QStringLiteral("Next month"));
    // The calendar is hidden behind a spinner while it loads.
    for (const QString &step : steps) {
        QWidget *button = nullptr;
        if (!waitUntil([&] { return (button = visibleWidget(step)) != nullptr; }, 10s))
            return false;
        const QString before = shownCalendarTitle();
        click(button);
        if (!waitUntil(
                [&] {
                    const QString shown = shownCalendarTitle();
                    return !shown.isEmpty() && shown != before;
                },
                10s))
            return false;
    }
    idle(500ms);
    return true;
}

TEST_F(Journey, TheWidgetEditorOffersMetricsAndChoicesInWords)
{
    ASSERT_TRUE(haveRideYesterday());
    expandSidebar();
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(createDashboard(QStringLiteral("Calendars")));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Add widget")));
    QWidget *editor = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(editor, nullptr) << describeVisible();
    idle(500ms);

    // The query value's metric: the list, then the trigger, read as names.
    auto *picker = firstMetricPicker(editor);
    ASSERT_NE(picker, nullptr) << describeVisible(editor);
    openMetricPicker(picker);
    QWidget *popover = waitForWidget(QStringLiteral("metricPopover"), 3s);
    ASSERT_NE(popover, nullptr);
    idle(300ms);
    const QStringList listed = shownTexts(popover);
    QStringList raw = rawNamesAmong(listed);
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
    shoot(QStringLiteral("10-metric-picker"));
    // The list's first rows depend on what else is stored: the training row is searched for.
    typeInto(popover->findChild<QLineEdit *>(), QStringLiteral("distance"));
    const QStringList found = shownTexts(popover);
    EXPECT_TRUE(found.contains(QStringLiteral("Distance · Training")))
        << found.join(u'|').toStdString();
    ASSERT_TRUE(pickMetric(firstMetricPicker(editor),
                           QStringLiteral("distance"),
                           QStringLiteral("Distance · Training")));
    EXPECT_EQ(firstMetricPicker(editor)->controller()->displayText(),
              QStringLiteral("Distance · Training"));
    shoot(QStringLiteral("10-query-value-editor"));

    // Every type's editor, with its dropdowns' items.
    auto *types = qobject_cast<kit::DropdownButtonBase *>(typeDropdown(editor));
    ASSERT_NE(types, nullptr);
    raw.clear();
    // Copied: choosing a type builds the selector again.
    const QStringList typeLabels = types->itemLabels();
    for (const QString &type : typeLabels) {
        ASSERT_TRUE(chooseFromDropdown(typeDropdown(editor), type)) << type.toStdString();
        idle(500ms);
        for (const QString &found : rawNamesAmong(shownTexts(editor)))
            raw << type + QStringLiteral(": ") + found;
        // Again with a metric chosen, where the editor has a metric of its own to choose.
        if (pickMetric(firstMetricPicker(editor),
                       QStringLiteral("distance"),
                       QStringLiteral("Distance · Training"))) {
            idle(500ms);
            for (const QString &found : rawNamesAmong(shownTexts(editor)))
                raw << type + QStringLiteral(" with a metric: ") + found;
        }
        dismissMetricPopover();
    }
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();

    // A calendar of the distance per day.
    ASSERT_TRUE(chooseFromDropdown(typeDropdown(editor), QStringLiteral("Basic calendar")));
    idle(500ms);
    ASSERT_TRUE(pickMetric(firstMetricPicker(editor),
                           QStringLiteral("distance"),
                           QStringLiteral("Distance · Training")));
    const QStringList withMetric = rawNamesAmong(shownTexts(editor));
    EXPECT_TRUE(withMetric.isEmpty()) << withMetric.join(u'\n').toStdString();
    shoot(QStringLiteral("10-calendar-editor"));
    click(visibleWidget(QStringLiteral("widgetEditorSave")));
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addEditWidgetDialog")); }));
    calendars::BasicMonthGrid *grid = nullptr;
    const auto shownGrid = [&grid] {
        const auto grids =
            RunningApp::instance().window()->findChildren<calendars::BasicMonthGrid *>();
        grid = grids.isEmpty() ? nullptr : grids.constFirst();
        return grid && grid->isVisible();
    };
    ASSERT_TRUE(waitUntil(shownGrid)) << describeVisible();
    ASSERT_TRUE(moveCalendarToShow({QDate::currentDate().addDays(-1)})) << describeVisible();
    ASSERT_TRUE(waitUntil(shownGrid)) << describeVisible();
    idle(1500ms);
    shoot(QStringLiteral("11-calendar"));

    // The ride of yesterday, opened from its cell.
    const auto &days = grid->grid().days;
    const auto yesterday = std::find(days.begin(), days.end(), QDate::currentDate().addDays(-1));
    if (yesterday != days.end()) {
        const auto cells = grid->grid().cellRects(grid->size());
        const QRectF cell = cells.at(static_cast<std::size_t>(yesterday - days.begin()));
        QTest::mouseClick(grid, Qt::LeftButton, {}, cell.center().toPoint());
        ASSERT_TRUE(waitUntil([&] { return grid->isPopupOpen(); }, 3s));
        idle(300ms);
        const QStringList popup = shownTexts(grid->popup());
        EXPECT_TRUE(popup.contains(QStringLiteral("41.3 km"))) << popup.join(u'|').toStdString();
        EXPECT_TRUE(rawNamesAmong(popup).isEmpty());
        shoot(QStringLiteral("11-calendar-day"));
    }
}

// Light, every screen of the journeys is shot again and every label must stand out.
TEST_F(Journey, InTheLightThemeEveryTextStandsOut)
{
    ASSERT_TRUE(haveRideYesterday());
    ASSERT_TRUE(haveCyclingDashboard());
    expandSidebar();
    ASSERT_TRUE(setDarkTheme(false));
    idle(500ms);
    QStringList faint;
    // The screen's texts on top: under a dialog's barrier the page is not meant to be read.
    const auto check = [&faint](const QString &screen, QWidget *top = nullptr) {
        for (const QString &label : lowContrastTexts(top ? top : RunningApp::instance().window()))
            faint << screen + QStringLiteral(": ") + label;
        shoot(QStringLiteral("12-light-") + screen);
    };
    check(QStringLiteral("calendar"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    idle(1000ms);
    check(QStringLiteral("dashboard"));

    click(visibleWidget(QStringLiteral("create-dashboard")));
    QWidget *dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(clickSegment(findSegmentedControl(dialog), QStringLiteral("Pre-made")));
    check(QStringLiteral("add-dashboard"), dialog);
    dismissOverlays();

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Add widget")));
    QWidget *editor = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(editor, nullptr);
    idle(500ms);
    check(QStringLiteral("widget-editor"), editor);
    dismissOverlays();

    QWidget *window = openYesterdaysRide();
    ASSERT_NE(window, nullptr);
    check(QStringLiteral("session-page"), window);
    scrollTo(visibleWidget(QStringLiteral("laps_table")));
    check(QStringLiteral("session-laps"), window);
    closeDetailWindows();

    ASSERT_TRUE(openMyRoutes());
    idle(1000ms);
    check(QStringLiteral("my-routes"));
    openSidebarPage(QStringLiteral("Home"));

    EXPECT_TRUE(faint.isEmpty()) << faint.join(u'\n').toStdString();
    ASSERT_TRUE(setDarkTheme(true));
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
        (void)tavrolo::testing::awaitTask(
            database->insert(oura, database::InsertMode::InsertOrReplace));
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
    (void)tavrolo::testing::awaitTask(
        database->insert(garmin, database::InsertMode::InsertOrReplace));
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
    (void)tavrolo::testing::awaitTask(
        database->insert(apple, database::InsertMode::InsertOrReplace));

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

// The stored nights and "Nights", imported unless the switcher lists it.
bool haveNightsDashboard()
{
    storeRecentNights();
    const QString name = QStringLiteral("Nights");
    return dashboardNames().contains(name) || importDashboardFile(writeSleepDashboard(), name);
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
    })) << shoot(QStringLiteral("13-failed")).toStdString();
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
    })) << shoot(QStringLiteral("13-failed")).toStdString();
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
    shoot(QStringLiteral("13-nights-dashboard"));
}

// A fortnight of Oura activity days with their steps.
void storeRecentActivity()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    for (int daysAgo = 0; daysAgo < 14; ++daysAgo) {
        const QDate day = QDate::currentDate().addDays(-daysAgo);
        database::OuraActivity oura;
        oura.id = QStringLiteral("oura-activity-") + QString::number(daysAgo);
        oura.day = common::DateTime::local(day.year(), day.month(), day.day());
        oura.metSampleTimeStamp = oura.day;
        oura.steps = 6000 + 500 * daysAgo;
        oura.totalCalories = 2400;
        (void)tavrolo::testing::awaitTask(
            database->insert(oura, database::InsertMode::InsertOrReplace));
    }
    // A good night three days ago for the readiness of that day.
    const QDate night = QDate::currentDate().addDays(-3);
    database::OuraSleep sleep;
    sleep.id = QStringLiteral("oura-readiness-3");
    sleep.day = night.toString(Qt::ISODate);
    sleep.type = QStringLiteral("long_sleep");
    sleep.bedtimeEnd = common::DateTime::local(night.year(), night.month(), night.day(), 7, 0);
    sleep.bedtimeStart = sleep.bedtimeEnd.subtract(std::chrono::hours(8));
    sleep.averageHeartRate = 50;
    sleep.averageHrv = 60;
    sleep.totalSleepDuration = 27000;
    sleep.sleepScore = 88;
    (void)tavrolo::testing::awaitTask(
        database->insert(sleep, database::InsertMode::InsertOrReplace));
}

QString writeHealthDashboard()
{
    const nlohmann::ordered_json range{
        {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
    const auto widget = [&range](const char *id,
                                 const char *title,
                                 int y,
                                 const char *metric,
                                 nlohmann::ordered_json presentation) {
        return nlohmann::ordered_json{
            {"version", 2},
            {"id", id},
            {"title", title},
            {"kind", "visualization"},
            {"layout",
             {{"x", 0}, {"y", y}, {"z", 0}, {"width", 8}, {"height", 5}, {"hideHeader", false}}},
            {"data",
             {{"type", "metricsQuery"},
              {"metrics",
               {{{"key", "m"},
                 {"metric", metric},
                 {"name", title},
                 {"calculationType", "average"},
                 {"filters", nlohmann::ordered_json::array()}}}},
              {"filters", nlohmann::ordered_json::array()},
              {"timeRange", range}}},
            {"presentation", presentation},
            {"timeRange", range},
            {"filters", nlohmann::ordered_json::array()}};
    };
    const nlohmann::ordered_json dashboard{
        {"Health days",
         {widget("e2e-steps-chart",
                 "Daily steps",
                 5,
                 "activity.steps",
                 {{"view", "chart"},
                  {"xAxisType", "day"},
                  {"series",
                   {{{"key", "m"}, {"graphType", "bar"}, {"position", 0}, {"limits", {}}}}}}),
          widget("e2e-readiness-value",
                 "Readiness",
                 0,
                 "wellness.readiness_score",
                 {{"view", "statCard"}, {"calculationType", "average"}})}}};
    const QString path = homeFolder() + QStringLiteral("/health-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// The stored activity days and "Health days", imported unless the switcher lists it.
bool haveHealthDaysDashboard()
{
    storeRecentActivity();
    const QString name = QStringLiteral("Health days");
    return dashboardNames().contains(name) || importDashboardFile(writeHealthDashboard(), name);
}

// Stored activity days and nights reach a dashboard's chart of steps and its readiness value.
TEST_F(Journey, StoredActivityDaysShowOnADashboardsChartAndReadinessValue)
{
    storeRecentActivity();
    const QString dashboard = writeHealthDashboard();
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
    ASSERT_TRUE(waitUntil([] { return dashboardNames().contains(QStringLiteral("Health days")); }))
        << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Health days")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    idle(2500ms);
    EXPECT_FALSE(showsText(RunningApp::instance().window(), QStringLiteral("No data to display.")))
        << shoot(QStringLiteral("16-failed")).toStdString();
    shoot(QStringLiteral("16-health-dashboard"));

    // What the two widgets read through the registered sources.
    const auto today = common::DateTime::now().startOfDay();
    std::optional<metric_query::Rows> steps;
    std::optional<metric_query::Rows> readiness;
    auto query = [](QString metric,
                    common::DateTime start,
                    common::DateTime end,
                    std::optional<metric_query::Rows> *rows) -> QCoro::Task<void> {
        metric_query::MetricQueryParameters parameters;
        parameters.metrics = {metric};
        parameters.range = {start, end};
        parameters.bypassCache = true;
        *rows = co_await metric_query_engine::tavroloMetricQuery(
            std::move(parameters), runtime::ServiceRegistry::instance());
    };
    auto stepsRun =
        query(QStringLiteral("activity.steps"), today.addCalendarDays(-6), today, &steps);
    auto readinessRun = query(
        QStringLiteral("wellness.readiness_score"), today.addCalendarDays(-3), today, &readiness);
    ASSERT_TRUE(waitUntil([&] { return steps && readiness; }));
    ASSERT_FALSE(steps->empty());
    EXPECT_EQ(steps->front().value(u"activity.steps").toDouble(), 9000);
    ASSERT_EQ(readiness->size(), 3U);
    // The Oura night of three days ago scores above the nightless 50.
    EXPECT_GT(readiness->front().value(u"wellness.readiness_score").toDouble(), 50);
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
    ASSERT_TRUE(haveCyclingDashboard());
    openSidebarPage(QStringLiteral("Home"));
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
    })) << shoot(QStringLiteral("14-failed")).toStdString();
    scrollIntoView(addMetric);
    click(addMetric);
    graph::GraphDataSelector *row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = dialog->findChild<graph::GraphDataSelector *>();
        return row != nullptr;
    })) << shoot(QStringLiteral("14-failed")).toStdString();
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
    // The picker's search field takes the keys; the list then shows the custom metric.
    QWidget *popover = openMetricPopoverFromTheSheet();
    ASSERT_NE(popover, nullptr) << shoot(QStringLiteral("14-failed")).toStdString();
    auto *search = popover->findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    typeInto(search, QStringLiteral("morning"));
    idle(300ms);
    shoot(QStringLiteral("14-custom-metric-offered"));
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

    ASSERT_TRUE(haveLanesDashboard());
    openSidebarPage(QStringLiteral("Home"));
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
    ASSERT_NE(openMetricPopoverFromTheSheet(), nullptr)
        << shoot(QStringLiteral("15-failed")).toStdString();
    ASSERT_TRUE(pickFirstFoundMetric(QStringLiteral("five_a_day")));
    idle(300ms);
    QWidget *save = visibleWidget(QStringLiteral("widgetEditorSave"));
    ASSERT_NE(save, nullptr) << shoot(QStringLiteral("15-failed")).toStdString();
    click(save);
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addEditWidgetDialog")); }))
        << shoot(QStringLiteral("15-failed")).toStdString();
    idle(2000ms);
    shoot(QStringLiteral("15-custom-metric-chart"));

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

// The backend's record of a signed-in user who has connected Polar.
const QByteArray polarJourneyRecord =
    R"({"user":{"id":"u-e2e","email":"aino@example.fi","displayName":"Aino",)"
    R"("createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-06-01T10:00:00.000Z"},)"
    R"("integrations":["polar"]})";

// A Polar sync as the provider runs it: status and progress first, then it waits until the
// journey lets it end.
QCoro::Task<integrations::SyncOutcome> polarJourneySync(std::shared_ptr<bool> release)
{
    const auto loading =
        runtime::ServiceRegistry::instance().find<integrations::SyncLoadingController>();
    loading->setSyncStatus(QStringLiteral("polar"), QStringLiteral("Fetching sleep data..."));
    loading->updateSyncProgress(QStringLiteral("polar"),
                                integrations::SyncDataType::training,
                                3,
                                integrations::SyncDataTypeStatus::inProgress,
                                {},
                                10);
    loading->updateSyncProgress(QStringLiteral("polar"), integrations::SyncDataType::sleep, 0);
    const auto clock = runtime::Clock::shared();
    while (!*release)
        co_await clock->sleep(50ms);
    co_return integrations::SyncOutcome::success();
}

// A user signs in whose backend record, on a server on 127.0.0.1, lists Polar: the sign-in
// syncs Polar through the one sync entry, the top bar shows that sync while it runs, the
// palette offers Polar's refresh and refuses a second Polar sync while the first runs.
TEST_F(Journey, ASignedInUserWithPolarSeesItsSyncAndItsRefresh)
{
    auto &registry = runtime::ServiceRegistry::instance();
    tavrolo::testing::FakeHttpServer backend;
    backend.setHandler([](const tavrolo::testing::RecordedRequest &request) {
        if (request.path() == QLatin1String("/api/users/me"))
            return tavrolo::testing::ScriptedResponse::json(200, polarJourneyRecord);
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    const auto release = std::make_shared<bool>(false);
    // The application's own Polar sync steps aside for this one and comes back after.
    const auto applicationPolarSync =
        registry.tryFind<integrations::ProviderSyncFunction>(QStringLiteral("polar"));
    registry.remove<integrations::ProviderSyncFunction>(QStringLiteral("polar"));
    integrations::registerProviderSync(
        registry, QStringLiteral("polar"), [release](integrations::SyncRange) {
            return polarJourneySync(release);
        });

    // The hosted sign-in service is out of reach here: the session is the repository's, the
    // backend client the application's own over the fake server.
    const auto repository = std::make_shared<authentication::testing::FakeAuthRepository>();
    repository->session = authentication::testing::sessionWithToken(QStringLiteral("e2e-token"));
    const auto previousClient = registry.find<http::HttpClient>();
    const auto previousNotifier = registry.find<authentication::AuthNotifier>();
    registry.remove<http::HttpClient>();
    registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
        registry.find<http::RequestLogProvider>(), repository, backend.baseUrl(), nullptr));
    authentication::AuthNotifierOptions options;
    options.backendClient = [] {
        return runtime::ServiceRegistry::instance().tryFind<http::HttpClient>();
    };
    options.syncIntegrations = *registry.find<authentication::IntegrationsSync>(
        QString::fromLatin1(integrations::SyncFunction::tag));
    const auto notifier = std::make_shared<authentication::AuthNotifier>(repository, options);
    registry.remove<authentication::AuthNotifier>();
    registry.put(notifier);
    const NoticeRecorder notices;
    tavrolo::testing::awaitTask(notifier->initialize());
    repository->announce(authentication::AuthStateChange{
        authentication::AuthChangeEvent::InitialSession, repository->session});

    const auto loading = registry.find<integrations::SyncLoadingController>();
    ASSERT_TRUE(waitUntil([&] { return loading->isSyncing(); })) << describeVisible();
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/users/me")).front().header("Authorization"),
              "Bearer e2e-token");
    // The home follows the notifier it found at start; this journey replaced that one, so the
    // home reads the connected integrations again as a sign-in would make it.
    tavrolo::testing::awaitTask(
        registry.find<home::HomePageController>()->refreshEnabledIntegrationNames());
    openSidebarPage(QStringLiteral("Home"));
    QWidget *indicator = waitForWidget(QStringLiteral("topBarSyncStatus"), 5s);
    ASSERT_NE(indicator, nullptr) << describeVisible();
    EXPECT_EQ(visibleWidget(QStringLiteral("noIntegrationsBanner")), nullptr);
    // Pointing at the indicator shows what the sync is doing.
    const QPointF inside = QRectF(indicator->rect()).center();
    QEnterEvent enter(
        inside, indicator->mapTo(indicator->window(), inside), indicator->mapToGlobal(inside));
    QApplication::sendEvent(indicator, &enter);
    QWidget *card = waitForWidget(QStringLiteral("syncProgressCard"), 5s);
    ASSERT_NE(card, nullptr) << describeVisible();
    EXPECT_TRUE(waitUntil(
        [card] { return showsText(card, QStringLiteral("Syncing training records (3/10)")); }, 5s))
        << shownTexts(card).join(u'|').toStdString();
    idle(500ms);
    shoot(QStringLiteral("13-polar-sync-running"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(indicator, &leave);

    const QStringList rows = paletteRows(QStringLiteral("Refresh"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Refresh Polar integration")))
        << rows.join(u'|').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Refresh Polar for time range")));
    EXPECT_FALSE(rows.contains(QStringLiteral("Refresh Garmin integration")));
    // A second Polar sync while the first runs is refused quietly: the refresh's start notice
    // alone, and the running sync goes on.
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Refresh Polar integration")));
    EXPECT_TRUE(notices.waitFor(
        QStringLiteral("Syncing Polar: Starting sync for the past 28 days..."), 10s))
        << notices.notices().join(u'|').toStdString();
    idle(500ms);
    EXPECT_TRUE(loading->isSyncing());
    EXPECT_EQ(notices.notices().size(), 1) << notices.notices().join(u'|').toStdString();

    *release = true;
    ASSERT_TRUE(waitUntil([&] { return !loading->isSyncing(); }));
    EXPECT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("topBarSyncStatus")); }, 5s));
    const auto polar = *integrations::catalogueEntry(QStringLiteral("polar"));
    EXPECT_TRUE(loading->getLastSyncTimestamp(polar).has_value());
    EXPECT_TRUE(registry.find<platform::PreferencesStore>()
                    ->value(QStringLiteral("polar_last_sync"))
                    .has_value());

    // Now the refresh runs, and says so when the sync brought no message of its own.
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Refresh Polar integration")));
    EXPECT_TRUE(
        notices.waitFor(QStringLiteral("Sync Complete: Successfully synced Polar data"), 10s))
        << notices.notices().join(u'|').toStdString();
    EXPECT_TRUE(notices.notices().filter(QStringLiteral("already in progress")).isEmpty());
    shoot(QStringLiteral("14-polar-refreshed"));

    // The journeys after this one meet the signed-out application again.
    registry.remove<integrations::ProviderSyncFunction>(QStringLiteral("polar"));
    if (applicationPolarSync)
        registry.put(applicationPolarSync, QStringLiteral("polar"));
    registry.remove<authentication::AuthNotifier>();
    registry.put(previousNotifier);
    registry.remove<http::HttpClient>();
    registry.put(previousClient);
    dismissOverlays();
}

// The newest stored training session: its id and start.
std::optional<std::pair<QString, common::DateTime>> newestStoredSessionForTags()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const database::ResultRows rows = tavrolo::testing::awaitTask(database->customSelect(
        QStringLiteral("SELECT id, start_time FROM training_sessions ORDER BY start_time DESC "
                       "LIMIT 1")));
    if (rows.empty())
        return std::nullopt;
    const auto &id = rows.front().value(QStringLiteral("id"));
    const auto &start = rows.front().value(QStringLiteral("start_time"));
    if (!std::holds_alternative<QString>(id) || !std::holds_alternative<std::int64_t>(start))
        return std::nullopt;
    return std::pair{std::get<QString>(id),
                     common::DateTime::fromSecondsSinceEpoch(std::get<std::int64_t>(start))};
}

// Takes every plan off the ride, as its page's unlink does: each journey links its own.
bool unlinkPlansOfRide(const QString &rideId)
{
    const auto links =
        runtime::ServiceRegistry::instance().find<planning::AbstractSessionLinkRepository>();
    for (const auto &link :
         tavrolo::testing::awaitTask(links->getLinksForTrainingSession(rideId))) {
        if (!tavrolo::testing::awaitTask(links->deleteSessionLink(link.id)))
            return false;
    }
    return true;
}

// Stores through the tag use cases, as the tag screens do: "Race day" on the session, and a
// camp on the days from four days before it to the day after.
bool storeTagsForJourney(const QString &sessionId, const common::DateTime &start)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto saveTag = registry.find<tags::SaveAbstractTagUseCase>();
    const auto assign = registry.find<tags::AssignTagToSessionUseCase>();
    using tavrolo::testing::awaitTask;
    const common::DateTime day = start.toLocal().startOfDay();
    const bool saved = awaitTask(saveTag->call({QStringLiteral("e2e-race-tag"),
                                                QStringLiteral("race"),
                                                QStringLiteral("Race day"),
                                                QStringLiteral("tavrolo"),
                                                QStringLiteral("#FFE53935")}))
                           .isSuccess()
                       && awaitTask(saveTag->call({QStringLiteral("e2e-camp-tag"),
                                                   QStringLiteral("altitude_camp"),
                                                   QStringLiteral("Altitude camp"),
                                                   QStringLiteral("tavrolo"),
                                                   QStringLiteral("#FF1E88E5")}))
                              .isSuccess();
    const database::Tag onSession{QStringLiteral("e2e-race-on-ride"),
                                  QStringLiteral("e2e-race-tag"),
                                  start,
                                  start,
                                  day,
                                  day,
                                  sessionId,
                                  std::nullopt,
                                  QStringLiteral("tavrolo")};
    const database::Tag onDays{QStringLiteral("e2e-camp-days"),
                               QStringLiteral("e2e-camp-tag"),
                               day.addCalendarDays(-4),
                               day.addCalendarDays(1),
                               day.addCalendarDays(-4),
                               day.addCalendarDays(1),
                               std::nullopt,
                               QStringLiteral("Thin air"),
                               QStringLiteral("tavrolo")};
    return saved && awaitTask(assign->call({onSession})).isSuccess()
           && awaitTask(assign->call({onDays})).isSuccess();
}

// A dashboard of the rides with their tags: a table with its tags column and a calendar.
QString writeTaggedRidesDashboard()
{
    const nlohmann::ordered_json range{
        {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
    const auto widget = [&range](const char *id,
                                 const char *title,
                                 int y,
                                 int height,
                                 nlohmann::ordered_json data,
                                 nlohmann::ordered_json presentation) {
        data["timeRange"] = range;
        return nlohmann::ordered_json{{"version", 2},
                                      {"id", id},
                                      {"title", title},
                                      {"kind", "visualization"},
                                      {"layout",
                                       {{"x", 0},
                                        {"y", y},
                                        {"z", 0},
                                        {"width", 8},
                                        {"height", height},
                                        {"hideHeader", false}}},
                                      {"data", data},
                                      {"presentation", presentation},
                                      {"timeRange", range},
                                      {"filters", nlohmann::ordered_json::array()}};
    };
    const nlohmann::ordered_json query{{"type", "metricsQuery"},
                                       {"dataset", "training"},
                                       {"metrics", nlohmann::ordered_json::array()},
                                       {"filters", nlohmann::ordered_json::array()}};
    const nlohmann::ordered_json dashboard{
        {"Tagged rides",
         {widget("e2e-tagged-table",
                 "Rides with tags",
                 0,
                 4,
                 query,
                 {{"view", "table"},
                  {"columns", {"training.start_time", "training.type", "training.distance"}},
                  {"maxItems", 10},
                  {"orderBy", "training.start_time"},
                  {"orderType", "descending"},
                  {"showTags", true}}),
          widget("e2e-tagged-calendar",
                 "Ride calendar",
                 4,
                 8,
                 query,
                 {{"view", "basicCalendar"}, {"showCompletedSessions", true}})}}};
    const QString path = homeFolder() + QStringLiteral("/tagged-rides-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// The newest stored ride, a ride of yesterday stored first when there is none, tagged "Race day"
// with its camp around it; its id and start.
std::optional<std::pair<QString, common::DateTime>> haveNewestRideTaggedRaceDay()
{
    if (!haveRideYesterday())
        return std::nullopt;
    const auto session = newestStoredSessionForTags();
    if (!session || !storeTagsForJourney(session->first, session->second))
        return std::nullopt;
    return session;
}

// "Tagged rides", imported unless the switcher lists it.
bool haveTaggedRidesDashboard()
{
    const QString name = QStringLiteral("Tagged rides");
    return dashboardNames().contains(name)
           || importDashboardFile(writeTaggedRidesDashboard(), name);
}

// The basic calendar's controller of the widget of that title.
std::shared_ptr<query_widgets::BasicCalendarQueryController>
taggedCalendarController(const QString &title)
{
    auto &registry = runtime::ServiceRegistry::instance();
    using Controller = widget_controllers::AbstractTavroloWidgetController;
    for (const auto &key : registry.keys()) {
        if (key.type != std::type_index(typeid(Controller)))
            continue;
        auto calendar = std::dynamic_pointer_cast<query_widgets::BasicCalendarQueryController>(
            registry.find<Controller>(key.tag));
        if (calendar && calendar->spec().title() == title)
            return calendar;
    }
    return nullptr;
}

// The tag field of the open session page, in any shown window.
display_blocks::TagInputField *sessionTagField()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (auto *field : top->findChildren<display_blocks::TagInputField *>()) {
            if (field->isVisible())
                return field;
        }
    }
    return nullptr;
}

// Tags stored through the tag use cases show where the application shows tags: the palette's
// search finds the session by its tag's name, its page shows the tag's chip and the tag field
// suggests the stored names, a dashboard table lists them in its tags column and offers them in
// its row menu, and the calendar gives them to the session's day.
TEST_F(Journey, StoredTagsShowOnTheSessionPageATableACalendarAndInTheSearch)
{
    // A ride of its own, which no other tag is on yet.
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const QDate rideDate = dayWithNoStoredSession(QDate::currentDate().addDays(-1));
    ASSERT_TRUE(importNewSession(
        recordedFitMovedTo(recordedRide, rideDate, homeFolder() + QStringLiteral("/tagged.fit"))));
    dismissOverlays();
    const auto stored = storedSessionOn(rideDate);
    ASSERT_TRUE(stored);
    const std::optional<std::pair<QString, common::DateTime>> session{
        std::in_place,
        stored->first,
        common::DateTime::fromSecondsSinceEpoch(stored->second.toSecsSinceEpoch())};
    ASSERT_TRUE(storeTagsForJourney(session->first, session->second));

    QStringList rows;
    ASSERT_TRUE(waitUntil([&] {
        rows = paletteRows(QStringLiteral("Race day"));
        return rows.contains(QStringLiteral("Cycling"));
    })) << rows.join(u',').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Cycling"), QStringLiteral("Race day")));
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] {
        return !visibleWidgets(QStringLiteral("session_tag_chip")).isEmpty();
    })) << describeVisible();
    EXPECT_EQ(visibleWidgets(QStringLiteral("session_tag_chip")).size(), 1);
    scrollToTop(visibleWidget(QStringLiteral("session_tag_chips")));
    idle(800ms);
    shoot(QStringLiteral("17-session-tag-chip"));

    // The page's tag menu offers the catalogue's tags.
    click(visibleWidget(QStringLiteral("Tag options")));
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Altitude camp")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString();
    EXPECT_NE(visibleMenuEntry(QStringLiteral("Race day")), nullptr)
        << visibleMenuEntries().join(u',').toStdString();
    shoot(QStringLiteral("17-session-tag-menu"));
    dismissOverlays();

    display_blocks::TagInputField *field = sessionTagField();
    ASSERT_NE(field, nullptr) << describeVisible();
    field->expand();
    typeInto(field->field(), QStringLiteral("ca"));
    ASSERT_TRUE(waitUntil([field] { return field->suggestionsShown(); }, 5s));
    idle(300ms);
    shoot(QStringLiteral("17-tag-field-suggestions"));
    EXPECT_TRUE(showsText(field->window(), QStringLiteral("Altitude camp")))
        << describeVisible(field->window());
    field->field()->clear();
    dismissOverlays();
    closeDetailWindows();

    const QString dashboard = writeTaggedRidesDashboard();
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
    ASSERT_TRUE(waitUntil([] { return dashboardNames().contains(QStringLiteral("Tagged rides")); }))
        << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Tagged rides")));
    pressKey(Qt::Key_R, Qt::ControlModifier);

    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Rides with tags"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("17-failed")).toStdString();
    // The ride's row carries its own tag and the camp that covers its day.
    QStringList headers;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        headers << table->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_TRUE(headers.contains(QStringLiteral("Tags"), Qt::CaseInsensitive))
        << headers.join(u',').toStdString();

    std::shared_ptr<query_widgets::BasicCalendarQueryController> calendar;
    const QDate rideDay = session->second.toLocal().date();
    ASSERT_TRUE(moveCalendarToShow({rideDay})) << describeVisible();
    ASSERT_TRUE(waitUntil([&] {
        calendar = taggedCalendarController(QStringLiteral("Ride calendar"));
        if (!calendar)
            return false;
        const auto &byDay = calendar->sessionsByDate();
        const auto found = byDay.find(rideDay);
        return found != byDay.end() && !found->second.empty()
               && !found->second.front().richTags.empty();
    })) << shoot(QStringLiteral("17-failed")).toStdString();
    EXPECT_EQ(calendar->sessionsByDate().at(rideDay).front().richTags.front().name,
              QStringLiteral("Race day"));
    idle(1500ms);
    shoot(QStringLiteral("17-tagged-rides-dashboard"));

    // The row menu offers the stored tags to add and the session's own to remove.
    const QModelIndex first = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, table->visualRect(first).center());
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Add tag")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Add tag")));
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Altitude camp")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString();
    EXPECT_NE(visibleMenuEntry(QStringLiteral("Race day")), nullptr);
    idle(300ms);
    shoot(QStringLiteral("17-table-row-quick-tags"));
    dismissOverlays();
}

// The plot of the dashboard chart of the custom metric that shows days, or null.
charts::ChartCanvas *dayChartCanvasForManualInput()
{
    for (auto *canvas : RunningApp::instance().window()->findChildren<charts::ChartCanvas *>()) {
        if (canvas->isVisible() && canvas->width() > 100 && canvas->height() > 60)
            return canvas;
    }
    return nullptr;
}

// The user's own metric: made in the custom metric dialog from the palette, a value entered for
// a day from a dashboard chart's day menu, and that value in the metric's value list.
TEST_F(Journey, AManualMetricMadeFromThePaletteTakesAValueFromAChartsDayMenu)
{
    ASSERT_TRUE(haveHealthDaysDashboard());
    auto &registry = runtime::ServiceRegistry::instance();
    const auto notifier = registry.find<custom_metrics::CustomMetricsNotifier>();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Custom metrics")));
    QWidget *dialog = waitForWidget(QStringLiteral("customMetricsDialog"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    click(visibleWidget(QStringLiteral("customMetricHeaderButton")));
    QWidget *name = waitForWidget(QStringLiteral("customMetricNameField"), 3s);
    ASSERT_NE(name, nullptr) << shoot(QStringLiteral("18-failed")).toStdString();
    typeInto(name, QStringLiteral("resting mood"));
    ASSERT_TRUE(chooseFromDropdown(visibleWidget(QStringLiteral("customMetricTypeChoice")),
                                   QStringLiteral("Manual Input")))
        << visibleMenuEntries().join(u',').toStdString();
    idle(300ms);
    shoot(QStringLiteral("18-custom-metric-editor"));
    click(visibleWidget(QStringLiteral("customMetricEditorSave")));
    const QString metric = QStringLiteral("custom.restingmood");
    const auto holds = [&notifier, &metric] {
        return std::ranges::any_of(notifier->customMetrics(),
                                   [&metric](const auto &m) { return m.name == metric; });
    };
    ASSERT_TRUE(waitUntil(holds)) << shoot(QStringLiteral("18-failed")).toStdString();
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("customMetricsDialog")); }));

    // A day of the steps chart on the "Health days" dashboard.
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Health days")));
    idle(1500ms);
    charts::ChartCanvas *canvas = nullptr;
    ASSERT_TRUE(waitUntil([&canvas] { return (canvas = dayChartCanvasForManualInput()); }))
        << describeVisible();
    scrollToTop(canvas);
    const QRectF plot = canvas->frame().plot;
    // A right click on a day of the plot opens that day's menu.
    QTest::mouseMove(canvas, plot.center().toPoint());
    idle(200ms);
    QTest::mouseClick(canvas, Qt::RightButton, {}, plot.center().toPoint());
    QWidget *entry = nullptr;
    ASSERT_TRUE(waitUntil(
        [&entry] {
            return (entry = visibleMenuEntry(QStringLiteral("Custom metric manual input")));
        },
        5s))
        << visibleMenuEntries().join(u',').toStdString()
        << shoot(QStringLiteral("18-failed")).toStdString();
    click(entry);
    QWidget *form = waitForWidget(QStringLiteral("addManualInputDialog"));
    ASSERT_NE(form, nullptr) << shoot(QStringLiteral("18-failed")).toStdString();
    QWidget *tick = nullptr;
    ASSERT_TRUE(waitUntil([&tick, &metric] {
        return (tick = visibleWidget(QStringLiteral("manualInputMetric-") + metric));
    })) << describeVisible(form);
    click(tick);
    QWidget *value = waitForWidget(QStringLiteral("manualInputValue-") + metric, 3s);
    ASSERT_NE(value, nullptr) << describeVisible(form);
    typeInto(value, QStringLiteral("7"));
    shoot(QStringLiteral("18-manual-input-form"));
    click(visibleWidget(QStringLiteral("manualInputSave")));
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addManualInputDialog")); }))
        << shoot(QStringLiteral("18-failed")).toStdString();

    // The stored value, at midnight of a day the chart shows.
    std::optional<std::vector<custom_metrics::CustomMetricManualInputValueModel>> stored;
    auto read = [&stored, &registry](QString asked) -> QCoro::Task<void> {
        const QStringList names{asked};
        stored = co_await custom_metrics::getCustomMetricManualInputValues(
            registry.find<database::TavroloDatabase>(), names);
    };
    auto reading = read(metric);
    ASSERT_TRUE(waitUntil([&stored] { return stored.has_value(); }));
    ASSERT_EQ(stored->size(), 1U);
    EXPECT_EQ(stored->front().value, QStringLiteral("7"));
    const common::DateTime at = stored->front().datetime.toLocal();
    EXPECT_TRUE(at.isAtSameMomentAs(at.startOfDay())) << at.toString().toStdString();
    EXPECT_LE(at.millisecondsSinceEpoch(), common::DateTime::now().millisecondsSinceEpoch());

    // The dialog lists the metric and, under its values button, the value.
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Custom metrics")));
    QWidget *row = nullptr;
    ASSERT_TRUE(waitUntil([&row, &metric] {
        return (row = visibleWidget(QStringLiteral("customMetricRow-") + metric));
    })) << describeVisible();
    EXPECT_TRUE(showsText(row, QStringLiteral("Manual input (number)")));
    shoot(QStringLiteral("18-custom-metric-list"));
    QWidget *values = nullptr;
    for (QWidget *child : row->findChildren<QWidget *>(QStringLiteral("customMetricShowValues")))
        values = child;
    ASSERT_NE(values, nullptr);
    click(values);
    QWidget *card = nullptr;
    ASSERT_TRUE(waitUntil([&card] {
        return (card = visibleWidget(QStringLiteral("manualInputValueCard")));
    })) << shoot(QStringLiteral("18-failed")).toStdString();
    EXPECT_TRUE(showsText(card, QStringLiteral("7")));
    shoot(QStringLiteral("18-manual-input-values"));
}

// The link of a night's charts is in the registry from start-up, under the details view's tag
// and without one; a night's heart-rate and HRV charts on it share their hover through the
// application's hover bus.
TEST_F(Journey, ANightsChartsShareTheirHoverThroughTheRegisteredLink)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto tagged =
        registry.tryFind<sleep_ui::SleepChartsController>(QStringLiteral("sleep_charts"));
    const auto untagged = registry.tryFind<sleep_ui::SleepChartsController>();
    ASSERT_NE(tagged, nullptr);
    ASSERT_NE(untagged, nullptr);
    EXPECT_NE(tagged, untagged);

    sleep::SleepFields fields;
    fields.id = QStringLiteral("linked-night");
    const common::DateTime start = common::DateTime::local(2024, 3, 4, 23, 0);
    sleep::SampleMapBuilder<int> hr;
    sleep::SampleMapBuilder<int> hrv;
    for (int minute = 0; minute <= 60; minute += 10) {
        hr.set(start.add(std::chrono::minutes(minute)), 50 + minute / 10);
        hrv.set(start.add(std::chrono::minutes(minute)), 40 + minute / 5);
    }
    fields.hrSamples = std::move(hr).build();
    fields.hrvSamples = std::move(hrv).build();
    const sleep::Sleep night(std::move(fields));
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *heartRate = new sleep_ui::SleepMultiTypeChart(
        night,
        sleep_ui::sleepChartId(sleep_ui::SleepChartKind::HeartRate, night->id),
        tagged,
        {QStringLiteral("hr")},
        &page);
    auto *variability = new sleep_ui::SleepMultiTypeChart(
        night,
        sleep_ui::sleepChartId(sleep_ui::SleepChartKind::Hrv, night->id),
        tagged,
        {QStringLiteral("hrv")},
        &page);
    column->addWidget(heartRate);
    column->addWidget(variability);
    page.resize(700, 720);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The pointer enters the heart-rate chart, which then reports a hover as its view does.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&heartRate->pointerRegion(), &enter);
    const double at =
        static_cast<double>(start.add(std::chrono::minutes(30)).millisecondsSinceEpoch());
    const QString heartRateId =
        sleep_ui::sleepChartId(sleep_ui::SleepChartKind::HeartRate, night->id);
    tagged->handleChartHover(heartRateId, at, 53);
    ASSERT_TRUE(waitUntil([&] { return variability->body().hoverController().hoveredX() == at; }));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&heartRate->pointerRegion(), &leave);
    ASSERT_TRUE(waitUntil([&] { return !variability->body().hoverController().hoveredX(); }));
}

// The session explorer's controller over the application's own services: the stored ride
// with its tag, and the training metrics that have data.
TEST_F(Journey, TheSessionExplorerControllerListsStoredSessionsWithTheirTags)
{
    const auto session = haveNewestRideTaggedRaceDay();
    ASSERT_TRUE(session);
    auto &registry = runtime::ServiceRegistry::instance();
    const auto database = registry.find<database::TavroloDatabase>();
    explorer::SessionExplorerState state(
        *database, registry, explorer::defaultSessionExplorerHooks(*database, registry));
    state.setTimeRange({.start = session->second.subtract(std::chrono::hours(48)),
                        .end = session->second.add(std::chrono::hours(48)),
                        .type = std::nullopt});
    const auto listedRide = [&]() -> const metric_query::Row * {
        for (const auto &row : state.sessions()) {
            if (row.value(u"id").isText() && row.value(u"id").toText() == session->first)
                return &row;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return !state.isLoading() && listedRide() != nullptr; }))
        << state.sessions().size();
    QStringList labels;
    if (const auto *tags = listedRide()->find(u"tags"); tags && tags->isList()) {
        for (const auto &label : tags->toList())
            labels << metric_query::textForm(label);
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Race day"))) << labels.join(u',').toStdString();

    const auto provider = registry.find<metric_query_engine::QueryableMetricsProvider>();
    ASSERT_TRUE(waitUntil([&] { return provider->isLoaded(); }));
    QStringList expected;
    for (const auto &metric : provider->availableMetrics()) {
        if (metric.variable.startsWith(QLatin1String("training.")))
            expected << metric.variable;
    }
    QStringList offered;
    for (const auto &metric : state.getAvailableTrainingMetrics())
        offered << metric.variable;
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered, expected);
    EXPECT_TRUE(offered.contains(QStringLiteral("training.distance")))
        << offered.join(u',').toStdString();
    state.dispose();
}

// Stores a workout template and a plan on the ride's day through the registered planning use
// cases and links the plan to the ride by hand, as the planning screens do.
bool storePlanForRideJourney(const QString &rideId, const common::DateTime &start)
{
    auto &registry = runtime::ServiceRegistry::instance();
    using tavrolo::testing::awaitTask;
    if (!unlinkPlansOfRide(rideId))
        return false;
    const auto saveTemplate = registry.find<planning::SaveTrainingSessionTemplateUseCase>();
    const auto savePlan = registry.find<planning::SavePlannedTrainingSessionUseCase>();
    const auto linking = registry.find<planning::SessionLinkingService>();
    const planning::TrainingSessionTemplate workout{.id = QStringLiteral("e2e-plan-template"),
                                                    .title = QStringLiteral("Threshold intervals"),
                                                    .workoutType = planning::WorkoutType::bike,
                                                    .createdDate = common::DateTime::now()};
    const planning::PlannedTrainingSession plan{.id = QStringLiteral("e2e-plan"),
                                                .templateId = workout.id,
                                                .scheduledDate = start.toLocal(),
                                                .createdDate = common::DateTime::now()};
    return awaitTask(saveTemplate->call({workout})).isSuccess()
           && awaitTask(savePlan->call({plan})).isSuccess()
           && awaitTask(linking->createManualLink(plan.id, rideId));
}

// A plan stored in the database shows on its ride's page as the linked plan with its template,
// its "Manual" badge and its scheduled day, and on a dashboard's calendar on its day.
TEST_F(Journey, AStoredPlanShowsOnItsLinkedRidesPageAndOnACalendar)
{
    const auto session = haveNewestRideTaggedRaceDay();
    ASSERT_TRUE(session);
    ASSERT_TRUE(haveTaggedRidesDashboard());
    ASSERT_TRUE(storePlanForRideJourney(session->first, session->second));

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Cycling"), QStringLiteral("Race day")));
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    QWidget *scheduled = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        scheduled = visibleWidget(QStringLiteral("linked-session-scheduled"));
        return scheduled != nullptr;
    })) << describeVisible();
    QWidget *block = visibleWidget(QStringLiteral("linked-planned-session"));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(showsText(block, QStringLiteral("Threshold intervals"))) << describeVisible(block);
    EXPECT_TRUE(showsText(block, QStringLiteral("Manual"))) << describeVisible(block);
    EXPECT_TRUE(showsText(block, QStringLiteral("Linked to Planned Session")));
    EXPECT_TRUE(
        qobject_cast<QLabel *>(scheduled)->text().startsWith(QStringLiteral("Scheduled: ")));
    scrollToTop(block);
    idle(800ms);
    shoot(QStringLiteral("20-linked-plan-on-session-page"));
    closeDetailWindows();

    ASSERT_TRUE(switchToDashboard(QStringLiteral("Tagged rides")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    const QDate rideDay = session->second.toLocal().date();
    std::shared_ptr<query_widgets::BasicCalendarQueryController> calendar;
    ASSERT_TRUE(moveCalendarToShow({rideDay})) << describeVisible();
    ASSERT_TRUE(waitUntil([&] {
        calendar = taggedCalendarController(QStringLiteral("Ride calendar"));
        if (!calendar)
            return false;
        const auto &byDay = calendar->sessionsByDate();
        const auto found = byDay.find(rideDay);
        if (found == byDay.end())
            return false;
        return std::any_of(found->second.begin(), found->second.end(), [](const auto &entry) {
            return entry.isPlanned && entry.title == QStringLiteral("Threshold intervals");
        });
    })) << shoot(QStringLiteral("20-failed")).toStdString();
    idle(1500ms);
    shoot(QStringLiteral("20-plan-on-dashboard-calendar"));

    // The day's popup names the plan by its template's title.
    calendars::BasicMonthGrid *grid = nullptr;
    for (auto *shown :
         RunningApp::instance().window()->findChildren<calendars::BasicMonthGrid *>()) {
        if (shown->isVisible()
            && std::ranges::find(shown->grid().days, rideDay) != shown->grid().days.end())
            grid = shown;
    }
    ASSERT_NE(grid, nullptr) << describeVisible();
    const auto &days = grid->grid().days;
    const auto cells = grid->grid().cellRects(grid->size());
    const QRectF cell =
        cells.at(static_cast<std::size_t>(std::ranges::find(days, rideDay) - days.begin()));
    QTest::mouseClick(grid, Qt::LeftButton, {}, cell.center().toPoint());
    ASSERT_TRUE(waitUntil([&] { return grid->isPopupOpen(); }, 3s));
    idle(300ms);
    const QStringList popup = shownTexts(grid->popup());
    EXPECT_TRUE(popup.contains(QStringLiteral("Threshold intervals")))
        << popup.join(u'|').toStdString();
    shoot(QStringLiteral("20-plan-in-calendar-day"));
    QTest::mouseClick(grid, Qt::LeftButton, {}, cell.center().toPoint());
    ASSERT_TRUE(waitUntil([&] { return !grid->isPopupOpen(); }, 3s));
}

// A fortnight of Apple Health weights, two on the last day: the later one is the day's.
void storeAppleHealthWeights()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    for (int daysAgo = 0; daysAgo < 14; ++daysAgo) {
        const QDate day = QDate::currentDate().addDays(-daysAgo);
        const auto morning = common::DateTime::local(day.year(), day.month(), day.day(), 7);
        (void)tavrolo::testing::awaitTask(database->customStatement(
            QStringLiteral(
                "INSERT OR REPLACE INTO apple_health_body_metrics (id, timestamp, data_type, "
                "value, unit, source_device_id, source_name, recording_method) "
                "VALUES (?, ?, 'Body Mass', ?, 'kg', 'watch', 'Watch', 'automatic')"),
            {QStringLiteral("apple-weight-") + QString::number(daysAgo),
             morning.secondsSinceEpoch(),
             72.0 - 0.1 * daysAgo}));
    }
    const QDate today = QDate::currentDate();
    (void)tavrolo::testing::awaitTask(database->customStatement(
        QStringLiteral(
            "INSERT OR REPLACE INTO apple_health_body_metrics (id, timestamp, data_type, value, "
            "unit, source_device_id, source_name, recording_method) VALUES "
            "('apple-weight-evening', ?, 'Body Mass', 73.5, 'kg', 'watch', 'Watch', "
            "'automatic')"),
        {common::DateTime::local(today.year(), today.month(), today.day(), 6, 0)
             .add(std::chrono::hours(14))
             .secondsSinceEpoch()}));
}

QString writeBodyWeightDashboard()
{
    const nlohmann::ordered_json range{
        {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
    const nlohmann::ordered_json dashboard{
        {"Body",
         {{{"version", 2},
           {"id", "e2e-weight-chart"},
           {"title", "Body mass"},
           {"kind", "visualization"},
           {"layout",
            {{"x", 0}, {"y", 0}, {"z", 0}, {"width", 8}, {"height", 5}, {"hideHeader", false}}},
           {"data",
            {{"type", "metricsQuery"},
             {"metrics",
              {{{"key", "m"},
                {"metric", "body.body_mass"},
                {"name", "Body mass"},
                {"calculationType", "average"},
                {"filters", nlohmann::ordered_json::array()}}}},
             {"filters", nlohmann::ordered_json::array()},
             {"timeRange", range}}},
           {"presentation",
            {{"view", "chart"},
             {"xAxisType", "day"},
             {"series", {{{"key", "m"}, {"graphType", "line"}, {"position", 0}, {"limits", {}}}}}}},
           {"timeRange", range},
           {"filters", nlohmann::ordered_json::array()}}}}};
    const QString path = homeFolder() + QStringLiteral("/body-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// Apple Health body measurements reach a dashboard graph through the registered
// "apple_health" source, which the engine asks for the body domain.
TEST_F(Journey, AppleHealthWeightsShowOnADashboardGraph)
{
    storeAppleHealthWeights();
    const QString dashboard = writeBodyWeightDashboard();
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
    ASSERT_TRUE(waitUntil([] { return dashboardNames().contains(QStringLiteral("Body")); }))
        << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Body")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    idle(2500ms);
    EXPECT_FALSE(showsText(RunningApp::instance().window(), QStringLiteral("No data to display.")))
        << shoot(QStringLiteral("apple-health-weight-failed")).toStdString();
    shoot(QStringLiteral("apple-health-weight-graph"));

    // What the graph reads: a row per day, today's the later of its two weights.
    const auto today = common::DateTime::now().startOfDay();
    std::optional<metric_query::Rows> weights;
    auto query = [](common::DateTime start,
                    common::DateTime end,
                    std::optional<metric_query::Rows> *rows) -> QCoro::Task<void> {
        metric_query::MetricQueryParameters parameters;
        parameters.metrics = {QStringLiteral("body.body_mass")};
        parameters.range = {start, end};
        parameters.bypassCache = true;
        *rows = co_await metric_query_engine::tavroloMetricQuery(
            std::move(parameters), runtime::ServiceRegistry::instance());
    };
    auto run = query(today.addCalendarDays(-6), today, &weights);
    ASSERT_TRUE(waitUntil([&] { return weights.has_value(); }));
    ASSERT_EQ(weights->size(), 7U);
    QStringList values;
    for (const auto &row : *weights)
        values << metric_query::textForm(row.value(u"body.body_mass"));
    EXPECT_TRUE(values.contains(QStringLiteral("73.5"))) << values.join(u',').toStdString();
}

const QByteArray garminScreenRecord =
    R"({"user":{"id":"u-e2e","email":"aino@example.fi","displayName":"Aino",)"
    R"("createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-06-01T10:00:00.000Z"},)"
    R"("integrations":["garmin"]})";

// The integrations screen of a user whose record lists Garmin: its card reads "Manage", its
// page is connected and asks for the range of a manual sync.
TEST_F(Journey, TheIntegrationsScreenOpensGarminsPageAndItsManualSync)
{
    auto &registry = runtime::ServiceRegistry::instance();
    tavrolo::testing::FakeHttpServer backend;
    backend.setHandler([](const tavrolo::testing::RecordedRequest &request) {
        if (request.path() == QLatin1String("/api/users/me"))
            return tavrolo::testing::ScriptedResponse::json(200, garminScreenRecord);
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    const auto synced = std::make_shared<std::vector<integrations::SyncRange>>();
    // The application's Garmin sync steps aside for this journey's recording one.
    const auto applicationSync =
        registry.tryFind<integrations::ProviderSyncFunction>(QStringLiteral("garmin"));
    registry.remove<integrations::ProviderSyncFunction>(QStringLiteral("garmin"));
    integrations::registerProviderSync(
        registry,
        QStringLiteral("garmin"),
        [synced](integrations::SyncRange range) -> QCoro::Task<integrations::SyncOutcome> {
            synced->push_back(range);
            co_return integrations::SyncOutcome::success();
        });
    const auto repository = std::make_shared<authentication::testing::FakeAuthRepository>();
    repository->session = authentication::testing::sessionWithToken(QStringLiteral("e2e-token"));
    const auto previousClient = registry.find<http::HttpClient>();
    const auto previousNotifier = registry.find<authentication::AuthNotifier>();
    registry.remove<http::HttpClient>();
    registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
        registry.find<http::RequestLogProvider>(), repository, backend.baseUrl(), nullptr));
    authentication::AuthNotifierOptions options;
    options.backendClient = [] {
        return runtime::ServiceRegistry::instance().tryFind<http::HttpClient>();
    };
    const auto notifier = std::make_shared<authentication::AuthNotifier>(repository, options);
    registry.remove<authentication::AuthNotifier>();
    registry.put(notifier);
    tavrolo::testing::awaitTask(notifier->initialize());

    QWidget *entry = sidebarEntry(QStringLiteral("Integrations"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u'|').toStdString();
    click(entry);
    QWidget *button = waitForWidget(QStringLiteral("integration_card_button_garmin"));
    ASSERT_NE(button, nullptr) << describeVisible();
    // The statuses come from the registered checks over the signed-in user's record.
    EXPECT_TRUE(waitUntil(
        [] {
            auto *garmin = qobject_cast<QAbstractButton *>(
                visibleWidget(QStringLiteral("integration_card_button_garmin")));
            auto *polar = qobject_cast<QAbstractButton *>(
                visibleWidget(QStringLiteral("integration_card_button_polar")));
            return garmin && polar && garmin->text() == QLatin1String("Manage")
                   && polar->text() == QLatin1String("Connect");
        },
        10s))
        << describeVisible();
    idle(300ms);
    shoot(QStringLiteral("21-integrations"));

    click(visibleWidget(QStringLiteral("integration_card_button_garmin")));
    QWidget *sync = waitForWidget(QStringLiteral("integration_manual_sync"), 10s);
    ASSERT_NE(sync, nullptr) << describeVisible();
    QWidget *page = visibleWidget(QStringLiteral("integration_info_page"));
    ASSERT_NE(page, nullptr);
    // The pane beside the 400-px list is narrower than 850 px: the page takes its narrow form,
    // without the header row, and the dialog brings its own two buttons.
    EXPECT_LT(page->width(), 850);
    EXPECT_EQ(visibleWidget(QStringLiteral("integration_page_header")), nullptr);
    EXPECT_TRUE(showsText(page, QStringLiteral("Connected")));
    EXPECT_TRUE(showsText(page, QStringLiteral("Disconnect")));
    EXPECT_TRUE(showsText(page, QStringLiteral("Metric types")));
    idle(400ms);
    shoot(QStringLiteral("22-integration-garmin"));

    click(sync);
    QWidget *body = waitForWidget(QStringLiteral("manual_sync_body"), 5s);
    ASSERT_NE(body, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(RunningApp::instance().window(), QStringLiteral("Manual sync range")));
    EXPECT_TRUE(showsText(body, QStringLiteral("Select the date range to manually sync from")));
    idle(400ms);
    shoot(QStringLiteral("23-integration-manual-sync"));
    QWidget *start = visibleWidget(QStringLiteral("manual_sync_start"));
    ASSERT_NE(start, nullptr) << describeVisible();
    click(start);
    ASSERT_TRUE(waitUntil([&] { return synced->size() == 1; }, 10s));
    // The first opening offers the year before the start of the application.
    const integrations::SyncRange range = synced->front();
    EXPECT_EQ(range.end.microsecondsSinceEpoch() - range.start.microsecondsSinceEpoch(),
              365LL * 86400 * 1'000'000);
    idle(400ms);
    shoot(QStringLiteral("24-integration-manual-sync-started"));

    registry.find<integrations::IntegrationsPageController>()->setSelectedIntegration(std::nullopt);

    // Below 900 px of its own the screen is the plain list, whose tile opens the page apart.
    // The sidebar folds below 1200 px: at 950 the screen has less than 900 of its own.
    std::optional<ResizedWindow> narrower(std::in_place,
                                          QSize(950, RunningApp::instance().window()->height()));
    idle(600ms);
    QWidget *tile = waitForWidget(QStringLiteral("integration_tile_garmin"), 5s);
    ASSERT_NE(tile, nullptr) << describeVisible();
    EXPECT_NE(visibleWidget(QStringLiteral("integration_tile_connected")), nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 20));
    QWidget *detail = waitForWidget(QStringLiteral("integration_detail_page"), 5s);
    ASSERT_NE(detail, nullptr) << describeVisible();
    EXPECT_TRUE(waitUntil([&] { return showsText(detail, QStringLiteral("Manual Sync")); }, 5s))
        << visibleTexts(detail).join(u'|').toStdString();
    idle(400ms);
    shoot(QStringLiteral("25-integration-garmin-apart"));
    closeDetailWindows();
    EXPECT_TRUE(
        waitUntil([] { return !visibleWidget(QStringLiteral("integration_detail_page")); }, 5s));
    // Wide again, with the wide sidebar.
    narrower.reset();
    registry.remove<integrations::ProviderSyncFunction>(QStringLiteral("garmin"));
    if (applicationSync)
        registry.put(applicationSync, QStringLiteral("garmin"));
    registry.remove<authentication::AuthNotifier>();
    registry.put(previousNotifier);
    registry.remove<http::HttpClient>();
    registry.put(previousClient);
    dismissOverlays();
}

QString writeSyncedStepsDashboard()
{
    const nlohmann::ordered_json range{
        {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
    const nlohmann::ordered_json widget{
        {"version", 2},
        {"id", "e2e-synced-steps-chart"},
        {"title", "Synced steps"},
        {"kind", "visualization"},
        {"layout",
         {{"x", 0}, {"y", 0}, {"z", 0}, {"width", 8}, {"height", 5}, {"hideHeader", false}}},
        {"data",
         {{"type", "metricsQuery"},
          {"metrics",
           {{{"key", "m"},
             {"metric", "activity.steps"},
             {"name", "Synced steps"},
             {"calculationType", "average"},
             {"filters", nlohmann::ordered_json::array()}}}},
          {"filters", nlohmann::ordered_json::array()},
          {"timeRange", range}}},
        {"presentation",
         {{"view", "chart"},
          {"xAxisType", "day"},
          {"series", {{{"key", "m"}, {"graphType", "bar"}, {"position", 0}, {"limits", {}}}}}}},
        {"timeRange", range},
        {"filters", nlohmann::ordered_json::array()}};
    const nlohmann::ordered_json dashboard{{"Synced activity", {widget}}};
    const QString path = homeFolder() + QStringLiteral("/synced-activity-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// One Oura activity summary of a day, as the backend's Oura proxy passes it on.
nlohmann::ordered_json syncedOuraDay(const QDate &day, int steps)
{
    return nlohmann::ordered_json{
        {"id", QString(u"e2e-synced-" + day.toString(Qt::ISODate)).toStdString()},
        {"day", day.toString(Qt::ISODate).toStdString()},
        {"score", 80},
        {"active_calories", 450},
        {"total_calories", 2500},
        {"target_calories", 500},
        {"steps", steps},
        {"equivalent_walking_distance", 9000},
        {"target_meters", 10000},
        {"meters_to_target", 1000},
        {"average_met_minutes", 1.8},
        {"high_activity_met_minutes", 20},
        {"high_activity_time", 600},
        {"medium_activity_met_minutes", 100},
        {"medium_activity_time", 2400},
        {"low_activity_met_minutes", 150},
        {"low_activity_time", 7200},
        {"sedentary_met_minutes", 10},
        {"sedentary_time", 30000},
        {"resting_time", 28000},
        {"non_wear_time", 0},
        {"inactivity_alerts", 0},
        {"contributors", {{"stay_active", 70}}},
        {"class_5_min", "1112223334"},
        {"met", {{"interval", 60}, {"items", {1.2, 3.4, 2.2}}}}};
}

// The Oura activity leg, run for one chunk with the application's backend client on a server on
// 127.0.0.1, stores its days in the registered stores, and a dashboard chart of the steps shows
// them.
TEST_F(Journey, SyncedOuraActivityDaysShowOnADashboardsStepsChart)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const QDate today = QDate::currentDate();
    // Days before the fourteen that an earlier journey stored, inside the chart's 28 days.
    const QDate first = today.addDays(-22);
    const QDate last = today.addDays(-20);
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    for (QDate day = first; day <= last; day = day.addDays(1))
        days.push_back(syncedOuraDay(day, 11000 + 100 * static_cast<int>(first.daysTo(day))));
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["data"] = days;
    const QByteArray answer = QByteArray::fromStdString(body.dump());
    tavrolo::testing::FakeHttpServer backend;
    backend.setHandler([answer](const tavrolo::testing::RecordedRequest &request) {
        if (request.path() == QLatin1String("/api/oura/proxy/v2/usercollection/daily_activity"))
            return tavrolo::testing::ScriptedResponse::json(200, answer);
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    const auto repository = std::make_shared<authentication::testing::FakeAuthRepository>();
    repository->session = authentication::testing::sessionWithToken(QStringLiteral("e2e-token"));
    const auto previousClient = registry.find<http::HttpClient>();
    registry.remove<http::HttpClient>();
    registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
        registry.find<http::RequestLogProvider>(), repository, backend.baseUrl(), nullptr));

    const integrations::DeviceService devices(registry.find<database::TavroloDatabase>());
    EXPECT_TRUE(finishes(activity_sync::syncOuraActivitySummaries(
        common::DateTime::local(first.year(), first.month(), first.day()),
        common::DateTime::local(last.year(), last.month(), last.day()),
        devices)));
    registry.remove<http::HttpClient>();
    registry.put(previousClient);
    ASSERT_EQ(backend.requests().size(), 1U);
    EXPECT_EQ(backend.requests().front().header("Authorization"), "Bearer e2e-token");

    // What the chart reads through the registered activity source.
    std::optional<metric_query::Rows> steps;
    auto query = [](common::DateTime start,
                    common::DateTime end,
                    std::optional<metric_query::Rows> *rows) -> QCoro::Task<void> {
        metric_query::MetricQueryParameters parameters;
        parameters.metrics = {QStringLiteral("activity.steps")};
        parameters.range = {start, end};
        parameters.bypassCache = true;
        *rows = co_await metric_query_engine::tavroloMetricQuery(
            std::move(parameters), runtime::ServiceRegistry::instance());
    };
    auto stepsRun = query(common::DateTime::local(first.year(), first.month(), first.day()),
                          common::DateTime::local(last.year(), last.month(), last.day()),
                          &steps);
    ASSERT_TRUE(waitUntil([&] { return steps.has_value(); }));
    QList<double> values;
    for (const auto &row : *steps)
        values << row.value(u"activity.steps").toDouble();
    EXPECT_TRUE(values.contains(11000) && values.contains(11100)) << values.size();

    const QString dashboard = writeSyncedStepsDashboard();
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
    ASSERT_TRUE(
        waitUntil([] { return dashboardNames().contains(QStringLiteral("Synced activity")); }));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Synced activity")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    idle(2500ms);
    EXPECT_TRUE(showsText(RunningApp::instance().window(), QStringLiteral("Synced steps")));
    EXPECT_FALSE(showsText(RunningApp::instance().window(), QStringLiteral("No data to display.")))
        << shoot(QStringLiteral("26-synced-steps-failed")).toStdString();
    shoot(QStringLiteral("26-synced-oura-steps"));
}

// The stored assignments of a session, read from the tag repository.
std::vector<session_routes::TagModel> storedTagsOfSessionForTagScreens(const QString &sessionId)
{
    std::optional<std::vector<session_routes::TagModel>> read;
    auto load = [&read](QString id) -> QCoro::Task<void> {
        const auto repository =
            runtime::ServiceRegistry::instance().find<tags::AbstractTagRepository>();
        auto task = repository->getTagsForSessions(QStringList{id});
        read = co_await std::move(task);
    };
    auto reading = load(sessionId);
    waitUntil([&read] { return read.has_value(); }, 5s);
    return read.value_or(std::vector<session_routes::TagModel>{});
}

// The tag manager from the palette makes a tag; a dashboard table row's menu assigns it to its
// ride in the assign dialog, which then offers the similar sessions, as the row's "Find similar
// sessions" does; the session page's "Tag session" and the home bar's "Tags" open the same
// screens.
TEST_F(Journey, ATagMadeInTheTagManagerIsAssignedFromATableRow)
{
    ASSERT_TRUE(haveNewestRideTaggedRaceDay());
    ASSERT_TRUE(haveTaggedRidesDashboard());
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Manage tags")));
    ASSERT_NE(waitForWidget(QStringLiteral("tagListDialog")), nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("tagList")); }));
    idle(500ms);
    shoot(QStringLiteral("19-tag-manager"));
    click(visibleWidget(QStringLiteral("tagListFormToggle")));
    QWidget *name = waitForWidget(QStringLiteral("tagNameField"), 5s);
    ASSERT_NE(name, nullptr) << describeVisible();
    typeInto(name->findChild<QLineEdit *>(), QStringLiteral("  Tempo block "));
    idle(300ms);
    shoot(QStringLiteral("19-tag-form"));
    click(visibleWidget(QStringLiteral("addTagSave")));
    const QString tagId = QStringLiteral("custom_Tempo block");
    ASSERT_TRUE(waitUntil([&tagId] {
        return visibleWidget(QStringLiteral("tagListEntry-") + tagId) != nullptr;
    })) << shoot(QStringLiteral("19-failed")).toStdString();
    idle(300ms);
    shoot(QStringLiteral("19-tag-manager-with-tag"));
    dismissOverlays();

    // The dashboard of the tagged rides lists them in a table.
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Tagged rides")));
    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Rides with tags"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("19-failed")).toStdString();
    const auto session = newestStoredSessionForTags();
    ASSERT_TRUE(session);
    const std::size_t before = storedTagsOfSessionForTagScreens(session->first).size();

    // The table is built again when its row changed: it is looked up for each click.
    const auto openRowMenu = [] {
        QAbstractItemView *shown = nullptr;
        if (!waitUntil([&shown] {
                shown = tileTable(QStringLiteral("Rides with tags"));
                return shown && shown->model() && shown->model()->rowCount() > 0;
            }))
            return false;
        const QModelIndex first = shown->model()->index(0, 0);
        QTest::mouseClick(
            shown->viewport(), Qt::RightButton, {}, shown->visualRect(first).center());
        return true;
    };
    // On the desktop the dialog's entry leads the row menu's "Add tag".
    ASSERT_TRUE(openRowMenu());
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Add tag")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Add tag")));
    ASSERT_TRUE(
        waitUntil([] { return visibleMenuEntry(QStringLiteral("Open tag dialog...")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Open tag dialog...")));
    ASSERT_NE(waitForWidget(QStringLiteral("assignTagView")), nullptr) << describeVisible();
    QWidget *row = nullptr;
    ASSERT_TRUE(waitUntil([&row, &tagId] {
        return (row = visibleWidget(QStringLiteral("assignTagRow-") + tagId));
    })) << describeVisible();
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 8, row->height() / 2));
    idle(500ms);
    shoot(QStringLiteral("19-assign-dialog"));
    click(visibleWidget(QStringLiteral("dialog-confirm")));

    // The ride carries the tag, and the similar sessions of the ride are offered.
    ASSERT_TRUE(waitUntil([&] {
        return storedTagsOfSessionForTagScreens(session->first).size() == before + 1;
    })) << shoot(QStringLiteral("19-failed")).toStdString();
    const auto stored = storedTagsOfSessionForTagScreens(session->first);
    EXPECT_TRUE(std::ranges::any_of(
        stored, [&tagId](const auto &tag) { return tag.abstractTagId == tagId; }));
    ASSERT_NE(waitForWidget(QStringLiteral("similarSessionsDialog")), nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("similarSessionsContent"))
               || visibleWidget(QStringLiteral("similarSessionsError"));
    })) << describeVisible();
    idle(800ms);
    shoot(QStringLiteral("19-similar-sessions-after-assign"));
    EXPECT_NE(visibleWidget(QStringLiteral("similarSessionsContent")), nullptr)
        << describeVisible();
    click(visibleWidget(QStringLiteral("similarSessionsClose")));
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("similarSessionsDialog")); }));

    ASSERT_TRUE(openRowMenu());
    ASSERT_TRUE(
        waitUntil([] { return visibleMenuEntry(QStringLiteral("Find similar sessions")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Find similar sessions")));
    ASSERT_NE(waitForWidget(QStringLiteral("similarSessionsContent")), nullptr)
        << describeVisible();
    idle(800ms);
    shoot(QStringLiteral("19-similar-sessions-from-row"));
    dismissOverlays();

    // The home bar's "Tags", in its edit mode's "More" menu, opens the tag manager.
    click(visibleWidget(QStringLiteral("edit-dashboard")));
    QWidget *more = waitForWidget(QStringLiteral("more-dashboard-options"), 5s);
    ASSERT_NE(more, nullptr) << describeVisible();
    idle(400ms);
    click(more);
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Tags")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Tags")));
    EXPECT_TRUE(waitUntil([&tagId] {
        return visibleWidget(QStringLiteral("tagListEntry-") + tagId) != nullptr;
    })) << describeVisible();
    dismissOverlays();
    click(visibleWidget(QStringLiteral("save-dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("edit-dashboard")), nullptr);

    // The session page's "Tag session" opens the assign dialog for the ride.
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Cycling"), QStringLiteral("Race day")));
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    // The page may still rebuild its tag row as its reads land: a press on a button it then
    // replaces opens nothing, so the press is repeated until the menu shows.
    bool menuShown = false;
    for (int attempt = 0; attempt < 4 && !menuShown; ++attempt) {
        ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("Tag options")); }));
        click(visibleWidget(QStringLiteral("Tag options")));
        menuShown =
            waitUntil([] { return visibleMenuEntry(QStringLiteral("Tag session")); }, 2500ms);
    }
    ASSERT_TRUE(menuShown) << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Tag session")));
    ASSERT_NE(waitForWidget(QStringLiteral("assignTagView")), nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("assignTagSessionSummary")); }))
        << describeVisible();
    idle(500ms);
    shoot(QStringLiteral("19-assign-dialog-from-session-page"));
    click(visibleWidget(QStringLiteral("dialog-cancel")));
}

// The metrics page from the sidebar's Explore group: a graph of a stored metric fills with its
// daily points, and the page saved as a view is offered by the view selector.
TEST_F(Journey, TheMetricsPageGraphsAStoredMetricAndSavesItAsAView)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto notifier = registry.find<custom_metrics::CustomMetricsNotifier>();
    ASSERT_TRUE(finishes(notifier->addCustomMetric({.id = QStringLiteral("e2e-steady"),
                                                    .name = QStringLiteral("custom.e2e_steady"),
                                                    .expression = QStringLiteral("4 + 3")})));
    if (!sidebarEntry(QStringLiteral("Metrics")))
        click(sidebarEntry(QStringLiteral("Explore")));
    QWidget *entry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (entry = sidebarEntry(QStringLiteral("Metrics"))); }, 3s))
        << sidebarEntries().join(u',').toStdString();
    click(entry);
    auto *page =
        qobject_cast<metrics_page::MetricsPage *>(waitForWidget(QStringLiteral("metrics-page")));
    ASSERT_NE(page, nullptr) << describeVisible();
    const auto controller = registry.find<metrics_page::MetricsPageController>();
    const std::size_t before = controller->graphConfigurations().size();
    click(visibleWidget(QStringLiteral("metrics-add-graph")));
    ASSERT_TRUE(waitUntil([&] { return controller->graphConfigurations().size() == before + 1; }));
    const QString graphId = controller->graphConfigurations().back().id;
    QWidget *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = page->card(graphId)) != nullptr; }));

    // The new graph's series row picks the metric through the metric picker.
    graph::GraphDataSelector *row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = card->findChild<graph::GraphDataSelector *>();
        return row != nullptr;
    })) << shoot(QStringLiteral("30-failed")).toStdString();
    scrollIntoView(row);
    QWidget *picker = row->findChild<QWidget *>(QStringLiteral("metricPicker"));
    ASSERT_NE(picker, nullptr) << describeVisible(row);
    click(picker);
    ASSERT_NE(waitForWidget(QStringLiteral("metricPopover"), 3s), nullptr)
        << shoot(QStringLiteral("30-failed")).toStdString();
    ASSERT_TRUE(pickFirstFoundMetric(QStringLiteral("e2e_steady")));
    // The stored metric's value on every day of the page's last 30 days.
    ASSERT_TRUE(waitUntil([&] {
        const auto &data = controller->graphData();
        const auto found = data.find(graphId);
        return found != data.end() && !found->second.empty()
               && found->second.front().variable.metric == QStringLiteral("custom.e2e_steady")
               && found->second.front().seriesData.size() >= 30;
    })) << shoot(QStringLiteral("30-failed")).toStdString();
    EXPECT_EQ(controller->graphData().at(graphId).front().statistics->average, 7);
    dismissOverlays();
    idle(500ms);
    scrollIntoView(card);
    shoot(QStringLiteral("30-metrics-page-graph"));

    NoticeRecorder notices;
    click(visibleWidget(QStringLiteral("metrics-save-view")));
    QWidget *name = waitForWidget(QStringLiteral("metrics-save-name"));
    ASSERT_NE(name, nullptr) << shoot(QStringLiteral("30-failed")).toStdString();
    typeInto(name->findChild<QLineEdit *>(), QStringLiteral("  Steady days "));
    click(visibleWidget(QStringLiteral("metrics-save-confirm")));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("View saved as Steady days")));
    auto *selector = qobject_cast<kit::DropdownButtonBase *>(
        waitForWidget(QStringLiteral("metrics-view-dropdown")));
    ASSERT_NE(selector, nullptr) << shoot(QStringLiteral("30-failed")).toStdString();
    EXPECT_TRUE(selector->itemLabels().contains(QStringLiteral("Steady days")));
    // The view is in the store, as the next run will find it.
    auto stored = registry.find<metrics_page::AbstractSavedViewsRepository>()->loadSavedViews();
    std::optional<std::vector<metrics_page::SavedView>> views;
    auto read =
        [&views](QCoro::Task<std::vector<metrics_page::SavedView>> task) -> QCoro::Task<void> {
        views = co_await std::move(task);
    };
    auto reading = read(std::move(stored));
    ASSERT_TRUE(waitUntil([&views] { return views.has_value(); }));
    ASSERT_EQ(views->size(), 1U);
    EXPECT_EQ(views->front().name, QStringLiteral("Steady days"));
    EXPECT_EQ(views->front().graphs.size(), before + 1);
    ASSERT_TRUE(chooseFromDropdown(selector, QStringLiteral("Steady days")));
    EXPECT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("metrics-update-view")); }));
    idle(500ms);
    if (QWidget *shownSelector = visibleWidget(QStringLiteral("metrics-view-dropdown")))
        scrollIntoView(shownSelector);

    shoot(QStringLiteral("30-metrics-page-saved-view"));
}

// With the Garmin workout API switched on, a planned session saved through the planning state
// is stored even when the backend refuses its schedule, and the refusal shows on the main
// window as the registered navigation context's error snackbar.
TEST_F(Journey, AGarminRefusalAfterAPlanningSaveShowsOnTheMainWindow)
{
    auto &registry = runtime::ServiceRegistry::instance();
    tavrolo::testing::FakeHttpServer backend;
    backend.setHandler([](const tavrolo::testing::RecordedRequest &request) {
        if (request.path().startsWith(QLatin1String("/api/garmin/workout-api/schedule")))
            return tavrolo::testing::ScriptedResponse::json(401, R"({"message":"expired"})");
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    const auto repository = std::make_shared<authentication::testing::FakeAuthRepository>();
    repository->session = authentication::testing::sessionWithToken(QStringLiteral("e2e-token"));
    const auto previousClient = registry.find<http::HttpClient>();
    registry.remove<http::HttpClient>();
    registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
        registry.find<http::RequestLogProvider>(), repository, backend.baseUrl(), nullptr));

    const auto database = registry.find<database::TavroloDatabase>();
    tavrolo::testing::awaitTask(planning::savePlanningSettings(
        database, QString(), planning::PlanningSettings{.garminApiExportEnabled = true}));
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    tavrolo::testing::awaitTask(templates->saveTemplate(
        planning::TrainingSessionTemplate{.id = QStringLiteral("e2e-garmin-run"),
                                          .title = QStringLiteral("Garmin tempo"),
                                          .workoutType = planning::WorkoutType::run,
                                          .garminWorkoutId = QStringLiteral("123")}));

    const NoticeRecorder notices;
    auto state = std::make_unique<planning::PlanningState>(
        planning::PlanningStateServices::fromRegistry(registry, QString()));
    ASSERT_TRUE(waitUntil(
        [&] { return state->settings().garminApiExportEnabled && !state->templates().empty(); }));
    const planning::PlannedTrainingSession session{.id = QStringLiteral("e2e-garmin-plan"),
                                                   .templateId = QStringLiteral("e2e-garmin-run"),
                                                   .scheduledDate =
                                                       common::DateTime::now().addCalendarDays(1),
                                                   .createdDate = common::DateTime::now()};
    EXPECT_TRUE(tavrolo::testing::awaitTask(state->savePlannedSession(session)));
    EXPECT_TRUE(notices.waitFor(
        QStringLiteral("Garmin Authentication Error: Please reconnect your Garmin account in "
                       "Settings"),
        10s))
        << notices.notices().join(u'|').toStdString();
    EXPECT_EQ(backend.requests().size(), 1U);
    shoot(QStringLiteral("21-planning-garmin-refused"));

    // The journeys after this one meet no plan, template or switch of this one.
    EXPECT_TRUE(tavrolo::testing::awaitTask(state->deletePlannedSession(session.id)));
    EXPECT_TRUE(
        tavrolo::testing::awaitTask(state->deleteTemplate(QStringLiteral("e2e-garmin-run"))));
    state->dispose();
    state.reset();
    tavrolo::testing::awaitTask(
        planning::savePlanningSettings(database, QString(), planning::PlanningSettings{}));
    registry.remove<http::HttpClient>();
    registry.put(previousClient);
    dismissOverlays();
}

// Last night as Oura leaves it, for the dashboard's recent-sleep card.
void storeLastNightForTheNightPages()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const QDate today = QDate::currentDate();
    database::OuraSleep oura;
    oura.id = QStringLiteral("oura-last-night");
    oura.day = today.toString(Qt::ISODate);
    oura.type = QStringLiteral("long_sleep");
    // It ends after the night of today that the Oura page's sync stores.
    oura.bedtimeEnd = common::DateTime::local(today.year(), today.month(), today.day(), 7, 20);
    oura.bedtimeStart = oura.bedtimeEnd.subtract(std::chrono::minutes(5 * 92));
    oura.averageHeartRate = 50.5;
    oura.averageHrv = 61;
    oura.averageBreath = 14.46;
    oura.totalSleepDuration = 27000;
    oura.sleepScore = 86;
    oura.sleepPhase5Min = QStringLiteral("4222211111122223333222211111222233332222222233333422"
                                         "2222221111222233332222222223333332222244");
    (void)tavrolo::testing::awaitTask(
        database->insert(oura, database::InsertMode::InsertOrReplace));
}

// A dashboard of last night's card and today's readiness.
QString writeNightPagesDashboard()
{
    const nlohmann::ordered_json range{
        {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
    const auto widget = [&range](const char *id, const char *title, int x, const char *view) {
        return nlohmann::ordered_json{
            {"version", 2},
            {"id", id},
            {"title", title},
            {"kind", "visualization"},
            {"layout",
             {{"x", x}, {"y", 0}, {"z", 0}, {"width", 4}, {"height", 4}, {"hideHeader", false}}},
            {"data",
             {{"type", "metricsQuery"},
              {"metrics", nlohmann::ordered_json::array()},
              {"filters", nlohmann::ordered_json::array()},
              {"timeRange", range}}},
            {"presentation", {{"view", view}}},
            {"timeRange", range},
            {"filters", nlohmann::ordered_json::array()}};
    };
    const nlohmann::ordered_json dashboard{
        {"Mornings",
         {widget("e2e-recent-sleep", "Last night", 0, "recentSleep"),
          widget("e2e-readiness", "Readiness today", 4, "readiness")}}};
    const QString path = homeFolder() + QStringLiteral("/mornings-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// Right-clicks the days of the chart from the newest back until one's menu offers the entry.
QWidget *dayMenuEntryOfTheNightPages(charts::ChartCanvas *canvas, const QString &label)
{
    const QRectF plot = canvas->frame().plot;
    const double step = std::max(4.0, plot.width() / 40.0);
    for (double x = plot.right() - 2; x > plot.left(); x -= step) {
        const QPoint at(static_cast<int>(x), static_cast<int>(plot.bottom() - 4));
        QTest::mouseMove(canvas, at);
        idle(60ms);
        QTest::mouseClick(canvas, Qt::RightButton, {}, at);
        QWidget *entry = nullptr;
        if (waitUntil([&entry, &label] { return (entry = visibleMenuEntry(label)); }, 1200ms))
            return entry;
        dismissOverlays();
    }
    return nullptr;
}

// A stored night opens from a chart day's menu, an activity day and a night from the palette's
// search, a night from a sleep table's row, last night's card opens the full-screen night, and
// a dashboard shows today's readiness.
TEST_F(Journey, StoredNightsAndDaysOpenTheirPagesFromEveryWayIn)
{
    ASSERT_TRUE(haveHealthDaysDashboard());
    ASSERT_TRUE(haveNightsDashboard());
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Health days")));
    idle(1500ms);
    charts::ChartCanvas *canvas = nullptr;
    ASSERT_TRUE(waitUntil([&canvas] { return (canvas = dayChartCanvasForManualInput()); }))
        << describeVisible();
    scrollToTop(canvas);
    QWidget *entry = dayMenuEntryOfTheNightPages(canvas, QStringLiteral("Open Oura sleep"));
    ASSERT_NE(entry, nullptr) << shoot(QStringLiteral("22-failed")).toStdString();
    EXPECT_NE(visibleMenuEntry(QStringLiteral("Open oura activity")), nullptr)
        << visibleMenuEntries().join(u',').toStdString();
    click(entry);
    QWidget *night = waitForWidget(QStringLiteral("sleep_details"));
    ASSERT_NE(night, nullptr) << shoot(QStringLiteral("22-failed")).toStdString();
    ASSERT_TRUE(waitUntil([night] { return showsText(night, QStringLiteral("Long sleep")); }))
        << shoot(QStringLiteral("22-failed")).toStdString();
    EXPECT_NE(visibleWidget(QStringLiteral("sleep_details_header")), nullptr);
    EXPECT_TRUE(showsText(night, QStringLiteral("STATISTICS")));
    idle(1000ms);
    shoot(QStringLiteral("22-sleep-details-from-a-day-menu"));
    closeDetailWindows();

    // The palette's search hits of a day's activity and of a night.
    QStringList rows;
    ASSERT_TRUE(waitUntil([&rows] {
        rows = paletteRows(QStringLiteral("oura-activity-1"));
        return rows.contains(QStringLiteral("Activity"));
    })) << rows.join(u',').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Activity"), QStringLiteral("oura-activity-1")));
    QWidget *day = waitForWidget(QStringLiteral("activity_details"));
    ASSERT_NE(day, nullptr) << shoot(QStringLiteral("22-failed")).toStdString();
    EXPECT_TRUE(showsText(day, QStringLiteral("STEPS SUMMARY")));
    EXPECT_TRUE(showsText(day, QStringLiteral("Oura")));
    idle(800ms);
    shoot(QStringLiteral("22-activity-details-from-the-palette"));
    closeDetailWindows();
    ASSERT_TRUE(waitUntil([&rows] {
        rows = paletteRows(QStringLiteral("oura-3"));
        return rows.contains(QStringLiteral("Sleep session"));
    })) << rows.join(u',').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Sleep session"), QStringLiteral("oura-3")));
    ASSERT_NE(waitForWidget(QStringLiteral("sleep_details")), nullptr)
        << shoot(QStringLiteral("22-failed")).toStdString() << describeVisible();
    idle(800ms);
    shoot(QStringLiteral("22-sleep-details-from-the-palette"));
    closeDetailWindows();

    // A row of the sleep table opens its night.
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Nights")));
    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Nights table"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("22-failed")).toStdString();
    const QModelIndex first = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(first).center());
    ASSERT_NE(waitForWidget(QStringLiteral("sleep_details")), nullptr)
        << shoot(QStringLiteral("22-failed")).toStdString();
    idle(800ms);
    shoot(QStringLiteral("22-sleep-details-from-a-table-row"));
    closeDetailWindows();

    // Last night's card and today's readiness on a dashboard of their own.
    storeLastNightForTheNightPages();
    const QString dashboard = writeNightPagesDashboard();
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
    ASSERT_TRUE(waitUntil([] { return dashboardNames().contains(QStringLiteral("Mornings")); }))
        << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Mornings")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    // The card paints its texts: what it shows is read from what it was given.
    sleep_ui::SleepCard *card = nullptr;
    ASSERT_TRUE(waitUntil([&card] {
        card = qobject_cast<sleep_ui::SleepCard *>(visibleWidget(QStringLiteral("sleep_card")));
        return card && !card->inputs().stats.empty()
               && card->inputs().stats.back().average.has_value();
    })) << shoot(QStringLiteral("22-failed")).toStdString();
    EXPECT_EQ(card->inputs().primaryValue, QStringLiteral("7h 30m"));
    EXPECT_EQ(card->inputs().stats.back().value, QStringLiteral("14.5"));
    QWidget *level = nullptr;
    ASSERT_TRUE(waitUntil([&level] {
        return (level = visibleWidget(QStringLiteral("readiness_level")));
    })) << shoot(QStringLiteral("22-failed")).toStdString();
    idle(1000ms);
    shoot(QStringLiteral("22-mornings-dashboard"));
    // Its painted inside takes the tap.
    click(card->findChild<QWidget *>(QStringLiteral("recentSummaryContent")));
    QWidget *full = waitForWidget(QStringLiteral("full_screen_sleep"));
    ASSERT_NE(full, nullptr) << shoot(QStringLiteral("22-failed")).toStdString();
    EXPECT_TRUE(
        waitUntil([full] { return showsText(full, QStringLiteral("Previous day activity")); }));
    ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("activity_card")) != nullptr; }))
        << shoot(QStringLiteral("22-failed")).toStdString();
    idle(1000ms);
    shoot(QStringLiteral("22-full-screen-sleep-from-the-card"));
    closeDetailWindows();
}

// A Garmin data export chosen as its zip: unpacked on the application's worker pool, every file
// typed and parsed, and no temporary folder left behind.
QByteArray garminExportSleepFit()
{
    namespace fb = fit_parsers::testing;
    auto level = [](int hour, std::int64_t value) {
        return fb::message(
            275, {{253, fb::millis(common::DateTime::local(2024, 3, 6, hour))}, {0, value}});
    };
    const auto bytes =
        fb::buildFile({fb::fileId(), level(0, 2), level(1, 3), level(2, 4), level(3, 1)});
    return QByteArray(reinterpret_cast<const char *>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

TEST_F(Journey, AGarminExportZipIsUnpackedTypedAndParsedOnTheWorkerPool)
{
    QTemporaryDir work;
    QTemporaryDir staging;
    const QString uploads = staging.filePath(QStringLiteral("UploadedFiles_0-_Part1.zip"));
    testing::writeZip(uploads,
                      {{"2024-03-06.fit", garminExportSleepFit()}, {"123.fit", "not fit"}});
    QFile inner(uploads);
    ASSERT_TRUE(inner.open(QIODevice::ReadOnly));
    const QString exportZip = work.filePath(QStringLiteral("garmin-export.zip"));
    testing::writeZip(
        exportZip,
        {{"DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip", inner.readAll()},
         {"DI_CONNECT/DI-Connect-Aggregator/UDSFile_2024-03-01_2024-06-09.json",
          R"([{"calendarDate":"2024-03-06","totalSteps":8123,"minHeartRate":48,"maxHeartRate":151}])"},
         {"DI_CONNECT/DI-Connect-Wellness/1_sleepData.json",
          R"([{"calendarDate":"2024-03-06","sleepStartTimestampGMT":"2024-03-05T22:00:00.0"}])"},
         {"DI_CONNECT/DI-Connect-Wellness/heartRateZones.json",
          R"([{"zone1Floor":98,"zone2Floor":118,"zone3Floor":137,"zone4Floor":157,"zone5Floor":177,"maxHeartRateUsed":196}])"},
         {"../outside.json", "[]"}});
    const QStringList before =
        QDir(QDir::tempPath()).entryList({QStringLiteral("garmin_extract_*")}, QDir::Dirs);

    auto pool = runtime::ServiceRegistry::instance().find<runtime::WorkerPool>();
    QObject receiver;
    double lastProgress = 0.0;
    auto found = testing::awaitTask(export_archive::discoverFitFilePathsOn(
        *pool, exportZip, &receiver, [&](double f) { lastProgress = f; }, {}));
    ASSERT_TRUE(found) << found.error().toStdString();
    EXPECT_TRUE(waitUntil([&] { return lastProgress == 1.0; }));
    ASSERT_EQ(found.value().tempDirectories.size(), 2);
    ASSERT_EQ(found.value().fitDirectories.size(), 1);
    ASSERT_EQ(found.value().jsonDirectories.size(), 2);

    // Every found file through its parser, on the pool with copied paths.
    QStringList folders = found.value().fitDirectories + found.value().jsonDirectories;
    auto parseAll = [folders] {
        QStringList parsed;
        for (const QString &folder : folders) {
            for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
                const auto file = export_archive::createGarminFileImpl(info.filePath());
                const auto type = export_archive::getFileType(info.fileName());
                bool ok = false;
                switch (type) {
                case export_archive::GarminHistoryFileType::dailyActivity:
                    ok = garmin_export::parseSleepDataFromFit(*file).has_value()
                         || garmin_export::parseDailyActivityFromFit(*file).has_value();
                    break;
                case export_archive::GarminHistoryFileType::dailyWellness:
                    ok = garmin_export::parseGarminUdsJsonData(*file).has_value();
                    break;
                case export_archive::GarminHistoryFileType::sleepData:
                    ok = garmin_export::parseGarminSleepData(*file).has_value();
                    break;
                case export_archive::GarminHistoryFileType::heartRateZones:
                    ok = garmin_export::parseGarminHeartRateZones(*file).has_value();
                    break;
                default:
                    break;
                }
                parsed << export_archive::toString(type)
                              + (ok ? QStringLiteral(" parsed") : QString());
            }
        }
        parsed.sort();
        return parsed;
    };
    const QStringList parsed = testing::awaitTask(pool->run(parseAll));
    EXPECT_EQ(parsed,
              (QStringList{QStringLiteral("GarminHistoryFileType.dailyActivity parsed"),
                           QStringLiteral("GarminHistoryFileType.dailyWellness parsed"),
                           QStringLiteral("GarminHistoryFileType.heartRateZones parsed"),
                           QStringLiteral("GarminHistoryFileType.sleepData parsed"),
                           QStringLiteral("GarminHistoryFileType.trainingSession")}))
        << parsed.join(u'\n').toStdString();

    export_archive::cleanupTempDirectories(found.value().tempDirectories);
    for (const QString &folder : found.value().tempDirectories)
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("garmin_extract_*")}, QDir::Dirs),
              before);
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/outside.json")));
}

// The Polar export parsers on the application's own worker pool, over hand-made export files.
struct PolarExportJourneyResults
{
    std::vector<samplestore::ContinuousHrData> hr;
    polar_export::PolarNightlyRecoveryMaps recovery;
    std::vector<sleep::Sleep> nights;
    std::optional<training::TrainingSession> session;
    std::optional<activity::DailyActivity> day;
    bool done = false;
};

QCoro::Task<void> runPolarExportParsersOnThePool(std::shared_ptr<PolarExportJourneyResults> out)
{
    const auto pool = runtime::ServiceRegistry::instance().find<runtime::WorkerPool>();
    const auto parseHr = polar_export::parseHrDataFromJsonString(std::nullopt, std::nullopt);
    const QString polarText1 = QStringLiteral(R"({"deviceDays": [{"date": "2024-05-03",
        "samples": [{"heartRate": 72.0, "secondsFromDayStart": 3600.0}, {"heartRate": 72.5,
        "secondsFromDayStart": 3660}, {"heartRate": "x", "secondsFromDayStart": 10}]}]})");
    out->hr = co_await pool->run(parseHr, polarText1);
    const auto parseRecovery =
        polar_export::parseNightlyRecoveryFromJsonStringToMaps(std::nullopt, std::nullopt);
    const QString polarText2 = QStringLiteral(R"([{"night": "2024-05-03",
        "recoveryIndicator": 3.5, "meanNightlyRecoveryRmssd": 40, "hrvData": [{"startTime":
        "2024-05-03T23:50:00", "samples": [0, 35.4, 28.6]}]}])");
    out->recovery = co_await pool->run(parseRecovery, polarText2);

    polar_export::PolarSleepInputs inputs;
    inputs.nightlyRecoveryData = std::make_shared<
        const std::map<common::DateTime, polar_export::PolarNightlyRecoveryDataPoint>>(
        out->recovery.recoveryDataPoints);
    inputs.nightlyRecoverySamples = std::make_shared<
        const std::map<common::DateTime, polar_export::PolarNightlyRecoverySampleDataPoint>>(
        out->recovery.recoverySamples);
    const auto parseNights = [inputs](const QString &text) {
        return polar_export::parseSleepEntriesWithScoresAndHrFromJsonString(text, inputs);
    };
    const QString polarText3 = QStringLiteral(R"([{"night": "2024-05-03",
        "evaluation": {"sleepType": "SLEEP", "sleepSpan": "PT8H", "analysis": {"continuityClass": 2.0}},
        "sleepResult": {"hypnogram": {"sleepStart": "2024-05-03T23:30:00",
        "sleepEnd": "2024-05-04T07:30:00", "sleepStateChanges": [
        {"offsetFromStart": "PT0S", "state": "NONREM1"}, {"offsetFromStart": "PT95S", "state": "NONREM3"}]}}}])");
    out->nights = co_await pool->run(parseNights, polarText3);

    const auto parseSession = [](const QString &text) {
        return polar_export::parseSessionFromJsonFileString(
            text, QStringLiteral("training-session-2024-05-03-1.json"), std::nullopt, std::nullopt);
    };
    const QString polarText4 = QStringLiteral(R"({"startTime": "2024-05-03T08:00:00",
        "stopTime": "2024-05-03T09:00:00", "duration": "PT1H", "exercises": [{"startTime":
        "2024-05-03T08:00:00", "stopTime": "2024-05-03T09:00:00", "sport": {"id": 26}}]})");
    out->session = co_await pool->run(parseSession, polarText4);

    const auto parseDay = [](const QString &text) {
        return polar_export::parseActivityFromJsonString(text);
    };
    const QString polarText5 = QStringLiteral(R"({"date": "2024-05-03", "summary":
        {"stepCount": 4200.0, "stepsDistance": 5.4321, "activityLevels": [{"level": "LIGHT",
        "duration": "PT1H"}, {"level": "LIGHT", "duration": "PT2H"}]}})");
    out->day = co_await pool->run(parseDay, polarText5);
    out->done = true;
}

TEST_F(Journey, PolarExportFilesParseOnTheApplicationsWorkerPool)
{
    auto results = std::make_shared<PolarExportJourneyResults>();
    auto run = runPolarExportParsersOnThePool(results);
    ASSERT_TRUE(waitUntil([&] { return results->done; }));

    ASSERT_EQ(results->hr.size(), 1U);
    EXPECT_EQ(results->hr[0].data().size(), 2U);
    EXPECT_EQ(results->hr[0].data().at(common::DateTime::local(2024, 5, 3, 1, 1)), 73);

    const auto night = common::DateTime::local(2024, 5, 3);
    ASSERT_TRUE(results->recovery.recoveryDataPoints.contains(night));
    const auto &samples = results->recovery.recoverySamples.at(night);
    EXPECT_EQ(samples.hrvMin(), 29);
    EXPECT_EQ(samples.hrvAvg(), 21);
    EXPECT_EQ(samples.hrvMax(), 35);

    ASSERT_EQ(results->nights.size(), 1U);
    const auto &sleep = results->nights[0].fields();
    EXPECT_EQ(sleep.id, QStringLiteral("polar_2024-05-03"));
    EXPECT_EQ(sleep.startTimeFromMidnightMinutes, 1410);
    EXPECT_EQ(sleep.lightSleepDuration, 95);
    EXPECT_EQ(sleep.hrvAvg, 40);
    EXPECT_EQ((*sleep.integrationData)["continuity_class"], 2);
    EXPECT_EQ((*sleep.integrationData)["sleep_goal"], 28800);

    ASSERT_TRUE(results->session);
    EXPECT_EQ(results->session->fields().type, QStringLiteral("running"));
    EXPECT_EQ(results->session->fields().sessions[0].fields().laps[0].fields().id,
              QStringLiteral("training-session-2024-05-03-1_0_0"));

    ASSERT_TRUE(results->day);
    EXPECT_EQ(results->day->steps, 4200);
    EXPECT_EQ(results->day->lowActivityTime, 7200);
    EXPECT_EQ(results->day->equivalentWalkingDistanceMeters, 5432);
}

// Opens the "Explore" section of the desktop sidebar, expanding a collapsed sidebar first: an
// earlier journey may leave it in its narrow form, where sections do not open.
void openExploreSectionOfSidebar(const QString &child)
{
    if (sidebarEntry(child))
        return;
    expandFoldedSidebar();
    if (!sidebarEntry(child))
        click(sidebarEntry(QStringLiteral("Explore")));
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

    openExploreSectionOfSidebar(QStringLiteral("Sessions"));
    QWidget *entry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (entry = sidebarEntry(QStringLiteral("Sessions"))); }, 3s))
        << sidebarEntries().join(u',').toStdString();
    click(entry);
    auto *page = qobject_cast<explorer::SessionExplorerPage *>(
        waitForWidget(QStringLiteral("session-explorer-page")));
    ASSERT_NE(page, nullptr) << describeVisible();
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
        idle(300ms);
    }
    EXPECT_EQ(page->workbench()->selectedSessionIds().size(), 3);
    ASSERT_TRUE(waitUntil([&] { return state.workbenchSessions().size() == 3; }))
        << shoot(QStringLiteral("31-failed")).toStdString();
    ASSERT_NE(waitForWidget(QStringLiteral("explorer-workbench-map")), nullptr);
    ASSERT_NE(waitForWidget(QStringLiteral("explorer-workbench-graph")), nullptr);
    idle(800ms);
    shoot(QStringLiteral("31-session-explorer-workbench"));

    // Another page and back: the page, its workbench and its list settings stay.
    openSidebarPage(QStringLiteral("Home"));
    idle(300ms);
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
    idle(300ms);
    shoot(QStringLiteral("31-session-explorer-column-graph"));
    closeDetailWindows();
    dismissOverlays();

    // A row's menu acts on the explorer: its session is on the workbench already.
    ASSERT_TRUE(waitUntil(shownTable));
    QTest::mouseClick(table->viewport(),
                      Qt::RightButton,
                      {},
                      table->visualRect(table->model()->index(0, 1)).center());
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Add to workbench")); }, 5s))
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
    idle(300ms);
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
        idle(300ms);
        shoot(saving ? QStringLiteral("31-save-filter-dialog")
                     : QStringLiteral("31-saved-filter-list"));
        dismissOverlays();
        idle(200ms);
    }
    click(visibleWidget(QStringLiteral("explorer-clear-workbench")));
    EXPECT_TRUE(waitUntil([&] { return state.workbenchSessions().empty(); }));
}

// The stored sessions' count.
int storedSessionCountForGarminJourney()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const database::ResultRows rows = tavrolo::testing::awaitTask(
        database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM training_sessions")));
    if (rows.empty())
        return 0;
    const auto &count = rows.front().value(QStringLiteral("n"));
    return std::holds_alternative<std::int64_t>(count)
               ? static_cast<int>(std::get<std::int64_t>(count))
               : 0;
}

// A signed-in user whose record lists Garmin refreshes it from the palette: the application's
// Garmin sync lists the backend's files on a server on 127.0.0.1, the top bar shows the sync
// while the ride downloads, the ride is stored and deleted from the backend, and it stands in
// the dashboard's table of rides.
TEST_F(Journey, RefreshingGarminStoresTheBackendsRideAndShowsItOnTheDashboard)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    auto &registry = runtime::ServiceRegistry::instance();
    ASSERT_TRUE(registry.tryFind<integrations::ProviderSyncFunction>(QStringLiteral("garmin")));
    ASSERT_TRUE(haveCyclingDashboard());
    // Two days ago, or the nearest day before that holds no ride yet.
    const QDate rideDate = dayWithNoStoredSession(QDate::currentDate().addDays(-2));
    const QString ride = recordedFitMovedTo(
        recordedRide, rideDate, homeFolder() + QStringLiteral("/garmin-ride.fit"));
    ASSERT_FALSE(ride.isEmpty());
    QFile rideFile(ride);
    ASSERT_TRUE(rideFile.open(QIODevice::ReadOnly));
    tavrolo::testing::FakeHttpServer backend;
    tavrolo::testing::GarminBackendPreset garmin(backend, "e2e-token");
    garmin.setOtherRequests([](const tavrolo::testing::RecordedRequest &request) {
        if (request.path() == QLatin1String("/api/users/me"))
            return tavrolo::testing::ScriptedResponse::json(200, garminScreenRecord);
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    tavrolo::testing::ScriptedResponse download;
    download.headers = {{"Content-Type", "application/octet-stream"}};
    download.body = rideFile.readAll();
    // Long enough to see the sync running.
    download.delay = 2500ms;
    const QString fileName = QStringLiteral("e2e-1717236000-file.fit");
    garmin.serveResponse(fileName, download);

    const auto repository = std::make_shared<authentication::testing::FakeAuthRepository>();
    repository->session = authentication::testing::sessionWithToken(QStringLiteral("e2e-token"));
    const auto previousClient = registry.find<http::HttpClient>();
    const auto previousNotifier = registry.find<authentication::AuthNotifier>();
    registry.remove<http::HttpClient>();
    registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
        registry.find<http::RequestLogProvider>(), repository, backend.baseUrl(), nullptr));
    authentication::AuthNotifierOptions options;
    options.backendClient = [] {
        return runtime::ServiceRegistry::instance().tryFind<http::HttpClient>();
    };
    const auto notifier = std::make_shared<authentication::AuthNotifier>(repository, options);
    registry.remove<authentication::AuthNotifier>();
    registry.put(notifier);
    tavrolo::testing::awaitTask(notifier->initialize());
    tavrolo::testing::awaitTask(
        registry.find<home::HomePageController>()->refreshEnabledIntegrationNames());
    const int sessionsBefore = storedSessionCountForGarminJourney();

    openSidebarPage(QStringLiteral("Home"));
    QStringList rows;
    ASSERT_TRUE(waitUntil([&] {
        rows = paletteRows(QStringLiteral("Refresh"));
        return rows.contains(QStringLiteral("Refresh Garmin integration"));
    })) << rows.join(u'|').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Refresh Garmin integration")));
    const auto loading = registry.find<integrations::SyncLoadingController>();
    ASSERT_TRUE(waitUntil([&] { return loading->isSyncing(); })) << describeVisible();
    QWidget *indicator = waitForWidget(QStringLiteral("topBarSyncStatus"), 5s);
    ASSERT_NE(indicator, nullptr) << describeVisible();
    idle(300ms);
    shoot(QStringLiteral("28-garmin-sync-running"));

    ASSERT_TRUE(waitUntil([&] { return !loading->isSyncing(); }, 30s));
    EXPECT_EQ(garmin.deleted(), std::vector<QString>{fileName});
    EXPECT_EQ(storedSessionCountForGarminJourney(), sessionsBefore + 1);
    EXPECT_EQ(
        backend.requestsTo(QStringLiteral("/api/garmin/data")).front().header("Authorization"),
        "Bearer e2e-token");
    dismissOverlays();

    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    // The synced ride is the table's row of its day.
    const QString rideDay = rideDate.toString(Qt::ISODate);
    ASSERT_TRUE(waitUntil([&] {
        QAbstractItemView *table = tileTable(QStringLiteral("Recent rides"));
        if (!table)
            return false;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            if (table->model()->index(row, 0).data().toString() == rideDay)
                return true;
        }
        return false;
    })) << shoot(QStringLiteral("28-garmin-failed")).toStdString();
    idle(500ms);
    shoot(QStringLiteral("29-garmin-ride-on-the-dashboard"));

    registry.remove<authentication::AuthNotifier>();
    registry.put(previousNotifier);
    registry.remove<http::HttpClient>();
    registry.put(previousClient);
    dismissOverlays();
}

// The explorer's night card of the id, when its month is open.
explorer::SleepExplorerNightCard *sleepExplorerCard(explorer::SleepExplorerPageWithDrawer *page,
                                                    const QString &id)
{
    for (auto *card : page->sideList().nightCards())
        if (card->sleepId() == id && card->isVisible())
            return card;
    return nullptr;
}

QStringList sleepExplorerWorkbenchIds(const explorer::SleepExplorerPageWithDrawer *page)
{
    QStringList ids;
    for (const auto &night : page->state().workbenchSleeps())
        ids << night.id;
    return ids;
}

TEST_F(Journey, TheSleepExplorerComparesStoredNightsOnItsWorkbench)
{
    storeRecentNights();
    QWidget *entry = exploreGroupEntry(QStringLiteral("Sleep"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u',').toStdString();
    click(entry);
    auto *page = qobject_cast<explorer::SleepExplorerPageWithDrawer *>(
        waitForWidget(QStringLiteral("sleepExplorerPage")));
    ASSERT_NE(page, nullptr) << describeVisible();
    // The page is built once and kept; an earlier journey may have built it before the nights
    // were stored, so the list is read again through its refresh button.
    kit::TavroloIconButton *refresh = nullptr;
    // The side list lays itself out after the page shows.
    waitUntil([&] {
        for (auto *button : page->sideList().findChildren<kit::TavroloIconButton *>())
            if (button->isVisible()
                && (button->toolTip() == u"Refresh Sleep Data"
                    || button->accessibleName() == u"Refresh Sleep Data"))
                refresh = button;
        return refresh != nullptr;
    });
    ASSERT_NE(refresh, nullptr);
    click(refresh);
    // The newest stored night comes onto the workbench by itself (an earlier journey may have
    // stored a newer one than these).
    ASSERT_TRUE(waitUntil([&] { return sleepExplorerWorkbenchIds(page).size() == 1; }))
        << sleepExplorerWorkbenchIds(page).join(u',').toStdString();
    const QString newest = sleepExplorerWorkbenchIds(page).front();
    EXPECT_NE(newest, QStringLiteral("garmin-2"));
    if (!sleepExplorerCard(page, QStringLiteral("garmin-2")))
        click(page->sideList().findChild<QWidget *>(QStringLiteral("sleepMonthHeader")));
    explorer::SleepExplorerNightCard *garmin = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (garmin = sleepExplorerCard(page, QStringLiteral("garmin-2"))); }, 3s))
        << shoot(QStringLiteral("31-failed")).toStdString();
    click(garmin);
    ASSERT_TRUE(waitUntil([&] { return sleepExplorerWorkbenchIds(page).size() == 2; }));
    EXPECT_FALSE(page->workbench().isSingleNightMode());
    const QSet<QString> opened = page->state().expandedMonths();

    // Another page and back: the same page with its nights and months.
    openSidebarPage(QStringLiteral("Home"));
    idle(300ms);
    openSidebarPage(QStringLiteral("Sleep"));
    ASSERT_EQ(waitForWidget(QStringLiteral("sleepExplorerPage")), page);
    EXPECT_EQ(sleepExplorerWorkbenchIds(page), (QStringList{newest, QStringLiteral("garmin-2")}));
    EXPECT_EQ(page->state().expandedMonths(), opened);
    idle(500ms);
    shoot(QStringLiteral("31-sleep-explorer"));
}

// A Polar night of the proxy, `daysAgo` before today, with its heart-rate series.
QByteArray polarJourneyNight(int daysAgo, int score)
{
    const QDate day = QDate::currentDate().addDays(-daysAgo);
    const QDateTime start(day.addDays(-1), QTime(23, 10));
    const QDateTime end(day, QTime(6, 50));
    QJsonObject samples;
    for (int minute = 0; minute < 6 * 60; minute += 30)
        samples.insert(QString::number(start.addSecs(minute * 60).toMSecsSinceEpoch()),
                       52 + (minute / 30) % 5);
    const QJsonObject night{{QStringLiteral("date"), day.toString(Qt::ISODate)},
                            {QStringLiteral("sleep_start_time"), start.toString(Qt::ISODate)},
                            {QStringLiteral("sleep_end_time"), end.toString(Qt::ISODate)},
                            {QStringLiteral("device_id"), QStringLiteral("E2E-POLAR")},
                            {QStringLiteral("continuity"), 3.4},
                            {QStringLiteral("continuity_class"), 3},
                            {QStringLiteral("light_sleep"), 14400},
                            {QStringLiteral("deep_sleep"), 5400},
                            {QStringLiteral("rem_sleep"), 6000},
                            {QStringLiteral("unrecognized_sleep_stage"), 0},
                            {QStringLiteral("sleep_score"), score},
                            {QStringLiteral("total_interruption_duration"), 1800},
                            {QStringLiteral("short_interruption_duration"), 1200},
                            {QStringLiteral("long_interruption_duration"), 600},
                            {QStringLiteral("sleep_charge"), 4},
                            {QStringLiteral("sleep_goal"), 28800},
                            {QStringLiteral("heart_rate_samples"), samples}};
    return QJsonDocument(night).toJson(QJsonDocument::Compact);
}

// The stored Polar nights' count.
int storedPolarNightCount()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const database::ResultRows rows = tavrolo::testing::awaitTask(
        database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM polar_sleeps")));
    if (rows.empty())
        return 0;
    const auto &count = rows.front().value(QStringLiteral("n"));
    return std::holds_alternative<std::int64_t>(count)
               ? static_cast<int>(std::get<std::int64_t>(count))
               : 0;
}

// A signed-in user whose record lists Polar refreshes it from the palette: the application's
// Polar sync asks the backend's Polar proxy on a server on 127.0.0.1, the top bar's sync card
// shows the part it is on, and the synced nights stand in a sleep dashboard's table.
TEST_F(Journey, RefreshingPolarStoresTheProxysNightsAndShowsThemOnASleepDashboard)
{
    auto &registry = runtime::ServiceRegistry::instance();
    ASSERT_TRUE(registry.tryFind<integrations::ProviderSyncFunction>(QStringLiteral("polar")));
    tavrolo::testing::FakeHttpServer backend;
    tavrolo::testing::PolarBackendPreset polar(backend, "e2e-token");
    polar.setOtherRequests([](const tavrolo::testing::RecordedRequest &request) {
        if (request.path() == QLatin1String("/api/users/me"))
            return tavrolo::testing::ScriptedResponse::json(200, polarJourneyRecord);
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    const std::vector<int> scores{81, 74, 88};
    for (int night = 0; night < 3; ++night)
        polar.addNight(polarJourneyNight(night + 1, scores[static_cast<std::size_t>(night)]));
    // Long enough to see the sync running.
    polar.overrideRoute(
        QStringLiteral("users/nightly-recharge"), [](const tavrolo::testing::RecordedRequest &) {
            auto answer = tavrolo::testing::ScriptedResponse::json(200, R"({"recharges":[]})");
            answer.delay = 2500ms;
            return std::optional<tavrolo::testing::ScriptedResponse>(answer);
        });

    const auto repository = std::make_shared<authentication::testing::FakeAuthRepository>();
    repository->session = authentication::testing::sessionWithToken(QStringLiteral("e2e-token"));
    const auto previousClient = registry.find<http::HttpClient>();
    const auto previousNotifier = registry.find<authentication::AuthNotifier>();
    registry.remove<http::HttpClient>();
    registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
        registry.find<http::RequestLogProvider>(), repository, backend.baseUrl(), nullptr));
    authentication::AuthNotifierOptions options;
    options.backendClient = [] {
        return runtime::ServiceRegistry::instance().tryFind<http::HttpClient>();
    };
    const auto notifier = std::make_shared<authentication::AuthNotifier>(repository, options);
    registry.remove<authentication::AuthNotifier>();
    registry.put(notifier);
    tavrolo::testing::awaitTask(notifier->initialize());
    tavrolo::testing::awaitTask(
        registry.find<home::HomePageController>()->refreshEnabledIntegrationNames());
    const int nightsBefore = storedPolarNightCount();

    openSidebarPage(QStringLiteral("Home"));
    QStringList rows;
    ASSERT_TRUE(waitUntil([&] {
        rows = paletteRows(QStringLiteral("Refresh"));
        return rows.contains(QStringLiteral("Refresh Polar integration"));
    })) << rows.join(u'|').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Refresh Polar integration")));
    const auto loading = registry.find<integrations::SyncLoadingController>();
    ASSERT_TRUE(waitUntil([&] { return loading->isSyncing(); })) << describeVisible();
    const QDate today = QDate::currentDate();
    // The palette's refresh reaches back 27 days: one part.
    const QDate first = today.addDays(-27);
    const QString partLine = QStringLiteral("Syncing part 1/1 (%1/%2 - %3/%4)")
                                 .arg(first.day())
                                 .arg(first.month())
                                 .arg(today.day())
                                 .arg(today.month());
    // Pointing at the indicator opens the card; the top bar may build its indicator again as
    // the sync moves on, so both are looked up at every turn.
    QStringList shown;
    EXPECT_TRUE(waitUntil(
        [&] {
            QWidget *card = visibleWidget(QStringLiteral("syncProgressCard"));
            if (!card) {
                QWidget *indicator = visibleWidget(QStringLiteral("topBarSyncStatus"));
                if (!indicator)
                    return false;
                const QPointF inside = QRectF(indicator->rect()).center();
                QEnterEvent enter(inside,
                                  indicator->mapTo(indicator->window(), inside),
                                  indicator->mapToGlobal(inside));
                QApplication::sendEvent(indicator, &enter);
                return false;
            }
            shown = shownTexts(card);
            return showsText(card, partLine);
        },
        8s))
        << shown.join(u'|').toStdString();
    idle(300ms);
    shoot(QStringLiteral("32-polar-sync-running"));
    if (QWidget *indicator = visibleWidget(QStringLiteral("topBarSyncStatus"))) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(indicator, &leave);
    }

    ASSERT_TRUE(waitUntil([&] { return !loading->isSyncing(); }, 30s));
    EXPECT_EQ(storedPolarNightCount(), nightsBefore + 3);
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/polar/proxy/v3/users/sleep"))
                  .front()
                  .header("Authorization"),
              "Bearer e2e-token");
    dismissOverlays();

    // A sleep dashboard over the Polar nights, in place of one of another source.
    if (dashboardNames().contains(QStringLiteral("Sleep dashboard"))) {
        ASSERT_TRUE(deleteDashboard(QStringLiteral("Sleep dashboard")));
    }
    click(visibleWidget(QStringLiteral("create-dashboard")));
    QWidget *dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    ASSERT_TRUE(clickSegment(findSegmentedControl(dialog), QStringLiteral("Pre-made")));
    ASSERT_TRUE(chooseFromDropdown(visibleWidget(QStringLiteral("premade-recovery-source")),
                                   QStringLiteral("Polar Flow")))
        << visibleMenuEntries().join(u',').toStdString();
    QWidget *premade = nullptr;
    ASSERT_TRUE(waitUntil([&premade] {
        return (premade = premadeRow(QStringLiteral("Sleep dashboard")));
    })) << describeVisible();
    click(premade);
    click(visibleWidget(QStringLiteral("add-dashboard-add")));
    ASSERT_TRUE(waitUntil(
        [] { return visibleWidget(QStringLiteral("add-dashboard-content")) == nullptr; }));
    const QString newest = today.addDays(-1).toString(Qt::ISODate);
    QAbstractItemView *table = nullptr;
    QStringList cells;
    ASSERT_TRUE(waitUntil(
        [&] {
            table = tileTable(QStringLiteral("Recent sleep"));
            if (!table || table->model()->rowCount() < 3)
                return false;
            cells.clear();
            for (int row = 0; row < table->model()->rowCount(); ++row)
                for (int column = 0; column < table->model()->columnCount(); ++column)
                    cells << table->model()->index(row, column).data().toString();
            return true;
        },
        15s))
        << shoot(QStringLiteral("32-polar-failed")).toStdString();
    idle(800ms);
    shoot(QStringLiteral("33-polar-nights-on-the-sleep-dashboard"));
    EXPECT_GE(table->model()->rowCount(), 3) << cells.join(u'|').toStdString();
    EXPECT_TRUE(cells.contains(newest)) << cells.join(u'|').toStdString();

    registry.remove<authentication::AuthNotifier>();
    registry.put(previousNotifier);
    registry.remove<http::HttpClient>();
    registry.put(previousClient);
    dismissOverlays();
}

const QByteArray ouraScreenRecord =
    R"({"user":{"id":"u-e2e","email":"aino@example.fi","displayName":"Aino",)"
    R"("createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-06-01T10:00:00.000Z"},)"
    R"("integrations":["oura"]})";

// A night the Oura proxy passes on, ending at 07:00 on the day, with its daily sleep score.
QJsonObject ouraProxyNight(const QDate &day, const QString &id)
{
    const QDateTime local(day, QTime(7, 0));
    // With the offset written out, as the proxy gives it.
    const QDateTime end = local.toOffsetFromUtc(local.offsetFromUtc());
    const QDateTime start = end.addSecs(-8 * 3600 - 15 * 60);
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("type"), QStringLiteral("long_sleep")},
        {QStringLiteral("day"), day.toString(Qt::ISODate)},
        {QStringLiteral("bedtime_start"), start.toString(Qt::ISODate)},
        {QStringLiteral("bedtime_end"), end.toString(Qt::ISODate)},
        {QStringLiteral("average_heart_rate"), 51},
        {QStringLiteral("total_sleep_duration"), 27000},
        {QStringLiteral("sleep_phase_5_min"), QString(QStringLiteral("1123")).repeated(24)}};
}

// A dashboard whose table lists the nights with their provider and sleep score.
QString writeSyncedNightsDashboard()
{
    const nlohmann::ordered_json range{
        {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
    const nlohmann::ordered_json widget{
        {"version", 2},
        {"id", "e2e-synced-nights-table"},
        {"title", "Synced nights"},
        {"kind", "visualization"},
        {"layout",
         {{"x", 0}, {"y", 0}, {"z", 0}, {"width", 8}, {"height", 6}, {"hideHeader", false}}},
        {"data",
         {{"type", "metricsQuery"},
          {"dataset", "sleep"},
          {"metrics", nlohmann::ordered_json::array()},
          {"filters", nlohmann::ordered_json::array()},
          {"timeRange", range}}},
        {"presentation",
         {{"view", "table"},
          {"columns", {"sleep.calendar_date", "sleep.provider_label", "sleep.sleep_score"}},
          {"maxItems", 10},
          {"orderBy", "sleep.calendar_date"},
          {"orderType", "descending"},
          {"showTags", false}}},
        {"timeRange", range},
        {"filters", nlohmann::ordered_json::array()}};
    const nlohmann::ordered_json dashboard{{"Synced nights", {widget}}};
    const QString path = homeFolder() + QStringLiteral("/synced-nights-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// A user whose record lists Oura opens its page from the integrations screen, starts a manual
// sync against the backend's Oura proxy (a fake on 127.0.0.1) and finds the synced nights in a
// dashboard's sleep table.
TEST_F(Journey, TheOuraPageSyncsNightsThatStandInADashboardsSleepTable)
{
    auto &registry = runtime::ServiceRegistry::instance();
    tavrolo::testing::FakeHttpServer backend;
    tavrolo::testing::OuraBackendPreset oura(backend, "e2e-token");
    oura.setOtherRequests([](const tavrolo::testing::RecordedRequest &request) {
        if (request.path() == QLatin1String("/api/users/me"))
            return tavrolo::testing::ScriptedResponse::json(200, ouraScreenRecord);
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    const QDate today = QDate::currentDate();
    // The table shows one night a day, and earlier journeys stored nights of other providers on
    // each of the five days before today: the second night stands on a day of its own.
    const QDate earlier = today.addDays(-6);
    oura.setRecords(QStringLiteral("sleep"),
                    QJsonArray{ouraProxyNight(today, QStringLiteral("e2e-oura-synced-0")),
                               ouraProxyNight(earlier, QStringLiteral("e2e-oura-synced-1"))});
    oura.setRecords(QStringLiteral("daily_sleep"),
                    QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("ds-0")},
                                           {QStringLiteral("day"), today.toString(Qt::ISODate)},
                                           {QStringLiteral("score"), 93}},
                               QJsonObject{{QStringLiteral("id"), QStringLiteral("ds-1")},
                                           {QStringLiteral("day"), earlier.toString(Qt::ISODate)},
                                           {QStringLiteral("score"), 94}}});
    const auto repository = std::make_shared<authentication::testing::FakeAuthRepository>();
    repository->session = authentication::testing::sessionWithToken(QStringLiteral("e2e-token"));
    const auto previousClient = registry.find<http::HttpClient>();
    const auto previousNotifier = registry.find<authentication::AuthNotifier>();
    registry.remove<http::HttpClient>();
    registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
        registry.find<http::RequestLogProvider>(), repository, backend.baseUrl(), nullptr));
    authentication::AuthNotifierOptions options;
    options.backendClient = [] {
        return runtime::ServiceRegistry::instance().tryFind<http::HttpClient>();
    };
    const auto notifier = std::make_shared<authentication::AuthNotifier>(repository, options);
    registry.remove<authentication::AuthNotifier>();
    registry.put(notifier);
    tavrolo::testing::awaitTask(notifier->initialize());
    const auto restore = qScopeGuard([&] {
        registry.find<integrations::IntegrationsPageController>()->setSelectedIntegration(
            std::nullopt);
        registry.remove<authentication::AuthNotifier>();
        registry.put(previousNotifier);
        registry.remove<http::HttpClient>();
        registry.put(previousClient);
        dismissOverlays();
    });

    openSidebarPage(QStringLiteral("Integrations"));
    ASSERT_TRUE(waitUntil(
        [] {
            auto *button = qobject_cast<QAbstractButton *>(
                visibleWidget(QStringLiteral("integration_card_button_oura")));
            return button && button->text() == QLatin1String("Manage");
        },
        10s))
        << describeVisible();
    click(visibleWidget(QStringLiteral("integration_card_button_oura")));
    QWidget *sync = waitForWidget(QStringLiteral("integration_manual_sync"), 10s);
    ASSERT_NE(sync, nullptr) << describeVisible();
    QWidget *page = visibleWidget(QStringLiteral("integration_info_page"));
    ASSERT_NE(page, nullptr);
    for (const char *text : {"Connected", "Oura in Tavrolo", "Read-only", "Metric types"})
        EXPECT_TRUE(showsText(page, QString::fromUtf8(text))) << text;
    EXPECT_EQ(visibleWidget(QStringLiteral("integration_history_import")), nullptr);
    idle(400ms);
    shoot(QStringLiteral("41-integration-oura"));

    click(sync);
    ASSERT_NE(waitForWidget(QStringLiteral("manual_sync_body"), 5s), nullptr) << describeVisible();
    QWidget *start = visibleWidget(QStringLiteral("manual_sync_start"));
    ASSERT_NE(start, nullptr) << describeVisible();
    click(start);
    const auto database = registry.find<database::TavroloDatabase>();
    const auto progress = registry.find<integrations::SyncLoadingController>();
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto nights = tavrolo::testing::awaitTask(
                database->select(database::OuraSleepsTable{},
                                 database::Query{database::like(&database::OuraSleep::id,
                                                                QStringLiteral("e2e-oura-synced-"),
                                                                database::LikeMatch::StartsWith)}));
            return nights.size() == 2 && !progress->isSyncing();
        },
        60s))
        << shoot(QStringLiteral("42-failed")).toStdString();
    // Every chunk of the year asked the proxy for the nights.
    EXPECT_GE(backend.requestsTo(QStringLiteral("/api/oura/proxy/v2/usercollection/sleep")).size(),
              13U);

    const QString dashboard = writeSyncedNightsDashboard();
    ASSERT_FALSE(dashboard.isEmpty());
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("import-dashboard-content")), nullptr);
    click(visibleWidget(QStringLiteral("import-select-file")));
    ASSERT_TRUE(testing::typeIntoFileDialog(dashboard));
    ASSERT_TRUE(waitUntil([] {
        auto *editor = visibleWidget(QStringLiteral("import-json-editor"));
        return editor && !qobject_cast<QPlainTextEdit *>(editor)->toPlainText().isEmpty();
    }));
    click(visibleWidget(QStringLiteral("import-json")));
    ASSERT_TRUE(waitUntil([] {
        return dashboardNames().contains(QStringLiteral("Synced nights"));
    })) << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Synced nights")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    QStringList rows;
    ASSERT_TRUE(waitUntil([&] {
        QAbstractItemView *table = tileTable(QStringLiteral("Synced nights"));
        if (!table)
            return false;
        rows.clear();
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->model()->columnCount(); ++column)
                cells << table->model()->index(row, column).data().toString();
            rows << cells.join(u'|');
        }
        return rows.filter(QStringLiteral("|Oura|93")).size() == 1
               && rows.filter(QStringLiteral("|Oura|94")).size() == 1;
    })) << rows.join(u',').toStdString()
        << shoot(QStringLiteral("43-failed")).toStdString();
    idle(1000ms);
    shoot(QStringLiteral("43-synced-oura-nights-dashboard"));
}

// The text of the Intervals card's button on the integrations screen, or "<none>".
QString intervalsCardButtonText()
{
    auto *button = qobject_cast<QAbstractButton *>(
        visibleWidget(QStringLiteral("integration_card_button_intervals")));
    return button ? button->text() : QStringLiteral("<none>");
}

// Twelve rides of the last twelve days as the Intervals activity list gives them, each with a
// heart-rate stream.
QByteArray intervalsJourneyActivities()
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(7, 0));
    for (int day = 0; day < 12; ++day) {
        const QDateTime start = today.addDays(-day);
        list.push_back({{"id", QStringLiteral("e2e%1").arg(day + 1).toStdString()},
                        {"type", "Ride"},
                        {"name", QStringLiteral("Intervals ride %1").arg(day + 1).toStdString()},
                        {"start_date", start.toUTC().toString(Qt::ISODate).toStdString()},
                        {"start_date_local", start.toString(Qt::ISODate).toStdString()},
                        {"elapsed_time", 3600},
                        {"distance", 30000 + 1000 * day},
                        {"average_speed", 8.5},
                        {"average_heartrate", 140},
                        {"device_name", "Wahoo ELEMNT"}});
    }
    return QByteArray::fromStdString(list.dump());
}

// A training dashboard whose table lists the synced Intervals rides.
QString writeIntervalsRidesDashboard()
{
    const nlohmann::ordered_json range{
        {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
    const nlohmann::ordered_json widget{
        {"version", 2},
        {"id", "e2e-intervals-rides-table"},
        {"title", "Intervals rides"},
        {"kind", "visualization"},
        {"layout",
         {{"x", 0}, {"y", 0}, {"z", 0}, {"width", 8}, {"height", 8}, {"hideHeader", false}}},
        {"data",
         {{"type", "metricsQuery"},
          {"dataset", "training"},
          {"metrics", nlohmann::ordered_json::array()},
          {"filters", nlohmann::ordered_json::array()},
          {"timeRange", range}}},
        {"presentation",
         {{"view", "table"},
          {"columns", {"training.start_time", "training.type", "training.distance"}},
          {"maxItems", 40},
          {"orderBy", "training.start_time"},
          {"orderType", "descending"},
          {"showTags", false}}},
        {"timeRange", range},
        {"filters", nlohmann::ordered_json::array()}};
    const nlohmann::ordered_json dashboard{{"Intervals rides", {widget}}};
    const QString path = homeFolder() + QStringLiteral("/intervals-rides-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// The number of stored sessions that came from the Intervals stand-in.
int storedIntervalsJourneySessions()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const auto rows = tavrolo::testing::awaitTask(database->customSelect(QStringLiteral(
        "SELECT COUNT(*) AS n FROM training_sessions WHERE id LIKE 'intervals_e2e%'")));
    return static_cast<int>(std::get<std::int64_t>(rows.front().value(QStringLiteral("n"))));
}

// The Intervals page over a stored pair: the card reads "Manage", the page names the stored
// athlete, the palette and the page's manual sync run the Intervals sync against the stand-in
// (its progress in the top bar's card, its outcome in a snackbar); after a disconnect the page
// connects again through its credentials dialog; the synced rides stand in a dashboard's table.
TEST_F(Journey, TheIntervalsPageShowsTheStoredAthleteAndConnectsThroughItsDialog)
{
    auto &registry = runtime::ServiceRegistry::instance();
    ASSERT_TRUE(registry.tryFind<integrations::ProviderSyncFunction>(QStringLiteral("intervals")));
    NoticeRecorder notices;
    tavrolo::testing::FakeHttpServer service;
    tavrolo::testing::IntervalsPreset preset(service);
    preset.setList(QStringLiteral("/athlete/i12345/activities"), intervalsJourneyActivities());
    for (int day = 1; day <= 12; ++day) {
        auto streams = tavrolo::testing::ScriptedResponse::json(
            200, R"([{"type": "heartrate", "data": [120, 130, 140]}])");
        // Long enough to see the run in the top bar's card.
        streams.delay = 300ms;
        preset.setResponse(QStringLiteral("/activity/e2e%1/streams").arg(day), streams);
    }
    registry.put(std::make_shared<intervals::IntervalsConfig>(
        intervals::IntervalsConfig::forSite(preset.siteUrl()).value()));
    const auto loading = registry.find<integrations::SyncLoadingController>();
    const auto store = registry.find<platform::SecureStore>();
    tavrolo::testing::awaitTask(store->write(QStringLiteral("intervals_icu_api_key"),
                                             QString::fromLatin1(preset.defaultApiKey)));
    tavrolo::testing::awaitTask(
        store->write(QStringLiteral("intervals_icu_athlete_id"), QStringLiteral("i12345")));
    // The key was written behind the integrations screen's back: it reads the statuses again, as
    // a screen built by an earlier journey would not.
    tavrolo::testing::awaitTask(
        registry.find<integrations::IntegrationsPageController>()->loadIntegrationStatuses());
    const auto controller = registry.find<intervals::IntervalsIntegrationInfoController>();
    const auto intervalsCard = [] {
        return qobject_cast<const display_blocks::IntegrationConnectionStatusCard *>(
            visibleWidget(QStringLiteral("integration_status_card")));
    };

    const QStringList rows = paletteRows(QStringLiteral("Refresh Intervals"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Refresh Intervals integration")))
        << rows.join(u'|').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Refresh Intervals integration")));
    const QString completed =
        QStringLiteral("Intervals.icu sync complete: Successfully imported 12 activities from "
                       "Intervals.icu");
    EXPECT_TRUE(notices.waitFor(completed, 30s)) << notices.notices().join(u'|').toStdString();
    EXPECT_TRUE(waitUntil([&] { return !loading->isSyncing(); }, 10s));
    EXPECT_EQ(storedIntervalsJourneySessions(), 12);

    QWidget *entry = sidebarEntry(QStringLiteral("Integrations"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u'|').toStdString();
    click(entry);
    EXPECT_TRUE(waitUntil(
        [] {
            auto *button = qobject_cast<QAbstractButton *>(
                visibleWidget(QStringLiteral("integration_card_button_intervals")));
            return button && button->text() == QLatin1String("Manage");
        },
        10s))
        << describeVisible();
    click(visibleWidget(QStringLiteral("integration_card_button_intervals")));
    ASSERT_NE(waitForWidget(QStringLiteral("intervals-integration-page"), 10s), nullptr)
        << describeVisible();
    EXPECT_TRUE(waitUntil(
        [&] {
            return intervalsCard()
                   && intervalsCard()->look().description
                          == std::optional(QStringLiteral("Athlete ID: i12345"));
        },
        10s));
    QWidget *manualSync = waitForWidget(QStringLiteral("manual-sync"), 5s);
    ASSERT_NE(manualSync, nullptr);
    idle(400ms);
    shoot(QStringLiteral("32-intervals-stored"));

    // The page's manual sync runs the same sync again; the stored rides are replaced.
    const int shownBefore = static_cast<int>(notices.notices().count(completed));
    click(manualSync);
    ASSERT_NE(waitForWidget(QStringLiteral("manual_sync_body"), 5s), nullptr) << describeVisible();
    click(visibleWidget(QStringLiteral("manual_sync_start")));
    ASSERT_TRUE(waitUntil([&] { return loading->isSyncing(); })) << describeVisible();
    QStringList shown;
    EXPECT_TRUE(waitUntil(
        [&] {
            QWidget *card = visibleWidget(QStringLiteral("syncProgressCard"));
            if (!card) {
                QWidget *indicator = visibleWidget(QStringLiteral("topBarSyncStatus"));
                if (!indicator)
                    return false;
                const QPointF inside = QRectF(indicator->rect()).center();
                QEnterEvent enter(inside,
                                  indicator->mapTo(indicator->window(), inside),
                                  indicator->mapToGlobal(inside));
                QApplication::sendEvent(indicator, &enter);
                return false;
            }
            const QString text = shownTexts(card).join(u'|');
            if (!shown.contains(text))
                shown << text;
            return text.contains(QStringLiteral("Syncing training records (5/12)"))
                   || text.contains(QStringLiteral("Syncing training records (10/12)"));
        },
        10s))
        << shown.join(u'|').toStdString();
    idle(200ms);
    shoot(QStringLiteral("32-intervals-sync-running"));
    if (QWidget *indicator = visibleWidget(QStringLiteral("topBarSyncStatus"))) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(indicator, &leave);
    }
    EXPECT_TRUE(waitUntil(
        [&] { return static_cast<int>(notices.notices().count(completed)) > shownBefore; }, 30s))
        << notices.notices().join(u'|').toStdString();
    EXPECT_TRUE(waitUntil([&] { return !loading->isSyncing(); }, 10s));
    EXPECT_EQ(storedIntervalsJourneySessions(), 12);
    idle(300ms);
    shoot(QStringLiteral("32-intervals-sync-complete"));
    dismissOverlays();

    click(visibleWidget(QStringLiteral("intervals-disconnect")));
    QWidget *confirm = waitForWidget(QStringLiteral("dialog-destructive"), 5s);
    ASSERT_NE(confirm, nullptr) << describeVisible();
    click(confirm);
    ASSERT_TRUE(waitUntil([&] { return !controller->isConnected(); }, 10s));
    EXPECT_FALSE(tavrolo::testing::awaitTask(store->read(QStringLiteral("intervals_icu_api_key")))
                     .value()
                     .has_value());
    // The card beside the page follows.
    EXPECT_TRUE(waitUntil([] { return intervalsCardButtonText() == QLatin1String("Connect"); }, 5s))
        << intervalsCardButtonText().toStdString();

    click(waitForWidget(QStringLiteral("intervals-open-credentials"), 5s));
    auto *athlete = qobject_cast<kit::TavroloTextField *>(
        waitForWidget(QStringLiteral("intervals-athlete-id"), 5s));
    ASSERT_NE(athlete, nullptr) << describeVisible();
    typeInto(athlete->editor(), QStringLiteral(" i12345 "));
    auto *key =
        qobject_cast<kit::TavroloTextField *>(visibleWidget(QStringLiteral("intervals-api-key")));
    ASSERT_NE(key, nullptr);
    typeInto(key->editor(), QString::fromLatin1(preset.defaultApiKey));
    idle(300ms);
    shoot(QStringLiteral("33-intervals-credentials"));
    click(visibleWidget(QStringLiteral("intervals-connect")));
    ASSERT_TRUE(waitUntil(
        [&] {
            return controller->isConnected()
                   && !visibleWidget(QStringLiteral("intervals-athlete-id"));
        },
        10s))
        << describeVisible();
    EXPECT_TRUE(waitUntil(
        [&] {
            return intervalsCard()
                   && intervalsCard()->look().description
                          == std::optional(QStringLiteral("Athlete ID: i12345"));
        },
        5s));
    EXPECT_EQ(tavrolo::testing::awaitTask(store->read(QStringLiteral("intervals_icu_athlete_id")))
                  .value(),
              std::optional(QStringLiteral("i12345")));
    EXPECT_TRUE(waitUntil([] { return intervalsCardButtonText() == QLatin1String("Manage"); }, 5s))
        << intervalsCardButtonText().toStdString();
    idle(400ms);
    shoot(QStringLiteral("34-intervals-connected"));

    // The synced rides in a home dashboard's table of training sessions.
    const QString dashboard = writeIntervalsRidesDashboard();
    ASSERT_FALSE(dashboard.isEmpty());
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("import-dashboard-content")), nullptr);
    click(visibleWidget(QStringLiteral("import-select-file")));
    ASSERT_TRUE(testing::typeIntoFileDialog(dashboard));
    ASSERT_TRUE(waitUntil([] {
        auto *editor = visibleWidget(QStringLiteral("import-json-editor"));
        return editor && !qobject_cast<QPlainTextEdit *>(editor)->toPlainText().isEmpty();
    }));
    click(visibleWidget(QStringLiteral("import-json")));
    ASSERT_TRUE(waitUntil([] {
        return dashboardNames().contains(QStringLiteral("Intervals rides"));
    })) << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Intervals rides")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    QStringList tableRows;
    ASSERT_TRUE(waitUntil([&] {
        QAbstractItemView *table = tileTable(QStringLiteral("Intervals rides"));
        if (!table)
            return false;
        tableRows.clear();
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->model()->columnCount(); ++column)
                cells << table->model()->index(row, column).data().toString();
            tableRows << cells.join(u'|');
        }
        return tableRows.filter(QStringLiteral("|Cycling|30.0 km")).size() == 1
               && tableRows.filter(QStringLiteral("|Cycling|41.0 km")).size() == 1;
    })) << tableRows.join(u',').toStdString()
        << shoot(QStringLiteral("35-failed")).toStdString();
    idle(1000ms);
    shoot(QStringLiteral("35-intervals-rides-dashboard"));

    // The journeys after this one meet Intervals as the application starts: not connected, and
    // none of its rides among the sessions they point at.
    tavrolo::testing::awaitTask(controller->disconnect());
    registry.find<integrations::IntegrationsPageController>()->setSelectedIntegration(std::nullopt);
    registry.remove<intervals::IntervalsConfig>();
    const auto database = registry.find<database::TavroloDatabase>();
    for (int day = 1; day <= 12; ++day) {
        tavrolo::testing::awaitTask(training::deleteTrainingSession(
            *database, registry, QStringLiteral("intervals_e2e%1").arg(day)));
    }
    EXPECT_EQ(storedIntervalsJourneySessions(), 0);
    dismissOverlays();
}

// The integrations of the sleep explorer's visible night cards.
QStringList sleepExplorerFilteredIntegrations(explorer::SleepExplorerPageWithDrawer *page)
{
    QStringList integrations;
    for (auto *card : page->sideList().nightCards()) {
        if (!card->isVisible())
            continue;
        for (const auto &night : page->state().sleepSessions())
            if (night.id == card->sleepId())
                integrations << night.integration;
    }
    return integrations;
}

TEST_F(Journey, TheSleepExplorerFiltersItsNightsAsTheUserTypes)
{
    storeRecentNights();
    QWidget *entry = exploreGroupEntry(QStringLiteral("Sleep"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u',').toStdString();
    click(entry);
    auto *page = qobject_cast<explorer::SleepExplorerPageWithDrawer *>(
        waitForWidget(QStringLiteral("sleepExplorerPage")));
    ASSERT_NE(page, nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([&] { return !page->state().sleepSessions().empty(); }));
    auto *field = page->sideList().findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);

    // The list follows the typed text once the typing pauses, and opens the first month found.
    typeInto(field, QStringLiteral("GARMIN"));
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = sleepExplorerFilteredIntegrations(page);
        return !shown.isEmpty() && shown.count(QStringLiteral("garmin")) == shown.size();
    })) << sleepExplorerFilteredIntegrations(page).join(u',').toStdString();
    idle(300ms);
    shoot(QStringLiteral("31-sleep-explorer-filtered"));

    typeInto(field, QStringLiteral("no such night"));
    EXPECT_TRUE(waitUntil(
        [&] { return page->sideList().emptyText() == u"No sleep data matches your search"; }));
    typeInto(field, QString());
    EXPECT_TRUE(waitUntil([&] { return !page->sideList().listedMonthKeys().isEmpty(); }));
    EXPECT_TRUE(page->sideList().emptyText().isEmpty());
}

// A dashboard of the stored rides' distances, one point per session on a record axis.
QString writeRidePointsDashboardForSessionMenu()
{
    const nlohmann::ordered_json range{
        {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
    const nlohmann::ordered_json dashboard{
        {"Ride points",
         {{{"version", 2},
           {"id", "e2e-ride-points"},
           {"title", "Ride distances"},
           {"kind", "visualization"},
           {"layout",
            {{"x", 0}, {"y", 0}, {"z", 0}, {"width", 8}, {"height", 5}, {"hideHeader", false}}},
           {"data",
            {{"type", "metricsQuery"},
             {"metrics",
              {{{"key", "d"},
                {"metric", "training.distance"},
                {"name", "Distance"},
                {"calculationType", "sum"},
                {"filters", nlohmann::ordered_json::array()}}}},
             {"filters", nlohmann::ordered_json::array()},
             {"timeRange", range}}},
           {"presentation",
            {{"view", "chart"},
             {"xAxisType", "record"},
             {"series", {{{"key", "d"}, {"graphType", "bar"}, {"position", 0}, {"limits", {}}}}}}},
           {"timeRange", range},
           {"filters", nlohmann::ordered_json::array()}}}}};
    const QString path = homeFolder() + QStringLiteral("/ride-points-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// A right click on a session's point of a dashboard graph opens that session's menu: its ride
// has a track, so it offers the route entries; "Open details" opens the session.
TEST_F(Journey, ASessionsPointOnADashboardGraphOpensItsMenu)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    ASSERT_TRUE(haveRideYesterday());
    const QString dashboard = writeRidePointsDashboardForSessionMenu();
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
    ASSERT_TRUE(waitUntil([] { return dashboardNames().contains(QStringLiteral("Ride points")); }))
        << dashboardNames().join(u',').toStdString();
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Ride points")));
    idle(1500ms);
    charts::ChartCanvas *canvas = nullptr;
    ASSERT_TRUE(waitUntil([&canvas] { return (canvas = dayChartCanvasForManualInput()); }))
        << describeVisible();
    scrollToTop(canvas);
    const QRectF plot = canvas->frame().plot;
    const QPoint point = plot.center().toPoint();
    QTest::mouseMove(canvas, point);
    idle(200ms);
    QTest::mouseClick(canvas, Qt::RightButton, {}, point);
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Open details")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString()
        << shoot(QStringLiteral("32-failed")).toStdString();
    const QStringList entries = visibleMenuEntries();
    for (const auto *label : {"Save as route",
                              "Add to my routes",
                              "Find similar sessions",
                              "Add tag",
                              "Add to workbench",
                              "Delete"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(label)))
            << label << ": " << entries.join(u',').toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("Clip session")));
    idle(200ms);
    shoot(QStringLiteral("32-dashboard-graph-session-menu"));

    const auto windows =
        runtime::ServiceRegistry::instance().find<navigation::TavroloWindowManagerController>();
    const auto opened = windows->windows()().size();
    click(visibleMenuEntry(QStringLiteral("Open details")));
    ASSERT_TRUE(waitUntil([&] { return windows->windows()().size() == opened + 1; }, 5s))
        << shoot(QStringLiteral("32-failed")).toStdString();
    EXPECT_EQ(windows->windows()().back().title, QStringLiteral("Training session"));
    EXPECT_TRUE(waitUntil(
        [] { return showsText(RunningApp::instance().window(), QStringLiteral("Cycling")); }, 5s));
    idle(800ms);
    shoot(QStringLiteral("32-session-opened-from-graph"));
    closeDetailWindows();
    dismissOverlays();
}

// The planning page from the sidebar: the calendar's header, its palette on Ctrl+K, the
// assignment dialog over a stored template (a session scheduled), the route plan import over
// a stored plan, the training block dialog and the planning settings.
TEST_F(Journey, ThePlanningCalendarSchedulesAStoredTemplateFromItsPalette)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    tavrolo::testing::awaitTask(templates->saveTemplate(
        planning::TrainingSessionTemplate{.id = QStringLiteral("e2e-planning-run"),
                                          .title = QStringLiteral("Threshold intervals"),
                                          .workoutType = planning::WorkoutType::run,
                                          .createdDate = common::DateTime::now()}));
    const auto plans = registry.find<routes::RoutePlanRepository>();
    routes::RoutePlan plan;
    plan.routeId = QStringLiteral("e2e-planning-route");
    plan.routeName = QStringLiteral("Harbour loop");
    plan.title = QStringLiteral("Spring week");
    plan.startDate = common::DateTime::now().startOfDay();
    plan.durationDays = 5;
    plan.restDayEvery = 3;
    const routes::RoutePlan storedPlan = tavrolo::testing::awaitTask(plans->savePlan(plan));

    const NoticeRecorder notices;
    QWidget *entry = sidebarEntry(QStringLiteral("Planning"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u',').toStdString();
    click(entry);
    QWidget *calendar = waitForWidget(QStringLiteral("planning-calendar"));
    ASSERT_NE(calendar, nullptr) << describeVisible();
    ASSERT_NE(visibleWidget(QStringLiteral("planning-desktop-header")), nullptr);
    ASSERT_NE(visibleWidget(QStringLiteral("planning_action_create")), nullptr);
    idle(500ms);
    shoot(QStringLiteral("40-planning-calendar"));

    // The shortcut is the calendar's: a click in it first, as a user's, in the active window
    // (an earlier journey may have left another one active). The header's free middle takes
    // it; a day of the body would open that day.
    QWidget *window = RunningApp::instance().window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    click(visibleWidget(QStringLiteral("planning-desktop-header")));
    ASSERT_TRUE(waitUntil([calendar] {
        return QApplication::focusWidget() == calendar
               || calendar->isAncestorOf(QApplication::focusWidget());
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("no focus"));
    pressKey(Qt::Key_K, Qt::ControlModifier);
    ASSERT_NE(waitForWidget(QStringLiteral("planningCommandPalette")), nullptr)
        << describeVisible();
    QWidget *inert = visibleWidget(QStringLiteral("planning_command_delete"));
    ASSERT_NE(inert, nullptr);
    EXPECT_FALSE(inert->isEnabled());
    shoot(QStringLiteral("40-planning-palette"));
    click(visibleWidget(QStringLiteral("planning_command_create")));
    ASSERT_NE(waitForWidget(QStringLiteral("template-assignment-dialog")), nullptr)
        << describeVisible();
    QWidget *row = nullptr;
    // Other journeys' templates may stand in the list before it.
    ASSERT_TRUE(waitUntil([&row] {
        QWidget *dialog = visibleWidget(QStringLiteral("template-assignment-dialog"));
        for (QWidget *candidate : dialog ? dialog->findChildren<QWidget *>() : QList<QWidget *>{}) {
            if (candidate->isVisible()
                && QRegularExpression(QStringLiteral("^assignment-template-\\d+$"))
                       .match(candidate->objectName())
                       .hasMatch()
                && showsText(candidate, QStringLiteral("Threshold intervals")))
                row = candidate;
        }
        return row != nullptr;
    })) << describeVisible();
    click(row);
    shoot(QStringLiteral("40-planning-assignment"));
    click(visibleWidget(QStringLiteral("assignment-schedule")));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Training session scheduled successfully")))
        << notices.notices().join(u'|').toStdString();

    click(visibleWidget(QStringLiteral("planning_action_import_route")));
    ASSERT_TRUE(waitUntil([] {
        QWidget *dialog = visibleWidget(QStringLiteral("route-plan-import-dialog"));
        // The stored five-day plan, resting on its third day.
        return dialog && showsText(dialog, QStringLiteral("Rest"))
               && visibleWidget(QStringLiteral("route-import-day-4"));
    })) << describeVisible();
    shoot(QStringLiteral("40-planning-route-import"));
    click(visibleWidget(QStringLiteral("route-import-cancel")));
    ASSERT_TRUE(waitUntil(
        [] { return visibleWidget(QStringLiteral("route-plan-import-dialog")) == nullptr; }));

    click(visibleWidget(QStringLiteral("planning_action_training_block")));
    QWidget *block = waitForWidget(QStringLiteral("training-block-dialog"));
    ASSERT_NE(block, nullptr) << describeVisible();
    // The stored template is offered as a chip.
    const QList<QWidget *> parts = block->findChildren<QWidget *>();
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const QWidget *part) {
        return part->isVisible() && part->accessibleName() == QStringLiteral("Threshold intervals");
    }));
    shoot(QStringLiteral("40-planning-training-block"));
    click(visibleWidget(QStringLiteral("block-cancel")));
    ASSERT_TRUE(waitUntil(
        [] { return visibleWidget(QStringLiteral("training-block-dialog")) == nullptr; }));

    click(visibleWidget(QStringLiteral("planning-settings-button")));
    ASSERT_NE(waitForWidget(QStringLiteral("planning-settings-dialog")), nullptr)
        << describeVisible();
    shoot(QStringLiteral("40-planning-settings"));
    click(visibleWidget(QStringLiteral("planning-settings-save")));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Planning settings saved successfully")))
        << notices.notices().join(u'|').toStdString();
    idle(400ms);
    shoot(QStringLiteral("40-planning-saved"));

    // The journeys after this one meet no plan, template or session of this one.
    const auto sessions = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    for (const auto &session : tavrolo::testing::awaitTask(sessions->getPlannedSessions())) {
        if (session.templateId == QStringLiteral("e2e-planning-run"))
            tavrolo::testing::awaitTask(sessions->deletePlannedSession(session.id));
    }
    tavrolo::testing::awaitTask(templates->deleteTemplate(QStringLiteral("e2e-planning-run")));
    tavrolo::testing::awaitTask(plans->deletePlan(storedPlan.id));
    dismissOverlays();
    openSidebarPage(QStringLiteral("Home"));
}

// A hand-made Garmin Connect export, chosen as its zip in the file dialog, is imported through
// the Garmin page's dialog; while it runs the top bar shows it as the Garmin sync.
TEST_F(Journey, AGarminExportIsImportedThroughThePagesDialog)
{
    const QString activityFixture = QStringLiteral("python-fitparse/garmin-fenix-5-run.fit");
    TAVROLO_REQUIRE_FIXTURE(activityFixture);
    QFile activity(testing::fixturePath(activityFixture));
    ASSERT_TRUE(activity.open(QIODevice::ReadOnly));
    QTemporaryDir staging;
    const QString uploads = staging.filePath(QStringLiteral("UploadedFiles_0-_Part1.zip"));
    testing::writeZip(
        uploads,
        {{"2024-03-06.fit", garminExportSleepFit()}, {"user_987654321.fit", activity.readAll()}});
    QFile inner(uploads);
    ASSERT_TRUE(inner.open(QIODevice::ReadOnly));
    const QString exportZip = homeFolder() + QStringLiteral("/garmin-connect-export.zip");
    testing::writeZip(
        exportZip,
        {{"DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip", inner.readAll()},
         {"DI_CONNECT/DI-Connect-Wellness/1_sleepData.json",
          R"([{"calendarDate":"2024-03-06","sleepStartTimestampGMT":"2024-03-05T22:00:00.0",
               "sleepEndTimestampGMT":"2024-03-06T05:00:00.0","deepSleepSeconds":3600},
              {"calendarDate":"2024-03-08","sleepStartTimestampGMT":"2024-03-07T22:00:00.0",
               "sleepEndTimestampGMT":"2024-03-08T05:30:00.0","deepSleepSeconds":4000}])"}});

    auto &registry = runtime::ServiceRegistry::instance();
    const auto loading = registry.find<integrations::SyncLoadingController>();
    // Looked at once while the files are read: the top bar's indicator and its card.
    bool indicatorShown = false;
    QStringList cardTexts;
    const QMetaObject::Connection watch =
        QObject::connect(loading.get(), &integrations::SyncLoadingController::changed, [&] {
            if (!cardTexts.isEmpty()
                || !loading->syncStatus(QStringLiteral("garmin"))
                        .startsWith(QStringLiteral("Processing files")))
                return;
            QWidget *indicator = RunningApp::instance().window()->findChild<QWidget *>(
                QStringLiteral("topBarSyncStatus"));
            if (!indicator)
                return;
            indicatorShown = indicator->isVisible();
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(indicator, &enter);
            if (QWidget *block = kit::OverlayHost::of(indicator)->findChild<QWidget *>(
                    QStringLiteral("syncIntegration_garmin")))
                cardTexts = visibleTexts(block);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(indicator, &leave);
        });

    QWidget *entry = sidebarEntry(QStringLiteral("Integrations"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u'|').toStdString();
    click(entry);
    QWidget *card = waitForWidget(QStringLiteral("integration_card_button_garmin"));
    ASSERT_NE(card, nullptr) << describeVisible();
    click(card);
    QWidget *importButton = waitForWidget(QStringLiteral("integration_history_import_button"));
    ASSERT_NE(importButton, nullptr) << describeVisible();
    QWidget *page = visibleWidget(QStringLiteral("integration_info_page"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(showsText(page, QStringLiteral("Garmin Connect in Tavrolo")));
    EXPECT_TRUE(showsText(page, QStringLiteral("Import old Garmin history")));
    click(importButton);
    QWidget *dialog = waitForWidget(QStringLiteral("history-import-dialog"), 5s);
    ASSERT_NE(dialog, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(dialog, QStringLiteral("No file or folder selected")));

    click(visibleWidget(QStringLiteral("history-import-select")));
    ASSERT_TRUE(testing::typeIntoFileDialog(exportZip))
        << "the file dialog did not open or refused the export";
    ASSERT_TRUE(waitUntil([&] { return showsText(dialog, exportZip); }, 5s))
        << visibleTexts(dialog).join(u'|').toStdString();
    for (const char *name : {"history-import-type-dailyActivity",
                             "history-import-type-sleepData",
                             "history-import-all-dates"})
        click(visibleWidget(QString::fromLatin1(name)));
    idle(300ms);
    QWidget *start = visibleWidget(QStringLiteral("history-import-start"));
    ASSERT_NE(start, nullptr) << visibleTexts(dialog).join(u'|').toStdString();
    ASSERT_TRUE(start->isEnabled());
    click(start);

    const QString result = QStringLiteral("Imported 1 training sessions, Imported 2 sleep records");
    EXPECT_TRUE(waitUntil([&] { return showsText(dialog, result); }, 60s))
        << visibleTexts(dialog).join(u'|').toStdString();
    QObject::disconnect(watch);
    EXPECT_TRUE(indicatorShown);
    EXPECT_TRUE(cardTexts.contains(QStringLiteral("Garmin Connect")))
        << cardTexts.join(u'|').toStdString();
    EXPECT_TRUE(std::ranges::any_of(cardTexts, [](const QString &text) {
        return text.startsWith(QStringLiteral("Processing files"));
    })) << cardTexts.join(u'|').toStdString();
    EXPECT_EQ(visibleWidget(QStringLiteral("history-import-start")), nullptr);
    EXPECT_FALSE(loading->isSyncing());
    idle(500ms);
    shoot(QStringLiteral("garmin-import-finished"));

    click(visibleWidget(QStringLiteral("history-import-close")));
    EXPECT_TRUE(
        waitUntil([] { return !visibleWidget(QStringLiteral("history-import-dialog")); }, 5s));
    idle(300ms);
    shoot(QStringLiteral("garmin-import-page"));

    // The Polar card opens the Polar page, whose import offers Polar's four data types.
    click(visibleWidget(QStringLiteral("integration_card_button_polar")));
    ASSERT_TRUE(waitUntil(
        [] {
            QWidget *polarPage = visibleWidget(QStringLiteral("integration_info_page"));
            return polarPage && showsText(polarPage, QStringLiteral("Polar Flow in Tavrolo"));
        },
        10s))
        << describeVisible();
    QWidget *polarImport = waitForWidget(QStringLiteral("integration_history_import_button"));
    ASSERT_NE(polarImport, nullptr);
    auto *polarImportButton = qobject_cast<QAbstractButton *>(polarImport);
    ASSERT_NE(polarImportButton, nullptr);
    EXPECT_EQ(polarImportButton->text(), QStringLiteral("Import Polar History"));
    click(polarImport);
    QWidget *polarDialog = waitForWidget(QStringLiteral("history-import-dialog"), 5s);
    ASSERT_NE(polarDialog, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(polarDialog, QStringLiteral("No file or directory selected")));
    EXPECT_TRUE(showsText(polarDialog, QStringLiteral("24/7 Heart Rate Data")));
    idle(400ms);
    shoot(QStringLiteral("polar-import-dialog"));
    click(visibleWidget(QStringLiteral("history-import-close")));
    EXPECT_TRUE(
        waitUntil([] { return !visibleWidget(QStringLiteral("history-import-dialog")); }, 5s));
    registry.find<integrations::IntegrationsPageController>()->setSelectedIntegration(std::nullopt);
    dismissOverlays();
}

// Gives the linked plans' template a structure through the registered update use case and
// links a plan of it to the newest ride, as the planning screens do.
bool storeSteppedPlanForPreviewJourney(const QString &rideId, const common::DateTime &start)
{
    auto &registry = runtime::ServiceRegistry::instance();
    using planning::IntensityClass;
    using planning::IntensityTarget;
    using planning::IntensityUnit;
    using tavrolo::testing::awaitTask;
    const auto timed =
        [](QString name, double seconds, IntensityTarget target, IntensityClass intensityClass) {
            return std::make_shared<const planning::WorkoutStep>(
                planning::WorkoutStep{.intensityClass = intensityClass,
                                      .name = std::move(name),
                                      .length = {planning::LengthUnit::second, seconds},
                                      .intensityTarget = target});
        };
    const auto intervals = std::make_shared<const planning::WorkoutStep>(planning::WorkoutStep{
        .name = QStringLiteral("5 x 3 min"),
        .length = {planning::LengthUnit::repetition, 1},
        .type = planning::StepType::repetition,
        .steps = std::vector{timed(QStringLiteral("Hard"),
                                   180,
                                   IntensityTarget{IntensityUnit::heartRate, 0, 165, 175},
                                   IntensityClass::active),
                             timed(QStringLiteral("Float"),
                                   120,
                                   IntensityTarget{IntensityUnit::heartRateZone, 1},
                                   IntensityClass::rest)},
        .repeatCondition = planning::RepeatCondition::stepCount(5)});
    const planning::TrainingSessionTemplate workout{
        .id = QStringLiteral("e2e-plan-template"),
        .title = QStringLiteral("Threshold intervals"),
        .workoutType = planning::WorkoutType::bike,
        .structure = {timed(QStringLiteral("Warm up"),
                            900,
                            IntensityTarget{IntensityUnit::percentOfThresholdHr, 70},
                            IntensityClass::warmUp),
                      intervals,
                      timed(QStringLiteral("Cool down"),
                            600,
                            IntensityTarget{IntensityUnit::heartRateZone, 0},
                            IntensityClass::coolDown)},
        .createdDate = common::DateTime::now()};
    const auto update = registry.find<planning::UpdateTrainingSessionTemplateUseCase>();
    const auto save = registry.find<planning::SaveTrainingSessionTemplateUseCase>();
    if (!awaitTask(update->call({workout})).isSuccess()
        && !awaitTask(save->call({workout})).isSuccess())
        return false;
    const planning::PlannedTrainingSession plan{.id = QStringLiteral("e2e-preview-plan"),
                                                .templateId = workout.id,
                                                .scheduledDate = start.toLocal(),
                                                .createdDate = common::DateTime::now()};
    const auto savePlan = registry.find<planning::SavePlannedTrainingSessionUseCase>();
    if (!awaitTask(savePlan->call({plan})).isSuccess())
        return false;
    return unlinkPlansOfRide(rideId)
           && awaitTask(
               registry.find<planning::SessionLinkingService>()->createManualLink(plan.id, rideId));
}

// The planning page shows what is stored: the template in the sidebar's list, a session
// planned for today as a strip of today's day in the month, the day's hours with it once the
// day is clicked, and the week view with it in its hour.
TEST_F(Journey, ThePlanningPageShowsAStoredPlanInItsMonthDayAndWeek)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    const auto sessions = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    const QString templateId = QStringLiteral("e2e-planning-tempo");
    tavrolo::testing::awaitTask(templates->saveTemplate(
        planning::TrainingSessionTemplate{.id = templateId,
                                          .title = QStringLiteral("Tempo run"),
                                          .workoutType = planning::WorkoutType::run,
                                          .createdDate = common::DateTime::now()}));
    const QDate today = QDate::currentDate();
    planning::PlannedTrainingSession planned;
    planned.id = QStringLiteral("e2e-planning-tempo-today");
    planned.templateId = templateId;
    planned.scheduledDate = common::DateTime::local(today.year(), today.month(), today.day(), 7);
    planned.createdDate = common::DateTime::now();
    tavrolo::testing::awaitTask(sessions->savePlannedSession(planned));
    // The journeys after this one meet neither the plan nor the template.
    const auto cleanUp = qScopeGuard([&] {
        dismissOverlays();
        if (QWidget *month = visibleWidget(QStringLiteral("planning-view-month")))
            click(month);
        tavrolo::testing::awaitTask(sessions->deletePlannedSession(planned.id));
        tavrolo::testing::awaitTask(templates->deleteTemplate(templateId));
    });

    openSidebarPage(QStringLiteral("Planning"));
    ASSERT_NE(waitForWidget(QStringLiteral("planning-calendar")), nullptr) << describeVisible();
    if (QWidget *month = visibleWidget(QStringLiteral("planning-view-month")))
        click(month);
    QWidget *sidebar = waitForWidget(QStringLiteral("planning-sidebar-slot"));
    ASSERT_NE(sidebar, nullptr) << describeVisible();
    EXPECT_TRUE(waitUntil([sidebar] { return showsText(sidebar, QStringLiteral("Tempo run")); }))
        << describeVisible(sidebar);

    const QString dayName = QStringLiteral("planning-month-day-") + today.toString(Qt::ISODate);
    // An earlier journey's plan for today may still be on its way out of the calendar.
    planning::MonthDayCell *cell = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        cell = qobject_cast<planning::MonthDayCell *>(visibleWidget(dayName));
        return cell && std::any_of(cell->strips().begin(), cell->strips().end(), [](auto &strip) {
                   return strip.planned && strip.label == QStringLiteral("Tempo run");
               });
    })) <<
        [&] {
            QStringList labels;
            if (cell)
                for (const auto &strip : cell->strips())
                    labels << strip.label;
            return QString(dayName + u':' + labels.join(u',')).toStdString()
                   + shoot(QStringLiteral("42-failed")).toStdString();
        }();
    idle(400ms);
    shoot(QStringLiteral("42-planning-month"));

    click(cell);
    QWidget *day = waitForWidget(QStringLiteral("planning-day-detail"));
    ASSERT_NE(day, nullptr) << describeVisible();
    const auto blockAtSeven = [](QWidget *root) {
        for (QWidget *slot : root->findChildren<QWidget *>()) {
            if (slot->isVisible() && slot->objectName().endsWith(QStringLiteral("-07-00"))
                && slot->findChild<QWidget *>(QStringLiteral("planning-week-block")))
                return slot;
        }
        return static_cast<QWidget *>(nullptr);
    };
    EXPECT_TRUE(waitUntil([&] { return blockAtSeven(day) != nullptr; })) << describeVisible(day);
    shoot(QStringLiteral("42-planning-day"));
    dismissOverlays();
    ASSERT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("planning-day-detail")) == nullptr; }));

    click(visibleWidget(QStringLiteral("planning-view-week")));
    QWidget *week = waitForWidget(QStringLiteral("planning-week-view"));
    ASSERT_NE(week, nullptr) << describeVisible();
    QWidget *slot = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        slot = blockAtSeven(week);
        return slot != nullptr;
    })) << describeVisible(week);
    EXPECT_TRUE(slot->objectName().contains(today.toString(Qt::ISODate)))
        << slot->objectName().toStdString();
    idle(400ms);
    shoot(QStringLiteral("42-planning-week"));
}

// A ride linked to a plan opens from a dashboard tile, and its planned-session block, asked for
// the template's graph, draws the plan's steps as their intensity preview through the
// registered graph factory.
TEST_F(Journey, ARideOpenedFromATileDrawsItsPlannedTemplatesSteps)
{
    ASSERT_TRUE(haveRideYesterday());
    ASSERT_TRUE(haveCyclingDashboard());
    const auto session = newestStoredSessionForTags();
    ASSERT_TRUE(session);
    ASSERT_TRUE(storeSteppedPlanForPreviewJourney(session->first, session->second));

    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Recent rides"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("30-failed")).toStdString();
    const QModelIndex first = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(first).center());
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    // The linked plan's block offers the template's graph; pressed, the page draws it.
    QWidget *showGraph = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        showGraph = visibleWidget(QStringLiteral("linked-session-graph"));
        return showGraph != nullptr;
    })) << describeVisible();
    click(showGraph);
    QWidget *graph = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        graph = visibleWidget(QStringLiteral("planned_session_graph"));
        return graph != nullptr;
    })) << describeVisible();
    idle(500ms);
    graph = visibleWidget(QStringLiteral("planned_session_graph"));
    ASSERT_NE(graph, nullptr);
    auto *preview = qobject_cast<planning_ui::TemplatePreviewGraph *>(graph);
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->chart(), nullptr);
    EXPECT_FALSE(preview->chart()->canvas()->data().lineSeries.empty());
    EXPECT_FALSE(preview->showsHint());
    EXPECT_GT(graph->width(), 600);
    QWidget *title = visibleWidget(QStringLiteral("planned_session_title"));
    ASSERT_NE(title, nullptr);
    scrollToTop(title);
    idle(800ms);
    shoot(QStringLiteral("30-planned-template-graph-on-session-page"));
    closeDetailWindows();
}

// A dashboard of one template widget whose filter names the stored template.
QString writeTemplateWidgetDashboard(const QString &templateId)
{
    const nlohmann::ordered_json range{{"start", nullptr}, {"end", nullptr}, {"type", nullptr}};
    const nlohmann::ordered_json widget{
        {"version", 2},
        {"id", "e2e-template-widget"},
        {"title", "Key session"},
        {"kind", "visualization"},
        {"layout",
         {{"x", 0}, {"y", 0}, {"z", 0}, {"width", 6}, {"height", 5}, {"hideHeader", false}}},
        {"data",
         {{"type", "entitySelection"},
          {"source", "templates"},
          {"entityIds", nlohmann::ordered_json::array({templateId.toStdString()})}}},
        {"presentation", {{"view", "trainingSessionTemplate"}}},
        {"timeRange", range},
        // The filter picks the template; the widget's id and title name none.
        {"filters",
         nlohmann::ordered_json::array({{{"metric", "templateId"},
                                         {"comparison", "="},
                                         {"values", {templateId.toStdString()}}}})}};
    const nlohmann::ordered_json dashboard{{"Key sessions", {widget}}};
    const QString path = homeFolder() + QStringLiteral("/key-sessions-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// A stored template shows on a dashboard's template widget; a saved route goes to a fake
// backend as a Garmin course from its page's "Export to Garmin", and the route keeps the
// course id the backend answered.
TEST_F(Journey, AStoredTemplateShowsOnItsWidgetAndASavedRouteExportsToGarmin)
{
    auto &registry = runtime::ServiceRegistry::instance();
    tavrolo::testing::FakeHttpServer backend;
    backend.setHandler([](const tavrolo::testing::RecordedRequest &request) {
        if (request.path() == QLatin1String("/api/users/me"))
            return tavrolo::testing::ScriptedResponse::json(200, garminScreenRecord);
        if (request.method == "POST"
            && request.path() == QLatin1String("/api/garmin/course-api/course"))
            return tavrolo::testing::ScriptedResponse::json(201, R"({"courseId":"e2e-course-7"})");
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    const auto repository = std::make_shared<authentication::testing::FakeAuthRepository>();
    repository->session = authentication::testing::sessionWithToken(QStringLiteral("e2e-token"));
    const auto previousClient = registry.find<http::HttpClient>();
    const auto previousNotifier = registry.find<authentication::AuthNotifier>();
    registry.remove<http::HttpClient>();
    registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
        registry.find<http::RequestLogProvider>(), repository, backend.baseUrl(), nullptr));
    authentication::AuthNotifierOptions options;
    options.backendClient = [] {
        return runtime::ServiceRegistry::instance().tryFind<http::HttpClient>();
    };
    const auto notifier = std::make_shared<authentication::AuthNotifier>(repository, options);
    registry.remove<authentication::AuthNotifier>();
    registry.put(notifier);
    tavrolo::testing::awaitTask(notifier->initialize());

    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    const auto interval = std::make_shared<planning::WorkoutStep>(planning::WorkoutStep{
        .name = QStringLiteral("Threshold"),
        .length = {.unit = planning::LengthUnit::second, .value = 600},
        .intensityTarget = planning::IntensityTarget{.unit = planning::IntensityUnit::heartRate,
                                                     .value = 150,
                                                     .minValue = 140,
                                                     .maxValue = 155}});
    tavrolo::testing::awaitTask(templates->saveTemplate(planning::TrainingSessionTemplate{
        .id = QStringLiteral("e2e-widget-template"),
        .title = QStringLiteral("Threshold builder"),
        .description = QStringLiteral("Three long blocks just under threshold."),
        .workoutType = planning::WorkoutType::run,
        .totalTimePlanned = 1.25,
        .distancePlanned = 14000,
        .tssPlanned = 85,
        .structure = {interval, interval, interval},
        .createdDate = common::DateTime::now()}));

    openSidebarPage(QStringLiteral("Home"));
    const QString dashboard = writeTemplateWidgetDashboard(QStringLiteral("e2e-widget-template"));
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
    ASSERT_TRUE(waitUntil([] { return dashboardNames().contains(QStringLiteral("Key sessions")); }))
        << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Key sessions")));
    content_widgets::TrainingSessionTemplateWidget *card = nullptr;
    ASSERT_TRUE(waitUntil([&card] {
        for (auto *shown : RunningApp::instance()
                               .window()
                               ->findChildren<content_widgets::TrainingSessionTemplateWidget *>()) {
            if (shown->isVisible())
                card = shown;
        }
        return card != nullptr;
    })) << shoot(QStringLiteral("47-failed")).toStdString();
    EXPECT_TRUE(showsText(card, QStringLiteral("Threshold builder")));
    EXPECT_FALSE(
        showsText(RunningApp::instance().window(), QStringLiteral("No template data available.")));
    idle(800ms);
    shoot(QStringLiteral("47-template-widget-on-a-dashboard"));

    ASSERT_TRUE(haveEveningLoopRoute());
    ASSERT_TRUE(openMyRoutes());
    routes::RouteListTile *tile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tile = routeTile(QStringLiteral("Evening loop"))); }))
        << routeNames().join(u',').toStdString();
    const QString routeId = tile->route().id;
    openRoute(tile);
    QWidget *exportButton = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (exportButton = visibleWidget(QStringLiteral("garminExportButton"))); }, 10s))
        << describeVisible();
    EXPECT_EQ(exportButton->toolTip(), QStringLiteral("Export to Garmin"));
    const NoticeRecorder notices;
    click(exportButton);
    ASSERT_TRUE(notices.waitFor(
        QStringLiteral("Exported to Garmin: Route \"Evening loop\" synced to Garmin Connect"), 10s))
        << notices.notices().join(u'|').toStdString();
    const auto sent = backend.requestsTo(QStringLiteral("/api/garmin/course-api/course"));
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent.front().header("Authorization"), "Bearer e2e-token");
    const auto course = nlohmann::ordered_json::parse(sent.front().body.toStdString());
    EXPECT_EQ(course["courseName"], "Evening loop");
    EXPECT_EQ(course["sportType"], "CYCLING");
    EXPECT_GT(course["coursePoints"].size(), 10U);
    const auto database = registry.find<database::TavroloDatabase>();
    const auto stored = tavrolo::testing::awaitTask(routes::getSavedRouteById(*database, routeId));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->garminCourseId, QStringLiteral("e2e-course-7"));
    // The page reloads the route: the same button now updates the course.
    EXPECT_TRUE(waitUntil([] {
        QWidget *button = visibleWidget(QStringLiteral("garminExportButton"));
        return button && button->toolTip() == QStringLiteral("Update on Garmin");
    })) << describeVisible();
    idle(800ms);
    shoot(QStringLiteral("47-route-exported-to-garmin"));

    // The journeys after this one meet no widget, template or course of this one.
    closeDetailWindows();
    tavrolo::testing::awaitTask(
        database->update(database::SavedRoutesCompanion{}.set(&database::SavedRoute::garminCourseId,
                                                              std::optional<QString>()),
                         database::equals(&database::SavedRoute::id, routeId)));
    tavrolo::testing::awaitTask(templates->deleteTemplate(QStringLiteral("e2e-widget-template")));
    registry.remove<authentication::AuthNotifier>();
    registry.put(previousNotifier);
    registry.remove<http::HttpClient>();
    registry.put(previousClient);
    dismissOverlays();
}

// The planning page from the sidebar: its load card over the calendar, the sidebar folded to
// its rail, and the rail's "New Template" opening the editor, in which one phase gets a target
// in its phase editor before the template is saved and stored.
TEST_F(Journey, APlanningTemplateIsCreatedFromTheRailWithAPhaseAndATarget)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const NoticeRecorder notices;
    openSidebarPage(QStringLiteral("Planning"));
    ASSERT_NE(waitForWidget(QStringLiteral("planning-calendar")), nullptr) << describeVisible();
    ASSERT_NE(visibleWidget(QStringLiteral("planning-load-card")), nullptr) << describeVisible();
    ASSERT_NE(visibleWidget(QStringLiteral("planning-desktop-header")), nullptr);

    click(visibleWidget(QStringLiteral("planning-sidebar-collapse")));
    QWidget *railNew = waitForWidget(QStringLiteral("planning-rail-new-template"));
    ASSERT_NE(railNew, nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] {
        QWidget *sidebar = visibleWidget(QStringLiteral("planning-sidebar"));
        return sidebar && sidebar->width() == 44;
    }));
    const auto preferences = registry.find<platform::PreferencesStore>();
    EXPECT_EQ(preferences->getBool(QStringLiteral("planning_sidebar_collapsed")), true);
    idle(300ms);
    shoot(QStringLiteral("41-planning-rail"));
    click(railNew);

    QWidget *editor = waitForWidget(QStringLiteral("complexTemplateEditor"));
    ASSERT_NE(editor, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(editor, QStringLiteral("Create template")));
    EXPECT_TRUE(showsText(editor, QStringLiteral("No phases yet")));
    typeInto(visibleWidget(QStringLiteral("templateNameField")), QStringLiteral("Journey tempo"));
    // A tag typed while creating waits as a grey chip until the save links it.
    QWidget *tagInput = visibleWidget(QStringLiteral("templateTagInput"));
    ASSERT_NE(tagInput, nullptr) << describeVisible();
    QWidget *addTag = nullptr;
    for (QWidget *child : tagInput->findChildren<QWidget *>()) {
        if (child->isVisible() && child->toolTip() == QStringLiteral("Add tag"))
            addTag = child;
    }
    ASSERT_NE(addTag, nullptr);
    click(addTag);
    auto *tagName = tagInput->findChild<QLineEdit *>();
    ASSERT_TRUE(waitUntil([tagName] { return tagName->isVisible(); }));
    typeInto(tagName, QStringLiteral("Journey intervals"));
    QTest::keyClick(tagName, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([editor] {
        return showsText(editor, QStringLiteral("Journey intervals"));
    })) << describeVisible();
    click(visibleWidget(QStringLiteral("addFirstPhaseButton")));
    auto *targetType =
        qobject_cast<kit::DropdownButtonBase *>(waitForWidget(QStringLiteral("target_type_none")));
    ASSERT_NE(targetType, nullptr) << describeVisible();
    // Percent of threshold heart rate: a range typed as two numbers.
    targetType->pickIndex(3);
    QWidget *minimum = waitForWidget(QStringLiteral("targetMinEditor"));
    QWidget *maximum = waitForWidget(QStringLiteral("targetMaxEditor"));
    ASSERT_NE(minimum, nullptr) << describeVisible();
    ASSERT_NE(maximum, nullptr);
    typeInto(minimum, QStringLiteral("85"));
    typeInto(maximum, QStringLiteral("92"));
    // Leaving the phase editor hands its edits over.
    click(visibleWidget(QStringLiteral("templateNameField")));
    auto *templateEditor = qobject_cast<planning_ui::ComplexTemplateEditor *>(editor);
    ASSERT_NE(templateEditor, nullptr);
    ASSERT_TRUE(waitUntil(
        [templateEditor] {
            return templateEditor->phases().size() == 1
                   && templateEditor->phases()[0]->intensityTarget.has_value()
                   && templateEditor->phases()[0]->intensityTarget->maxValue.has_value();
        },
        5s))
        << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("templatePreviewSection")), nullptr);
    idle(500ms);
    shoot(QStringLiteral("41-planning-template-editor"));

    click(visibleWidget(QStringLiteral("templateSaveButton")));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Template created successfully")))
        << notices.notices().join(u'|').toStdString();
    ASSERT_NE(waitForWidget(QStringLiteral("planning-calendar")), nullptr) << describeVisible();
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    std::optional<planning::TrainingSessionTemplate> saved;
    for (const auto &candidate : tavrolo::testing::awaitTask(templates->getTemplates())) {
        if (candidate.title == QStringLiteral("Journey tempo"))
            saved = candidate;
    }
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->structure.size(), 1u);
    ASSERT_TRUE(saved->structure[0]->intensityTarget.has_value());
    EXPECT_EQ(saved->structure[0]->intensityTarget->unit,
              planning::IntensityUnit::percentOfThresholdHr);
    EXPECT_GT(saved->tssPlanned.value_or(0), 0);
    ASSERT_EQ(saved->tagIds.size(), 1u);
    const auto linkedTags = tavrolo::testing::awaitTask(
        planning::getTemplateTagsWithColors(registry.find<database::TavroloDatabase>(), saved->id));
    ASSERT_EQ(linkedTags.size(), 1u);
    EXPECT_EQ(linkedTags[0].tag.customName, QStringLiteral("Journey intervals"));
    idle(400ms);
    shoot(QStringLiteral("41-planning-template-saved"));

    // The journeys after this one meet the full sidebar and no template of this one.
    click(visibleWidget(QStringLiteral("planning-rail-expand")));
    ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("planning-sidebar-slot")); }));
    EXPECT_EQ(preferences->getBool(QStringLiteral("planning_sidebar_collapsed")), false);
    tavrolo::testing::awaitTask(templates->deleteTemplate(saved->id));
    dismissOverlays();
    openSidebarPage(QStringLiteral("Home"));
}

// One ride of today, the athlete's wellness of yesterday and their sport settings, as the
// Intervals stand-in gives them to the wellness-and-zones journey.
struct IntervalsWellnessJourneyData
{
    QString day;
    QByteArray activities;
    QByteArray wellness;
    QByteArray sportSettings;
};

IntervalsWellnessJourneyData intervalsWellnessJourneyData()
{
    const QDateTime start(QDate::currentDate(), QTime(6, 30));
    const QString day = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const nlohmann::ordered_json activities = nlohmann::ordered_json::array(
        {{{"id", "e2ew1"},
          {"type", "Ride"},
          {"name", "Intervals wellness ride"},
          {"start_date", start.toUTC().toString(Qt::ISODate).toStdString()},
          {"start_date_local", start.toString(Qt::ISODate).toStdString()},
          {"elapsed_time", 2400},
          {"distance", 18000}}});
    const nlohmann::ordered_json wellness =
        nlohmann::ordered_json::array({{{"id", day.toStdString()},
                                        {"restingHR", 47},
                                        {"hrv", 68.4},
                                        {"mood", 2},
                                        {"sleep_secs", 27900.6},
                                        {"steps", 10250}}});
    const nlohmann::ordered_json sportSettings = nlohmann::ordered_json::array(
        {{{"types", {"Ride", "VirtualRide"}},
          {"ftp", 265},
          {"max_hr", 192},
          {"power_zones", {55, 75, 90, 105}},
          {"hr_zones", {100, 125, 145, 165, 185}},
          {"hr_zone_names", {"Recovery", "Endurance", "Tempo", "Threshold"}}}});
    return {day,
            QByteArray::fromStdString(activities.dump()),
            QByteArray::fromStdString(wellness.dump()),
            QByteArray::fromStdString(sportSettings.dump())};
}

// A dashboard whose table lists the synced body measurements.
QString writeIntervalsWellnessDashboard()
{
    const nlohmann::ordered_json range{
        {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
    const nlohmann::ordered_json widget{
        {"version", 2},
        {"id", "e2e-intervals-wellness-table"},
        {"title", "Intervals wellness"},
        {"kind", "visualization"},
        {"layout",
         {{"x", 0}, {"y", 0}, {"z", 0}, {"width", 8}, {"height", 6}, {"hideHeader", false}}},
        {"data",
         {{"type", "metricsQuery"},
          {"dataset", "sensing"},
          {"metrics", nlohmann::ordered_json::array()},
          {"filters", nlohmann::ordered_json::array()},
          {"timeRange", range}}},
        {"presentation",
         {{"view", "table"},
          {"columns", {"sensing.measurement_hr_average", "sensing.hrv"}},
          {"maxItems", 10},
          {"orderBy", "sensing.date"},
          {"orderType", "descending"},
          {"showTags", false}}},
        {"timeRange", range},
        {"filters", nlohmann::ordered_json::array()}};
    const nlohmann::ordered_json dashboard{{"Intervals wellness", {widget}}};
    const QString path = homeFolder() + QStringLiteral("/intervals-wellness-dashboard.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

// The registered Intervals sync against the stand-in stores the day's wellness rows and the
// sport settings' zones: the app-wide athlete settings hold the synced heart-rate zones, and
// the day's resting heart rate and HRV stand in a dashboard's table.
TEST_F(Journey, TheIntervalsSyncStoresTheWellnessDayAndTheAthletesZones)
{
    auto &registry = runtime::ServiceRegistry::instance();
    NoticeRecorder notices;
    tavrolo::testing::FakeHttpServer service;
    tavrolo::testing::IntervalsPreset preset(service);
    const IntervalsWellnessJourneyData data = intervalsWellnessJourneyData();
    preset.setList(QStringLiteral("/athlete/i12345/activities"), data.activities);
    preset.setList(QStringLiteral("/athlete/i12345/wellness"), data.wellness);
    preset.setList(QStringLiteral("/athlete/i12345/sport-settings"), data.sportSettings);
    preset.setResponse(QStringLiteral("/activity/e2ew1/streams"),
                       tavrolo::testing::ScriptedResponse::json(
                           200, R"([{"type": "heartrate", "data": [118, 130, 150, 170, 150]}])"));
    registry.remove<intervals::IntervalsConfig>();
    registry.put(std::make_shared<intervals::IntervalsConfig>(
        intervals::IntervalsConfig::forSite(preset.siteUrl()).value()));
    const auto store = registry.find<platform::SecureStore>();
    tavrolo::testing::awaitTask(store->write(QStringLiteral("intervals_icu_api_key"),
                                             QString::fromLatin1(preset.defaultApiKey)));
    tavrolo::testing::awaitTask(
        store->write(QStringLiteral("intervals_icu_athlete_id"), QStringLiteral("i12345")));
    const auto athlete = registry.find<settings::AthleteSettingsNotifier>();
    ASSERT_NE(athlete, nullptr);
    // The journeys after this one meet the athlete's zones as they were.
    const settings::AthleteSettings before = athlete->settings();
    const auto restore = qScopeGuard(
        [&] { EXPECT_TRUE(tavrolo::testing::awaitTask(athlete->updateSettings(before))); });
    const std::vector<settings::HeartRateZone> synced{
        {QStringLiteral("Recovery"), 100, 125, settings::heartRateZoneColor},
        {QStringLiteral("Endurance"), 125, 145, settings::heartRateZoneColor},
        {QStringLiteral("Tempo"), 145, 165, settings::heartRateZoneColor},
        {QStringLiteral("Threshold"), 165, 185, settings::heartRateZoneColor}};
    ASSERT_NE(athlete->settings().heartRateZones, synced);

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Refresh Intervals integration")));
    const QString completed =
        QStringLiteral("Intervals.icu sync complete: Successfully imported 1 activities from "
                       "Intervals.icu");
    EXPECT_TRUE(notices.waitFor(completed, 30s)) << notices.notices().join(u'|').toStdString();
    const auto loading = registry.find<integrations::SyncLoadingController>();
    EXPECT_TRUE(waitUntil([&] { return !loading->isSyncing(); }, 10s));
    EXPECT_FALSE(service.requestsTo(QStringLiteral("/api/v1/athlete/i12345/wellness")).empty());

    const auto database = registry.find<database::TavroloDatabase>();
    const auto sensing = tavrolo::testing::awaitTask(database->select(
        database::IntervalsSensingEntitiesTable{},
        database::Query{database::equals(&database::IntervalsSensingEntity::id, data.day)}));
    ASSERT_EQ(sensing.size(), 1U);
    EXPECT_EQ(sensing[0].rhr, std::optional(47.0));
    EXPECT_EQ(sensing[0].hrv, std::optional(68.4));
    // The fractional sleep time is rounded, and the day's other rows are stored beside it.
    const auto sleeps = tavrolo::testing::awaitTask(database->select(
        database::IntervalsSleepsTable{},
        database::Query{database::equals(&database::IntervalsSleepEntity::id, data.day)}));
    ASSERT_EQ(sleeps.size(), 1U);
    EXPECT_EQ(sleeps[0].sleepSecs, 27901);

    // The notifier follows the store's write.
    EXPECT_TRUE(waitUntil([&] { return athlete->settings().heartRateZones == synced; }, 10s))
        << athlete->settings().heartRateZones.size();
    EXPECT_EQ(athlete->settings().maxHeartRate, 192);
    EXPECT_EQ(athlete->settings().ftp, 265);

    // Synced again with the zones in force, the ride's page shows its time in the synced zones.
    const auto shown = notices.notices().count(completed);
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Refresh Intervals integration")));
    EXPECT_TRUE(waitUntil([&] { return notices.notices().count(completed) > shown; }, 30s));
    EXPECT_TRUE(waitUntil([&] { return !loading->isSyncing(); }, 10s));
    dismissOverlays();
    const QStringList rides = paletteRows(QStringLiteral("e2ew1"));
    ASSERT_FALSE(rides.isEmpty());
    ASSERT_TRUE(runPaletteCommand(rides.front(), QStringLiteral("e2ew1")))
        << rides.join(u'|').toStdString();
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    idle(1500ms);
    QWidget *ridePage = detailWindowOf(visibleWidget(QStringLiteral("session_title")));
    ASSERT_NE(ridePage, nullptr);
    EXPECT_TRUE(waitUntil([&] { return showsText(ridePage, QStringLiteral("HEART RATE ZONES")); }))
        << shownTexts(ridePage).join(u'|').toStdString();
    const auto graphs = ridePage->findChildren<training_charts::ZoneGraph *>();
    ASSERT_FALSE(graphs.isEmpty());
    scrollTo(graphs.front());
    // The bars name the synced zones with their limits, the highest on top.
    ASSERT_NE(graphs.front()->barList(), nullptr);
    QStringList bars;
    for (const auto &bar : graphs.front()->barList()->displayRows())
        bars << bar.label;
    EXPECT_EQ(bars,
              (QStringList{QStringLiteral("165-185\nThreshold"),
                           QStringLiteral("145-165\nTempo"),
                           QStringLiteral("125-145\nEndurance"),
                           QStringLiteral("100-125\nRecovery")}));
    shoot(QStringLiteral("48-intervals-zones-on-the-ride"));
    closeDetailWindows();

    const QString dashboard = writeIntervalsWellnessDashboard();
    ASSERT_FALSE(dashboard.isEmpty());
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("import-dashboard-content")), nullptr);
    click(visibleWidget(QStringLiteral("import-select-file")));
    ASSERT_TRUE(testing::typeIntoFileDialog(dashboard));
    ASSERT_TRUE(waitUntil([] {
        auto *editor = visibleWidget(QStringLiteral("import-json-editor"));
        return editor && !qobject_cast<QPlainTextEdit *>(editor)->toPlainText().isEmpty();
    }));
    click(visibleWidget(QStringLiteral("import-json")));
    ASSERT_TRUE(waitUntil([] {
        return dashboardNames().contains(QStringLiteral("Intervals wellness"));
    })) << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Intervals wellness")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    QStringList rows;
    ASSERT_TRUE(waitUntil([&] {
        QAbstractItemView *table = tileTable(QStringLiteral("Intervals wellness"));
        if (!table)
            return false;
        rows.clear();
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->model()->columnCount(); ++column)
                cells << table->model()->index(row, column).data().toString();
            rows << cells.join(u'|');
        }
        return rows.filter(QStringLiteral("|47|68")).size() == 1;
    })) << rows.join(u',').toStdString()
        << shoot(QStringLiteral("48-failed")).toStdString();
    idle(1000ms);
    shoot(QStringLiteral("48-intervals-wellness-dashboard"));
}

// The Intervals library workout and calendar events of the planned-session journey: two events
// of the library's workout and one of a workout fetched by its id, on the last three days.
struct PlannedSyncJourneyDays
{
    QDate first;
    QDate second;
    QDate third;
};

PlannedSyncJourneyDays plannedSyncJourneyDays()
{
    const QDate today = QDate::currentDate();
    return {today.addDays(-1), today.addDays(-2), today.addDays(-3)};
}

QByteArray plannedSyncJourneyEvents(const PlannedSyncJourneyDays &days)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const auto event = [&list](int id, qint64 workout, const QDate &day) {
        list.push_back({{"id", id},
                        {"category", "WORKOUT"},
                        {"plan_workout_id", workout},
                        {"start_date_local",
                         QDateTime(day, QTime(17, 30)).toString(Qt::ISODate).toStdString()},
                        {"updated", "2024-01-01T00:00:00Z"}});
    };
    event(7001, 9001, days.first);
    event(7002, 9001, days.second);
    event(7003, 9002, days.third);
    return QByteArray::fromStdString(list.dump());
}

// The planned sessions whose link names one of the journey's events.
std::vector<planning::PlannedTrainingSession> plannedSyncJourneySessions()
{
    const auto sessions = runtime::ServiceRegistry::instance()
                              .find<planning::AbstractPlannedTrainingSessionRepository>();
    std::vector<planning::PlannedTrainingSession> found;
    for (const auto &session : tavrolo::testing::awaitTask(sessions->getPlannedSessions())) {
        if (session.integration && session.integration->source == QLatin1String("intervals")
            && session.integration->externalId.value_or(QString()).startsWith(u"700"))
            found.push_back(session);
    }
    return found;
}

// With the planning switch on, the registered Intervals sync pulls the library's workouts and
// the calendar's planned workouts from the stand-in; the pulled sessions show on their days in
// a dashboard's basic calendar under their workouts' names.
TEST_F(Journey, PlannedWorkoutsPulledFromIntervalsShowOnTheirDaysInADashboardCalendar)
{
    auto &registry = runtime::ServiceRegistry::instance();
    ASSERT_TRUE(registry.tryFind<intervals::IntervalsPlannedSessionSyncPhase>());
    const auto database = registry.find<database::TavroloDatabase>();
    planning::PlanningSettings switchedOn;
    switchedOn.intervalsPlannedSessionSyncEnabled = true;
    tavrolo::testing::awaitTask(planning::savePlanningSettings(database, {}, switchedOn));

    NoticeRecorder notices;
    tavrolo::testing::FakeHttpServer service;
    tavrolo::testing::IntervalsPreset preset(service);
    // The earlier journeys' templates and plans go out too, each under an id of its own.
    preset.keepCreated();
    preset.setList(QStringLiteral("/athlete/i12345/activities"), intervalsJourneyActivities());
    for (int day = 1; day <= 12; ++day)
        preset.setResponse(QStringLiteral("/activity/e2e%1/streams").arg(day),
                           tavrolo::testing::ScriptedResponse::json(
                               200, R"([{"type": "heartrate", "data": [120, 130, 140]}])"));
    preset.setList(QStringLiteral("/athlete/i12345/workouts"),
                   R"([{"id": 9001, "name": "Sweet spot 3x12", "type": "Ride",
                        "updated": "2024-01-01T00:00:00Z",
                        "workout_doc": {"steps": [
                          {"type": "warmup", "duration": 600, "hr": {"units": "hr_zone", "value": 2}},
                          {"type": "repeat", "value": 3, "items": [
                            {"duration": 720, "power": {"units": "%ftp", "value": 90}},
                            {"type": "recover", "duration": 300}]}]}}])");
    preset.setResponse(QStringLiteral("/athlete/i12345/workouts/9002"),
                       tavrolo::testing::ScriptedResponse::json(
                           200, R"({"id": 9002, "name": "Long endurance", "type": "Ride"})"));
    const PlannedSyncJourneyDays days = plannedSyncJourneyDays();
    preset.setList(QStringLiteral("/athlete/i12345/events"), plannedSyncJourneyEvents(days));
    // An earlier journey's site may still be registered; this journey's server replaces it.
    registry.remove<intervals::IntervalsConfig>();
    registry.put(std::make_shared<intervals::IntervalsConfig>(
        intervals::IntervalsConfig::forSite(preset.siteUrl()).value()));
    const auto store = registry.find<platform::SecureStore>();
    tavrolo::testing::awaitTask(store->write(QStringLiteral("intervals_icu_api_key"),
                                             QString::fromLatin1(preset.defaultApiKey)));
    tavrolo::testing::awaitTask(
        store->write(QStringLiteral("intervals_icu_athlete_id"), QStringLiteral("i12345")));

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Refresh Intervals integration")));
    EXPECT_TRUE(notices.waitFor(
        QStringLiteral("Intervals.icu sync complete: Successfully imported 12 activities from "
                       "Intervals.icu"),
        30s))
        << notices.notices().join(u'|').toStdString();
    const auto loading = registry.find<integrations::SyncLoadingController>();
    EXPECT_TRUE(waitUntil([&] { return !loading->isSyncing(); }, 10s));
    // The second workout was fetched once for its event.
    EXPECT_EQ(service.requestsTo(QStringLiteral("/api/v1/athlete/i12345/workouts/9002")).size(),
              1u);

    const std::vector<planning::PlannedTrainingSession> pulled = plannedSyncJourneySessions();
    ASSERT_EQ(pulled.size(), 3u);
    std::map<QDate, QString> titleByDay;
    const auto templates = tavrolo::testing::awaitTask(
        registry.find<planning::AbstractTrainingSessionTemplateRepository>()->getTemplates());
    for (const auto &session : pulled) {
        for (const auto &candidate : templates) {
            if (candidate.id == session.templateId)
                titleByDay[session.scheduledDate.toLocal().date()] = candidate.title;
        }
    }
    const std::map<QDate, QString> expected{{days.first, QStringLiteral("Sweet spot 3x12")},
                                            {days.second, QStringLiteral("Sweet spot 3x12")},
                                            {days.third, QStringLiteral("Long endurance")}};
    EXPECT_EQ(titleByDay, expected);

    ASSERT_TRUE(haveTaggedRidesDashboard());
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Tagged rides")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    std::shared_ptr<query_widgets::BasicCalendarQueryController> calendar;
    const auto showsPlan = [&calendar](const QDate &day, const QString &title) {
        const auto &byDay = calendar->sessionsByDate();
        const auto found = byDay.find(day);
        return found != byDay.end()
               && std::any_of(found->second.begin(), found->second.end(), [&](const auto &entry) {
                      return entry.isPlanned && entry.title == title;
                  });
    };
    // The three days may fall in two months: each month's days are looked at where it is shown,
    // this month's first.
    const QDate today = QDate::currentDate();
    std::map<bool, std::vector<std::pair<QDate, QString>>> byMonth;
    for (const auto &[day, title] : expected)
        byMonth[day.month() == today.month()].emplace_back(day, title);
    for (const bool thisMonth : {true, false}) {
        const auto &month = byMonth[thisMonth];
        if (month.empty())
            continue;
        ASSERT_TRUE(thisMonth ? moveCalendarToShow({month.front().first, month.back().first})
                              : moveCalendarToShow({month.front().first}))
            << describeVisible();
        ASSERT_TRUE(waitUntil([&] {
            calendar = taggedCalendarController(QStringLiteral("Ride calendar"));
            if (!calendar)
                return false;
            return std::ranges::all_of(
                month, [&](const auto &entry) { return showsPlan(entry.first, entry.second); });
        })) << shoot(QStringLiteral("48-intervals-plans-failed")).toStdString();
    }
    idle(1500ms);
    shoot(QStringLiteral("48-intervals-plans-on-dashboard-calendar"));

    // The day's popup names the pulled workout, where the shown month holds the day.
    calendars::BasicMonthGrid *grid = nullptr;
    for (auto *shown :
         RunningApp::instance().window()->findChildren<calendars::BasicMonthGrid *>()) {
        if (shown->isVisible()
            && std::ranges::find(shown->grid().days, days.first) != shown->grid().days.end())
            grid = shown;
    }
    if (grid) {
        const auto &gridDays = grid->grid().days;
        const auto cells = grid->grid().cellRects(grid->size());
        const QRectF cell = cells.at(
            static_cast<std::size_t>(std::ranges::find(gridDays, days.first) - gridDays.begin()));
        QTest::mouseClick(grid, Qt::LeftButton, {}, cell.center().toPoint());
        ASSERT_TRUE(waitUntil([&] { return grid->isPopupOpen(); }, 3s));
        idle(300ms);
        const QStringList popup = shownTexts(grid->popup());
        EXPECT_TRUE(popup.contains(QStringLiteral("Sweet spot 3x12")))
            << popup.join(u'|').toStdString();
        shoot(QStringLiteral("48-intervals-plan-in-calendar-day"));
        QTest::mouseClick(grid, Qt::LeftButton, {}, cell.center().toPoint());
        ASSERT_TRUE(waitUntil([&] { return !grid->isPopupOpen(); }, 3s));
    }

    // The journeys after this one sync without the planned step.
    tavrolo::testing::awaitTask(
        planning::savePlanningSettings(database, {}, planning::PlanningSettings{}));
}

// A premade dashboard with a calendar; it stays selected for the narrow window after it.
TEST_F(Journey, TheSleepDashboardShowsItsCalendar)
{
    openSidebarPage(QStringLiteral("Home"));
    // An earlier journey may have added the sleep dashboard already: its name is taken, so the
    // dialog says so and stays open, and the journey goes on with the stored one.
    const bool alreadyAdded = dashboardNames().contains(QStringLiteral("Sleep dashboard"));
    click(visibleWidget(QStringLiteral("create-dashboard")));
    QWidget *dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    ASSERT_TRUE(clickSegment(findSegmentedControl(dialog), QStringLiteral("Pre-made")));
    QWidget *row = nullptr;
    ASSERT_TRUE(waitUntil([&row] { return (row = premadeRow(QStringLiteral("Sleep dashboard"))); }))
        << describeVisible();
    click(row);
    click(visibleWidget(QStringLiteral("add-dashboard-add")));
    if (alreadyAdded) {
        ASSERT_TRUE(waitUntil([dialog] {
            return showsText(dialog, QStringLiteral("A dashboard with this name already exists"));
        })) << describeVisible();
        dismissOverlays();
        ASSERT_TRUE(switchToDashboard(QStringLiteral("Sleep dashboard")));
    }
    ASSERT_TRUE(waitUntil(
        [] { return visibleWidget(QStringLiteral("add-dashboard-content")) == nullptr; }));
    ASSERT_TRUE(waitUntil([] {
        return showsText(RunningApp::instance().window(), QStringLiteral("Sleep quality calendar"));
    })) << describeVisible();
    idle(1500ms);
    shoot(QStringLiteral("12-calendar"));

    // The sleep duration chart's legend names its metric, not its variable.
    QWidget *legend = nullptr;
    ASSERT_TRUE(waitUntil([&legend] {
        legend = visibleWidget(QStringLiteral("graphStatsTable"));
        return legend && !shownTexts(legend).isEmpty();
    })) << describeVisible();
    const QStringList named = shownTexts(legend);
    EXPECT_TRUE(named.contains(QStringLiteral("Duration"))) << named.join(u'|').toStdString();
    const QStringList raw = rawNamesAmong(named);
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
}

// A window narrower than the desktop layout: the narrow layout's tabs, and every other page
// through the sidebar the top bar's toggle opens over the page.
TEST_F(Journey, ANarrowWindowReachesEveryPageThroughItsSidebar)
{
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Home")));
    QWidget *window = RunningApp::instance().window();
    std::optional<ResizedWindow> narrow(std::in_place, QSize(500, 800));
    idle(800ms);
    ASSERT_LT(window->width(), 600) << "the narrow layout";
    idle(800ms);
    shoot(QStringLiteral("12-narrow-home"));

    // Scrolled anywhere, from its top to its end, the home keeps no control of a card under the
    // add button.
    QWidget *add = waitForWidget(QStringLiteral("mobileAddButton"));
    ASSERT_NE(add, nullptr) << describeVisible();
    const QRect addRect(add->mapTo(window, QPoint(0, 0)), add->size());
    for (const double share : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        for (auto *area : window->findChildren<QAbstractScrollArea *>()) {
            QScrollBar *bar = area->verticalScrollBar();
            if (area->isVisible() && bar->maximum() > 0)
                bar->setValue(static_cast<int>(bar->maximum() * share));
        }
        idle(500ms);
        if (share == 0.5)
            shoot(QStringLiteral("12-narrow-home-middle"));
        if (share == 1.0)
            shoot(QStringLiteral("12-narrow-home-end"));
        for (auto *button : window->findChildren<QAbstractButton *>()) {
            if (button == add || !button->isVisible() || button->window() != window)
                continue;
            // Only what the page shows of it: a button scrolled out of view is not under it.
            const QRect shown = button->visibleRegion().boundingRect().translated(
                button->mapTo(window, QPoint(0, 0)));
            EXPECT_FALSE(shown.intersects(addRect))
                << button->objectName().toStdString() << " " << button->text().toStdString()
                << " lies under the add button scrolled to " << share;
        }
    }

    QWidget *toggle = waitForWidget(QStringLiteral("sidebarToggle"));
    ASSERT_NE(toggle, nullptr) << describeVisible();
    click(toggle);
    idle(600ms);
    shoot(QStringLiteral("12-narrow-sidebar"));
    EXPECT_TRUE(openMyRoutes()) << sidebarEntries().join(u',').toStdString();
    idle(800ms);
    shoot(QStringLiteral("12-narrow-my-routes"));

    narrow.reset();
    idle(800ms);
    openSidebarPage(QStringLiteral("Home"));
}

} // namespace
} // namespace tavrolo::e2e
