#include "screens/training/map/multi_session_map_controller.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "data/database/tavrolo_database.h"
#include "features/training/session_routes/sessions_with_routes.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/turn_queue.h"
#include "runtime/worker_pool.h"

namespace tavrolo::training_map {

MapSessionQuery registeredMapSessionQuery(runtime::ServiceRegistry &registry)
{
    return [&registry](widget_spec::DateTimeRange range,
                       std::vector<widget_spec::TavroloFilter> filters,
                       std::optional<int> limit)
               -> QCoro::Task<std::vector<session_routes::TrainingSessionWithRoute>> {
        const auto database = registry.find<database::TavroloDatabase>();
        // Named first: g++ 12 mishandles braced temporaries inside a co_await expression.
        session_routes::RouteQuery query{
            .start = range.start, .end = range.end, .filters = std::move(filters), .limit = limit};
        co_return co_await session_routes::getSessionsWithRoutesForMap(
            *database, registry, std::move(query));
    };
}

MultiSessionMapWithQueryController::MultiSessionMapWithQueryController(
    widget_spec::TavroloWidgetSpecV2 initialSpec, MapSessionQuery query, QObject *parent)
    : AbstractTavroloWidgetController(std::move(initialSpec), parent)
    , m_query(query ? std::move(query)
                    : registeredMapSessionQuery(runtime::ServiceRegistry::instance()))
{}

void MultiSessionMapWithQueryController::onInit()
{
    AbstractTavroloWidgetController::onInit();
    scheduleFirstUpdate(FirstUpdate::AfterNextFrame);
}

void MultiSessionMapWithQueryController::applyDefinition(
    const widget_spec::TavroloWidgetSpecV2 &newSpec)
{
    const auto scope = widget_controllers::resolveWidgetQueryScope(newSpec);
    filters.set(scope.filters);
    dateRange.set(scope.toDateTimeRange());
    mapConfiguration.set(mapConfigurationFromSpec(newSpec));
}

QCoro::Task<void> MultiSessionMapWithQueryController::runFetch(widget_controllers::FetchOptions)
{
    const widget_controllers::FetchTicket ticket = beginFetch();
    isLoading.set(true);
    const MapSessionQuery query = m_query;
    const auto range = dateRange();
    auto shownFilters = filters();
    const auto limit = mapConfiguration().maxItems;
    std::vector<session_routes::TrainingSessionWithRoute> rows;
    std::optional<QString> failure;
    try {
        rows = co_await query(range, std::move(shownFilters), limit);
    } catch (...) {
        failure = runtime::errorMessage(std::current_exception());
    }
    // An older load that ends after a newer one started is dropped.
    if (!ticket.isNewest())
        co_return;
    if (failure) {
        logging::getLogger().error(QStringLiteral("Failed to load session map data"), *failure);
        hasError.set(true);
        errorMessage.set(sessionMapLoadFailedMessage);
        isLoading.set(false);
        co_return;
    }
    // Ten years of tracks become sessions on the worker pool, away from the window's thread.
    const auto toSessions = [](std::vector<session_routes::TrainingSessionWithRoute> found) {
        std::vector<session_routes::TrainingSessionWithTags> converted;
        converted.reserve(found.size());
        for (const auto &row : found)
            converted.push_back(sessionForMap(row));
        return converted;
    };
    const auto pool = runtime::ServiceRegistry::instance().tryFind<runtime::WorkerPool>();
    const auto turns = runtime::ServiceRegistry::instance().tryFind<runtime::TurnQueue>();
    std::vector<session_routes::TrainingSessionWithTags> converted;
    if (pool)
        converted = co_await pool->run(toSessions, std::move(rows));
    else
        converted = toSessions(std::move(rows));
    // The map built over them is a dashboard's heaviest tile: it waits for a turn of its own,
    // behind the other tiles whose rows came in with it.
    if (turns)
        co_await turns->nextTurn();
    auto loaded = std::make_shared<std::vector<session_routes::TrainingSessionWithTags>>(
        std::move(converted));
    if (!ticket.isNewest())
        co_return;
    // A refetch that finds the sessions shown keeps them, and with them the map built over
    // them.
    if (!sessions() || *sessions() != *loaded)
        sessions.set(std::move(loaded));
    hasError.set(false);
    errorMessage.set({});
    isLoading.set(false);
}

} // namespace tavrolo::training_map
