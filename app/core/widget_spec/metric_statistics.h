#pragma once

#include "common/date_time.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrolo::widget_spec {

/// Average, minimum and maximum of a series' values, with the dates of the rows that first held
/// the extremes.
struct MetricStatistics
{
    double average = 0.0;
    double min = 0.0;
    double max = 0.0;
    std::optional<common::DateTime> minDate{};
    std::optional<common::DateTime> maxDate{};

    /// Zero average, minimum and maximum, no dates.
    [[nodiscard]] static MetricStatistics empty() { return {}; }

    /// Statistics of the finite numbers rows hold under key; a map under key contributes each of
    /// its values. A row's date comes from "date", "timestamp", "time" or "datetime" (ISO 8601
    /// text or epoch milliseconds). Nothing countable gives empty().
    [[nodiscard]] static MetricStatistics fromData(const std::vector<Json> &rows,
                                                   std::string_view key);

    /// Dates as ISO 8601 text ("Z" for UTC ones) or null.
    [[nodiscard]] Json toMap() const;

    [[nodiscard]] QString toString() const;

    bool operator==(const MetricStatistics &) const = default;
};

std::size_t qHash(const MetricStatistics &statistics, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
