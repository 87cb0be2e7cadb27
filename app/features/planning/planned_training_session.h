#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "features/integrations/models/integration_metadata.h"
#include "features/planning/planning_enums.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::planning {

/// The arguments of PlannedTrainingSession::copyWith: a given value replaces the field, none
/// keeps it. The training block and the version fields are always carried over.
struct PlannedTrainingSessionChanges
{
    std::optional<QString> id{};
    std::optional<QString> templateId{};
    std::optional<common::DateTime> scheduledDate{};
    std::optional<PlannedSessionStatus> status{};
    std::optional<QString> notes{};
    std::optional<common::DateTime> completedDate{};
    std::optional<common::DateTime> createdDate{};
    std::optional<common::DateTime> modifiedDate{};
    std::optional<QString> garminScheduleId{};
    std::optional<integrations::IntegrationMetadata> integration{};
    std::optional<std::vector<QString>> tagIds{};
};

/// One template put on a day of the athlete's calendar. Equal when id, template and scheduled
/// date are (the date by instant and zone kind); the other fields take no part.
struct PlannedTrainingSession
{
    QString id{};
    QString templateId{};
    /// The planned day, and its time where one was set.
    common::DateTime scheduledDate{};
    PlannedSessionStatus status = PlannedSessionStatus::scheduled;
    std::optional<QString> notes{};
    std::optional<common::DateTime> completedDate{};
    common::DateTime createdDate{};
    std::optional<common::DateTime> modifiedDate{};
    std::optional<QString> garminScheduleId{};
    std::optional<integrations::IntegrationMetadata> integration{};
    std::vector<QString> tagIds{};
    std::optional<QString> trainingBlockId{};
    std::optional<QString> fileVersion{};
    std::optional<common::DateTime> updatedAt{};
    std::optional<common::DateTime> createdAt{};

    /// Fails, naming the key, without integer "scheduledDate" and "createdDate", on a value of
    /// the wrong JSON type and on an integration or version time its reader rejects. A status
    /// that is not a case name exactly reads as scheduled.
    [[nodiscard]] static common::Result<PlannedTrainingSession, QString>
    fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;

    [[nodiscard]] PlannedTrainingSession
    copyWith(const PlannedTrainingSessionChanges &changes) const;

    /// "PlannedTrainingSession(id: …, templateId: …, scheduledDate: …, status:
    /// PlannedSessionStatus.scheduled)".
    [[nodiscard]] QString toString() const;

    bool operator==(const PlannedTrainingSession &other) const
    {
        return id == other.id && templateId == other.templateId
               && scheduledDate == other.scheduledDate;
    }
};

/// The arguments of PlanningSettings::copyWith: a given value replaces the field.
struct PlanningSettingsChanges
{
    std::optional<bool> garminExportEnabled{};
    std::optional<bool> garminApiExportEnabled{};
    std::optional<bool> intervalsPlannedSessionSyncEnabled{};
    std::optional<bool> appleWatchAutoExportEnabled{};
    std::optional<common::DateTime> updatedAt{};
    std::optional<common::DateTime> createdAt{};
};

/// The athlete's four planning switches, all off by default.
struct PlanningSettings
{
    static constexpr const char *garminExportFolderName = "GarminPlannedWorkoutFitFiles";

    bool garminExportEnabled = false;
    bool garminApiExportEnabled = false;
    bool intervalsPlannedSessionSyncEnabled = false;
    /// Not available on this platform: the export is skipped.
    bool appleWatchAutoExportEnabled = false;
    std::optional<common::DateTime> updatedAt{};
    std::optional<common::DateTime> createdAt{};

    /// A missing or null switch is false; a switch that is no boolean or a time that is not
    /// ISO-8601 text fails, naming the key.
    [[nodiscard]] static common::Result<PlanningSettings, QString>
    fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;

    [[nodiscard]] PlanningSettings copyWith(const PlanningSettingsChanges &changes) const;

    /// The folder of the FIT workout files: the base folder and "/GarminPlannedWorkoutFitFiles"
    /// (a forward slash on every platform).
    [[nodiscard]] static QString getGarminExportPath(const QString &baseFolder);

    /// "PlanningSettings(garminExportEnabled: false, …)"; the times are not shown.
    [[nodiscard]] QString toString() const;

    bool operator==(const PlanningSettings &) const = default;
};

[[nodiscard]] std::size_t qHash(const PlannedTrainingSession &value, std::size_t seed = 0);

} // namespace tavrolo::planning
