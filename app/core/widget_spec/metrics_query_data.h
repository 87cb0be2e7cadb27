#pragma once

#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/query_metric.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrolo::widget_spec {

/// Carried with a metrics query and written back; nothing acts on it yet.
enum class SourceMergeStrategy { Raw, Merge, Sum };

template<>
struct EnumInfo<SourceMergeStrategy> : EnumNames<"SourceMergeStrategy", "raw", "merge", "sum">
{};

/// A data source of metrics fetched by the metric query engine.
struct MetricsQueryData
{
    /// A metrics query read from outside holds at most this many metrics.
    static constexpr std::size_t maxMetricCount = 64;

    /// The row domain of table widgets ("training", "sleep").
    std::optional<QString> dataset{};
    std::vector<QueryMetric> metrics{};
    std::vector<TavroloFilter> filters{};
    std::optional<TavroloTimeRange> timeRange{};
    /// None also for an unrecognised name.
    std::optional<SourceMergeStrategy> sourceMergeStrategy{};
    bool fillMissingPoints = false;
    bool includeTags = false;

    /// Reads the map whatever its "type"; fails on a field of another JSON type, on more than
    /// maxMetricCount metrics or maxFilterCount filters, and on errors of the nested readers.
    [[nodiscard]] static ReadResult<MetricsQueryData> fromMap(const Json &map);
    /// "type" is always "metricsQuery"; optional keys only when set.
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] MetricsQueryData copyWith(Change &&change) const
    {
        MetricsQueryData copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const MetricsQueryData &) const = default;
};

std::size_t qHash(const MetricsQueryData &data, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
