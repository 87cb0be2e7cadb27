#pragma once

#include "data/database/devices_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tavrolo::database {

/// A new database file holding one device, and rows that refer to it.
class TrainingTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_deviceId = tavrolo::testing::awaitTask(
            m_database.insert(DevicesCompanion::insert(QStringLiteral("3344"),
                                                       QStringLiteral("Garmin"),
                                                       QStringLiteral("fenix"),
                                                       QStringLiteral("watch"))));
    }

    /// A session row with only its required columns.
    [[nodiscard]] TrainingSessionEntity sessionRow(const char *id) const
    {
        TrainingSessionEntity row;
        row.id = QString::fromLatin1(id);
        row.type = QStringLiteral("running");
        row.integration = QStringLiteral("garmin");
        row.deviceId = m_deviceId;
        return row;
    }

    void insertSession(const char *id)
    {
        tavrolo::testing::awaitTask(m_database.insert(sessionRow(id)));
    }

    /// Runs one hand-written statement; for setting up stored values the typed layer refuses.
    int execute(const char *sql, std::vector<SqlValue> args = {})
    {
        return tavrolo::testing::awaitTask(
            m_database.customStatement(QString::fromLatin1(sql), std::move(args)));
    }

    [[nodiscard]] std::int64_t count(const char *table)
    {
        const ResultRows rows = tavrolo::testing::awaitTask(m_database.customSelect(
            QStringLiteral("SELECT COUNT(*) AS n FROM ") + QString::fromLatin1(table)));
        return std::get<std::int64_t>(rows.front().value(QStringLiteral("n")));
    }

    tavrolo::testing::TempAppFolder m_folder;
    TavroloDatabase m_database;
    std::int64_t m_deviceId = 0;
};

} // namespace tavrolo::database
