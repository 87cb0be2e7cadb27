#pragma once

#include "core/metric_query/metric_value.h"
#include "core/metric_query/tavrolo_querable_metric.h"

#include <QString>

#include <vector>

namespace tavrolo::query_widgets {

/// The entry a table offers for its route sketches ("position_samples", "Route Preview").
[[nodiscard]] metric_query::TavroloQuerableMetric routePreviewColumn();

/// The columns a table may show: the given metrics when there are any, else one plain entry per
/// key of the first row (and the route preview for training).
[[nodiscard]] std::vector<metric_query::TavroloQuerableMetric>
tableAvailableColumns(const std::vector<metric_query::TavroloQuerableMetric> &availableMetrics,
                      const metric_query::Rows &rows,
                      metric_query::DomainType domain);

/// What a table with column selection is given.
struct ColumnSelectionInputs
{
    std::vector<QString> selectedColumns{};
    std::vector<metric_query::TavroloQuerableMetric> availableMetrics{};
    metric_query::Rows rows{};
    metric_query::DomainType domain = metric_query::DomainType::Training;
    bool showTags = true;
    /// Tells a new selection list from the parent from the same one given again.
    quint64 selectionGeneration = 0;
};

/// The selection of a table that lets the user drop columns: its own copy of the parent's
/// list, filled with the first five metrics when empty, pruned to the available columns when
/// new rows come.
class TableColumnSelection final
{
public:
    explicit TableColumnSelection(const ColumnSelectionInputs &inputs);

    [[nodiscard]] const std::vector<QString> &selectedColumns() const { return m_selected; }

    [[nodiscard]] const std::vector<metric_query::TavroloQuerableMetric> &availableColumns() const
    {
        return m_available;
    }

    [[nodiscard]] bool showTags() const { return m_showTags; }

    /// The shown columns: the selection, then "tags" when shown.
    [[nodiscard]] std::vector<QString> shownColumns() const;

    /// New arguments: the tags flag, then (with rows) the available columns and the pruned
    /// selection, then a new selection list replaces the own one.
    void update(const ColumnSelectionInputs &inputs);

    /// Removes the first occurrence and returns the remaining list for the callback.
    std::vector<QString> removeColumn(const QString &key);

private:
    void updateAvailableColumns(const ColumnSelectionInputs &inputs);

    std::vector<QString> m_selected;
    std::vector<metric_query::TavroloQuerableMetric> m_available;
    bool m_showTags = true;
    quint64 m_selectionGeneration = 0;
};

} // namespace tavrolo::query_widgets
