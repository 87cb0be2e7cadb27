#pragma once

#include "common/date_time.h"
#include "core/metric_query/order_by_list.h"
#include "core/metric_query/rollup_type.h"
#include "core/widget_spec/tavrolo_filter.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::metric_query {

/// A period of a query: each range query decides how it bounds its rows by it.
struct DateRange
{
    common::DateTime start;
    common::DateTime end;
    bool operator==(const DateRange &) const = default;
};

/// Everything a metric query is asked with.
struct MetricQueryParameters
{
    QStringList metrics{};
    DateRange range{};
    std::optional<std::vector<widget_spec::TavroloFilter>> filters{};
    /// None counts as true.
    std::optional<bool> performDateCombining = true;
    std::optional<RollupType> rollupType{};
    std::optional<RollupTimeframe> rollupTimeframe{};
    std::optional<std::int64_t> limit{};
    std::optional<QString> orderBy{};
    /// None counts as descending.
    std::optional<OrderType> orderDirection = OrderType::Descending;
    bool expandSamples = true;
    /// One more variable to fetch; rows are not grouped by it.
    std::optional<QString> groupBy{};
    /// Compute afresh and store the fresh result.
    bool bypassCache = false;
};

} // namespace tavrolo::metric_query
