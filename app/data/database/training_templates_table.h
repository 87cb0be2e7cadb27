#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/planning_columns.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct TrainingTemplateEntities;

/// One structured workout template of the library. Its tags are `template_tags` rows; planned
/// sessions name it by id. Neither is enforced by a foreign key.
struct TrainingTemplateEntity
{
    using Definition = TrainingTemplateEntities;

    QString id;
    QString title;
    std::optional<QString> description;
    /// The name of the workout type; any text is stored.
    QString workoutType;
    /// Hours.
    std::optional<double> totalTimePlanned;
    /// Metres.
    std::optional<double> distancePlanned;
    std::optional<double> tssPlanned;
    std::optional<double> ifPlanned;
    /// Kilocalories.
    std::optional<double> caloriesPlanned;
    std::optional<double> energyPlanned;
    /// Metres.
    std::optional<double> elevationGainPlanned;
    /// The step tree as JSON text, opaque to the table ("[]" when empty).
    QString structureJson;
    /// "meter", "mile", "kilometer" or "yard".
    QString structureDisplayUnit;
    common::DateTime createdDate;
    std::optional<common::DateTime> modifiedDate;
    std::optional<QString> garminWorkoutId;
    std::optional<QString> integrationSource;
    std::optional<QString> integrationExternalId;
    std::optional<QString> integrationJson;
    std::optional<QString> fileVersion;
    std::optional<common::DateTime> updatedAt;
    std::optional<common::DateTime> createdAt;
};

/// The `training_session_templates` table. Saves rewrite every column by insert-or-update
/// on `id`; an insert that leaves out the display unit stores "meter".
struct TrainingTemplateEntities
{
    using Row = TrainingTemplateEntity;
    static constexpr const char *tableName = "training_session_templates";
    static constexpr const char *rowClassName = "TrainingTemplateEntity";
    static constexpr const char *companionClassName = "TrainingTemplateEntitiesCompanion";

    static constexpr auto columns = std::tuple_cat(
        std::tuple{
            column(&TrainingTemplateEntity::id, "id", "id"),
            column(&TrainingTemplateEntity::title, "title", "title"),
            column(&TrainingTemplateEntity::description, "description", "description"),
            column(&TrainingTemplateEntity::workoutType, "workout_type", "workoutType"),
            column(&TrainingTemplateEntity::totalTimePlanned,
                   "total_time_planned",
                   "totalTimePlanned"),
            column(&TrainingTemplateEntity::distancePlanned, "distance_planned", "distancePlanned"),
            column(&TrainingTemplateEntity::tssPlanned, "tss_planned", "tssPlanned"),
            column(&TrainingTemplateEntity::ifPlanned, "if_planned", "ifPlanned"),
            column(&TrainingTemplateEntity::caloriesPlanned, "calories_planned", "caloriesPlanned"),
            column(&TrainingTemplateEntity::energyPlanned, "energy_planned", "energyPlanned"),
            column(&TrainingTemplateEntity::elevationGainPlanned,
                   "elevation_gain_planned",
                   "elevationGainPlanned"),
            column(&TrainingTemplateEntity::structureJson, "structure_json", "structureJson"),
            column(&TrainingTemplateEntity::structureDisplayUnit,
                   "structure_display_unit",
                   "structureDisplayUnit",
                   {.defaultValue = ColumnDefault::of("meter")}),
            column(&TrainingTemplateEntity::createdDate, "created_date", "createdDate"),
            column(&TrainingTemplateEntity::modifiedDate, "modified_date", "modifiedDate"),
            column(
                &TrainingTemplateEntity::garminWorkoutId, "garmin_workout_id", "garminWorkoutId"),
        },
        providerLinkColumns<TrainingTemplateEntity>(),
        versionStampColumns<TrainingTemplateEntity>());
    static constexpr Key primaryKey{{"id"}};
};

using TrainingTemplateEntitiesTable = Table<TrainingTemplateEntities>;
/// Companion::insert(row) is the insert form: the five required columns present, the display
/// unit and every nullable column absent until set().
using TrainingTemplateEntitiesCompanion = Companion<TrainingTemplateEntities>;

} // namespace tavrolo::database
