/*
 * Records which one-time imports have finished, as a table with one row per migration key. The
 * definition lists the SQL names, columns and key, and Table and the companion take it as their
 * template argument. The companion adds an insert that fills both columns, so a caller needs no
 * row struct.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

namespace tavrolo::database {

// Declared early because the row names its definition and the definition names its row.
struct LocalStorageMigrations;

/// The marker of one finished one-time import of a legacy store (import_markers.h).
struct LocalStorageMigration
{
    using Definition = LocalStorageMigrations;

    QString migrationKey;
    common::DateTime completedAt;
};

/// The `local_storage_migrations` table. Rows are only inserted, with INSERT OR IGNORE, never
/// changed or deleted.
struct LocalStorageMigrations
{
    using Row = LocalStorageMigration;
    static constexpr const char *tableName = "local_storage_migrations";
    static constexpr const char *rowClassName = "LocalStorageMigration";
    static constexpr const char *companionClassName = "LocalStorageMigrationsCompanion";

    static constexpr auto columns = std::tuple{
        column(&LocalStorageMigration::migrationKey, "migration_key", "migrationKey"),
        column(&LocalStorageMigration::completedAt, "completed_at", "completedAt"),
    };
    static constexpr Key primaryKey{{"migration_key"}};
};

using LocalStorageMigrationsTable = Table<LocalStorageMigrations>;

// The insert below would hide the inherited one of the same name, so the using-declaration keeps
// both callable.
class LocalStorageMigrationsCompanion final : public Companion<LocalStorageMigrations>
{
public:
    using Companion::insert;

    static LocalStorageMigrationsCompanion insert(QString migrationKey,
                                                  common::DateTime completedAt)
    {
        LocalStorageMigrationsCompanion companion;
        // The key was taken by value, so it can be moved on.
        companion.set(&LocalStorageMigration::migrationKey, std::move(migrationKey))
            .set(&LocalStorageMigration::completedAt, completedAt);
        return companion;
    }
};

} // namespace tavrolo::database
