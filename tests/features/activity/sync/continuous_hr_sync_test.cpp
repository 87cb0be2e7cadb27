/*
 * Drives the continuous heart-rate sync for Oura and Polar against a scripted server, then reads
 * back the samples and, for Polar, the heart-rate columns of the daily row. Answers are queued
 * before the sync that takes them. The helpers wait for their tasks, so rows, requests and log can
 * be checked right after a call. Two tests skip the server and call the storing steps directly:
 * one compares two ways of writing, the other checks on which thread the entries are read.
 */
#include "features/activity/sync/continuous_hr_sync.h"

#include "data/database/polar_activity_summary_table.h"
#include "data/samplestore/period/hr_samples.h"
#include "data/samplestore/sample_store_error.h"
#include "sync_fixture.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace tavrolo::activity_sync {
namespace {

using common::DateTime;
using database::PolarActivity;
using Json = nlohmann::ordered_json;
using testing::awaitTask;
using testing::ScriptedResponse;

// A task with nothing left to wait for, returned by the recording callbacks in the threading test.
QCoro::Task<void> done()
{
    co_return;
}

class ContinuousHrSyncTest : public testing::SyncTest
{
protected:
    // Reads from February to April, wider than the synced range on both sides, so a sample filed
    // under a wrong neighbouring day would still be returned.
    std::vector<samplestore::HrSample> stored(const char *source)
    {
        return awaitTask(samplestore::getHrSamplesForRange(m_store,
                                                           DateTime::local(2024, 2, 1),
                                                           DateTime::local(2024, 4, 1),
                                                           QString::fromLatin1(source)));
    }

    void syncOura()
    {
        awaitTask(syncOuraContinuousHrForRange(
            m_registry, DateTime::local(2024, 3, 1, 15, 0), DateTime::local(2024, 3, 28, 23, 59)));
    }

    // The sync is built first and then run for a range. A failure that leaves the task is rethrown
    // by the wait, which the test of refused answers needs.
    void syncPolar()
    {
        const auto leg =
            syncPolarHr247ForRange(m_registry, saveContinuousHrData(m_store), m_database);
        awaitTask(leg(DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 28)));
    }

    // Ids follow the day, 20240300 + 5 = 20240305, so the days of one test do not collide. Maximum
    // and minimum stay unset, so a value found there later was written by the sync.
    void storePolarDay(int day, std::optional<std::int64_t> averageHeartRate)
    {
        PolarActivity row;
        row.id = 20240300 + day;
        row.date = DateTime::local(2024, 3, day);
        row.created = row.date;
        row.duration = QStringLiteral("PT0S");
        row.averageHeartRate = averageHeartRate;
        (void)awaitTask(m_database->insert(row));
    }

    // Looks the row up by its date. at(0) throws when the day has no row, which fails the test
    // instead of reading past the end.
    PolarActivity polarDay(int day)
    {
        const database::Query query{
            database::equals(&PolarActivity::date, DateTime::local(2024, 3, day))};
        return awaitTask(m_database->select(database::PolarActivitySummaryTable{}, query)).at(0);
    }
};

TEST_F(ContinuousHrSyncTest, OuraAnswersThatAreNoSamplesStoreNothing)
{
    // Two answers for two syncs: the first is refused, the second succeeds but carries null where
    // the list belongs. Neither may throw out of syncOura(); the log tells the two cases apart.
    m_server.enqueue(ScriptedResponse::json(429, R"({"message": "slow"})"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"data": null})"));
    syncOura();
    syncOura();

    const auto &request = m_server.requests().front();
    EXPECT_EQ(request.path(), QStringLiteral("/api/oura/proxy/v2/usercollection/heartrate"));
    // The range starts at 15:00, but the request goes back to midnight of that day, while the end
    // keeps its 23:59.
    EXPECT_EQ(queryValue(request, "start_datetime"), QStringLiteral("2024-03-01T00:00:00"));
    EXPECT_EQ(queryValue(request, "end_datetime"), QStringLiteral("2024-03-28T23:59:00"));
    EXPECT_TRUE(
        logged(logging::LogLevel::Warning, QStringLiteral("Oura continuous HR sync error")));
    EXPECT_TRUE(logged(logging::LogLevel::Error,
                       QStringLiteral("Failed to fetch Oura heart rate data: Too many requests "
                                      "to Oura. Please try again in a few moments.")));
    EXPECT_TRUE(logged(logging::LogLevel::Warning,
                       QStringLiteral("Oura continuous HR sync received null data field")));
    EXPECT_TRUE(stored("oura").empty());
}

TEST_F(ContinuousHrSyncTest, OuraEntriesAreDaysOfTheirUtcDatesAndStored)
{
    // The first and third entries are the same instant, 23:58 UTC on 5 March, written in two ways.
    // The second is 02:03 at +02:00, that is 00:03 UTC on 6 March, so the three entries make two
    // days.
    const std::vector<Json> entries{
        Json{{"timestamp", "2024-03-05T23:58:00+00:00"}, {"bpm", 55}},
        Json{{"timestamp", "2024-03-06T02:03:00+02:00"}, {"bpm", 57}},
        Json{{"timestamp", "2024-03-05T23:58:00.000Z"}, {"bpm", 56}},
    };
    const auto days = convertOuraHrDataToContinuousHrData(entries);
    ASSERT_EQ(days.size(), 2U);
    EXPECT_EQ(days[0].date(), DateTime::local(2024, 3, 5));
    EXPECT_EQ(days[1].date(), DateTime::local(2024, 3, 6));
    // The two entries for 23:58 collapse into one sample and the later one in the list wins, hence
    // 56 and not 55.
    ASSERT_EQ(days[0].data().size(), 1U);
    EXPECT_EQ(days[0].data().begin()->second, 56);
    EXPECT_EQ(days[1].integration(), QStringLiteral("oura"));

    // The same entries now go the whole way, from the server's answer to the stored rows.
    m_server.enqueue(
        ScriptedResponse::json(200, QByteArray::fromStdString(Json{{"data", entries}}.dump())));
    syncOura();
    const auto samples = stored("oura");
    ASSERT_EQ(samples.size(), 2U);
    EXPECT_EQ(samples[0].timestamp, DateTime::utc(2024, 3, 5, 23, 58));
    EXPECT_EQ(samples[0].hr, 56);
    EXPECT_EQ(samples[1].hr, 57);
    EXPECT_EQ(samples[1].timestamp, DateTime::utc(2024, 3, 6, 0, 3));
}

// A Polar day's positive samples give its heart-rate columns; an all-zero day leaves them.
TEST_F(ContinuousHrSyncTest, PolarDaysStoreTheirSamplesAndTheirAverages)
{
    // Day 5 starts without an average and has to gain one. Day 6 starts with 48, so an overwrite
    // by its single zero sample would show.
    storePolarDay(5, std::nullopt);
    storePolarDay(6, 48);
    m_server.enqueue(ScriptedResponse::json(200, R"({"heart_rates": [
        {"date": "2024-03-05", "heart_rate_samples": [
            {"sample_time": "08:00:00", "heart_rate": 0},
            {"sample_time": "08:00:05", "heart_rate": 60},
            {"sample_time": "08:00:10", "heart_rate": 65}]},
        {"date": "2024-03-06", "heart_rate_samples": [
            {"sample_time": "09:00:00", "heart_rate": 0}]}]})"));
    syncPolar();

    const auto &request = m_server.requests().front();
    EXPECT_EQ(request.path(), QStringLiteral("/api/polar/proxy/v3/users/continuous-heart-rate"));
    // The range starts on 1 March, yet the request asks from the 2nd; the end goes out as given.
    EXPECT_EQ(queryValue(request, "from"), QStringLiteral("2024-03-02"));
    EXPECT_EQ(queryValue(request, "to"), QStringLiteral("2024-03-28"));
    const auto samples = stored("polar");
    // Zeros are stored like any other sample, 3 + 1 = 4. They are left out of the averages alone.
    ASSERT_EQ(samples.size(), 4U);
    // A sample_time is local clock time on the date of its entry, and the store returns it in UTC.
    EXPECT_EQ(samples[0].timestamp, DateTime::local(2024, 3, 5, 8, 0).toUtc());
    EXPECT_EQ(samples[0].hr, 0);
    const PolarActivity fifth = polarDay(5);
    // Only 60 and 65 count: (60 + 65) / 2 = 62.5, rounded up to 63. With the zero included the
    // average would be 42 and the minimum 0.
    EXPECT_EQ(fifth.averageHeartRate, 63);
    EXPECT_EQ(fifth.maxHeartRate, 65);
    EXPECT_EQ(fifth.minHeartRate, 60);
    const PolarActivity sixth = polarDay(6);
    // Without a positive sample there is nothing to write, so 48 remains and the maximum stays
    // unset instead of becoming 0.
    EXPECT_EQ(sixth.averageHeartRate, 48);
    EXPECT_FALSE(sixth.maxHeartRate.has_value());
}

// No content is no days; another refusal fails the chunk with the text the user reads.
TEST_F(ContinuousHrSyncTest, PolarStatusesOtherThanOkAreNoDaysOrAReadableFailure)
{
    m_server.enqueue(ScriptedResponse::text(204, {}));
    EXPECT_NO_THROW(syncPolar());
    EXPECT_FALSE(logged(logging::LogLevel::Error, QStringLiteral("Error syncing polar hr247")));

    m_server.enqueue(ScriptedResponse::json(429, R"({"message": "slow"})"));
    // Caught by hand because the message itself is compared; ADD_FAILURE covers the case in which
    // nothing is thrown.
    try {
        syncPolar();
        ADD_FAILURE() << "a refused chunk ends the Polar sync";
    } catch (const std::exception &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Too many requests to Polar. Please try again in a few moments."));
    }
    EXPECT_TRUE(stored("polar").empty());
}

// The one write leaves the rows of the two routes it stands for: the days as heart-rate
// generic period samples, then as continuous samples.
TEST_F(ContinuousHrSyncTest, TheOneWriteLeavesTheRowsOfBothRoutes)
{
    // Builds the same two days for either source, with the cases a write could get wrong: samples
    // listed out of time order, one five seconds before midnight, one in UTC next to local ones,
    // and a zero.
    const auto days = [](const QString &source) {
        return std::vector<samplestore::ContinuousHrData>{
            {{{DateTime::local(2024, 3, 5, 23, 59, 55), 61}, {DateTime::local(2024, 3, 5, 8), 50}},
             DateTime::local(2024, 3, 5),
             source},
            {{{DateTime::utc(2024, 3, 5, 23, 58), 70}, {DateTime::local(2024, 3, 6), 0}},
             DateTime::local(2024, 3, 6),
             source},
        };
    };
    // Oura takes the two separate writes and Polar the single one, so both results sit in one
    // store under different sources and can be compared.
    for (const auto &day : days(QStringLiteral("oura"))) {
        std::vector<samplestore::GenericPeriodEntity> entities;
        for (const auto &[time, bpm] : day.data())
            continuousHrToGenericPeriodEntities(entities, time, bpm, day.integration());
        awaitTask(samplestore::saveGenericPeriod(m_store, std::move(entities)));
    }
    awaitTask(samplestore::saveContinuousHrSamples(m_store, days(QStringLiteral("oura"))));
    awaitTask(saveContinuousHrData(m_store)(days(QStringLiteral("polar"))));

    auto twoRoutes = stored("oura");
    auto oneWrite = stored("polar");
    // Two days of two samples each, the zero included. The count also keeps the comparison below
    // from passing on two empty lists.
    ASSERT_EQ(oneWrite.size(), 4U);
    // The source differs because the test chose it so; it is evened out before the samples are
    // compared whole.
    for (auto &sample : twoRoutes)
        sample.source = QStringLiteral("polar");
    EXPECT_EQ(oneWrite, twoRoutes);

    // This service was never initialized, so the save has to report the state error and not lose
    // the days silently.
    const auto closed = std::make_shared<samplestore::DuckDBService>();
    EXPECT_THROW(awaitTask(saveContinuousHrData(closed)(days(QStringLiteral("polar")))),
                 samplestore::SampleStoreStateError);
}

TEST_F(ContinuousHrSyncTest, AnUnreadablePolarDayIsLoggedAndStoresNothing)
{
    // "8h" is no clock time. Unlike a refused request, which throws out of syncPolar(), an
    // unreadable day is logged and the call returns normally.
    m_server.enqueue(ScriptedResponse::json(200, R"({"heart_rates": [
        {"date": "2024-03-05", "heart_rate_samples": [{"sample_time": "8h", "heart_rate": 60}]}]})"));
    syncPolar();
    EXPECT_TRUE(logged(logging::LogLevel::Error, QStringLiteral("Error syncing polar hr247")));
    EXPECT_TRUE(stored("polar").empty());
}

// A chunk's entries are read off the window's thread: the call hands the thread back before a
// day is read, and the days and their averages follow once the worker is done.
TEST_F(ContinuousHrSyncTest, PolarEntriesAreReadOffTheWindowsThread)
{
    // The callbacks below write to these through references, so they have to outlive the task; the
    // wait for it near the end of the test sees to that.
    std::vector<samplestore::ContinuousHrData> saved;
    bool savedAny = false;
    std::vector<std::optional<std::int64_t>> averages;
    const SaveContinuousHrData save = [&](std::vector<samplestore::ContinuousHrData> days) {
        saved = std::move(days);
        savedAny = true;
        return done();
    };
    const SetPolarHrDataAverages setAverages = [&](std::optional<std::int64_t> average,
                                                   std::optional<std::int64_t>,
                                                   std::optional<std::int64_t>,
                                                   DateTime) {
        averages.push_back(average);
        return done();
    };
    std::vector<Json> entries{Json::parse(R"({"date": "2024-03-05", "heart_rate_samples": [
        {"sample_time": "08:00:05", "heart_rate": 60},
        {"sample_time": "08:00:10", "heart_rate": 65}]})")};

    // Every worker is held until the call has returned, so a read done inline is seen as one.
    QThreadPool *pool = QThreadPool::globalInstance();
    // Starts without permits, so each holder blocks as soon as it runs. One holder for every
    // thread of the pool leaves no worker free to read the entries.
    QSemaphore held;
    std::vector<QFuture<void>> holders;
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        holders.push_back(QtConcurrent::run(pool, [&held] { held.acquire(); }));
    // With all workers blocked, savedAny can be true at this point only if the entries were read
    // and saved before the call returned.
    auto storing = storePolarHeartRate(save, setAverages, std::move(entries));
    EXPECT_FALSE(savedAny) << "the entries were read on the calling thread";
    // One permit for each holder, or a wait below would never end. The holders use the semaphore
    // by reference, so they have to finish before it goes out of scope.
    held.release(pool->maxThreadCount());
    for (QFuture<void> &holder : holders)
        holder.waitForFinished();
    // Has to come after the release: while the workers are held, the reading cannot start and this
    // wait would not end.
    awaitTask(std::move(storing));
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].date(), DateTime::local(2024, 3, 5));
    EXPECT_EQ(saved[0].data().size(), 2U);
    ASSERT_EQ(averages.size(), 1U);
    // The average of 60 and 65 again, 62.5 rounded up.
    EXPECT_EQ(averages[0], 63);
}

} // namespace
} // namespace tavrolo::activity_sync
