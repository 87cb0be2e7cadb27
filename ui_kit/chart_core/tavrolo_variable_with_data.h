#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/metric_statistics.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_variable.h"
#include "ui_kit/chart_core/processed_rows.h"

#include <QString>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace tavrolo::chart_core {

/// One chart series ready to draw: its definition, the raw rows it came from, the processed
/// rows (one per bucket) and the statistics of the processed values.
struct TavroloVariableWithData
{
    widget_spec::TavroloVariable variable{};
    /// Raw rows as the query gave them. They stay query rows (shared, not copied) because a
    /// series of samples has ~100,000 of them; rowToJson gives their JSON form where needed.
    metric_query::Rows data{};
    /// Processed rows: the bucket and the value under the series value key; copies share them.
    ProcessedRows seriesData{};
    std::optional<widget_spec::MetricStatistics> statistics{};
    /// For a composite series: each child's statistics under the child's series value key.
    std::optional<std::map<QString, widget_spec::MetricStatistics>> childMetricStatistics{};
    /// How many data points the producer counted (0 where it does not count).
    int dataPointCount = 0;

    [[nodiscard]] widget_spec::Json toMap() const;
    [[nodiscard]] QString toJson() const;

    /// Only the numbers of raw and processed rows, not the rows.
    [[nodiscard]] QString toString() const;

    /// Raw rows compare entry by entry; processed rows as maps (numbers by value, key order
    /// ignored).
    bool operator==(const TavroloVariableWithData &other) const;
};

std::size_t qHash(const TavroloVariableWithData &value, std::size_t seed = 0);

} // namespace tavrolo::chart_core
