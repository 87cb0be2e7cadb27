#pragma once

#include "common/date_time.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct TrainingSessionSessions;

/// The part of a stored session done in one sport. Inserted from row records; the table has
/// no companion.
struct TrainingSessionSessionEntity
{
    using Definition = TrainingSessionSessions;

    QString id;
    QString sessionId;
    QString type;
    std::optional<common::DateTime> startTime;
    std::optional<common::DateTime> endTime;
    std::optional<QString> notes;
    std::optional<QString> triggerMethod;
    std::optional<std::int64_t> durationSeconds;
    std::optional<std::int64_t> caloriesTotal;
    std::optional<double> totalDistance;
    std::optional<double> paceAverage;
    std::optional<double> altitudeAverage;
    std::optional<double> altitudeMax;
    std::optional<double> altitudeMin;
    std::optional<double> ascentTotal;
    std::optional<double> descentTotal;
    std::optional<double> cadenceAverage;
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
    std::optional<double> exerciseLoad;
    std::optional<QString> primaryBenefit;
    std::optional<double> anaerobicTrainingEffect;
    std::optional<double> aerobicTrainingEffect;
    std::optional<double> vo2Max;
};

/// The `training_session_sessions` table. `session_id` names its session by value only:
/// nothing cascades, the writers of a session remove its rows.
struct TrainingSessionSessions
{
    using Row = TrainingSessionSessionEntity;
    static constexpr const char *tableName = "training_session_sessions";
    static constexpr const char *rowClassName = "TrainingSessionSessionEntity";
    static constexpr const char *companionClassName = "TrainingSessionSessionsCompanion";

    static constexpr auto columns = std::tuple{
        column(&TrainingSessionSessionEntity::id, "id", "id"),
        column(&TrainingSessionSessionEntity::sessionId, "session_id", "sessionId"),
        column(&TrainingSessionSessionEntity::type, "type", "type"),
        column(&TrainingSessionSessionEntity::startTime, "start_time", "startTime"),
        column(&TrainingSessionSessionEntity::endTime, "end_time", "endTime"),
        column(&TrainingSessionSessionEntity::notes, "notes", "notes"),
        column(&TrainingSessionSessionEntity::triggerMethod, "trigger_method", "triggerMethod"),
        column(
            &TrainingSessionSessionEntity::durationSeconds, "duration_seconds", "durationSeconds"),
        column(&TrainingSessionSessionEntity::caloriesTotal, "calories_total", "caloriesTotal"),
        column(&TrainingSessionSessionEntity::totalDistance, "total_distance", "totalDistance"),
        column(&TrainingSessionSessionEntity::paceAverage, "pace_average", "paceAverage"),
        column(
            &TrainingSessionSessionEntity::altitudeAverage, "altitude_average", "altitudeAverage"),
        column(&TrainingSessionSessionEntity::altitudeMax, "altitude_max", "altitudeMax"),
        column(&TrainingSessionSessionEntity::altitudeMin, "altitude_min", "altitudeMin"),
        column(&TrainingSessionSessionEntity::ascentTotal, "ascent_total", "ascentTotal"),
        column(&TrainingSessionSessionEntity::descentTotal, "descent_total", "descentTotal"),
        column(&TrainingSessionSessionEntity::cadenceAverage, "cadence_average", "cadenceAverage"),
        column(&TrainingSessionSessionEntity::cadenceMax, "cadence_max", "cadenceMax"),
        column(&TrainingSessionSessionEntity::speedMax, "speed_max", "speedMax"),
        column(&TrainingSessionSessionEntity::speedAvg, "speed_avg", "speedAvg"),
        column(&TrainingSessionSessionEntity::powerAverage, "power_average", "powerAverage"),
        column(&TrainingSessionSessionEntity::powerMax, "power_max", "powerMax"),
        column(&TrainingSessionSessionEntity::stepsTotal, "steps_total", "stepsTotal"),
        column(&TrainingSessionSessionEntity::stridesTotal, "strides_total", "stridesTotal"),
        column(&TrainingSessionSessionEntity::strideLengthAverage,
               "stride_length_average",
               "strideLengthAverage"),
        column(&TrainingSessionSessionEntity::hrAverage, "hr_average", "hrAverage"),
        column(&TrainingSessionSessionEntity::hrMax, "hr_max", "hrMax"),
        column(&TrainingSessionSessionEntity::exerciseLoad, "exercise_load", "exerciseLoad"),
        column(&TrainingSessionSessionEntity::primaryBenefit, "primary_benefit", "primaryBenefit"),
        column(&TrainingSessionSessionEntity::anaerobicTrainingEffect,
               "anaerobic_training_effect",
               "anaerobicTrainingEffect"),
        column(&TrainingSessionSessionEntity::aerobicTrainingEffect,
               "aerobic_training_effect",
               "aerobicTrainingEffect"),
        column(&TrainingSessionSessionEntity::vo2Max, "vo2_max", "vo2Max"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using TrainingSessionSessionsTable = Table<TrainingSessionSessions>;

} // namespace tavrolo::database
