#pragma once

#include "data/database/devices_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace tavrolo::database {

/// A new database file in a folder of its own, with the plain reads and writes the table
/// tests check stored values through.
class DatabaseFileTest : public ::testing::Test
{
protected:
    template<TableDefinition D>
    std::vector<typename D::Row> all(Table<D> table)
    {
        return tavrolo::testing::awaitTask(m_database.select(table));
    }

    template<TableDefinition D>
    std::vector<typename D::Row> all(Table<D> table, OrderTerm order)
    {
        Query query{.orderBy = {std::move(order)}};
        return tavrolo::testing::awaitTask(m_database.select(table, query));
    }

    /// Runs one hand-written statement; for setting up stored values the typed layer refuses.
    int execute(const QString &sql, std::vector<SqlValue> args = {})
    {
        return tavrolo::testing::awaitTask(m_database.customStatement(sql, std::move(args)));
    }

    int execute(const char *sql, std::vector<SqlValue> args = {})
    {
        return execute(QString::fromLatin1(sql), std::move(args));
    }

    [[nodiscard]] std::int64_t count(const char *table)
    {
        const ResultRows rows = tavrolo::testing::awaitTask(m_database.customSelect(
            QStringLiteral("SELECT COUNT(*) AS n FROM ") + QString::fromLatin1(table)));
        return std::get<std::int64_t>(rows.front().value(QStringLiteral("n")));
    }

    /// Stores a device and gives its row id, for rows that must refer to one.
    std::int64_t addDevice(const QString &serialNumber,
                           const QString &manufacturer,
                           const QString &product,
                           const QString &deviceType)
    {
        return tavrolo::testing::awaitTask(m_database.insert(
            DevicesCompanion::insert(serialNumber, manufacturer, product, deviceType)));
    }

    tavrolo::testing::TempAppFolder m_folder;
    TavroloDatabase m_database;
};

} // namespace tavrolo::database
