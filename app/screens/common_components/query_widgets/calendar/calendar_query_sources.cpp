/*
 * Supplies the callables a calendar fetch reads its data through, and keeps the loading and error
 * state of that fetch. Callables already set by the caller are kept, so sources can be replaced
 * one by one; the others are filled with defaults that read from the service registry. Those
 * defaults hold a plain pointer and look their service up at each call, so the registry must
 * outlive them.
 */
#include "screens/common_components/query_widgets/calendar/calendar_query_sources.h"

#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/tavrolo_database.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/metric_source/get_sessions_for_range_map.h"
#include "features/training/session_routes/session_tags.h"
#include "screens/common_components/query_widgets/internal/widget_metric_query.h"

namespace tavrolo::query_widgets {

using planning::AbstractPlannedTrainingSessionRepository;
using planning::AbstractTrainingSessionTemplateRepository;
using planning::PlannedTrainingSession;
using planning::TrainingSessionTemplate;

namespace {

// The parameters are taken by value so that they live in the coroutine's frame and stay valid
// while it is suspended, after the calling lambda has returned.
QCoro::Task<metric_query::Rows>
storedSessions(runtime::ServiceRegistry *registry, common::DateTime start, common::DateTime end)
{
    // The database must be registered before this runs: the result is used directly, whereas
    // plans, templates and tags give an empty list when their service is absent.
    const auto database = registry->find<database::TavroloDatabase>();
    training::RangeMapOptions options;
    // The merge skips a row without an id, a type or a start, so those three must stay in this
    // list.
    options.variables = {QStringLiteral("training.id"),
                         QStringLiteral("training.type"),
                         QStringLiteral("training.start_time"),
                         QStringLiteral("training.duration"),
                         QStringLiteral("training.distance"),
                         QStringLiteral("training.notes")};
    co_return co_await training::getTrainingSessionsForRangeMap(
        *database, *registry, start, end, std::move(options));
}

QCoro::Task<std::vector<PlannedTrainingSession>>
storedPlans(runtime::ServiceRegistry *registry, common::DateTime start, common::DateTime end)
{
    const auto plans = registry->tryFind<AbstractPlannedTrainingSessionRepository>();
    if (!plans)
        co_return {};
    co_return co_await plans->getPlannedSessionsForDateRange(start, end);
}

QCoro::Task<std::vector<TrainingSessionTemplate>>
storedTemplates(runtime::ServiceRegistry *registry)
{
    const auto templates = registry->tryFind<AbstractTrainingSessionTemplateRepository>();
    if (!templates)
        co_return {};
    co_return co_await templates->getTemplates();
}

QCoro::Task<std::vector<session_routes::TagModel>>
storedTags(runtime::ServiceRegistry *registry, common::DateTime start, common::DateTime end)
{
    const auto query = registry->tryFind<session_routes::AbstractDateRangeTagQuery>();
    if (!query)
        co_return {};
    co_return co_await query->getTagsForDateRange(start, end);
}

} // namespace

// Clears the previous error at once, so that it does not stand beside a new load. The data shown
// so far is not touched.
void CalendarFetchState::startFetch()
{
    isLoading.set(true);
    hasError.set(false);
    errorMessage.set({});
}

// The details go to the log, while the observable message is a fixed text. The loading flag is
// left set; the caller clears it.
void CalendarFetchState::failFetch(const std::exception_ptr &error)
{
    internal::logFetchFailure(QStringLiteral("Error fetching calendar data: "), error);
    hasError.set(true);
    errorMessage.set(calendarFailureMessage);
}

CalendarQuerySources withRegistrySources(CalendarQuerySources sources,
                                         runtime::ServiceRegistry &registry)
{
    runtime::ServiceRegistry *const at = &registry;
    if (!sources.completedSessions)
        sources.completedSessions = [at](common::DateTime start, common::DateTime end) {
            return storedSessions(at, start, end);
        };
    if (!sources.plannedSessions)
        sources.plannedSessions = [at](common::DateTime start, common::DateTime end) {
            return storedPlans(at, start, end);
        };
    if (!sources.templates)
        sources.templates = [at] { return storedTemplates(at); };
    if (!sources.tags)
        sources.tags = [at](common::DateTime start, common::DateTime end) {
            return storedTags(at, start, end);
        };
    if (!sources.metrics)
        sources.metrics = [at](metric_query::MetricQueryParameters parameters) {
            return metric_query_engine::tavroloMetricQueryTakingTurns(std::move(parameters), *at);
        };
    if (!sources.usesImperialUnits)
        sources.usesImperialUnits = [at] {
            // Looked up at each call, so a changed setting counts from the next fetch. Without the
            // settings service the answer is false.
            const auto settings = at->tryFind<settings::AthleteSettingsNotifier>();
            return settings && settings->settings().usesMiles();
        };
    return sources;
}

} // namespace tavrolo::query_widgets
