#pragma once

#include "data/database/devices_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "support/await_task.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace tavrolo::training::testing {

/// Session rows of recorded sessions in the relational store, for the tests of what points at a
/// stored session (best efforts, capacity estimates, zone revisions, the search). A session row
/// needs a device row to point at: the first row stores one Garmin device, which every row names.
class StoredSessionRows
{
public:
    explicit StoredSessionRows(database::TavroloDatabase &database,
                               QString product = QStringLiteral("fenix"),
                               QString deviceType = QStringLiteral("watch"))
        : m_database(database)
        , m_product(std::move(product))
        , m_deviceType(std::move(deviceType))
    {}

    /// A Garmin recording's row of the id and type on the stored device; the test fills the rest.
    [[nodiscard]] database::TrainingSessionEntity row(QString id, QString type)
    {
        database::TrainingSessionEntity row;
        row.id = std::move(id);
        row.type = std::move(type);
        row.integration = QStringLiteral("garmin");
        row.deviceId = deviceId();
        return row;
    }

    void store(const database::TrainingSessionEntity &row)
    {
        tavrolo::testing::awaitTask(m_database.insert(row));
    }

private:
    std::int64_t deviceId()
    {
        if (!m_deviceId) {
            m_deviceId =
                tavrolo::testing::awaitTask(m_database.insert(database::DevicesCompanion::insert(
                    QStringLiteral("1"), QStringLiteral("Garmin"), m_product, m_deviceType)));
        }
        return *m_deviceId;
    }

    database::TavroloDatabase &m_database;
    QString m_product;
    QString m_deviceType;
    std::optional<std::int64_t> m_deviceId;
};

} // namespace tavrolo::training::testing
