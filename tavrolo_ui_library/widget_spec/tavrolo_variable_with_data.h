#pragma once

#include "tavrolo_ui_library/widget_spec/metric_statistics.h"
#include "tavrolo_ui_library/widget_spec/model_read_error.h"
#include "tavrolo_ui_library/widget_spec/tavrolo_variable.h"

#include <QString>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace tavrolo::widget_spec {

/// One chart series ready to draw: its definition, the raw rows it came from, the processed
/// rows (one per bucket) and the statistics of the processed values.
struct TavroloVariableWithData
{
    TavroloVariable variable{};
    /// Raw rows (JSON objects); date-times in them are ISO 8601 text or epoch milliseconds.
    std::vector<Json> data{};
    /// Processed rows: the bucket and the value under the series value key.
    std::vector<Json> seriesData{};
    std::optional<MetricStatistics> statistics{};
    /// For a composite series: each child's statistics under the child's series value key.
    std::optional<std::map<QString, MetricStatistics>> childMetricStatistics{};
    /// How many data points the producer counted (0 where it does not count).
    int dataPointCount = 0;

    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;

    /// Only the numbers of raw and processed rows, not the rows.
    [[nodiscard]] QString toString() const;

    /// Rows compare as maps by their entries (numbers by value, key order ignored).
    bool operator==(const TavroloVariableWithData &other) const;
};

std::size_t qHash(const TavroloVariableWithData &value, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
