#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct SavedMetricViewEntities;

/// A saved view of the metrics page, keyed by its name. Charts, filters and the time range
/// are JSON text kept unchanged.
struct SavedMetricViewEntity
{
    using Definition = SavedMetricViewEntities;

    QString name;
    QString graphsJson;
    QString filtersJson;
    /// None for a view without a time range.
    std::optional<QString> timeRangeJson;
    common::DateTime createdAt;
    common::DateTime updatedAt;
};

/// The `saved_metric_views` table. Written by insert-or-update on `name`.
struct SavedMetricViewEntities
{
    using Row = SavedMetricViewEntity;
    static constexpr const char *tableName = "saved_metric_views";
    static constexpr const char *rowClassName = "SavedMetricViewEntity";
    static constexpr const char *companionClassName = "SavedMetricViewEntitiesCompanion";

    static constexpr auto columns = std::tuple{
        column(&SavedMetricViewEntity::name, "name", "name"),
        column(&SavedMetricViewEntity::graphsJson, "graphs_json", "graphsJson"),
        column(&SavedMetricViewEntity::filtersJson, "filters_json", "filtersJson"),
        column(&SavedMetricViewEntity::timeRangeJson, "time_range_json", "timeRangeJson"),
        column(&SavedMetricViewEntity::createdAt, "created_at", "createdAt"),
        column(&SavedMetricViewEntity::updatedAt, "updated_at", "updatedAt"),
    };
    static constexpr Key primaryKey{{"name"}};
};

using SavedMetricViewEntitiesTable = Table<SavedMetricViewEntities>;
using SavedMetricViewEntitiesCompanion = Companion<SavedMetricViewEntities>;

} // namespace tavrolo::database
