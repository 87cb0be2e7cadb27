#pragma once

#include "core/metric_query/metric_query_parameters.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tavrolo::metric_query {

/// The identity of a metric query: two queries share cache entries exactly when their key
/// texts are equal. Variable order does not matter; filter ids do.
struct MetricQueryCacheKey
{
    QStringList metrics;
    std::int64_t rangeStartMs = 0;
    std::int64_t rangeEndMs = 0;
    /// JSON text of the filters' map forms, sorted by each map's JSON text.
    QString filters;
    bool performDateCombining = true;
    std::optional<QString> rollupType;
    std::optional<QString> rollupTimeframe;
    std::optional<std::int64_t> limit;
    std::optional<QString> orderBy;
    std::optional<QString> orderDirection;
    bool expandSamples = true;
    std::optional<QString> groupBy;

    /// The key of a query; bypassCache takes no part.
    [[nodiscard]] static MetricQueryCacheKey from(const MetricQueryParameters &parameters);

    /// Compact JSON of the twelve members in declaration order, absent values as null.
    [[nodiscard]] QString cacheKey() const;
};

} // namespace tavrolo::metric_query
