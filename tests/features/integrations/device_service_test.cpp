/*
 * Checks how DeviceService decides between reusing a stored device and adding one. Every test
 * starts with its own database, calls the service, sometimes after inserting a row directly, and
 * compares the returned ids and the stored rows. Which fields identify a device depends on the
 * source: a serial number for Polar, the maker and model for Apple Health, a single fixed entry
 * for Oura.
 */
#include "features/integrations/device_service.h"

#include "data/database/devices_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

using database::DeviceEntity;
using tavrolo::testing::awaitTask;

class DeviceServiceTest : public ::testing::Test
{
protected:
    // Sorted by id, so an index into the result follows the order of insertion and does not depend
    // on how the database happens to return rows.
    std::vector<DeviceEntity> rows()
    {
        database::Query query;
        query.orderBy.push_back(database::orderBy(&DeviceEntity::id));
        return awaitTask(m_database->select(database::DevicesTable{}, std::move(query)));
    }

    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Initialized from m_database and so declared after it; members are built in that order.
    DeviceService m_devices{m_database};
};

TEST_F(DeviceServiceTest, TheOuraRingIsStoredOnceWithAnEmptySerialNumber)
{
    // The first call adds the ring, the second finds it and returns the same id, so the table
    // still holds one row.
    const std::int64_t first = awaitTask(m_devices.getOrCreateOuraDevice());
    EXPECT_EQ(awaitTask(m_devices.getOrCreateOuraDevice()), first);
    const std::vector<DeviceEntity> stored = rows();
    ASSERT_EQ(stored.size(), 1U);
    // The whole entity is compared, which also fixes that the serial number is an empty string
    // while the field after it has no value at all.
    EXPECT_EQ(stored[0],
              (DeviceEntity{first,
                            QString(),
                            std::nullopt,
                            QStringLiteral("Oura"),
                            QStringLiteral("Oura Ring"),
                            QStringLiteral("ring")}));
}

TEST_F(DeviceServiceTest, ASerialNumberFindsItsRowWhateverTheMakerAndNoneFallsBackToTheModel)
{
    const std::int64_t watch =
        awaitTask(m_database->insert(database::DevicesCompanion::insert(QStringLiteral("SN-1"),
                                                                        QStringLiteral("Garmin"),
                                                                        QStringLiteral("fenix"),
                                                                        QStringLiteral("watch"))));
    // A Polar lookup returns the Garmin row because the serial number alone decides. No second row
    // is added and the maker is not checked.
    EXPECT_EQ(awaitTask(m_devices.getOrCreatePolarDevice(QStringLiteral("SN-1"))), watch);

    const std::int64_t polar = awaitTask(m_devices.getOrCreatePolarDevice(QStringLiteral("SN-2")));
    EXPECT_NE(polar, watch);
    // Without a serial number, and with an empty one, the same model's row.
    EXPECT_EQ(awaitTask(m_devices.getOrCreatePolarDevice(std::nullopt)), polar);
    EXPECT_EQ(awaitTask(m_devices.getOrCreatePolarDevice(QString())), polar);
    // Four lookups and one direct insert leave two rows. The lookups without a serial number did
    // not overwrite SN-2 either.
    EXPECT_EQ(rows().size(), 2U);
    EXPECT_EQ(rows()[1].serialNumber, QStringLiteral("SN-2"));
}

TEST_F(DeviceServiceTest, AppleHealthDevicesIgnoreSerialNumbers)
{
    awaitTask(m_database->insert(database::DevicesCompanion::insert(QStringLiteral("A-1"),
                                                                    QStringLiteral("Polar"),
                                                                    QStringLiteral("H10"),
                                                                    QStringLiteral("unknown"))));
    // The serial number belongs to the Polar row, yet a new row is added. For Apple Health a match
    // on the number would give a watch the id of a chest strap.
    const std::int64_t phone =
        awaitTask(m_devices.findOrCreateDevice(QStringLiteral("watch"),
                                               QStringLiteral("Apple Health"),
                                               QStringLiteral("Apple Watch"),
                                               QStringLiteral("A-1")));
    EXPECT_EQ(rows().size(), 2U);
    // A different serial number with the same maker and model finds the row just made, so changing
    // numbers do not pile up devices.
    EXPECT_EQ(awaitTask(m_devices.findOrCreateDevice(QStringLiteral("watch"),
                                                     QStringLiteral("Apple Health"),
                                                     QStringLiteral("Apple Watch"),
                                                     QStringLiteral("other"))),
              phone);
}

TEST_F(DeviceServiceTest, GarminNamesGiveTheTypeAndStayTheProduct)
{
    // The name has to begin with a known family: "Edge 540" is a bike computer, "My Edge 540" is
    // unknown. Accented letters are not folded, so "fēnix 7" is unknown while "Fenix 7" is a
    // watch. Families the service does not list, such as Venu, are unknown too.
    const std::vector<std::pair<const char *, const char *>> cases{
        {"Edge 540", "bike_computer"},
        {"Forerunner 965", "watch"},
        {"fēnix 7", "unknown"},
        {"Fenix 7", "watch"},
        {"Instinct 2", "watch"},
        {"vívoactive 5", "unknown"},
        {"Vivoactive 5", "watch"},
        {"vivosmart 5", "watch"},
        {"MARQ Athlete", "watch"},
        {"Descent Mk3", "unknown"},
        {"Venu 3", "unknown"},
        {"My Edge 540", "unknown"},
    };
    // The names hold letters beyond ASCII and have to be read as UTF-8; read as Latin-1, "fēnix"
    // would turn into different characters.
    for (const auto &[name, type] : cases)
        EXPECT_EQ(DeviceService::inferGarminDeviceType(QString::fromUtf8(name)),
                  QString::fromLatin1(type))
            << name;

    const std::int64_t id =
        awaitTask(m_devices.getOrCreateGarminDeviceFromName(QStringLiteral(" Edge 540")));
    const std::vector<DeviceEntity> stored = rows();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].id, id);
    EXPECT_EQ(stored[0].manufacturer, QStringLiteral("Garmin"));
    // The name is stored as it came, space included.
    EXPECT_EQ(stored[0].product, QStringLiteral(" Edge 540"));
    // Not trimmed: the leading space keeps it from being an Edge.
    EXPECT_EQ(stored[0].deviceType, QStringLiteral("unknown"));
}

} // namespace
} // namespace tavrolo::integrations
