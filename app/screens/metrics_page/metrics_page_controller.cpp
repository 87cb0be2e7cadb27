/*
 * Holds the state of the metrics page and turns every graph configuration into queries, processed
 * series and published graph data. A change to a graph, the page range or a loaded view first
 * updates the observable state and then starts fetches that read it back, so the state has to be
 * set before the fetch begins. A fetch plans its queries, awaits the rows, processes them on the
 * calling thread or a worker, and publishes the result if the graph still exists and no newer
 * fetch has begun. Saved views, dashboards, preferences and queries are reached through the
 * dependencies struct, whose unset members the constructor fills from the registry. Coroutines
 * that use the controller after a suspension hold a QPointer to it and test it first, since the
 * page can close while they wait.
 */
#include "screens/metrics_page/metrics_page_controller.h"

#include "common/navigation_context.h"
#include "common/uuid.h"
#include "config/tavrolo_config.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "core/widget_spec/chart_presentation.h"
#include "core/widget_spec/metrics_query_data.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/home/home_page_controller.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/graph/graph_config_from_spec.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "screens/common_components/graph/graph_series_rows.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "screens/metrics_page/saved_views_repository.h"
#include "ui_kit/chart_core/graph_model_mapper.h"
#include "ui_kit/chart_core/series_data_processor.h"

#include <QPointer>
#include <QUnhandledException>

#include <algorithm>

namespace tavrolo::metrics_page {

using chart_core::GraphConfiguration;
using chart_core::TavroloVariableWithData;
using widget_spec::TavroloFilter;
using widget_spec::TavroloTimeRange;
using widget_spec::TavroloVariable;

namespace {

// These texts are what the preferences store keeps, so changing the grid text would make an
// already stored grid choice read back as the list.
const QString listText = QStringLiteral("GraphLayoutMode.list");
const QString gridText = QStringLiteral("GraphLayoutMode.grid");

logging::Logger &pageLog()
{
    return logging::getLogger();
}

QString quoted(const QString &name)
{
    return QStringLiteral("\"%1\"").arg(name);
}

/// A composite series stands for its children, any other for itself.
std::vector<TavroloVariable> leavesOf(const TavroloVariable &series)
{
    if (series.isComposite())
        return series.children;
    return {series};
}

// Collects metric names in first-seen order, leaving out empty names and repeats. Series with the
// metrics cpu, "", cpu and mem give [cpu, mem], so two series on one metric ask for it once.
QStringList metricNames(const std::vector<TavroloVariable> &querySeries)
{
    QStringList names;
    for (const TavroloVariable &each : querySeries) {
        if (!each.metric.isEmpty() && !names.contains(each.metric))
            names << each.metric;
    }
    return names;
}

// An empty filter list leaves parameters.filters untouched instead of assigning an empty list to
// it.
metric_query::MetricQueryParameters queryOf(QStringList metrics,
                                            const widget_spec::DateTimeRange &range,
                                            const std::vector<TavroloFilter> &filters)
{
    metric_query::MetricQueryParameters parameters;
    parameters.metrics = std::move(metrics);
    parameters.range = {range.start, range.end};
    if (!filters.empty())
        parameters.filters = filters;
    parameters.performDateCombining = false;
    return parameters;
}

// Decides whether planGraphQueries gives a series a query of its own. One override is enough: a
// series with a time range but no filters still leaves the shared query.
bool hasOwnQuery(const TavroloVariable &series)
{
    return !series.filters.empty() || series.timeRange.has_value();
}

// Returns a reference into graph.metrics, so it is valid only while that vector is unchanged; copy
// the series before editing the list. An unknown key throws MissingGraphError, the same type a
// missing graph id gives.
const TavroloVariable &seriesOf(const GraphConfiguration &graph, const QString &key)
{
    const auto found = std::ranges::find(graph.metrics, key, &TavroloVariable::key);
    if (found == graph.metrics.end())
        throw MissingGraphError("No series " + key.toStdString() + " in graph "
                                + graph.id.toStdString());
    return *found;
}

// Compares whole series, not keys: two entries with the same key but any difference that
// operator== sees are both kept, while an exact repeat is dropped.
void appendUnique(std::vector<TavroloVariable> &group, const TavroloVariable &series)
{
    if (std::ranges::find(group, series) == group.end())
        group.push_back(series);
}

// Each series is processed with its own copy of the graph configuration. The range passed here
// should be the one its rows were queried with, which is why the plan keeps the range beside the
// query parameters.
chart_core::SeriesDataInput processInput(const GraphConfiguration &graph,
                                         metric_query::Rows rows,
                                         const TavroloVariable &series,
                                         const widget_spec::DateTimeRange &range)
{
    chart_core::SeriesDataInput input;
    input.fillMissingPoints = graph.showMissingPoints;
    input.graphConfig = graph;
    input.rawData = std::move(rows);
    input.variable = series;
    input.fallbackDateRange = range;
    return input;
}

// The shared query answers for several series at once, so each one picks out its rows here. Rows
// are copied, not moved, because the next series may need the same ones.
metric_query::Rows rowsOfSeries(const metric_query::Rows &shared, const TavroloVariable &series)
{
    metric_query::Rows rows;
    for (const metric_query::Row &row : shared) {
        if (graph::rawDataContainsVariable(row, series))
            rows.push_back(row);
    }
    return rows;
}

/// A graph's answered queries, processed in one go (on a worker for large graphs).
struct GraphWork
{
    GraphConfiguration config;
    GraphQueryPlan plan;
    metric_query::Rows sharedRows;
    // Runs parallel to plan.ownQueries: entry i holds the rows of own query i. A series without
    // query parameters still gets an empty entry, otherwise the later ones would be matched to the
    // wrong series.
    std::vector<metric_query::Rows> ownRows;

    // Counts the shared rows once, however many series read them. With 100 shared rows and own
    // queries of 20 and 30 rows the result is 150, which processGraphOn compares with the
    // background threshold.
    [[nodiscard]] std::size_t rowCount() const
    {
        std::size_t count = sharedRows.size();
        for (const auto &rows : ownRows)
            count += rows.size();
        return count;
    }
};

using ProcessedGraph = std::shared_ptr<std::vector<TavroloVariableWithData>>;

// Turns a failed result into an exception, so one series that cannot be processed fails its whole
// graph and fetchDataForGraph ends up with no result for it.
TavroloVariableWithData processed(chart_core::SeriesDataInput input)
{
    auto result = chart_core::processVariableData(std::move(input));
    if (result.isFailure())
        throw std::runtime_error(result.errorOrNull()->message.toStdString());
    return std::move(result).value();
}

// Own-query series first, then the shared ones, each in list order.
ProcessedGraph processGraph(std::shared_ptr<const GraphWork> work)
{
    auto out = std::make_shared<std::vector<TavroloVariableWithData>>();
    const GraphQueryPlan &plan = work->plan;
    for (std::size_t i = 0; i < plan.ownQueries.size(); ++i) {
        const auto &own = plan.ownQueries[i];
        out->push_back(
            processed(processInput(work->config, work->ownRows[i], own.series, own.range)));
    }
    for (const TavroloVariable &series : plan.sharedSeries)
        out->push_back(processed(processInput(
            work->config, rowsOfSeries(work->sharedRows, series), series, plan.range)));
    return out;
}

// Runs processGraph in place when there is no pool or the row count is at or below the threshold,
// and on the pool above it. The work is shared and const, so the worker reads the same rows the
// coroutine holds without copying them on the way.
QCoro::Task<ProcessedGraph> processGraphOn(runtime::WorkerPool *pool,
                                           std::shared_ptr<const GraphWork> work)
{
    // Small graphs stay on the UI thread; large ones (and their copies) go to a worker.
    if (!pool || work->rowCount() <= chart_core::backgroundProcessingRowCount)
        co_return processGraph(std::move(work));
    // Qt wraps an exception from a worker that is not a QException in QUnhandledException. The
    // inner exception is unwrapped here and rethrown below, so the caller's log carries the real
    // message; if the wrapper is empty, the wrapper itself is passed on.
    std::exception_ptr failure;
    ProcessedGraph result;
    try {
        auto task = pool->run(&processGraph, work);
        result = co_await std::move(task);
    } catch (const QUnhandledException &unhandled) {
        failure = unhandled.exception() ? unhandled.exception() : std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

// Takes the context by value so that the coroutine frame keeps it alive until the snackbar call
// has finished.
QCoro::Task<void> showErrorThrough(std::shared_ptr<common::NavigationContext> context,
                                   QString message)
{
    auto task = context->showErrorSnackbar({}, std::move(message));
    co_await std::move(task);
}

// The home controller reports a failed add as a result value. It becomes an exception here, which
// is how a caller of addToDashboard learns that the widget was not added.
QCoro::Task<void> addThroughHome(std::shared_ptr<home::HomePageController> home,
                                 widget_spec::Json widget,
                                 QString dashboardName)
{
    auto task = home->addWidgetToDashboardFromJson(std::move(widget), std::move(dashboardName));
    const auto added = co_await std::move(task);
    if (added.isFailure())
        throw std::runtime_error(added.errorOrNull()->message.toStdString());
}

// A free coroutine that holds only a QPointer, so it can outlive the controller. The pointer is
// tested again after the wait because the page may have closed during the fetches.
QCoro::Task<void> refreshForRange(QPointer<MetricsPageController> self)
{
    if (!self)
        co_return;
    auto task = self->updateData();
    co_await std::move(task);
    // The picker shows the range again once every graph has it.
    if (self)
        self->pageTimeRange.refresh();
}

// Gives the graphs of a loaded view new ids. Control states, graph data and fetch generations are
// all keyed by id, so reusing the saved ids would let leftovers of an earlier load of the same
// view attach to the new graphs.
std::vector<GraphConfiguration> withFreshIds(std::vector<GraphConfiguration> graphs)
{
    for (GraphConfiguration &graph : graphs)
        graph.id = common::generateUuidV4();
    return graphs;
}

} // namespace

QString graphLayoutModeText(GraphLayoutMode mode)
{
    return mode == GraphLayoutMode::Grid ? gridText : listText;
}

// Any text other than the grid one, an empty or unknown one included, reads as the list, so a
// damaged preference cannot raise an error.
GraphLayoutMode graphLayoutModeFromText(const QString &text)
{
    return text == gridText ? GraphLayoutMode::Grid : GraphLayoutMode::List;
}

QString layoutModePreferenceKey()
{
    return config::storageNamespacePrefix() + QStringLiteral("metrics_layout_mode");
}

// Filters replace, they do not add up: on a page with two filters, a graph with one filter of its
// own is queried with that one alone. An empty graph list means "use the page's", so a graph
// cannot ask for no filters while the page has some.
std::vector<TavroloFilter> effectiveGraphFilters(const GraphConfiguration &graph,
                                                 const PageScope &page)
{
    return graph.filters.empty() ? page.filters : graph.filters;
}

// The first range that is set wins: the graph's, then the page's, then the default, so a caller
// always gets a usable range.
TavroloTimeRange effectiveGraphTimeRange(const GraphConfiguration &graph, const PageScope &page)
{
    if (graph.timeRange)
        return *graph.timeRange;
    return page.timeRange.value_or(TavroloTimeRange::defaultTimeRange());
}

std::vector<TavroloFilter> effectiveSeriesFilters(const GraphConfiguration &graph,
                                                  const TavroloVariable &series,
                                                  const PageScope &page)
{
    return series.filters.empty() ? effectiveGraphFilters(graph, page) : series.filters;
}

// Filters and time range are inherited separately. A series that sets only a range still takes its
// filters from the graph or the page through effectiveSeriesFilters.
TavroloTimeRange effectiveSeriesTimeRange(const GraphConfiguration &graph,
                                          const TavroloVariable &series,
                                          const PageScope &page)
{
    return series.timeRange ? *series.timeRange : effectiveGraphTimeRange(graph, page);
}

// Splits the series into those that share one query and those that need their own. With A and B
// plain and C filtered, A and B go into sharedSeries and C gets an entry in ownQueries. If every
// series has an override, shared stays unset and no common query is sent; a graph without series
// yields a plan with no queries at all.
GraphQueryPlan planGraphQueries(const GraphConfiguration &graph, const PageScope &page)
{
    GraphQueryPlan plan;
    // Resolved once and kept in the plan, so the shared query and the later processing of its rows
    // work with the same bounds.
    plan.range = effectiveGraphTimeRange(graph, page).toDateTimeRange();
    std::vector<TavroloVariable> ownSeries;
    for (const TavroloVariable &series : graph.metrics)
        appendUnique(hasOwnQuery(series) ? ownSeries : plan.sharedSeries, series);
    // The names are taken from all metrics of the graph, own-query series included; rowsOfSeries
    // later selects the rows that belong to each shared series.
    if (!plan.sharedSeries.empty()) {
        plan.shared =
            queryOf(metricNames(chart_core::queryVariablesFromTavroloVariables(graph.metrics)),
                    plan.range,
                    effectiveGraphFilters(graph, page));
    }
    for (const TavroloVariable &series : ownSeries) {
        // The range is filled in even when no query follows, because processGraph passes it on for
        // every own series.
        GraphQueryPlan::OwnQuery own{
            series, effectiveSeriesTimeRange(graph, series, page).toDateTimeRange(), std::nullopt};
        // A composite is queried through the metrics of its children. When no metric is named,
        // parameters stay unset: the fetch sends nothing for this series but still processes it
        // with empty rows.
        if (QStringList names = metricNames(leavesOf(series)); !names.isEmpty())
            own.parameters =
                queryOf(std::move(names), own.range, effectiveSeriesFilters(graph, series, page));
        plan.ownQueries.push_back(std::move(own));
    }
    return plan;
}

// Keeps the two levels of scope apart: the graph's own filters and range go into the query, the
// page's go into the widget beside it. Merging them here would lose the difference between an
// override and an inherited value. A page without a range passes on the default one.
widget_spec::TavroloWidgetSpecV2 dashboardWidgetForGraph(const GraphConfiguration &graph,
                                                         const PageScope &page,
                                                         const QString &title,
                                                         const QString &id)
{
    widget_spec::MetricsQueryData query;
    query.metrics = chart_core::queryMetricsFromTavroloVariables(graph.metrics);
    query.filters = graph.filters;
    query.timeRange = graph.timeRange;
    query.fillMissingPoints = false;
    query.includeTags = false;

    widget_spec::WidgetLayout layout;
    layout.x = 0;
    layout.y = 0;
    layout.z = 0;
    layout.width = 5;
    layout.height = 4;
    layout.hideHeader = false;
    return {id,
            title,
            widget_spec::WidgetKind::Visualization,
            layout,
            std::move(query),
            tavrolo::graph::chartPresentationOf(graph),
            page.timeRange.value_or(TavroloTimeRange::defaultTimeRange()),
            std::nullopt,
            page.filters};
}

// Creates a graph without series. The first graph of the page starts like that, while addGraph
// puts one series into it.
GraphConfiguration newPageGraph(int position)
{
    GraphConfiguration graph;
    graph.id = common::generateUuidV4();
    graph.baseGraphType = widget_spec::BaseGraphType::Basic;
    graph.coordinatesType = widget_spec::CoordinatesType::Box;
    graph.xAxisType = widget_spec::XAxisType::Date;
    graph.startYAxisFromZero = true;
    graph.position = position;
    graph.showLegend = true;
    graph.legendStyle = widget_spec::GraphLegendStyle::Classic;
    graph.showYLabels = true;
    graph.showXLabels = true;
    return graph;
}

// The key is a fresh UUID because seriesOf and the per-series operations find a series by key
// alone.
TavroloVariable newPageSeries()
{
    TavroloVariable series;
    series.key = common::generateUuidV4();
    series.color = graph::createRandomColorWithOpacity();
    series.type = widget_spec::GraphType::Line;
    series.calculationType = widget_spec::CalculationType::Average;
    series.position = 0;
    series.showAverage = true;
    series.showMin = true;
    series.showMax = true;
    return series;
}

MetricsPageController::MetricsPageController(runtime::ServiceRegistry &registry)
    : MetricsPageController(registry, Dependencies{})
{}

// A dependency passed in by the caller wins; only unset ones are taken from the registry. The
// default callbacks capture the registry by reference, so it must outlive this controller and any
// copies of those callbacks. Nothing is fetched here: loading begins in onInit.
MetricsPageController::MetricsPageController(runtime::ServiceRegistry &registry,
                                             Dependencies dependencies)
    : m_registry(registry)
    , m_dependencies(std::move(dependencies))
{
    const GraphConfiguration first = newPageGraph(0);
    graphConfigurations.set({first});
    // Gives the first graph an empty data entry, so readers of graphData find its id before any
    // fetch has answered.
    graphData.update([&first](auto &data) { data[first.id] = {}; });
    pageTimeRange.set(TavroloTimeRange::defaultTimeRange());
    if (!m_dependencies.query) {
        m_dependencies.query = [&registry](metric_query::MetricQueryParameters parameters) {
            return metric_query_engine::tavroloMetricQuery(std::move(parameters), registry);
        };
    }
    // The home controller is looked up when a widget is added, not now, so it need not be
    // registered when this page is built.
    if (!m_dependencies.addWidgetToDashboard) {
        m_dependencies.addWidgetToDashboard = [&registry](widget_spec::Json widget,
                                                          QString dashboardName) {
            return addThroughHome(registry.find<home::HomePageController>(),
                                  std::move(widget),
                                  std::move(dashboardName));
        };
    }
    // The lookup may yield null. That is accepted here, and the methods that need the repository
    // test for it when they are called.
    if (!m_dependencies.savedViews)
        m_dependencies.savedViews = registry.tryFind<AbstractSavedViewsRepository>();
    if (!m_dependencies.dashboards)
        m_dependencies.dashboards = registry.tryFind<dashboard::AbstractDashboardRepository>();
    if (!m_dependencies.preferences)
        m_dependencies.preferences = registry.tryFind<platform::PreferencesStore>();
    // The context is looked up for each message; when there is none, the message is not shown, and
    // the log written by updateSavedView is its only trace.
    if (!m_dependencies.showError) {
        m_dependencies.showError = [&registry](QString message) {
            if (auto context = registry.tryFind<common::NavigationContext>())
                runtime::fireAndForget(showErrorThrough(std::move(context), std::move(message)),
                                       QStringLiteral("Metrics page snackbar"));
        };
    }
}

MetricsPageController::~MetricsPageController() = default;

// The three loads run independently and none waits for another. Layout mode and saved views log
// their own failures, so neither can keep the graph data from loading.
void MetricsPageController::onInit()
{
    runtime::fireAndForget(loadSavedLayoutMode(), QStringLiteral("Metrics layout mode"));
    runtime::fireAndForget(loadSavedViews(), QStringLiteral("Metrics saved views"));
    runtime::fireAndForget(updateData(), QStringLiteral("Metrics page data"));
}

// Each removal has its own try block, so one failure is logged and the control states of the
// remaining graphs are still removed.
void MetricsPageController::onClose()
{
    for (const GraphConfiguration &graph : graphConfigurations()) {
        try {
            m_registry.remove<graph::GraphWithControlButtonsController>(graph.id);
        } catch (...) {
            pageLog().error(QStringLiteral("Error deleting graph controller for ") + graph.id,
                            runtime::errorMessage());
        }
    }
}

PageScope MetricsPageController::pageScope() const
{
    return {pageFilters(), pageTimeRange()};
}

// The reference points into the list held by graphConfigurations, so it must not be kept across a
// set of that list or a suspension. Methods that edit a graph copy it first. An unknown id throws
// MissingGraphError.
const GraphConfiguration &MetricsPageController::graph(const QString &graphId) const
{
    const auto &graphs = graphConfigurations();
    const auto found = std::ranges::find(graphs, graphId, &GraphConfiguration::id);
    if (found == graphs.end())
        throw MissingGraphError("No graph with id " + graphId.toStdString());
    return *found;
}

// The sort is stable, so graphs with equal positions keep their order in the list, and a graph
// that was just appended comes after the others at its position.
void MetricsPageController::sortGraphs(std::vector<GraphConfiguration> &graphs) const
{
    std::ranges::stable_sort(graphs, {}, &GraphConfiguration::position);
}

void MetricsPageController::setGraphData(const QString &graphId,
                                         std::vector<TavroloVariableWithData> data)
{
    graphData.update([&](auto &all) { all[graphId] = std::move(data); });
}

void MetricsPageController::removeControlState(const QString &graphId)
{
    m_registry.remove<graph::GraphWithControlButtonsController>(graphId);
}

void MetricsPageController::startFetch(const QString &graphId)
{
    runtime::fireAndForget(fetchDataForGraph(graphId), QStringLiteral("Metrics graph fetch"));
}

// Refetches every graph and then brings the control states in line with the configurations. A
// failing graph does not stop the rest, because fetchDataForGraph handles its own errors.
QCoro::Task<void> MetricsPageController::updateData()
{
    QPointer<MetricsPageController> self(this);
    std::vector<QCoro::Task<void>> fetches;
    // A QCoro task starts running when it is called, so this loop sends the first queries of all
    // graphs side by side. The loop after it only waits for them, in list order.
    for (const GraphConfiguration &each : graphConfigurations())
        fetches.push_back(fetchDataForGraph(each.id));
    for (auto &fetch : fetches)
        co_await std::move(fetch);
    if (!self)
        co_return;
    // Reads the list again instead of reusing the earlier one, since graphs may have been added or
    // removed during the wait. The state receives the graph's own filters, not the effective ones,
    // so inherited page filters do not show up as graph filters. Graphs without a registered
    // control state are skipped.
    for (const GraphConfiguration &each : self->graphConfigurations()) {
        if (const auto state =
                self->m_registry.tryFind<graph::GraphWithControlButtonsController>(each.id))
            state->filters.set(each.filters);
    }
}

// Runs one fetch from plan to published data. Errors are caught and logged inside, so awaiting it
// does not throw for a failed query.
QCoro::Task<void> MetricsPageController::fetchDataForGraph(QString graphId)
{
    QPointer<MetricsPageController> self(this);
    // Numbers the fetches of one graph so that a late answer can be recognised. If fetch 1 is
    // still waiting when fetch 2 starts, the stored number is 2, and the answer of fetch 1 is
    // dropped at the end whichever arrives first.
    const quint64 generation = ++m_fetchGeneration[graphId];
    // Everything a fetch needs is copied before its first suspension: edits made meanwhile
    // start a fetch of their own, which supersedes this one.
    const MetricQuery query = m_dependencies.query;
    // With background processing off the pool is null, which keeps both the processing and the
    // release of old data on the calling thread.
    runtime::WorkerPool *pool = m_dependencies.processInBackground
                                    ? m_registry.tryFind<runtime::WorkerPool>().get()
                                    : nullptr;
    ProcessedGraph result;
    try {
        auto work = std::make_shared<GraphWork>();
        // An unknown id throws here, inside the try block, so it is logged like a failed query.
        work->config = graph(graphId);
        work->plan = planGraphQueries(work->config, pageScope());
        if (work->plan.shared) {
            auto task = query(*work->plan.shared);
            work->sharedRows = co_await std::move(task);
            if (!self)
                co_return;
        }
        // Own queries are awaited one after another and their rows appended in plan order, which
        // keeps ownRows aligned with plan.ownQueries.
        for (const GraphQueryPlan::OwnQuery &own : work->plan.ownQueries) {
            metric_query::Rows rows;
            if (own.parameters) {
                auto task = query(*own.parameters);
                rows = co_await std::move(task);
                if (!self)
                    co_return;
            }
            work->ownRows.push_back(std::move(rows));
        }
        auto processing = processGraphOn(pool, std::move(work));
        result = co_await std::move(processing);
    } catch (...) {
        pageLog().error(QStringLiteral("Error fetching graph data for %1: %2")
                            .arg(graphId, runtime::errorMessage()),
                        runtime::errorMessage());
        // A failed fetch goes on with no result and publishes an empty list below, so the graph
        // does not keep showing points that belong to its previous settings.
        result.reset();
    }
    if (!self)
        co_return;
    // An answer for a removed graph, or one older than the graph's latest fetch, is dropped.
    const auto &graphs = self->graphConfigurations();
    // Generations start at 1, and removeGraph deletes the entry, so a removed graph reads as 0 and
    // matches no running fetch. The search in the list also covers graphs replaced by
    // loadSavedView, which leaves the entries of the old ids in place.
    if (self->m_fetchGeneration.value(graphId) != generation
        || std::ranges::find(graphs, graphId, &GraphConfiguration::id) == graphs.end())
        co_return;
    // Takes the old series out of the map during the update instead of destroying them there.
    // Without a pool they are freed when this pointer goes out of scope.
    auto replaced = std::make_shared<std::vector<TavroloVariableWithData>>();
    self->graphData.update([&](auto &all) {
        std::vector<TavroloVariableWithData> next;
        if (result)
            next = std::move(*result);
        *replaced = std::exchange(all[graphId], std::move(next));
    });
    // The replaced series of a large graph are freed on a worker, not on the UI thread.
    if (pool && replaced->size() > 0)
        runtime::fireAndForget(pool->run([replaced] { replaced->clear(); }),
                               QStringLiteral("Metrics graph data release"));
}

std::vector<TavroloFilter> MetricsPageController::getEffectiveFilters(const QString &graphId) const
{
    return effectiveGraphFilters(graph(graphId), pageScope());
}

TavroloTimeRange MetricsPageController::getEffectiveTimeRange(const QString &graphId) const
{
    return effectiveGraphTimeRange(graph(graphId), pageScope());
}

// Throws MissingGraphError when either the graph or the series is unknown. The reference to the
// graph is used only within this call, so no copy is needed.
std::vector<TavroloFilter>
MetricsPageController::getEffectiveFiltersForVariable(const QString &graphId,
                                                      const QString &seriesKey) const
{
    const GraphConfiguration &config = graph(graphId);
    return effectiveSeriesFilters(config, seriesOf(config, seriesKey), pageScope());
}

TavroloTimeRange
MetricsPageController::getEffectiveTimeRangeForVariable(const QString &graphId,
                                                        const QString &seriesKey) const
{
    const GraphConfiguration &config = graph(graphId);
    return effectiveSeriesTimeRange(config, seriesOf(config, seriesKey), pageScope());
}

// The new graph takes the position after the highest one: positions 0 and 3 give 4, so gaps left
// by removed graphs are not filled. On an empty page it takes 0.
void MetricsPageController::addGraph()
{
    auto graphs = graphConfigurations();
    int position = 0;
    if (!graphs.empty())
        position = std::ranges::max(graphs, {}, &GraphConfiguration::position).position + 1;
    GraphConfiguration added = newPageGraph(position);
    added.metrics = {newPageSeries()};
    // The id is saved first because the graph is moved into the list before the fetch needs it.
    const QString id = added.id;
    graphs.push_back(std::move(added));
    sortGraphs(graphs);
    graphConfigurations.set(std::move(graphs));
    startFetch(id);
}

// The leading lookup is there for its exception: an unknown id throws before anything has been
// changed. The id is taken by value, so it stays valid even if the caller passed the id of the
// very graph being erased. Dropping the fetch generation makes answers still on their way count as
// outdated, so they cannot put data back for this graph.
void MetricsPageController::removeGraph(QString graphId)
{
    (void)graph(graphId);
    removeControlState(graphId);
    auto graphs = graphConfigurations();
    std::erase_if(graphs, [&](const auto &each) { return each.id == graphId; });
    sortGraphs(graphs);
    graphConfigurations.set(std::move(graphs));
    m_fetchGeneration.remove(graphId);
    graphData.update([&](auto &all) { all.erase(graphId); });
}

// Replaces the graph with the same id or inserts it if there is none. It always starts a fetch,
// also for changes that affect only the appearance, and that fetch supersedes any still running
// for the graph.
void MetricsPageController::onChangeGraphChanged(GraphConfiguration configuration)
{
    auto graphs = graphConfigurations();
    const auto found = std::ranges::find(graphs, configuration.id, &GraphConfiguration::id);
    // Copied now because the entry is overwritten below and its old axis is still needed for the
    // comparison after that.
    const std::optional<GraphConfiguration> previous =
        found == graphs.end() ? std::nullopt : std::optional(*found);
    if (found != graphs.end()) {
        *found = configuration;
    } else {
        // Makes room for an inserted graph. With positions 0, 1 and 2, inserting at 1 moves the
        // last two to 2 and 3 and leaves 1 to the new graph.
        for (GraphConfiguration &each : graphs) {
            if (each.position >= configuration.position)
                ++each.position;
        }
        graphs.push_back(configuration);
    }
    sortGraphs(graphs);
    graphConfigurations.set(std::move(graphs));
    // Points of the old axis must not be drawn on a new one.
    if (!previous || previous->xAxisType != configuration.xAxisType
        || previous->xAxis != configuration.xAxis)
        setGraphData(configuration.id, {});
    startFetch(configuration.id);
}

// Unlike onChangeGraphChanged, it finishes only when the new data has been fetched, so the caller
// can wait for it. The configuration is stored first because the fetch reads the series from
// graphConfigurations. An unknown id reaches the caller as an exception when the task is awaited.
QCoro::Task<void> MetricsPageController::saveVariables(QString graphId,
                                                       std::vector<TavroloVariable> series)
{
    GraphConfiguration updated = graph(graphId);
    updated.metrics = std::move(series);
    auto graphs = graphConfigurations();
    std::erase_if(graphs, [&](const auto &each) { return each.id == graphId; });
    graphs.push_back(std::move(updated));
    sortGraphs(graphs);
    graphConfigurations.set(std::move(graphs));
    auto fetch = fetchDataForGraph(graphId);
    co_await std::move(fetch);
}

// An empty list has the same effect as clearing: the graph falls back to the page filters.
void MetricsPageController::setGraphSpecificFilters(QString graphId,
                                                    const std::vector<TavroloFilter> &filters)
{
    pageLog().debug(QStringLiteral("Setting graph-specific filters for %1: %2 filters")
                        .arg(graphId)
                        .arg(filters.size()));
    // Edits a copy, because onChangeGraphChanged has to find the old version in the list to
    // compare the axes and publish the change.
    GraphConfiguration next = graph(graphId);
    next.filters = filters;
    onChangeGraphChanged(std::move(next));
}

void MetricsPageController::clearGraphSpecificFilters(QString graphId)
{
    pageLog().debug(QStringLiteral("Clearing graph-specific filters for ") + graphId);
    GraphConfiguration next = graph(graphId);
    next.filters.clear();
    onChangeGraphChanged(std::move(next));
}

// The graph then follows the page range again, and the fetch that this starts uses it at once.
void MetricsPageController::clearGraphSpecificTimeRange(QString graphId)
{
    GraphConfiguration next = graph(graphId);
    next.timeRange.reset();
    onChangeGraphChanged(std::move(next));
}

void MetricsPageController::onClearVariableTimeRange(QString graphId, QString seriesKey)
{
    GraphConfiguration next = graph(graphId);
    // Must be a copy: seriesOf returns a reference into next.metrics, and the erase below would
    // leave it pointing at a removed or shifted element.
    TavroloVariable series = seriesOf(next, seriesKey);
    series.timeRange.reset();
    std::erase_if(next.metrics, [&](const auto &each) { return each.key == seriesKey; });
    next.metrics.push_back(std::move(series));
    onChangeGraphChanged(std::move(next));
}

// The new range is published at once and the graphs follow in the background. Graphs and series
// with a range of their own are fetched again too, but keep that range.
void MetricsPageController::setDashboardWidgetTimeRange(TavroloTimeRange range)
{
    pageTimeRange.set(std::move(range));
    runtime::fireAndForget(refreshForRange(QPointer<MetricsPageController>(this)),
                           QStringLiteral("Metrics page range"));
}

// The mode is set before saving because saveLayoutMode reads it from the observable.
void MetricsPageController::toggleLayoutMode()
{
    layoutMode.set(layoutMode() == GraphLayoutMode::List ? GraphLayoutMode::Grid
                                                         : GraphLayoutMode::List);
    saveLayoutMode();
}

void MetricsPageController::toggleChatPanel()
{
    chatPanelVisible.set(!chatPanelVisible());
}

// A missing store or a failed write is only logged, so the chosen layout still applies for as long
// as this controller lives.
void MetricsPageController::saveLayoutMode()
{
    try {
        if (!m_dependencies.preferences)
            throw std::runtime_error("no preferences store");
        m_dependencies.preferences->setValue(layoutModePreferenceKey(),
                                             graphLayoutModeText(layoutMode()));
    } catch (...) {
        pageLog().error(QStringLiteral("Error saving layout mode preference: ")
                        + runtime::errorMessage());
    }
}

QCoro::Task<void> MetricsPageController::loadSavedLayoutMode()
{
    try {
        if (!m_dependencies.preferences)
            throw std::runtime_error("no preferences store");
        // With nothing stored the current mode is left alone, so a first start keeps the default.
        if (const auto stored = m_dependencies.preferences->getString(layoutModePreferenceKey()))
            layoutMode.set(graphLayoutModeFromText(*stored));
    } catch (...) {
        pageLog().error(QStringLiteral("Error loading layout mode preference: ")
                        + runtime::errorMessage());
    }
    // There is no suspension in this coroutine: it has run to its end by the time the call
    // returns, and this statement is what makes it a coroutine.
    co_return;
}

// Throws when there is no repository or loading fails, so the caller has to handle errors itself,
// unlike with the saved view methods.
QCoro::Task<std::vector<QString>> MetricsPageController::getAvailableDashboards()
{
    const auto repository = m_dependencies.dashboards;
    if (!repository)
        throw std::runtime_error("No dashboard repository");
    auto task = repository->loadDashboards();
    const auto dashboards = co_await std::move(task);
    std::vector<QString> names;
    names.reserve(dashboards.size());
    for (const auto &each : dashboards)
        names.push_back(each.name);
    co_return names;
}

// An id that is no longer on the page falls back to the first graph, and an empty page adds
// nothing and reports no error. The widget is built completely before the wait, so later edits do
// not reach it. A failed add is passed on to the caller as an exception.
QCoro::Task<void>
MetricsPageController::addToDashboard(QString dashboardName, QString graphId, QString title)
{
    const auto &graphs = graphConfigurations();
    if (graphs.empty())
        co_return;
    const auto found = std::ranges::find(graphs, graphId, &GraphConfiguration::id);
    const GraphConfiguration &chosen = found == graphs.end() ? graphs.front() : *found;
    const widget_spec::Json widget =
        dashboardWidgetForGraph(chosen, pageScope(), title, common::generateUuidV4()).toMap();
    // The local copy keeps the callback alive until the add is done, even if the controller and
    // its dependencies are destroyed meanwhile.
    const AddWidget add = m_dependencies.addWidgetToDashboard;
    auto task = add(widget, dashboardName);
    co_await std::move(task);
}

// Replaces the list only after a successful load. A failure is logged and not thrown, and the list
// shown before stays, so callers cannot tell from the task whether the reload worked.
QCoro::Task<void> MetricsPageController::loadSavedViews()
{
    QPointer<MetricsPageController> self(this);
    const auto repository = m_dependencies.savedViews;
    try {
        if (!repository)
            throw std::runtime_error("No saved views repository");
        auto task = repository->loadSavedViews();
        auto views = co_await std::move(task);
        if (self)
            self->savedViews.update([&views](auto &list) { list = std::move(views); });
    } catch (...) {
        pageLog().error(QStringLiteral("Error loading saved views: ") + runtime::errorMessage());
    }
}

// Returns true once the repository has stored the view, even if the page has closed or the reload
// after it fails. A name of blanks only gives false before the repository is touched. The stored
// view does not become the selected one here.
QCoro::Task<bool> MetricsPageController::saveCurrentView(QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        pageLog().warning(QStringLiteral("Cannot save view with empty name"));
        co_return false;
    }
    QPointer<MetricsPageController> self(this);
    const auto repository = m_dependencies.savedViews;
    const common::DateTime now = common::DateTime::now();
    // Takes the page state before the first suspension, so edits made while saving do not end up
    // in the view.
    SavedView view{trimmed, graphConfigurations(), pageFilters(), pageTimeRange(), now, now};
    try {
        if (!repository)
            throw std::runtime_error("No saved views repository");
        auto task = repository->saveSavedView(std::move(view));
        co_await std::move(task);
        if (!self)
            co_return true;
        auto reload = self->loadSavedViews();
        co_await std::move(reload);
        pageLog().debug(QStringLiteral("Saved view %1 successfully").arg(quoted(trimmed)));
        co_return true;
    } catch (...) {
        pageLog().error(QStringLiteral("Error saving view %1: %2")
                            .arg(quoted(trimmed), runtime::errorMessage()));
    }
    co_return false;
}

// Stores the current page state under the existing view and then selects the version read back
// from the repository. Returns false on any failure, after logging it and passing the message to
// showError.
QCoro::Task<bool> MetricsPageController::updateSavedView(SavedView view)
{
    QPointer<MetricsPageController> self(this);
    const auto repository = m_dependencies.savedViews;
    // Copied up front because the error path can run after the controller is gone and must not
    // reach into its dependencies.
    const auto showError = m_dependencies.showError;
    const SavedView updated = view.copyWith(graphConfigurations(), pageFilters(), pageTimeRange());
    try {
        if (!repository)
            throw std::runtime_error("No saved views repository");
        auto task = repository->updateSavedView(updated);
        co_await std::move(task);
        // Reads the views directly instead of calling loadSavedViews, because the updated view has
        // to be found in the answer and a failed reload has to count as an error here.
        auto reloadTask = repository->loadSavedViews();
        auto views = co_await std::move(reloadTask);
        const auto found = std::ranges::find(views, updated.name, &SavedView::name);
        if (found == views.end())
            throw std::runtime_error("the view is not among the saved views");
        if (self) {
            // Copied before the list is moved out in the next step; afterwards found no longer
            // refers to an element of views.
            const SavedView selected = *found;
            self->savedViews.update([&views](auto &list) { list = std::move(views); });
            self->selectedSavedView.update([&selected](auto &value) { value = selected; });
        }
        co_return true;
    } catch (...) {
        const QString message = QStringLiteral("Error updating saved view %1: %2")
                                    .arg(quoted(view.name), runtime::errorMessage());
        pageLog().error(message, runtime::errorMessage());
        if (showError)
            showError(message);
    }
    co_return false;
}

// Replaces the page content with the view and waits for its data. Fetches still running for the
// old graphs are dropped when they answer, because their ids are no longer in the list.
QCoro::Task<void> MetricsPageController::loadSavedView(SavedView view)
{
    QPointer<MetricsPageController> self(this);
    try {
        selectedSavedView.update([&view](auto &value) { value = view; });
        auto graphs = withFreshIds(view.graphs);
        sortGraphs(graphs);
        // Has to come before the list is replaced, since the ids of the old graphs are read from
        // it.
        for (const auto &each : graphConfigurations())
            removeControlState(each.id);
        graphConfigurations.set(graphs);
        // Clearing the map discards the old graphs' data, and each new id gets an empty entry
        // until its fetch answers.
        graphData.update([&graphs](auto &all) {
            all.clear();
            for (const auto &each : graphs)
                all[each.id] = {};
        });
        pageFilters.set(view.filters);
        // A view without a time range keeps the page's current one, while the filters are replaced
        // even by an empty list.
        if (view.timeRange)
            pageTimeRange.set(view.timeRange);
        // Comes last because planning reads the graphs, page filters and range that were set
        // above.
        auto task = updateData();
        co_await std::move(task);
    } catch (...) {
        pageLog().error(QStringLiteral("Error loading saved view %1: %2")
                            .arg(quoted(view.name), runtime::errorMessage()),
                        runtime::errorMessage());
    }
}

// The repository finds the view by its name. Returns true once it is deleted there, even if the
// page has closed or the reload fails. The graphs on the page are left as they are.
QCoro::Task<bool> MetricsPageController::deleteSavedView(SavedView view)
{
    QPointer<MetricsPageController> self(this);
    const auto repository = m_dependencies.savedViews;
    try {
        if (!repository)
            throw std::runtime_error("No saved views repository");
        auto task = repository->deleteSavedView(view.name);
        co_await std::move(task);
        if (!self)
            co_return true;
        auto reload = self->loadSavedViews();
        co_await std::move(reload);
        // The controller is tested again after the second wait, and the selection is compared only
        // now, so a different view chosen in the meantime stays selected.
        if (self && self->selectedSavedView() && self->selectedSavedView()->name == view.name)
            self->selectedSavedView.set(std::nullopt);
        co_return true;
    } catch (...) {
        pageLog().error(QStringLiteral("Error deleting saved view %1: %2")
                            .arg(quoted(view.name), runtime::errorMessage()),
                        runtime::errorMessage());
    }
    co_return false;
}

// Clears only the selection; graphs, filters and range stay as the view left them.
void MetricsPageController::clearSelectedSavedView()
{
    selectedSavedView.set(std::nullopt);
}

} // namespace tavrolo::metrics_page
