#pragma once

#include "data/database/database_fwd.h"
#include "data/database/devices_table.h"
#include "data/database/query.h"
#include "data/database/training_session_devices_table.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/session_model_mapper.h"
#include "runtime/runtime_fwd.h"

#include <QHash>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <vector>

namespace tavrolo::training {

/// The stored rows of a set of sessions: session rows in query order, and their sub-sessions,
/// laps and devices, each read with one select of its own and grouped in memory.
struct SessionRowSet
{
    std::vector<database::TrainingSessionEntity> sessions;
    QHash<QString, std::vector<database::TrainingSessionSessionEntity>> subSessions;
    QHash<QString, std::vector<database::SessionLap>> laps;
    QHash<QString, std::vector<database::TrainingSessionDeviceEntity>> sessionDevices;
    /// Devices by id (recording and session devices); ids at or below 0 mean "no device".
    QHash<std::int64_t, Device> devices;

    [[nodiscard]] QStringList sessionIds() const;
};

/// The session rows the query selects, with all their child rows.
QCoro::Task<SessionRowSet> loadSessionRows(database::TavroloDatabase &database,
                                           database::Query sessionQuery);

/// The settings of the registered AbstractAthleteSettingsRepository; throws ServiceNotFound
/// when none is registered.
QCoro::Task<AthleteSettings> loadAthleteSettings(runtime::ServiceRegistry &registry);

/// Each session of the set mapped with its rows, devices and samples, in set order. A session
/// whose rows lack a required value is left out with a warning naming it.
[[nodiscard]] std::vector<TrainingSession> mapSessions(const SessionRowSet &rows,
                                                       const AthleteSettings &settings,
                                                       const SamplesBySession *samples);

/// The first session of the set; throws NullValueError when its rows lack a required value.
[[nodiscard]] TrainingSession mapFirstSession(const SessionRowSet &rows,
                                              const AthleteSettings &settings,
                                              const SamplesBySession *samples);

[[nodiscard]] Device toModel(const database::DeviceEntity &row);

} // namespace tavrolo::training
