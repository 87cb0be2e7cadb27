/*
 * Feeds sleep, HRV and stress files from a scripted backend through the Garmin health syncs and
 * checks the rows and samples that result. Small builders make the JSON records, the fake server
 * hands them out, and the tests read the tables back directly instead of relying on return values
 * alone. Some tests skip the download and pass a record straight to the save functions, with
 * stores taken from the same registry. Between them they pin down which faults cost one value,
 * which cost one file, and what happens when a record is saved twice.
 */
#include "data/database/devices_table.h"
#include "data/samplestore/sleep/sleep_samples_reader.h"
#include "features/integrations/garmin/garmin_sleep_sync.h"
#include "features/integrations/garmin/garmin_stress_sync.h"
#include "features/sleep/sleep_provider_queries.h"
#include "features/sleep/sleep_services.h"
#include "features/stress/stress_queries.h"
#include "garmin_sync_fixture.h"

namespace tavrolo::garmin_integration {
namespace {

using common::DateTime;
using database::GarminSleep;
using testing::awaitTask;
using testing::GarminBackendPreset;

GarminTavroloFileInfo file(const QString &name)
{
    // The type comes from the name, by the same function that sorts listed files, so a test file
    // has to carry the word of its kind, such as -sleep or -hrv.
    return {name, getGarminFileType(name)};
}

/// A complete night of 1 March 2024 (22:00 UTC start, 8 h) with `extra` keys.
Json night(const char *summaryId, const char *date, Json extra = Json::object())
{
    // The deep, light, REM and awake times add up to the duration: 5400 + 14400 + 6600 + 2400 =
    // 28800 s. A test that changes one of them alone breaks that sum.
    Json record{{"summaryId", summaryId},
                {"calendarDate", date},
                {"startTimeInSeconds", 1709330400},
                {"durationInSeconds", 28800},
                {"totalNapDurationInSeconds", 0},
                {"startTimeOffsetInSeconds", 7200},
                {"unmeasurableSleepInSeconds", 60},
                {"deepSleepDurationInSeconds", 5400},
                {"lightSleepDurationInSeconds", 14400},
                {"remSleepInSeconds", 6600},
                {"awakeDurationInSeconds", 2400},
                {"validation", "ENHANCED_TENTATIVE"}};
    // Keys in extra replace those above as a whole. Passing null therefore leaves a key present
    // with a null value; to test a missing key, erase it from the result.
    record.update(extra);
    return record;
}

QByteArray text(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

class GarminHealthSyncTest : public testing::GarminSyncTest
{
protected:
    // The cache is created by its member initializer, which runs before this body, so the pointer
    // put into the registry is already set.
    GarminHealthSyncTest() { m_registry.put(m_averages); }

    std::vector<GarminSleep> syncSleep(std::vector<GarminTavroloFileInfo> sleepFiles,
                                       std::vector<GarminTavroloFileInfo> hrvFiles = {})
    {
        // Both legs are given as plain lists, so no listing request is needed; the files only have
        // to be served by m_backend.
        return awaitTask(
            syncGarminSleepData(m_registry, std::move(sleepFiles), std::move(hrvFiles)));
    }

    std::vector<GarminSleep> sleepRows()
    {
        // Read from the table itself, so a test can tell what was stored from what the sync
        // returned.
        return awaitTask(m_database->select(database::GarminSleepsTable{}));
    }

    std::vector<database::GarminStressEntity> stressRows()
    {
        return awaitTask(m_database->select(database::GarminStressEntitiesTable{}));
    }

    GarminStores stores() { return GarminStores::fromRegistry(m_registry); }

    // Held here as well as in the registry, so that a test can fill the cache before a save and
    // look at it afterwards.
    std::shared_ptr<sleep::SleepAveragesCache> m_averages =
        std::make_shared<sleep::SleepAveragesCache>();
};

TEST_F(GarminHealthSyncTest, TheNightsHrvFileIsMergedIntoIt)
{
    // The record brings its own average of 99, which the values of the HRV file must replace.
    m_backend.serveJson(QStringLiteral("2024-03-01-sleep.json"),
                        text(night("n1", "2024-03-01", {{"hrvAverage", 99}})));
    // Of two HRV files of one date the one listed later counts.
    m_backend.serveJson(QStringLiteral("a-2024-03-01-hrv.json"),
                        R"({"hrvValues": {"0": 10, "60": 20}})");
    // The text value "n/a" is left out, so two readings remain.
    m_backend.serveJson(QStringLiteral("b-2024-03-01-hrv.json"),
                        R"({"hrvValues": {"0": 41.6, "300": 50, "600": "n/a"}})");

    const auto saved = syncSleep({file(QStringLiteral("2024-03-01-sleep.json"))},
                                 {file(QStringLiteral("a-2024-03-01-hrv.json")),
                                  file(QStringLiteral("b-2024-03-01-hrv.json"))});

    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].hrvAverage, 46); // 45.5, half away from zero
    // 41.6 loses its fraction and becomes 41, which is also why the average is taken from 41 and
    // 50.
    EXPECT_EQ(saved[0].hrvMin, 41);
    EXPECT_EQ(saved[0].hrvMax, 50);
    // The earlier HRV file is not even requested: the choice between two files of one date is made
    // from their names, before a download.
    EXPECT_EQ(m_backend.downloaded(),
              (std::vector<QString>{QStringLiteral("2024-03-01-sleep.json"),
                                    QStringLiteral("b-2024-03-01-hrv.json")}));
}

TEST_F(GarminHealthSyncTest, AFailingHrvFileCostsOnlyTheHrv)
{
    m_backend.serveJson(QStringLiteral("2024-03-01-sleep.json"),
                        text(night("n1", "2024-03-01", {{"hrvAverage", 52}})));
    // The HRV file is listed but its download fails, as when it has gone from the backend in the
    // meantime.
    m_backend.serveResponse(QStringLiteral("2024-03-01-hrv.json"),
                            GarminBackendPreset::error(404, "fileNotFound", "gone"));

    const auto saved = syncSleep({file(QStringLiteral("2024-03-01-sleep.json"))},
                                 {file(QStringLiteral("2024-03-01-hrv.json"))});

    ASSERT_EQ(saved.size(), 1U);
    // The average from the sleep record itself stays, since there were no HRV values to put in its
    // place.
    EXPECT_EQ(saved[0].hrvAverage, 52);
    EXPECT_TRUE(logged(logging::LogLevel::Warning,
                       QStringLiteral("Failed to fetch/merge HRV data for 2024-03-01, continuing "
                                      "with sleep data only")));
}

TEST_F(GarminHealthSyncTest, ABadNightIsSkippedAndTheLaterNightsAreStored)
{
    Json broken = night("n2", "2024-03-02");
    // Removing a required key makes this night fail, and it sits in the middle so that the loop
    // has to go on after the failure.
    broken.erase("validation");
    m_backend.serveJson(QStringLiteral("1-sleep.json"), text(night("n1", "2024-03-01")));
    m_backend.serveJson(QStringLiteral("2-sleep.json"), text(broken));
    m_backend.serveJson(QStringLiteral("3-sleep.json"), text(night("n3", "2024-03-03")));

    const auto saved = syncSleep({file(QStringLiteral("1-sleep.json")),
                                  file(QStringLiteral("2-sleep.json")),
                                  file(QStringLiteral("3-sleep.json"))});

    // The returned list holds the stored nights only, in the order of the files; the failed one
    // leaves no placeholder.
    ASSERT_EQ(saved.size(), 2U);
    EXPECT_EQ(saved[0].summaryId, QStringLiteral("n1"));
    EXPECT_EQ(saved[1].summaryId, QStringLiteral("n3"));
    EXPECT_EQ(sleepRows().size(), 2U);
    EXPECT_TRUE(
        logged(logging::LogLevel::Error, QStringLiteral("Failed to sync Garmin sleep data")));
    // The bad night made no device row either: the one stored is the nights' generic watch.
    EXPECT_EQ(awaitTask(m_database->select(database::DevicesTable{})).size(), 1U);
}

TEST_F(GarminHealthSyncTest, ANightIsStoredWholeAndItsSeriesGoToTheSampleStore)
{
    // The cache is filled first, so that the last check sees the save make it stale and not a
    // cache that never held anything.
    m_averages->store({{QStringLiteral("duration"), 1.0}});
    const Json record = night("n1",
                              "2024-03-01",
                              {{"overallSleepScore", {{"value", 83}, {"qualifierKey", "GOOD"}}},
                               {"sleepScores", {{"stress", {{"qualifierKey", "FAIR"}}}}},
                               {"deviceManufacturer", "Garmin"},
                               {"deviceProduct", "fenix 7"},
                               {"deviceSerialNumber", "SN-7"},
                               {"sleepLevelsMap", Json::object()},
                               {"heartRateSamples", {{"0", 52}, {"60", 50}}}});

    const GarminSleep row = awaitTask(
        saveGarminSleepEntityFromJson(stores(), record, integrations::DeviceService(m_database)));

    EXPECT_EQ(row.startTime, DateTime::fromMillisecondsSinceEpoch(1709330400000LL));
    // The end is not in the record but derived: 1709330400 + 28800 = 1709359200 s, here in
    // milliseconds.
    EXPECT_EQ(row.endTime, DateTime::fromMillisecondsSinceEpoch(1709359200000LL));
    // An empty levels object is stored as an empty string, not as the text of an empty object.
    EXPECT_EQ(row.sleepLevelsMap, QString());
    // The overall score fills two columns with the same 83, so a change to one mapping has to keep
    // the other in step.
    EXPECT_EQ(row.overallSleepScoreValue, 83);
    EXPECT_EQ(row.sleepScore, 83);
    EXPECT_EQ(row.overallSleepScoreQualifier, QStringLiteral("GOOD"));
    EXPECT_EQ(row.sleepScoreStress, QStringLiteral("FAIR"));
    // The record scores stress alone; a score it lacks stays without a value instead of becoming
    // 0.
    EXPECT_EQ(row.sleepScoreDuration, std::nullopt);
    EXPECT_EQ(row.hrvAverage, std::nullopt);
    const auto devices = awaitTask(m_database->select(database::DevicesTable{}));
    ASSERT_EQ(devices.size(), 1U);
    EXPECT_EQ(devices[0].product, QStringLiteral("fenix 7"));
    EXPECT_EQ(devices[0].deviceType, QStringLiteral("watch"));
    // The night points to the device row made from its own manufacturer, product and serial
    // number.
    EXPECT_EQ(row.deviceId, devices[0].id);

    // The series are found by provider and summary id, so the key used when writing has to match
    // this pair exactly.
    const auto samples = awaitTask(samplestore::getSleepSamplesFromDuckDB(
        m_store, {QStringLiteral("garmin"), QStringLiteral("n1")}));
    EXPECT_EQ(samples.hrSamples.size(), 2U);
    // The levels map was empty, so no phases are written even though the record has totals for
    // deep, light and REM sleep.
    EXPECT_TRUE(samples.sleepPhaseSamples.empty());
    // A stored night makes the cached averages stale.
    EXPECT_FALSE(m_averages->fresh(3600));
}

TEST_F(GarminHealthSyncTest, SavingASummaryIdAgainLeavesOneRowWithTheSecondValues)
{
    integrations::DeviceService devices(m_database);
    awaitTask(saveGarminSleepEntityFromJson(stores(), night("n1", "2024-03-01"), devices));
    awaitTask(saveGarminSleepEntityFromJson(
        stores(), night("n1", "2024-03-01", {{"remSleepInSeconds", 7000}}), devices));
    // The simple variant is a separate save path and has to follow the same rule of one row per
    // summary id.
    awaitTask(saveGarminSleepEntityFromJsonSimple(stores(), night("n2", "2024-03-02"), devices));
    awaitTask(saveGarminSleepEntityFromJsonSimple(
        stores(), night("n2", "2024-03-02", {{"stressAverage", 31}}), devices));

    const auto rows = sleepRows();
    ASSERT_EQ(rows.size(), 2U);
    // The rows are looked up by id because the select asks for no order. The result is
    // dereferenced at once, so the id must be among the rows.
    const auto byId = [&](const char *id) {
        return *std::find_if(rows.begin(), rows.end(), [&](const GarminSleep &row) {
            return row.summaryId == QLatin1String(id);
        });
    };
    EXPECT_EQ(byId("n1").remSleepInSeconds, 7000);
    EXPECT_EQ(byId("n2").stressAverage, 31);
}

TEST_F(GarminHealthSyncTest, AMistypedRequiredKeyFailsBeforeAnythingIsWritten)
{
    integrations::DeviceService devices(m_database);
    // The first record has the right number in the wrong type: 1709330400.0 is a floating-point
    // value, and an integer is required. The others put null and a number where a string is
    // expected.
    for (const Json &record : {night("n1", "2024-03-01", {{"startTimeInSeconds", 1709330400.0}}),
                               night("n1", "2024-03-01", {{"summaryId", nullptr}}),
                               night("n1", "2024-03-01", {{"validation", 3}})}) {
        EXPECT_ANY_THROW(awaitTask(saveGarminSleepEntityFromJson(stores(), record, devices)));
    }
    EXPECT_TRUE(sleepRows().empty());
    // An empty devices table shows that the required keys are checked before the device is looked
    // up or created, so a bad record leaves nothing half written.
    EXPECT_TRUE(awaitTask(m_database->select(database::DevicesTable{})).empty());
}

TEST(GarminSeriesEncodingTest, EmptySeriesAreNone)
{
    // Null, the empty object and the empty array count as empty, and so do strings that hold
    // nothing or the text of an empty object or array.
    for (const Json &empty :
         {Json(), Json::object(), Json::array(), Json(""), Json("{}"), Json("[]")})
        EXPECT_EQ(encodeNonEmptySeries(empty), std::nullopt) << empty.dump();
    // A series with content comes back as compact JSON text without spaces, the form the stress
    // rows are compared in as well.
    EXPECT_EQ(encodeNonEmptySeries(Json{{"0", 1}}), QStringLiteral(R"({"0":1})"));
    EXPECT_EQ(encodeNonEmptySeries(Json::array({1, 2})), QStringLiteral("[1,2]"));
}

TEST_F(GarminHealthSyncTest, TheRangeQueryReturnsTheNightsOfItsDatesLatestFirst)
{
    integrations::DeviceService devices(m_database);
    int day = 0;
    for (const char *date :
         {"2024-02-29", "2024-03-01", "2024-03-02", "2024-03-03", "2024-03-04"}) {
        // The date serves as summary id too. Each night starts at local midnight of its date:
        // 1709157600 is 28 February 22:00 UTC, and the record's offset of 7200 s makes it 29
        // February 00:00. The query must go by the calendar date, not the UTC day.
        const Json record = night(date, date, {{"startTimeInSeconds", 1709157600 + day * 86400}});
        awaitTask(saveGarminSleepEntityFromJson(stores(), record, devices));
        ++day;
    }

    // The times of day in the bounds must not matter. The night of 1 March starts long before
    // 23:30 and is still returned, and 3 March is included although the range ends ten minutes
    // into it.
    const auto nights = awaitTask(sleep::getGarminSleepForRange(
        m_database, DateTime::local(2024, 3, 1, 23, 30), DateTime::local(2024, 3, 3, 0, 10)));

    std::vector<QString> dates;
    for (const auto &row : nights)
        dates.push_back(row.calendarDate);
    EXPECT_EQ(dates,
              (std::vector<QString>{QStringLiteral("2024-03-03"),
                                    QStringLiteral("2024-03-02"),
                                    QStringLiteral("2024-03-01")}));
    const auto byId =
        awaitTask(sleep::getGarminSleepById(m_database, QStringLiteral("2024-03-02")));
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->calendarDate, QStringLiteral("2024-03-02"));
}

QByteArray stressDay(const char *id, const char *levels, const char *extra = "")
{
    // The extra text is placed right before the closing brace, so it has to begin with a comma, or
    // be empty. Start and offset together give local midnight of 1 May: 30 April 21:00 UTC plus
    // 10800 s.
    return QStringLiteral(R"({"summaryId": "%1", "calendarDate": "2024-05-01",
                              "startTimeInSeconds": 1714510800, "startTimeOffsetInSeconds": 10800,
                              "timeOffsetStressLevelValues": %2%3})")
        .arg(QLatin1String(id), QLatin1String(levels), QLatin1String(extra))
        .toUtf8();
}

TEST_F(GarminHealthSyncTest, StressDaysAreStoredAndReadAsHighAndRestTime)
{
    m_backend.serveJson(QStringLiteral("a-stress.json"),
                        stressDay("s1", R"({"0": 80, "180": 20, "360": 50, "540": -1})"));
    m_backend.serveJson(QStringLiteral("b-stress.json"),
                        stressDay("s2", R"({"0": 75, "1": 75, "2": 10})"));
    m_backend.serveJson(QStringLiteral("c-stress.json"),
                        stressDay("s3", R"({"0": 70, "1": 30, "2": 80.0})"));
    // This record lacks its summary id, among other keys, so it is reported by file name and
    // skipped, while the file after it is still stored.
    m_backend.serveJson(QStringLiteral("d-stress.json"), R"({"calendarDate": "2024-05-01"})");
    m_backend.serveJson(
        QStringLiteral("e-stress.json"),
        stressDay("s5", R"({"0": 90})", R"(, "timeOffsetBodyBatteryValues": {"0": 55})"));

    awaitTask(syncGarminStressData(m_registry,
                                   {file(QStringLiteral("a-stress.json")),
                                    file(QStringLiteral("b-stress.json")),
                                    file(QStringLiteral("c-stress.json")),
                                    file(QStringLiteral("d-stress.json")),
                                    file(QStringLiteral("e-stress.json"))}));

    const auto rows = stressRows();
    // Five files were given and one failed, which leaves four rows.
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_TRUE(logged(logging::LogLevel::Error,
                       QStringLiteral("Error processing Garmin stress file: d-stress.json")));

    struct Expected
    {
        const char *id;
        double high, rest;
        const char *summary;
    };

    // Each counted sample adds 60, whatever the gap between the offsets. In s1, 80 is high, 20 and
    // -1 are rest and 50 is neither, which gives 60 and 120. In s3, 70 and 30 lie just outside
    // both bands and 80.0 is skipped for not being an integer, so both sums stay 0.
    for (const Expected &expected : {Expected{"s1", 60, 120, "Good recovery"},
                                     Expected{"s2", 120, 60, "Elevated stress"},
                                     Expected{"s3", 0, 0, "Balanced"},
                                     Expected{"s5", 60, 0, "High stress day"}}) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto &each) {
            return each.id == QLatin1String(expected.id);
        });
        // ASSERT, because the row is dereferenced on the next line.
        ASSERT_NE(row, rows.end()) << expected.id;
        const stress::StressModel model = stress::stressFromGarmin(*row);
        EXPECT_DOUBLE_EQ(model.stressHigh, expected.high) << expected.id;
        EXPECT_DOUBLE_EQ(model.recoveryHigh, expected.rest) << expected.id;
        EXPECT_EQ(model.daySummary, QLatin1String(expected.summary)) << expected.id;
        EXPECT_EQ(row->date, DateTime::local(2024, 5, 1));
        EXPECT_EQ(row->startTime, DateTime::fromMillisecondsSinceEpoch(1714510800000LL));
        // A day without body battery values stores the four-letter text null, not a missing value,
        // so readers of this column have to expect it.
        EXPECT_EQ(row->timeOffsetBodyBatteryValues,
                  expected.id == std::string("s5") ? QStringLiteral(R"({"0":55})")
                                                   : QStringLiteral("null"));
    }
}

TEST_F(GarminHealthSyncTest, AStressDayFetchedAgainReplacesItsRow)
{
    m_backend.serveJson(QStringLiteral("a-stress.json"), stressDay("s1", R"({"0": 80})"));
    awaitTask(syncGarminStressData(m_registry, {file(QStringLiteral("a-stress.json"))}));
    // The same file name now serves other content under the same summary id, and the second sync
    // must download it again instead of treating it as done.
    m_backend.serveJson(QStringLiteral("a-stress.json"), stressDay("s1", R"({"0": 10})"));
    awaitTask(syncGarminStressData(m_registry, {file(QStringLiteral("a-stress.json"))}));

    const auto rows = stressRows();
    ASSERT_EQ(rows.size(), 1U);
    // The later levels replace the earlier ones entirely; 80 is neither kept nor merged with 10.
    EXPECT_EQ(rows[0].timeOffsetStressLevelValues, QStringLiteral(R"({"0":10})"));
}

} // namespace
} // namespace tavrolo::garmin_integration
