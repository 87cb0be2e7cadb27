/*
 * Stores power curves as one row per session, sport and duration, with a row struct, a table
 * definition and a companion for inserts. The companion's insert function takes the required
 * columns as parameters and leaves the creation time to the table's default unless the caller
 * gives one. The unique key over the three columns decides which stored effort a replacing insert
 * removes.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>

namespace tavrolo::database {

struct PowerBestEfforts;

/// The highest average power of one session, sport and effort duration.
struct PowerBestEffort
{
    using Definition = PowerBestEfforts;

    QString id;
    QString sessionId;
    /// "cycling", "running", "rowing" or "other".
    QString sportType;
    std::int64_t durationSeconds = 0;
    double avgPowerW = 0;
    common::DateTime effortStartAt;
    // Held in the effort row itself, so the ranking can break ties by session time without joining
    // the sessions table.
    common::DateTime sessionStartAt;
    common::DateTime createdAt;
};

/// The `power_best_efforts` table: the power curves of the sessions, one row per session,
/// sport and duration.
struct PowerBestEfforts
{
    using Row = PowerBestEffort;
    static constexpr const char *tableName = "power_best_efforts";
    static constexpr const char *rowClassName = "PowerBestEffort";
    static constexpr const char *companionClassName = "PowerBestEffortsCompanion";

    // Deleting a training session removes its efforts through the cascade, which SQLite carries
    // out only while foreign key enforcement is on for the connection.
    static constexpr auto columns = std::tuple{
        column(&PowerBestEffort::id, "id", "id"),
        column(&PowerBestEffort::sessionId,
               "session_id",
               "sessionId",
               {.constraints = "REFERENCES training_sessions (id) ON DELETE CASCADE"}),
        column(&PowerBestEffort::sportType, "sport_type", "sportType"),
        column(&PowerBestEffort::durationSeconds, "duration_seconds", "durationSeconds"),
        column(&PowerBestEffort::avgPowerW, "avg_power_w", "avgPowerW"),
        column(&PowerBestEffort::effortStartAt, "effort_start_at", "effortStartAt"),
        column(&PowerBestEffort::sessionStartAt, "session_start_at", "sessionStartAt"),
        column(&PowerBestEffort::createdAt,
               "created_at",
               "createdAt",
               {.defaultValue = ColumnDefault::currentTime()}),
    };
    static constexpr Key primaryKey{{"id"}};
    // With InsertOrReplace, a second 300-second cycling effort of a session displaces the first
    // even if their ids differ. The names are SQL names, not member names.
    static constexpr std::array uniqueKeys{Key{{"session_id", "sport_type", "duration_seconds"}}};
};

using PowerBestEffortsTable = Table<PowerBestEfforts>;

// A class of its own rather than an alias, so that it can add the insert function.
class PowerBestEffortsCompanion final : public Companion<PowerBestEfforts>
{
public:
    static PowerBestEffortsCompanion
    insert(QString id,
           QString sessionId,
           QString sportType,
           std::int64_t durationSeconds,
           double avgPowerW,
           common::DateTime effortStartAt,
           common::DateTime sessionStartAt,
           Value<common::DateTime> createdAt = Value<common::DateTime>::absent())
    {
        PowerBestEffortsCompanion companion;
        companion.set(&PowerBestEffort::id, std::move(id))
            .set(&PowerBestEffort::sessionId, std::move(sessionId))
            .set(&PowerBestEffort::sportType, std::move(sportType))
            .set(&PowerBestEffort::durationSeconds, durationSeconds)
            .set(&PowerBestEffort::avgPowerW, avgPowerW)
            .set(&PowerBestEffort::effortStartAt, effortStartAt)
            .set(&PowerBestEffort::sessionStartAt, sessionStartAt);
        // An absent value leaves the column unset, and the current-time default then fills it.
        if (createdAt.isPresent())
            companion.set(&PowerBestEffort::createdAt, createdAt.get());
        return companion;
    }
};

} // namespace tavrolo::database
