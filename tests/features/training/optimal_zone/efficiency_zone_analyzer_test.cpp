/*
 * Stores made-up training sessions in a real database and checks which heart rate zone
 * EfficiencyZoneAnalyzer picks from them. Sessions are grouped into buckets ten beats wide, and a
 * bucket needs five usable sessions before it can win. The tests cover the choice between buckets,
 * the confidence value, the date filter and the rows that OptimalHrZoneMetricSource derives from
 * the same table.
 */
#include "features/training/optimal_zone/efficiency_zone_analyzer.h"

#include "data/database/tavrolo_database.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::optimal_zone {
namespace {

using common::DateTime;
using database::SqlValue;
using tavrolo::testing::awaitTask;

class EfficiencyZoneAnalyzerTest : public ::testing::Test
{
protected:
    // Waits for the statement to finish, so the next line of a test sees its effect.
    void exec(const QString &sql, std::vector<SqlValue> args = {})
    {
        awaitTask(m_database->customStatement(sql, std::move(args)));
    }

    // Sessions with only the columns the analysis reads set (required ones 0).
    void storeSessions(int count,
                       const QString &type,
                       SqlValue hr,
                       SqlValue paceFactor,
                       SqlValue powerFactor,
                       DateTime start = DateTime::local(2024, 5, 5, 8))
    {
        // The schema is read on the first call only. The list it fills is used by every later
        // insert of the same test.
        if (m_columns.isEmpty()) {
            const auto columns = awaitTask(
                m_database->customSelect(QStringLiteral("PRAGMA table_info(training_sessions)")));
            for (const auto &column : columns) {
                const auto name = std::get<QString>(column.value(QStringLiteral("name")));
                // Keeps the columns declared NOT NULL, which need a value in each insert. The id
                // and type are left out because the insert binds them itself.
                if (name != u"id" && name != u"type"
                    && std::get<std::int64_t>(column.value(QStringLiteral("notnull"))) != 0)
                    m_columns << name;
            }
            // The zeros written below may stand in columns that refer to other tables, where no
            // such row exists.
            exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        }
        QStringList zeros;
        // Builds one SQL literal per collected column, in the same order, so names and values line
        // up in the insert. The integration column gets a name where the others get 0.
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            zeros << (m_columns.at(i) == u"integration" ? QStringLiteral("'garmin'")
                                                        : QStringLiteral("0"));
        for (int i = 0; i < count; ++i) {
            // The counter runs on across calls, so several groups of sessions in one test never
            // share an id.
            const QString id = QStringLiteral("s%1").arg(m_next++);
            // The six placeholders are bound in the order of the first six columns. The start time
            // is stored in whole seconds since the epoch, hence the division of the microseconds
            // by a million.
            exec(QStringLiteral(
                     "INSERT INTO training_sessions (id, type, hr_average, hr_pace_factor, "
                     "hr_power_factor, start_time, ")
                     + m_columns.join(u", ") + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ")
                     + zeros.join(u", ") + u')',
                 {id,
                  type,
                  hr,
                  paceFactor,
                  powerFactor,
                  start.microsecondsSinceEpoch() / 1'000'000});
        }
    }

    tavrolo::testing::TempAppFolder m_folder;
    // Declared after the folder, so it is created once the folder exists and is destroyed before
    // the folder goes.
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Built from the database above, so it must stay below it in the class.
    EfficiencyZoneAnalyzer m_analyzer{*m_database};
    QStringList m_columns;
    int m_next = 0;
};

TEST_F(EfficiencyZoneAnalyzerTest, FewerThanFiveSessionsPerBucketGiveNoZoneAndNoRow)
{
    // One session short of the minimum of five.
    storeSessions(4, QStringLiteral("Running"), std::int64_t{145}, 1.0, SqlValue{});
    EXPECT_EQ(awaitTask(m_analyzer.getOptimalZone(QStringLiteral("run"))), std::nullopt);
    // The metric source must give no row at all here, not a row with empty values.
    OptimalHrZoneMetricSource source(*m_database);
    EXPECT_TRUE(awaitTask(source.getOptimalHrZoneForSport(QStringLiteral("run"),
                                                          DateTime::local(2024, 1, 1),
                                                          DateTime::local(2024, 12, 31)))
                    .empty());
}

TEST_F(EfficiencyZoneAnalyzerTest, LowestPaceFactorWinsAndPaceBeatsPowerOnly)
{
    // 140 and 149 share a bucket; 150 starts the next. Sessions without factors do not count.
    storeSessions(3, QStringLiteral("Running"), std::int64_t{140}, 0.9, SqlValue{});
    // Matches "run" as part of the type, and 3 + 2 brings the bucket to the five it needs; neither
    // group would be enough alone.
    storeSessions(2, QStringLiteral("trail_run"), std::int64_t{149}, 0.9, SqlValue{});
    // This bucket also has five sessions but loses, because 1.2 is a higher pace factor than 0.9.
    storeSessions(5, QStringLiteral("Running"), std::int64_t{150}, 1.2, SqlValue{});
    // More sessions than the winner has, but with a power factor only, so they rank behind any
    // bucket with a pace factor.
    storeSessions(9, QStringLiteral("Running"), std::int64_t{165}, SqlValue{}, 500.0);
    storeSessions(9, QStringLiteral("Running"), std::int64_t{175}, SqlValue{}, SqlValue{});
    const auto zone = awaitTask(m_analyzer.getOptimalZone(QStringLiteral("run")));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->zoneMinBpm, 140);
    // The upper end is exclusive: 149 was counted in this zone and 150 in the next.
    EXPECT_EQ(zone->zoneMaxBpm, 150);
    EXPECT_EQ(zone->dataPointCount, 5);
    EXPECT_EQ(zone->zoneLabel(), QString::fromUtf8("140–150 bpm"));

    const auto distribution = awaitTask(m_analyzer.getZoneDistribution(140, QStringLiteral("run")));
    // The buckets from 140, 150 and 160 remain. The sessions at 175 have neither factor and form
    // none.
    ASSERT_EQ(distribution.size(), 3u);
    EXPECT_TRUE(distribution[0].isOptimal);
    EXPECT_EQ(distribution[2].zoneMinBpm, 160);
    EXPECT_EQ(distribution[2].avgPaceFactor, std::nullopt);

    OptimalHrZoneMetricSource source(*m_database);
    const auto rows = awaitTask(source.getOptimalHrZoneForSport(
        QStringLiteral("run"), DateTime::local(2024, 1, 1), DateTime::local(2024, 12, 31)));
    ASSERT_EQ(rows.size(), 1u);
    // The lists are compared in order, so moving a column in the row fails this check too.
    EXPECT_EQ(rows.front().keys(),
              (QStringList{QStringLiteral("date"),
                           QStringLiteral("type"),
                           QStringLiteral("training.tavrolo_optimal_hr_zone_min"),
                           QStringLiteral("training.tavrolo_optimal_hr_zone_max"),
                           QStringLiteral("domainType")}));
}

// Confidence is the session count divided by 30 and capped at 1: 21 sessions give 0.7, while 45
// would give 1.5 and stay at 1.
TEST_F(EfficiencyZoneAnalyzerTest, ConfidenceGrowsToOneAtThirtySessions)
{
    const std::vector<std::pair<int, double>> cases{{10, 10 / 30.0}, {21, 0.7}, {45, 1.0}};
    for (const auto &[count, confidence] : cases) {
        SCOPED_TRACE(count);
        // Without this the counts would add up over the cases, and the second would see 10 + 21 =
        // 31 sessions.
        exec(QStringLiteral("DELETE FROM training_sessions"));
        // No session has a pace factor here, so the zone has to come from the power factor.
        storeSessions(count, QStringLiteral("Cycling"), std::int64_t{130}, SqlValue{}, 2.0);
        const auto zone = awaitTask(m_analyzer.getOptimalZone(QStringLiteral("cycl")));
        ASSERT_TRUE(zone);
        EXPECT_DOUBLE_EQ(zone->confidence, confidence);
    }
}

TEST_F(EfficiencyZoneAnalyzerTest, DateFilterAndBoundValues)
{
    // An absent bound adds no condition, so the text and the bound values must leave it out
    // together.
    EXPECT_EQ(EfficiencyZoneAnalyzer::buildDateFilter(std::nullopt, std::nullopt), QString());
    EXPECT_EQ(EfficiencyZoneAnalyzer::buildDateFilter(DateTime::local(2024, 1, 1), std::nullopt),
              QStringLiteral("AND start_time >= ?"));
    // The sport pattern and the single date make two values, one for each placeholder.
    EXPECT_EQ(EfficiencyZoneAnalyzer::buildSqlVariables(
                  QStringLiteral("run"), DateTime::local(2024, 1, 1), std::nullopt)
                  .size(),
              2u);
    // Wildcards in the sport match themselves.
    EXPECT_EQ(std::get<QString>(EfficiencyZoneAnalyzer::buildSqlVariables(
                                    QStringLiteral("a_%"), std::nullopt, std::nullopt)
                                    .front()),
              QStringLiteral("%a\\_\\%%"));
    storeSessions(5,
                  QStringLiteral("Running"),
                  std::int64_t{140},
                  1.0,
                  SqlValue{},
                  DateTime::local(2023, 5, 5));
    // The sessions are from May 2023, so a lower bound of January 2024 shuts them out, while the
    // same date as upper bound below lets them in.
    EXPECT_FALSE(
        awaitTask(m_analyzer.getOptimalZone(QStringLiteral("run"), DateTime::local(2024, 1, 1))));
    EXPECT_TRUE(awaitTask(m_analyzer.getOptimalZone(
        QStringLiteral("run"), std::nullopt, DateTime::local(2024, 1, 1))));
}

} // namespace
} // namespace tavrolo::optimal_zone
