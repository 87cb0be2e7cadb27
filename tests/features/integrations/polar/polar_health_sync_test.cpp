/*
 * Runs the Polar sync steps for sleep, sensing and cardio load against a scripted backend and
 * checks what they ask for, what they store and what they log. A test loads answers into
 * `m_backend`, builds a fetch or a sync step, and passes its task to `drive`, which moves the
 * manual clock on through the pauses. The outcome is then read from the returned value, the
 * database tables and `m_log`, so answers have to be in place before the task is driven. A sync
 * step returns a `PolarStepCount`, the records stored followed by the records skipped. The last
 * test reads the stored rows back through the sleep, sensing and stress queries.
 */
#include "data/database/devices_table.h"
#include "data/database/polar_cardio_load_entities_table.h"
#include "data/database/polar_sensing_entities_table.h"
#include "data/database/polar_sleeps_table.h"
#include "features/integrations/polar/polar_sensing_sync.h"
#include "features/integrations/polar/polar_sleep_sync.h"
#include "features/sensing/sensing_queries.h"
#include "features/sleep/sleep_provider_queries.h"
#include "features/sleep/sleep_queries.h"
#include "features/sleep/sleep_services.h"
#include "features/stress/stress_queries.h"
#include "polar_sync_fixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace tavrolo::polar_integration::testing {

namespace {

using common::DateTime;
using database::PolarSleep;
using ::testing::ElementsAre;

/// A complete night of a date, without series or recharge values.
Json nightOf(const std::string &date)
{
    // The evening before comes from calendar arithmetic, so a night on the first of a month works
    // too: "2024-03-01" starts at "2024-02-29T23:10:00" and ends at "2024-03-01T07:00:00".
    const QDate day = QDate::fromString(QString::fromStdString(date), Qt::ISODate);
    const std::string before = day.addDays(-1).toString(Qt::ISODate).toStdString();
    return Json{{"date", date},
                {"sleep_start_time", before + "T23:10:00"},
                {"sleep_end_time", date + "T07:00:00"},
                {"device_id", "A1B2C3"},
                {"continuity", 3.2},
                {"continuity_class", 3},
                {"light_sleep", 14000},
                {"deep_sleep", 5000},
                {"rem_sleep", 6000},
                {"unrecognized_sleep_stage", 0},
                {"sleep_score", 80},
                {"total_interruption_duration", 1800},
                {"short_interruption_duration", 1200},
                {"long_interruption_duration", 600},
                {"sleep_charge", 4},
                {"sleep_goal", 28800}};
}

QByteArray textOf(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

// Adds unfiltered reads of the three Polar tables, so a row count taken in a test also shows
// duplicates and rows that should not have been stored.
class PolarHealthSyncTest : public PolarSyncTest
{
protected:
    std::vector<PolarSleep> nights() const
    {
        return awaitTask(m_database->select(database::PolarSleepsTable{}));
    }

    std::vector<database::PolarSensingEntity> sensingRows() const
    {
        return awaitTask(m_database->select(database::PolarSensingEntitiesTable{}));
    }

    std::vector<database::PolarCardioLoadEntity> cardioRows() const
    {
        return awaitTask(m_database->select(database::PolarCardioLoadEntitiesTable{}));
    }

    // Builds a new step and a new device service on each call. Two calls in one test therefore
    // share the database and the backend, but nothing held inside a step.
    PolarStepCount syncNights(DateTime start, DateTime end)
    {
        const PolarSleepStep step = syncPolarSleepForRange(backend(), savePolarSleepJson(stores()));
        return drive(step(start, end, integrations::DeviceService(m_database)));
    }

    // The range runs from 21 February, 28 days before the fixture's today, to noon on 20 March,
    // the time the manual clock starts at. Nights for it come from the undated routes
    // `users/sleep` and `users/nightly-recharge`, which is why the tests using it override those
    // and not a dated route.
    PolarStepCount syncRecentNights()
    {
        return syncNights(today().addCalendarDays(-28), DateTime::local(2024, 3, 20, 12));
    }
};

TEST_F(PolarHealthSyncTest, AnOlderPartAsksTwiceADayWithTwoPausesADay)
{
    Json night = nightOf("2024-03-11");
    // The night and its recharge disagree on `heart_rate_avg`, 50 against 52, so the joined record
    // shows which one is kept. `sleep_score` is in the night alone and `ans_charge` in the
    // recharge alone, which shows that the join keeps keys from both sides.
    night["heart_rate_avg"] = 50;
    night["sleep_score"] = 70;
    m_backend.addNight(textOf(night));
    m_backend.addRecharge(
        textOf(Json{{"date", "2024-03-11"}, {"heart_rate_avg", 52}, {"ans_charge", 3}}));
    // A recharge without a night is not stored.
    m_backend.addRecharge(textOf(Json{{"date", "2024-03-10"}, {"heart_rate_avg", 60}}));

    const PolarFetch fetched = drive(fetchPolarSleepForRange(
        backend(), DateTime::local(2024, 3, 10), DateTime::local(2024, 3, 12)));

    // An ASSERT and not an EXPECT, because the lines below dereference `dataOrNull()` and must not
    // run after a failed fetch.
    ASSERT_TRUE(fetched.isSuccess());
    // Order matters here: the days ascend, each asks for sleep before recharge, and the end day is
    // included although the range ends at its midnight.
    EXPECT_THAT(m_backend.asked(),
                ElementsAre(QStringLiteral("users/sleep/2024-03-10"),
                            QStringLiteral("users/nightly-recharge/2024-03-10"),
                            QStringLiteral("users/sleep/2024-03-11"),
                            QStringLiteral("users/nightly-recharge/2024-03-11"),
                            QStringLiteral("users/sleep/2024-03-12"),
                            QStringLiteral("users/nightly-recharge/2024-03-12")));
    // The fixture moves its clock in steps of 200 ms, and two pauses a day over three days give 6
    // * 200 = 1200 ms.
    EXPECT_EQ(m_paused, std::chrono::milliseconds(3 * 400));
    ASSERT_EQ(fetched.dataOrNull()->size(), 1U);
    const Json joined = fetched.dataOrNull()->front();
    // The recharge's value wins for a key in both.
    EXPECT_EQ(joined["heart_rate_avg"], 52);
    EXPECT_EQ(joined["ans_charge"], 3);
    EXPECT_EQ(joined["sleep_score"], 70);
    // The days answered 404 are no failure.
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Warning).isEmpty());
}

TEST_F(PolarHealthSyncTest, ADayWhoseRequestFailsIsLoggedAndTheNextDaysFollow)
{
    m_backend.addNight(textOf(nightOf("2024-03-11")));
    // Drops the connection for the sleep request of the 10th alone; the 11th still gets its normal
    // answer.
    m_backend.overrideRoute(QStringLiteral("users/sleep/2024-03-10"),
                            [](const tavrolo::testing::RecordedRequest &) {
                                ScriptedResponse dropped;
                                dropped.dropConnection = true;
                                return std::optional<ScriptedResponse>(dropped);
                            });

    const PolarFetch fetched = drive(fetchPolarSleepForRange(
        backend(), DateTime::local(2024, 3, 10), DateTime::local(2024, 3, 11)));

    ASSERT_TRUE(fetched.isSuccess());
    ASSERT_EQ(fetched.dataOrNull()->size(), 1U);
    // Two days were in range but one recharge was asked for: once the sleep request of the 10th
    // fails, its recharge is not requested, and the loop goes on to the 11th.
    EXPECT_EQ(m_backend.countPerDay(QStringLiteral("users/nightly-recharge")), 1);
    EXPECT_TRUE(logged(logging::LogLevel::Warning,
                       QStringLiteral("Failed to fetch data for date 2024-03-10")));
}

// One bad answer on either route fails the whole fetch, even when the other route has data. The
// step does not pass that failure on: it logs the text and reports zero stored and zero skipped.
TEST_F(PolarHealthSyncTest, AWholeWindowAnswerOtherThan200IsAFailureTheStepLogs)
{
    struct Case
    {
        const char *route;
        ScriptedResponse answer;
        QString text;
    };

    // The first two cases expect the same text from different 401 bodies, an error object and a
    // bare list, so the message follows from the status and not from the body. The third fails the
    // recharge route while the sleep route still answers.
    const std::vector<Case> cases{
        {"users/sleep",
         PolarBackendPreset::error(401, "integrationUnauthorized", "Token expired"),
         QStringLiteral("Your Polar connection has expired. Please reconnect.")},
        {"users/sleep",
         ScriptedResponse::json(401, "[]"),
         QStringLiteral("Your Polar connection has expired. Please reconnect.")},
        {"users/nightly-recharge",
         ScriptedResponse::text(429, "slow down"),
         QStringLiteral("Too many requests to Polar. Please try again in a few moments.")},
    };
    // A storable night is on offer throughout, so the empty table at the end is due to the
    // failures and not to a lack of data.
    m_backend.addNight(textOf(nightOf("2024-03-19")));
    for (const Case &test : cases) {
        // The first two cases log the same text, so without clearing, the second could pass on the
        // message left by the first.
        m_log.clear();
        // The handler takes its own copy of the answer, so it does not depend on the loop's
        // reference.
        m_backend.overrideRoute(QString::fromLatin1(test.route),
                                [answer = test.answer](const tavrolo::testing::RecordedRequest &) {
                                    return std::optional<ScriptedResponse>(answer);
                                });

        const PolarFetch fetched = drive(fetchPolarSleepForRange(
            backend(), today().addCalendarDays(-28), DateTime::local(2024, 3, 20, 12)));
        ASSERT_TRUE(fetched.isFailure()) << test.route;
        EXPECT_EQ(*fetched.errorOrNull(), test.text);

        EXPECT_EQ(syncRecentNights(), (PolarStepCount{0, 0}));
        EXPECT_TRUE(logged(logging::LogLevel::Error,
                           QStringLiteral("Failed to fetch Polar sleep data: ") + test.text));
        // An empty handler takes the override back. Otherwise the 401 on `users/sleep` would still
        // be in force when the third case expects the text for a 429 on the recharge route.
        m_backend.overrideRoute(QString::fromLatin1(test.route), {});
    }
    EXPECT_TRUE(nights().empty());
}

TEST_F(PolarHealthSyncTest, ANightsRowTakesItsColumnsWithTheSeriesFallbacks)
{
    // Series keys are epoch milliseconds written as text. The lambdas below capture these strings
    // by reference, so they have to be declared before `cases` and outlive it.
    const std::string t1 = millisKey(2024, 3, 19, 1, 0);
    const std::string t2 = millisKey(2024, 3, 19, 2, 0);
    const std::string t3 = millisKey(2024, 3, 19, 3, 0);

    // `change` edits a fresh copy of the base night before it is saved, and `check` looks at the
    // row that results.
    struct Case
    {
        const char *what;
        std::function<void(Json &)> change;
        std::function<void(const PolarSleep &)> check;
    };

    const std::vector<Case> cases{
        {"heart-rate extremes from the series without heart_rate_min",
         [&](Json &night) {
             // The lowest value, 48, is in the middle, so taking the first or the last sample
             // would not give the expected minimum.
             night["heart_rate_samples"] = Json{{t1, 50}, {t2, 48}, {t3, 61}};
         },
         [](const PolarSleep &row) {
             EXPECT_EQ(row.heartRateMin, 48);
             EXPECT_EQ(row.heartRateMax, 61);
         }},
        {"heart_rate_min present: no fallback for the maximum",
         [&](Json &night) {
             // The given minimum of 45 lies below both samples, which shows where the stored value
             // came from. Its presence turns the fallback off for the maximum as well, so that
             // stays null and does not become 61.
             night["heart_rate_min"] = 45;
             night["heart_rate_samples"] = Json{{t1, 50}, {t2, 61}};
         },
         [](const PolarSleep &row) {
             EXPECT_EQ(row.heartRateMin, 45);
             EXPECT_EQ(row.heartRateMax, std::nullopt);
         }},
        {"HRV and breathing extremes, breathing as reals",
         [&](Json &night) {
             night["hrv_samples"] = Json{{t1, 40}, {t2, 62}};
             night["breathing_samples"] = Json{{t1, 14.5}, {t2, 13.25}};
         },
         [](const PolarSleep &row) {
             EXPECT_EQ(row.hrvMin, 40);
             EXPECT_EQ(row.hrvMax, 62);
             EXPECT_EQ(row.breathingRateMin, 13.25);
             EXPECT_EQ(row.breathingRateMax, 14.5);
         }},
        {"missing sleep charge, continuity and device",
         [](Json &night) {
             // These three keys may be absent and are stored as 0, 0.0 and an empty string. A
             // night without `light_sleep`, by contrast, is not stored at all, as a later test
             // shows.
             night.erase("sleep_charge");
             night.erase("continuity");
             night.erase("device_id");
         },
         [](const PolarSleep &row) {
             EXPECT_EQ(row.sleepCharde, 0);
             EXPECT_EQ(row.continuity, 0.0);
             EXPECT_EQ(row.deviceId, QString());
         }},
        {"recharge values, an integer score widened, an empty hypnogram",
         [](Json &night) {
             // Whole numbers are accepted for the real columns, so 85 is stored as 85.0. An empty
             // hypnogram object becomes null and not an empty text.
             night["group_duration_score"] = 85;
             night["ans_charge"] = 2;
             night["nightly_recharge_status"] = 4;
             night["hypnogram"] = Json::object();
         },
         [](const PolarSleep &row) {
             EXPECT_EQ(row.groupDurationScore, 85.0);
             EXPECT_EQ(row.ansCharge, 2.0);
             EXPECT_EQ(row.nightlyRechargeStatus, 4);
             EXPECT_EQ(row.hypnogram, std::nullopt);
             // The member `sleepCharde` takes the value of the key `sleep_charge`, here the 4 set
             // by `nightOf`.
             EXPECT_EQ(row.sleepCharde, 4);
         }},
    };
    const SavePolarSleep save = savePolarSleepJson(stores());
    for (const Case &test : cases) {
        // Each case saves the same date, so the row of the case before is replaced. This also
        // checks that old values do not linger: the first case stores a maximum heart rate of 61,
        // and the second expects null in that same row.
        Json night = nightOf("2024-03-19");
        test.change(night);
        drive(save(night, integrations::DeviceService(m_database)));
        const std::vector<PolarSleep> rows = nights();
        ASSERT_EQ(rows.size(), 1U) << test.what;
        // The expectations sit inside lambdas, so the trace is what ties a failure there to its
        // case.
        SCOPED_TRACE(test.what);
        test.check(rows.front());
    }
}

TEST_F(PolarHealthSyncTest, ANightsDeviceIsThePolarDeviceRowOfItsSerial)
{
    drive(savePolarSleepJson(stores())(nightOf("2024-03-19"),
                                       integrations::DeviceService(m_database)));

    const auto devices = awaitTask(m_database->select(database::DevicesTable{}));
    ASSERT_EQ(devices.size(), 1U);
    EXPECT_EQ(devices.front().serialNumber, QStringLiteral("A1B2C3"));
    EXPECT_EQ(devices.front().manufacturer, QStringLiteral("Polar"));
    // A night refers to its device by the device's row id written as decimal text, not by the
    // serial number "A1B2C3".
    EXPECT_EQ(nights().front().deviceId, QString::number(devices.front().id));
}

TEST_F(PolarHealthSyncTest, SyncingADateAgainUpdatesItsRow)
{
    Json night = nightOf("2024-03-19");
    m_backend.addNight(textOf(night));
    EXPECT_EQ(syncRecentNights(), (PolarStepCount{1, 0}));

    night["sleep_score"] = 91;
    tavrolo::testing::FakeHttpServer server;
    // The handler captures a body made after the score was changed from 80 to 91. The whole-window
    // answer wraps its records in a `nights` array.
    m_backend.overrideRoute(QStringLiteral("users/sleep"),
                            [body = textOf(Json{{"nights", Json::array({night})}})](
                                const tavrolo::testing::RecordedRequest &) {
                                return std::optional<ScriptedResponse>(
                                    ScriptedResponse::json(200, body));
                            });
    // An update counts as stored just like an insert, so the second run also reports one.
    EXPECT_EQ(syncRecentNights(), (PolarStepCount{1, 0}));

    const std::vector<PolarSleep> rows = nights();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front().sleepScore, 91);
}

TEST_F(PolarHealthSyncTest, ANightThatCannotBeStoredIsSkippedAndTheLaterOnesStored)
{
    // Two different causes stop a night from being stored: a required stage duration is absent, or
    // a series key is not a time. Both bad nights are dated before the good one, so its row shows
    // that the step carries on after a failure.
    Json missingStage = nightOf("2024-03-17");
    missingStage.erase("light_sleep");
    Json badSeries = nightOf("2024-03-18");
    badSeries["hrv_samples"] = Json{{"not a time", 40}};
    m_backend.addNight(textOf(missingStage));
    m_backend.addNight(textOf(badSeries));
    m_backend.addNight(textOf(nightOf("2024-03-19")));

    EXPECT_EQ(syncRecentNights(), (PolarStepCount{1, 2}));

    const std::vector<PolarSleep> rows = nights();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front().date, QStringLiteral("2024-03-19"));
    EXPECT_EQ(m_log.messages(logging::LogLevel::Error)
                  .count(QStringLiteral("Failed to save polar sleep")),
              2);
}

TEST_F(PolarHealthSyncTest, SensingFoldsTheThreeListsIntoOneRowPerDateAndKind)
{
    // 03:30 on 1 March in epoch seconds, unlike the sleep series keys, which are milliseconds. It
    // falls on the same local date as the skin temperature record below, so both end up in one
    // row.
    const std::int64_t testTime = DateTime::local(2024, 3, 1, 3, 30).secondsSinceEpoch();
    // The first period has two samples, and the row takes the first of them, 35.1 at offset 0. The
    // second period has no samples and gives neither a row nor a skipped record.
    m_backend.setBody(
        QStringLiteral("users/biosensing/bodytemperature"),
        textOf(
            Json::array({Json{{"source_device_id", "DEV1"},
                              {"start_time", "2024-03-02T22:00:00"},
                              {"samples",
                               Json::array({Json{{"temperature_celsius", 35.1},
                                                 {"recording_time_delta_milliseconds", 0}},
                                            Json{{"temperature_celsius", 36.4},
                                                 {"recording_time_delta_milliseconds", 60000}}})}},
                         Json{{"source_device_id", "DEV1"},
                              {"start_time", "2024-03-03T22:00:00"},
                              {"samples", Json::array()}}})));
    m_backend.setBody(QStringLiteral("users/biosensing/skintemperature"),
                      textOf(Json::array({Json{{"source_device_id", "DEV1"},
                                               {"sleep_date", "2024-03-01"},
                                               {"sleep_time_skin_temperature_celsius", 34},
                                               {"deviation_from_baseline_celsius", -0.4}}})));
    m_backend.setBody(QStringLiteral("users/biosensing/spo2"),
                      textOf(Json::array({Json{{"source_device_id", "DEV1"},
                                               {"test_time", testTime},
                                               {"blood_oxygen_percent", 97},
                                               {"spo2_class", "NORMAL"}}})));

    const PolarSensingStep step =
        syncPolarSensingForRange(backend(), savePolarSensingJson(m_database));
    // The range is the single day 20 March, yet records from 1 and 2 March are stored: the step
    // does not filter the lists by its range.
    EXPECT_EQ(drive(step(today(), today())), (PolarStepCount{2, 0}));

    std::map<QString, database::PolarSensingEntity> byId;
    for (const auto &row : sensingRows())
        byId[row.id] = row;
    // An id is made of the local time, the source device and the kind. A night uses midnight of
    // its date, while a body temperature period uses its own start, 22:00. The blood oxygen values
    // have no id of their own and go into the skin temperature row.
    const QString night =
        DateTime::local(2024, 3, 1).toIso8601String() + QStringLiteral("_DEV1_skin_temp");
    const QString period =
        DateTime::local(2024, 3, 2, 22).toIso8601String() + QStringLiteral("_DEV1_body_temp");
    ASSERT_EQ(byId.size(), 2U);
    // Checked before the lookups below, since `operator[]` on a map would insert an empty row for
    // an absent id.
    ASSERT_TRUE(byId.contains(night));
    ASSERT_TRUE(byId.contains(period));
    EXPECT_EQ(byId[night].sleepTimeSkinTemperatureCelsius, 34.0);
    EXPECT_EQ(byId[night].bloodOxygenPercent, 97);
    EXPECT_EQ(byId[night].spo2Class, QStringLiteral("NORMAL"));
    EXPECT_EQ(byId[period].temperatureCelsius, 35.1);
    EXPECT_EQ(byId[period].recordingTimeDeltaMilliseconds, 0);

    // Every part asks again; the ids repeat, so the rows are updated in place.
    EXPECT_EQ(drive(step(today(), today())), (PolarStepCount{2, 0}));
    EXPECT_EQ(sensingRows().size(), 2U);
}

TEST_F(PolarHealthSyncTest, ASensingRecordThatCannotBeStoredIsSkippedAndCounted)
{
    // The record in the middle cannot be stored: its oxygen percentage is 97.5, where a whole
    // number is stored elsewhere. The ones on both sides are stored, giving two stored and one
    // skipped.
    m_backend.setBody(QStringLiteral("users/biosensing/skintemperature"),
                      textOf(Json::array({Json{{"source_device_id", "DEV1"},
                                               {"sleep_date", "2024-03-01"},
                                               {"sleep_time_skin_temperature_celsius", 34.2}},
                                          Json{{"source_device_id", "DEV1"},
                                               {"sleep_date", "2024-03-02"},
                                               {"blood_oxygen_percent", 97.5}},
                                          Json{{"source_device_id", "DEV1"},
                                               {"sleep_date", "2024-03-03"},
                                               {"sleep_time_skin_temperature_celsius", 33.9}}})));

    const PolarSensingStep step =
        syncPolarSensingForRange(backend(), savePolarSensingJson(m_database));
    EXPECT_EQ(drive(step(today(), today())), (PolarStepCount{2, 1}));

    EXPECT_EQ(sensingRows().size(), 2U);
    EXPECT_TRUE(
        logged(logging::LogLevel::Error, QStringLiteral("Failed to save Polar sensing data")));
}

// Each list fails separately. A malformed body temperature record costs that list and logs a
// warning, a 404 for blood oxygen counts as no data and logs none, and the skin temperature record
// still arrives.
TEST_F(PolarHealthSyncTest, ASensingListThatFailsEndsOnlyThatList)
{
    m_backend.setBody(QStringLiteral("users/biosensing/bodytemperature"),
                      R"([{"date":"2024-03-01"}])");
    m_backend.setBody(
        QStringLiteral("users/biosensing/skintemperature"),
        R"([{"sleep_date":"2024-03-05","sleep_time_skin_temperature_celsius":34.2}])");
    m_backend.overrideRoute(
        QStringLiteral("users/biosensing/spo2"), [](const tavrolo::testing::RecordedRequest &) {
            return std::optional<ScriptedResponse>(ScriptedResponse::json(404, "{}"));
        });

    const PolarFetch fetched = drive(fetchPolarSensingData(backend()));

    ASSERT_TRUE(fetched.isSuccess());
    ASSERT_EQ(fetched.dataOrNull()->size(), 1U);
    // The fetch tags each record with its kind in `type`; the answer itself has no such key.
    EXPECT_EQ(fetched.dataOrNull()->front()["type"], "skin_temp");
    EXPECT_TRUE(
        logged(logging::LogLevel::Warning, QStringLiteral("Error fetching body temperature data")));
    EXPECT_FALSE(logged(logging::LogLevel::Warning, QStringLiteral("Error fetching SPO2 data")));
}

TEST_F(PolarHealthSyncTest, CardioLoadDaysStoreTheirValuesAndAMalformedDayIsSkipped)
{
    // A day with nothing but its date is valid: its load and levels become 0.0 and its status an
    // empty string.
    m_backend.addCardioLoadDay(R"({"date":"2024-03-18"})");
    // The keys are not spelt alike: `very_low` has an underscore and `very-high` a hyphen. The
    // reader has to use exactly these, or the 50 would not reach `veryHighLevel`.
    m_backend.addCardioLoadDay(R"({"date":"2024-03-19","cardio_load":82,"strain":90.5,
        "tolerance":75,"cardio_load_ratio":1.2,"cardio_load_status":"PRODUCTIVE",
        "cardio_load_level":{"very_low":10,"low":20,"medium":30.5,"high":40,"very-high":50}})");
    // Text where a number belongs makes the day unusable, so it is counted as skipped and not
    // stored as zero.
    m_backend.addCardioLoadDay(R"({"date":"2024-03-20","cardio_load":"high"})");

    const PolarCardioLoadStep step =
        syncPolarCardioLoadForRange(backend(), savePolarCardioLoadEntityJson(m_database));
    EXPECT_EQ(
        drive(step(today().addCalendarDays(-28), today(), integrations::DeviceService(m_database))),
        (PolarStepCount{2, 1}));

    std::map<QString, database::PolarCardioLoadEntity> byId;
    for (const auto &row : cardioRows())
        byId[row.id] = row;
    ASSERT_EQ(byId.size(), 2U);
    const auto &bare =
        byId[DateTime::local(2024, 3, 18).toIso8601String() + QStringLiteral("_polar")];
    EXPECT_EQ(bare.cardioLoadStatus, QString());
    EXPECT_THAT((std::vector<double>{bare.cardioLoad,
                                     bare.veryLowLevel,
                                     bare.lowLevel,
                                     bare.mediumLevel,
                                     bare.highLevel,
                                     bare.veryHighLevel}),
                ::testing::Each(0.0));
    const auto &full =
        byId[DateTime::local(2024, 3, 19).toIso8601String() + QStringLiteral("_polar")];
    EXPECT_EQ(full.cardioLoadStatus, QStringLiteral("PRODUCTIVE"));
    EXPECT_THAT((std::vector<double>{full.cardioLoad,
                                     full.strain,
                                     full.tolerance,
                                     full.cardioLoadRatio,
                                     full.veryLowLevel,
                                     full.lowLevel,
                                     full.mediumLevel,
                                     full.highLevel,
                                     full.veryHighLevel}),
                ElementsAre(82.0, 90.5, 75.0, 1.2, 10.0, 20.0, 30.5, 40.0, 50.0));
    // Cardio load days name no device, so the stored days share one device row with the serial
    // "generic". Here `deviceId` holds the numeric row id, while a night holds it as text.
    const auto devices = awaitTask(m_database->select(database::DevicesTable{}));
    ASSERT_EQ(devices.size(), 1U);
    EXPECT_EQ(devices.front().serialNumber, QStringLiteral("generic"));
    EXPECT_EQ(full.deviceId, devices.front().id);
    EXPECT_TRUE(logged(logging::LogLevel::Error, QStringLiteral("Failed to save cardio load day")));
}

TEST_F(PolarHealthSyncTest, APartBeforeTheCutoffAsksForTheDaysAfterItsStartThenItsFirstDay)
{
    const PolarCardioLoadStep step =
        syncPolarCardioLoadForRange(backend(), savePolarCardioLoadEntityJson(m_database));
    drive(step(DateTime::local(2024, 2, 1),
               DateTime::local(2024, 2, 10),
               integrations::DeviceService(m_database)));

    // The range 1 to 10 February is asked for in two requests: first from the day after the start
    // to the end, then the first day up to the day after it. 2 February is thus in both.
    EXPECT_THAT(
        m_backend.asked(),
        ElementsAre(QStringLiteral("users/cardio-load/date?from=2024-02-02&to=2024-02-10"),
                    QStringLiteral("users/cardio-load/date?from=2024-02-01&to=2024-02-02")));
}

TEST_F(PolarHealthSyncTest, AFailedCardioLoadFetchEndsTheStep)
{
    m_backend.overrideRoute(
        QStringLiteral("users/cardio-load/date"), [](const tavrolo::testing::RecordedRequest &) {
            return std::optional<ScriptedResponse>(
                PolarBackendPreset::error(401, "integrationUnauthorized", "expired"));
        });
    const PolarCardioLoadStep step =
        syncPolarCardioLoadForRange(backend(), savePolarCardioLoadEntityJson(m_database));

    // Unlike the sleep step, which turns a failed fetch into a count of zero, this step logs the
    // error and throws. `drive` rethrows what the task threw, so the exception reaches this check.
    EXPECT_THROW(
        drive(step(today().addCalendarDays(-28), today(), integrations::DeviceService(m_database))),
        PolarFetchFailure);
    EXPECT_TRUE(
        logged(logging::LogLevel::Error, QStringLiteral("Failed to sync cardio load data")));
}

TEST_F(PolarHealthSyncTest, SyncedRecordsReadBackIntoTheUnifiedModels)
{
    Json night = nightOf("2024-03-04");
    // No average, minimum or maximum is given, so the values read back have to come from the
    // series: (50 + 51 + 53) / 3 = 51.33, read as 51, with the extremes 50 and 53.
    night["heart_rate_samples"] = Json{{millisKey(2024, 3, 4, 1, 0), 50},
                                       {millisKey(2024, 3, 4, 2, 0), 51},
                                       {millisKey(2024, 3, 4, 3, 0), 53}};
    m_backend.addNight(textOf(night));
    m_backend.addCardioLoadDay(R"({"date":"2024-03-04","cardio_load":82,"strain":90})");
    // The record has no source device and is still stored and found again.
    m_backend.setBody(
        QStringLiteral("users/biosensing/skintemperature"),
        R"([{"sleep_date":"2024-03-04","sleep_time_skin_temperature_celsius":34.2}])");
    const DateTime start = DateTime::local(2024, 3, 1);
    const DateTime end = DateTime::local(2024, 3, 6);
    // One device service serves the sleep and cardio load steps; the sensing step takes none.
    const integrations::DeviceService devices(m_database);
    drive(syncPolarSleepForRange(backend(), savePolarSleepJson(stores()))(start, end, devices));
    drive(syncPolarCardioLoadForRange(backend(), savePolarCardioLoadEntityJson(m_database))(
        start, end, devices));
    drive(syncPolarSensingForRange(backend(), savePolarSensingJson(m_database))(start, end));

    const sleep::SleepServices services{m_database, m_store};
    // The unified id is the date with "-polar" appended, whereas the row query further down
    // returns the bare date as its id.
    const std::optional<sleep::Sleep> read =
        awaitTask(sleep::getSleepById(services, QStringLiteral("2024-03-04-polar")));
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)->id, QStringLiteral("2024-03-04-polar"));
    // 4 March 2024 is a Monday, which is weekday 1.
    EXPECT_EQ((*read)->weekdayNumber, 1);
    EXPECT_EQ((*read)->hrAvg, 51);
    EXPECT_EQ((*read)->hrMin, 50);
    EXPECT_EQ((*read)->hrMax, 53);

    const std::vector<metric_query::Row> rows = awaitTask(sleep::getSleepRowsForRange(
        m_database, sleep::polarSleepRowQuery(), start, end, {QStringLiteral("awake_duration")}));
    ASSERT_EQ(rows.size(), 1U);
    // `awake_duration` is filled from the total interruption time. The night's short and long
    // interruptions are 1200 and 600, so 1800 can be told apart from either. The source column
    // comes back too, although it was not requested.
    EXPECT_EQ(rows.front().value(u"sleep.awake_duration"), metric_query::Value(std::int64_t{1800}));
    EXPECT_EQ(rows.front().value(u"sleep.total_interruption_duration"),
              metric_query::Value(std::int64_t{1800}));
    EXPECT_EQ(rows.front().value(u"id"), metric_query::Value(QStringLiteral("2024-03-04")));

    const auto sensing = awaitTask(sensing::getSensingForRange(m_database, start, end));
    ASSERT_EQ(sensing.size(), 1U);
    EXPECT_EQ(sensing.front().sleepTimeSkinTemperatureCelsius, 34.2);
    // The stress query reads the cardio load row written above, so the load of 82 comes back as a
    // stress entry marked "polar".
    const auto stress = awaitTask(stress::getStressForRange(m_database, start, end));
    ASSERT_EQ(stress.size(), 1U);
    EXPECT_EQ(stress.front().integration, QStringLiteral("polar"));
    EXPECT_EQ(stress.front().cardioLoad, 82.0);
}

} // namespace

} // namespace tavrolo::polar_integration::testing
