/*
 * Gives each zone-revision test a database of its own, a repository over it, a helper for session
 * rows and a clock that the test controls. The repository and the row helper work on the same
 * database object, so what one writes the other can read. SetUp installs the manual clock as the
 * shared one, and code under test that asks the shared clock for the time then gets a known
 * instant.
 */
#pragma once

#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/training/zone_revisions/sqlite_zone_revision_repository.h"
#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/stored_session_rows.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::zone_revisions {

/// A new database file, the repository over it and a fixed "now".
class ZoneRevisionDatabaseTest : public ::testing::Test
{
protected:
    static common::DateTime day(int n) { return common::DateTime::local(2025, 3, n); }

    void SetUp() override { runtime::Clock::setShared(m_clock); }

    // The shared clock outlives the fixture, so it is reset here; otherwise a later test would
    // still read this test's time.
    void TearDown() override { runtime::Clock::setShared(nullptr); }

    // No endDate is set, so the revision is open, and it has no zones or capacities until the test
    // adds them. The name follows the id: "old" gives "Revision old".
    static ZoneRevision revision(const char *id,
                                 common::DateTime start,
                                 SportType sport = SportType::Running,
                                 ZoneType type = ZoneType::HeartRate)
    {
        ZoneRevision revision;
        revision.id = QString::fromLatin1(id);
        revision.name = QStringLiteral("Revision ") + revision.id;
        revision.sport = sport;
        revision.zoneType = type;
        revision.startDate = start;
        revision.createdAt = start;
        return revision;
    }

    /// A session row that uses the revision.
    void insertSessionUsing(const char *sessionId, const QString &revisionId)
    {
        database::TrainingSessionEntity row =
            m_sessions.row(QString::fromLatin1(sessionId), QStringLiteral("running"));
        row.zoneRevisionId = revisionId;
        m_sessions.store(row);
    }

    std::vector<database::TrainingSessionEntity> sessions()
    {
        return tavrolo::testing::awaitTask(m_database->select(database::TrainingSessionsTable{}));
    }

    // The table name is pasted into the SQL, because a bound parameter cannot stand for an
    // identifier. COUNT(*) returns one row even for an empty table, so front() has a row to read.
    [[nodiscard]] std::int64_t count(const char *table)
    {
        const database::ResultRows rows = tavrolo::testing::awaitTask(m_database->customSelect(
            QStringLiteral("SELECT COUNT(*) AS n FROM ") + QString::fromLatin1(table)));
        return std::get<std::int64_t>(rows.front().value(QStringLiteral("n")));
    }

    // 4 March 2025, 10:00 UTC.
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>(
        QDateTime::fromSecsSinceEpoch(1'741'082'400, Qt::UTC));
    // Members are built in this order and destroyed in reverse: the folder exists before the
    // database and outlives it, and the repository and row helper find the database ready.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    SqliteZoneRevisionRepository m_repository{m_database};
    training::testing::StoredSessionRows m_sessions{*m_database};
};

} // namespace tavrolo::zone_revisions
