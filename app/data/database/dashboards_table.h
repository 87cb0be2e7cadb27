#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct DashboardEntities;

/// One dashboard of the home page. Its widgets are JSON text that the dashboard storage
/// writes and parses; the table keeps it unchanged.
struct DashboardEntity
{
    using Definition = DashboardEntities;

    QString id;
    /// Not unique: two dashboards may share a name.
    QString name;
    /// "grid" or "lane".
    QString layoutType;
    QString widgetsJson;
    bool isPublic = false;
    std::optional<QString> fileVersion;
    std::optional<common::DateTime> updatedAt;
    std::optional<common::DateTime> createdAt;
};

/// The `dashboards` table. Written by insert-or-update on `id`.
struct DashboardEntities
{
    using Row = DashboardEntity;
    static constexpr const char *tableName = "dashboards";
    static constexpr const char *rowClassName = "DashboardEntity";
    static constexpr const char *companionClassName = "DashboardEntitiesCompanion";

    static constexpr auto columns = std::tuple{
        column(&DashboardEntity::id, "id", "id"),
        column(&DashboardEntity::name, "name", "name"),
        column(&DashboardEntity::layoutType, "layout_type", "layoutType"),
        column(&DashboardEntity::widgetsJson, "widgets_json", "widgetsJson"),
        column(&DashboardEntity::isPublic,
               "is_public",
               "isPublic",
               {.defaultValue = ColumnDefault::of(false)}),
        column(&DashboardEntity::fileVersion, "file_version", "fileVersion"),
        column(&DashboardEntity::updatedAt, "updated_at", "updatedAt"),
        column(&DashboardEntity::createdAt, "created_at", "createdAt"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using DashboardEntitiesTable = Table<DashboardEntities>;
using DashboardEntitiesCompanion = Companion<DashboardEntities>;

} // namespace tavrolo::database
