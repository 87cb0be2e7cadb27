// Intervals.icu: its page, its sync of rides, wellness and zones, and its planned workouts on a
// dashboard's calendar.
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/integrations_page_controller.h"
#include "features/integrations/intervals/intervals_base_sync.h"
#include "features/integrations/intervals/intervals_config.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "features/integrations/sync_entry.h"
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/settings/athlete_settings_notifier.h"
#include "platform/secure_store.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "screens/common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/training/charts/zone_graph.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/file_dialogs.h"
#include "support/intervals_preset.h"
#include "support/oura_backend_preset.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/shown_texts.h"
#include "ui_kit/calendars/basic_month_grid.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QEnterEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

// The text of the Intervals card's button on the integrations screen, or "<none>".
QString intervalsCardButtonText()
{
    return integrationCardButtonText(QStringLiteral("intervals"));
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
    return writeOneTableDashboard("Intervals rides",
                                  {"e2e-intervals-rides-table",
                                   "training",
                                   {"training.start_time", "training.type", "training.distance"},
                                   40,
                                   "training.start_time",
                                   8});
}

// The number of stored sessions of the twelve rides the Intervals stand-in lists (the wellness
// journey's ride is not among them).
int storedIntervalsJourneySessions()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const auto rows = tavrolo::testing::awaitTask(database->customSelect(QStringLiteral(
        "SELECT COUNT(*) AS n FROM training_sessions WHERE id GLOB 'intervals_e2e[0-9]*'")));
    return static_cast<int>(std::get<std::int64_t>(rows.front().value(QStringLiteral("n"))));
}

// Deletes the stored sessions of the twelve rides, as a journey syncing them left them.
void deleteIntervalsJourneySessions()
{
    for (int day = 1; day <= 12; ++day)
        deleteStoredSession(QStringLiteral("intervals_e2e%1").arg(day));
}

// The Intervals stand-in's site in place of any an earlier journey registered, with its API key
// and the athlete "i12345" stored as a connection stores them.
void useIntervalsSite(const tavrolo::testing::IntervalsPreset &preset)
{
    auto &registry = runtime::ServiceRegistry::instance();
    registry.remove<intervals::IntervalsConfig>();
    registry.put(std::make_shared<intervals::IntervalsConfig>(
        intervals::IntervalsConfig::forSite(preset.siteUrl()).value()));
    const auto store = registry.find<platform::SecureStore>();
    tavrolo::testing::awaitTask(store->write(QStringLiteral("intervals_icu_api_key"),
                                             QString::fromLatin1(preset.defaultApiKey)));
    tavrolo::testing::awaitTask(
        store->write(QStringLiteral("intervals_icu_athlete_id"), QStringLiteral("i12345")));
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
    // An earlier journey's site may still be registered, and its rides stored: this journey's
    // server replaces the one, and the sync stores the others anew.
    useIntervalsSite(preset);
    deleteIntervalsJourneySessions();
    ASSERT_EQ(storedIntervalsJourneySessions(), 0);
    // The wellness journey's ride of this morning overlaps the first of the twelve, and the
    // rides table shows one of two overlapping rides.
    ASSERT_TRUE(deleteStoredSession(QStringLiteral("intervals_e2ew1")));
    const auto loading = registry.find<integrations::SyncLoadingController>();
    const auto store = registry.find<platform::SecureStore>();
    // The key was written behind the integrations screen's back: it reads the statuses again, as
    // a screen built by an earlier journey would not.
    tavrolo::testing::awaitTask(
        registry.find<integrations::IntegrationsPageController>()->loadIntegrationStatuses());
    const auto controller = registry.find<intervals::IntervalsIntegrationInfoController>();
    const auto intervalsCard = [] {
        return qobject_cast<const display_blocks::IntegrationConnectionStatusCard *>(
            visibleWidget(QStringLiteral("integration_status_card")));
    };
    const auto cardNamesTheAthlete = [&intervalsCard](std::chrono::milliseconds timeout) {
        return waitUntil(
            [&intervalsCard] {
                return intervalsCard()
                       && intervalsCard()->look().description
                              == std::optional(QStringLiteral("Athlete ID: i12345"));
            },
            timeout);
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
    EXPECT_TRUE(waitUntil([] { return intervalsCardButtonText() == QLatin1String("Manage"); }, 10s))
        << describeVisible();
    clickWhenShown(QStringLiteral("integration_card_button_intervals"));
    ASSERT_NE(waitForWidget(QStringLiteral("intervals-integration-page"), 10s), nullptr)
        << describeVisible();
    EXPECT_TRUE(cardNamesTheAthlete(10s));
    QWidget *manualSync = waitForWidget(QStringLiteral("manual-sync"), 5s);
    ASSERT_NE(manualSync, nullptr);
    shoot(QStringLiteral("32-intervals-stored"));

    // The page's manual sync runs the same sync again; the stored rides are replaced.
    const int shownBefore = static_cast<int>(notices.notices().count(completed));
    click(manualSync);
    ASSERT_NE(waitForWidget(QStringLiteral("manual_sync_body"), 5s), nullptr) << describeVisible();
    clickWhenShown(QStringLiteral("manual_sync_start"));
    ASSERT_TRUE(waitUntil([&] { return loading->isSyncing(); })) << describeVisible();
    const QString syncMisses = syncCardMisses({QStringLiteral("Syncing training records (5/12)"),
                                               QStringLiteral("Syncing training records (10/12)")},
                                              // Each record is stored before the count moves on.
                                              30s);
    EXPECT_EQ(syncMisses, QString()) << syncMisses.toStdString();
    shoot(QStringLiteral("32-intervals-sync-running"));
    leaveSyncIndicator();
    EXPECT_TRUE(waitUntil(
        [&] { return static_cast<int>(notices.notices().count(completed)) > shownBefore; }, 90s))
        << notices.notices().join(u'|').toStdString();
    EXPECT_TRUE(waitUntil([&] { return !loading->isSyncing(); }, 10s));
    EXPECT_EQ(storedIntervalsJourneySessions(), 12);
    shoot(QStringLiteral("32-intervals-sync-complete"));
    dismissOverlays();

    clickWhenShown(QStringLiteral("intervals-disconnect"));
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
    shoot(QStringLiteral("33-intervals-credentials"));
    clickWhenShown(QStringLiteral("intervals-connect"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return controller->isConnected()
                   && !visibleWidget(QStringLiteral("intervals-athlete-id"));
        },
        10s))
        << describeVisible();
    EXPECT_TRUE(cardNamesTheAthlete(5s));
    EXPECT_EQ(tavrolo::testing::awaitTask(store->read(QStringLiteral("intervals_icu_athlete_id")))
                  .value(),
              std::optional(QStringLiteral("i12345")));
    EXPECT_TRUE(waitUntil([] { return intervalsCardButtonText() == QLatin1String("Manage"); }, 5s))
        << intervalsCardButtonText().toStdString();
    shoot(QStringLiteral("34-intervals-connected"));

    // The synced rides in a home dashboard's table of training sessions.
    const QString misses = importedTableMisses(
        writeIntervalsRidesDashboard(),
        QStringLiteral("Intervals rides"),
        {QStringLiteral("|Cycling|30.0 km"), QStringLiteral("|Cycling|41.0 km")});
    ASSERT_EQ(misses, QString()) << misses.toStdString()
                                 << shoot(QStringLiteral("35-failed")).toStdString();
    shoot(QStringLiteral("35-intervals-rides-dashboard"));

    // The journeys after this one meet Intervals as the application starts: not connected, and
    // none of its rides among the sessions they point at.
    tavrolo::testing::awaitTask(controller->disconnect());
    registry.find<integrations::IntegrationsPageController>()->setSelectedIntegration(std::nullopt);
    registry.remove<intervals::IntervalsConfig>();
    deleteIntervalsJourneySessions();
    EXPECT_EQ(storedIntervalsJourneySessions(), 0);
    dismissOverlays();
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
    return writeOneTableDashboard("Intervals wellness",
                                  {"e2e-intervals-wellness-table",
                                   "sensing",
                                   {"sensing.measurement_hr_average", "sensing.hrv"},
                                   10,
                                   "sensing.date",
                                   6});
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
    useIntervalsSite(preset);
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
    // The ride's search hit; the assistant's row asks about the query instead.
    QStringList rides = paletteRows(QStringLiteral("e2ew1"));
    rides.removeAll(QStringLiteral("Ask Tavrolo AI"));
    ASSERT_FALSE(rides.isEmpty());
    ASSERT_TRUE(runPaletteCommand(rides.front(), QStringLiteral("e2ew1")))
        << rides.join(u'|').toStdString();
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    letSessionPageSettle(false);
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

    const QString misses = importedTableMisses(writeIntervalsWellnessDashboard(),
                                               QStringLiteral("Intervals wellness"),
                                               {QStringLiteral("|47|68")});
    ASSERT_EQ(misses, QString()) << misses.toStdString()
                                 << shoot(QStringLiteral("48-failed")).toStdString();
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

// Deletes the planned sessions of the journey's events and the templates made from its two
// workouts, as an earlier run pulled them: the sync then fetches the second workout again.
void deletePlannedSyncJourneyPlans()
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto sessions = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    for (const auto &session : plannedSyncJourneySessions())
        tavrolo::testing::awaitTask(sessions->deletePlannedSession(session.id));
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    for (const char *workout : {"9001", "9002"}) {
        const auto made = tavrolo::testing::awaitTask(
            templates->getTemplateByIntegrationId(QString::fromLatin1(workout)));
        if (made)
            tavrolo::testing::awaitTask(templates->deleteTemplate(made->id));
    }
}

// With the planning switch on, the registered Intervals sync pulls the library's workouts and
// the calendar's planned workouts from the stand-in; the pulled sessions show on their days in
// a dashboard's basic calendar under their workouts' names.
TEST_F(Journey, PlannedWorkoutsPulledFromIntervalsShowOnTheirDaysInADashboardCalendar)
{
    auto &registry = runtime::ServiceRegistry::instance();
    ASSERT_TRUE(registry.tryFind<intervals::IntervalsPlannedSessionSyncPhase>());
    const auto database = registry.find<database::TavroloDatabase>();
    deletePlannedSyncJourneyPlans();
    ASSERT_TRUE(plannedSyncJourneySessions().empty());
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
    useIntervalsSite(preset);
    // The journeys after this one meet none of the twelve rides: the first overlaps the wellness
    // journey's ride of this morning, and of two overlapping rides a table shows only one, so a
    // journey that reads the newest stored ride would find another in the table's first row.
    const auto noRidesAfter = qScopeGuard([] { deleteIntervalsJourneySessions(); });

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
    shoot(QStringLiteral("48-intervals-plans-on-dashboard-calendar"));

    // The day's popup names the pulled workout, where the shown month holds the day.
    if (calendars::BasicMonthGrid *grid = monthGridShowing(days.first)) {
        const auto popup = openDayPopup(grid, days.first);
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->contains(QStringLiteral("Sweet spot 3x12")))
            << popup->join(u'|').toStdString();
        shoot(QStringLiteral("48-intervals-plan-in-calendar-day"));
        ASSERT_TRUE(closeDayPopup(grid, days.first));
    }

    // The journeys after this one sync without the planned step.
    tavrolo::testing::awaitTask(
        planning::savePlanningSettings(database, {}, planning::PlanningSettings{}));
}

} // namespace
} // namespace tavrolo::e2e
