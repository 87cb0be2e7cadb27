#pragma once

#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"
#include "features/training/data/session_lap_model_mapper.h"
#include "features/training/model/training_samples_data.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::training {

/// Samples of stored sessions by relational session id.
using SamplesBySession = QHash<QString, TrainingSamplesData>;

/// The session of its stored rows and samples, every time moved to the session's local time
/// (marked in storedTimeShiftSeconds so a save takes it back out). Missing summaries are
/// derived from the samples; zone times come from the athlete's zones. Throws NullValueError
/// when the session row lacks its start, end or duration or one of its laps its start or end.
[[nodiscard]] TrainingSession
mapTrainingSessionFromEntities(const database::TrainingSessionEntity &session,
                               std::vector<database::TrainingSessionSessionEntity> subSessions,
                               std::vector<database::SessionLap> laps,
                               const std::optional<Device> &device,
                               const ReadSettings &settings,
                               const SamplesBySession *samplesMap = nullptr);

/// One sub-session with its laps (those whose sub-session id is the row's id).
[[nodiscard]] TrainingSubSession
mapSubSessionFromEntity(const database::TrainingSessionSessionEntity &row,
                        std::vector<database::SessionLap> laps,
                        const ReadSettings &settings,
                        const SamplesBySession *samplesMap,
                        const QString &sessionId,
                        std::int64_t offsetSeconds);

/// A summary session of the row alone: no sub-sessions, samples, derivations or units.
[[nodiscard]] TrainingSession fromEntitySession(const database::TrainingSessionEntity &row);

} // namespace tavrolo::training
