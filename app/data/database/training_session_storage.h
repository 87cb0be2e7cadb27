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

/// Transaction body: writes the session's rows in place of the stored ones. Rows with a
/// stored id are updated (a session row keeps the columns no saved session carries: name,
/// polar_rpe, zone_revision_id), new ones inserted, sub-session and lap rows the session no
/// longer has deleted; listed session devices replace the stored ones, an empty list leaves
/// them. Nothing that refers to the session is cascaded away. Any failure rolls the whole save
/// back and leaves the previous rows.
struct SaveTrainingSession
{
    StoredTrainingSession stored;
    /// Sub-session and lap rows whose ids another session holds are taken over when set and
    /// kept (the new row dropped) when not.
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
