#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/metrics_query_data.h"
#include "core/widget_spec/table_presentation.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

/// "training", "sleep", ...: what a short column key of the domain is prefixed with.
[[nodiscard]] QString tableDomainPrefix(metric_query::DomainType domain);

/// The date column every query of a table of the domain fetches ("training.start_time",
/// "sleep.calendar_date"); none for the other domains.
[[nodiscard]] std::optional<QString> tableDateColumn(metric_query::DomainType domain);

/// A column key as a user or the assistant wrote it, as a full metric variable: trimmed; a
/// blank key comes back as given; "tags" keys stay; a query metric of that key gives its
/// variable; a key of a known domain stays; anything else gains the dataset's (else the
/// domain's) prefix.
[[nodiscard]] QString
resolveAnalyticsTableColumnKey(const QString &column,
                               const std::optional<widget_spec::MetricsQueryData> &queryData,
                               metric_query::DomainType domain);

[[nodiscard]] std::vector<QString>
resolveAnalyticsTableColumns(const std::vector<QString> &columns,
                             const std::optional<widget_spec::MetricsQueryData> &queryData,
                             metric_query::DomainType domain);

/// None and blank texts stay as they are; anything else resolves like a column key.
[[nodiscard]] std::optional<QString>
resolveAnalyticsTableOrderBy(const std::optional<QString> &orderBy,
                             const std::optional<widget_spec::MetricsQueryData> &queryData,
                             metric_query::DomainType domain);

/// The data source of a newly added table widget: training sessions, nothing else set.
[[nodiscard]] widget_spec::MetricsQueryData defaultTableQueryData();

/// The columns and order of a newly added table widget: start, type, distance, duration and
/// average heart rate, newest first.
[[nodiscard]] widget_spec::TablePresentation defaultTablePresentation();

} // namespace tavrolo::query_widgets
