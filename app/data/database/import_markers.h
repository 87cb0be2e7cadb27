#pragma once

#include "common/date_time.h"
#include "data/database/local_storage_migrations_table.h"

#include <QString>

namespace tavrolo::database {

class Session;

/// The keys under which the one-time imports of legacy stores record their completion.
namespace import_keys {
inline constexpr const char *athleteSettings = "athlete-settings-json-to-sqlite-v1";
inline constexpr const char *planningSettings = "planning-settings-json-to-sqlite-v1";
inline constexpr const char *routePlans = "route-plans-shared-preferences-to-sqlite-v1";
inline constexpr const char *savedViews = "saved-views-json-to-sqlite-v1";
inline constexpr const char *dashboards = "dashboards-json-to-sqlite-v1";
inline constexpr const char *savedFilters = "saved-filters-json-to-sqlite-v1";
inline constexpr const char *trainingSessionTemplates =
    "training-session-templates-json-to-sqlite-v1";
inline constexpr const char *plannedTrainingSessions =
    "planned-training-sessions-json-to-sqlite-v1";
inline constexpr const char *customMetrics = "custom-metrics-json-to-sqlite-v1";
} // namespace import_keys

/// Whether the import named by `migrationKey` has finished (its marker row exists). Runs on
/// any session, reader or writer.
[[nodiscard]] bool isImportMarked(Session &session, const QString &migrationKey);

/// Records the import as finished, with INSERT OR IGNORE: a marker stored before keeps its
/// first `completedAt`. Writer only, inside the transaction that writes the imported rows.
void insertImportMarker(Session &session,
                        const QString &migrationKey,
                        const common::DateTime &completedAt);

} // namespace tavrolo::database
