/*
 * Answers a metric query by fetching rows from the sources registered for its domains and turning
 * them into one processed row list. A read goes through the query cache when one is registered,
 * unless the parameters bypass it, and falls through to the uncached execution. That execution
 * plans first, because custom metrics append the variables and domains they depend on, then starts
 * the fetches together and waits for them. The merged rows are filtered, tagged if needed,
 * combined and ordered, after which derived custom metrics are evaluated and the limit is applied.
 * Sources are looked up in the registry by type and tag, and a missing one mostly means fewer
 * rows, not an error.
 */
#include "core/metric_query_engine/tavrolo_metric_query.h"

#include "common/result.h"
#include "core/metric_query/apply_filter.h"
#include "core/metric_query/compute_with_fallback.h"
#include "core/metric_query/metric_query_cache.h"
#include "core/metric_query/metric_query_cache_key.h"
#include "core/metric_query/post_process.h"
#include "core/metric_query/tag_enrichment.h"
#include "core/metric_query_engine/query_variables.h"
#include "core/metric_query_engine/wellness_rows.h"
#include "core/widget_spec/metric_domain.h"
#include "data/database/tavrolo_database.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "runtime/turn_queue.h"
#include "runtime/worker_pool.h"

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

// A source registered under this tag wins over the untagged registration of the same type, see
// findPreferringLocalOnly.
const QString localOnlyTag = QStringLiteral("local-only");

/// Domains fetched by the source of another name ("body" values come from Apple Health).
QString sourceTagOfDomain(const QString &domain)
{
    // Only the lookup tag is translated. The request still carries the domain "body", so the
    // source can tell it from a request for "apple_health".
    return domain == QLatin1String("body") ? QStringLiteral("apple_health") : domain;
}

// Asks isRegistered before find, so an absent service comes back as null. Callers have to handle
// null themselves or pass it on to a callee that does.
template<typename T>
std::shared_ptr<T> findOptional(runtime::ServiceRegistry &registry, const QString &tag = {})
{
    return registry.isRegistered<T>(tag) ? registry.find<T>(tag) : nullptr;
}

template<typename T>
std::shared_ptr<T> findPreferringLocalOnly(runtime::ServiceRegistry &registry)
{
    // The untagged service is the fallback; with neither registered the result is null and the
    // query runs without custom metrics.
    if (auto local = findOptional<T>(registry, localOnlyTag))
        return local;
    return findOptional<T>(registry);
}

// Null for a domain nobody registered a source for; startDomainFetches then skips that domain and
// the query goes on with the others.
std::shared_ptr<MetricDomainSource> sourceForDomain(runtime::ServiceRegistry &registry,
                                                    const QString &domain)
{
    return findOptional<MetricDomainSource>(registry, sourceTagOfDomain(domain));
}

// Keeps the order of first appearance and ignores a repeat, so a domain listed through several
// metrics is fetched once.
void appendUnique(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list.append(text);
}

// Takes the source and the request by value: both then live in the coroutine frame until the fetch
// ends, after the caller's locals and loop variables are gone.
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

// The source may be null and is passed on as a raw pointer; holding the shared_ptr as a parameter
// keeps the object alive while the query is suspended.
QCoro::Task<std::vector<FetchedItem>>
fetchWellness(std::shared_ptr<ReadinessSource> source, QStringList variables, DateRange range)
{
    co_return co_await queryWellnessMetrics(source.get(), std::move(variables), range);
}

// A failure here costs the query only these items: it is logged and answered with an empty list,
// while an exception from the other fetch wrappers travels on to the awaiting code.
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
    // Items added before the failure are dropped too, so the caller gets either the full answer or
    // nothing, not a part of it.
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
    // Everything the provider has loaded, not just the metrics asked for; the dependency walks and
    // derivedCustomMetrics look names up here.
    std::vector<CustomMetricDefinition> definitions;
    // Metrics of type ManualInput that the query itself names. Their values are typed in, so they
    // are fetched from the provider and not computed.
    QStringList manualInputNames;
};

// The result points into the given vector and is valid only while that vector is neither changed
// nor destroyed. With duplicate names the first definition wins.
const CustomMetricDefinition *
definitionNamed(const std::vector<CustomMetricDefinition> &definitions, const QString &name)
{
    const auto found = std::find_if(
        definitions.begin(), definitions.end(), [&name](const auto &d) { return d.name == name; });
    return found == definitions.end() ? nullptr : &*found;
}

/// Adds what the calculated custom metrics among the variables read; names without a
/// definition are logged and skipped.
void addCalculationDependencies(CustomMetricProvider *provider,
                                const std::vector<CustomMetricDefinition> &definitions,
                                const QStringList &customVariables,
                                QStringList *variables,
                                QStringList *domains)
{
    // A null provider is harmless here: planCustomMetrics then leaves the definitions empty, so
    // each name lands in this list and the loop that uses the provider has nothing to walk.
    QStringList missing;
    std::vector<const CustomMetricDefinition *> calculated;
    for (const QString &variable : customVariables) {
        const CustomMetricDefinition *definition = definitionNamed(definitions, variable);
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
            // Variables may gain duplicates here, while the domains stay unique. A metric
            // calculated from one activity and one wellness variable adds both names and both
            // domains, even if the query asked for neither.
            variables->append(dependency);
            appendUnique(*domains, widget_spec::getDomainTypeStringFromMetric(dependency));
        }
    }
}

/// Script metrics: walks the scripts' used metrics; other custom metrics they read are walked
/// in turn, anything else is fetched.
void addScriptDependencies(const std::vector<CustomMetricDefinition> &definitions,
                           const std::vector<CustomScriptInfo> &scripts,
                           QStringList *variables,
                           QStringList *domains)
{
    // The start list includes names that calculated metrics have just added, because
    // planCustomMetrics runs that step first. A script metric read by a calculation is therefore
    // walked as well.
    QStringList work;
    for (const QString &variable : std::as_const(*variables))
        if (isCustomMetric(variable))
            work.append(variable);
    // Guards against cycles: if script A reads B and B reads A, A is queued a second time but
    // skipped, and the loop ends.
    QSet<QString> visited;
    while (!work.isEmpty()) {
        const QString name = work.takeFirst();
        if (visited.contains(name))
            continue;
        visited.insert(name);
        const CustomMetricDefinition *definition = definitionNamed(definitions, name);
        // Only script metrics with a script id are followed. Unknown names, calculations and
        // manual inputs end their branch here.
        if (!definition || definition->type != CustomMetricType::Script || !definition->scriptId)
            continue;
        const auto script =
            std::find_if(scripts.begin(), scripts.end(), [definition](const auto &s) {
                return s.id == *definition->scriptId;
            });
        if (script == scripts.end())
            continue;
        for (const QString &used : script->usedMetrics) {
            // For a script A that reads custom metric B and a plain metric, B joins the work list
            // while the plain metric joins the variables and its domain the domains. B itself is
            // not added to the variables.
            if (isCustomMetric(used)) {
                work.append(used);
                continue;
            }
            variables->append(used);
            appendUnique(*domains, widget_spec::getDomainTypeStringFromMetric(used));
        }
    }
}

// Extends the caller's lists through the pointers, so both lists must stay alive and unmoved until
// the task has finished. The caller must build its fetch requests after that.
QCoro::Task<CustomMetricPlan> planCustomMetrics(std::shared_ptr<CustomMetricProvider> provider,
                                                QStringList *variables,
                                                QStringList *domains)
{
    CustomMetricPlan plan;
    if (provider)
        plan.definitions = co_await provider->loadCustomMetrics();

    // A separate copy of the names, because the next step appends to the variables while it
    // iterates over these.
    QStringList customVariables;
    for (const QString &variable : std::as_const(*variables))
        if (variable.contains(QLatin1String("custom")))
            customVariables.append(variable);
    addCalculationDependencies(
        provider.get(), plan.definitions, customVariables, variables, domains);
    // Must follow the calculation step, which can itself add a custom domain. Custom values come
    // from the provider, so no domain fetch should be started for them; the script step below adds
    // domains of non-custom metrics only.
    domains->removeIf(
        [](const QString &domain) { return domain.contains(QLatin1String("custom")); });

    for (const auto &definition : plan.definitions)
        if (definition.type == CustomMetricType::ManualInput
            && customVariables.contains(definition.name))
            plan.manualInputNames.append(definition.name);

    // Scripts come from the provider, so without one the plan ends here, with no definitions and
    // no manual inputs.
    if (!provider)
        co_return plan;
    const std::vector<CustomScriptInfo> scripts = co_await provider->loadScripts();
    addScriptDependencies(plan.definitions, scripts, variables, domains);
    co_return plan;
}

// Adds up the list lengths over all sample columns: one row with two "_samples" lists of 3600
// entries counts as 7200. Values under such a key that are not lists count nothing.
std::size_t sampleRowCount(const Rows &rows)
{
    std::size_t count = 0;
    for (const Row &row : rows)
        for (const auto &entry : row)
            if (entry.key.endsWith(QLatin1String("_samples")) && entry.value.isList())
                count += entry.value.toList().size();
    return count;
}

// Turns the error value of a post-processing stage into the MetricQueryError that callers of the
// query see.
Rows unwrap(common::Result<Rows, metric_query::PostProcessError> result)
{
    if (!result)
        throw MetricQueryError(result.error().message);
    return std::move(*result);
}

// Like runNoTags and runStageA, a plain function taking its input by value, so that its address
// can be handed to computeWithFallback.
common::Result<Rows, metric_query::PostProcessError>
runStageC(metric_query::PostProcessStageCInput input)
{
    return metric_query::metricQueryPostProcessStageC(std::move(input));
}

common::Result<Rows, metric_query::PostProcessError>
runNoTags(metric_query::PostProcessNoTagsInput input)
{
    return metric_query::metricQueryPostProcessNoTags(std::move(input));
}

Rows runStageA(metric_query::PostProcessStageAInput input)
{
    return metric_query::metricQueryPostProcessStageA(std::move(input));
}

// Without tags the rows go through a single pass. With tags the work is split, since tags have to
// be looked up between filtering and combining: stage A, enrichment, tag filters, stage C. The
// reference parameters must outlive the task, which holds because the caller awaits it at once.
QCoro::Task<Rows> postProcess(Rows rows,
                              const MetricQueryParameters &parameters,
                              const QStringList &variables,
                              const QStringList &fetchVariables,
                              Filters regularFilters,
                              std::vector<TavroloFilter> tagFilters,
                              runtime::ServiceRegistry &registry)
{
    // Looks at the fetch variables, which also hold the filtered metrics and the grouping.
    // Grouping by "tags" therefore takes the tagged path even when no tag was asked for as a
    // metric.
    const bool needsTags =
        !tagFilters.empty()
        || std::any_of(fetchVariables.begin(), fetchVariables.end(), [](const QString &variable) {
               return variable == QLatin1String("tags")
                      || variable.endsWith(QLatin1String(".tags"));
           });
    // Held as a shared_ptr for the whole coroutine because the awaits below use the raw pointer.
    // It may be null when no pool is registered.
    const auto pool = findOptional<runtime::WorkerPool>(registry);
    // Has to be decided before the rows are moved into an input, as the size would no longer be
    // reliable afterwards.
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
    // Runs the regular filters first, so tags are looked up only for rows that passed them. Stage
    // A returns plain rows, hence no unwrap.
    Rows filtered = co_await metric_query::computeWithFallback(
        pool.get(), labelA, std::move(stageA), &runStageA, offload);
    const auto tagSource = findOptional<metric_query::RowTagSource>(registry);
    Rows tagged = co_await metric_query::enrichWithTags(std::move(filtered), tagSource.get());
    // Must come after the enrichment, which supplies the values tested, and before stage C, so
    // that rows with the wrong tags do not enter the combined or rolled-up values.
    if (!tagFilters.empty())
        tagged = metric_query::applyFiltersToMaps(std::move(tagged), tagFilters);
    // Decided afresh, since filtering and expansion may have changed the row count. The flag is
    // false because sample expansion was stage A's job.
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

// Gives the cache a callable that owns its parameters. The registry is a pointer because
// std::bind_front stores copies of its arguments; the registry must outlive the computation.
QCoro::Task<Rows> computeQuery(MetricQueryParameters parameters, runtime::ServiceRegistry *registry)
{
    co_return co_await executeTavroloMetricQuery(std::move(parameters), *registry);
}

bool anyContains(const QStringList &texts, QLatin1String part)
{
    return std::any_of(
        texts.begin(), texts.end(), [part](const QString &text) { return text.contains(part); });
}

/// Tag filters apply once the rows carry their tags; the others go to post-processing.
struct SplitFilters
{
    std::vector<TavroloFilter> tagFilters;
    // Nullopt when the query has no filters at all, but an empty list when all its filters are tag
    // filters.
    Filters regularFilters;
};

SplitFilters splitTagFilters(const Filters &filters)
{
    SplitFilters split;
    if (!filters)
        return split;
    split.regularFilters.emplace();
    for (const auto &filter : *filters) {
        // A filter on "tags" or "activity.tags" goes to the tag list, one on "activity.distance"
        // to the regular list. Applied before enrichment, a tag filter would test rows that have
        // not received their tags.
        if (filter.metric.endsWith(QLatin1String("tags")))
            split.tagFilters.push_back(filter);
        else
            split.regularFilters->push_back(filter);
    }
    return split;
}

QStringList domainsOf(const QStringList &variables)
{
    QStringList domains;
    for (const QString &variable : variables)
        appendUnique(domains, domainOfVariable(variable));
    return domains;
}

/// What the sources are asked for: the variables that are no custom metric, every filtered
/// metric and the grouping.
QStringList fetchVariablesOf(const QStringList &variables, const MetricQueryParameters &parameters)
{
    // Filtered metrics and the grouping are included because the rows must carry those columns for
    // later steps to test or group by them. Repeated names are not removed.
    QStringList fetchVariables;
    for (const QString &variable : variables)
        if (!isCustomMetric(variable))
            fetchVariables.append(variable);
    if (parameters.filters)
        for (const auto &filter : *parameters.filters)
            fetchVariables.append(filter.metric);
    if (parameters.groupBy)
        fetchVariables.append(*parameters.groupBy);
    return fetchVariables;
}

/// What the fetches of one query are asked with.
struct FetchPlan
{
    DateRange range{};
    // Starts as the query's metrics and grows in planCustomMetrics, which is why the fetch
    // variables are filled in later.
    QStringList variables{};
    QStringList domains{};
    QStringList fetchVariables{};
    /// The integrations the filters name.
    QStringList integrations{};
};

using FetchTask = QCoro::Task<std::vector<FetchedItem>>;

/// Starts one fetch per named domain that has a source.
void startDomainFetches(std::vector<FetchTask> &fetches,
                        runtime::ServiceRegistry &registry,
                        const FetchPlan &plan)
{
    // No named integration is passed as nullopt, meaning no restriction was given, instead of as
    // an empty list.
    const std::optional<QStringList> integrations =
        plan.integrations.isEmpty() ? std::nullopt : std::optional(plan.integrations);
    const bool activityNeedsSamples =
        !requiredSampleColumnsForActivityQuery(plan.variables).empty();
    for (const QString &domain : plan.domains) {
        if (domain.isEmpty())
            continue;
        // Wellness is read through ReadinessSource and not through a MetricDomainSource. Its fetch
        // is started even when no such source is registered, with a null source.
        if (domain == QLatin1String("wellness")) {
            QStringList wellnessVariables;
            for (const QString &variable : plan.variables)
                if (variable.startsWith(QLatin1String("wellness.")))
                    wellnessVariables.append(variable);
            fetches.push_back(fetchWellness(
                findOptional<ReadinessSource>(registry), wellnessVariables, plan.range));
            continue;
        }
        auto source = sourceForDomain(registry, domain);
        if (!source)
            continue;
        // QCoro tasks start running when the coroutine is called, so fetches collected here
        // overlap instead of waiting for one another. Samples are requested from the activity
        // domain alone, and only if a variable needs them.
        fetches.push_back(
            fetchFromSource(std::move(source),
                            DomainFetchRequest{.domain = domain,
                                               .range = plan.range,
                                               .fetchVariables = plan.fetchVariables,
                                               .integrations = integrations,
                                               .needsSamples = domain == QLatin1String("activity")
                                                               && activityNeedsSamples}));
    }
}

/// Starts the fetches that only some queries need: the optimal heart-rate zone of the
/// filtered sport, and Apple Health's activity when the filters name it.
void startExtraFetches(std::vector<FetchTask> &fetches,
                       runtime::ServiceRegistry &registry,
                       const FetchPlan &plan,
                       const Filters &filters)
{
    // The zone depends on a sport, so without a sport filter there is nothing to ask for and no
    // fetch is started.
    if (anyContains(plan.variables, QLatin1String("optimal_hr_zone"))) {
        if (const auto sport = extractSportTypeFromFilters(filters))
            fetches.push_back(fetchOptimalHrZone(
                findOptional<OptimalHrZoneSource>(registry), *sport, plan.range));
    }
    // A query for activity metrics filtered to the "apple_health" integration thus reads two
    // sources: the activity source and this one. The integration list is left out here, as the
    // source is already the one named.
    if (plan.domains.contains(QStringLiteral("activity"))
        && plan.integrations.contains(QStringLiteral("apple_health"))) {
        if (auto appleHealth =
                findOptional<MetricDomainSource>(registry, QStringLiteral("apple_health")))
            fetches.push_back(
                fetchFromSource(std::move(appleHealth),
                                DomainFetchRequest{.domain = QStringLiteral("apple_health"),
                                                   .range = plan.range,
                                                   .fetchVariables = plan.fetchVariables,
                                                   .integrations = std::nullopt}));
    }
}

/// Throws MetricQueryError when expanding the rows' samples would exceed
/// maxExpandedSampleRows.
void checkExpansionSize(const Rows &rows, bool expandSamples, const QStringList &variables)
{
    // Both conditions are needed: the flag alone expands nothing if no variable ends with
    // "_samples".
    const bool expands =
        expandSamples
        && std::any_of(variables.begin(), variables.end(), [](const QString &variable) {
               return variable.endsWith(QLatin1String("_samples"));
           });
    if (!expands)
        return;
    const std::size_t samples = sampleRowCount(rows);
    // Exactly maxExpandedSampleRows samples still pass. The count is taken over the fetched rows,
    // before any filter has reduced them.
    if (samples > maxExpandedSampleRows)
        throw MetricQueryError(
            QStringLiteral("Metric query too large: %1 samples to expand, at most %2; "
                           "narrow the range or turn off sample expansion")
                .arg(samples)
                .arg(maxExpandedSampleRows));
}

/// The custom metrics among the variables that are computed (not typed in), each once.
QStringList derivedCustomMetrics(const QStringList &variables, const CustomMetricPlan &plan)
{
    QStringList derived;
    for (const QString &variable : variables) {
        // Duplicates can occur because dependencies are appended without a check; evaluating a
        // metric twice would be wasted work.
        if (!isCustomMetric(variable) || derived.contains(variable))
            continue;
        const bool computed = std::any_of(
            plan.definitions.begin(), plan.definitions.end(), [&variable](const auto &d) {
                return d.name == variable && d.type != CustomMetricType::ManualInput;
            });
        if (computed)
            derived.append(variable);
    }
    return derived;
}

/// The rows with the derived custom metrics evaluated over the range; an ordered query checks
/// that the rows still order.
QCoro::Task<Rows> evaluateCustomMetrics(std::shared_ptr<CustomMetricProvider> provider,
                                        QStringList derived,
                                        MetricQueryParameters parameters,
                                        Rows rows)
{
    // Also keeps queries without derived metrics from calling the provider or checking the order
    // again.
    if (derived.isEmpty())
        co_return rows;
    rows = co_await provider->evaluateTemporalMetricsForDateRange(
        derived, parameters.range, std::move(rows));
    if (parameters.orderBy) {
        const auto ordered = metric_query::orderMapsBy(
            *parameters.orderBy,
            parameters.orderDirection.value_or(metric_query::OrderType::Descending),
            rows);
        if (!ordered)
            throw MetricQueryError(ordered.error().message);
    }
    co_return rows;
}

void applyLimit(Rows &rows, std::optional<std::int64_t> limit)
{
    // The clamp comes before the cast: -5 becomes 0 and empties the rows, whereas cast directly it
    // would become a huge size and limit nothing. A limit of 10 leaves 4 rows untouched, and no
    // limit keeps them all.
    if (limit && static_cast<std::size_t>(std::max<std::int64_t>(*limit, 0)) < rows.size())
        rows.resize(static_cast<std::size_t>(std::max<std::int64_t>(*limit, 0)));
}

} // namespace

QCoro::Task<Rows> executeTavroloMetricQuery(MetricQueryParameters parameters,
                                            runtime::ServiceRegistry &registry)
{
    // The variable list is this query's own copy: custom metrics append what they read.
    FetchPlan plan{.range = parameters.range,
                   .variables = parameters.metrics,
                   .domains = domainsOf(parameters.metrics),
                   .integrations = extractIntegrationsFromFilters(parameters.filters)};
    SplitFilters filters = splitTagFilters(parameters.filters);

    std::vector<FetchTask> fetches;
    std::shared_ptr<CustomMetricProvider> customMetrics;
    CustomMetricPlan customPlan;
    if (anyContains(plan.domains, QLatin1String("custom"))) {
        customMetrics = findPreferringLocalOnly<CustomMetricProvider>(registry);
        // Must finish before the fetch variables are built and the domain fetches start, since it
        // appends the variables and domains that the custom metrics read.
        customPlan = co_await planCustomMetrics(customMetrics, &plan.variables, &plan.domains);
        if (customMetrics)
            fetches.push_back(
                fetchManualInput(customMetrics, parameters.range, customPlan.manualInputNames));
    }
    // Built from the extended variables, so what calculations and scripts depend on is requested
    // too.
    plan.fetchVariables = fetchVariablesOf(plan.variables, parameters);
    startDomainFetches(fetches, registry, plan);
    startExtraFetches(fetches, registry, plan, parameters.filters);

    std::vector<std::vector<FetchedItem>> results =
        co_await runtime::awaitEvery(std::move(fetches));
    Rows rows = metric_query::mapMetricQueryResults(results);
    // Frees the fetched items once they are merged, so they do not take up memory during
    // post-processing.
    results.clear();
    // Checked before post-processing, because expansion is what would create the oversized row
    // list.
    checkExpansionSize(rows, parameters.expandSamples, plan.variables);

    rows = co_await postProcess(std::move(rows),
                                parameters,
                                plan.variables,
                                plan.fetchVariables,
                                std::move(filters.regularFilters),
                                std::move(filters.tagFilters),
                                registry);
    // Derived metrics are computed from the processed rows, so they see filtered, combined and
    // rolled-up values.
    if (customMetrics)
        rows = co_await evaluateCustomMetrics(customMetrics,
                                              derivedCustomMetrics(plan.variables, customPlan),
                                              parameters,
                                              std::move(rows));
    // Comes last so that the derived metrics are evaluated over the full set of rows and not just
    // those that are returned.
    applyLimit(rows, parameters.limit);
    co_return rows;
}

QCoro::Task<Rows> tavroloMetricQuery(MetricQueryParameters parameters,
                                     runtime::ServiceRegistry &registry)
{
    // The key and the bypass flag are read first because the parameters are moved away below.
    const MetricQueryCacheKey key = MetricQueryCacheKey::from(parameters);
    const bool bypass = parameters.bypassCache;
    const auto cache = findOptional<MetricQueryCache>(registry);
    if (!bypass && cache) {
        // The bound callable owns the parameters, so it stays valid however long the cache holds
        // it; the registry is only pointed to.
        co_return co_await cache->getOrCompute(
            key, std::bind_front(&computeQuery, std::move(parameters), &registry));
    }
    // Read before the fetch begins, so the cache is told which revision the rows were started
    // from, even if the revision moves on while the query is suspended.
    const std::int64_t revision = cache ? cache->revision() : 0;
    Rows rows = co_await executeTavroloMetricQuery(std::move(parameters), registry);
    // Bypassing skips the lookup, not the store: the fresh rows are still put in the cache for
    // later queries.
    if (bypass && cache)
        cache->putResult(key, rows, revision);
    co_return rows;
}

// The turn is taken after the rows have arrived, so waiting for it does not delay the reading. A
// query that throws takes no turn, and without a registered queue the rows are returned at once.
QCoro::Task<Rows> tavroloMetricQueryTakingTurns(MetricQueryParameters parameters,
                                                runtime::ServiceRegistry &registry)
{
    // Taken before the rows are awaited: the registry is not touched after that.
    const auto turns = registry.tryFind<runtime::TurnQueue>();
    Rows rows = co_await tavroloMetricQuery(std::move(parameters), registry);
    // Reads that end together (a dashboard's tiles) hand their rows out one a turn of the
    // window's loop: what each caller builds from them then runs in a pass of its own.
    if (turns)
        co_await turns->nextTurn();
    co_return rows;
}

} // namespace tavrolo::metric_query_engine
