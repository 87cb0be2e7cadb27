#pragma once

#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct TrainingSessionDevices;

/// A device that took part in a session, with its role there. Inserted from row records;
/// the table has no companion.
struct TrainingSessionDeviceEntity
{
    using Definition = TrainingSessionDevices;

    QString sessionId;
    std::int64_t deviceId = 0;
    QString deviceRole;
    std::optional<QString> sourceDeviceName;
    std::optional<QString> sourceDeviceSerial;
};

/// The `training_session_devices` table: one row per session and device, whatever the
/// device's roles. Its rows go with their session (ON DELETE CASCADE).
struct TrainingSessionDevices
{
    using Row = TrainingSessionDeviceEntity;
    static constexpr const char *tableName = "training_session_devices";
    static constexpr const char *rowClassName = "TrainingSessionDeviceEntity";
    static constexpr const char *companionClassName = "TrainingSessionDevicesCompanion";

    static constexpr auto columns = std::tuple{
        column(&TrainingSessionDeviceEntity::sessionId,
               "session_id",
               "sessionId",
               {.constraints = "REFERENCES training_sessions (id) ON DELETE CASCADE"}),
        column(&TrainingSessionDeviceEntity::deviceId,
               "device_id",
               "deviceId",
               {.constraints = "REFERENCES devices (id)"}),
        column(&TrainingSessionDeviceEntity::deviceRole, "device_role", "deviceRole"),
        column(&TrainingSessionDeviceEntity::sourceDeviceName,
               "source_device_name",
               "sourceDeviceName"),
        column(&TrainingSessionDeviceEntity::sourceDeviceSerial,
               "source_device_serial",
               "sourceDeviceSerial"),
    };
    static constexpr Key primaryKey{{"session_id", "device_id"}};
};

using TrainingSessionDevicesTable = Table<TrainingSessionDevices>;

} // namespace tavrolo::database
