#pragma once

#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct Devices;

/// A recording device or data source. Rows are only inserted, never changed or deleted.
struct DeviceEntity
{
    using Definition = Devices;

    std::int64_t id = 0;
    QString serialNumber;
    std::optional<QString> manufacturerId;
    QString manufacturer;
    QString product;
    QString deviceType;
};

/// The `devices` table. Its AUTOINCREMENT key never hands out an id again.
struct Devices
{
    using Row = DeviceEntity;
    static constexpr const char *tableName = "devices";
    static constexpr const char *rowClassName = "DeviceEntity";
    static constexpr const char *companionClassName = "DevicesCompanion";

    static constexpr auto columns = std::tuple{
        column(&DeviceEntity::id, "id", "id", {.autoIncrement = true}),
        column(&DeviceEntity::serialNumber, "serial_number", "serialNumber"),
        column(&DeviceEntity::manufacturerId, "manufacturer_id", "manufacturerId"),
        column(&DeviceEntity::manufacturer, "manufacturer", "manufacturer"),
        column(&DeviceEntity::product, "product", "product"),
        column(&DeviceEntity::deviceType, "device_type", "deviceType"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using DevicesTable = Table<Devices>;

class DevicesCompanion final : public Companion<Devices>
{
public:
    /// The one way rows are made: `id` from the autoincrement and no manufacturer id.
    static DevicesCompanion
    insert(QString serialNumber, QString manufacturer, QString product, QString deviceType)
    {
        DevicesCompanion companion;
        companion.set(&DeviceEntity::serialNumber, std::move(serialNumber))
            .set(&DeviceEntity::manufacturer, std::move(manufacturer))
            .set(&DeviceEntity::product, std::move(product))
            .set(&DeviceEntity::deviceType, std::move(deviceType));
        return companion;
    }
};

} // namespace tavrolo::database
