/*
 * Turns a recorded session into a saved route, and links further sessions to an existing one. The
 * track is built by putting the positions of all laps in time order and giving each the closest
 * altitude; geometry, route row and first match are derived from it and from the session's totals.
 * The sample store and the database share no transaction, so the points are written first and
 * removed by hand when the database write fails. saveRouteFromSessionAndList() wraps this with the
 * registry's services and reloads the list, and addSessionToRoute() only records a match and its
 * section efforts.
 */
#include "screens/routes/ui/save_session_route.h"

#include "common_components/datetime/date_format_helper.h"
#include "data/database/route_session_matches_table.h"
#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_lookup.h"
#include "features/routes/route_data_access.h"
#include "features/routes/route_hash.h"
#include "features/routes/section_efforts.h"
#include "features/training/capacity/uuid_generator.h"
#include "features/training/model/training_session.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/routes/ui/my_routes_controller.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <unordered_map>

namespace tavrolo::routes {
namespace {

using database::RouteSessionMatch;
using database::SavedRoute;
using samplestore::RoutePointStore;

/// Five seconds count, 5001 ms never do.
constexpr std::int64_t altitudeReachMicros = 5'000'999;

struct TimedPosition
{
    std::int64_t micros = 0;
    training::Coordinate position;
};

// Laps are read in session order and sorted once at the end. The stable sort keeps positions of
// equal time in the order read; unlike altitudes, such duplicates all stay. Each lap's times and
// values are read by the same index, so they must be equally long.
std::vector<TimedPosition> timedPositions(const training::TrainingSession &session)
{
    std::vector<TimedPosition> positions;
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        for (const training::Lap &lap : subSession.laps()) {
            const auto &samples = lap.positionSamples();
            const auto micros = samples.micros();
            const auto values = samples.values();
            for (std::size_t i = 0; i < micros.size(); ++i)
                positions.push_back({micros[i], values[i]});
        }
    }
    std::stable_sort(positions.begin(), positions.end(), [](const auto &a, const auto &b) {
        return a.micros < b.micros;
    });
    return positions;
}

// The registered generator is preferred; without one a new generator is made, so the result is
// never null.
std::shared_ptr<training::UuidGenerator> uuidGenerator()
{
    const auto generator = runtime::ServiceRegistry::instance().tryFind<training::UuidGenerator>();
    return generator ? generator : std::make_shared<training::UuidGenerator>();
}

// Each session total replaces the value set by savedRouteRow() on its own, and only when above 0:
// a session distance of 10000 wins over a track sum of 10450, while a session distance of 0 leaves
// the row's value as it was.
SavedRoute routeRow(const QString &id,
                    const QString &name,
                    const training::TrainingSession &session,
                    const RouteSaveGeometry &geometry,
                    const common::DateTime &now)
{
    // The sport as the stored session reads it (lower case): a session straight from a TCX
    // file still names it as the file wrote it, and the route must match the rides stored
    // later of the same sport.
    SavedRoute route =
        savedRouteRow(id, std::nullopt, now, name, session.type().toLower(), geometry);
    route.sourceSessionId = session.id();
    // The distance and climb of the session the route is saved from, as its page gives them:
    // summed from the thinned track, GPS and barometer noise read kilometres and hundreds of
    // metres more.
    if (session.totalDistance() > 0.0)
        route.totalDistance = session.totalDistance();
    if (session.ascentTotal() > 0.0)
        route.elevationGain = session.ascentTotal();
    if (session.descentTotal() > 0.0)
        route.elevationLoss = session.descentTotal();
    // The session's own hash, over its positions as recorded.
    route.routeHash = generateRouteHash(session);
    return route;
}

/// Transaction body: the route row and the session as its first match, both or neither.
struct InsertRouteWithMatch
{
    SavedRoute route;
    RouteSessionMatch match;

    void operator()(database::Session &session) const
    {
        session.upsert(database::SavedRoutesCompanion::wholeRow(route));
        session.upsert(database::RouteSessionMatchesCompanion::wholeRow(match));
    }
};

/// Removes the points of a route whose row could not be written; a failure here is only
/// logged, the write's own error is what the caller sees.
QCoro::Task<void> removePoints(RoutePointStore store, QString routeId)
{
    // Store and id are taken by value, so they live in the coroutine's frame while the call is
    // suspended. Replacing the points with an empty list is what removes them.
    try {
        co_await store.replaceRoutePoints(routeId, {});
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Could not remove the points of unsaved route %1").arg(routeId),
            runtime::errorMessage(std::current_exception()));
    }
}

} // namespace

SessionAltitudes::SessionAltitudes(const training::TrainingSession &session)
{
    // Holds one entry per distinct time, in the order of first appearance; indexByTime maps a time
    // to its place here.
    std::vector<TimedAltitude> inOrder;
    std::unordered_map<std::int64_t, std::size_t> indexByTime;
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        for (const training::Lap &lap : subSession.laps()) {
            const auto micros = lap.altitudeSamples().micros();
            const auto values = lap.altitudeSamples().values();
            for (std::size_t i = 0; i < micros.size(); ++i) {
                // A repeated time overwrites the value but keeps its place: (0 s, 10 m), (1 s, 12
                // m) and then (0 s, 11 m) leave 11 m at index 0 and 12 m at index 1.
                const auto [at, added] = indexByTime.try_emplace(micros[i], inOrder.size());
                if (added)
                    inOrder.push_back({micros[i], values[i]});
                else
                    inOrder[at->second].meters = values[i];
            }
        }
    }
    m_byTime.reserve(inOrder.size());
    for (std::size_t i = 0; i < inOrder.size(); ++i)
        m_byTime.emplace_back(inOrder[i], i);
    // Times are unique by now, so the sort need not be stable; the index stored beside each entry
    // preserves the sample order for ties in closestTo().
    std::sort(m_byTime.begin(), m_byTime.end(), [](const auto &a, const auto &b) {
        return a.first.micros < b.first.micros;
    });
}

// The entries are sorted by time, so only the first one at or after the time and the one before it
// can be the closest. With samples at 10 s and 16 s, a query for 12 s has gaps of 2 s and 4 s and
// takes the one at 10 s.
std::optional<double> SessionAltitudes::closestTo(std::int64_t micros) const
{
    const auto after = std::lower_bound(
        m_byTime.begin(), m_byTime.end(), micros, [](const auto &entry, std::int64_t time) {
            return entry.first.micros < time;
        });
    const std::pair<TimedAltitude, std::size_t> *best = nullptr;
    std::int64_t bestGap = 0;
    const auto consider = [&](const auto &entry) {
        const std::int64_t gap = std::abs(entry.first.micros - micros);
        // The limit lies just under 5001 ms, so a gap of 5,000,999 microseconds still counts and
        // one of 5,001,000 does not.
        if (gap > altitudeReachMicros)
            return;
        // On equal gaps the lower sample index wins, whichever neighbour is tried first: for 13 s
        // between 10 s and 16 s, the sample that was read first.
        if (!best || gap < bestGap || (gap == bestGap && entry.second < best->second)) {
            best = &entry;
            bestGap = gap;
        }
    };
    // With no samples both tests fail and the result is empty; at either end of the list only one
    // neighbour exists.
    if (after != m_byTime.end())
        consider(*after);
    if (after != m_byTime.begin())
        consider(*std::prev(after));
    return best ? std::optional(best->first.meters) : std::nullopt;
}

// Gives one point for each position, without an altitude where no sample is near enough. An empty
// result means the session has no positions, which saveRouteFromSession() relies on.
std::vector<RoutePointInput> sessionRoutePoints(const training::TrainingSession &session)
{
    const SessionAltitudes altitudes(session);
    std::vector<RoutePointInput> points;
    for (const TimedPosition &entry : timedPositions(session))
        points.push_back(
            {entry.position.latitude, entry.position.longitude, altitudes.closestTo(entry.micros)});
    return points;
}

QString defaultRouteNameForSession(const training::TrainingSession &session)
{
    const QString type = session.type();
    const QString shownType =
        type.isEmpty() ? type : type.left(1).toUpper() + type.mid(1).toLower();
    return shownType + QStringLiteral(" - ")
           + datetime::DateFormatHelper::formatDate(session.startTime());
}

QString sessionWithoutGpsMessage(const QString &sessionId)
{
    return QStringLiteral("Session \"%1\" has no GPS data and cannot be saved as a route.")
        .arg(sessionId);
}

QCoro::Task<common::Result<SavedRoute, RouteSaveError>> saveRouteFromSessionAndList(
    runtime::ServiceRegistry &registry, QString name, training::TrainingSession session)
{
    // Both held for the whole save: a soft restart may empty the registry meanwhile.
    const auto database = registry.tryFind<database::TavroloDatabase>();
    if (!database)
        co_return common::Failure{RouteSaveError{QStringLiteral("the database is not open")}};
    // The database goes in by reference, so the shared pointer above has to stay alive until this
    // await is over.
    auto result = co_await saveRouteFromSession(
        *database, samplestore::registeredSampleStore(registry), std::move(name), session);
    // The list page read the routes once, when it was first shown.
    if (result) {
        // Looked up only after a successful save; when no list controller is registered, the
        // reload is skipped.
        if (const auto routes = registry.tryFind<MyRoutesController>())
            co_await routes->loadRoutes();
    }
    co_return result;
}

QCoro::Task<common::Result<SavedRoute, RouteSaveError>>
saveRouteFromSession(database::TavroloDatabase &database,
                     std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                     QString name,
                     training::TrainingSession session)
{
    std::vector<RoutePointInput> input = sessionRoutePoints(session);
    if (input.empty())
        co_return common::Failure{RouteSaveError{sessionWithoutGpsMessage(session.id())}};
    RouteSaveGeometry geometry = routeSaveGeometry(input);
    const QString id = uuidGenerator()->v4();
    const common::DateTime now = common::DateTime::now();
    // The row has to be built before geometry.points is moved into the store call below. It is
    // copied into the transaction body, so route can still be returned after rows is moved away.
    // Both rows share one id and one time.
    SavedRoute route = routeRow(id, name, session, geometry, now);
    InsertRouteWithMatch rows{route, RouteSessionMatch{id, session.id(), 1.0, now}};

    // Must be read before sampleStore is moved into the point store. It also decides whether there
    // are points to take back later.
    const bool writesPoints = sampleStore && sampleStore->isInitialized();
    if (!writesPoints) {
        // Without a ready sample store, a reported error ends the save before anything is written;
        // if none is reported, the save goes on.
        if (const std::exception_ptr unavailable =
                samplestore::unavailableSampleStoreError(runtime::ServiceRegistry::instance()))
            co_return common::Failure{RouteSaveError{runtime::errorMessage(unavailable)}};
    }
    const RoutePointStore store(std::move(sampleStore));
    QString failure;
    try {
        // Points go before the row, so an interruption between the two writes leaves points
        // without a route rather than a route without points.
        co_await store.replaceRoutePoints(id, std::move(geometry.points));
    } catch (...) {
        failure = runtime::errorMessage(std::current_exception());
    }
    if (!failure.isEmpty())
        co_return common::Failure{RouteSaveError{failure}};

    try {
        co_await database.transaction(std::move(rows));
    } catch (...) {
        // Only the message is kept here, because C++ does not allow co_await in a catch handler
        // and the removal of the points has to be awaited.
        failure = runtime::errorMessage(std::current_exception());
    }
    if (!failure.isEmpty()) {
        if (writesPoints)
            co_await removePoints(store, id);
        co_return common::Failure{RouteSaveError{failure}};
    }
    logging::getLogger().info(
        QStringLiteral("Saved route \"%1\" (%2) from session %3").arg(name, id, session.id()));
    co_return route;
}

// The database must outlive the task, as it is held by reference. The match is inserted first, and
// if that throws, no efforts are computed. The session is moved only in the last call, since its
// id is needed for the match.
QCoro::Task<void> addSessionToRoute(database::TavroloDatabase &database,
                                    training::TrainingSession session,
                                    database::SavedRoute route)
{
    RouteSessionMatch match{route.id, session.id(), 0.0, common::DateTime::now()};
    co_await insertRouteSessionMatch(database, std::move(match));
    co_await computeSectionEffortsForMatch(database, route.id, std::move(session), uuidGenerator());
}

} // namespace tavrolo::routes
