#include "core/metric_query_engine/tavrolo_metric_query.h"

#include "core/metric_query/apply_filter.h"
#include "core/metric_query/compute_with_fallback.h"
#include "core/metric_query/metric_query_cache.h"
#include "core/metric_query/metric_query_cache_key.h"
#include "core/metric_query/post_process.h"
#include "core/metric_query/tag_enrichment.h"
#include "core/metric_query_engine/query_variables.h"
#include "core/metric_query_engine/wellness_rows.h"
#include "data/database/tavrolo_database.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "tavrolo_ui_library/widget_spec/metric_domain.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace tavrolo::metric_query_engine {

using metric_query::MetricQueryCache;
using metric_query::MetricQueryCacheKey;
using metric_query::Value;
using widget_spec::TavroloFilter;

namespace {

const QString localOnlyTag = QStringLiteral("local-only");

/// Domains fetched by the source of another name ("body" values come from Apple Health).
QString sourceTagOfDomain(const QString &domain)
{
    return domain == QLatin1String("body") ? QStringLiteral("apple_health") : domain;
}

template<typename T>
std::shared_ptr<T> findOptional(runtime::ServiceRegistry &registry, const QString &tag = {})
{
    return registry.isRegistered<T>(tag) ? registry.find<T>(tag) : nullptr;
}

template<typename T>
std::shared_ptr<T> findPreferringLocalOnly(runtime::ServiceRegistry &registry)
{
    if (auto local = findOptional<T>(registry, localOnlyTag))
        return local;
    return findOptional<T>(registry);
}

std::shared_ptr<MetricDomainSource> sourceForDomain(runtime::ServiceRegistry &registry,
                                                    const QString &domain)
{
    return findOptional<MetricDomainSource>(registry, sourceTagOfDomain(domain));
}

void appendUnique(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list.append(text);
}

QCoro::Task<std::vector<FetchedItem>> fetchFromSource(std::shared_ptr<MetricDomainSource> source,
                                                      DomainFetchRequest request)
{
    co_return co_await source->fetch(std::move(request));
}

QCoro::Task<std::vector<FetchedItem>>
fetchManualInput(std::shared_ptr<CustomMetricProvider> provider, DateRange range, QStringList names)
{
    co_return co_await provider->manualInputValuesForRange(range, std::move(names));
}

QCoro::Task<std::vector<FetchedItem>>
fetchWellness(std::shared_ptr<ReadinessSource> source, QStringList variables, DateRange range)
{
    co_return co_await queryWellnessMetrics(source.get(), std::move(variables), range);
}

QCoro::Task<std::vector<FetchedItem>>
fetchOptimalHrZone(std::shared_ptr<OptimalHrZoneSource> source, QString sport, DateRange range)
{
    std::vector<FetchedItem> items;
    if (!source)
        co_return items;
    std::exception_ptr failure;
    try {
        std::vector<Row> rows =
            co_await source->getOptimalHrZoneForSport(sport, range.start, range.end);
        for (auto &row : rows) {
            // The row answers the sport filter that asked for it; under "type" alone the
            // "training.type" filter would drop it again.
            if (!row.contains(u"training.type"))
                row.set(QStringLiteral("training.type"), sport);
            items.emplace_back(std::move(row));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const runtime::ErrorDescription error = runtime::describeError(failure);
        logging::getLogger().error(QStringLiteral("Failed to query optimal HR zone metric"),
                                   error.type + QStringLiteral(": ") + error.message,
                                   QString());
        items.clear();
    }
    co_return items;
}

/// Custom metrics the query asks for, and what they add to the fetch.
struct CustomMetricPlan
{
    std::vector<CustomMetricDefinition> definitions;
    QStringList manualInputNames;
};

QCoro::Task<CustomMetricPlan> planCustomMetrics(std::shared_ptr<CustomMetricProvider> provider,
                                                QStringList *variables,
                                                QStringList *domains)
{
    CustomMetricPlan plan;
    if (provider)
        plan.definitions = co_await provider->loadCustomMetrics();
    const auto definitionNamed = [&plan](const QString &name) -> const CustomMetricDefinition * {
        const auto found = std::find_if(plan.definitions.begin(),
                                        plan.definitions.end(),
                                        [&name](const auto &d) { return d.name == name; });
        return found == plan.definitions.end() ? nullptr : &*found;
    };

    QStringList customVariables;
    for (const QString &variable : std::as_const(*variables))
        if (variable.contains(QLatin1String("custom")))
            customVariables.append(variable);

    QStringList missing;
    std::vector<const CustomMetricDefinition *> calculated;
    for (const QString &variable : std::as_const(customVariables)) {
        const CustomMetricDefinition *definition = definitionNamed(variable);
        if (!definition)
            missing.append(variable);
        else if (definition->type == CustomMetricType::Calculation)
            calculated.push_back(definition);
    }
    if (!missing.isEmpty())
        logging::getLogger().warning(
            QStringLiteral("tavroloMetricQuery: no CustomMetric defined for id(s): ")
            + missing.join(QStringLiteral(", ")) + QStringLiteral(", skipping those names"));

    for (const CustomMetricDefinition *definition : calculated) {
        for (const QString &dependency : provider->extractVariables(definition->expression)) {
            variables->append(dependency);
            appendUnique(*domains, widget_spec::getDomainTypeStringFromMetric(dependency));
        }
    }
    domains->removeIf(
        [](const QString &domain) { return domain.contains(QLatin1String("custom")); });

    for (const auto &definition : plan.definitions)
        if (definition.type == CustomMetricType::ManualInput
            && customVariables.contains(definition.name))
            plan.manualInputNames.append(definition.name);

    // Script metrics: walk the scripts' used metrics; other custom metrics they read are walked
    // in turn, anything else is fetched.
    if (!provider)
        co_return plan;
    const std::vector<CustomScriptInfo> scripts = co_await provider->loadScripts();
    QStringList work;
    for (const QString &variable : std::as_const(*variables))
        if (isCustomMetric(variable))
            work.append(variable);
    QSet<QString> visited;
    while (!work.isEmpty()) {
        const QString name = work.takeFirst();
        if (visited.contains(name))
            continue;
        visited.insert(name);
        const CustomMetricDefinition *definition = definitionNamed(name);
        if (!definition || definition->type != CustomMetricType::Script || !definition->scriptId)
            continue;
        const auto script =
            std::find_if(scripts.begin(), scripts.end(), [definition](const auto &s) {
                return s.id == *definition->scriptId;
            });
        if (script == scripts.end())
            continue;
        for (const QString &used : script->usedMetrics) {
            if (isCustomMetric(used)) {
                work.append(used);
                continue;
            }
            variables->append(used);
            const QStringList parts = used.split(QLatin1Char('.'));
            appendUnique(*domains,
                         parts.size() == 1   ? used
                         : parts.size() == 2 ? parts[0]
                                             : parts[1]);
        }
    }
    co_return plan;
}

std::size_t sampleRowCount(const Rows &rows)
{
    std::size_t count = 0;
    for (const Row &row : rows)
        for (const auto &entry : row)
            if (entry.key.endsWith(QLatin1String("_samples")) && entry.value.isList())
                count += entry.value.toList().size();
    return count;
}

Rows unwrap(tl::expected<Rows, metric_query::PostProcessError> result)
{
    if (!result)
        throw MetricQueryError(result.error().message);
    return std::move(*result);
}

tl::expected<Rows, metric_query::PostProcessError>
runStageC(metric_query::PostProcessStageCInput input)
{
    return metric_query::metricQueryPostProcessStageC(std::move(input));
}

tl::expected<Rows, metric_query::PostProcessError>
runNoTags(metric_query::PostProcessNoTagsInput input)
{
    return metric_query::metricQueryPostProcessNoTags(std::move(input));
}

Rows runStageA(metric_query::PostProcessStageAInput input)
{
    return metric_query::metricQueryPostProcessStageA(std::move(input));
}

QCoro::Task<Rows> postProcess(Rows rows,
                              const MetricQueryParameters &parameters,
                              const QStringList &variables,
                              const QStringList &fetchVariables,
                              Filters regularFilters,
                              std::vector<TavroloFilter> tagFilters,
                              runtime::ServiceRegistry &registry)
{
    const bool needsTags =
        !tagFilters.empty()
        || std::any_of(fetchVariables.begin(), fetchVariables.end(), [](const QString &variable) {
               return variable == QLatin1String("tags")
                      || variable.endsWith(QLatin1String(".tags"));
           });
    const auto pool = findOptional<runtime::WorkerPool>(registry);
    const bool offload = metric_query::shouldOffloadMetricQueryPostProcess(
        parameters.expandSamples, rows.size(), variables);
    // Inputs are named before each await: GCC mishandles aggregate temporaries that live
    // across a suspension.
    if (!needsTags) {
        metric_query::PostProcessNoTagsInput input{.expandSamples = parameters.expandSamples,
                                                   .mappedValues = std::move(rows),
                                                   .metrics = variables,
                                                   .orderBy = parameters.orderBy,
                                                   .orderDirection = parameters.orderDirection,
                                                   .performDateCombining =
                                                       parameters.performDateCombining,
                                                   .regularFilters = std::move(regularFilters),
                                                   .rollupTimeframe = parameters.rollupTimeframe,
                                                   .rollupType = parameters.rollupType};
        const QString label = QStringLiteral("metricQueryPostProcessNoTags");
        auto processed = co_await metric_query::computeWithFallback(
            pool.get(), label, std::move(input), &runNoTags, offload);
        co_return unwrap(std::move(processed));
    }
    metric_query::PostProcessStageAInput stageA{.expandSamples = parameters.expandSamples,
                                                .mappedValues = std::move(rows),
                                                .metrics = variables,
                                                .regularFilters = std::move(regularFilters)};
    const QString labelA = QStringLiteral("metricQueryPostProcessStageA");
    Rows filtered = co_await metric_query::computeWithFallback(
        pool.get(), labelA, std::move(stageA), &runStageA, offload);
    const auto tagSource = findOptional<metric_query::RowTagSource>(registry);
    Rows tagged = co_await metric_query::enrichWithTags(std::move(filtered), tagSource.get());
    if (!tagFilters.empty())
        tagged = metric_query::applyFiltersToMaps(std::move(tagged), tagFilters);
    const bool offloadC =
        metric_query::shouldOffloadMetricQueryPostProcess(false, tagged.size(), variables);
    metric_query::PostProcessStageCInput stageC{.mappedValues = std::move(tagged),
                                                .orderBy = parameters.orderBy,
                                                .orderDirection = parameters.orderDirection,
                                                .performDateCombining =
                                                    parameters.performDateCombining,
                                                .rollupTimeframe = parameters.rollupTimeframe,
                                                .rollupType = parameters.rollupType};
    const QString labelC = QStringLiteral("metricQueryPostProcessStageC");
    auto processed = co_await metric_query::computeWithFallback(
        pool.get(), labelC, std::move(stageC), &runStageC, offloadC);
    co_return unwrap(std::move(processed));
}

QCoro::Task<Rows> computeQuery(MetricQueryParameters parameters, runtime::ServiceRegistry *registry)
{
    co_return co_await executeTavroloMetricQuery(std::move(parameters), *registry);
}

} // namespace

QCoro::Task<Rows> executeTavroloMetricQuery(MetricQueryParameters parameters,
                                            runtime::ServiceRegistry &registry)
{
    // The variable list is this query's own copy: custom metrics append what they read.
    QStringList variables = parameters.metrics;
    const auto &filters = parameters.filters;
    const QStringList integrationList = extractIntegrationsFromFilters(filters);
    const std::optional<QStringList> integrations =
        integrationList.isEmpty() ? std::nullopt : std::optional(integrationList);
    std::vector<TavroloFilter> tagFilters;
    Filters regularFilters;
    if (filters) {
        regularFilters.emplace();
        for (const auto &filter : *filters) {
            if (filter.metric.endsWith(QLatin1String("tags")))
                tagFilters.push_back(filter);
            else
                regularFilters->push_back(filter);
        }
    }

    QStringList domains;
    for (const QString &variable : std::as_const(variables))
        appendUnique(domains, domainOfVariable(variable));

    std::vector<QCoro::Task<std::vector<FetchedItem>>> fetches;
    std::shared_ptr<CustomMetricProvider> customMetrics;
    CustomMetricPlan customPlan;
    const bool hasCustom = std::any_of(domains.begin(), domains.end(), [](const QString &domain) {
        return domain.contains(QLatin1String("custom"));
    });
    if (hasCustom) {
        customMetrics = findPreferringLocalOnly<CustomMetricProvider>(registry);
        customPlan = co_await planCustomMetrics(customMetrics, &variables, &domains);
        if (customMetrics)
            fetches.push_back(
                fetchManualInput(customMetrics, parameters.range, customPlan.manualInputNames));
    }

    QStringList fetchVariables;
    for (const QString &variable : std::as_const(variables))
        if (!isCustomMetric(variable))
            fetchVariables.append(variable);
    if (filters)
        for (const auto &filter : *filters)
            fetchVariables.append(filter.metric);
    if (parameters.groupBy)
        fetchVariables.append(*parameters.groupBy);

    const bool activityNeedsSamples = !requiredSampleColumnsForActivityQuery(variables).empty();
    for (const QString &domain : std::as_const(domains)) {
        if (domain.isEmpty())
            continue;
        if (domain == QLatin1String("wellness")) {
            QStringList wellnessVariables;
            for (const QString &variable : std::as_const(variables))
                if (variable.startsWith(QLatin1String("wellness.")))
                    wellnessVariables.append(variable);
            fetches.push_back(fetchWellness(
                findOptional<ReadinessSource>(registry), wellnessVariables, parameters.range));
            continue;
        }
        auto source = sourceForDomain(registry, domain);
        if (!source)
            continue;
        fetches.push_back(
            fetchFromSource(std::move(source),
                            DomainFetchRequest{.domain = domain,
                                               .range = parameters.range,
                                               .fetchVariables = fetchVariables,
                                               .integrations = integrations,
                                               .needsSamples = domain == QLatin1String("activity")
                                                               && activityNeedsSamples}));
    }

    const bool wantsOptimalZone =
        std::any_of(variables.begin(), variables.end(), [](const QString &variable) {
            return variable.contains(QLatin1String("optimal_hr_zone"));
        });
    if (wantsOptimalZone) {
        if (const auto sport = extractSportTypeFromFilters(filters))
            fetches.push_back(fetchOptimalHrZone(
                findOptional<OptimalHrZoneSource>(registry), *sport, parameters.range));
    }
    if (domains.contains(QStringLiteral("activity"))
        && integrationList.contains(QStringLiteral("apple_health"))) {
        if (auto appleHealth =
                findOptional<MetricDomainSource>(registry, QStringLiteral("apple_health")))
            fetches.push_back(
                fetchFromSource(std::move(appleHealth),
                                DomainFetchRequest{.domain = QStringLiteral("apple_health"),
                                                   .range = parameters.range,
                                                   .fetchVariables = fetchVariables,
                                                   .integrations = std::nullopt}));
    }

    // The fetches already run; wait for every one before passing on the first failure, so none
    // is left running unattended.
    std::vector<std::vector<FetchedItem>> results;
    results.reserve(fetches.size());
    std::exception_ptr failure;
    for (auto &fetch : fetches) {
        try {
            results.push_back(co_await std::move(fetch));
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
            results.emplace_back();
        }
    }
    if (failure)
        std::rethrow_exception(failure);

    Rows rows = metric_query::mapMetricQueryResults(results);
    results.clear();

    const bool expands =
        parameters.expandSamples
        && std::any_of(variables.begin(), variables.end(), [](const QString &variable) {
               return variable.endsWith(QLatin1String("_samples"));
           });
    if (expands) {
        const std::size_t samples = sampleRowCount(rows);
        if (samples > maxExpandedSampleRows)
            throw MetricQueryError(
                QStringLiteral("Metric query too large: %1 samples to expand, at most %2; "
                               "narrow the range or turn off sample expansion")
                    .arg(samples)
                    .arg(maxExpandedSampleRows));
    }

    rows = co_await postProcess(std::move(rows),
                                parameters,
                                variables,
                                fetchVariables,
                                std::move(regularFilters),
                                std::move(tagFilters),
                                registry);

    if (customMetrics) {
        QStringList evaluated;
        for (const QString &variable : std::as_const(variables)) {
            if (!isCustomMetric(variable) || evaluated.contains(variable))
                continue;
            const bool derived = std::any_of(customPlan.definitions.begin(),
                                             customPlan.definitions.end(),
                                             [&variable](const auto &d) {
                                                 return d.name == variable
                                                        && d.type != CustomMetricType::ManualInput;
                                             });
            if (derived)
                evaluated.append(variable);
        }
        if (!evaluated.isEmpty()) {
            rows = co_await customMetrics->evaluateTemporalMetricsForDateRange(
                evaluated, parameters.range, std::move(rows));
            if (parameters.orderBy) {
                const auto ordered = metric_query::orderMapsBy(
                    *parameters.orderBy,
                    parameters.orderDirection.value_or(metric_query::OrderType::Descending),
                    rows);
                if (!ordered)
                    throw MetricQueryError(ordered.error().message);
            }
        }
    }

    if (parameters.limit
        && static_cast<std::size_t>(std::max<std::int64_t>(*parameters.limit, 0)) < rows.size())
        rows.resize(static_cast<std::size_t>(std::max<std::int64_t>(*parameters.limit, 0)));
    co_return rows;
}

QCoro::Task<Rows> tavroloMetricQuery(MetricQueryParameters parameters,
                                     runtime::ServiceRegistry &registry)
{
    const MetricQueryCacheKey key = MetricQueryCacheKey::from(parameters);
    const bool bypass = parameters.bypassCache;
    const auto cache = findOptional<MetricQueryCache>(registry);
    if (!bypass && cache) {
        co_return co_await cache->getOrCompute(
            key, std::bind_front(&computeQuery, std::move(parameters), &registry));
    }
    const std::int64_t revision = cache ? cache->revision() : 0;
    Rows rows = co_await executeTavroloMetricQuery(std::move(parameters), registry);
    if (bypass && cache)
        cache->putResult(key, rows, revision);
    co_return rows;
}

} // namespace tavrolo::metric_query_engine
