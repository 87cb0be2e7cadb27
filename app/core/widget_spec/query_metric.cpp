/*
 * Reads one metric of a query from its JSON map, writes it back and hashes it. MetricsQueryData
 * calls these functions for the items of its metrics list, and they in turn call those of the
 * filters and the time range. Absent texts become empty strings, while an error noted by the field
 * reader rejects the whole metric.
 */
#include "core/widget_spec/query_metric.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"
#include "core/widget_spec/json_lists.h"

#include <QHashFunctions>

namespace tavrolo::widget_spec {

ReadResult<QueryMetric> QueryMetric::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader fields(map);
    // An absent calculation and an unrecognised one both end as Sum. The fallback handed to
    // attemptToParseEnum() is what allows its optional result to be dereferenced.
    const Json *calculation = fields.find("calculationType");
    QueryMetric metric{
        .key = fields.text("key").value_or(QString()),
        .metric = fields.text("metric").value_or(QString()),
        .name = fields.text("name").value_or(QString()),
        .calculationType =
            calculation == nullptr
                ? CalculationType::Sum
                : *attemptToParseEnum(*calculation, std::optional(CalculationType::Sum)),
        .filters = fields.mapList<TavroloFilter>("filters", TavroloFilter::fromMap, maxFilterCount),
        .timeRange = fields.map<TavroloTimeRange>("timeRange", TavroloTimeRange::fromMap),
    };
    // Errors from the nested filters and time range arrive here too, so no metric may be returned
    // before this check.
    if (fields.failure())
        return common::Failure{*fields.failure()};
    return metric;
}

Json QueryMetric::toMap() const
{
    Json map = Json::object();
    map["key"] = key.toStdString();
    map["metric"] = metric.toStdString();
    map["name"] = name.toStdString();
    map["calculationType"] = std::string(enumName(calculationType));
    // The filters key is written even for an empty list, timeRange only when the metric has a
    // range of its own.
    map["filters"] = toMapList(filters);
    if (timeRange)
        map["timeRange"] = timeRange->toMap();
    return map;
}

std::size_t qHash(const QueryMetric &metric, std::size_t seed)
{
    using internal::hashCombine;
    seed = hashCombine(seed, qHash(metric.key));
    seed = hashCombine(seed, qHash(metric.metric));
    seed = hashCombine(seed, qHash(metric.name));
    seed = hashCombine(seed, std::size_t(metric.calculationType));
    for (const TavroloFilter &filter : metric.filters)
        seed = hashCombine(seed, qHash(filter));
    return hashCombine(seed, metric.timeRange ? qHash(*metric.timeRange) : 0);
}

} // namespace tavrolo::widget_spec
