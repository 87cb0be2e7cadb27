/*
 * Keeps the planning export and sync switches in a single stored row. The definition maps the row
 * to its columns as for any other table, but the companion is built from SettingsCompanion of
 * settings_row.h instead of the plain Companion.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/settings_row.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct PlanningSettingsEntities;

/// The four switches of planning export and sync.
struct PlanningSettingsEntity
{
    using Definition = PlanningSettingsEntities;

    /// Always "default": the table holds at most one row.
    QString id;
    // The false values only initialise the C++ struct. No entry in the list below carries a
    // defaultValue, so they do not reach the database unless a row is written.
    bool garminExportEnabled = false;
    bool garminApiExportEnabled = false;
    bool intervalsPlannedSessionSyncEnabled = false;
    bool appleWatchAutoExportEnabled = false;
    // Declared singly, because the shared versionStampColumns also expects a fileVersion member,
    // which this row lacks.
    std::optional<common::DateTime> updatedAt;
    std::optional<common::DateTime> createdAt;
};

/// The `planning_settings` table: one row, "default". The switches have no default: every
/// insert gives all four.
struct PlanningSettingsEntities
{
    using Row = PlanningSettingsEntity;
    static constexpr const char *tableName = "planning_settings";
    static constexpr const char *rowClassName = "PlanningSettingsEntity";
    static constexpr const char *companionClassName = "PlanningSettingsEntitiesCompanion";

    static constexpr auto columns = std::tuple{
        column(&PlanningSettingsEntity::id, "id", "id"),
        column(&PlanningSettingsEntity::garminExportEnabled,
               "garmin_export_enabled",
               "garminExportEnabled"),
        column(&PlanningSettingsEntity::garminApiExportEnabled,
               "garmin_api_export_enabled",
               "garminApiExportEnabled"),
        column(&PlanningSettingsEntity::intervalsPlannedSessionSyncEnabled,
               "intervals_planned_session_sync_enabled",
               "intervalsPlannedSessionSyncEnabled"),
        column(&PlanningSettingsEntity::appleWatchAutoExportEnabled,
               "apple_watch_auto_export_enabled",
               "appleWatchAutoExportEnabled"),
        column(&PlanningSettingsEntity::updatedAt, "updated_at", "updatedAt"),
        column(&PlanningSettingsEntity::createdAt, "created_at", "createdAt"),
    };
    // The key rules out a second "default" row, so the one-row rule rests on writers using that
    // id.
    static constexpr Key primaryKey{{"id"}};
};

using PlanningSettingsEntitiesTable = Table<PlanningSettingsEntities>;
using PlanningSettingsEntitiesCompanion = SettingsCompanion<PlanningSettingsEntities>;

} // namespace tavrolo::database
