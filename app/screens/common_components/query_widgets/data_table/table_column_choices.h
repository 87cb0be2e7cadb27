#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrolo::query_widgets {

/// The integrations whose metrics a table's column picker offers: "polar", "garmin", "oura".
[[nodiscard]] const QStringList &activeColumnIntegrations();

/// The catalogue's metrics of the domain that one of the integrations can fill, plus "tags" for
/// training, sorted by variable in character-code order.
[[nodiscard]] std::vector<metric_query::TavroloQuerableMetric>
getAvailableColumns(metric_query::DomainType domain, const QStringList &activeIntegrations);

/// A description cut to a chip: before " of the " (after the first character), else before an
/// " of " that starts at 1 .. 39, else its first 37 characters and "..." when over 40 long.
[[nodiscard]] QString shortMetricDescription(const QString &description);

/// The chip text of a column: the short description of its offered or catalogue entry, else the
/// field-name form of the key.
[[nodiscard]] QString
columnChipLabel(const QString &key,
                const QHash<QString, metric_query::TavroloQuerableMetric> &availableByVariable);

/// The selected columns as chips show them: required ones first, then by key in character-code
/// order. The selection itself keeps its order.
[[nodiscard]] std::vector<QString> columnChipOrder(const std::vector<QString> &selected,
                                                   const std::vector<QString> &required);

/// The selection with the variable appended, or unchanged when it is already there.
[[nodiscard]] std::vector<QString> columnsWithAdded(const std::vector<QString> &selected,
                                                    const QString &variable);

/// The selection without the first occurrence of key.
[[nodiscard]] std::vector<QString> columnsWithoutFirst(const std::vector<QString> &selected,
                                                       const QString &key);

} // namespace tavrolo::query_widgets
