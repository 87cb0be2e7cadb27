/*
 * Answers the metric query engine's questions about custom metrics by fetching from the stores and
 * copying the results into the engine's own types. Definitions and scripts come from repositories
 * found through the service registry, manual values straight from the database, and the evaluation
 * over a date range is handed to a TemporalCustomMetricEvaluator. The provider keeps no results
 * between calls, so each call reads anew. Errors from the stores or the evaluators pass through to
 * the engine.
 */
#include "features/custom_metrics/custom_metric_query_provider.h"

#include "features/custom_metrics/custom_metric.h"
#include "features/custom_metrics/custom_metric_evaluator.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "features/custom_metrics/internal/local_only.h"
#include "features/custom_metrics/temporal_custom_metric_evaluator.h"
#include "runtime/service_registry.h"

namespace tavrolo::custom_metrics {

namespace {

namespace engine = metric_query_engine;

using internal::preferringLocalOnly;

// Maps the stored type to the engine's enum of the same names. The switch has no default, so that
// a compiler can warn when a new type is not handled.
engine::CustomMetricType engineType(CustomMetricType type)
{
    switch (type) {
    case CustomMetricType::Calculation:
        return engine::CustomMetricType::Calculation;
    case CustomMetricType::ManualInput:
        return engine::CustomMetricType::ManualInput;
    case CustomMetricType::Script:
        return engine::CustomMetricType::Script;
    }
    // Reached only by a value outside the named types, which then counts as a calculation.
    return engine::CustomMetricType::Calculation;
}

} // namespace

// Looks nothing up yet, so the stores may be registered after the provider is made.
CustomMetricQueryProvider::CustomMetricQueryProvider(
    std::shared_ptr<database::TavroloDatabase> database, runtime::ServiceRegistry &registry)
    : m_database(std::move(database))
    , m_registry(registry)
{}

// Without a registered store the list is empty, which the engine cannot tell from a store with no
// metrics. A failing store throws instead.
QCoro::Task<std::vector<engine::CustomMetricDefinition>>
CustomMetricQueryProvider::loadCustomMetrics()
{
    const auto store = preferringLocalOnly<AbstractCustomMetricRepository>(m_registry);
    std::vector<engine::CustomMetricDefinition> definitions;
    if (!store)
        co_return definitions;
    auto task = store->getCustomMetrics();
    const std::vector<CustomMetric> metrics = co_await std::move(task);
    definitions.reserve(metrics.size());
    for (const auto &metric : metrics)
        definitions.push_back({.name = metric.name,
                               .type = engineType(metric.type),
                               .expression = metric.expression,
                               .scriptId = metric.scriptId});
    co_return definitions;
}

// Throws MetricEvaluationException for a text that does not parse, rather than returning an empty
// list. An empty list means an expression without variables.
QStringList CustomMetricQueryProvider::extractVariables(const QString &expression)
{
    return CustomMetricEvaluator().extractVariables(expression);
}

// Passes on only the id and the used metrics of each script. As with the metrics, a missing store
// gives an empty list.
QCoro::Task<std::vector<engine::CustomScriptInfo>> CustomMetricQueryProvider::loadScripts()
{
    const auto store = preferringLocalOnly<training::AbstractCustomScriptRepository>(m_registry);
    std::vector<engine::CustomScriptInfo> infos;
    if (!store)
        co_return infos;
    auto task = store->getScripts();
    const std::vector<training::CustomTavroloScript> scripts = co_await std::move(task);
    for (const auto &script : scripts)
        infos.push_back({.id = script.id, .usedMetrics = script.usedMetrics});
    co_return infos;
}

// Both ends of the range are included, and an empty list of names gives no items without a query.
QCoro::Task<std::vector<metric_query::FetchedItem>>
CustomMetricQueryProvider::manualInputValuesForRange(metric_query::DateRange range,
                                                     QStringList names)
{
    auto task = getCustomMetricManualInputValuesForRange(
        m_database, range.start, range.end, std::move(names));
    const auto models = co_await std::move(task);
    std::vector<metric_query::FetchedItem> items;
    items.reserve(models.size());
    // Each item gets its own shared, immutable copy of a model. The model is a
    // DomainPrefixedRecord, so its row can be made from it through toMapDomainPrefixed.
    for (const auto &model : models)
        items.emplace_back(std::make_shared<const CustomMetricManualInputValueModel>(model));
    co_return items;
}

QCoro::Task<metric_query::Rows> CustomMetricQueryProvider::evaluateTemporalMetricsForDateRange(
    QStringList names, metric_query::DateRange range, metric_query::Rows rows)
{
    // One evaluator per query, kept alive by this frame while it runs.
    const TemporalCustomMetricEvaluator evaluator(
        m_registry, preferringLocalOnly<AbstractCustomMetricRepository>(m_registry));
    // The names and rows are moved into the evaluation and are empty shells afterwards. The task
    // is awaited here, not returned as it is, because the evaluator would otherwise be destroyed
    // while the task may still need it.
    auto task =
        evaluator.evaluateTemporalMetricsForDateRange(std::move(names), range, std::move(rows));
    co_return co_await std::move(task);
}

} // namespace tavrolo::custom_metrics
