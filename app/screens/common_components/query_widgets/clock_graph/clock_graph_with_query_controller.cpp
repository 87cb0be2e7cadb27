/*
 * Runs the clock graph's query, has the rows built into items and publishes the outcome through
 * observables. applyDefinition stores the inputs from a spec, and runFetch reads them when a fetch
 * starts. Fetches can overlap, so each takes a ticket and only the newest may publish after its
 * waits.
 */
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query_controller.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_pipeline.h"

namespace tavrolo::query_widgets {

ClockGraphWithQueryController::ClockGraphWithQueryController(
    widget_spec::TavroloWidgetSpecV2 initialSpec,
    runtime::ServiceRegistry &registry,
    internal::WidgetMetricQuery query)
    : AbstractTavroloWidgetController(std::move(initialSpec))
    , m_registry(registry)
    , m_query(internal::withEngineQuery(std::move(query), registry))
{
    // The parameter has been moved into the base, so the definition is read back through spec().
    // The call reaches this class's own override, which the base constructor could not do.
    applyDefinition(spec());
}

void ClockGraphWithQueryController::onInit()
{
    AbstractTavroloWidgetController::onInit();
    scheduleFirstUpdate(FirstUpdate::AfterNextFrame);
}

void ClockGraphWithQueryController::applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec)
{
    config.set(clockGraphConfigFromSpec(newSpec));
    const widget_controllers::WidgetQueryScope scope =
        widget_controllers::resolveWidgetQueryScope(newSpec);
    assignFilters(scope.filters);
    // The time range is kept besides the resolved dates so that runFetch can work out the dates
    // anew.
    m_scopeDates.remember(scope.timeRange);
    dateRange.set(scope.toDateTimeRange());
}

QCoro::Task<void> ClockGraphWithQueryController::runFetch(widget_controllers::FetchOptions options)
{
    // The ticket comes before the view mode check, so a run that stops there still outdates an
    // older fetch under way.
    const widget_controllers::FetchTicket ticket = beginFetch();
    // Loading is set before the data is cleared, so a view that puts loading first does not
    // briefly show its empty message.
    isLoading.set(true);
    legendItems.set({});
    data.set({});
    // A copy is used because config may change during the waits; the mode, format and integration
    // then still belong together.
    const clock_graph::ClockGraphConfiguration configuration = config();
    if (!configuration.viewMode) {
        isLoading.set(false);
        co_return;
    }
    hasError.set(false);
    errorMessage.set({});
    // A relative range follows the calendar: a refresh after midnight shows the last night.
    dateRange.set(m_scopeDates.resolve(dateRange()));

    const widget_spec::ClockGraphViewMode mode = *configuration.viewMode;
    metric_query::MetricQueryParameters parameters;
    parameters.metrics = getRequiredVariablesForViewMode(mode);
    parameters.range = {dateRange().start, dateRange().end};
    parameters.filters = clockGraphQueryFilters(filters(), configuration.selectedIntegration);
    // One row per night, not combined per date.
    parameters.performDateCombining = false;
    parameters.bypassCache = options.bypassCache;
    // These locals live in the coroutine frame, so the query, source and pool stay available
    // across the waits.
    const internal::WidgetMetricQuery query = m_query;
    const std::shared_ptr<const SleepClockItemsSource> source =
        m_registry.tryFind<SleepClockItemsSource>();
    const std::shared_ptr<runtime::WorkerPool> pool = m_registry.tryFind<runtime::WorkerPool>();

    ClockGraphBuild build;
    try {
        metric_query::Rows rows = co_await query(std::move(parameters));
        // Without a pool the same build runs on the current thread and blocks it until done.
        if (pool)
            build = co_await pool->run(
                &buildClockGraph, std::move(rows), mode, configuration.clockFormat, source);
        else
            build = buildClockGraph(std::move(rows), mode, configuration.clockFormat, source);
    } catch (...) {
        // buildClockGraph reports its own errors in the result, so this catches those of the query
        // or the pool and sends them down the same failure path.
        build.failure = runtime::errorMessage();
    }
    // An outdated fetch leaves without logging or touching isLoading, which now belongs to the
    // newer one.
    if (!ticket.isNewest())
        co_return;

    logging::Logger &log = logging::getLogger();
    // Rows that failed to convert are only logged; the other nights are still shown.
    for (const QString &error : build.conversionErrors)
        log.error(QStringLiteral("Error converting query result to Sleep model"), error);
    if (build.failure) {
        log.error(QStringLiteral("Error fetching structured clock graph data"), *build.failure);
        hasError.set(true);
        // The user sees a fixed text, while the details go to the log.
        errorMessage.set(QStringLiteral("Failed to load clock graph data. Please try again."));
    } else {
        if (build.clusteringFailure)
            log.error(QStringLiteral("Error calculating clustering statistics for clock graph"),
                      *build.clusteringFailure);
        data.set(std::move(build.items));
        legendItems.set(std::move(build.legend));
    }
    // Loading ends last, so a view leaves its spinner only when data and legend, or the error and
    // its text, are in place.
    isLoading.set(false);
}

} // namespace tavrolo::query_widgets
