/*
 * Ties a saved filter row to its table: the column tuple pairs row fields with SQL and JSON names,
 * and the row helpers read, write and compare rows through it.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

// Declared ahead because the row names its definition, while the definition needs the complete row
// for its member pointers.
struct SavedFilterEntities;

/// A named set of filters; the filters are JSON text kept unchanged.
struct SavedFilterEntity
{
    using Definition = SavedFilterEntities;

    QString id;
    /// Not unique: every save adds a set under a new id.
    QString name;
    QString filtersJson;
    // An optional field lets mapRow store NULL as none; a NULL in one of the plain fields above
    // makes the read throw.
    std::optional<QString> fileVersion;
    std::optional<common::DateTime> updatedAt;
    std::optional<common::DateTime> createdAt;
};

/// The `saved_filters` table.
struct SavedFilterEntities
{
    using Row = SavedFilterEntity;
    static constexpr const char *tableName = "saved_filters";
    static constexpr const char *rowClassName = "SavedFilterEntity";
    static constexpr const char *companionClassName = "SavedFilterEntitiesCompanion";

    static constexpr auto columns = std::tuple{
        column(&SavedFilterEntity::id, "id", "id"),
        column(&SavedFilterEntity::name, "name", "name"),
        column(&SavedFilterEntity::filtersJson, "filters_json", "filtersJson"),
        column(&SavedFilterEntity::fileVersion, "file_version", "fileVersion"),
        column(&SavedFilterEntity::updatedAt, "updated_at", "updatedAt"),
        column(&SavedFilterEntity::createdAt, "created_at", "createdAt"),
    };
    // Uses the SQL column name, not the C++ field name.
    static constexpr Key primaryKey{{"id"}};
};

using SavedFilterEntitiesTable = Table<SavedFilterEntities>;
using SavedFilterEntitiesCompanion = Companion<SavedFilterEntities>;

} // namespace tavrolo::database
