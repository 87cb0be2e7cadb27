/*
 * Builds inputs for processVariableData and reads buckets and values back out of its result, so
 * that a test can state a case in a few lines. A test makes a variable and perhaps a range, joins
 * them with inputOf, runs processed and then picks entries by key from the series rows.
 */
#pragma once

#include "ui_kit/chart_core/series_data_processor.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::chart_core::series_test {

using common::DateTime;
using metric_query::Row;
using metric_query::Rows;
using widget_spec::CalculationType;
using widget_spec::Json;
using widget_spec::TavroloVariable;
using widget_spec::XAxisType;

inline TavroloVariable seriesOf(const char *metric, CalculationType type = CalculationType::Sum)
{
    TavroloVariable variable;
    variable.key = QStringLiteral("s1");
    variable.metric = QString::fromUtf8(metric);
    variable.calculationType = type;
    return variable;
}

inline widget_spec::TavroloTimeRange rangeOf(const DateTime &start, const DateTime &end)
{
    return widget_spec::TavroloTimeRange{.start = start, .end = end};
}

// Without a range the time range stays unset. The fill flag goes to both the input and the graph
// configuration, so the two settings always agree in an input built here.
inline SeriesDataInput inputOf(XAxisType axis,
                               TavroloVariable variable,
                               Rows rows,
                               std::optional<widget_spec::TavroloTimeRange> range = std::nullopt,
                               bool fill = false)
{
    SeriesDataInput input;
    input.fillMissingPoints = fill;
    input.graphConfig.xAxisType = axis;
    input.graphConfig.timeRange = std::move(range);
    input.graphConfig.showMissingPoints = fill;
    input.rawData = std::move(rows);
    input.variable = std::move(variable);
    return input;
}

// A processing error is recorded as a non-fatal failure with its message, and the test goes on
// with a default result, so its later checks may fail as well.
inline chart_core::TavroloVariableWithData processed(SeriesDataInput input)
{
    auto result = processVariableData(std::move(input));
    if (!result) {
        ADD_FAILURE() << result.error().message.toStdString();
        return {};
    }
    return std::move(*result);
}

/// The local date-time of a bucket entry written as epoch milliseconds.
inline DateTime bucketOf(const Json &row, const char *key)
{
    // at() throws when the key is missing, so a wrong bucket key fails the test instead of reading
    // as the epoch.
    return DateTime::fromMillisecondsSinceEpoch(row.at(key).get<std::int64_t>());
}

inline std::vector<DateTime> bucketsOf(const std::vector<Json> &rows, const char *key)
{
    std::vector<DateTime> buckets;
    for (const Json &row : rows)
        buckets.push_back(bucketOf(row, key));
    return buckets;
}

// Nulls are kept as entries, so an empty point still takes its place in the list.
inline std::vector<Json> valuesOf(const std::vector<Json> &rows, const char *key)
{
    std::vector<Json> values;
    for (const Json &row : rows)
        values.push_back(row.at(key));
    return values;
}

} // namespace tavrolo::chart_core::series_test
