// Connected providers: a signed-in user's syncs of Garmin, Polar and Oura against fake backends on
// 127.0.0.1, and the integrations screen.
#include "authentication/auth_notifier.h"
#include "authentication/backend_client.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "features/activity/sync/oura_activity_sync.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/integrations_page_controller.h"
#include "features/integrations/sync_entry.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "support/garmin_backend_preset.h"
#include "support/oura_backend_preset.h"
#include "support/polar_backend_preset.h"
#include "tests/authentication/fake_auth_repository.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/recorded_files.h"
#include "tests/e2e/shown_texts.h"
#include "tests/features/integrations/export_archive/zip_builder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QEnterEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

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
    const NoticeRecorder notices;
    std::optional<SignedInBackend> signedIn(
        std::in_place, backend.baseUrl(), SignedInBackend::Sign::InAndSyncIntegrations);
    signedIn->repository().announce(authentication::AuthStateChange{
        authentication::AuthChangeEvent::InitialSession, signedIn->repository().session});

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
    QWidget *card = nullptr;
    ASSERT_TRUE(waitUntil([&card] { return (card = pointAtSyncIndicator()) != nullptr; }, 5s))
        << describeVisible();
    EXPECT_TRUE(waitUntil(
        [card] { return showsText(card, QStringLiteral("Syncing training records (3/10)")); }, 5s))
        << shownTexts(card).join(u'|').toStdString();
    shoot(QStringLiteral("13-polar-sync-running"));
    leaveSyncIndicator();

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
    signedIn.reset();
    dismissOverlays();
}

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
    std::optional<SignedInBackend> signedIn(
        std::in_place, backend.baseUrl(), SignedInBackend::Sign::InWithNotifier);

    QWidget *entry = sidebarEntry(QStringLiteral("Integrations"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u'|').toStdString();
    click(entry);
    QWidget *button = waitForWidget(QStringLiteral("integration_card_button_garmin"));
    ASSERT_NE(button, nullptr) << describeVisible();
    // The statuses come from the registered checks over the signed-in user's record.
    EXPECT_TRUE(waitUntil(
        [] {
            return integrationCardButtonText(QStringLiteral("garmin")) == QLatin1String("Manage")
                   && integrationCardButtonText(QStringLiteral("polar"))
                          == QLatin1String("Connect");
        },
        10s))
        << describeVisible();
    shoot(QStringLiteral("21-integrations"));

    clickWhenShown(QStringLiteral("integration_card_button_garmin"));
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
    shoot(QStringLiteral("22-integration-garmin"));

    click(sync);
    QWidget *body = waitForWidget(QStringLiteral("manual_sync_body"), 5s);
    ASSERT_NE(body, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(RunningApp::instance().window(), QStringLiteral("Manual sync range")));
    EXPECT_TRUE(showsText(body, QStringLiteral("Select the date range to manually sync from")));
    shoot(QStringLiteral("23-integration-manual-sync"));
    QWidget *start = visibleWidget(QStringLiteral("manual_sync_start"));
    ASSERT_NE(start, nullptr) << describeVisible();
    click(start);
    ASSERT_TRUE(waitUntil([&] { return synced->size() == 1; }, 10s));
    // The first opening offers the year before the start of the application.
    const integrations::SyncRange range = synced->front();
    EXPECT_EQ(range.end.microsecondsSinceEpoch() - range.start.microsecondsSinceEpoch(),
              365LL * 86400 * 1'000'000);
    shoot(QStringLiteral("24-integration-manual-sync-started"));

    registry.find<integrations::IntegrationsPageController>()->setSelectedIntegration(std::nullopt);

    // Below 900 px of its own the screen is the plain list, whose tile opens the page apart.
    // The sidebar folds below 1200 px: at 950 the screen has less than 900 of its own.
    std::optional<ResizedWindow> narrower(std::in_place,
                                          QSize(950, RunningApp::instance().window()->height()));
    waitForStillScreen();
    QWidget *tile = waitForWidget(QStringLiteral("integration_tile_garmin"), 5s);
    ASSERT_NE(tile, nullptr) << describeVisible();
    EXPECT_NE(visibleWidget(QStringLiteral("integration_tile_connected")), nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 20));
    QWidget *detail = waitForWidget(QStringLiteral("integration_detail_page"), 5s);
    ASSERT_NE(detail, nullptr) << describeVisible();
    EXPECT_TRUE(waitUntil([&] { return showsText(detail, QStringLiteral("Manual Sync")); }, 5s))
        << visibleTexts(detail).join(u'|').toStdString();
    shoot(QStringLiteral("25-integration-garmin-apart"));
    closeDetailWindows();
    EXPECT_TRUE(
        waitUntil([] { return !visibleWidget(QStringLiteral("integration_detail_page")); }, 5s));
    // Wide again, with the wide sidebar.
    narrower.reset();
    registry.remove<integrations::ProviderSyncFunction>(QStringLiteral("garmin"));
    if (applicationSync)
        registry.put(applicationSync, QStringLiteral("garmin"));
    signedIn.reset();
    dismissOverlays();
}

QString writeSyncedStepsDashboard()
{
    const nlohmann::ordered_json widget =
        visualizationWidget("e2e-synced-steps-chart",
                            "Synced steps",
                            {},
                            oneMetricQuery("m", "activity.steps", "Synced steps", "average"),
                            seriesChart("m", "bar", "day"));
    const nlohmann::ordered_json dashboard{{"Synced activity", {widget}}};
    return writeDashboardFile(QStringLiteral("synced-activity-dashboard.json"), dashboard);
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
    const QString activityPath = QStringLiteral("/api/oura/proxy/v2/usercollection/daily_activity");
    tavrolo::testing::FakeHttpServer backend;
    backend.setHandler([answer, activityPath](const tavrolo::testing::RecordedRequest &request) {
        if (request.path() == activityPath)
            return tavrolo::testing::ScriptedResponse::json(200, answer);
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    std::optional<SignedInBackend> signedIn(
        std::in_place, backend.baseUrl(), SignedInBackend::Sign::ClientOnly);

    const integrations::DeviceService devices(registry.find<database::TavroloDatabase>());
    EXPECT_TRUE(finishes(activity_sync::syncOuraActivitySummaries(
        common::DateTime::local(first.year(), first.month(), first.day()),
        common::DateTime::local(last.year(), last.month(), last.day()),
        devices)));
    signedIn.reset();
    // Only the sync's own: signed in, the application asks the backend for its assistant
    // configuration on its own meanwhile.
    const auto asked = backend.requestsTo(activityPath);
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked.front().header("Authorization"), "Bearer e2e-token");

    // What the chart reads through the registered activity source.
    const auto steps = metricRows(QStringLiteral("activity.steps"),
                                  common::DateTime::local(first.year(), first.month(), first.day()),
                                  common::DateTime::local(last.year(), last.month(), last.day()));
    ASSERT_TRUE(steps.has_value());
    QList<double> values;
    for (const auto &row : *steps)
        values << row.value(u"activity.steps").toDouble();
    EXPECT_TRUE(values.contains(11000) && values.contains(11100)) << values.size();

    const QString dashboard = writeSyncedStepsDashboard();
    ASSERT_FALSE(dashboard.isEmpty());
    ASSERT_TRUE(showImportedDashboard(dashboard, QStringLiteral("Synced activity")))
        << dashboardNames().join(u',').toStdString();
    const bool showsData = dashboardCardsShowData();
    EXPECT_TRUE(showsText(RunningApp::instance().window(), QStringLiteral("Synced steps")));
    EXPECT_TRUE(showsData) << shoot(QStringLiteral("26-synced-steps-failed")).toStdString();
    shoot(QStringLiteral("26-synced-oura-steps"));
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
    ASSERT_TRUE(haveGarminCyclingDashboard());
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

    std::optional<SignedInBackend> signedIn(
        std::in_place, backend.baseUrl(), SignedInBackend::Sign::InWithNotifier);
    tavrolo::testing::awaitTask(
        registry.find<home::HomePageController>()->refreshEnabledIntegrationNames());
    const std::int64_t sessionsBefore = storedRowCount(QStringLiteral("training_sessions"));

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
    shoot(QStringLiteral("28-garmin-sync-running"));

    ASSERT_TRUE(waitUntil([&] { return !loading->isSyncing(); }, 30s));
    EXPECT_EQ(garmin.deleted(), std::vector<QString>{fileName});
    EXPECT_EQ(storedRowCount(QStringLiteral("training_sessions")), sessionsBefore + 1);
    EXPECT_EQ(
        backend.requestsTo(QStringLiteral("/api/garmin/data")).front().header("Authorization"),
        "Bearer e2e-token");
    dismissOverlays();

    ASSERT_TRUE(switchToDashboard(QStringLiteral("Garmin rides")));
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
    shoot(QStringLiteral("29-garmin-ride-on-the-dashboard"));

    signedIn.reset();
    dismissOverlays();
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

    std::optional<SignedInBackend> signedIn(
        std::in_place, backend.baseUrl(), SignedInBackend::Sign::InWithNotifier);
    tavrolo::testing::awaitTask(
        registry.find<home::HomePageController>()->refreshEnabledIntegrationNames());
    const std::int64_t nightsBefore = storedRowCount(QStringLiteral("polar_sleeps"));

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
    const QString misses = syncCardMisses({partLine}, 8s);
    EXPECT_EQ(misses, QString()) << misses.toStdString();
    shoot(QStringLiteral("32-polar-sync-running"));
    leaveSyncIndicator();

    ASSERT_TRUE(waitUntil([&] { return !loading->isSyncing(); }, 30s));
    EXPECT_EQ(storedRowCount(QStringLiteral("polar_sleeps")), nightsBefore + 3);
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/polar/proxy/v3/users/sleep"))
                  .front()
                  .header("Authorization"),
              "Bearer e2e-token");
    dismissOverlays();

    // A sleep dashboard over the Polar nights, in place of one of another source.
    if (dashboardNames().contains(QStringLiteral("Sleep dashboard"))) {
        ASSERT_TRUE(deleteDashboard(QStringLiteral("Sleep dashboard")));
    }
    clickWhenShown(QStringLiteral("create-dashboard"));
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
    clickWhenShown(QStringLiteral("add-dashboard-add"));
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
    shoot(QStringLiteral("33-polar-nights-on-the-sleep-dashboard"));
    EXPECT_GE(table->model()->rowCount(), 3) << cells.join(u'|').toStdString();
    EXPECT_TRUE(cells.contains(newest)) << cells.join(u'|').toStdString();

    signedIn.reset();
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
    return writeOneTableDashboard(
        "Synced nights",
        {"e2e-synced-nights-table",
         "sleep",
         {"sleep.calendar_date", "sleep.provider_label", "sleep.sleep_score"},
         10,
         "sleep.calendar_date",
         6});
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
    std::optional<SignedInBackend> signedIn(
        std::in_place, backend.baseUrl(), SignedInBackend::Sign::InWithNotifier);
    // A screen an earlier journey built read the record and the statuses of another user: it
    // reads them again, as at its start.
    const auto screen = registry.find<integrations::IntegrationsPageController>();
    tavrolo::testing::awaitTask(screen->refreshConnectedIntegrations());
    tavrolo::testing::awaitTask(screen->loadIntegrationStatuses());
    const auto restore = qScopeGuard([&] {
        registry.find<integrations::IntegrationsPageController>()->setSelectedIntegration(
            std::nullopt);
        signedIn.reset();
        dismissOverlays();
    });

    openSidebarPage(QStringLiteral("Integrations"));
    ASSERT_TRUE(waitUntil(
        [] { return integrationCardButtonText(QStringLiteral("oura")) == QLatin1String("Manage"); },
        10s))
        << describeVisible();
    clickWhenShown(QStringLiteral("integration_card_button_oura"));
    QWidget *sync = waitForWidget(QStringLiteral("integration_manual_sync"), 10s);
    ASSERT_NE(sync, nullptr) << describeVisible();
    QWidget *page = visibleWidget(QStringLiteral("integration_info_page"));
    ASSERT_NE(page, nullptr);
    for (const char *text : {"Connected", "Oura in Tavrolo", "Read-only", "Metric types"})
        EXPECT_TRUE(showsText(page, QString::fromUtf8(text))) << text;
    EXPECT_EQ(visibleWidget(QStringLiteral("integration_history_import")), nullptr);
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
        // A year of months, each a dozen requests: a busy machine needs minutes.
        180s))
        << shoot(QStringLiteral("42-failed")).toStdString();
    // Every chunk of the year asked the proxy for the nights.
    EXPECT_GE(backend.requestsTo(QStringLiteral("/api/oura/proxy/v2/usercollection/sleep")).size(),
              13U);

    const QString misses =
        importedTableMisses(writeSyncedNightsDashboard(),
                            QStringLiteral("Synced nights"),
                            {QStringLiteral("|Oura|93"), QStringLiteral("|Oura|94")});
    ASSERT_EQ(misses, QString()) << misses.toStdString()
                                 << shoot(QStringLiteral("43-failed")).toStdString();
    shoot(QStringLiteral("43-synced-oura-nights-dashboard"));
}

} // namespace
} // namespace tavrolo::e2e
