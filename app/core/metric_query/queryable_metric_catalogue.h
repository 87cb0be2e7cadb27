#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrolo::metric_query {

/// The constant, ordered catalogue of queryable metrics, keyed by variable.
class QueryableMetricCatalogue final
{
public:
    explicit QueryableMetricCatalogue(std::vector<TavroloQuerableMetric> entries);

    /// The entry of a variable, or null.
    [[nodiscard]] const TavroloQuerableMetric *find(const QString &variable) const;

    [[nodiscard]] bool contains(const QString &variable) const { return find(variable); }

    [[nodiscard]] int size() const { return static_cast<int>(m_entries.size()); }

    [[nodiscard]] const std::vector<TavroloQuerableMetric> &entries() const { return m_entries; }

    [[nodiscard]] QStringList keys() const;

private:
    std::vector<TavroloQuerableMetric> m_entries;
    QHash<QString, int> m_index;
};

/// The catalogue: 315 entries in the order pickers and the agent list them.
[[nodiscard]] const QueryableMetricCatalogue &kQueryableMetrics();

/// Every variable offered to pickers: the catalogue's keys, then the tag variables (322).
[[nodiscard]] QStringList kAllQueryableVariables();

/// The entry for tags, which is not a key of the catalogue; table column pickers add it.
[[nodiscard]] const TavroloQuerableMetric &tagsQueryableMetric();

} // namespace tavrolo::metric_query
