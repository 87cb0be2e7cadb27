#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct CustomMetricEntities;

/// A metric the user defines: a calculation, a manual input or a script.
struct CustomMetricEntity
{
    using Definition = CustomMetricEntities;

    QString id;
    /// Without the "custom." prefix; not unique.
    QString name;
    QString expression;
    QString filtersJson;
    std::optional<QString> variablesJson;
    /// "calculation", "manualInput" or "script", stored as text; other texts are kept as they are.
    QString type;
    /// "number" or "text" for entered values.
    std::optional<QString> valueType;
    std::optional<QString> scriptId;
    std::optional<QString> fileVersion;
    std::optional<common::DateTime> updatedAt;
    std::optional<common::DateTime> createdAt;
};

/// The `custom_metric_definitions` table. Written by insert-or-update on `id`.
struct CustomMetricEntities
{
    using Row = CustomMetricEntity;
    static constexpr const char *tableName = "custom_metric_definitions";
    static constexpr const char *rowClassName = "CustomMetricEntity";
    static constexpr const char *companionClassName = "CustomMetricEntitiesCompanion";

    static constexpr auto columns = std::tuple{
        column(&CustomMetricEntity::id, "id", "id"),
        column(&CustomMetricEntity::name, "name", "name"),
        column(&CustomMetricEntity::expression, "expression", "expression"),
        column(&CustomMetricEntity::filtersJson, "filters_json", "filtersJson"),
        column(&CustomMetricEntity::variablesJson, "variables_json", "variablesJson"),
        column(&CustomMetricEntity::type, "type", "type"),
        column(&CustomMetricEntity::valueType, "value_type", "valueType"),
        column(&CustomMetricEntity::scriptId, "script_id", "scriptId"),
        column(&CustomMetricEntity::fileVersion, "file_version", "fileVersion"),
        column(&CustomMetricEntity::updatedAt, "updated_at", "updatedAt"),
        column(&CustomMetricEntity::createdAt, "created_at", "createdAt"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using CustomMetricEntitiesTable = Table<CustomMetricEntities>;
using CustomMetricEntitiesCompanion = Companion<CustomMetricEntities>;

} // namespace tavrolo::database
