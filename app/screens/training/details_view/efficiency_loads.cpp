/*
 * Fetches what the efficiency section needs from outside the session. For the trend,
 * efficiencyTrendQuery describes the request, loadEfficiencyTrend runs it and
 * efficiencyTrendPoints reads the rows; the variable given to the loader must be the one the query
 * asked for, so both should come from efficiencyTrendVariable with the same running flag. The
 * split is a separate lookup by session id and time span. An exception during either read is
 * logged as a warning and becomes an empty result.
 */
#include "screens/training/details_view/efficiency_loads.h"

#include "core/metric_query/row_dates.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "features/training/data/stored_time_base.h"
#include "features/training/model/training_session.h"
#include "features/training/split_analysis/split_analysis_repository.h"
#include "logging/log_manager.h"

#include <chrono>
#include <exception>

namespace tavrolo::training_details_view {

namespace {

constexpr common::Microseconds trendWindow = std::chrono::seconds(90LL * 24 * 60 * 60);

// Builds a filter for one exact text; the value is wrapped as a one-element JSON list because a
// filter holds a list of values.
widget_spec::TavroloFilter equalTo(QString metric, const QString &value)
{
    return {.metric = std::move(metric),
            .comparison = widget_spec::QuerableItemFilterComparison::Equal,
            .values = {widget_spec::Json(value.toStdString())}};
}

} // namespace

QString efficiencyTrendVariable(bool running)
{
    return running ? QStringLiteral("training.tavrolo_hr_pace_factor")
                   : QStringLiteral("training.tavrolo_hr_power_factor");
}

// The range ends at this session's start, not at the present, so an old session is set against
// what came before it. The type and integration filters keep unlike sessions out of the daily
// averages.
metric_query::MetricQueryParameters efficiencyTrendQuery(const training::TrainingSession &session,
                                                         bool running)
{
    const common::DateTime start = session.startTime();
    return {.metrics = {efficiencyTrendVariable(running), QStringLiteral("training.start_time")},
            .range = {.start = start.subtract(trendWindow), .end = start},
            .filters = std::vector{equalTo(QStringLiteral("training.type"), session.type()),
                                   equalTo(QStringLiteral("integration"), session.integration())},
            .rollupType = metric_query::RollupType::Avg,
            .rollupTimeframe = metric_query::RollupTimeframe::Day};
}

std::vector<efficiency_trend::EfficiencyTrendPoint>
efficiencyTrendPoints(const metric_query::Rows &rows, const QString &variable)
{
    std::vector<efficiency_trend::EfficiencyTrendPoint> points;
    points.reserve(rows.size());
    for (const metric_query::Row &row : rows) {
        const metric_query::Value *value = row.find(variable);
        const auto date = metric_query::getSuitableDateTimeFromDataPoint(row);
        // isSuccess must be tested before value(), and the value may itself be empty. Rows that
        // fail are skipped, so the result can be shorter than the input but keeps its order.
        if (!value || !value->isNumber() || !date.isSuccess() || !date.value()) {
            continue;
        }
        points.push_back({.date = *date.value(), .value = value->toDouble()});
    }
    return points;
}

// The query and the variable are taken by value so that the coroutine owns them while suspended;
// the registry is held only by reference.
QCoro::Task<std::vector<efficiency_trend::EfficiencyTrendPoint>> loadEfficiencyTrend(
    runtime::ServiceRegistry &registry, metric_query::MetricQueryParameters query, QString variable)
{
    try {
        // Awaited inside the try, so a failure that surfaces after the suspension is caught here
        // as well.
        const metric_query::Rows rows =
            co_await metric_query_engine::tavroloMetricQuery(std::move(query), registry);
        co_return efficiencyTrendPoints(rows, variable);
    } catch (const std::exception &error) {
        logging::getLogger().warning(QStringLiteral("efficiency trend query failed"),
                                     QString::fromUtf8(error.what()));
    }
    // Reached only after a caught exception; a successful query with no usable rows returns an
    // equally empty list above.
    co_return {};
}

QCoro::Task<std::optional<split_analysis::SplitAnalysis>>
loadSessionSplit(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                 const training::TrainingSession &session)
{
    // Copied before the first suspension: the session is the caller's.
    const training::StoredSpan span = training::storedSessionSpan(session);
    // The window owns the id and both ends of the span, so nothing below this line touches the
    // session, which the caller may release once the task is suspended.
    split_analysis::SplitWindow window{session.id(), span.startUs, span.endUs};
    try {
        const split_analysis::SplitAnalysisRepository repository(std::move(store));
        // The co_await keeps the repository alive in the coroutine until the lookup ends and lets
        // the catch below see its exceptions.
        co_return co_await repository.getSplitForSessionWithin(std::move(window));
    } catch (const std::exception &error) {
        logging::getLogger().warning(QStringLiteral("split lookup failed"),
                                     QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

} // namespace tavrolo::training_details_view
