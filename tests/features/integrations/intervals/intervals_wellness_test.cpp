/*
 * Checks the path of a wellness day from JSON to database rows and back out through the sensing
 * and stress queries. The first tests work on the record alone: reading with warnings, writing,
 * comparing, and splitting it into up to four row maps. The fixture tests then script the server's
 * wellness list, run the sync service for 1 to 7 March 2024 in local time, and compare its counts
 * with the tables and the log. A list has to be scripted before sync() runs, and rows and log
 * entries stay in place between runs of one test.
 */
#include "features/integrations/intervals/intervals_wellness.h"

#include "data/database/intervals_activity_metrics_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/intervals_stresses_table.h"
#include "data/database/tavrolo_database.h"
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_config.h"
#include "features/integrations/intervals/intervals_wellness_sync.h"
#include "features/sensing/sensing_queries.h"
#include "features/stress/stress_queries.h"
#include "intervals_preset_client.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/intervals_preset.h"
#include "support/json_object_keys.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::intervals {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;
using tavrolo::testing::IntervalsPreset;
using tavrolo::testing::ScriptedResponse;

const QString kWellness = QStringLiteral("/athlete/i12345/wellness");

// Passing no list for the warnings is allowed; a test that cares about odd values hands one in and
// counts its entries.
IntervalsWellness readWellness(const char *json, QStringList *warnings = nullptr)
{
    return IntervalsWellness::fromJson(IntervalsObject::parse(json), warnings);
}

TEST(IntervalsWellnessRecord, NumbersAreReadByKindAndAnOddValueCostsOnlyItsField)
{
    struct Case
    {
        const char *json;
        IntervalsWellness expected;
        // How many warnings the text must give, one for each value of the wrong kind.
        int warnings;
    };

    // A null counts as absent and gives no warning. 72.5 becomes 73, where rounding half to even
    // would give 72, and 1.49 becomes 1. In the third case three values of the wrong kind give
    // three warnings while steps survives. A numeric id is not turned into text but left empty,
    // sleep_score keeps its fraction, and an array in place of an object gives an empty record
    // with a single warning.
    const Case cases[] = {
        {R"({"id": "2024-03-01", "restingHR": 52, "hrv": 63, "mood": 3, "steps": null})",
         {.id = QStringLiteral("2024-03-01"), .mood = 3, .hrv = 63.0, .restingHr = 52},
         0},
        // A real where a whole number belongs is rounded, half away from zero.
        {R"({"id": "2024-03-01", "sleep_secs": 3600.4, "restingHR": 72.5, "stress": 1.49})",
         {.id = QStringLiteral("2024-03-01"), .sleepSecs = 3600, .stress = 1, .restingHr = 73},
         0},
        {R"({"id": "2024-03-01", "restingHR": "x", "spO2": [97], "vo2max": true, "steps": 10})",
         {.id = QStringLiteral("2024-03-01"), .steps = 10},
         3},
        {R"({"id": 20240301, "steps": 10})", {.steps = 10}, 1},
        {R"({"sleep_score": 81.5})", {.sleepScore = 81.5}, 0},
        {R"([1, 2])", {}, 1},
    };
    for (const Case &test : cases) {
        QStringList warnings;
        const IntervalsWellness record = readWellness(test.json, &warnings);
        EXPECT_EQ(record, test.expected) << test.json << " " << record.toString().toStdString();
        EXPECT_EQ(warnings.size(), test.warnings)
            << test.json << " " << warnings.join(u'|').toStdString();
    }
}

TEST(IntervalsWellnessRecord, ItsJsonReadsBackAndItsTextNamesTheSevenFields)
{
    // All sixteen fields are set, so one that is forgotten in writing or reading shows up in the
    // comparisons below.
    const IntervalsWellness record =
        readWellness(R"({"id": "2024-03-01", "sleep_secs": 28800, "sleep_score": 88.5,
                 "sleep_quality": 2, "avg_sleeping_hr": 48.2, "readiness": 71.0, "fatigue": 3,
                 "stress": 2, "soreness": 1, "mood": 4, "hrv": 63.2, "restingHR": 47,
                 "vo2max": 55.1, "hrvSDNN": 70.4, "spO2": 97.5, "steps": 9100})");
    const IntervalsObject json = record.toJson();
    // Compared as a vector, so the order of the keys counts as well as their spelling, which mixes
    // sleep_secs with restingHR and hrvSDNN.
    EXPECT_EQ(tavrolo::testing::keysOf(json),
              (std::vector<std::string>{"id",
                                        "sleep_secs",
                                        "sleep_score",
                                        "sleep_quality",
                                        "avg_sleeping_hr",
                                        "readiness",
                                        "fatigue",
                                        "stress",
                                        "soreness",
                                        "mood",
                                        "hrv",
                                        "restingHR",
                                        "vo2max",
                                        "hrvSDNN",
                                        "spO2",
                                        "steps"}));
    EXPECT_EQ(IntervalsWellness::fromJson(json), record);
    // A record with nothing set must survive the round trip too, without gaining values such as
    // zero.
    EXPECT_EQ(IntervalsWellness::fromJson(IntervalsWellness{}.toJson()), IntervalsWellness{});
    // Only seven of the sixteen fields are printed, and 71.0 appears as 71.
    EXPECT_EQ(record.toString(),
              QStringLiteral("IntervalsWellness(id: 2024-03-01, sleepSecs: 28800, sleepScore: "
                             "88.5, readiness: 71, stress: 2, vo2max: 55.1, steps: 9100)"));
    // An unset id prints as nothing, whereas an unset number prints as null.
    EXPECT_EQ(IntervalsWellness{}.toString(),
              QStringLiteral("IntervalsWellness(id: , sleepSecs: null, sleepScore: null, "
                             "readiness: null, stress: null, vo2max: null, steps: null)"));
    // hrvSdnn is not among the printed fields, so two records can differ although their texts are
    // the same.
    IntervalsWellness other = record;
    other.hrvSdnn = 70.5;
    EXPECT_NE(other, record);
    EXPECT_EQ(IntervalsWellness(record).hash(), record.hash());
}

TEST(IntervalsWellnessRecord, EachRowMapIsMadeOnlyByItsOwnFields)
{
    using namespace IntervalsWellnessMapper;

    // The flags say which of the four row maps the text must produce.
    struct Case
    {
        const char *json;
        bool stress, sensing, sleep, activity;
    };

    // Beyond the id, each case has at most one field, which shows what that field brings about
    // alone. The id by itself makes no row, and neither does sleep_quality, although it belongs to
    // the sleep map.
    const Case cases[] = {
        {R"({"id": "d", "steps": 5000})", false, false, false, true},
        {R"({"id": "d", "sleep_quality": 2})", false, false, false, false},
        {R"({"id": "d", "readiness": 60})", false, false, true, false},
        {R"({"id": "d", "mood": 3})", true, false, false, false},
        {R"({"id": "d", "spO2": 97})", false, true, false, false},
        {R"({"id": "d"})", false, false, false, false},
    };
    for (const Case &test : cases) {
        const IntervalsWellness record = readWellness(test.json);
        EXPECT_EQ(extractStressData(record).has_value(), test.stress) << test.json;
        EXPECT_EQ(extractSensingData(record).has_value(), test.sensing) << test.json;
        EXPECT_EQ(extractSleepData(record).has_value(), test.sleep) << test.json;
        EXPECT_EQ(extractActivityMetricsData(record).has_value(), test.activity) << test.json;
    }
    // Here sleep_secs makes the sleep row, so sleep_quality is carried along in it, unlike in the
    // case above where it stood alone.
    const IntervalsWellness full = readWellness(
        R"({"id": "d", "mood": 3, "restingHR": 52, "sleep_quality": 2, "sleep_secs": 60})");
    // The text is compared exactly: keys in fixed order, absent fields written as null and not
    // left out, and mood as the string "3" although it was read as a number.
    EXPECT_EQ(extractStressData(full)->dump(),
              R"({"id":"d","stress":null,"fatigue":null,"soreness":null,"mood":"3"})");
    // The keys are those of the row and not of the service: restingHR turns into resting_hr and
    // spO2 into spo2.
    EXPECT_EQ(extractSensingData(full)->dump(),
              R"({"id":"d","hrv":null,"resting_hr":52,"vo2max":null,"hrv_sdnn":null,"spo2":null})");
    EXPECT_EQ(
        extractSleepData(full)->dump(),
        R"({"id":"d","sleep_secs":60,"sleep_score":null,"sleep_quality":2,"avg_sleeping_hr":null,"readiness":null})");
}

/// The Intervals stand-in and a database in a temporary application folder.
class IntervalsWellnessSyncTest : public ::testing::Test
{
protected:
    // Scripts the list and then runs. The form without an argument leaves the server's answer
    // alone, which the failure cases need because they set their own.
    WellnessSyncResult sync(const QByteArray &list)
    {
        m_preset.setList(kWellness, list);
        return sync();
    }

    WellnessSyncResult sync()
    {
        // Each run gets a new service on the same client and database, so what a second run finds
        // from the first comes from the database.
        const IntervalsWellnessSyncService service(m_client);
        return awaitTask(service.syncWellness(
            m_database, DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 7)));
    }

    // Returns the whole table without a filter, so the sizes checked in the tests cover everything
    // stored so far.
    template<typename Table>
    auto rows()
    {
        return awaitTask(m_database->select(Table{}));
    }

    // The order matters here: the folder must exist before the database is opened, and the client
    // takes its site from the preset, which in turn needs the server.
    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    tavrolo::testing::FakeHttpServer m_server;
    IntervalsPreset m_preset{m_server};
    std::shared_ptr<IntervalsApiClient> m_client = testing::presetClient(m_preset);
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
};

TEST_F(IntervalsWellnessSyncTest, EachDayIsSplitIntoTheRowsItsFieldsMake)
{
    // The first day has fields for all four kinds, the second for activity only, and the third has
    // just a sleep quality, which makes no row.
    const WellnessSyncResult result = sync(R"([
        {"id": "2024-03-01", "restingHR": 52, "hrv": 63.2, "mood": 3, "fatigue": 2,
         "sleep_secs": 27000, "sleep_quality": 2, "avg_sleeping_hr": 49.5, "steps": 8000},
        {"id": "2024-03-02", "steps": 5000},
        {"id": "2024-03-03", "sleep_quality": 3}
    ])");
    // The third day still counts as processed and is no error. The two activity rows come from the
    // first and second day.
    EXPECT_EQ(result,
              (WellnessSyncResult{.processed = 3,
                                  .stress = 1,
                                  .sensing = 1,
                                  .sleep = 1,
                                  .activityMetrics = 2,
                                  .errors = 0}))
        << result.toString().toStdString();

    const auto stresses = rows<database::IntervalsStressesTable>();
    ASSERT_EQ(stresses.size(), 1U);
    // The id of the day becomes a date at local midnight, not in UTC.
    EXPECT_EQ(stresses[0].date, DateTime::local(2024, 3, 1));
    // Mood is stored as text, while fatigue next to it is a number.
    EXPECT_EQ(stresses[0].mood, std::optional(QStringLiteral("3")));
    EXPECT_EQ(stresses[0].fatigue, 2);
    EXPECT_FALSE(stresses[0].stress.has_value());
    const auto sensing = rows<database::IntervalsSensingEntitiesTable>();
    ASSERT_EQ(sensing.size(), 1U);
    // Read as the whole number 52, but the column holds a real.
    EXPECT_EQ(sensing[0].rhr, std::optional(52.0));
    EXPECT_EQ(sensing[0].hrv, std::optional(63.2));
    const auto sleeps = rows<database::IntervalsSleepsTable>();
    ASSERT_EQ(sleeps.size(), 1U);
    EXPECT_EQ(sleeps[0].sleepSecs, 27000);
    EXPECT_EQ(sleeps[0].sleepQuality, 2);
    EXPECT_EQ(sleeps[0].avgSleepingHR, std::optional(49.5));
    // The steps-only day stores its activity row and nothing else.
    const auto activity = rows<database::IntervalsActivityMetricsTable>();
    ASSERT_EQ(activity.size(), 2U);
    EXPECT_EQ(activity[1].id, QStringLiteral("2024-03-02"));
    EXPECT_EQ(activity[1].steps, 5000);
    const QStringList debug = m_log.messages(logging::LogLevel::Debug);
    EXPECT_TRUE(debug.contains(QStringLiteral("Saved activity metrics data for 2024-03-02")));
    EXPECT_TRUE(debug.contains(
        QStringLiteral("Wellness sync complete: 1 stress, 1 sensing, 1 sleep, 2 activity metrics "
                       "records saved, 0 errors")));
}

TEST_F(IntervalsWellnessSyncTest, ASecondSyncOverwritesEveryValueAndKeepsTheFirstSyncTime)
{
    // The sync time is then set back to a fixed 1000 seconds. Two runs so close together could
    // otherwise carry the same time, and an overwritten value would go unnoticed.
    sync(R"([{"id": "2024-03-01", "hrv": 60.0, "restingHR": 50}])");
    (void)awaitTask(m_database->customStatement(
        QStringLiteral("UPDATE intervals_sensing_entities SET synced_at = 1000")));
    const WellnessSyncResult again = sync(R"([{"id": "2024-03-01", "restingHR": 48}])");
    EXPECT_EQ(again.sensing, 1);
    const auto sensing = rows<database::IntervalsSensingEntitiesTable>();
    ASSERT_EQ(sensing.size(), 1U);
    // The second list has no hrv, and the 60.0 of the first must not linger: the row is replaced
    // field by field, with absent values cleared.
    EXPECT_FALSE(sensing[0].hrv.has_value());
    EXPECT_EQ(sensing[0].rhr, std::optional(48.0));
    // The sync time is the exception and keeps what was there before the second run.
    EXPECT_EQ(sensing[0].syncedAt, DateTime::fromSecondsSinceEpoch(1000));
}

TEST_F(IntervalsWellnessSyncTest, AnOddValueCostsOnlyItsFieldAndCountsOneError)
{
    // Only restingHR is of the wrong kind. The 3600.4 is rounded without complaint, and hrv is
    // enough to make the sensing row without the heart rate.
    const WellnessSyncResult result = sync(R"([
        {"id": "2024-03-01", "sleep_secs": 3600.4, "sleep_score": 70, "restingHR": "high",
         "hrv": 61.0, "mood": 3},
        {"id": "2024-03-02", "steps": 4000}
    ])");
    // The odd value adds one error, yet its day is processed and its three rows are counted as
    // saved.
    EXPECT_EQ(result,
              (WellnessSyncResult{.processed = 2,
                                  .stress = 1,
                                  .sensing = 1,
                                  .sleep = 1,
                                  .activityMetrics = 1,
                                  .errors = 1}))
        << result.toString().toStdString();
    const auto sleeps = rows<database::IntervalsSleepsTable>();
    ASSERT_EQ(sleeps.size(), 1U);
    EXPECT_EQ(sleeps[0].sleepSecs, 3600);
    const auto sensing = rows<database::IntervalsSensingEntitiesTable>();
    ASSERT_EQ(sensing.size(), 1U);
    EXPECT_FALSE(sensing[0].rhr.has_value());
    EXPECT_EQ(sensing[0].hrv, std::optional(61.0));
    // The warning has to name the field, so that the log tells which value was dropped.
    EXPECT_EQ(m_log.messages(logging::LogLevel::Warning).filter(QStringLiteral("restingHR")).size(),
              1);
}

TEST_F(IntervalsWellnessSyncTest, FailuresAreCountedAndStoreNothing)
{
    struct Case
    {
        const char *what;
        ScriptedResponse answer;
        WellnessSyncResult expected;
    };

    // An empty list is no error, and a failed request is one error with nothing processed. In the
    // last case mood, hrv and steps each ask for a row of their own and each fails on the date,
    // which gives three errors for one processed day; sleep has no field and so adds none.
    const Case cases[] = {
        {"empty list", ScriptedResponse::json(200, "[]"), {}},
        {"failed request", ScriptedResponse::json(500, R"({"error": "down"})"), {.errors = 1}},
        // Each present kind of a day that is no date fails its own save.
        {"day that is no date",
         ScriptedResponse::json(200, R"([{"id": "yesterday", "mood": 1, "hrv": 2, "steps": 3}])"),
         {.processed = 1, .errors = 3}},
    };
    for (const Case &test : cases) {
        // Takes the place of the answer from the previous case, so the three runs share one
        // fixture and one database.
        m_preset.setResponse(kWellness, test.answer);
        const WellnessSyncResult result = sync();
        EXPECT_EQ(result, test.expected) << test.what << " " << result.toString().toStdString();
    }
    // Checked after all the cases, so none of them may have left a row behind.
    EXPECT_TRUE(rows<database::IntervalsStressesTable>().empty());
    EXPECT_TRUE(rows<database::IntervalsSensingEntitiesTable>().empty());
    EXPECT_TRUE(rows<database::IntervalsActivityMetricsTable>().empty());
    // The log spans all three runs; only the failed request may have written this warning.
    EXPECT_EQ(m_log.messages(logging::LogLevel::Warning)
                  .filter(QStringLiteral("Failed to fetch wellness data: "))
                  .size(),
              1);
    EXPECT_EQ(m_log.messages(logging::LogLevel::Warning)
                  .filter(QStringLiteral("Failed to save sensing data for yesterday: "))
                  .size(),
              1);
}

TEST_F(IntervalsWellnessSyncTest, SyncedRowsReadBackThroughTheSensingAndStressViews)
{
    // Each day lacks something on purpose: 3 March has no hrv, and 7 March has only vo2max and so
    // makes no stress row. 7 March is also the last day of the range.
    sync(R"([
        {"id": "2024-03-01", "hrv": 63.2, "restingHR": 50, "spO2": 97.5, "fatigue": 4},
        {"id": "2024-03-03", "restingHR": 49, "mood": 2},
        {"id": "2024-03-07", "vo2max": 54.5}
    ])");
    // A stored resting heart rate with a fraction, as another writer may leave it.
    (void)awaitTask(m_database->customStatement(QStringLiteral(
        "UPDATE intervals_sensing_entities SET rhr = 51.9 WHERE id = '2024-03-01'")));

    const auto sensing = awaitTask(sensing::getSensingForRange(
        m_database, DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 7)));
    ASSERT_EQ(sensing.size(), 3U);
    // Newest first, the day at the range end included.
    EXPECT_EQ(sensing[0].date, DateTime::local(2024, 3, 7));
    EXPECT_EQ(sensing[0].vo2Max, std::optional(54.5));
    // Index 1 is 3 March; its missing hrv must stay absent in the view and not turn into zero.
    EXPECT_FALSE(sensing[1].heartRateVariabilityMs.has_value());
    EXPECT_EQ(sensing[1].averageHeartRateBpm, 49);
    // The view cuts the stored 51.9 down to 51, unlike the reading of the JSON, which rounds. The
    // hrv of 63.2 likewise appears as 63 in the next check.
    EXPECT_EQ(sensing[2].averageHeartRateBpm, 51);
    EXPECT_EQ(sensing[2].heartRateVariabilityMs, 63);
    EXPECT_EQ(sensing[2].spo2Percentage, std::optional(97.5));

    // Asks for the rows of the "intervals" source and names the mood field.
    const auto stress =
        awaitTask(stress::getStressForRangeMap(m_database,
                                               DateTime::local(2024, 3, 1),
                                               DateTime::local(2024, 3, 7),
                                               QStringList{QStringLiteral("intervals")},
                                               QStringList{QStringLiteral("stress.mood")}));
    // The rows are those of 3 and 1 March, newest first again. The row of 1 March has a fatigue
    // but no mood, so naming the mood field does not drop rows without one.
    ASSERT_EQ(stress.size(), 2U);
    EXPECT_EQ(stress[0].value(u"stress.id").toText(), QStringLiteral("2024-03-03"));
    EXPECT_EQ(stress[0].value(u"stress.mood").toText(), QStringLiteral("2"));
    // The fatigue can be read from the row although only the mood was named in the request.
    EXPECT_EQ(stress[1].value(u"stress.intervals_fatigue").toInt(), 4);
}

} // namespace
} // namespace tavrolo::intervals
