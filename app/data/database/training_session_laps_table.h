#pragma once

#include "common/date_time.h"
#include "data/database/session_summary_columns.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct TrainingSessionLaps;

/// One lap of a sub-session. Inserted from row records; the table has no companion.
struct SessionLap : StoredSessionSummary
{
    using Definition = TrainingSessionLaps;

    QString id;
    QString sessionId;
    QString subSessionId;
    std::optional<common::DateTime> startTime;
    std::optional<common::DateTime> endTime;
    std::optional<QString> type;

    /// The same lap under another sub-session (laps stored with an empty one are attached to
    /// the only sub-session of their session when read).
    [[nodiscard]] SessionLap copyWith(QString newSubSessionId) const
    {
        SessionLap copy = *this;
        copy.subSessionId = std::move(newSubSessionId);
        return copy;
    }
};

/// The `training_session_laps` table. `session_id` and `sub_session_id` are plain values:
/// nothing cascades, the writers of a session remove its laps by `session_id`.
struct TrainingSessionLaps
{
    using Row = SessionLap;
    static constexpr const char *tableName = "training_session_laps";
    static constexpr const char *rowClassName = "SessionLap";
    static constexpr const char *companionClassName = "TrainingSessionLapsCompanion";

    // Laps keep `cadence_average` ahead of the distance, where their first release stored it.
    static constexpr auto columns = std::tuple_cat(
        std::tuple{
            column(&SessionLap::id, "id", "id"),
            column(&SessionLap::sessionId, "session_id", "sessionId"),
            column(&SessionLap::subSessionId, "sub_session_id", "subSessionId"),
            column(&SessionLap::startTime, "start_time", "startTime"),
            column(&SessionLap::endTime, "end_time", "endTime"),
            column(&SessionLap::type, "type", "type"),
        },
        sessionSummaryColumnsOf<SessionLap,
                                sessionSummaryOrder({{"cadence_average", "total_distance"}})>());
    static constexpr Key primaryKey{{"id"}};
};

using TrainingSessionLapsTable = Table<TrainingSessionLaps>;

} // namespace tavrolo::database
