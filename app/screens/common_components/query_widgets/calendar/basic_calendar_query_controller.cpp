/*
 * Loads what a basic calendar shows for one date range and publishes it as per-day records and
 * calendar entries. A load begins in runFetch, which may widen the stored range to a whole month,
 * or in onDateRangeChanged, which stores a new range and loads exactly that; both end in
 * fetchDataForRange. That coroutine awaits its sources one after another, merges them in local
 * variables and writes the observable fields at the end, if its ticket is still the newest. Plans,
 * templates and metrics may fail with just a log entry, while a failure of completed sessions or
 * tags fails the whole load.
 */
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/widget_spec/basic_calendar_presentation.h"
#include "runtime/tasks.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_merge.h"
#include "screens/common_components/query_widgets/calendar/calendar_day_range.h"
#include "screens/common_components/query_widgets/internal/widget_metric_query.h"
#include "ui_kit/kit_core/format_utils.h"

namespace tavrolo::query_widgets {

using widget_spec::DateTimeRange;

namespace {

// The clock is read at each call, so applying a definition with a rolling selection again moves
// the calendar to the week that is current then.
DateTimeRange initialRange(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    return initialBasicCalendarRange(widget_controllers::resolveWidgetQueryScope(spec).timeRange,
                                     common::DateTime::now());
}

} // namespace

calendars::BasicCalendarConfiguration
basicCalendarConfigurationFrom(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    // The cast gives null for a definition of another kind, which then gets the default
    // configuration.
    const auto *presentation = spec.presentation().as<widget_spec::BasicCalendarPresentation>();
    if (!presentation)
        return {};
    return {.selectedMetrics = presentation->selectedMetrics,
            .showPlannedSessions = presentation->showPlannedSessions,
            .showCompletedSessions = presentation->showCompletedSessions,
            .viewMode = presentation->viewMode,
            .startOnMonday = presentation->startOnMonday,
            .showWeekDayLabels = presentation->showWeekDayLabels,
            .calendarType = presentation->calendarType};
}

// The base takes the definition first; the later initialisers read it back through spec() because
// the parameter has been moved from by then. Sources filled from the registry keep a pointer to
// it, so the registry must outlive this controller and its running fetches.
BasicCalendarQueryController::BasicCalendarQueryController(
    widget_spec::TavroloWidgetSpecV2 initialSpec,
    CalendarQuerySources sources,
    runtime::ServiceRegistry &registry)
    : AbstractTavroloWidgetController(std::move(initialSpec))
    , CalendarFetchState(false)
    , configuration(basicCalendarConfigurationFrom(spec()))
    , dateRange(initialRange(spec()))
    , m_sources(withRegistrySources(std::move(sources), registry))
{}

// Worked out from the published days at each call, so it changes only when a fetch publishes.
calendars::MetricsByDay BasicCalendarQueryController::dailyMetrics() const
{
    return dailyMetricsOf(days());
}

void BasicCalendarQueryController::onInit()
{
    AbstractTavroloWidgetController::onInit();
    scheduleFirstUpdate(FirstUpdate::AfterNextFrame);
}

// Replaces the settings and the range but starts no fetch itself. A range the user had moved to is
// lost here: the calendar returns to the definition's own.
void BasicCalendarQueryController::applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec)
{
    configuration.set(basicCalendarConfigurationFrom(newSpec));
    dateRange.set(initialRange(newSpec));
}

QCoro::Task<void> BasicCalendarQueryController::runFetch(widget_controllers::FetchOptions options)
{
    // A month opened on the current week shows the month's other days too; fetching only the
    // week left them empty until the user moved to another month and back.
    return fetchDataForRange(basicCalendarShownRange(configuration().viewMode, dateRange()),
                             options.bypassCache);
}

void BasicCalendarQueryController::onDateRangeChanged(DateTimeRange range)
{
    dateRange.set(range);
    // The range is fetched as given, without runFetch's widening to the month, and the cache is
    // not bypassed.
    runtime::fireAndForget(fetchDataForRange(range),
                           QStringLiteral("calendar fetch of widget ") + spec().id());
}

QCoro::Task<void> BasicCalendarQueryController::fetchDataForRange(DateTimeRange range,
                                                                  bool bypassCache)
{
    // Taken before the first suspension, so that a later call outdates this one. If March is
    // requested, then April, and March's data arrives last, March finds its ticket outdated and
    // publishes nothing.
    const widget_controllers::FetchTicket ticket = beginFetch();
    startFetch();
    // Copies: nothing of `this` is read after the first co_await unless the ticket is newest.
    const std::vector<widget_spec::TavroloVariable> metrics = configuration().selectedMetrics;
    // The filters go to the metric query alone; sessions, plans and tags are requested by range.
    const std::vector<widget_spec::TavroloFilter> filters =
        widget_controllers::resolveWidgetQueryScope(spec()).filters;
    const CalendarQuerySources sources = m_sources;
    // Read once per fetch, so that all values of one merge share the same units. Without the
    // callable the imperial flag stays false.
    const kit_core::VariableFormatOptions format{
        .useImperialUnits = sources.usesImperialUnits && sources.usesImperialUnits()};

    // Held until after the ticket check, so that an outdated fetch cannot show its error over a
    // newer one's result.
    std::exception_ptr failure;
    bool nothingToShow = false;
    std::vector<BasicCalendarDayData> merged;
    calendars::SessionsByDay entries;
    try {
        // Not guarded on its own: a failure here goes to the outer handler, and none of the later
        // sources is asked.
        const metric_query::Rows sessionRows =
            co_await sources.completedSessions(range.start, range.end);
        std::vector<planning::PlannedTrainingSession> planned;
        // Planned sessions are optional: on failure the list stays empty and the completed
        // sessions still show.
        try {
            planned = co_await sources.plannedSessions(range.start, range.end);
        } catch (...) {
            internal::logFetchFailure(QStringLiteral("Error fetching planned sessions: "),
                                      std::current_exception());
        }
        TemplatesById templates;
        try {
            // The map keeps the first template of an id; a later duplicate is ignored.
            for (auto &found : co_await sources.templates())
                templates.emplace(found.id, std::move(found));
        } catch (...) {
            internal::logFetchFailure(QStringLiteral("Error fetching templates: "),
                                      std::current_exception());
        }
        CalendarSources byDay;
        byDay.sessions = completedSessionsByDay(sessionRows);
        byDay.planned = plannedSessionsByDay(planned);
        // With no metric chosen and no session of either kind, tags are not requested and the days
        // are published as an empty list. One chosen metric is enough to build a record for each
        // day, so a week without sessions still gives seven.
        nothingToShow = metrics.empty() && sessionRows.empty() && planned.empty();
        if (!nothingToShow) {
            auto tagsTask = sources.tags(range.start, range.end);
            byDay.tags = tagsByDay(co_await std::move(tagsTask), range.start, range.end);
            if (!metrics.empty()) {
                metric_query::MetricQueryParameters parameters;
                for (const widget_spec::TavroloVariable &metric : metrics)
                    parameters.metrics << metric.metric;
                parameters.range = {range.start, range.end};
                parameters.filters = filters;
                parameters.performDateCombining = true;
                parameters.bypassCache = bypassCache;
                // Metric rows collected before a failure stay in the map, so the merge goes on
                // with the days that were stored.
                try {
                    collectMetricRowsByDay(co_await sources.metrics(std::move(parameters)),
                                           byDay.metricRows);
                } catch (...) {
                    internal::logFetchFailure(
                        QStringLiteral("Error fetching variable data for range: "),
                        std::current_exception());
                }
            }
            merged = buildCalendarDays(range, metrics, byDay, format);
            entries = transformToSessionsMap(merged, templates);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // An outdated fetch leaves the loading flag alone too, since the newer fetch has set it and
    // will clear it.
    if (!ticket.isNewest())
        co_return;
    // There is no return after a failure: when loading failed, the merged data is still empty, so
    // the calendar is cleared along with showing the error.
    if (failure)
        failFetch(failure);
    // An empty range clears the entries too: a session deleted since the last fetch must go.
    days.set(std::move(merged));
    sessionsByDate.set(std::move(entries));
    // Cleared last, so that whoever reacts to the end of loading finds the new days and entries
    // already in place.
    isLoading.set(false);
}

} // namespace tavrolo::query_widgets
