/*
 * Checks the path of Intervals sport settings from JSON records, through zone mapping and merging,
 * to the stored athlete settings. The first tests call the reader, the mapper and the merge
 * directly on JSON literals. The fixture tests then run the use case against a fake HTTP server
 * and an in-memory store, where the state left by one run is the starting point of the next. The
 * last test registers the zone and wellness steps in a registry and runs the whole sync into a
 * database. Limits are checked as neighbouring pairs throughout, so a list of n usable limits
 * gives n - 1 zones.
 */
#include "features/integrations/intervals/intervals_zone_sync.h"

#include "data/database/intervals_activity_metrics_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/tavrolo_database.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_config.h"
#include "features/integrations/intervals/intervals_credentials.h"
#include "features/integrations/intervals/intervals_sport_settings.h"
#include "features/integrations/intervals/intervals_wellness_sync.h"
#include "features/settings/athlete_settings_repository.h"
#include "intervals_preset_client.h"
#include "platform/in_memory_secure_store.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/intervals_preset.h"
#include "support/log_capture.h"
#include "support/memory_athlete_settings.h"
#include "support/registry_database_test.h"
#include "tests/features/integrations/sync_progress_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::settings {

// Zones in failure messages as their map form.
void PrintTo(const HeartRateZone &zone, std::ostream *out)
{
    *out << zone.toMap().dump();
}

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads have to stay in the
// namespace of the zone types. Moved into the test's own namespace they would no longer be picked
// up, and a failed vector comparison would print its elements in the library's default form.
void PrintTo(const PaceZone &zone, std::ostream *out)
{
    *out << zone.toMap().dump();
}

void PrintTo(const PowerZone &zone, std::ostream *out)
{
    *out << zone.toMap().dump();
}

} // namespace tavrolo::settings

namespace tavrolo::intervals {
namespace {

using settings::AthleteSettings;
using settings::HeartRateZone;
using settings::PaceZone;
using settings::PowerZone;
using tavrolo::testing::awaitTask;
using tavrolo::testing::IntervalsPreset;
using tavrolo::testing::ScriptedResponse;

// The fake server's answers are scripted under this path, and the wellness and activities paths in
// the last test carry the same athlete id.
const QString kSportSettings = QStringLiteral("/athlete/i12345/sport-settings");

// Takes a single JSON object. Callers that pass no list simply do not look at the warnings; those
// that do can count one entry for each value that was left out or blanked.
IntervalsSportSettings readSport(const char *json, QStringList *warnings = nullptr)
{
    return IntervalsSportSettings::fromJson(IntervalsObject::parse(json), warnings);
}

// Takes a JSON array and keeps the order of its records, which matters because the merge treats
// earlier and later records differently.
std::vector<IntervalsSportSettings> readSportList(const char *json)
{
    std::vector<IntervalsSportSettings> list;
    for (const IntervalsObject &object : IntervalsObject::parse(json))
        list.push_back(IntervalsSportSettings::fromJson(object));
    return list;
}

TEST(IntervalsSportSettingsRecord, NumbersAreRoundedAndAnOddValueCostsOnlyItself)
{
    struct Case
    {
        const char *json;
        // Fields not named in an initializer keep their defaults, so comparing whole records also
        // proves that a rejected value left its field unset and touched no other field.
        IntervalsSportSettings expected;
        int warnings;
    };

    // Halves round up here: 250.5 becomes 251 and 140.6 becomes 141, while 189.4 drops to 189. A
    // null list counts as absent and gives no warning, whereas text in place of a number gives one
    // for each occurrence: "x" and "y" make two. In the last case the number among the types, the
    // null name and the object in place of a list make three.
    const Case cases[] = {
        {R"({"types": ["Ride"], "ftp": 250, "max_hr": 190, "hr_zones": null})",
         {.types = QStringList{QStringLiteral("Ride")}, .ftp = 250, .maxHr = 190},
         0},
        {R"({"ftp": 250.5, "max_hr": 189.4, "hr_zones": [120, 140.6]})",
         {.hrZones = std::vector<std::int64_t>{120, 141}, .ftp = 251, .maxHr = 189},
         0},
        {R"({"ftp": "x", "power_zones": [55, "y", 75], "pace_zones": [80, 100]})",
         {.powerZones = std::vector<std::int64_t>{55, 75},
          .paceZones = std::vector<double>{80.0, 100.0}},
         2},
        // A name that is no text keeps its place; a type that is no text is left out.
        {R"({"types": ["Run", 3], "hr_zone_names": ["A", null, "C"], "hr_zones": {}})",
         {.types = QStringList{QStringLiteral("Run")},
          .hrZoneNames = QStringList{QStringLiteral("A"), QString(), QStringLiteral("C")}},
         3},
    };
    for (const Case &test : cases) {
        QStringList warnings;
        EXPECT_EQ(readSport(test.json, &warnings), test.expected) << test.json;
        EXPECT_EQ(warnings.size(), test.warnings)
            << test.json << " " << warnings.join(u'|').toStdString();
    }
}

TEST(IntervalsZoneMapperTest, LimitsBecomeZonesBetweenNeighbours)
{
    // Four limits give three zones, each upper limit being the next lower one. The fourth name "D"
    // has no zone to go to and is dropped.
    const auto heartRate = IntervalsZoneMapper::mapHeartRateZones(
        readSport(R"({"hr_zones": [120, 140, 160, 180], "hr_zone_names": ["A", "B", "C", "D"]})"));
    EXPECT_EQ(heartRate,
              (std::vector<HeartRateZone>{{QStringLiteral("A"), 120, 140, 0xFFF44336},
                                          {QStringLiteral("B"), 140, 160, 0xFFF44336},
                                          {QStringLiteral("C"), 160, 180, 0xFFF44336}}));
    EXPECT_EQ(IntervalsZoneMapper::mapPowerZones(readSport(R"({"power_zones": [55, 75]})")),
              (std::vector<PowerZone>{{QStringLiteral("Zone 1"), 55.0, 75.0, 0xFFFF9800}}));
    // A name left empty falls back to the zone's number.
    EXPECT_EQ(IntervalsZoneMapper::mapHeartRateZones(
                  readSport(R"({"hr_zones": [100, 120, 140], "hr_zone_names": [7, "Tempo"]})"))
                  .front()
                  .name,
              QStringLiteral("Zone 1"));
    // One limit has no neighbour, so it makes no zone, just like an empty or absent list. The pace
    // mapping gets a valid threshold of 300, so its empty result comes from the limits and not
    // from a missing pace.
    for (const char *json : {R"({"hr_zones": [150], "power_zones": [90], "pace_zones": [90]})",
                             R"({"hr_zones": [], "power_zones": []})",
                             R"({})"}) {
        const IntervalsSportSettings record = readSport(json);
        EXPECT_TRUE(IntervalsZoneMapper::mapHeartRateZones(record).empty()) << json;
        EXPECT_TRUE(IntervalsZoneMapper::mapPowerZones(record).empty()) << json;
        EXPECT_TRUE(IntervalsZoneMapper::mapPaceZones(record, 300).empty()) << json;
    }
}

TEST(IntervalsZoneMapperTest, PacePercentagesBecomeMinutesPerKilometreOrMile)
{
    // The threshold is in seconds per kilometre: 300 s is 5 min, and a percentage of speed divides
    // it. So 80 % gives 5 / 0.8 = 6.25, 100 % gives 5.0 and 125 % gives 4.0 min/km. A faster zone
    // therefore has smaller numbers, and lowerBound is the larger of the two.
    const IntervalsSportSettings record =
        readSport(R"({"pace_zones": [80, 100, 125], "pace_zone_names": ["Easy", "Threshold"]})");
    EXPECT_EQ(IntervalsZoneMapper::mapPaceZones(record, 300),
              (std::vector<PaceZone>{{QStringLiteral("Easy"), 6.25, 5.0, 0xFF2196F3},
                                     {QStringLiteral("Threshold"), 5.0, 4.0, 0xFF2196F3}}));
    // A limit without a pace is left out with a warning; its neighbours still make a zone.
    QStringList warnings;
    // Zero per cent would mean dividing by zero. Once it is dropped, 80 and 100 become neighbours
    // and form one zone from 6.25 to 5.0.
    EXPECT_EQ(IntervalsZoneMapper::mapPaceZones(
                  readSport(R"({"pace_zones": [80, 0, 100]})"), 300, {}, &warnings),
              (std::vector<PaceZone>{{QStringLiteral("Zone 1"), 6.25, 5.0, 0xFF2196F3}}));
    EXPECT_EQ(warnings.size(), 1);
    // A mile takes longer than a kilometre at the same speed, so the minutes are multiplied by
    // 1.609344, not divided.
    const auto miles = IntervalsZoneMapper::mapPaceZones(record, 300, settings::SpeedUnit::miles);
    ASSERT_EQ(miles.size(), 2U);
    EXPECT_DOUBLE_EQ(miles[0].lowerBound, 6.25 * 1.609344);
    EXPECT_DOUBLE_EQ(miles[1].upperBound, 4.0 * 1.609344);
}

TEST(IntervalsSportSettingsMerge, EachZoneKindComesFromTheRecordsItAppliesTo)
{
    // These values serve as the baseline. The ftpa of 300 doubles as the threshold pace for the
    // pace cases, and the weight and session-specific zones are there to show that the merge
    // leaves them alone.
    AthleteSettings loaded;
    loaded.ftpa = 300;
    loaded.weightKg = 64.0;
    loaded.sessionSpecificPowerZones = {
        {QStringLiteral("cycling"), {{QStringLiteral("Own"), 1.0, 2.0, 0xFF000000}}}};

    struct Case
    {
        const char *what;
        const char *list;
        // The checks that need the baseline capture it by reference, so it must be declared before
        // the table and stay unchanged while the cases run.
        std::function<void(const AthleteSettings &)> check;
    };

    const Case cases[] = {
        {"heart-rate zones from the first record, its maximum only",
         R"([{"types": ["Run"], "hr_zones": [100, 150, 170], "max_hr": 185},
             {"types": ["Ride"], "hr_zones": [90, 140], "max_hr": 200}])",
         [](const AthleteSettings &merged) {
             // A failed ASSERT inside a lambda leaves only that lambda. The common checks after
             // the call still run, and here it keeps the index below from reading past the end.
             ASSERT_EQ(merged.heartRateZones.size(), 2U);
             EXPECT_EQ(merged.heartRateZones[1].upperBound, 170);
             EXPECT_EQ(merged.maxHeartRate, 185);
         }},
        {"the later applicable power zones win",
         R"([{"types": ["Ride"], "power_zones": [50, 60], "ftp": 240},
             {"power_zones": [55, 75, 90]}])",
         [](const AthleteSettings &merged) {
             // The second record names no types and still applies. It replaces the zones of the
             // first, but since it has no ftp the 240 from the first record survives: each value
             // is merged on its own, not record by record.
             ASSERT_EQ(merged.powerZones.size(), 2U);
             EXPECT_EQ(merged.powerZones[0].lowerBound, 55.0);
             EXPECT_EQ(merged.ftp, 240);
         }},
        {"a swim record gives heart rate but neither power nor pace",
         R"([{"types": ["Swim"], "power_zones": [1, 2], "pace_zones": [80, 100], "ftp": 100,
              "hr_zones": [110, 130], "max_hr": 170}])",
         [&loaded](const AthleteSettings &merged) {
             // The swim record carries usable power, pace and ftp values, so equality with the
             // baseline shows that they were passed over because of the sport and not because they
             // were malformed.
             EXPECT_EQ(merged.powerZones, loaded.powerZones);
             EXPECT_EQ(merged.paceZones, loaded.paceZones);
             EXPECT_EQ(merged.ftp, loaded.ftp);
             EXPECT_EQ(merged.maxHeartRate, 170);
         }},
        {"a run record converts its pace zones",
         R"([{"types": ["Run"], "pace_zones": [80, 100]}])",
         [](const AthleteSettings &merged) {
             EXPECT_EQ(merged.paceZones,
                       (std::vector<PaceZone>{{QStringLiteral("Zone 1"), 6.25, 5.0, 0xFF2196F3}}));
         }},
        {"an empty or one-limit list changes nothing",
         R"([{"types": ["Ride"], "power_zones": [200], "hr_zones": []}])",
         [&loaded](const AthleteSettings &merged) { EXPECT_EQ(merged, loaded); }},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        // Each case merges into the same untouched baseline, so the cases do not depend on their
        // order.
        const AthleteSettings merged =
            mergeIntervalsSportSettings(loaded, readSportList(test.list));
        test.check(merged);
        // Whatever else the athlete has set stays as loaded.
        EXPECT_EQ(merged.weightKg, 64.0);
        EXPECT_EQ(merged.ftpa, loaded.ftpa);
        EXPECT_EQ(merged.sessionSpecificPowerZones, loaded.sessionSpecificPowerZones);
    }

    // Without a threshold pace the pace zones stay, with one warning.
    AthleteSettings noThreshold = loaded;
    // Without ftpa there is nothing to turn percentages into minutes. Two records bring pace
    // zones, yet one warning is expected for the whole merge rather than one for each record.
    noThreshold.ftpa.reset();
    QStringList warnings;
    const AthleteSettings merged = mergeIntervalsSportSettings(
        noThreshold,
        readSportList(R"([{"types": ["Run"], "pace_zones": [80, 100]}, {"pace_zones": [70, 90]}])"),
        &warnings);
    EXPECT_EQ(merged.paceZones, noThreshold.paceZones);
    EXPECT_EQ(warnings.size(), 1);
}

// Runs the use case with a real API client against scripted answers. The member order is part of
// the set-up: the preset needs the server, and the client is built from the preset. The log
// capture comes first, so it is in place before the others are built and goes away after them.
class SyncIntervalsZonesTest : public ::testing::Test
{
protected:
    // Builds a new use case for each call, so anything carried from one run to the next sits in
    // the store or in the scripted server. awaitTask returns once the coroutine has ended.
    common::Result<void, SyncZonesFailure> sync()
    {
        SyncIntervalsZonesUseCase useCase(m_client, m_store);
        return awaitTask(useCase.call());
    }

    tavrolo::testing::LogCapture m_log;
    tavrolo::testing::FakeHttpServer m_server;
    IntervalsPreset m_preset{m_server};
    std::shared_ptr<IntervalsApiClient> m_client = testing::presetClient(m_preset);
    std::shared_ptr<tavrolo::testing::MemoryAthleteSettingsStore> m_store =
        std::make_shared<tavrolo::testing::MemoryAthleteSettingsStore>();
};

TEST_F(SyncIntervalsZonesTest, TheMergedZonesAreSavedAndAnOddFtpKeepsTheLoadedOne)
{
    // The loaded 230 is what must remain when the record's ftp is the text "x". The other values
    // of that record are still saved, and the odd one leaves a single warning that names the
    // field.
    AthleteSettings loaded;
    loaded.ftp = 230;
    m_store->stored = loaded;
    m_preset.setList(kSportSettings,
                     R"([{"types": ["Ride"], "ftp": "x", "power_zones": [55, 75, 90],
                          "hr_zones": [120, 140, 160, 180],
                          "hr_zone_names": ["A", "B", "C", "D"], "max_hr": 188}])");
    const auto result = sync();
    ASSERT_TRUE(result) << result.error().message().toStdString();
    ASSERT_TRUE(m_store->stored.has_value());
    EXPECT_EQ(m_store->stored->ftp, 230);
    EXPECT_EQ(m_store->stored->maxHeartRate, 188);
    EXPECT_EQ(m_store->stored->heartRateZones.front(),
              (HeartRateZone{QStringLiteral("A"), 120, 140, 0xFFF44336}));
    EXPECT_EQ(m_store->stored->powerZones.size(), 2U);
    EXPECT_EQ(m_log.messages(logging::LogLevel::Warning).filter(QStringLiteral("\"ftp\"")).size(),
              1);

    // The second run starts from what the first one saved. This record has no types and only an
    // ftp, and 250.5 is stored as 251.
    m_preset.setList(kSportSettings, R"([{"ftp": 250.5}])");
    ASSERT_TRUE(sync());
    EXPECT_EQ(m_store->stored->ftp, 251);
}

TEST_F(SyncIntervalsZonesTest, FailuresAreTypedAndAnEmptyListSavesNothing)
{
    // An empty list is a success that skips the write altogether, which is why the write counter
    // is checked and not just the stored value.
    m_preset.setList(kSportSettings, "[]");
    EXPECT_TRUE(sync());
    EXPECT_EQ(m_store->writes, 0);

    m_preset.setResponse(kSportSettings, ScriptedResponse::json(500, R"({"error": "down"})"));
    auto result = sync();
    ASSERT_FALSE(result);
    // Callers tell failures apart by the variant's type, so both the type and the text are
    // checked. Only the start of the message is fixed here, because its tail depends on the HTTP
    // error.
    EXPECT_TRUE(std::holds_alternative<NetworkFailure>(result.error().failure));
    EXPECT_TRUE(
        result.error().message().startsWith(QStringLiteral("Failed to fetch sport settings: ")))
        << result.error().message().toStdString();

    m_preset.setResponse(kSportSettings,
                         ScriptedResponse::json(200, R"([{"hr_zones": [100, 120]}])"));
    // The answer is now valid and has two limits, hence one zone to save, so the run gets past
    // fetching and fails at the write. The store must remain empty afterwards.
    m_store->failWrites = true;
    result = sync();
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<SaveFailure>(result.error().failure));
    EXPECT_EQ(result.error().message(),
              QStringLiteral("Failed to save athlete settings: disk full"));
    EXPECT_FALSE(m_store->stored.has_value());
}

// The registered steps run inside the Intervals sync: the day's wellness rows and the zones
// land in the stores the rest of the application reads.
class IntervalsRegisteredSteps : public tavrolo::testing::RegistryDatabaseTest
{};

TEST_F(IntervalsRegisteredSteps, TheSyncStoresTheWellnessDaysAndTheZones)
{
    tavrolo::testing::LogCapture log;
    tavrolo::testing::FakeHttpServer server;
    IntervalsPreset preset(server);
    preset.setList(QStringLiteral("/athlete/i12345/wellness"),
                   R"([{"id": "2024-03-05", "restingHR": 51, "hrv": 66.5, "steps": 7200}])");
    preset.setList(kSportSettings,
                   R"([{"types": ["Run"], "hr_zones": [110, 130, 150], "max_hr": 191}])");
    // The repository, the progress, the credentials and the site configuration all go into the
    // registry before the sync is started. The repository is the database-backed one, so the
    // settings read back at the end have been through SQLite.
    registry.put<settings::AbstractAthleteSettingsRepository>(
        std::make_shared<settings::SqliteAthleteSettingsRepository>(database));
    registry.put(integrations::testing::inMemorySyncProgress(registry));
    const auto credentials = std::make_shared<IntervalsCredentialsStorage>(
        std::make_shared<platform::InMemorySecureStore>());
    awaitTask(credentials->saveCredentials(QString::fromLatin1(IntervalsPreset::defaultApiKey),
                                           QString::fromLatin1(IntervalsPreset::defaultAthleteId)));
    registry.put(credentials);
    registry.put(
        std::make_shared<IntervalsConfig>(IntervalsConfig::forSite(preset.siteUrl()).value()));
    // Registering adds the steps; the requests they make belong to the sync started further down.
    registerIntervalsZoneSync(registry);
    registerIntervalsWellnessSync(registry);
    // One activity, so the run goes on to its later steps.
    preset.setList(QStringLiteral("/athlete/i12345/activities"),
                   R"([{"id": "i1", "type": "Run", "start_date": "2024-03-05T06:00:00Z",
                        "elapsed_time": 1800}])");

    // The range covers the wellness day and the activity, both on 5 March. A zero pause keeps the
    // run from waiting between its requests.
    const integrations::SyncOutcome outcome = awaitTask(
        intervalsBaseSync(registry,
                          {common::DateTime::utc(2024, 3, 1), common::DateTime::utc(2024, 3, 31)},
                          IntervalsSyncPacing{.pause = std::chrono::milliseconds(0)}));
    EXPECT_FALSE(outcome.failed) << outcome.message.toStdString();

    // The one wellness day becomes one sensing row, with the whole-number resting pulse 51 read
    // back as 51.0.
    const auto sensing = awaitTask(database->select(database::IntervalsSensingEntitiesTable{}));
    ASSERT_EQ(sensing.size(), 1U);
    EXPECT_EQ(sensing[0].rhr, std::optional(51.0));
    EXPECT_EQ(awaitTask(database->select(database::IntervalsActivityMetricsTable{})).size(), 1U);
    const AthleteSettings stored = awaitTask(
        registry.find<settings::AbstractAthleteSettingsRepository>()->loadAthleteSettings());
    // No names were sent, so three limits give "Zone 1" from 110 to 130 and "Zone 2" from 130 to
    // 150.
    EXPECT_EQ(stored.heartRateZones,
              (std::vector<HeartRateZone>{{QStringLiteral("Zone 1"), 110, 130, 0xFFF44336},
                                          {QStringLiteral("Zone 2"), 130, 150, 0xFFF44336}}));
    EXPECT_EQ(stored.maxHeartRate, 191);
    const QStringList info = log.messages(logging::LogLevel::Info);
    EXPECT_TRUE(info.contains(QStringLiteral("Intervals.icu zone sync completed successfully")))
        << info.join(u'|').toStdString();
    EXPECT_TRUE(info.contains(
        QStringLiteral("Wellness sync complete: 0 stress, 1 sensing, 0 sleep records")));
}

} // namespace
} // namespace tavrolo::intervals
