/*
 * Checks that the backfill computes best efforts from the sample store for sessions that have none
 * in the database. Each test case needs two separate writes: a session row in the database and,
 * where wanted, power samples in the sample store under the same id. The backfill then joins the
 * two and writes its rows, which the test reads back.
 */
#include "data/database/power_best_efforts_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/training/training_samples_writer.h"
#include "features/training/power_curve/power_curve_repository.h"
#include "tests/data/samplestore/sample_store_fixture.h"
#include "tests/features/training/sample_builders.h"
#include "tests/features/training/stored_session_rows.h"

#include <gtest/gtest.h>

namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;

class PowerCurveBackfillTest : public samplestore::testing::SampleStoreTest
{
protected:
    void storeSession(const QString &id, std::optional<common::DateTime> start)
    {
        database::TrainingSessionEntity row = m_sessions.row(id, u"Indoor Cycling"_qs);
        row.startTime = start;
        m_sessions.store(row);
    }

    void storePower(const QString &id, int seconds, double watts)
    {
        samplestore::LapSamples lap;
        // Both ends are included, so 300 seconds give 301 samples and a window of exactly 300 s
        // fits.
        for (int s = 0; s <= seconds; ++s) {
            lap.add(common::SampleChannel::Power, testing::atSecond(s), watts);
        }
        awaitTask(samplestore::saveTrainingSessionSamplesToDuckDB(store(), {id, {lap}}));
    }

    std::vector<database::PowerBestEffort> rows()
    {
        return awaitTask(m_database->select(database::PowerBestEffortsTable{}));
    }

    // Must stay above the two members below, which are built from a reference to it; members are
    // initialised in order of declaration.
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    testing::StoredSessionRows m_sessions{*m_database, u"edge"_qs, u"bike"_qs};
    PowerCurveRepository m_repository{*m_database};
};

TEST_F(PowerCurveBackfillTest, StoresCurvesOfSessionsWithoutRows)
{
    storeSession(u"ride"_qs, testing::recordingStart());
    storeSession(u"no samples"_qs, testing::recordingStart());
    // Has samples but no start time, so it must give no rows.
    storeSession(u"no start"_qs, std::nullopt);
    storePower(u"ride"_qs, 300, 250.0);
    storePower(u"no start"_qs, 300, 250.0);

    EXPECT_EQ(awaitTask(m_repository.backfillBestEffortsFromDuckDb(store())).updatedSessions, 1);
    const auto stored = rows();
    // One row for each of 5, 15, 30, 60, 120 and 300 s.
    ASSERT_EQ(stored.size(), 6U);
    for (const auto &row : stored) {
        EXPECT_EQ(row.sessionId, u"ride"_qs);
        EXPECT_EQ(row.sportType, u"cycling"_qs);
        EXPECT_DOUBLE_EQ(row.avgPowerW, 250.0);
    }
    // The session without samples is tried again and still stores nothing.
    EXPECT_EQ(awaitTask(m_repository.backfillBestEffortsFromDuckDb(store())).updatedSessions, 0);
    EXPECT_EQ(rows().size(), 6U);
}

} // namespace
} // namespace tavrolo::training
