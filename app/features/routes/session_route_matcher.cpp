#include "features/routes/session_route_matcher.h"

#include "data/database/saved_routes_table.h"
#include "data/database/tavrolo_database.h"
#include "features/routes/route_data_access.h"
#include "features/routes/route_matching.h"
#include "features/routes/section_efforts.h"
#include "features/training/capacity/uuid_generator.h"
#include "features/training/model/training_session.h"
#include "runtime/service_registry.h"

namespace tavrolo::routes {

bool SessionRouteMatcher::canCreateIds(runtime::ServiceRegistry &registry)
{
    return registry.isRegistered<training::UuidGenerator>();
}

QCoro::Task<std::optional<QString>>
SessionRouteMatcher::getMatchForSession(database::TavroloDatabase &database, QString sessionId)
{
    const auto match = co_await routes::getMatchForSession(database, std::move(sessionId));
    co_return match ? std::optional(match->routeId) : std::nullopt;
}

QCoro::Task<bool> SessionRouteMatcher::hasSavedRoutes(database::TavroloDatabase &database)
{
    const auto any = co_await database.selectFirst(database::SavedRoutesTable{});
    co_return any.has_value();
}

QCoro::Task<std::optional<training::SessionRouteMatch>>
SessionRouteMatcher::matchSessionToRoutes(database::TavroloDatabase &database,
                                          std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                          training::TrainingSession session)
{
    const auto match = co_await routes::matchSessionToRoutes(database, std::move(store), session);
    if (!match)
        co_return std::nullopt;
    training::SessionRouteMatch result{match->routeId, match->routeName, match->similarity};
    co_return result;
}

QCoro::Task<void> SessionRouteMatcher::insertRouteSessionMatch(database::TavroloDatabase &database,
                                                               QString routeId,
                                                               QString sessionId,
                                                               double similarityScore,
                                                               common::DateTime matchedAt)
{
    RouteSessionMatch match{.routeId = std::move(routeId),
                            .sessionId = std::move(sessionId),
                            .similarityScore = similarityScore,
                            .matchedAt = matchedAt};
    co_await routes::insertRouteSessionMatch(database, std::move(match));
}

QCoro::Task<void>
SessionRouteMatcher::computeSectionEffortsForMatch(database::TavroloDatabase &database,
                                                   QString routeId,
                                                   training::TrainingSession session,
                                                   runtime::ServiceRegistry &registry)
{
    // The generator is looked up before the first suspension.
    return routes::computeSectionEffortsForMatch(
        database, std::move(routeId), std::move(session), registry.find<training::UuidGenerator>());
}

void registerRouteServices(runtime::ServiceRegistry &registry)
{
    registry.put<training::AbstractSessionRouteMatcher>(std::make_shared<SessionRouteMatcher>());
}

} // namespace tavrolo::routes
