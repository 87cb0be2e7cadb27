/*
 * Answers questions about the metric catalogue, either with a filtered listing grouped by domain
 * or with the detail of one named metric. The arguments are validated into a plain struct before
 * the catalogue is fetched, and the catalogue is loaded on first use before either answer is
 * built. Both answers are then made without suspending, from references into the provider's lists.
 * Errors are logged at the entry point and thrown on to the caller, not turned into an answer.
 */
#include "features/agent/tools/list_metrics_tool.h"

#include "common/json_array_of.h"
#include "common/json_member.h"
#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "features/agent/tools/tool_argument_error.h"
#include "features/agent/tools/tool_arguments.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrolo::agent_tools {

namespace {

using metric_query::MetricKind;
using metric_query::TavroloQuerableMetric;
using metric_query_engine::QueryableMetricsProvider;

// The checked arguments of one call. An unset text means no filter, and so does an empty one.
struct ListMetricsArguments
{
    std::optional<QString> metric;
    std::optional<QString> domain;
    std::optional<QString> integration;
    std::optional<QString> search;
    bool onlyAvailable = true;
};

// Like every check of this tool, a filter of the wrong kind is a refusal of the arguments,
// which names the key in quotes.
std::optional<QString> optionalText(const ToolMap &arguments, const char *key)
{
    // The handler declares a QString result, though it always throws, so that it fits where
    // textMember expects a replacement text.
    return textMember(arguments, key, [key](const ToolMap &) -> QString {
        throw InvalidToolArgument(
            QStringLiteral("\"%1\" must be a string").arg(QLatin1String(key)));
    });
}

ListMetricsArguments readArguments(const ToolMap &arguments)
{
    // Comes first because the member lookups below expect an object.
    if (!arguments.is_object())
        throw InvalidToolArgument(QStringLiteral("the arguments must be an object"));
    ListMetricsArguments read{.metric = optionalText(arguments, "metric"),
                              .domain = optionalText(arguments, "domain"),
                              .integration = optionalText(arguments, "integration"),
                              .search = optionalText(arguments, "search")};
    // A null pointer here leaves the default of true. The text "false" is refused, not converted.
    const auto *onlyAvailable = common::presentJsonMember(arguments, "onlyAvailable");
    if (onlyAvailable) {
        if (!onlyAvailable->is_boolean())
            throw InvalidToolArgument(
                QStringLiteral("\"onlyAvailable\" must be a boolean (true or false)"));
        read.onlyAvailable = onlyAvailable->get<bool>();
    }
    return read;
}

// The part before the first dot, so "a.b.c" gives "a"; a name without a dot is its own domain.
QString domainOf(const QString &variable)
{
    const qsizetype dot = variable.indexOf(QLatin1Char('.'));
    return dot < 0 ? variable : variable.left(dot);
}

// Takes its list by value because it sorts it; the metric's own list keeps its order.
ToolMap textList(QStringList texts)
{
    std::ranges::sort(texts);
    return common::jsonArrayOf<ToolMap>(texts, &QString::toStdString);
}

ToolMap rollupNames(const TavroloQuerableMetric &metric)
{
    return common::jsonArrayOf<ToolMap>(metric.validRollupTypes(),
                                        [](metric_query::RollupType type) {
                                            return metric_query::rollupTypeName(type).toStdString();
                                        });
}

QString unitName(const TavroloQuerableMetric &metric)
{
    return metric_query::metricUnitName(metric_query::metricUnitFor(metric.variable, metric.kind));
}

// One metric as it appears in the listing; singleMetricDetail builds its own, larger map, so a
// field meant for both has to be added twice.
ToolMap metricEntry(const TavroloQuerableMetric &metric, const QueryableMetricsProvider &provider)
{
    // A variable that the availability map does not hold counts as having no data.
    const bool hasData = provider.availability().value(metric.variable, false);
    ToolMap entry = ToolMap::object();
    entry["variable"] = metric.variable.toStdString();
    entry["description"] = metric.description.toStdString();
    entry["hasData"] = hasData;
    // Left empty without data, which also keeps such a metric's integrations out of
    // "activeIntegrations", since listing collects them from this field.
    entry["integrations"] = hasData ? textList(metric.supportedIntegrations) : ToolMap::array();
    entry["isIntraDay"] = metric.isIntraDay;
    entry["isCategorizable"] = metric.kind == MetricKind::Dimension;
    entry["kind"] = metric_query::metricKindName(metric.kind).toStdString();
    entry["unit"] = unitName(metric).toStdString();
    entry["producedByTavrolo"] = metric.producedByTavrolo;
    entry["validRollups"] = rollupNames(metric);
    return entry;
}

// The filters are combined, so a metric has to pass each one that is set. All ignore case, but
// domain and integration must match in full while search also matches a part of the variable or
// description. Texts are not trimmed, so a lone blank is a real filter.
bool keeps(const TavroloQuerableMetric &metric, const ListMetricsArguments &arguments)
{
    if (arguments.domain && !arguments.domain->isEmpty()
        && domainOf(metric.variable).toLower() != arguments.domain->toLower())
        return false;
    if (arguments.integration && !arguments.integration->isEmpty()) {
        const QString wanted = arguments.integration->toLower();
        const bool supported =
            std::ranges::any_of(metric.supportedIntegrations, [&wanted](const QString &name) {
                return name.toLower() == wanted;
            });
        if (!supported)
            return false;
    }
    if (arguments.search && !arguments.search->isEmpty()) {
        const QString term = arguments.search->toLower();
        // Returning the result directly is right only while search is the last filter; a new one
        // belongs above it.
        return metric.variable.toLower().contains(term)
               || metric.description.toLower().contains(term);
    }
    return true;
}

ToolMap listing(const QueryableMetricsProvider &provider, const ListMetricsArguments &arguments)
{
    // The groups below hold pointers into this list, so it must not change before the entries are
    // built. Nothing in this function suspends, so no other coroutine step on this thread can
    // reload it in between.
    const auto &listed =
        arguments.onlyAvailable ? provider.availableMetrics() : provider.allMetrics();
    // Groups in the order of their first listed metric, catalogue order inside each.
    std::vector<std::pair<QString, std::vector<const TavroloQuerableMetric *>>> groups;
    for (const TavroloQuerableMetric &metric : listed) {
        if (!keeps(metric, arguments))
            continue;
        const QString domain = domainOf(metric.variable);
        // A linear search in a vector keeps the order of first appearance, which a sorted map
        // would lose. Domains that differ in case form separate groups, although the domain filter
        // ignores case.
        auto group =
            std::ranges::find_if(groups, [&domain](const auto &g) { return g.first == domain; });
        if (group == groups.end()) {
            groups.emplace_back(domain, std::vector<const TavroloQuerableMetric *>{});
            group = std::prev(groups.end());
        }
        group->second.push_back(&metric);
    }
    ToolMap domains = ToolMap::object();
    std::int64_t totalAvailable = 0;
    std::int64_t totalMetrics = 0;
    // The set drops duplicates and gives the names in sorted order.
    std::set<QString> activeIntegrations;
    for (const auto &[domain, metrics] : groups) {
        ToolMap entries = ToolMap::array();
        for (const TavroloQuerableMetric *metric : metrics) {
            ToolMap entry = metricEntry(*metric, provider);
            for (const auto &integration : entry["integrations"])
                activeIntegrations.insert(QString::fromStdString(integration.get<std::string>()));
            entries.push_back(std::move(entry));
        }
        // Counts the domain in the whole catalogue, whatever the filters. If 2 of a domain's 5
        // metrics pass, it shows "available" 2 and "total" 5. A domain with no listed metric has
        // no group, so it adds nothing to "totalMetrics".
        const auto total = std::ranges::count_if(provider.allMetrics(), [&domain](const auto &m) {
            return domainOf(m.variable) == domain;
        });
        const auto available = static_cast<std::int64_t>(metrics.size());
        totalAvailable += available;
        totalMetrics += total;
        domains[domain.toStdString()] = {
            {"metrics", std::move(entries)}, {"available", available}, {"total", total}};
    }
    return {{"domains", std::move(domains)},
            {"totalAvailable", totalAvailable},
            {"totalMetrics", totalMetrics},
            {"activeIntegrations",
             common::jsonArrayOf<ToolMap>(activeIntegrations, &QString::toStdString)}};
}

std::shared_ptr<QueryableMetricsProvider> catalogue(runtime::ServiceRegistry &registry)
{
    auto provider = registry.tryFind<QueryableMetricsProvider>();
    if (!provider)
        throw std::runtime_error("the metric catalogue is not available");
    return provider;
}

// Holds the provider by shared pointer so that it stays alive while the catalogue loads.
QCoro::Task<ToolMap> listMetrics(std::shared_ptr<QueryableMetricsProvider> provider,
                                 ListMetricsArguments arguments)
{
    // Must come before any lookup, as both answers read the provider's lists directly.
    if (!provider->isLoaded())
        co_await provider->initialize();
    const QString metric = arguments.metric.value_or(QString()).trimmed();
    // A metric name takes precedence and the other filters are then ignored. A name of blanks only
    // falls through to the listing.
    if (!metric.isEmpty())
        co_return singleMetricDetail(*provider, metric);
    co_return listing(*provider, arguments);
}

} // namespace

ToolMap singleMetricDetail(const QueryableMetricsProvider &provider, const QString &name)
{
    const auto &all = provider.allMetrics();
    // The comparison is case-sensitive, unlike the filters of the listing.
    const auto found =
        std::ranges::find_if(all, [&name](const auto &metric) { return metric.variable == name; });
    if (found == all.end()) {
        // An unknown name is a normal answer, not an error, and its message points the assistant
        // to the listing.
        return {{"found", false},
                {"metric", name.toStdString()},
                {"message",
                 QString(QStringLiteral("No metric named \"") + name
                         + QStringLiteral("\" exists. Call list_metrics without a metric arg to "
                                          "discover available keys."))
                     .toStdString()}};
    }
    const TavroloQuerableMetric &metric = *found;
    const auto unit = metric_query::metricUnitFor(metric.variable, metric.kind);
    ToolMap detail = ToolMap::object();
    detail["variable"] = metric.variable.toStdString();
    detail["description"] = metric.description.toStdString();
    detail["kind"] = metric_query::metricKindName(metric.kind).toStdString();
    detail["unit"] = metric_query::metricUnitName(unit).toStdString();
    detail["unitSymbol"] = metric_query::metricUnitSymbol(unit).toStdString();
    detail["isIntraDay"] = metric.isIntraDay;
    detail["isCategorizable"] = metric.kind == MetricKind::Dimension;
    detail["producedByTavrolo"] = metric.producedByTavrolo;
    detail["hasData"] = provider.availability().value(metric.variable, false);
    // Given even when "hasData" is false, where the listing would show an empty array.
    detail["integrations"] = textList(metric.supportedIntegrations);
    detail["validRollups"] = rollupNames(metric);
    // The key is left out when there are no child metrics, so readers must not rely on it.
    if (!metric.childMetrics.isEmpty())
        detail["childMetrics"] =
            common::jsonArrayOf<ToolMap>(metric.childMetrics, &QString::toStdString);
    return {{"found", true}, {"metric", std::move(detail)}};
}

QCoro::Task<ToolMap> listMetricsTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    try {
        ListMetricsArguments read = readArguments(arguments);
        // The arguments are read before the catalogue is looked up, so a bad argument is reported
        // even when there is no catalogue. Awaiting inside the try block brings failures of the
        // load to the handler below.
        co_return co_await listMetrics(catalogue(registry), std::move(read));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error in listMetricsTool"),
                                   runtime::errorMessage());
        throw;
    }
}

} // namespace tavrolo::agent_tools
