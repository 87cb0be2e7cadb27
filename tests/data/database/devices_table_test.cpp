#include "data/database/devices_table.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

TEST(DevicesTable, CreateStatementHasTheKeyOnTheAutoincrementColumn)
{
    EXPECT_EQ(DevicesTable::createTableStatement(),
              QStringLiteral(
                  "CREATE TABLE IF NOT EXISTS \"devices\" (\"id\" INTEGER NOT NULL PRIMARY KEY "
                  "AUTOINCREMENT, \"serial_number\" TEXT NOT NULL, \"manufacturer_id\" TEXT NULL, "
                  "\"manufacturer\" TEXT NOT NULL, \"product\" TEXT NOT NULL, \"device_type\" "
                  "TEXT NOT NULL);"));
}

} // namespace
} // namespace tavrolo::database
