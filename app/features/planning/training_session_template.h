#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "features/integrations/models/integration_metadata.h"
#include "features/planning/workout_step.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::planning {

/// The arguments of TrainingSessionTemplate::copyWith: a given value replaces the field, none
/// keeps it (so no field can be cleared this way).
struct TrainingSessionTemplateChanges
{
    std::optional<QString> id{};
    std::optional<QString> title{};
    std::optional<QString> description{};
    std::optional<WorkoutType> workoutType{};
    std::optional<double> totalTimePlanned{};
    std::optional<double> distancePlanned{};
    std::optional<double> tssPlanned{};
    std::optional<double> ifPlanned{};
    std::optional<double> caloriesPlanned{};
    std::optional<double> energyPlanned{};
    std::optional<double> elevationGainPlanned{};
    std::optional<std::vector<WorkoutStepPtr>> structure{};
    std::optional<QString> structureDisplayUnit{};
    std::optional<std::vector<QString>> tagIds{};
    std::optional<common::DateTime> createdDate{};
    std::optional<common::DateTime> modifiedDate{};
    std::optional<QString> garminWorkoutId{};
    std::optional<integrations::IntegrationMetadata> integration{};
};

/// A structured workout the athlete plans with: a sport, planned totals and a tree of steps.
/// Equal when id, title and workout type are; the other fields take no part.
struct TrainingSessionTemplate
{
    QString id{};
    QString title{};
    std::optional<QString> description{};
    WorkoutType workoutType = WorkoutType::other;
    /// Hours.
    std::optional<double> totalTimePlanned{};
    /// Metres.
    std::optional<double> distancePlanned{};
    std::optional<double> tssPlanned{};
    std::optional<double> ifPlanned{};
    std::optional<double> caloriesPlanned{};
    std::optional<double> energyPlanned{};
    std::optional<double> elevationGainPlanned{};
    std::vector<WorkoutStepPtr> structure{};
    /// "meter", "mile", "kilometer" or "yard"; not checked here.
    QString structureDisplayUnit = QStringLiteral("meter");
    std::vector<QString> tagIds{};
    common::DateTime createdDate{};
    std::optional<common::DateTime> modifiedDate{};
    std::optional<QString> garminWorkoutId{};
    std::optional<integrations::IntegrationMetadata> integration{};
    std::optional<QString> fileVersion{};
    std::optional<common::DateTime> updatedAt{};
    std::optional<common::DateTime> createdAt{};

    /// Fails, naming the key, without an integer "createdDate", on a value of the wrong JSON
    /// type, on steps their reader rejects (deeper than WorkoutStep::maxDepth included) and on
    /// an integration or version time its reader rejects. Unknown case names take defaults;
    /// "tags" stands in for a missing "tagIds".
    [[nodiscard]] static common::Result<TrainingSessionTemplate, QString>
    fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;

    [[nodiscard]] TrainingSessionTemplate
    copyWith(const TrainingSessionTemplateChanges &changes) const;

    /// "TrainingSessionTemplate(id: …, title: …, workoutType: WorkoutType.run, structure: 3
    /// steps)".
    [[nodiscard]] QString toString() const;

    bool operator==(const TrainingSessionTemplate &other) const
    {
        return id == other.id && title == other.title && workoutType == other.workoutType;
    }
};

[[nodiscard]] std::size_t qHash(const TrainingSessionTemplate &value, std::size_t seed = 0);

} // namespace tavrolo::planning
