/*
 * Fetches the values and tags behind a progress calendar and publishes them through reactive
 * fields. A new definition, a new time range or a move in the view updates the working definition
 * or dateRange, and runFetch() reads both when it starts. It queries the metrics, then the tags,
 * converts them and publishes the inputs, provided its ticket is still the newest after the
 * awaits.
 */
#include "screens/common_components/query_widgets/calendar/progress_calendar_with_query_controller.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "runtime/tasks.h"
#include "screens/common_components/query_widgets/calendar/calendar_day_range.h"

#include <chrono>

namespace tavrolo::query_widgets {

using widget_spec::DateTimeRange;

namespace {

DateTimeRange pastYear()
{
    // Read once, so both ends come from the same instant. 31,536,000 s is 365 days of 86,400 s;
    // across a leap day the start therefore falls one calendar day later than the same date a year
    // before.
    const auto now = common::DateTime::now();
    return {now.subtract(std::chrono::seconds(31'536'000)), now};
}

} // namespace

// The base class is initialised before the members, so spec() can already be used for
// configuration and m_workingSpec. The past year is stored as it is; runFetch() normalises it to
// the calendar type.
ProgressCalendarWithQueryController::ProgressCalendarWithQueryController(
    widget_spec::TavroloWidgetSpecV2 initialSpec,
    CalendarQuerySources sources,
    runtime::ServiceRegistry &registry)
    : AbstractTavroloWidgetController(std::move(initialSpec))
    , CalendarFetchState(true)
    , configuration(progressCalendarConfigurationFrom(spec()))
    , dateRange(pastYear())
    , m_sources(withRegistrySources(std::move(sources), registry))
    , m_workingSpec(spec())
{}

void ProgressCalendarWithQueryController::onInit()
{
    AbstractTavroloWidgetController::onInit();
    scheduleFirstUpdate(FirstUpdate::AfterNextFrame);
}

void ProgressCalendarWithQueryController::applyDefinition(
    const widget_spec::TavroloWidgetSpecV2 &newSpec)
{
    m_workingSpec = newSpec;
    // Must come before dateRange is set, because the normalisation reads
    // configuration().calendarType. In the other order a change from month to year would still get
    // a range normalised for a month.
    configuration.set(progressCalendarConfigurationFrom(newSpec));
    dateRange.set(normalizeDateRangeForCalendarType(
        widget_controllers::resolveWidgetQueryScope(newSpec).toDateTimeRange(),
        configuration().calendarType));
}

void ProgressCalendarWithQueryController::updateTimeRange(
    const widget_spec::TavroloTimeRange &timeRange)
{
    // Set together with dateRange before the fetch starts: runFetch() takes the filters from
    // m_workingSpec but the range from dateRange.
    m_workingSpec =
        widget_controllers::applyWidgetQueryScope(m_workingSpec, {.timeRange = timeRange});
    dateRange.set(normalizeDateRangeForCalendarType(timeRange.toDateTimeRange(true),
                                                    configuration().calendarType));
    runtime::fireAndForget(fetchData(),
                           QStringLiteral("progress calendar fetch of widget ") + spec().id());
}

void ProgressCalendarWithQueryController::onViewRangeChanged(const DateTimeRange &range)
{
    // A view that reports back the range runFetch() has just published causes no further query.
    if (range == dateRange())
        return;
    dateRange.set(range);
    runtime::fireAndForget(fetchData(),
                           QStringLiteral("progress calendar fetch of widget ") + spec().id());
}

QCoro::Task<void>
ProgressCalendarWithQueryController::runFetch(widget_controllers::FetchOptions options)
{
    const widget_controllers::FetchTicket ticket = beginFetch();
    startFetch();
    const DateTimeRange range =
        normalizeDateRangeForCalendarType(dateRange(), configuration().calendarType);
    dateRange.set(range);
    // Copies: nothing of `this` is read after the first co_await unless the ticket is newest.
    const widget_spec::TavroloWidgetSpecV2 working = m_workingSpec;
    const CalendarQuerySources sources = m_sources;

    metric_query::MetricQueryParameters parameters;
    parameters.metrics = progressCalendarVariables(working);
    parameters.range = {range.start, range.end};
    parameters.filters = widget_controllers::resolveWidgetQueryScope(working).filters;
    parameters.bypassCache = options.bypassCache;
    std::exception_ptr failure;
    std::vector<CalendarInput> converted;
    try {
        // Without a metric there is nothing to ask for: the calendar shows no values.
        metric_query::Rows rows;
        if (!parameters.metrics.isEmpty())
            rows = co_await sources.metrics(std::move(parameters));
        const auto tags = co_await sources.tags(range.start, range.end);
        converted = convertToCalendarInputs(rows, tags, working);
    } catch (...) {
        // Kept instead of reported at once, so that the ticket is checked first: an outdated fetch
        // reports no failure either. Errors thrown by the conversion take the same path.
        failure = std::current_exception();
    }
    // Leaves isLoading untouched as well, so an outdated fetch does not end the spinner of the
    // newer one.
    if (!ticket.isNewest())
        co_return;
    if (failure)
        failFetch(failure);
    // Set before isLoading is cleared, so whoever reacts to the end of loading already finds the
    // new inputs.
    inputs.set(std::move(converted));
    isLoading.set(false);
}

} // namespace tavrolo::query_widgets
