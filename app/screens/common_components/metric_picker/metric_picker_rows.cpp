/*
 * Contains the pickers' list logic as functions without state of their own: choosing the offered
 * metrics, filtering and sorting them, grouping them into rows and moving a highlight. Rows refer
 * to metrics by index into the filtered list, so rows, order and list have to come from the same
 * filtering.
 */
#include "screens/common_components/metric_picker/metric_picker_rows.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "core/metric_query_engine/query_variables.h"

#include <algorithm>

namespace tavrolo::metric_picker {
namespace {

// The position is shared by reference between the groups, so highlight positions run on without a
// gap from one group to the next, while metricIndex keeps the place in the filtered list.
void appendGroupRows(std::vector<PickerRow> &rows,
                     const std::vector<TavroloQuerableMetric> &filtered,
                     MetricGroup group,
                     int &position)
{
    for (int i = 0; i < static_cast<int>(filtered.size()); ++i) {
        const TavroloQuerableMetric &metric = filtered[static_cast<std::size_t>(i)];
        if (metricGroupOf(metric.variable) != group)
            continue;
        PickerRow row;
        row.metricIndex = i;
        row.highlightPosition = position++;
        row.showBadge = group == MetricGroup::AllSources && metric.producedByTavrolo;
        rows.push_back(row);
    }
}

} // namespace

// Custom metrics are tested first, since "custom.my_load" has two parts and would otherwise land
// in All Sources. "training.distance" has two parts and goes there, "garmin.training.distance" has
// three and goes to By Integration. A name without a dot, such as "tags", has no group and gets no
// row, so there can be fewer metric rows than filtered metrics.
std::optional<MetricGroup> metricGroupOf(const QString &variable)
{
    if (metric_query_engine::isCustomMetric(variable))
        return MetricGroup::ByIntegration;
    const qsizetype parts = variable.count(u'.') + 1;
    if (parts == 2)
        return MetricGroup::AllSources;
    if (parts >= 3)
        return MetricGroup::ByIntegration;
    return std::nullopt;
}

std::vector<TavroloQuerableMetric>
filterMetricsBySubstring(const std::vector<TavroloQuerableMetric> &metrics, const QString &query)
{
    std::vector<TavroloQuerableMetric> filtered;
    for (const TavroloQuerableMetric &metric : metrics) {
        // An empty query is contained in every string, so it keeps the whole list.
        if (metric.variable.contains(query, Qt::CaseInsensitive)
            || metric.description.contains(query, Qt::CaseInsensitive))
            filtered.push_back(metric);
    }
    // Sorting compares the variables case-sensitively; metrics with equal variables keep their
    // incoming order.
    std::stable_sort(filtered.begin(), filtered.end(), [](const auto &a, const auto &b) {
        return a.variable < b.variable;
    });
    return filtered;
}

std::vector<PickerRow> buildPickerRows(const std::vector<TavroloQuerableMetric> &filtered)
{
    std::vector<PickerRow> rows;
    int position = 0;
    PickerRow allSources{PickerRowKind::Header,
                         QStringLiteral("All Sources"),
                         QStringLiteral("Metrics from all integrations")};
    rows.push_back(allSources);
    appendGroupRows(rows, filtered, MetricGroup::AllSources, position);
    // A header is added before it is known whether its group has metrics, and taken out again if
    // nothing followed it.
    if (rows.size() == 1)
        rows.clear();
    // Tells the second header whether the first group stands above it.
    const bool firstShown = !rows.empty();
    const std::size_t headerAt = rows.size();
    rows.push_back({PickerRowKind::Header, QStringLiteral("By Integration"), {}, firstShown});
    appendGroupRows(rows, filtered, MetricGroup::ByIntegration, position);
    if (rows.size() == headerAt + 1)
        rows.pop_back();
    return rows;
}

// Maps display positions to filtered indexes. If the filtered list is "garmin.training.distance"
// (0) and "sleep.score" (1), the second is shown first because All Sources leads, and the order is
// {1, 0}.
std::vector<int> displayedMetricOrder(const std::vector<PickerRow> &rows)
{
    std::vector<int> order;
    for (const PickerRow &row : rows) {
        if (row.kind == PickerRowKind::Metric)
            order.push_back(row.metricIndex);
    }
    return order;
}

int moveHighlight(int highlight, int metricRowCount, HighlightMove move)
{
    // Also keeps the modulo below from dividing by zero.
    if (metricRowCount <= 0)
        return move == HighlightMove::Down ? highlight : -1;
    // Starting from -1, no highlight, Down gives 0. With three rows, Down from 2 wraps to 0, and
    // Up from 0 or -1 goes to 2.
    if (move == HighlightMove::Down)
        return (highlight + 1) % metricRowCount;
    return highlight > 0 ? highlight - 1 : metricRowCount - 1;
}

// The result follows the order of the keys, not of the metrics, and keys without a matching metric
// are skipped.
std::vector<TavroloQuerableMetric>
resolveRecentMetrics(const QStringList &keys, const std::vector<TavroloQuerableMetric> &metrics)
{
    std::vector<TavroloQuerableMetric> resolved;
    for (const QString &key : keys) {
        const auto found = std::find_if(
            metrics.begin(), metrics.end(), [&key](const auto &m) { return m.variable == key; });
        if (found != metrics.end())
            resolved.push_back(*found);
    }
    return resolved;
}

// Falls back step by step: the available metrics, then all loaded ones, then the built-in
// catalogue. An empty list counts the same as a null pointer, so the picker still has something to
// offer before data is loaded.
std::vector<TavroloQuerableMetric>
offeredMetrics(const std::vector<TavroloQuerableMetric> *available,
               const std::vector<TavroloQuerableMetric> *loaded)
{
    if (available && !available->empty())
        return *available;
    if (loaded && !loaded->empty())
        return *loaded;
    return metric_query::kQueryableMetrics().entries();
}

std::vector<TavroloQuerableMetric>
metricsOfIntegration(const std::vector<TavroloQuerableMetric> &catalogue,
                     const QString &integration)
{
    std::vector<TavroloQuerableMetric> supported;
    std::copy_if(
        catalogue.begin(),
        catalogue.end(),
        std::back_inserter(supported),
        [&integration](const auto &m) { return m.supportedIntegrations.contains(integration); });
    return supported;
}

// No value means that the selected metric is not in the filtered list, which leaves the caller to
// use another offset.
std::optional<int> selectedScrollOffset(const std::vector<TavroloQuerableMetric> &filtered,
                                        const QString &selectedVariable)
{
    for (std::size_t i = 0; i < filtered.size(); ++i) {
        if (filtered[i].variable == selectedVariable)
            return static_cast<int>(i) * kPickerRowHeight;
    }
    return std::nullopt;
}

std::optional<QRectF>
infoIconBox(const QRectF &rowRect, bool narrowWindow, const QString &description)
{
    if (!narrowWindow || description.isEmpty())
        return std::nullopt;
    // Inside the tile's right padding (8 on a narrow window), vertically centred.
    constexpr double size = 16.0;
    constexpr double rightInset = 4.0 + 8.0;
    // For a row from 0 to 300 across and 40 high, the icon starts at 300 - 12 - 16 = 272 and at 20
    // - 8 = 12 from the top.
    return QRectF(rowRect.right() - rightInset - size, rowRect.center().y() - size / 2, size, size);
}

} // namespace tavrolo::metric_picker
