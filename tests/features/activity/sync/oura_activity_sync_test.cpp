/*
 * Syncs Oura daily activity from scripted answers and checks the rows, the class and MET series in
 * the sample store, and the log. ouraDay() makes one item and answer() wraps the items into a
 * body, which is queued before the sync() that takes it. Items are stored one by one, so a bad
 * item costs its own day alone, while a bad status or a null list stores nothing. A day that is
 * synced again updates its row and keeps what the summary does not carry.
 */
#include "features/activity/sync/oura_activity_sync.h"

#include "data/database/oura_activity_summary_table.h"
#include "data/samplestore/activity/activity_samples_reader.h"
#include "sync_fixture.h"

#include <set>

namespace tavrolo::activity_sync {
namespace {

using common::DateTime;
using database::OuraActivity;
using testing::awaitTask;
using testing::ScriptedResponse;

/// A complete summary; `drop` leaves one key out, `extra` adds keys.
QByteArray ouraDay(
    const char *id, const char *day, int steps, const char *drop = "", const QByteArray &extra = {})
{
    // Holds neither the id, day and steps, which are set for each call, nor the series class_5_min
    // and met, which a test has to pass in through extra.
    nlohmann::ordered_json item = nlohmann::ordered_json::parse(R"({
        "score": 81, "active_calories": 420, "total_calories": 2500, "target_calories": 500,
        "equivalent_walking_distance": 9000, "target_meters": 10000, "meters_to_target": 1000,
        "average_met_minutes": 1.75, "high_activity_met_minutes": 20, "high_activity_time": 600,
        "medium_activity_met_minutes": 100, "medium_activity_time": 2400,
        "low_activity_met_minutes": 150, "low_activity_time": 7200,
        "sedentary_met_minutes": 10, "sedentary_time": 30000, "resting_time": 28000,
        "non_wear_time": 600, "inactivity_alerts": 1,
        "contributors": {"meet_daily_targets": 60, "stay_active": 70}})");
    item["id"] = id;
    item["day"] = day;
    item["steps"] = steps;
    // Has to come after the three assignments above, or setting the steps would undo dropping
    // them.
    item.erase(drop);
    // extra has to be a complete JSON object; its keys are added, and one that already exists is
    // replaced. An empty extra is skipped because it would not parse.
    if (!extra.isEmpty())
        item.update(nlohmann::ordered_json::parse(extra.toStdString()));
    return QByteArray::fromStdString(item.dump());
}

// The items are finished JSON texts and go in unchanged, with a comma before each one but the
// first. An empty list gives a valid body with an empty array.
QByteArray answer(const QList<QByteArray> &items)
{
    QByteArray body = R"({"data": [)";
    for (qsizetype i = 0; i < items.size(); ++i)
        body += (i ? "," : "") + items[i];
    return body + "]}";
}

class OuraActivitySyncTest : public testing::SyncTest
{
protected:
    void sync()
    {
        awaitTask(syncOuraActivitySummaries(
            m_registry, DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 28), m_devices));
    }

    std::vector<OuraActivity> rows()
    {
        return awaitTask(m_database->select(database::OuraActivitySummaryTable{}));
    }

    // Covers the given number of calendar days from day on and keeps one kind of entry. A series
    // that runs past midnight needs days = 2 to be read whole.
    std::vector<samplestore::ActivitySampleEntry>
    samplesOf(const DateTime &day, samplestore::ActivitySampleColumn kind, int days = 1)
    {
        const auto stored = awaitTask(samplestore::getActivitySamplesForRange(
            m_store, day, day.addCalendarDays(days), QStringLiteral("oura")));
        std::vector<samplestore::ActivitySampleEntry> found;
        for (const auto &[date, entries] : stored) {
            for (const auto &entry : entries) {
                if (entry.metric == kind)
                    found.push_back(entry);
            }
        }
        return found;
    }
};

TEST_F(OuraActivitySyncTest, AnInvalidStatusStoresNothing)
{
    // The first body would be a valid empty list, so it is the status that has to stop it. The
    // second has a good status but null in place of the list.
    m_server.enqueue(ScriptedResponse::json(404, R"({"data": []})"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"data": null})"));
    sync();
    sync();

    const auto &request = m_server.requests().front();
    EXPECT_EQ(request.path(), QStringLiteral("/api/oura/proxy/v2/usercollection/daily_activity"));
    EXPECT_EQ(queryValue(request, "start_date"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(queryValue(request, "end_date"), QStringLiteral("2024-03-28"));
    EXPECT_TRUE(logged(logging::LogLevel::Warning,
                       QStringLiteral("Oura activity sync received invalid status code: 404")));
    EXPECT_TRUE(logged(logging::LogLevel::Warning,
                       QStringLiteral("Oura activity sync received null data field")));
    EXPECT_TRUE(rows().empty());
}

// A bad item is logged by its id and day and skipped; the items after it are stored.
TEST_F(OuraActivitySyncTest, AnItemWithoutStepsIsSkippedAndTheNextStored)
{
    // Each item lacks one key: steps, score or contributors. Only the score may be missing; the
    // other two make their item fail, one before and one after the item that is stored.
    m_server.enqueue(
        ScriptedResponse::json(200,
                               answer({ouraDay("o1", "2024-03-04", 0, "steps"),
                                       ouraDay("o2", "2024-03-05", 9100, "score"),
                                       ouraDay("o3", "2024-03-06", 9100, "contributors")})));
    sync();

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1U);
    const OuraActivity &day = stored.front();
    EXPECT_EQ(day.id, QStringLiteral("o2"));
    EXPECT_EQ(day.day, DateTime::local(2024, 3, 5));
    EXPECT_EQ(day.steps, 9100);
    // The key was left out of this item, and the row holds 0 for it.
    EXPECT_EQ(day.score, 0);
    EXPECT_DOUBLE_EQ(day.averageMetMinutes, 1.75);
    // The contributors object has just two entries. stay_active is read from it as 70, while the
    // recovery time it lacks becomes 0 and does not fail the item.
    EXPECT_EQ(day.contributionStayActive, 70);
    EXPECT_EQ(day.contributionRecoveryTime, 0);
    // This item has no series, so the class text is empty and the MET start falls back to local
    // midnight of 1 January 1970.
    EXPECT_EQ(day.class5min, QString());
    EXPECT_EQ(day.metSampleTimeStamp, DateTime::local(1970, 1, 1));
    EXPECT_TRUE(day.deviceId.has_value());
    const QStringList errors = m_log.messages(logging::LogLevel::Error);
    EXPECT_TRUE(errors.contains(QStringLiteral("Failed to save activity summary: id=o1, "
                                               "day=2024-03-04")))
        << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Failed to save activity summary: id=o3, "
                                               "day=2024-03-06")));
    // The errors name the id and the day but must not spill the item; total_calories is a key of
    // every item sent here, so finding it would mean the content was logged.
    EXPECT_FALSE(errors.join(u'\n').contains(QStringLiteral("total_calories")));
}

TEST_F(OuraActivitySyncTest, TheDaysSeriesReachTheSampleStore)
{
    // One digit for each five minutes: 288 * 5 = 1440 minutes, a full day. The digits run 0 to 5
    // over and over, so six different values occur.
    QByteArray classes;
    for (int slot = 0; slot < 288; ++slot)
        classes += QByteArray::number(slot % 6);
    m_server.enqueue(ScriptedResponse::json(
        200,
        answer({ouraDay("o1",
                        "2024-03-05",
                        9100,
                        "",
                        R"({"class_5_min": ")" + classes
                            + R"(", "met": {"interval": 60, "items": [1.5, 2.0, 0.9],
                               "timestamp": "2024-03-05T04:00:00"}})"),
                ouraDay("o2", "2024-03-06", 9100)})));
    sync();

    // From the MET start on, a day's classes run into the next day.
    const auto activityClasses =
        samplesOf(DateTime::local(2024, 3, 5), samplestore::ActivitySampleColumn::ActivityClass, 2);
    // Counted from 04:00, 240 of the slots reach midnight and the other 48 fall on 6 March, so a
    // read of one day would not find all 288.
    ASSERT_EQ(activityClasses.size(), 288U);
    std::set<double> distinct;
    for (const auto &entry : activityClasses)
        distinct.insert(entry.value);
    // All six digits arrive as values of their own, 0 included.
    EXPECT_EQ(distinct.size(), 6U);
    const auto met = samplesOf(DateTime::local(2024, 3, 5), samplestore::ActivitySampleColumn::Met);
    ASSERT_EQ(met.size(), 3U);
    EXPECT_EQ(met.front().timestamp.hour(), 4);
    // The second of the three items sits at index 1, so the series keeps its order.
    EXPECT_DOUBLE_EQ(met[1].value, 2.0);
    // Without series the day is stored and hands empty texts on.
    EXPECT_EQ(rows().size(), 2U);
    EXPECT_TRUE(
        samplesOf(DateTime::local(2024, 3, 6), samplestore::ActivitySampleColumn::Met).empty());
}

TEST_F(OuraActivitySyncTest, TheSameDayTwiceLeavesOneRowWithTheLaterValuesAndItsHeartRate)
{
    m_server.enqueue(ScriptedResponse::json(200, answer({ouraDay("o1", "2024-03-05", 5000)})));
    sync();
    // Written straight to the row between the two syncs. The Oura item has no such key, so the
    // second sync has no value to put in its place.
    auto heartRate = database::OuraActivitySummaryCompanion().set(&OuraActivity::averageHeartRate,
                                                                  std::optional<std::int64_t>(61));
    (void)awaitTask(m_database->update(std::move(heartRate),
                                       database::equals(&OuraActivity::id, QStringLiteral("o1"))));
    m_server.enqueue(ScriptedResponse::json(200, answer({ouraDay("o1", "2024-03-05", 12000)})));
    sync();

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored.front().steps, 12000);
    // Survives only because the second sync updates the summary's own columns; replacing the whole
    // row would have cleared it.
    EXPECT_EQ(stored.front().averageHeartRate, 61);
}

} // namespace
} // namespace tavrolo::activity_sync
