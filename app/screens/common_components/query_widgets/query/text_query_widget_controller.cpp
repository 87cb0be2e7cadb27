/*
 * Fetches one metric over a date range and publishes a single computed value through reactive
 * fields. applyDefinition turns a definition into filters, dates and a metric; runFetch reads
 * those, awaits the query and writes the outcome. Fetches may overlap, so a ticket decides whose
 * outcome counts, and an outdated one leaves the fields to its successor.
 */
#include "screens/common_components/query_widgets/query/text_query_widget_controller.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/widget_spec/metric_domain.h"
#include "screens/common_components/query_widgets/query/query_value_result.h"

#include <chrono>

namespace tavrolo::query_widgets {

namespace {

widget_spec::DateTimeRange lastThirtyDays()
{
    // 2'592'000 seconds is 30 x 86'400, so the range starts thirty spans of 24 hours before now,
    // not at a midnight.
    const auto now = common::DateTime::now();
    return {now.subtract(std::chrono::seconds(2'592'000)), now};
}

// The empty metric name stands for nothing chosen, and runFetch stops on it. Sum and Daily also
// remain for a definition whose presentation is not a stat card.
content_widgets::QueryValueMetric noMetric()
{
    return {.metric = {},
            .type = widget_spec::CalculationType::Sum,
            .timeType = widget_spec::CalculationTimeType::Daily};
}

} // namespace

TextQueryWidgetController::TextQueryWidgetController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                                     runtime::ServiceRegistry &registry,
                                                     internal::WidgetMetricQuery query)
    : AbstractTavroloWidgetController(std::move(initialSpec))
    , queryValueMetric(noMetric())
    , dateRange(lastThirtyDays())
    , m_query(internal::withEngineQuery(std::move(query), registry))
{}

void TextQueryWidgetController::onInit()
{
    AbstractTavroloWidgetController::onInit();
    scheduleFirstUpdate(FirstUpdate::Microtask);
}

void TextQueryWidgetController::applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec)
{
    const widget_controllers::WidgetQueryScope scope =
        widget_controllers::resolveWidgetQueryScope(newSpec);
    assignFilters(scope.filters);
    // Kept besides dateRange so that runFetch can resolve the range again at each fetch.
    m_scopeDates.remember(scope.timeRange);
    dateRange.set(scope.toDateTimeRange());
    const auto *data = newSpec.data().as<widget_spec::MetricsQueryData>();
    // Filters and dates are already applied here; without metrics the earlier metric stays.
    if (!data || data->metrics.empty())
        return;
    content_widgets::QueryValueMetric metric = noMetric();
    metric.metric = data->metrics.front().metric;
    if (const auto *card = newSpec.presentation().as<widget_spec::StatCardPresentation>()) {
        metric.type = card->calculationType;
        metric.timeType = card->timeType;
    }
    queryValueMetric.set(metric);
}

QCoro::Task<void> TextQueryWidgetController::runFetch(widget_controllers::FetchOptions options)
{
    const widget_controllers::FetchTicket ticket = beginFetch();
    const content_widgets::QueryValueMetric metric = queryValueMetric();
    // The ticket is already taken, so an older fetch still running will not clear the loading
    // flag. It has to be cleared here.
    if (metric.metric.isEmpty()) {
        isLoading.set(false);
        co_return;
    }
    isLoading.set(true);
    hasError.set(false);
    errorMessage.set({});
    result.set(std::nullopt);
    // A relative range follows the calendar: a refresh after midnight shows the new day.
    dateRange.set(m_scopeDates.resolve(dateRange()));

    std::exception_ptr failure;
    // A metric without a domain is not queried and ends with no result and no error.
    if (!widget_spec::getDomainTypeStringFromMetric(metric.metric).isEmpty()) {
        metric_query::MetricQueryParameters parameters;
        parameters.metrics = {metric.metric};
        parameters.range = {dateRange().start, dateRange().end};
        parameters.filters = filters();
        parameters.performDateCombining = true;
        parameters.bypassCache = options.bypassCache;
        // The copy lives in the coroutine frame, so the callable lasts through the suspension
        // whatever happens to the member.
        const internal::WidgetMetricQuery query = m_query;
        try {
            const metric_query::Rows rows = co_await query(std::move(parameters));
            graph::TextQueryVariableResult computed = textQueryResultFromRows(rows, metric);
            if (ticket.isNewest())
                result.set(computed);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // A failure of an outdated fetch is dropped here too, without a log entry.
    if (!ticket.isNewest())
        co_return;
    if (failure) {
        internal::logFetchFailure(QStringLiteral("Error fetching text query data: "), failure);
        hasError.set(true);
        errorMessage.set(QStringLiteral("Failed to load data. Please try again."));
        result.set(std::nullopt);
    }
    isLoading.set(false);
}

} // namespace tavrolo::query_widgets
