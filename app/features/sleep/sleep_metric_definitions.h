#pragma once

#include "core/metric_query/metric_value.h"
#include "data/database/sql_value.h"
#include "features/sleep/sleep_enums.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::sleep {

/// One canonical sleep field of a provider: the column that holds it and how it is read; a
/// computed field (from the night's start and end) has no column.
struct SleepMetricDefinition
{
    QString field;
    std::optional<QString> column{};
    SleepMetricValueType valueType = SleepMetricValueType::StringType;
    /// Further names a request finds the definition by.
    QStringList aliases{};
    bool computed = false;
};

using SleepMetricDefinitions = std::vector<SleepMetricDefinition>;

// The constant lists, in their order (a later definition wins in the lookup).
[[nodiscard]] const SleepMetricDefinitions &computedSleepMetricDefinitions();
[[nodiscard]] const SleepMetricDefinitions &appleHealthSleepMetricDefinitions();
[[nodiscard]] const SleepMetricDefinitions &polarSleepMetricDefinitions();
[[nodiscard]] const SleepMetricDefinitions &ouraSleepMetricDefinitions();

/// Column → the canonical fields it fills, in list order.
using SleepColumnFields = QHash<QString, QStringList>;

[[nodiscard]] SleepColumnFields
buildSleepColumnToCanonicalFieldMap(const SleepMetricDefinitions &definitions);
/// Name or alias → definition; a later definition replaces an earlier one of the same name.
[[nodiscard]] QHash<QString, SleepMetricDefinition>
buildSleepMetricDefinitionLookup(const SleepMetricDefinitions &definitions);

// Built once, for the life of the process.
[[nodiscard]] const SleepColumnFields &appleHealthSleepColumnToVariableMap();
[[nodiscard]] const SleepColumnFields &polarSleepColumnToVariableMap();
[[nodiscard]] const SleepColumnFields &ouraSleepColumnToVariableMap();

/// The field names of metric variables: the part after the domain ("sleep.duration" and
/// "training.duration" both give "duration"); a variable of three or more parts gives none.
[[nodiscard]] QStringList extractFieldNamesFromVariables(const QStringList &variables);

/// The columns one row query selects and how each is read.
struct SleepQuerySelection
{
    /// The base columns first, then each newly needed column in the request's order.
    QStringList columns;
    QHash<QString, SleepMetricValueType> columnTypes;
    /// The canonical fields the request resolved to, computed ones included.
    QSet<QString> requestedFields;
};

[[nodiscard]] SleepQuerySelection
buildSleepQuerySelection(const QHash<QString, SleepMetricValueType> &baseColumnTypes,
                         const QStringList &baseColumns,
                         const SleepMetricDefinitions &definitions,
                         const std::optional<QStringList> &requestedFields);

/// A result row as a metric row: each selected, not skipped, non-null column under "sleep." and
/// each of its fields, the date column also under "date" and the id column under "id".
[[nodiscard]] metric_query::Row
buildCanonicalSleepRowFromQuery(const SleepColumnFields &columnToFields,
                                const QHash<QString, SleepMetricValueType> &columnTypes,
                                const QStringList &columns,
                                const QString &dateColumn,
                                const QString &idColumn,
                                const database::ResultRow &row,
                                const QSet<QString> &skippedColumns = {});

/// "sleep.provider_key" and "sleep.provider_label" of the provider.
void addSleepProviderMetadata(metric_query::Row &row,
                              const QString &integration,
                              const std::optional<QString> &sourceId = std::nullopt,
                              const std::optional<QString> &sourceName = std::nullopt);

/// The requested computed fields from "sleep.start_time", "sleep.end_time" and the day in
/// "date": the time in bed, times of day (not wrapped at midnight) and the weekday.
void addCommonComputedSleepFields(metric_query::Row &row, const QSet<QString> &requestedFields);

/// Every key without "." other than "integration", "id", "date" and "tags" under "sleep.".
[[nodiscard]] metric_query::Row addSleepPrefix(const metric_query::Row &row);
/// "<x>.sleep.<rest>" keys as "sleep.<rest>".
[[nodiscard]] metric_query::Row convertToDomainPrefixed(const metric_query::Row &row);
/// The row with "sleep.calendar_date" from its "sleep.date", "date" or "sleep.start_time" day,
/// unless it has one already (or none of them gives a day).
[[nodiscard]] metric_query::Row enrichSleepRowCalendarDate(metric_query::Row row);
/// The day of a date-time, of local epoch milliseconds or of an ISO 8601 text; none otherwise.
[[nodiscard]] std::optional<QDate> tryParseSleepDay(const metric_query::Value &value);

} // namespace tavrolo::sleep
