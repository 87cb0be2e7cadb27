/*
 * Pins down the devices table from its exact CREATE text to the reads and writes that go through
 * it. The plain tests look at statements and companions without a database, while the fixture
 * tests store devices in a new file, so the first id is 1 and later ids can be written into the
 * expectations. Most cases start from the same sample watch and read the table back in id order.
 */
#include "data/database/devices_table.h"

#include "data/database/database_errors.h"
#include "data/database/tavrolo_database.h"
#include "database_file_fixture.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using tavrolo::testing::awaitTask;

// Only the four required values are given; the id is left to the database and the manufacturer id
// stays null. All four are strings passed by position, so swapping two of them would still
// compile.
DevicesCompanion garminWatch()
{
    return DevicesCompanion::insert(QStringLiteral("3344"),
                                    QStringLiteral("Garmin"),
                                    QStringLiteral("fenix"),
                                    QStringLiteral("watch"));
}

// A coroutine that holds the database by reference, so the database must outlive the task; the
// callers here await it at once. Sorting by id makes rows[0], rows[1] and so on predictable, since
// SQL promises no order without it.
QCoro::Task<std::vector<DeviceEntity>> allDevices(TavroloDatabase &database)
{
    Query query;
    query.orderBy.push_back(orderBy(&DeviceEntity::id));
    co_return co_await database.select(DevicesTable{}, std::move(query));
}

TEST(DevicesTable, CreateStatementHasTheKeyOnTheAutoincrementColumn)
{
    // The comparison is exact, down to spaces and quotes. SQLite accepts AUTOINCREMENT only on a
    // column that is itself declared INTEGER PRIMARY KEY, so the key has to stand in the id column
    // and not in a clause at the end.
    EXPECT_EQ(DevicesTable::createTableStatement(),
              QStringLiteral(
                  "CREATE TABLE IF NOT EXISTS \"devices\" (\"id\" INTEGER NOT NULL PRIMARY KEY "
                  "AUTOINCREMENT, \"serial_number\" TEXT NOT NULL, \"manufacturer_id\" TEXT NULL, "
                  "\"manufacturer\" TEXT NOT NULL, \"product\" TEXT NOT NULL, \"device_type\" "
                  "TEXT NOT NULL);"));
    EXPECT_EQ(DevicesTable().actualTableName(), QStringLiteral("devices"));
    EXPECT_EQ(DevicesTable::primaryKey(), std::vector<QString>{QStringLiteral("id")});
    EXPECT_TRUE(DevicesTable::uniqueKeys().empty());
}

TEST(DevicesTable, InsertFormLeavesIdAndManufacturerIdAbsent)
{
    // Absent differs from null: the text shows that neither id nor manufacturerId is part of the
    // insert, and the check below shows that such a companion still counts as complete.
    EXPECT_EQ(toString(garminWatch()),
              QStringLiteral(
                  "DevicesCompanion(id: Value.absent(), serialNumber: Value(3344), manufacturerId: "
                  "Value.absent(), manufacturer: Value(Garmin), product: Value(fenix), deviceType: "
                  "Value(watch))"));
    EXPECT_TRUE(DevicesTable::validateIntegrity(garminWatch(), true).isValid());
}

using DevicesDatabaseTest = DatabaseFileTest;

TEST_F(DevicesDatabaseTest, AnInsertedDeviceGetsAnIdAndReadsBackEqual)
{
    const std::int64_t id = awaitTask(m_database.insert(garminWatch()));
    EXPECT_EQ(id, 1);
    const std::vector<DeviceEntity> rows = awaitTask(allDevices(m_database));
    ASSERT_EQ(rows.size(), 1u);
    const DeviceEntity expected{1,
                                QStringLiteral("3344"),
                                std::nullopt,
                                QStringLiteral("Garmin"),
                                QStringLiteral("fenix"),
                                QStringLiteral("watch")};
    EXPECT_EQ(rows.front(), expected);
    EXPECT_TRUE(DevicesTable::validateIntegrity(rows.front(), true).isValid());
    // The dumped text is compared whole, so key order and camelCase names matter as well as
    // values, and an empty manufacturer id must appear as null.
    EXPECT_EQ(toJson(rows.front()).dump(),
              R"({"id":1,"serialNumber":"3344","manufacturerId":null,"manufacturer":"Garmin",)"
              R"("product":"fenix","deviceType":"watch"})");
    EXPECT_EQ(toString(rows.front()),
              QStringLiteral(
                  "DeviceEntity(id: 1, serialNumber: 3344, manufacturerId: null, manufacturer: "
                  "Garmin, product: fenix, deviceType: watch)"));
}

// No unique key stops equal devices from being stored twice; the id alone tells them apart.
TEST_F(DevicesDatabaseTest, IdenticalInsertsGetConsecutiveIdsAndADeletedHighestIdIsNeverReused)
{
    EXPECT_EQ(awaitTask(m_database.insert(garminWatch())), 1);
    EXPECT_EQ(awaitTask(m_database.insert(garminWatch())), 2);
    EXPECT_EQ(awaitTask(m_database.deleteWhere(DevicesTable{},
                                               equals(&DeviceEntity::id, std::int64_t{2}))),
              1);
    // Without AUTOINCREMENT, SQLite would take the highest id present plus one, 1 + 1 = 2, and
    // give a new device the number of the deleted one. With it the highest id ever used counts, so
    // the result is 3.
    EXPECT_EQ(awaitTask(m_database.insert(garminWatch())), 3);
    const std::vector<DeviceEntity> rows = awaitTask(allDevices(m_database));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].id, 3);
}

TEST_F(DevicesDatabaseTest, AMissingRequiredFieldIsRefusedAndNothingIsWritten)
{
    DevicesCompanion companion = garminWatch();
    // Removes a value that the insert form had set, which is a state the form itself can't
    // produce.
    companion.unset(&DeviceEntity::product);
    try {
        awaitTask(m_database.insert(companion));
        // Reached only if the insert didn't throw; FAIL then ends the test by returning from it.
        FAIL() << "inserted";
    } catch (const InvalidDataException &error) {
        const QString message = error.message();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Sorry, ")));
        const QStringList lines = message.split(u'\n', Qt::SkipEmptyParts);
        // One heading and one bullet for each missing field. The assertion also guards the access
        // to lines[1] below.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[1],
                  QStringLiteral("• product: This value was required, but isn't present"));
    }
    // The refusal has to come before the write, so the table is still empty.
    EXPECT_TRUE(awaitTask(allDevices(m_database)).empty());
}

// The three inserts get ids 1, 2 and 3 in this order, and the cases name the devices by those ids.
TEST_F(DevicesDatabaseTest, LookupsByValueListAndPattern)
{
    awaitTask(m_database.insert(garminWatch()));
    awaitTask(m_database.insert(DevicesCompanion::insert(QStringLiteral(""),
                                                         QStringLiteral("Oura"),
                                                         QStringLiteral("ring 100%"),
                                                         QStringLiteral("ring"))));
    awaitTask(m_database.insert(DevicesCompanion::insert(QStringLiteral("x"),
                                                         QStringLiteral("Polar"),
                                                         QStringLiteral("ring 1000"),
                                                         QStringLiteral("watch"))));

    struct Case
    {
        const char *name;
        Where where;
        // Expected ids in ascending order, because the query sorts by id.
        std::vector<std::int64_t> ids;
    };

    // The order of an id list has no effect and the unknown 42 is ignored, so {3, 1, 42} finds {1,
    // 3}; an empty list finds nothing rather than everything. "ring 1000" is stored to catch a
    // percent sign acting as a wildcard, which would find device 3 beside device 2. The text with
    // quotes must be compared as a plain value and so matches no serial number.
    const std::vector<Case> cases{
        {"id list", isIn(&DeviceEntity::id, {3, 1, 42}), {1, 3}},
        {"empty id list", isIn(&DeviceEntity::id, {}), {}},
        {"percent sign taken literally", like(&DeviceEntity::product, QStringLiteral("100%")), {2}},
        {"triple match",
         allOf({equals(&DeviceEntity::manufacturer, QStringLiteral("Garmin")),
                equals(&DeviceEntity::product, QStringLiteral("fenix")),
                equals(&DeviceEntity::deviceType, QStringLiteral("watch"))}),
         {1}},
        {"no manufacturer id", isNull(&DeviceEntity::manufacturerId), {1, 2, 3}},
        {"quote in a value", equals(&DeviceEntity::serialNumber, QStringLiteral("' OR ''='")), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = awaitTask(m_database.select(
            DevicesTable{}, Query{.where = c.where, .orderBy = {orderBy(&DeviceEntity::id)}}));
        std::vector<std::int64_t> ids;
        for (const DeviceEntity &row : rows)
            ids.push_back(row.id);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(DevicesDatabaseTest, UpdateWritesOnlyPresentValues)
{
    awaitTask(m_database.insert(garminWatch()));
    // With no value present there is nothing to set, so the call reports 0 changed rows although a
    // device is stored.
    EXPECT_EQ(awaitTask(m_database.update(Companion<Devices>(), Where{})), 0);
    Companion<Devices> change;
    change.set(&DeviceEntity::manufacturerId, QStringLiteral("1"));
    EXPECT_EQ(awaitTask(m_database.update(change, equals(&DeviceEntity::id, std::int64_t{1}))), 1);
    const auto row = awaitTask(m_database.selectFirst(DevicesTable{}));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->manufacturerId, QStringLiteral("1"));
    // The product was absent from the change and must keep its old value; writing absent fields as
    // null would break this.
    EXPECT_EQ(row->product, QStringLiteral("fenix"));
}

} // namespace
} // namespace tavrolo::database
