/*
 * Checks how Oura JSON becomes stored rows, from the conversion of single values to the saves into
 * the database and the sample store. Join functions come before the saves: they merge the
 * collections by day, so that a save gets one record with the fields of several. The plain tests
 * work on values in memory, while the fixture's tests save records and read them back. Several of
 * them save the same night or day twice, because a repeated sync has to replace a row and not add
 * one.
 */
#include "features/integrations/oura/oura_daily_sync.h"
#include "features/integrations/oura/oura_fetch.h"
#include "features/integrations/oura/oura_sleep_sync.h"
#include "features/sleep/sleep_queries.h"
#include "features/sleep/sleep_services.h"
#include "oura_sync_fixture.h"

namespace tavrolo::oura_integration {
namespace {

using common::DateTime;
using testing::awaitTask;
using testing::json;
using testing::ScriptedResponse;

class OuraStorageTest : public testing::OuraSyncTest
{
protected:
    // Includes m_averages, so a test can observe what a save does to the cached averages.
    OuraStores stores()
    {
        return {.database = m_database, .sampleStore = m_store, .sleepAverages = m_averages};
    }

    integrations::DeviceService devices() { return integrations::DeviceService(m_database); }

    void saveSleep(const Json &record)
    {
        awaitTask(saveOuraSleepJson(stores(), record, devices()));
    }

    std::shared_ptr<sleep::SleepAveragesCache> m_averages =
        std::make_shared<sleep::SleepAveragesCache>();
};

// Mixes the forms that a value can take: numbers as text, null and 255 among the samples, a flag
// given as 1, and a fraction for a score that the row holds as a whole number.
const char *const kNight = R"({
    "id": "night-1", "type": "long_sleep", "day": "2024-04-10",
    "bedtime_start": "2024-04-09T23:00:00+03:00", "bedtime_end": "2024-04-10T07:00:00+03:00",
    "average_heart_rate": 51.5, "lowest_heart_rate": 46, "average_hrv": 40,
    "total_sleep_duration": 27000, "time_in_bed": 28800, "efficiency": "93",
    "low_battery_alert": 1,
    "heart_rate": {"interval": 300, "items": [60, null, 255, 48], "timestamp": "2024-04-09T23:00:00+03:00"},
    "hrv": {"interval": 300, "items": [31, "45", null], "timestamp": "2024-04-09T23:00:00+03:00"},
    "sleep_phase_5_min": "4422",
    "readiness": {"score": 81, "temperature_deviation": -0.2, "contributors": {"hrv_balance": 77}},
    "sleep_score": 88, "sleep_score_contributors": {"deep_sleep": 95.7}
})";

TEST(OuraTimeSeriesTest, SeriesBecomeTheSampleStoresTextInTheOrderOfTheirOffsets)
{
    struct Case
    {
        const char *input;
        // nullopt means that the input yields no series at all, which is different from an empty
        // text.
        std::optional<QString> text;
    };

    // A list under items keeps null as a word, so the samples after it keep their positions.
    // Numbered keys are sorted by their value, and a text passes through unchanged. An empty text,
    // object or list gives nothing, and neither does a bare array.
    const std::vector<Case> cases{
        {R"({"items": [60, null, 58]})", QStringLiteral("60,null,58")},
        {R"({"1": 5, "0": 4})", QStringLiteral("4,5")},
        // Offsets in numeric order: "10" after "2".
        {R"({"10": 7, "2": 6, "1": 5})", QStringLiteral("5,6,7")},
        {R"("60,61")", QStringLiteral("60,61")},
        {R"("")", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"items": []})", std::nullopt},
        {R"([60, 61])", std::nullopt},
        {R"(null)", std::nullopt},
    };
    for (const Case &test : cases) {
        const Json value = json(test.input);
        EXPECT_EQ(_convertOuraTimeSeries(&value), test.text) << test.input;
    }
}

TEST(OuraSleepRowTest, ValuesConvertLenientlyAndMissingOnesTakeTheirFallbacks)
{
    const auto row = ouraSleepRowFromJson(json(kNight), 7);
    EXPECT_EQ(row.id, QStringLiteral("night-1"));
    // Taken from the samples 60 and 48, not from the record's lowest_heart_rate, which is 46.
    EXPECT_EQ(row.minHeartRate, 48.0); // 255 is no reading
    EXPECT_EQ(row.maxHeartRate, 60.0);
    EXPECT_EQ(row.minHrv, 31);
    // The sample "45" is text and still counts; without it the maximum would be 31.
    EXPECT_EQ(row.maxHrv, 45);
    EXPECT_EQ(row.efficiency, 93);
    EXPECT_TRUE(row.lowBatteryAlert);
    EXPECT_EQ(row.readinessScore, 81);
    EXPECT_EQ(row.readinessScoreHrvBalance, 77);
    // The record's contributors hold only hrv_balance, so the others stay unset and do not become
    // 0.
    EXPECT_EQ(row.readinessScoreSleepBalance, std::nullopt);
    EXPECT_EQ(row.temperatureDeviation, -0.2);
    EXPECT_EQ(row.sleepScore, 88);
    // The fraction of 95.7 is cut off; rounding would give 96.
    EXPECT_EQ(row.sleepScoreDeepSleep, 95);
    // The record has the phases 4422, but the row leaves this field empty. The storage test below
    // finds the four phases in the sample store.
    EXPECT_EQ(row.sleepPhase5Min, QString());
    EXPECT_EQ(row.deviceId, 7);

    // With only null and 255 no reading is left, so the average of 50 serves as both minimum and
    // maximum. HRV has no average either: its minimum and maximum become 0 while averageHrv stays
    // unset.
    const auto bare = ouraSleepRowFromJson(
        json(R"({"id": " n2 ", "average_heart_rate": 50, "heart_rate": {"items": [null, 255]}})"),
        7);
    EXPECT_EQ(bare.id, QStringLiteral("n2"));
    EXPECT_EQ(bare.type, QStringLiteral("unknown"));
    EXPECT_EQ(bare.minHeartRate, 50.0);
    EXPECT_EQ(bare.maxHeartRate, 50.0);
    EXPECT_EQ(bare.minHrv, 0);
    EXPECT_EQ(bare.maxHrv, 0);
    EXPECT_EQ(bare.averageHrv, std::nullopt);
    EXPECT_EQ(bare.readinessScore, std::nullopt);

    // Text counts as true when it spells true, here in capitals; another affirmative word such as
    // yes does not.
    const std::vector<std::pair<const char *, bool>> alerts{{R"(1)", true},
                                                            {R"("TRUE")", true},
                                                            {R"("yes")", false},
                                                            {R"(0)", false},
                                                            {R"(null)", false}};
    for (const auto &[alert, stored] : alerts) {
        Json record = json(R"({"id": "n3"})");
        record["low_battery_alert"] = json(alert);
        EXPECT_EQ(ouraSleepRowFromJson(record, 7).lowBatteryAlert, stored) << alert;
    }
}

TEST_F(OuraStorageTest, ANightIsStoredWithItsSeriesAndASecondSyncReplacesIt)
{
    // Puts a value in the cache first, so that its absence after the save shows that the save
    // cleared it.
    m_averages->store({{QStringLiteral("sleep.duration"), 1.0}});

    saveSleep(json(kNight));

    auto nights = storedNights();
    ASSERT_EQ(nights.size(), 1U);
    EXPECT_EQ(nights[0].averageHeartRate, 51.5);
    // The cached averages do not include the new night, so keeping them would go on serving
    // outdated figures.
    EXPECT_FALSE(m_averages->fresh(3600).has_value());
    const auto samples = awaitTask(
        sleep::fetchDuckDbSamples(m_store, QStringLiteral("oura"), QStringLiteral("night-1")));
    ASSERT_TRUE(samples);
    // Null is dropped, but 255 is stored as it came. Only the row's minimum and maximum leave it
    // out.
    EXPECT_EQ(samples->hrSamples.values, (std::vector<int>{60, 255, 48}));
    // One sample for each character of 4422.
    EXPECT_EQ(samples->sleepPhaseSamples.size(), 4U);

    // The id stays the same, so this save has to find and replace the first row.
    Json again = json(kNight);
    again["average_heart_rate"] = 55;
    saveSleep(again);

    nights = storedNights();
    ASSERT_EQ(nights.size(), 1U);
    EXPECT_EQ(nights[0].averageHeartRate, 55.0);
}

TEST_F(OuraStorageTest, ABlankIdFailsAndWritesNeitherRowNorSeries)
{
    Json record = json(kNight);
    // Blanks are not an empty text, so this fails only if the id is trimmed before it is checked.
    record["id"] = "   ";

    try {
        // Written as try and catch because the message is checked too, not only that something is
        // thrown.
        saveSleep(record);
        ADD_FAILURE() << "the save did not fail";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "Missing Oura sleep id");
    }

    EXPECT_TRUE(storedNights().empty());
    // Asks for the untrimmed id, under which a series written before the check would have been
    // stored. No result and an empty series both pass.
    const auto samples = awaitTask(
        sleep::fetchDuckDbSamples(m_store, QStringLiteral("oura"), QStringLiteral("   ")));
    EXPECT_TRUE(!samples || samples->hrSamples.empty());
}

TEST_F(OuraStorageTest, AFailedSaveLogsNoMoreThanTwoKilobytesOfTheRecord)
{
    // The empty id makes the save fail, and the long field makes the record almost ten times as
    // large as the permitted log text.
    Json record = json(R"({"id": ""})");
    record["movement_30_sec"] = std::string(20000, '1');

    EXPECT_THROW(saveSleep(record), std::exception);

    bool sawPayload = false;
    for (const auto &event : m_log.events()) {
        if (!event.message.contains(QStringLiteral("payload=")))
            continue;
        sawPayload = true;
        // Takes everything after the first payload= and measures it in UTF-8 bytes, since the
        // length of a QString counts UTF-16 units instead.
        const QString payload = event.message.section(QStringLiteral("payload="), 1);
        EXPECT_LE(payload.toUtf8().size(), 2048 + 3) << event.message.left(80).toStdString();
    }
    // Without this check the test would also pass if the failure had logged no payload.
    EXPECT_TRUE(sawPayload);
}

TEST_F(OuraStorageTest, ADayStoredFromItsResilienceAloneKeepsOneRowOnceItsStressRecordCame)
{
    const std::vector<Json> resilience{
        json(R"({"id": "res-1", "day": "2024-04-10", "level": "solid"})")};
    const std::vector<Json> stress{json(
        R"({"id": "str-1", "day": "2024-04-10", "stress_high": 3600, "day_summary": "normal"})")};

    // No stress record exists yet, so the join passes the resilience record on under its own id.
    for (const Json &record : joinOuraStressRecords(resilience, {}))
        awaitTask(saveOuraStressEntityJson(m_database, record, devices()));
    auto days = storedStressDays();
    ASSERT_EQ(days.size(), 1U);
    EXPECT_EQ(days[0].id, QStringLiteral("res-1"));
    // Values that the resilience record does not have are stored as 0.
    EXPECT_EQ(days[0].stressHigh, 0);
    EXPECT_EQ(days[0].contributorSleepRecovery, 0);

    // The joined record now has the id str-1 and takes its level from the resilience record. A
    // save that matched rows by id alone would leave res-1 beside it, giving two rows for one day.
    for (const Json &record : joinOuraStressRecords(resilience, stress))
        awaitTask(saveOuraStressEntityJson(m_database, record, devices()));

    days = storedStressDays();
    ASSERT_EQ(days.size(), 1U);
    EXPECT_EQ(days[0].id, QStringLiteral("str-1"));
    EXPECT_EQ(days[0].level, QStringLiteral("solid"));
    EXPECT_EQ(days[0].stressHigh, 3600);
    EXPECT_EQ(days[0].date, DateTime::local(2024, 4, 10));
}

TEST_F(OuraStorageTest, ASensingDayStoredUnderItsTimestampKeepsOneRowWhenLaterSyncedWithout)
{
    // This record has a time of 08:00 and the next one has only its day. Both must lead to the
    // same row.
    awaitTask(saveOuraSensingEntityJson(
        m_database,
        json(R"({"day": "2024-04-10", "timestamp": "2024-04-10T08:00:00+03:00", "vo2_max": 48})")));
    awaitTask(saveOuraSensingEntityJson(
        m_database, json(R"({"day": "2024-04-10", "spo2_percentage": {"average": 96.5}})")));

    const auto days = storedSensingDays();
    ASSERT_EQ(days.size(), 1U);
    EXPECT_EQ(days[0].timestamp, DateTime::local(2024, 4, 10));
    EXPECT_EQ(days[0].spo2Percentage, 96.5);
    // The second save replaces the whole row, so the value 48 from the first one is gone.
    EXPECT_EQ(days[0].vo2Max, std::nullopt);
}

TEST_F(OuraStorageTest, MalformedDaysFailBeforeAnythingIsWritten)
{
    // Each record has one defect: no id, a day in another notation, text for a number, and the
    // same inside the contributors.
    const std::vector<const char *> stress{
        R"({"day": "2024-04-10"})",
        R"({"id": "s", "day": "10.4.2024"})",
        R"({"id": "s", "day": "2024-04-10", "stress_high": "high"})",
        R"({"id": "s", "day": "2024-04-10", "contributors": {"stress": "x"}})",
    };
    for (const char *record : stress)
        EXPECT_THROW(awaitTask(saveOuraStressEntityJson(m_database, json(record), devices())),
                     std::exception)
            << record;
    // Stricter than the sleep row, which reads the efficiency "93" as 93: a number given as text
    // is refused here.
    EXPECT_THROW(awaitTask(saveOuraSensingEntityJson(
                     m_database, json(R"({"day": "2024-04-10", "vo2_max": "48"})"))),
                 std::exception);
    EXPECT_TRUE(storedStressDays().empty());
    EXPECT_TRUE(storedSensingDays().empty());
}

TEST(OuraJoinTest, TheDaysFirstNightTakesTheDailyScoreAndKeepsItsOwnId)
{
    const std::vector<Json> sleeps{
        json(R"({"id": "night", "day": "2024-04-10", "type": "long_sleep"})"),
        json(R"({"id": "nap", "day": "2024-04-10", "type": "rest"})"),
        json(R"({"id": "other", "day": "2024-04-11"})")};
    // Two daily records share one day. The first one supplies the score, so 84 is expected and not
    // 10.
    const std::vector<Json> dailies{
        json(
            R"({"id": "daily-1", "day": "2024-04-10", "score": 84, "contributors": {"rem_sleep": 70},
                 "timestamp": "2024-04-10T00:00:00+00:00"})"),
        json(R"({"id": "daily-2", "day": "2024-04-10", "score": 10})")};

    const auto joined = joinOuraSleepRecords(sleeps, dailies);

    ASSERT_EQ(joined.size(), 3U);
    EXPECT_EQ(joined[0]["id"], "night");
    EXPECT_EQ(joined[0]["sleep_score"], 84);
    EXPECT_EQ(joined[0]["sleep_score_contributors"]["rem_sleep"], 70);
    EXPECT_EQ(joined[0]["timestamp"], "2024-04-10T00:00:00+00:00");
    // The daily score moves to sleep_score, and its contributors are renamed in the same way.
    EXPECT_FALSE(joined[0].contains("score"));
    // Both pass through unchanged: the nap is not the first record of its day, and 11 April has no
    // daily record.
    EXPECT_EQ(joined[1], sleeps[1]);
    EXPECT_EQ(joined[2], sleeps[2]);
}

TEST(OuraJoinTest, SensingKindsOverlayPerDayInTheirOrder)
{
    // The order of the kinds decides. Both give an index for 10 April, and breathing comes later,
    // so its 4 replaces the 1. spo2_percentage stays, because the breathing record does not
    // contain it.
    const OuraSensingCollections collections{
        {QStringLiteral("spo2"),
         {json(
             R"({"day": "2024-04-10", "spo2_percentage": {"average": 97}, "breathing_disturbance_index": 1})")}},
        {QStringLiteral("breathing"),
         {json(R"({"day": "2024-04-10", "breathing_disturbance_index": 4})"),
          json(R"({"day": "2024-04-09", "breathing_disturbance_index": 2})")}},
    };

    const auto joined = joinOuraSensingRecords(collections);

    ASSERT_EQ(joined.size(), 2U);
    // Days keep the order in which they first appear and are not sorted, so 10 April comes before
    // 9 April.
    EXPECT_EQ(joined[0]["day"], "2024-04-10");
    EXPECT_EQ(joined[0]["breathing_disturbance_index"], 4);
    EXPECT_EQ(joined[0]["spo2_percentage"]["average"], 97);
    EXPECT_EQ(joined[1]["day"], "2024-04-09");
}

} // namespace
} // namespace tavrolo::oura_integration
