#pragma once

#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::widget_spec {

/// One metric fetched by a metrics query; a chart series names it by its key.
struct QueryMetric
{
    /// The series key this metric feeds.
    QString key{};
    /// The metric variable, domain.metric.
    QString metric{};
    QString name{};
    CalculationType calculationType = CalculationType::Sum;
    std::vector<TavroloFilter> filters{};
    /// Overrides the data source's range for this metric.
    std::optional<TavroloTimeRange> timeRange{};

    /// Fails on a field of another JSON type, more than maxFilterCount filters, and errors of the
    /// filter and time range readers.
    [[nodiscard]] static ReadResult<QueryMetric> fromMap(const Json &map);
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] QueryMetric copyWith(Change &&change) const
    {
        QueryMetric copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const QueryMetric &) const = default;
};

std::size_t qHash(const QueryMetric &metric, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
