/*
 * Converts a metrics query between its JSON map and the struct, and hashes it. fromMap() passes
 * one FieldReader over the keys and hands metrics, filters and the time range to their own
 * readers; an error stays in the field reader until it is asked for at the end. toMap() mirrors
 * the same keys and adds a "type" that reading does not look at.
 */
#include "core/widget_spec/metrics_query_data.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"
#include "core/widget_spec/json_lists.h"

#include <QHashFunctions>

namespace tavrolo::widget_spec {

ReadResult<MetricsQueryData> MetricsQueryData::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader fields(map);
    // Fetched as raw JSON instead of text, so that an unrecognised strategy can leave the field
    // empty.
    const Json *strategy = fields.find("sourceMergeStrategy");
    MetricsQueryData data{
        .dataset = fields.text("dataset"),
        .metrics = fields.mapList<QueryMetric>("metrics", QueryMetric::fromMap, maxMetricCount),
        .filters = fields.mapList<TavroloFilter>("filters", TavroloFilter::fromMap, maxFilterCount),
        .timeRange = fields.map<TavroloTimeRange>("timeRange", TavroloTimeRange::fromMap),
        .sourceMergeStrategy =
            strategy == nullptr ? std::nullopt : attemptToParseEnum<SourceMergeStrategy>(*strategy),
        .fillMissingPoints = fields.boolean("fillMissingPoints").value_or(false),
        .includeTags = fields.boolean("includeTags").value_or(false),
    };
    // Asked once, after the last read; data must not be returned before this, since a failed read
    // shows up only here.
    if (fields.failure())
        return common::Failure{*fields.failure()};
    return data;
}

Json MetricsQueryData::toMap() const
{
    Json map = Json::object();
    map["type"] = "metricsQuery";
    if (dataset)
        map["dataset"] = dataset->toStdString();
    // Lists are written even when empty, as [], while unset optionals leave no key.
    map["metrics"] = toMapList(metrics);
    map["filters"] = toMapList(filters);
    if (timeRange)
        map["timeRange"] = timeRange->toMap();
    if (sourceMergeStrategy)
        map["sourceMergeStrategy"] = std::string(enumName(*sourceMergeStrategy));
    map["fillMissingPoints"] = fillMissingPoints;
    map["includeTags"] = includeTags;
    return map;
}

std::size_t qHash(const MetricsQueryData &data, std::size_t seed)
{
    using internal::hashCombine;
    seed = hashCombine(seed, data.dataset ? qHash(*data.dataset) : 0);
    for (const QueryMetric &metric : data.metrics)
        seed = hashCombine(seed, qHash(metric));
    for (const TavroloFilter &filter : data.filters)
        seed = hashCombine(seed, qHash(filter));
    seed = hashCombine(seed, data.timeRange ? qHash(*data.timeRange) : 0);
    // Adding 1 keeps Raw, whose value is 0, apart from no strategy: none gives 0, Raw 1 and Merge
    // 2.
    seed = hashCombine(seed,
                       data.sourceMergeStrategy ? std::size_t(*data.sourceMergeStrategy) + 1 : 0);
    seed = hashCombine(seed, std::size_t(data.fillMissingPoints));
    return hashCombine(seed, std::size_t(data.includeTags));
}

} // namespace tavrolo::widget_spec
