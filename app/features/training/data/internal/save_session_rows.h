#pragma once

#include "data/database/database_fwd.h"
#include "data/database/training_session_storage.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::training {

class TrainingSession;

// The relational rows of one save: the session, sub-session, lap and session-device rows of
// the model, and the device rows they refer to.

/// A device the save has to find or add before the rows can refer to it.
struct PendingDevice
{
    QString serialNumber;
    QString manufacturer;
    QString product;
    QString deviceType;
};

/// The whole-session save, preceded by the device rows the session refers to: its recording
/// device and session devices that are not stored yet are found or added, and a session
/// without a device refers to the reserved row of id -1 (the schema enforces "device_id"'s
/// foreign key to "devices").
struct SaveSessionRows
{
    database::SaveTrainingSession save;
    std::optional<PendingDevice> recordingDevice;
    /// Per row of save.stored.devices: the device to resolve when its id is not stored yet.
    std::vector<std::optional<PendingDevice>> sessionDevices;

    void operator()(database::Session &session) const;
};

/// The rows of the session, replacing its stored ones (REPLACE on conflicts with `override`).
[[nodiscard]] SaveSessionRows saveBody(const TrainingSession &session, bool override);

} // namespace tavrolo::training
