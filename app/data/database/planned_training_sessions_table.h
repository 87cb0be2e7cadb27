#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/planning_columns.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct PlannedTrainingSessionEntities;

/// A template put on a date. Its tags are `planned_session_tags` rows; the template id is
/// plain text, so a planned session outlives a deleted template.
struct PlannedTrainingSessionEntity
{
    using Definition = PlannedTrainingSessionEntities;

    QString id;
    QString templateId;
    common::DateTime scheduledDate;
    /// "scheduled", "completed", "skipped" or "rescheduled"; any text is stored.
    QString status;
    std::optional<QString> notes;
    std::optional<common::DateTime> completedDate;
    common::DateTime createdDate;
    std::optional<common::DateTime> modifiedDate;
    std::optional<QString> garminScheduleId;
    std::optional<QString> integrationSource;
    std::optional<QString> integrationExternalId;
    std::optional<QString> integrationJson;
    std::optional<QString> trainingBlockId;
    std::optional<QString> fileVersion;
    std::optional<common::DateTime> updatedAt;
    std::optional<common::DateTime> createdAt;
};

/// The `planned_training_sessions` table. Saves rewrite every column by insert-or-update on
/// `id`; an insert that leaves out the status stores "scheduled".
struct PlannedTrainingSessionEntities
{
    using Row = PlannedTrainingSessionEntity;
    static constexpr const char *tableName = "planned_training_sessions";
    static constexpr const char *rowClassName = "PlannedTrainingSessionEntity";
    static constexpr const char *companionClassName = "PlannedTrainingSessionEntitiesCompanion";

    static constexpr auto columns = std::tuple_cat(
        std::tuple{
            column(&PlannedTrainingSessionEntity::id, "id", "id"),
            column(&PlannedTrainingSessionEntity::templateId, "template_id", "templateId"),
            column(&PlannedTrainingSessionEntity::scheduledDate, "scheduled_date", "scheduledDate"),
            column(&PlannedTrainingSessionEntity::status,
                   "status",
                   "status",
                   {.defaultValue = ColumnDefault::of("scheduled")}),
            column(&PlannedTrainingSessionEntity::notes, "notes", "notes"),
            column(&PlannedTrainingSessionEntity::completedDate, "completed_date", "completedDate"),
            column(&PlannedTrainingSessionEntity::createdDate, "created_date", "createdDate"),
            column(&PlannedTrainingSessionEntity::modifiedDate, "modified_date", "modifiedDate"),
            column(&PlannedTrainingSessionEntity::garminScheduleId,
                   "garmin_schedule_id",
                   "garminScheduleId"),
        },
        providerLinkColumns<PlannedTrainingSessionEntity>(),
        std::tuple{
            column(&PlannedTrainingSessionEntity::trainingBlockId,
                   "training_block_id",
                   "trainingBlockId"),
        },
        versionStampColumns<PlannedTrainingSessionEntity>());
    static constexpr Key primaryKey{{"id"}};
};

using PlannedTrainingSessionEntitiesTable = Table<PlannedTrainingSessionEntities>;
/// Companion::insert(row) is the insert form: the four required columns present, the status
/// and every nullable column absent until set().
using PlannedTrainingSessionEntitiesCompanion = Companion<PlannedTrainingSessionEntities>;

} // namespace tavrolo::database
