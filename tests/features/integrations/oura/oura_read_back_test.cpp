/*
 * Syncs a few Oura records into a test database and reads them back through the sleep, stress and
 * sensing queries. SetUp fills the fake backend and runs one sync over 1 to 20 April 2024; the
 * tests then only read, from 9 April to 23:00 on 14 April. The nights lie around the end of that
 * range, so the results show which of their times decides whether they belong to it.
 */
#include "features/sensing/sensing_queries.h"
#include "features/sleep/sleep_provider_queries.h"
#include "features/sleep/sleep_queries.h"
#include "features/stress/stress_queries.h"
#include "oura_sync_fixture.h"

#include <algorithm>

namespace tavrolo::oura_integration {
namespace {

using common::DateTime;
using testing::awaitTask;
using testing::jsonObject;
using testing::ScriptedResponse;

/// Three nights synced through the fake backend: one inside the range, one ending a few hours
/// after the range's last day, one ending more than a day after it although it begins inside.
class OuraReadBackTest : public testing::OuraSyncTest
{
protected:
    void SetUp() override
    {
        m_backend.setRecords(
            QStringLiteral("sleep"),
            QJsonArray{jsonObject(R"({"id": "inside", "type": "long_sleep", "day": "2024-04-10",
                    "bedtime_start": "2024-04-09T23:00:00+03:00",
                    "bedtime_end": "2024-04-10T07:00:00+03:00", "total_sleep_duration": 25000,
                    "average_heart_rate": 50, "heart_rate": {"interval": 300, "items": [52, 47, 55],
                    "timestamp": "2024-04-09T23:00:00+03:00"}, "readiness": {"score": 80}})"),
                       jsonObject(R"({"id": "edge", "type": "rest", "day": "2024-04-15",
                    "bedtime_start": "2024-04-15T13:00:00+03:00",
                    "bedtime_end": "2024-04-15T14:00:00+03:00", "average_heart_rate": 60})"),
                       jsonObject(R"({"id": "late", "type": "long_sleep", "day": "2024-04-17",
                    "bedtime_start": "2024-04-14T23:00:00+03:00",
                    "bedtime_end": "2024-04-16T07:00:00+03:00", "average_heart_rate": 50})")});
        // Shares its day with the night "inside", which is how the score of 86 reaches that night
        // although this record has an id of its own.
        m_backend.setRecords(
            QStringLiteral("daily_sleep"),
            QJsonArray{jsonObject(R"({"id": "d", "day": "2024-04-10", "score": 86})")});
        m_backend.setRecords(
            QStringLiteral("daily_stress"),
            QJsonArray{jsonObject(
                R"({"id": "st", "day": "2024-04-10", "stress_high": 1800, "day_summary": "normal"})")});
        // Resilience comes as a separate record for the same day as the stress record. Reading
        // back must still give one stress day.
        m_backend.setRecords(
            QStringLiteral("daily_resilience"),
            QJsonArray{jsonObject(R"({"id": "re", "day": "2024-04-10", "level": "strong"})")});
        // Has neither an id nor a timestamp, so the day alone has to place it.
        m_backend.setRecords(QStringLiteral("vO2_max"),
                             QJsonArray{jsonObject(R"({"day": "2024-04-10", "vo2_max": 47.5})")});
        // The window covers the days of all three nights and is wider than the range read later. A
        // night that is absent from a result was therefore left out by the query.
        const auto outcome = sync({DateTime::local(2024, 4, 1), DateTime::local(2024, 4, 20)});
        // A fatal failure in SetUp keeps the test body from running, so no test reads a database
        // that was only partly filled.
        ASSERT_FALSE(outcome.failed);
    }

    const DateTime m_start = DateTime::local(2024, 4, 9);
    const DateTime m_end = DateTime::local(2024, 4, 14, 23, 0);
};

TEST_F(OuraReadBackTest, TheRangeReachesADayPastItsEndByTheNightsEnd)
{
    const auto nights = awaitTask(sleep::getSleepForRange(
        {.database = m_database}, m_start, m_end, {.integration = QStringLiteral("oura")}));

    std::vector<QString> ids;
    for (const auto &night : nights)
        ids.push_back(night->id);
    // The newest night comes first. Read at +03:00, "edge" ends 15 hours after m_end and is kept,
    // although it also begins after it. "late" begins at m_end but ends 32 hours after it, more
    // than the one day allowed, and is left out.
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("edge"), QStringLiteral("inside")}));
    // The sleep score was joined in from the daily record, while the readiness score is part of
    // the night's own record.
    EXPECT_EQ(nights[1]->sleepScore, 86);
    EXPECT_EQ(nights[1]->readinessScore, 80);

    const auto longOnly = awaitTask(
        sleep::getSleepForRange({.database = m_database},
                                m_start,
                                m_end,
                                {.integration = QStringLiteral("oura"), .longSleepOnly = true}));
    // "edge" has the type rest, so the filter leaves the single long_sleep night.
    ASSERT_EQ(longOnly.size(), 1U);
    EXPECT_EQ(longOnly[0]->id, QStringLiteral("inside"));
}

TEST_F(OuraReadBackTest, AMetricRowHoldsOnlyTheAskedFieldsWithDurationFromTheBedtimes)
{
    const auto rows = awaitTask(sleep::getSleepRowsForRange(
        m_database,
        sleep::ouraSleepRowQuery(),
        m_start,
        m_end,
        {QStringLiteral("hr_min"), QStringLiteral("readiness_score"), QStringLiteral("duration")}));

    // The same two nights in the same order: rows[0] is "edge" and rows[1] is "inside".
    ASSERT_EQ(rows.size(), 2U);
    const auto &inside = rows[1];
    EXPECT_EQ(inside.find(u"id")->toText(), QStringLiteral("inside"));
    // The smallest of the samples 52, 47 and 55; the record names no lowest heart rate itself.
    EXPECT_EQ(inside.find(u"sleep.hr_min")->toDouble(), 47.0);
    EXPECT_EQ(inside.find(u"sleep.readiness_score")->toInt(), 80);
    // The bedtimes' span, not the stored total sleep of 25000 s.
    EXPECT_EQ(inside.find(u"sleep.duration")->toDouble(), 8 * 3600.0);
    EXPECT_EQ(inside.find(u"integration")->toText(), QStringLiteral("oura"));
    QStringList sleepKeys;
    // Provider keys are set aside. What remains must be the three requested fields plus the start
    // and end times, which come without being asked for.
    for (const QString &key : inside.keys()) {
        if (key.startsWith(QStringLiteral("sleep."))
            && !key.startsWith(QStringLiteral("sleep.provider")))
            sleepKeys.push_back(key);
    }
    sleepKeys.sort();
    EXPECT_EQ(sleepKeys,
              (QStringList{QStringLiteral("sleep.duration"),
                           QStringLiteral("sleep.end_time"),
                           QStringLiteral("sleep.hr_min"),
                           QStringLiteral("sleep.readiness_score"),
                           QStringLiteral("sleep.start_time")}));
    // An empty value gives no entry.
    EXPECT_FALSE(rows[0].contains(u"sleep.readiness_score"));
}

TEST_F(OuraReadBackTest, TheSyncedStressAndSensingDaysReadBackAsTheUnifiedModels)
{
    const auto stress = awaitTask(stress::getStressForRange(m_database, m_start, m_end));
    ASSERT_EQ(stress.size(), 1U);
    // The joined day carries the id of the stress record, not "re" from the resilience record.
    EXPECT_EQ(stress[0].id, QStringLiteral("st"));
    EXPECT_EQ(stress[0].stressHigh, 1800);
    EXPECT_EQ(stress[0].integration, QStringLiteral("oura"));

    const auto sensing = awaitTask(sensing::getSensingForRange(m_database, m_start, m_end));
    ASSERT_EQ(sensing.size(), 1U);
    EXPECT_EQ(sensing[0].vo2Max, 47.5);
    // A record with only a day is stored at local midnight of that day.
    EXPECT_EQ(sensing[0].timestamp, DateTime::local(2024, 4, 10));
}

} // namespace
} // namespace tavrolo::oura_integration
