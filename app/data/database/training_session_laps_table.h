#pragma once

#include "common/date_time.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct TrainingSessionLaps;

/// One lap of a sub-session. Inserted from row records; the table has no companion.
struct SessionLap
{
    using Definition = TrainingSessionLaps;

    QString id;
    QString sessionId;
    QString subSessionId;
    std::optional<common::DateTime> startTime;
    std::optional<common::DateTime> endTime;
    std::optional<QString> type;
    std::optional<QString> notes;
    std::optional<QString> triggerMethod;
    std::optional<std::int64_t> durationSeconds;
    std::optional<std::int64_t> caloriesTotal;
    std::optional<double> cadenceAverage;
    std::optional<double> totalDistance;
    std::optional<double> paceAverage;
    std::optional<double> altitudeAverage;
    std::optional<double> altitudeMax;
    std::optional<double> altitudeMin;
    std::optional<double> ascentTotal;
    std::optional<double> descentTotal;
    std::optional<double> cadenceMax;
    std::optional<double> speedMax;
    std::optional<double> speedAvg;
    std::optional<double> powerAverage;
    std::optional<double> powerMax;
    std::optional<std::int64_t> stepsTotal;
    std::optional<std::int64_t> stridesTotal;
    std::optional<double> strideLengthAverage;
    std::optional<std::int64_t> hrAverage;
    std::optional<std::int64_t> hrMax;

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

    static constexpr auto columns = std::tuple{
        column(&SessionLap::id, "id", "id"),
        column(&SessionLap::sessionId, "session_id", "sessionId"),
        column(&SessionLap::subSessionId, "sub_session_id", "subSessionId"),
        column(&SessionLap::startTime, "start_time", "startTime"),
        column(&SessionLap::endTime, "end_time", "endTime"),
        column(&SessionLap::type, "type", "type"),
        column(&SessionLap::notes, "notes", "notes"),
        column(&SessionLap::triggerMethod, "trigger_method", "triggerMethod"),
        column(&SessionLap::durationSeconds, "duration_seconds", "durationSeconds"),
        column(&SessionLap::caloriesTotal, "calories_total", "caloriesTotal"),
        column(&SessionLap::cadenceAverage, "cadence_average", "cadenceAverage"),
        column(&SessionLap::totalDistance, "total_distance", "totalDistance"),
        column(&SessionLap::paceAverage, "pace_average", "paceAverage"),
        column(&SessionLap::altitudeAverage, "altitude_average", "altitudeAverage"),
        column(&SessionLap::altitudeMax, "altitude_max", "altitudeMax"),
        column(&SessionLap::altitudeMin, "altitude_min", "altitudeMin"),
        column(&SessionLap::ascentTotal, "ascent_total", "ascentTotal"),
        column(&SessionLap::descentTotal, "descent_total", "descentTotal"),
        column(&SessionLap::cadenceMax, "cadence_max", "cadenceMax"),
        column(&SessionLap::speedMax, "speed_max", "speedMax"),
        column(&SessionLap::speedAvg, "speed_avg", "speedAvg"),
        column(&SessionLap::powerAverage, "power_average", "powerAverage"),
        column(&SessionLap::powerMax, "power_max", "powerMax"),
        column(&SessionLap::stepsTotal, "steps_total", "stepsTotal"),
        column(&SessionLap::stridesTotal, "strides_total", "stridesTotal"),
        column(&SessionLap::strideLengthAverage, "stride_length_average", "strideLengthAverage"),
        column(&SessionLap::hrAverage, "hr_average", "hrAverage"),
        column(&SessionLap::hrMax, "hr_max", "hrMax"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using TrainingSessionLapsTable = Table<TrainingSessionLaps>;

} // namespace tavrolo::database
