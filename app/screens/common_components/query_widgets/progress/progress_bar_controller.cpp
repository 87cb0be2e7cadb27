/*
 * Turns a widget definition into one metric query, and the rows it returns into a current value
 * and a progress towards the target. applyDefinition copies the filters, style, target,
 * calculation type and metric into observable fields; runFetch reads them, runs the query and
 * passes the rows to handleDataResult, which fills in value and progress. Fetches may overlap,
 * since runFetch suspends while the query runs, so a ticket decides which one may still write its
 * outcome.
 */
#include "screens/common_components/query_widgets/progress/progress_bar_controller.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/widget_spec/metric_domain.h"
#include "screens/common_components/query_widgets/progress/progress_bar_values.h"

namespace tavrolo::query_widgets {

ProgressBarController::ProgressBarController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                             runtime::ServiceRegistry &registry,
                                             internal::WidgetMetricQuery query)
    : AbstractTavroloWidgetController(std::move(initialSpec))
    , m_query(internal::withEngineQuery(std::move(query), registry))
{}

void ProgressBarController::onInit()
{
    AbstractTavroloWidgetController::onInit();
    scheduleFirstUpdate(FirstUpdate::AfterNextFrame);
}

void ProgressBarController::applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec)
{
    assignFilters(widget_controllers::resolveWidgetQueryScope(newSpec).filters);
    if (const auto *bar = newSpec.presentation().as<widget_spec::ProgressBarPresentation>()) {
        widgetType.set(bar->circular ? content_widgets::ProgressWidgetType::Circular
                                     : content_widgets::ProgressWidgetType::Linear);
        target.set(bar->target);
        calculationType.set(bar->calculationType);
    }
    const auto *data = newSpec.data().as<widget_spec::MetricsQueryData>();
    if (data && !data->metrics.empty())
        metric.set(data->metrics.front().metric);
}

void ProgressBarController::handleDataResult(const metric_query::Rows &fetched)
{
    // Both optionals are dereferenced below; the calculation type is passed on as an optional and
    // needs no check here.
    if (!metric() || !target())
        return;
    const ProgressValues values =
        progressValuesFromRows(fetched, *metric(), calculationType(), *target());
    currentValue.set(values.currentValue);
    progress.set(values.progress);
}

QCoro::Task<void> ProgressBarController::runFetch(widget_controllers::FetchOptions options)
{
    const widget_controllers::FetchTicket ticket = beginFetch();
    isLoading.set(true);
    hasError.set(false);
    errorMessage.set({});
    const bool ready = metric() && !metric()->isEmpty() && calculationType() && target();
    if (ready) {
        currentValue.set(0.0);
        progress.set(0.0);
    }
    // A metric without a domain is not queried: value and progress stay at the zeros set above,
    // and loading ends with no error.
    if (ready && !widget_spec::getDomainTypeStringFromMetric(*metric()).isEmpty()) {
        metric_query::MetricQueryParameters parameters;
        parameters.metrics = {*metric()};
        // Resolved now: a relative range such as the current month moves with the calendar.
        const widget_spec::DateTimeRange range =
            widget_controllers::resolveWidgetQueryScope(spec()).toDateTimeRange();
        parameters.range = {range.start, range.end};
        parameters.filters = filters();
        parameters.performDateCombining = true;
        parameters.bypassCache = options.bypassCache;
        // The copy lives in the coroutine's frame, so the callable and its captures outlast the
        // suspension whatever happens to m_query meanwhile.
        const internal::WidgetMetricQuery query = m_query;
        std::exception_ptr failure;
        try {
            metric_query::Rows fetched = co_await query(std::move(parameters));
            if (ticket.isNewest()) {
                rows.set(fetched);
                handleDataResult(fetched);
            }
        } catch (...) {
            // Only stored here, so that the failure of an overtaken fetch is dropped by the check
            // below, neither logged nor shown.
            failure = std::current_exception();
        }
        // An overtaken fetch leaves isLoading alone, because that flag now belongs to the newer
        // fetch, which clears it when it ends.
        if (!ticket.isNewest())
            co_return;
        if (failure) {
            internal::logFetchFailure(
                QStringLiteral("ProgressBar fetchData: Error fetching data: "), failure);
            hasError.set(true);
            errorMessage.set(QStringLiteral("Failed to load progress data. Please try again."));
            rows.set({});
            currentValue.set(0.0);
            progress.set(0.0);
        }
    }
    isLoading.set(false);
}

} // namespace tavrolo::query_widgets
