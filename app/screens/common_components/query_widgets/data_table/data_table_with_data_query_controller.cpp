/*
 * Turns a table definition into observable settings and fills the table with the rows of a metric
 * query. applyDefinition writes range, filters, columns and ordering; runFetch reads them, awaits
 * the query, shapes the rows and publishes tags and data. Fetches may overlap, so each takes a
 * ticket at its start, and only the holder of the newest one touches the results or ends the
 * loading state.
 */
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "screens/common_components/query_widgets/data_table/table_columns.h"
#include "screens/common_components/query_widgets/data_table/table_rows.h"
#include "screens/common_components/query_widgets/internal/widget_metric_query.h"

#include <chrono>
#include <stdexcept>

namespace tavrolo::query_widgets {

using widget_spec::DateTimeRange;

namespace {

DateTimeRange lastSevenDays()
{
    // The clock is read once, so start and end lie exactly 7 × 86,400 = 604,800 seconds apart.
    const auto now = common::DateTime::now();
    return {now.subtract(std::chrono::seconds(604'800)), now};
}

TableQuery withDefaultQuery(TableQuery query, runtime::ServiceRegistry *registry)
{
    if (query)
        return query;
    // The registry is held by pointer and must outlive the controller that keeps this query.
    return [registry](metric_query::MetricQueryParameters parameters) {
        return metric_query_engine::tavroloMetricQueryTakingTurns(std::move(parameters), *registry);
    };
}

} // namespace

DataTableWithDataQueryController::DataTableWithDataQueryController(
    metric_query::DomainType domain,
    widget_spec::TavroloWidgetSpecV2 initialSpec,
    runtime::ServiceRegistry &registry,
    TableQuery query)
    : AbstractTavroloWidgetController(std::move(initialSpec))
    , domainType(domain)
    , timeRange(lastSevenDays())
    , m_query(withDefaultQuery(std::move(query), &registry))
{}

void DataTableWithDataQueryController::onInit()
{
    AbstractTavroloWidgetController::onInit();
    scheduleFirstUpdate(FirstUpdate::AfterNextFrame);
}

void DataTableWithDataQueryController::applyDefinition(
    const widget_spec::TavroloWidgetSpecV2 &newSpec)
{
    const widget_controllers::WidgetQueryScope scope =
        widget_controllers::resolveWidgetQueryScope(newSpec);
    m_scopeRange = scope.timeRange;
    m_lastResolvedRange = scope.toDateTimeRange();
    // timeRange and m_lastResolvedRange leave here equal; runFetch takes a later difference as a
    // sign that the range was written directly.
    timeRange.set(m_lastResolvedRange);
    assignFilters(scope.filters);

    std::optional<widget_spec::MetricsQueryData> queryData;
    if (const auto *query = newSpec.data().as<widget_spec::MetricsQueryData>())
        queryData = *query;
    const auto *table = newSpec.presentation().as<widget_spec::TablePresentation>();
    // With another kind of presentation the new range and filters still apply, while columns,
    // ordering, limit and the tags option keep their earlier values.
    if (!table)
        return;
    maxItems.set(table->maxItems);
    orderBy.set(resolveAnalyticsTableOrderBy(table->orderBy, queryData, domainType));
    orderType.set(table->orderType);
    columns.set(resolveAnalyticsTableColumns(table->columns, queryData, domainType));
    showTags.set(table->showTags);
}

QCoro::Task<void>
DataTableWithDataQueryController::runFetch(widget_controllers::FetchOptions options)
{
    // The ticket is taken before the first suspension, so a fetch started during the wait makes
    // this one outdated.
    const widget_controllers::FetchTicket ticket = beginFetch();
    isLoading.set(true);
    // A "last hour" range resolved at 10:00 would still end at 10:00 in a fetch at 10:20;
    // resolving it again moves the end to 10:20. A range written directly no longer matches and is
    // left alone.
    if (m_scopeRange && timeRange() == m_lastResolvedRange) {
        m_lastResolvedRange =
            widget_controllers::WidgetQueryScope{{}, *m_scopeRange}.toDateTimeRange();
        timeRange.set(m_lastResolvedRange);
    }
    metric_query::MetricQueryParameters parameters;
    parameters.metrics = tableQueryVariables(columns(), domainType, showTags(), filters());
    parameters.range = {timeRange().start, timeRange().end};
    parameters.filters = filters();
    parameters.bypassCache = options.bypassCache;
    // The shape is fixed before the wait, so the rows are ordered and cut by the settings they
    // were asked for with, even if the observables change meanwhile.
    const TableRowShape shape{
        .orderBy = orderBy(),
        .orderType = orderType(),
        .maxItems = maxItems(),
        .collectTags =
            domainType == metric_query::DomainType::Training
            && (showTags()
                || std::find(columns().begin(), columns().end(), u"tags") != columns().end()),
    };
    // The copy lives in the coroutine's frame, which keeps the callable and its captures alive
    // throughout the await.
    const TableQuery query = m_query;
    std::exception_ptr failure;
    try {
        metric_query::Rows rows = co_await query(std::move(parameters));
        auto shaped = shapeTableRows(std::move(rows), shape, common::DateTime::now());
        // A shaping failure is thrown so that it shares the path of a failed query.
        if (shaped.isFailure())
            throw std::runtime_error(shaped.error().toStdString());
        if (ticket.isNewest()) {
            // Tags are replaced only when the shaping returned some, and before the rows, so that
            // a reader of the new rows finds their tags in place.
            if (shaped.value().tags)
                tags.set(std::move(*shaped.value().tags));
            data.set(std::move(shaped.value().rows));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // An outdated fetch leaves without logging, emptying the table or clearing isLoading, which
    // now belongs to the newer fetch.
    if (!ticket.isNewest())
        co_return;
    if (failure) {
        internal::logFetchFailure(QStringLiteral("Error fetching data: "), failure);
        data.set({});
    }
    isLoading.set(false);
}

} // namespace tavrolo::query_widgets
