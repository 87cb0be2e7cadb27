#pragma once

#include "data/database/training_session_devices_table.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"

#include <QString>

#include <vector>

namespace tavrolo::database {

class Session;

/// The rows of one stored training session, all naming the session's id.
struct StoredTrainingSession
{
    TrainingSessionEntity session;
    std::vector<TrainingSessionSessionEntity> subSessions;
    std::vector<SessionLap> laps;
    std::vector<TrainingSessionDeviceEntity> devices;
};

/// Transaction body: deletes the stored session (its row, sub-sessions and laps; the row's
/// delete takes its session devices and power best efforts with it), then inserts the new
/// rows. Any failure rolls the whole save back and leaves the previous rows.
struct SaveTrainingSession
{
    StoredTrainingSession stored;
    /// Rows whose ids are stored already, under any session, are replaced when set and kept
    /// (the new row dropped) when not.
    bool overrideExisting = false;

    void operator()(Session &session) const;
};

/// Transaction body: deletes a session's row, then its sub-sessions, then its laps.
struct DeleteTrainingSession
{
    QString sessionId;

    void operator()(Session &session) const;
};

} // namespace tavrolo::database
