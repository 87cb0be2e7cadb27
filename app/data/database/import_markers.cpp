/*
 * Answers whether a one-time import has run and records that it has, through one marker row per
 * migration key. The existence of the row is the whole answer; its completion time is not
 * examined.
 */
#include "data/database/import_markers.h"

#include "data/database/session.h"

namespace tavrolo::database {

bool isImportMarked(Session &session, const QString &migrationKey)
{
    return session
        .selectFirst<LocalStorageMigrations>(
            {.where = equals(&LocalStorageMigration::migrationKey, migrationKey)})
        .has_value();
}

void insertImportMarker(Session &session,
                        const QString &migrationKey,
                        const common::DateTime &completedAt)
{
    session.insert(LocalStorageMigrationsCompanion::insert(migrationKey, completedAt),
                   InsertMode::InsertOrIgnore);
}

} // namespace tavrolo::database
