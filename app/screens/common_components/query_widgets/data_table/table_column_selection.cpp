/*
 * Keeps a table's own column selection in step with the arguments its parent passes in again and
 * again. The constructor copies the parent's list, and each update then refreshes the flag, the
 * available columns and the selection in a fixed order. The generation number decides whether the
 * parent's list or the user's own removals win. When no metrics are given, the available columns
 * are derived from the rows themselves.
 */
#include "screens/common_components/query_widgets/data_table/table_column_selection.h"

#include "screens/common_components/query_widgets/data_table/table_column_choices.h"

#include <algorithm>

namespace tavrolo::query_widgets {

using metric_query::TavroloQuerableMetric;

namespace {

// A row key comes with no metadata, so it doubles as the description and the other fields get
// neutral values.
TavroloQuerableMetric plainColumn(const QString &key)
{
    return TavroloQuerableMetric{.variable = key,
                                 .description = key,
                                 .isIntraDay = false,
                                 .kind = metric_query::MetricKind::Measure,
                                 .supportedIntegrations = {},
                                 .childMetrics = {},
                                 .producedByTavrolo = false,
                                 .unit = metric_query::MetricUnit::None};
}

} // namespace

TavroloQuerableMetric routePreviewColumn()
{
    return TavroloQuerableMetric{.variable = QStringLiteral("position_samples"),
                                 .description = QStringLiteral("Route Preview"),
                                 .isIntraDay = true,
                                 .kind = metric_query::MetricKind::Sample,
                                 .supportedIntegrations = {},
                                 .childMetrics = {},
                                 .producedByTavrolo = false,
                                 .unit = metric_query::MetricUnit::None};
}

std::vector<TavroloQuerableMetric>
tableAvailableColumns(const std::vector<TavroloQuerableMetric> &availableMetrics,
                      const metric_query::Rows &rows,
                      metric_query::DomainType domain)
{
    if (!availableMetrics.empty())
        return availableMetrics;
    // Just the first row is read, so a key that appears only in later rows is not offered. With no
    // rows, training still offers the route preview and other domains offer nothing.
    QStringList keys;
    if (!rows.empty())
        keys = rows.front().keys();
    if (domain == metric_query::DomainType::Training)
        keys.append(QStringLiteral("position_samples"));
    std::vector<TavroloQuerableMetric> columns;
    columns.reserve(keys.size());
    for (const QString &key : keys)
        columns.push_back(key == u"position_samples" ? routePreviewColumn() : plainColumn(key));
    return columns;
}

TableColumnSelection::TableColumnSelection(const ColumnSelectionInputs &inputs)
    : m_selected(inputs.selectedColumns)
    , m_showTags(inputs.showTags)
    , m_selectionGeneration(inputs.selectionGeneration)
{
    // Must run after m_selected is set, because it fills the selection only when that is empty.
    // Nothing is pruned here.
    updateAvailableColumns(inputs);
}

std::vector<QString> TableColumnSelection::shownColumns() const
{
    std::vector<QString> shown = m_selected;
    // Added to the copy and not to m_selected, so pruning cannot drop this entry and removeColumn
    // does not report it.
    if (m_showTags)
        shown.push_back(QStringLiteral("tags"));
    return shown;
}

void TableColumnSelection::update(const ColumnSelectionInputs &inputs)
{
    m_showTags = inputs.showTags;
    // Empty rows skip this step: without given metrics they could leave nothing available, and
    // pruning would then wipe the selection. Pruning keeps the order: c, b, a with a and c
    // available becomes c, a.
    if (!inputs.rows.empty()) {
        updateAvailableColumns(inputs);
        std::erase_if(m_selected, [this](const QString &key) {
            return std::none_of(m_available.begin(), m_available.end(), [&key](const auto &entry) {
                return entry.variable == key;
            });
        });
    }
    // Comes last so that the parent's new list is taken whole, not pruned in the same call. An
    // unchanged number means the old list was passed again, and copying it would bring back
    // columns the user has removed.
    if (inputs.selectionGeneration != m_selectionGeneration) {
        m_selectionGeneration = inputs.selectionGeneration;
        m_selected = inputs.selectedColumns;
    }
}

std::vector<QString> TableColumnSelection::removeColumn(const QString &key)
{
    m_selected = columnsWithoutFirst(m_selected, key);
    return m_selected;
}

void TableColumnSelection::updateAvailableColumns(const ColumnSelectionInputs &inputs)
{
    m_available = tableAvailableColumns(inputs.availableMetrics, inputs.rows, inputs.domain);
    if (!inputs.availableMetrics.empty() && m_selected.empty()) {
        // Takes the metrics in the order given; with three metrics all three are selected. The
        // explicit type is needed because 5 is an int and size() is not.
        const std::size_t count = std::min<std::size_t>(5, inputs.availableMetrics.size());
        for (std::size_t i = 0; i < count; ++i)
            m_selected.push_back(inputs.availableMetrics[i].variable);
    }
}

} // namespace tavrolo::query_widgets
