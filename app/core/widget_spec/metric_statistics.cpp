/*
 * Boils the rows of a series down to an average, the extremes and their dates in one pass.
 * fromData() picks the values under the key and feeds them to an Accumulator, which drops what is
 * not a finite number and keeps the running figures. The remaining functions write the result as
 * JSON or text and hash it in step with the defaulted equality.
 */
#include "core/widget_spec/metric_statistics.h"

#include "core/widget_spec/internal/date_reading.h"
#include "core/widget_spec/internal/json_values.h"

#include <cmath>
#include <functional>
#include <limits>

namespace tavrolo::widget_spec {

namespace {

using common::DateTime;

struct Accumulator
{
    double sum = 0.0;
    std::size_t count = 0;
    // Starting at the infinities makes the first finite value both the smallest and the largest.
    double smallest = std::numeric_limits<double>::infinity();
    double largest = -std::numeric_limits<double>::infinity();
    std::optional<DateTime> smallestDate;
    std::optional<DateTime> largestDate;

    // The row's date is only looked up when a value becomes an extreme.
    void add(const Json &candidate, const Json &row)
    {
        // Text, booleans, null and nested containers are skipped without being counted, so they do
        // not pull the average down.
        if (!candidate.is_number())
            return;
        const double value = candidate.get<double>();
        if (!std::isfinite(value))
            return;
        sum += value;
        ++count;
        // The strict comparison keeps the earlier row on a tie: for 5, 3, 3 the minimum's date is
        // that of the second row.
        if (value < smallest) {
            smallest = value;
            smallestDate = internal::readRowDate(row);
        }
        // Not an else branch, because the first value has to set both extremes.
        if (value > largest) {
            largest = value;
            largestDate = internal::readRowDate(row);
        }
    }
};

QString dateText(const std::optional<DateTime> &date)
{
    return date ? date->toIso8601String() : QStringLiteral("null");
}

Json dateJson(const std::optional<DateTime> &date)
{
    return date ? Json(date->toIso8601String().toStdString()) : Json(nullptr);
}

std::size_t hashReal(double value)
{
    // 0.0 and -0.0 compare equal, so both must hash as 0.0.
    return std::hash<double>{}(value == 0.0 ? 0.0 : value);
}

} // namespace

MetricStatistics MetricStatistics::fromData(const std::vector<Json> &rows, std::string_view key)
{
    Accumulator accumulator;
    for (const Json &row : rows) {
        if (!row.is_object())
            continue;
        const auto value = row.find(key);
        if (value == row.end())
            continue;
        // Only one level is opened: {"a": 4, "b": {"c": 9}} contributes 4 alone. All children
        // share the date of their row.
        if (value->is_object()) {
            for (const auto &[childKey, childValue] : value->items())
                accumulator.add(childValue, row);
        } else {
            accumulator.add(*value, row);
        }
    }
    // Without this return the average would be 0/0 and the extremes infinite.
    if (accumulator.count == 0)
        return empty();
    // The values are positional, so their order has to follow the member declarations.
    return {accumulator.sum / double(accumulator.count),
            accumulator.smallest,
            accumulator.largest,
            accumulator.smallestDate,
            accumulator.largestDate};
}

Json MetricStatistics::toMap() const
{
    Json map = Json::object();
    map["average"] = average;
    map["min"] = min;
    map["max"] = max;
    map["minDate"] = dateJson(minDate);
    map["maxDate"] = dateJson(maxDate);
    return map;
}

QString MetricStatistics::toString() const
{
    return QStringLiteral("MetricStatistics(average: %1, min: %2, max: %3, minDate: %4, "
                          "maxDate: %5)")
        .arg(average)
        .arg(min)
        .arg(max)
        .arg(dateText(minDate), dateText(maxDate));
}

std::size_t qHash(const MetricStatistics &statistics, std::size_t seed)
{
    using internal::hashCombine;
    auto dateHash = [](const std::optional<DateTime> &date) {
        return date ? common::qHash(*date) : std::size_t(0xda7e);
    };
    seed = hashCombine(seed, hashReal(statistics.average));
    seed = hashCombine(seed, hashReal(statistics.min));
    seed = hashCombine(seed, hashReal(statistics.max));
    seed = hashCombine(seed, dateHash(statistics.minDate));
    return hashCombine(seed, dateHash(statistics.maxDate));
}

} // namespace tavrolo::widget_spec
