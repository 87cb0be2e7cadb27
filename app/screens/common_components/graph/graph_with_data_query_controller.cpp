/*
 * Turns a chart definition into observable series, either by running metric queries or by reading
 * rows held in the definition itself. updateWidget stores the configuration, range and filters,
 * from which currentScope builds the scope a run works on; runFetch then takes the inline path or
 * loops over runOnce, which queries, processes and publishes one series after another. Both paths
 * take a new ticket from beginFetch, which retires a run still waiting on a co_await. After such a
 * wait a run has to check its ticket before it touches the published state, as that may belong to
 * a newer definition by then.
 */
#include "screens/common_components/graph/graph_with_data_query_controller.h"

#include "core/metric_query/compute_with_fallback.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "core/widget_spec/tavrolo_variable_keys.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/graph/correlation_calculator.h"
#include "screens/common_components/graph/graph_config_from_spec.h"
#include "screens/common_components/graph/graph_series_fetch.h"
#include "screens/common_components/graph/graph_series_rows.h"
#include "screens/common_components/graph/inline_dataset_series.h"
#include "ui_kit/chart_core/graph_model_mapper.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace tavrolo::graph {

using chart_core::GraphConfiguration;
using chart_core::TavroloVariableWithData;
using widget_spec::DateTimeRange;
using widget_spec::Json;

namespace {

// Fills each empty service on its own, so a caller can replace one and keep the default for the
// other. The default query holds the bare registry pointer, so the registry has to outlive the
// copies of the service that are in use.
GraphQueryServices withDefaultServices(GraphQueryServices services,
                                       runtime::ServiceRegistry *registry)
{
    if (!services.query) {
        services.query = [registry](metric_query::MetricQueryParameters parameters) {
            return metric_query_engine::tavroloMetricQueryTakingTurns(std::move(parameters),
                                                                      *registry);
        };
    }
    if (!services.processSeries) {
        services.processSeries = [](runtime::WorkerPool *pool,
                                    QString label,
                                    chart_core::SeriesDataInput input,
                                    bool offload) {
            return metric_query::computeWithFallback(pool,
                                                     std::move(label),
                                                     std::move(input),
                                                     &chart_core::processVariableData,
                                                     offload);
        };
    }
    return services;
}

// The range held until a definition brings its own: 604,800 seconds (7 × 86,400) back from now, so
// it starts at the present time of day and not at midnight.
DateTimeRange lastSevenDays()
{
    const auto now = common::DateTime::fromQDateTime(runtime::Clock::shared()->now());
    return {now.subtract(std::chrono::seconds(604'800)), now};
}

QString errorText(const std::exception_ptr &error)
{
    const runtime::ErrorDescription description = runtime::describeError(error);
    return description.type + QStringLiteral(": ") + description.message;
}

// Gives one entry per point, with NaN where the value is absent or not a number, so that positions
// still match the points of the series: 4, missing, 6 becomes 4, NaN, 6.
Json pointValues(const TavroloVariableWithData &series)
{
    const std::string key =
        widget_spec::tavroloVariableSeriesValueKey(series.variable).toStdString();
    Json values = Json::array();
    for (const Json &point : series.seriesData) {
        const auto value = point.find(key);
        values.push_back(value != point.end() && value->is_number()
                             ? value->get<double>()
                             : std::numeric_limits<double>::quiet_NaN());
    }
    return values;
}

Json toJsonList(const QStringList &list)
{
    Json json = Json::array();
    for (const QString &text : list)
        json.push_back(text.toStdString());
    return json;
}

} // namespace

GraphWithDataQueryController::GraphWithDataQueryController(
    widget_spec::TavroloWidgetSpecV2 initialSpec,
    runtime::ServiceRegistry &registry,
    GraphQueryServices services)
    : AbstractTavroloWidgetController(std::move(initialSpec))
    , graphConfig(defaultGraphConfiguration())
    , dateRange(lastSevenDays())
    , m_registry(&registry)
    , m_services(withDefaultServices(std::move(services), &registry))
{}

void GraphWithDataQueryController::onInit()
{
    AbstractTavroloWidgetController::onInit();
    scheduleFirstUpdate(FirstUpdate::AfterNextFrame);
}

QCoro::Task<void>
GraphWithDataQueryController::updateWidget(widget_spec::TavroloWidgetSpecV2 newSpec,
                                           widget_controllers::UpdateOptions options)
{
    // Leaves before beginFetch, so a definition that is no chart neither changes the state nor
    // retires a run still going.
    if (!newSpec.presentation().as<widget_spec::ChartPresentation>())
        co_return;
    // A run still going ends without publishing what it read for the old definition.
    (void)beginFetch();
    const GraphConfiguration config = configFromSpec(newSpec);
    if (const auto *inlineData = newSpec.data().as<widget_spec::InlineDatasetData>()) {
        // The pointer leads into newSpec, which is moved from just below, so the dataset is copied
        // first.
        const widget_spec::InlineDatasetData data = *inlineData;
        // This branch returns without calling the base class's updateWidget, so the definition is
        // stored here; runFetch looks in it for the rows when the graph is fetched again.
        spec.set(std::move(newSpec));
        graphConfig.set(config);
        assignFilters({});
        loadInlineData(data, config);
        co_return;
    }
    // Filters of the configuration win; those of the definition count only when the configuration
    // has none.
    const auto chosenFilters = config.filters.empty() ? newSpec.filters() : config.filters;
    DateTimeRange dates;
    // Without a range of its own the configuration gets the definition's range, resolved to fixed
    // dates, so later runs find it in graphConfig. A range already there is kept as it is and
    // resolved only for dateRange.
    if (!config.timeRange) {
        dates = newSpec.timeRange().toDateTimeRange();
        graphConfig.set(config.copyWith(
            {.filters = chosenFilters,
             .timeRange = widget_spec::TavroloTimeRange::fromDateTimeRange(dates)}));
    } else {
        dates = config.timeRange->toDateTimeRange();
        graphConfig.set(config.copyWith({.filters = chosenFilters}));
    }
    dateRange.set(expandDateRangeForMetrics(dates, config.metrics));
    assignFilters(newSpec.filters());
    // Comes last because a fetch started from here reads graphConfig, dateRange and filters
    // through currentScope; called earlier, it would query with values of the previous definition.
    co_await AbstractTavroloWidgetController::updateWidget(std::move(newSpec), options);
}

std::vector<widget_spec::TavroloFilter> GraphWithDataQueryController::getEffectiveFilters() const
{
    return currentScope().effectiveFilters();
}

std::vector<widget_spec::TavroloFilter>
GraphWithDataQueryController::getEffectiveFiltersForVariable(const QString &key) const
{
    return currentScope().effectiveFiltersForVariable(key);
}

widget_spec::TavroloTimeRange
GraphWithDataQueryController::getEffectiveTimeRangeForVariable(const QString &key) const
{
    return currentScope().effectiveTimeRangeForVariable(key);
}

// Built anew from the present values at each call. The public getters therefore answer for the
// current state, while a run keeps the scope it started with, and the two can differ during a run.
GraphRunScope GraphWithDataQueryController::currentScope() const
{
    return GraphRunScope{graphConfig.value(), dateRange.value(), filters.value()};
}

QCoro::Task<void> GraphWithDataQueryController::runFetch(widget_controllers::FetchOptions options)
{
    if (const auto *inlineData = spec.value().data().as<widget_spec::InlineDatasetData>()) {
        loadInlineData(*inlineData, graphConfig.value());
        co_return;
    }
    // A second call does not wait for the fetch: it leaves a request behind and returns at once.
    // Three calls during one run lead to a single re-run, which bypasses the cache if at least one
    // of the three asked for it.
    if (m_isFetching) {
        logging::getLogger().debug(
            QStringLiteral("fetchData called while already fetching, queueing re-run"));
        m_rerunRequested = true;
        m_rerunBypassesCache = m_rerunBypassesCache || options.bypassCache;
        co_return;
    }
    const QPointer<GraphWithDataQueryController> self(this);
    bool bypassCache = options.bypassCache;
    for (;;) {
        co_await runOnce(bypassCache);
        // The controller may have been destroyed during the wait, so no member is touched before
        // this check.
        if (!self)
            co_return;
        isLoading.set(false);
        m_isFetching = false;
        if (!m_rerunRequested)
            co_return;
        // A refresh asked for by any queued call is not lost to a cached re-run.
        bypassCache = bypassCache || m_rerunBypassesCache;
        // Cleared before the next pass, so that calls arriving during the re-run are queued for
        // another one instead of being taken as served.
        m_rerunRequested = false;
        m_rerunBypassesCache = false;
    }
}

QCoro::Task<void> GraphWithDataQueryController::runOnce(bool bypassCache)
{
    const widget_controllers::FetchTicket ticket = beginFetch();
    m_isFetching = true;
    isLoading.set(true);
    hasError.set(false);
    errorMessage.set(QString());
    // A snapshot shared with the coroutines of this run: filters or dates changed during a wait do
    // not mix into the series still to be read. The services and the pool are held locally as
    // well, so the run needs no member to go on after a wait.
    const auto scope = std::make_shared<const GraphRunScope>(currentScope());
    const GraphQueryServices services = m_services;
    const std::shared_ptr<runtime::WorkerPool> pool = m_registry->tryFind<runtime::WorkerPool>();
    std::exception_ptr failure;
    try {
        // A graph in which no series names a metric ends as empty, not as an error, and sends no
        // query. The early return leaves isLoading to runFetch, which clears it after each run.
        const bool anyQuery = std::ranges::any_of(
            chart_core::queryVariablesFromTavroloVariables(scope->config.metrics),
            [](const auto &series) { return !series.metric.isEmpty(); });
        if (!anyQuery) {
            hasData.set(false);
            seriesData.set({});
            co_return;
        }
        const DateTimeRange baseDates = scope->graphEffectiveTimeRange().toDateTimeRange();
        auto sharedRows = std::make_shared<metric_query::Rows>();
        // The series that use the graph's own filters and range are read with one query. If there
        // are none, sharedRows stays empty but is still handed on. The previous series stay
        // published until this query has returned.
        if (const QStringList shared = sharedQueryMetrics(*scope); !shared.isEmpty()) {
            *sharedRows = co_await services.query(
                graphQueryParameters(shared, baseDates, scope->effectiveFilters(), bypassCache));
            if (!ticket.isNewest())
                co_return;
        }
        seriesData.set({});
        for (const widget_spec::TavroloVariable &series : scope->config.metrics) {
            metric_query::Rows rows = co_await buildRawDataForVariable(
                scope, series, sharedRows, services.query, bypassCache);
            if (!ticket.isNewest())
                co_return;
            // A composite has no single range of its own here, so the graph's range is expanded
            // for it; a plain series takes the range in effect for its key.
            const DateTimeRange seriesDates =
                series.isComposite()
                    ? expandDateRangeForMetrics(baseDates, {series})
                    : scope->effectiveTimeRangeForVariable(series.key).toDateTimeRange();
            // Taken before the rows are moved into the input, after which their size would no
            // longer be known. A row count equal to the limit is not offloaded.
            const bool offload = rows.size() > chart_core::backgroundProcessingRowCount;
            chart_core::SeriesDataInput input{
                .fillMissingPoints = scope->config.showMissingPoints,
                .graphConfig = scope->config,
                .rawData = std::move(rows),
                .variable = materializeVariableTimeRange(series, seriesDates),
                .fallbackDateRange = seriesDates,
            };
            SeriesProcessingResult processed = co_await services.processSeries(
                pool.get(),
                QStringLiteral("SeriesDataProcessor.") + series.metric,
                std::move(input),
                offload);
            if (!ticket.isNewest())
                co_return;
            // Thrown so that a processing error ends in the same handler as a failed query. One
            // bad series thus fails the whole graph: publishFailure also removes the series
            // already published by this run.
            if (!processed)
                throw std::runtime_error(processed.error().message.toStdString());
            seriesData.update(
                [&processed](auto &list) { list.push_back(std::move(processed).value()); });
        }
        hasData.set(!seriesData.value().empty());
        // Needs the complete list of series, hence after the loop, and comes before the refresh so
        // that whoever reacts to that finds the matching correlations.
        calculateCorrelationData(scope->config);
        seriesData.refresh();
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure of a retired run is dropped without a log entry, as its error would otherwise
    // cover the state of the newer one.
    if (failure && ticket.isNewest())
        publishFailure(failure);
}

// The log gets the type and message of the error, while errorMessage gets a fixed text without
// these details.
void GraphWithDataQueryController::publishFailure(const std::exception_ptr &error)
{
    logging::getLogger().error(QStringLiteral("Error fetching graph data: ")
                                   + runtime::describeError(error).message,
                               errorText(error));
    hasError.set(true);
    errorMessage.set(QString::fromLatin1(fetchErrorMessage));
    hasData.set(false);
    seriesData.set({});
}

void GraphWithDataQueryController::calculateCorrelationData(const GraphConfiguration &config)
{
    // Errors are caught here and not passed on to runOnce, so a failed correlation only empties
    // correlationData and the chart keeps its series.
    try {
        const auto &series = seriesData.value();
        if (!config.showCorrelations || series.empty()) {
            correlationData.set(Json::object());
            return;
        }
        std::vector<SeriesPoints> input;
        input.reserve(series.size());
        for (const TavroloVariableWithData &one : series)
            input.emplace_back(one.variable, one.seriesData);
        const CorrelationMatrix matrix =
            calculateCorrelationMatrix(prepareDataForCorrelation(input));
        Json names = Json::array();
        Json colors = Json::object();
        Json points = Json::object();
        for (const TavroloVariableWithData &one : series) {
            // The display name is the key that ties colors and points to a series. If two series
            // share a name, the later one's color and points replace the earlier one's, while the
            // name is listed twice.
            const std::string name = getVariableDisplayName(one.variable).toStdString();
            names.push_back(name);
            colors[name] = one.variable.color.argb;
            points[name] = pointValues(one);
        }
        correlationData.set(Json{
            {"correlationMatrix", matrix.toMap()},
            {"selectedMetrics", toJsonList(config.selectedCorrelationMetrics)},
            {"mode", std::string(widget_spec::enumName(config.correlationMode))},
            {"variableColors", std::move(colors)},
            {"allVariableNames", std::move(names)},
            {"variableDataPoints", std::move(points)},
        });
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error calculating correlation data"),
                                   errorText(std::current_exception()));
        correlationData.set(Json::object());
    }
}

// Runs from start to end without a co_await, so no other run can come in between and no ticket has
// to be checked.
void GraphWithDataQueryController::loadInlineData(const widget_spec::InlineDatasetData &data,
                                                  const GraphConfiguration &config)
{
    // A metric-query run still going publishes nothing over the inline series.
    (void)beginFetch();
    seriesData.set({});
    isLoading.set(true);
    hasError.set(false);
    errorMessage.set(QString());
    try {
        InlineDatasetLoadResult result = loadInlineDatasetSeries(config, data);
        // Without dated rows on a date axis there is no range, and dateRange keeps its earlier
        // value.
        if (result.dateRange)
            dateRange.set(*result.dateRange);
        seriesData.set(std::move(result.series));
        hasData.set(!seriesData.value().empty());
        seriesData.refresh();
    } catch (...) {
        hasError.set(true);
        hasData.set(false);
        errorMessage.set(QString::fromLatin1(inlineErrorMessage));
        logging::getLogger().error(QStringLiteral("Error loading inline graph data"),
                                   errorText(std::current_exception()));
    }
    // Reached after success and after failure alike, since the handler above does not rethrow.
    isLoading.set(false);
}

} // namespace tavrolo::graph
