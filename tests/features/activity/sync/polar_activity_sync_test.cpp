/*
 * Drives the Polar activity sync from a scripted server answer to the rows of the summary table.
 * Two tests call the normalization directly; the others queue an answer, run the sync, then read
 * the table and the captured log. Synced days and archive days land in one table, where the date
 * and not the id decides what is replaced, and the creation time decides which synced item wins.
 * Answers must be queued before the sync that consumes them, one for each call.
 */
#include "features/activity/sync/polar_activity_sync.h"

#include "data/database/polar_activity_summary_table.h"
#include "data/samplestore/activity/activity_samples_reader.h"
#include "data/samplestore/period/met_step_samples.h"
#include "sync_fixture.h"

namespace tavrolo::activity_sync {
namespace {

using common::DateTime;
using database::PolarActivity;
using Json = nlohmann::ordered_json;
using testing::awaitTask;
using testing::ScriptedResponse;

// Builds the expected milliseconds from local time, as the sample timestamps carry no offset, so
// the expectations hold in whatever time zone the test runs.
std::int64_t millis(int hour, int minute)
{
    return DateTime::local(2024, 3, 5, hour, minute).millisecondsSinceEpoch();
}

TEST(PolarActivityNormalization, ZonesGetTheirDurationsAndTheStartTimeNamesTheDay)
{
    // The zones are listed out of order on purpose: light starts at 10:00 and moderate at 10:30,
    // but moderate comes first. The second step sample has no count.
    const Json item = Json::parse(R"({
        "start_time": "2024-03-05T07:00:00", "end_time": "2024-03-05T11:00:00",
        "active_calories": 300, "steps": 9000,
        "samples": {
            "steps": {"samples": [{"timestamp": "2024-03-05T10:00:00", "steps": 40},
                                  {"timestamp": "2024-03-05T10:01:00"}]},
            "activity_zones": {"samples": [{"timestamp": "2024-03-05T10:30:00", "zone": "MODERATE"},
                                           {"timestamp": "2024-03-05T10:00:00", "zone": "light"}]}
        }})");

    const Json normalized = normalizePolarActivity(item);

    EXPECT_EQ(normalized["date"], "2024-03-05");
    EXPECT_EQ(normalized["created"], "2024-03-05T07:00:00");
    EXPECT_EQ(normalized["id"], 20240305);
    EXPECT_EQ(normalized["active-calories"], 300);
    EXPECT_EQ(normalized["active-steps"], 9000);
    // A zone lasts until the next one starts, and the last until the item's end: light runs from
    // 10:00 to 10:30, moderate from 10:30 to 11:00, each 1800 seconds. This needs the samples in
    // time order first. A zone that never occurs is written as 0, not left out.
    EXPECT_EQ(normalized["light-activity-time-seconds"], 1800);
    EXPECT_EQ(normalized["moderate-activity-time-seconds"], 1800);
    EXPECT_EQ(normalized["sedentary-time-seconds"], 0);
    EXPECT_FALSE(item.contains("date")) << "the item itself is left as it is";

    const PolarSampleTexts texts = polarSampleTexts(normalized);
    // Each entry is start in milliseconds, zone number and seconds, joined by commas in time
    // order; light is 1 and moderate is 2.
    EXPECT_EQ(texts.zones,
              QStringLiteral("%1;1;1800,%2;2;1800").arg(millis(10, 0)).arg(millis(10, 30)));
    // A sample without a count is kept as 0 steps, so its minute still appears in the text.
    EXPECT_EQ(texts.steps, QStringLiteral("%1;40,%2;0").arg(millis(10, 0)).arg(millis(10, 1)));
    EXPECT_EQ(polarSampleTexts(Json::object()).steps, QString());
}

// The item has no samples and names its date and creation time itself, which lets a test vary just
// the values that decide which item wins.
QByteArray activity(const char *date, const char *created, int calories)
{
    return QStringLiteral(R"({"date": "%1", "created": "%2", "calories": %3,
        "active-calories": 200, "duration": "PT10H", "active-steps": 7000})")
        .arg(QLatin1String(date), QLatin1String(created))
        .arg(calories)
        .toUtf8();
}

class PolarActivitySyncTest : public testing::SyncTest
{
protected:
    // Builds the leg anew on each call, so what a second sync knows of the first comes from the
    // database alone. An error while saving leaves through awaitTask.
    void sync()
    {
        const auto leg =
            syncPolarActivityForRange(m_registry, savePolarActivitySummaryJson(m_database));
        awaitTask(leg(DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 28), m_devices));
    }

    // Returns all rows of the date, not the first, so a test can tell a replaced day from a
    // doubled one.
    std::vector<PolarActivity> rowsOf(const DateTime &date)
    {
        const database::Query query{database::equals(&PolarActivity::date, date)};
        return awaitTask(m_database->select(database::PolarActivitySummaryTable{}, query));
    }
};

TEST_F(PolarActivitySyncTest, ANoContentAnswerStoresNothing)
{
    // An answer without content counts as an empty list, not as a failed fetch: the sync ends
    // normally and logs zero activities with no days after the colon.
    m_server.enqueue(ScriptedResponse::text(204, {}));
    sync();

    ASSERT_EQ(m_server.requests().size(), 1U);
    const auto &request = m_server.requests().front();
    EXPECT_EQ(request.path(), QStringLiteral("/api/polar/proxy/v3/users/activities"));
    EXPECT_EQ(queryValue(request, "from"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(queryValue(request, "to"), QStringLiteral("2024-03-28"));
    EXPECT_EQ(queryValue(request, "steps"), QStringLiteral("true"));
    EXPECT_EQ(queryValue(request, "activity_zones"), QStringLiteral("true"));
    EXPECT_TRUE(
        logged(logging::LogLevel::Info, QStringLiteral("Fetched 0 Polar activities for days: ")));
    EXPECT_TRUE(awaitTask(m_database->select(database::PolarActivitySummaryTable{})).empty());
}

// The latest item of a date wins, the first of equal times stays, and a stored day created
// later than a fetched one keeps its values.
TEST_F(PolarActivitySyncTest, TheLatestItemOfADateIsStored)
{
    m_server.enqueue(
        ScriptedResponse::json(200,
                               "[" + activity("2024-03-05", "2024-03-05T08:00:00", 1) + ","
                                   + activity("2024-03-05", "2024-03-05T09:00:00", 2) + ","
                                   + activity("2024-03-06", "2024-03-06T08:00:00", 3) + ","
                                   + activity("2024-03-06", "2024-03-06T08:00:00", 4) + "]"));
    sync();

    // On 5 March the 09:00 item with 2 calories beats the 08:00 one. On 6 March both items say
    // 08:00, so the first, with 3 calories, stays.
    auto fifth = rowsOf(DateTime::local(2024, 3, 5));
    ASSERT_EQ(fifth.size(), 1U);
    EXPECT_EQ(fifth.front().calories, 2);
    EXPECT_EQ(fifth.front().id, 20240305);
    EXPECT_EQ(fifth.front().stepSamples, QString());
    const auto sixth = rowsOf(DateTime::local(2024, 3, 6));
    ASSERT_EQ(sixth.size(), 1U);
    EXPECT_EQ(sixth.front().calories, 3);
    EXPECT_TRUE(
        logged(logging::LogLevel::Info,
               QStringLiteral("Fetched 2 Polar activities for days: 2024-03-05, 2024-03-06")));

    // The list may also come wrapped in an object under "activities". Its 08:30 item is older than
    // the stored 09:00 one, so the calories stay 2 and not 9.
    m_server.enqueue(ScriptedResponse::json(
        200, "{\"activities\": [" + activity("2024-03-05", "2024-03-05T08:30:00", 9) + "]}"));
    sync();
    fifth = rowsOf(DateTime::local(2024, 3, 5));
    ASSERT_EQ(fifth.size(), 1U);
    EXPECT_EQ(fifth.front().calories, 2);
}

TEST_F(PolarActivitySyncTest, AFailedDayIsNamedByItsIdAndDateAndEndsTheChunk)
{
    // Unlike the items of activity(), the first one lacks active calories, duration and active
    // steps, and it carries an extra key whose text must not reach the log.
    m_server.enqueue(ScriptedResponse::json(
        200,
        R"([{"date": "2024-03-05", "created": "2024-03-05T08:00:00", "calories": 1,
             "secret-note": "big"},)"
            + activity("2024-03-06", "2024-03-06T08:00:00", 3) + "]"));
    // A failed save is thrown on to the caller, while a failed fetch is only logged.
    EXPECT_ANY_THROW(sync());

    EXPECT_TRUE(logged(logging::LogLevel::Error,
                       QStringLiteral("Failed to save activity for date 2024-03-05")));
    EXPECT_TRUE(logged(logging::LogLevel::Error,
                       QStringLiteral("Activity data that failed: id=20240305, date=2024-03-05")));
    EXPECT_FALSE(m_log.messages().join(u'\n').contains(QStringLiteral("secret-note")));
    // The item of 6 March is complete, yet it is not stored, since the failure of the day before
    // it ends the chunk.
    EXPECT_TRUE(rowsOf(DateTime::local(2024, 3, 6)).empty());
}

TEST_F(PolarActivitySyncTest, AFailedFetchIsLoggedWithTheUsersText)
{
    // The client hands a 429 over as an answer, so the sync itself has to turn the status into the
    // logged text. The second answer has status 200 but neither a bare list nor an "activities"
    // entry.
    m_server.enqueue(ScriptedResponse::json(429, R"({"message": "slow down"})"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"items": []})"));
    sync();
    sync();

    EXPECT_TRUE(logged(logging::LogLevel::Error,
                       QStringLiteral("Failed to sync Polar activities: Failed to fetch "
                                      "activities: 429")));
    EXPECT_TRUE(logged(logging::LogLevel::Error,
                       QStringLiteral("Failed to sync Polar activities: Invalid API response "
                                      "structure")));
}

// The numbers are chosen so that the conversion shows: the four times differ, and 1.9 MET minutes
// tells truncation from rounding.
activity::DailyActivity archiveDay()
{
    activity::DailyActivity day;
    day.date = DateTime::local(2024, 3, 5);
    day.integration = QStringLiteral("polar");
    day.steps = 8100;
    day.caloriesTotal = 2400;
    day.caloriesActive = 500;
    day.sedentaryTime = 3600;
    day.lowActivityTime = 1200;
    day.mediumActivityTime = 600;
    day.highActivityTime = 300;
    day.averageMetMinutes = 1.9;
    day.stepSamples = {{{DateTime::local(2024, 3, 5, 10, 0), 40}}};
    return day;
}

// The archive's day and the synced one share the table: a later one of either replaces the
// date's rows, whatever their id, so the day counts once.
TEST_F(PolarActivitySyncTest, AnArchiveDayAndASyncedDayLeaveOneRow)
{
    m_server.enqueue(
        ScriptedResponse::json(200, "[" + activity("2024-03-05", "2020-01-01T08:00:00", 1) + "]"));
    sync();
    const auto store = savePolarDailyActivity(m_database, m_store);
    (void)awaitTask(store(archiveDay()));

    auto rows = rowsOf(DateTime::local(2024, 3, 5));
    ASSERT_EQ(rows.size(), 1U);
    // An archive row takes the day's local midnight in milliseconds as its id, a synced row the
    // digits of the date. The ids never meet, so replacing by id would leave two rows for one day.
    EXPECT_EQ(rows.front().id, DateTime::local(2024, 3, 5).millisecondsSinceEpoch());
    // The duration is the sum of the four activity times: 3600 + 1200 + 600 + 300 = 5700 seconds.
    // The average of 1.9 is cut to 1, not rounded to 2.
    EXPECT_EQ(rows.front().duration, QStringLiteral("PT5700S"));
    EXPECT_EQ(rows.front().averageMetMinutes, 1);
    EXPECT_EQ(rows.front().activeSteps, 8100);
    // The archive's step sample is read back through the sample store, which the archive save
    // fills beside the summary row.
    const auto steps = awaitTask(samplestore::getStepSamplesForRange(
        m_store, DateTime::local(2024, 3, 5), DateTime::local(2024, 3, 6)));
    EXPECT_EQ(steps.size(), 1U);

    // The creation time in 2099 makes the fetched day the later one; a stored day created later
    // would keep its place.
    m_server.enqueue(
        ScriptedResponse::json(200, "[" + activity("2024-03-05", "2099-01-01T08:00:00", 7) + "]"));
    sync();
    rows = rowsOf(DateTime::local(2024, 3, 5));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front().id, 20240305);
}

// The removal of a date's older rows and the insert of the new one commit together: an insert
// that fails leaves the older rows.
TEST_F(PolarActivitySyncTest, ADayWhoseInsertFailsKeepsTheRowsItWouldReplace)
{
    // The trigger refuses just the row with 666 calories, so the archive row goes in first and
    // only the replacing insert fails, after the older row's removal has begun to count.
    const auto archive = savePolarDailyActivity(m_database, m_store);
    (void)awaitTask(archive(archiveDay()));
    (void)awaitTask(m_database->customStatement(
        QStringLiteral("CREATE TRIGGER refuse_day BEFORE INSERT ON polar_activity_summary "
                       "WHEN NEW.calories = 666 BEGIN SELECT RAISE(ABORT, 'refused'); END"),
        {}));

    const auto store = savePolarActivitySummaryJson(m_database);
    const Json item = Json::parse(activity("2024-03-05", "2099-01-01T08:00:00", 666).toStdString());
    EXPECT_ANY_THROW(awaitTask(store(normalizePolarActivity(item), m_devices)));

    const auto rows = rowsOf(DateTime::local(2024, 3, 5));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front().calories, 2400);
}

TEST_F(PolarActivitySyncTest, TheHeartRateUpdateSetsOnlyTheDaysThreeColumns)
{
    // The averages are written to a row that already exists, so the archive day has to be stored
    // first.
    const auto archive = savePolarDailyActivity(m_database, m_store);
    (void)awaitTask(archive(archiveDay()));
    const auto update = setPolarHrDataAverages(m_database);
    awaitTask(update(63, 65, 60, DateTime::local(2024, 3, 5)));
    // No row exists for 6 March, and the update must not create one: the table still holds one row
    // below. The arguments run average, maximum, minimum.
    awaitTask(update(70, 80, 50, DateTime::local(2024, 3, 6)));

    const auto rows = awaitTask(m_database->select(database::PolarActivitySummaryTable{}));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front().averageHeartRate, 63);
    EXPECT_EQ(rows.front().maxHeartRate, 65);
    EXPECT_EQ(rows.front().minHeartRate, 60);
    EXPECT_EQ(rows.front().calories, 2400);
}

} // namespace
} // namespace tavrolo::activity_sync
