#pragma once

#include "data/database/training_sessions_table.h"
#include "database_file_fixture.h"

#include <cstdint>

namespace tavrolo::database {

/// A new database file holding one device, and rows that refer to it.
class TrainingTablesTest : public DatabaseFileTest
{
protected:
    void SetUp() override
    {
        m_deviceId = addDevice(QStringLiteral("3344"),
                               QStringLiteral("Garmin"),
                               QStringLiteral("fenix"),
                               QStringLiteral("watch"));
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

    std::int64_t m_deviceId = 0;
};

} // namespace tavrolo::database
