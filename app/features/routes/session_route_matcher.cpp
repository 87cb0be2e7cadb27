/*
 * Connects the training session save to the route functions of this namespace; most methods
 * repackage arguments or results and forward to a free function of the same name. The exception is
 * hasSavedRoutes, which keeps its last answer in a state shared with a commit listener.
 * savedRoutesKnown binds that state to one database at a time, and a change counter decides
 * whether a finished read may be kept.
 */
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

// Tests for the service computeSectionEffortsForMatch fetches, so a caller can learn beforehand
// whether efforts can be stored with this registry.
bool SessionRouteMatcher::canCreateIds(runtime::ServiceRegistry &registry)
{
    return registry.isRegistered<training::UuidGenerator>();
}

QCoro::Task<std::optional<QString>>
SessionRouteMatcher::getMatchForSession(database::TavroloDatabase &database, QString sessionId)
{
    // The qualifier is needed: without it the name would find this method instead of the free
    // function.
    const auto match = co_await routes::getMatchForSession(database, std::move(sessionId));
    co_return match ? std::optional(match->routeId) : std::nullopt;
}

// Returns the state bound to the given database. Passing another one drops the old listener,
// forgets the answer and raises the counter, so a read still running on the former database cannot
// leave its result here.
SessionRouteMatcher::SavedRoutesKnown &
SessionRouteMatcher::savedRoutesKnown(database::TavroloDatabase &database)
{
    SavedRoutesKnown &known = *m_savedRoutes;
    // The QPointer turns null when its database is destroyed, so a new one at the same address is
    // not mistaken for it.
    if (known.database == &database) {
        return known;
    }
    QObject::disconnect(known.watch);
    known.database = &database;
    known.any.reset();
    ++known.changes;
    // With the database as context object the connection ends with it, and the weak pointer keeps
    // the listener from prolonging the state's life.
    known.watch = QObject::connect(
        &database,
        &database::TavroloDatabase::tablesUpdated,
        &database,
        [weak = std::weak_ptr(m_savedRoutes)](const database::TableUpdates &updates) {
            const auto state = weak.lock();
            if (state
                && database::touchesTable(updates,
                                          QLatin1String(database::SavedRoutes::tableName))) {
                state->any.reset();
                ++state->changes;
            }
        });
    return known;
}

QCoro::Task<bool> SessionRouteMatcher::hasSavedRoutes(database::TavroloDatabase &database)
{
    if (const std::optional<bool> any = savedRoutesKnown(database).any) {
        co_return *any;
    }
    // Only the state, copied in, is used after the read: the matcher may be gone by then.
    const std::shared_ptr<SavedRoutesKnown> state = m_savedRoutes;
    // Taken before the read starts. If it is 4 here and a commit makes it 5 during the read, the
    // caller still gets the answer, but it is not kept and the next call reads again.
    const std::uint64_t changes = state->changes;
    const QPointer<database::TavroloDatabase> read = &database;
    const bool any = (co_await database.selectFirst(database::SavedRoutesTable{})).has_value();
    if (state->database == read && state->changes == changes) {
        state->any = any;
    }
    co_return any;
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

// A plain function, not a coroutine: it hands on the free function's task, which carries the
// database reference but not the registry's.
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

SessionRouteMatcher::~SessionRouteMatcher()
{
    // A running read may hold the state beyond the matcher's life, so the listener is cut here
    // rather than left to the state's end.
    QObject::disconnect(m_savedRoutes->watch);
}

void registerRouteServices(runtime::ServiceRegistry &registry)
{
    registry.put<training::AbstractSessionRouteMatcher>(std::make_shared<SessionRouteMatcher>());
}

} // namespace tavrolo::routes
