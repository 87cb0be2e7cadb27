/*
 * Runs a supplied query for one metric and publishes the outcome through loading, error,
 * errorMessage and data. A changed request starts a fetch, which numbers itself, awaits the rows
 * and turns them into a series sorted by date. After the wait it publishes only if the controller
 * still exists and no newer fetch has begun.
 */
#include "screens/common_components/graph/simple_graph/simple_graph_query_controller.h"

#include "core/metric_query/row_dates.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavrolo::graph {

namespace {

// Text is trimmed and read in the C locale: " 12.5 " gives 12.5, while "12,5", "abc" and "nan"
// give none.
std::optional<double> numberOf(const metric_query::Value &value)
{
    if (value.isNumber())
        return value.toDouble();
    if (!value.isText())
        return std::nullopt;
    bool ok = false;
    const double parsed = value.toText().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

} // namespace

SimpleGraphData simpleGraphDataFromRows(const metric_query::Rows &rows, const QString &metric)
{
    std::vector<std::pair<common::DateTime, double>> dated;
    for (const metric_query::Row &row : rows) {
        const auto date = metric_query::getSuitableDateTimeFromDataPoint(row);
        // A date text that does not parse fails the whole graph, as any query error does.
        if (date.isFailure())
            throw std::runtime_error(date.error().message.toStdString());
        // A successful result can still hold no date, hence the second check and the double
        // dereference below.
        const metric_query::Value *value = row.find(metric);
        if (!*date || !value)
            continue;
        if (const auto number = numberOf(*value))
            dated.emplace_back(**date, *number);
    }
    // Stable, so rows with the same date keep their query order.
    std::stable_sort(
        dated.begin(), dated.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    SimpleGraphPoints points;
    points.reserve(dated.size());
    for (const auto &[date, number] : dated)
        points.push_back({.x = date, .y = number});
    return {std::move(points), QStringLiteral("date"), metric};
}

SimpleGraphQueryController::SimpleGraphQueryController(SimpleGraphQuery query, QObject *parent)
    : QObject(parent)
    , m_query(std::move(query))
{}

void SimpleGraphQueryController::setRequest(SimpleGraphRequest request)
{
    // An empty m_request equals no request, so the first one gets through. The same request after
    // a failure does not retry; calling fetch() does.
    if (m_request == request)
        return;
    m_request = std::move(request);
    runtime::fireAndForget(fetch(), QStringLiteral("simple graph fetch"));
}

QCoro::Task<void> SimpleGraphQueryController::fetch()
{
    if (!m_request)
        co_return;
    const std::uint64_t generation = ++m_generation;
    // Copied because setRequest may replace m_request while the query is awaited.
    const SimpleGraphRequest request = *m_request;
    QPointer<SimpleGraphQueryController> self(this);
    loading.set(true);
    error.set(false);
    errorMessage.set({});
    std::exception_ptr failure;
    try {
        metric_query::MetricQueryParameters parameters{
            .metrics = {request.metric}, .range = request.dateRange, .performDateCombining = true};
        if (request.filters)
            parameters.filters = *request.filters;
        const metric_query::Rows rows = co_await m_query(std::move(parameters));
        // self is tested first, since no member may be touched once the controller is destroyed.
        if (!self || self->m_generation != generation)
            co_return;
        // No rows is a result without data, not an error.
        if (rows.empty()) {
            data.set(std::nullopt);
            loading.set(false);
            co_return;
        }
        // Set before loading turns false, so whoever reacts to that finds the new series.
        data.set(simpleGraphDataFromRows(rows, request.metric));
        loading.set(false);
        co_return;
    } catch (...) {
        // Catches a failed query as well as the throw for an unreadable date.
        failure = std::current_exception();
    }
    const runtime::ErrorDescription description = runtime::describeError(failure);
    logging::getLogger().error(QStringLiteral("Error fetching graph data"),
                               description.type + QStringLiteral(": ") + description.message);
    // Checked after logging: an outdated failure is logged but not shown.
    if (!self || self->m_generation != generation)
        co_return;
    loading.set(false);
    error.set(true);
    errorMessage.set(QString::fromLatin1(failurePrefix) + description.message);
}

} // namespace tavrolo::graph
