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

/// What a save's caller found stored under the id of one of its sub-session or lap rows,
/// earlier in the same transaction.
enum class StoredChildRow {
    /// Not looked up: the save looks it up.
    Unknown,
    /// No row holds the id.
    Absent,
    /// The row of this session holds it.
    OfThisSession,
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
    /// Per row of `stored.subSessions` and of `stored.laps`, what the caller found under its
    /// id; empty, or shorter, for rows it did not look up.
    std::vector<StoredChildRow> subSessionsFound{};
    std::vector<StoredChildRow> lapsFound{};

    void operator()(Session &session) const;
};

/// Transaction body: deletes a session's row, then its sub-sessions, then its laps.
struct DeleteTrainingSession
{
    QString sessionId;

    void operator()(Session &session) const;
};

} // namespace tavrolo::database
