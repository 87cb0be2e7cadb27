#pragma once

#include "data/database/training_session_devices_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"

#include <QString>

namespace tavrolo::training {

class SessionDevice;
class TrainingSession;
class TrainingSubSession;

/// The "training_sessions" row of a session. Times are stored as the session holds them.
[[nodiscard]] database::TrainingSessionEntity fromModelSession(const TrainingSession &session);

/// The "training_session_sessions" row of a sub-session, under the owning session's id.
[[nodiscard]] database::TrainingSessionSessionEntity
fromModelSubSession(const TrainingSubSession &subSession, const QString &sessionId);

/// The "training_session_devices" row of a session device (its nested device is not stored).
[[nodiscard]] database::TrainingSessionDeviceEntity
fromModelSessionDevice(const SessionDevice &sessionDevice);

/// Whole seconds of a duration, the fraction dropped toward zero.
[[nodiscard]] std::int64_t wholeSeconds(common::Microseconds duration);

} // namespace tavrolo::training
