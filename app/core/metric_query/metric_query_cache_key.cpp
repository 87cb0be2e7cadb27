/*
 * Turns query parameters into a normalised key and the key into the JSON text used for lookup.
 * from() removes differences that must not matter, such as the order of metrics and filters, and
 * cacheKey() writes the members in a fixed order. A parameter that affects the rows has to enter
 * both, or different queries would share an entry.
 */
#include "core/metric_query/metric_query_cache_key.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tavrolo::metric_query {

namespace {
using Json = nlohmann::ordered_json;

QString filtersText(const std::optional<std::vector<widget_spec::TavroloFilter>> &filters)
{
    std::vector<std::string> maps;
    if (filters) {
        for (const widget_spec::TavroloFilter &filter : *filters)
            maps.push_back(filter.toMap().dump());
    }
    // Sorting the dumped texts makes the order in which filters were given irrelevant. Absent
    // filters and an empty list both end up as "[]".
    std::sort(maps.begin(), maps.end());
    std::string text = "[";
    for (std::size_t i = 0; i < maps.size(); ++i)
        text += (i ? "," : "") + maps[i];
    text += "]";
    return QString::fromStdString(text);
}

// An absent value becomes JSON null, which stays distinct from a present empty text. QString takes
// its own branch because the JSON library has no built-in conversion for it.
template<typename T>
Json optionalJson(const std::optional<T> &value)
{
    if (!value)
        return nullptr;
    if constexpr (std::is_same_v<T, QString>)
        return value->toStdString();
    else
        return *value;
}
} // namespace

MetricQueryCacheKey MetricQueryCacheKey::from(const MetricQueryParameters &parameters)
{
    MetricQueryCacheKey key;
    key.metrics = parameters.metrics;
    // Sorts the key's own copy, leaving the parameters as they were; a metric listed twice stays
    // listed twice.
    std::sort(key.metrics.begin(), key.metrics.end());
    key.rangeStartMs = parameters.range.start.millisecondsSinceEpoch();
    key.rangeEndMs = parameters.range.end.millisecondsSinceEpoch();
    key.filters = filtersText(parameters.filters);
    // Resolves the default here, so that none and an explicit true give the same key.
    key.performDateCombining = parameters.performDateCombining.value_or(true);
    if (parameters.rollupType)
        key.rollupType = rollupTypeName(*parameters.rollupType);
    if (parameters.rollupTimeframe)
        key.rollupTimeframe = rollupTimeframeCaseName(*parameters.rollupTimeframe);
    key.limit = parameters.limit;
    key.orderBy = parameters.orderBy;
    if (parameters.orderDirection)
        key.orderDirection = orderTypeName(*parameters.orderDirection);
    key.expandSamples = parameters.expandSamples;
    key.groupBy = parameters.groupBy;
    return key;
}

QString MetricQueryCacheKey::cacheKey() const
{
    Json metricList = Json::array();
    for (const QString &metric : metrics)
        metricList.push_back(metric.toStdString());
    // The ordered JSON type keeps insertion order, so the order of these assignments is part of
    // the text.
    Json key = Json::object();
    key["metrics"] = std::move(metricList);
    key["rangeStartMs"] = rangeStartMs;
    key["rangeEndMs"] = rangeEndMs;
    key["filters"] = filters.toStdString();
    key["performDateCombining"] = performDateCombining;
    key["rollupType"] = optionalJson(rollupType);
    key["rollupTimeframe"] = optionalJson(rollupTimeframe);
    key["limit"] = optionalJson(limit);
    key["orderBy"] = optionalJson(orderBy);
    key["orderDirection"] = optionalJson(orderDirection);
    key["expandSamples"] = expandSamples;
    key["groupBy"] = optionalJson(groupBy);
    return QString::fromStdString(key.dump());
}

} // namespace tavrolo::metric_query
