#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "features/training/data/queries/get_session_samples_by_variable.h"
#include "features/training/model/device.h"
#include "features/training/model/time_series.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::explorer {

/// One lap of a workbench session: its stored summary and its GPS positions.
struct WorkbenchSessionLap
{
    QString id;
    QString sessionId;
    QString subSessionId;
    common::DateTime startTime;
    common::DateTime endTime;
    QString type;
    training::PositionSeries positionSamples;
    double totalDistance = 0.0;
    std::chrono::seconds duration{0};
    std::int64_t hrAverage = 0;
    std::int64_t hrMax = 0;
    std::int64_t caloriesTotal = 0;
};

/// A light record of a session on the workbench: a summary from its laps, the laps with their
/// positions and the device. The graph series are added by the explorer controller.
struct TrainingSessionWorkbenchData
{
    QString id;
    QString type;
    common::DateTime startTime;
    common::DateTime endTime;
    std::optional<training::Device> device;
    QString integration;
    std::vector<WorkbenchSessionLap> laps;
    double totalDistance = 0.0;
    std::chrono::seconds duration{0};
    std::int64_t hrAverage = 0;
    std::int64_t hrMax = 0;
    std::int64_t caloriesTotal = 0;
    /// Series name → samples; none until the controller fills it.
    std::optional<training::VariableSamples> cachedSamples;

    [[nodiscard]] bool hasPositionSamples() const;
    /// The flat domain-prefixed map the multi-session graph reads.
    [[nodiscard]] nlohmann::ordered_json toMapDomainPrefixed() const;
    /// The session form the workbench map draws: one sub-session holding every lap.
    [[nodiscard]] training::TrainingSession toTrainingSession() const;
};

/// The records of the stored sessions among the ids, in the order of the ids; ids not stored
/// are left out. Four reads whatever the count: sessions, devices, laps and positions. Fails
/// on a failed read or a row that lacks a required time or id.
QCoro::Task<std::vector<TrainingSessionWorkbenchData>>
getTrainingSessionsForWorkbench(database::TavroloDatabase &database,
                                runtime::ServiceRegistry &registry,
                                QStringList sessionIds);

} // namespace tavrolo::explorer
