/*
 * Maps one sub-session row to the `training_session_sessions` table: a plain record, and a
 * definition whose column list ties each member to its SQL name. The record's `Definition` alias
 * leads generic code such as writeChildRow from a row to its table. SaveTrainingSession inserts,
 * replaces or drops these rows along with their session, and DeleteTrainingSession removes them by
 * `session_id`.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/session_summary_columns.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

// Declared ahead because the record names its definition, while the definition takes pointers to
// the record's members and so must come after it.
struct TrainingSessionSessions;

/// The part of a stored session done in one sport. Inserted from row records; the table has
/// no companion.
struct TrainingSessionSessionEntity : StoredSessionSummary
{
    using Definition = TrainingSessionSessions;

    QString id;
    // Decides ownership on saving: a stored row with the same `id` but another `sessionId` is
    // replaced only when the save overrides.
    QString sessionId;
    QString type;
    std::optional<common::DateTime> startTime;
    std::optional<common::DateTime> endTime;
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

    // The inherited summary columns stand between the row's own two groups, in their default
    // order; laps pass an order of their own.
    static constexpr auto columns = std::tuple_cat(
        std::tuple{
            column(&TrainingSessionSessionEntity::id, "id", "id"),
            column(&TrainingSessionSessionEntity::sessionId, "session_id", "sessionId"),
            column(&TrainingSessionSessionEntity::type, "type", "type"),
            column(&TrainingSessionSessionEntity::startTime, "start_time", "startTime"),
            column(&TrainingSessionSessionEntity::endTime, "end_time", "endTime"),
        },
        sessionSummaryColumnsOf<TrainingSessionSessionEntity>(),
        std::tuple{
            column(&TrainingSessionSessionEntity::exerciseLoad, "exercise_load", "exerciseLoad"),
            column(
                &TrainingSessionSessionEntity::primaryBenefit, "primary_benefit", "primaryBenefit"),
            column(&TrainingSessionSessionEntity::anaerobicTrainingEffect,
                   "anaerobic_training_effect",
                   "anaerobicTrainingEffect"),
            column(&TrainingSessionSessionEntity::aerobicTrainingEffect,
                   "aerobic_training_effect",
                   "aerobicTrainingEffect"),
            column(&TrainingSessionSessionEntity::vo2Max, "vo2_max", "vo2Max"),
        });
    // `id` alone is the key, so two sessions cannot both hold a sub-session with the same id.
    static constexpr Key primaryKey{{"id"}};
};

using TrainingSessionSessionsTable = Table<TrainingSessionSessions>;

} // namespace tavrolo::database
