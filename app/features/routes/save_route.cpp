/*
 * Turns drawn or imported points into a saved route split over two stores: the points go to the
 * sample store, the summary row to the database. No transaction spans both, so saveRouteFromPoints
 * computes everything first, writes the points while keeping the ones they replaced, then writes
 * the row, and puts the old points back if the row fails. The geometry functions use only their
 * arguments, which lets the computation run on a worker pool when one is registered. Errors from
 * the two writes are returned as a RouteSaveError instead of being thrown.
 */
#include "features/routes/save_route.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_lookup.h"
#include "features/routes/route_geometry.h"
#include "features/routes/route_hash.h"
#include "features/training/capacity/uuid_generator.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"

#include <cmath>
#include <exception>

namespace tavrolo::routes {
namespace {

using database::SavedRoute;
using samplestore::RoutePoint;
using samplestore::RoutePointStore;

QString newRouteId()
{
    const auto generator = runtime::ServiceRegistry::instance().tryFind<training::UuidGenerator>();
    return generator ? generator->v4() : training::UuidGenerator().v4();
}

// Used for the climb totals: a flat route and one without elevations both sum to 0.0 and both get
// an empty column.
std::optional<double> unlessZero(double value)
{
    return value == 0.0 ? std::nullopt : std::optional(value);
}

// The pointer must not be null, since rethrowing a null exception_ptr is undefined; the callers
// test it first.
QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void logSavedPoints(std::size_t count, const QString &routeId)
{
    logging::getLogger().debug(
        QStringLiteral("Saved %1 route points for route %2").arg(count).arg(routeId));
}

QCoro::Task<RouteSaveGeometry> computeGeometry(std::vector<RoutePointInput> points)
{
    const auto pool = runtime::ServiceRegistry::instance().tryFind<runtime::WorkerPool>();
    // Without a pool the geometry is computed on the calling thread, with the same result.
    if (!pool)
        co_return routeSaveGeometry(points);
    co_return co_await pool->run(&routeSaveGeometry, std::move(points));
}

/// Puts the points a failed save replaced back; a failure here is logged, the save's own
/// error is what the caller sees.
QCoro::Task<void>
restorePoints(RoutePointStore store, QString routeId, std::vector<RoutePoint> previous)
{
    try {
        // An empty list is passed on as well, unlike in saveRoutePoints, which returns early for
        // one.
        co_await store.replaceRoutePoints(routeId, std::move(previous));
    } catch (const std::exception &e) {
        logging::getLogger().error(QStringLiteral("Could not restore the points of route %1: %2")
                                       .arg(routeId, QString::fromUtf8(e.what())));
    }
}

} // namespace

SavedRoute savedRouteRow(const QString &id,
                         const std::optional<SavedRoute> &existingRoute,
                         const common::DateTime &now,
                         const QString &name,
                         const QString &sportType,
                         const RouteSaveGeometry &geometry)
{
    // front() and back() need at least one point. saveRouteFromPoints guarantees two before it
    // gets here.
    const RoutePoint &first = geometry.points.front();
    const RoutePoint &last = geometry.points.back();
    SavedRoute route;
    route.id = id;
    route.name = name;
    route.sportType = sportType;
    route.routeHash = geometry.routeHash;
    // Distances are cumulative, so the last point already carries the total.
    route.totalDistance = last.distanceFromStart;
    route.elevationGain = unlessZero(geometry.elevation.gain);
    route.elevationLoss = unlessZero(geometry.elevation.loss);
    route.startLat = first.latitude;
    route.startLon = first.longitude;
    route.endLat = last.latitude;
    route.endLon = last.longitude;
    route.createdAt = existingRoute ? existingRoute->createdAt : now;
    route.updatedAt = now;
    return route;
}

ElevationTotals elevationTotals(const std::vector<RoutePointInput> &points)
{
    ElevationTotals totals;
    std::optional<double> previous;
    for (const RoutePointInput &point : points) {
        // A point without elevation is skipped but does not reset the comparison, so a change
        // across a gap still counts. Elevations 100, none, 105, 103 give a gain of 5 and a loss of
        // 2.
        if (!point.elevation)
            continue;
        if (previous) {
            const double change = *point.elevation - *previous;
            (change > 0.0 ? totals.gain : totals.loss) += std::abs(change);
        }
        previous = point.elevation;
    }
    return totals;
}

RouteSaveGeometry routeSaveGeometry(const std::vector<RoutePointInput> &points)
{
    RouteSaveGeometry geometry;
    geometry.points.reserve(points.size());
    double distance = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const RoutePointInput &point = points[i];
        // The first point has no leg before it and stays at distance 0. Legs of 120 m and 80 m
        // give the distances 0, 120 and 200.
        if (i > 0) {
            const RoutePointInput &before = points[i - 1];
            distance += pointDistanceMeters({before.latitude, before.longitude},
                                            {point.latitude, point.longitude});
        }
        geometry.points.push_back({static_cast<std::int64_t>(i),
                                   point.latitude,
                                   point.longitude,
                                   point.elevation,
                                   distance});
    }
    geometry.elevation = elevationTotals(points);
    geometry.routeHash = generateRouteHashFromPoints(points);
    return geometry;
}

// The database is held by reference across the await, so it must outlive the task.
QCoro::Task<void> insertSavedRoute(database::TavroloDatabase &database, SavedRoute route)
{
    auto row = database::SavedRoutesCompanion::wholeRow(route);
    co_await database.upsert(std::move(row));
}

QCoro::Task<void> saveRoutePoints(std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                                  QString routeId,
                                  std::vector<RoutePoint> points)
{
    // An empty list leaves the stored points alone; it does not clear them.
    if (!sampleStore || !sampleStore->isInitialized() || points.empty())
        co_return;
    // Taken before the points are moved away in the next statement.
    const std::size_t count = points.size();
    co_await RoutePointStore(std::move(sampleStore)).replaceRoutePoints(routeId, std::move(points));
    logSavedPoints(count, routeId);
}

QCoro::Task<common::Result<SavedRoute, RouteSaveError>>
saveRouteFromPoints(database::TavroloDatabase &database,
                    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                    std::optional<SavedRoute> existingRoute,
                    QString name,
                    std::vector<RoutePointInput> points,
                    QString sportType)
{
    if (points.size() < 2)
        co_return common::Failure{
            RouteSaveError{QStringLiteral("Route must contain at least 2 points.")}};
    const QString id = existingRoute ? existingRoute->id : newRouteId();
    const common::DateTime now = common::DateTime::now();
    // Awaited before either store is touched, so an error in the computation leaves both
    // unchanged.
    RouteSaveGeometry geometry = co_await computeGeometry(std::move(points));
    // Must be built before the points are moved into the store below, because it reads the first
    // and last of them.
    const SavedRoute route = savedRouteRow(id, existingRoute, now, name, sportType, geometry);

    // Read before sampleStore is moved into the RoutePointStore, after which the pointer can no
    // longer be asked.
    const bool writesPoints = sampleStore && sampleStore->isInitialized();
    // A store file that did not open is kept for the user to recover; a route without its
    // points would look saved while half of it is missing.
    if (!writesPoints) {
        // A store that is merely absent or closed, with no recorded error, does not stop the save:
        // the row is still written.
        if (const std::exception_ptr unavailable =
                samplestore::unavailableSampleStoreError(runtime::ServiceRegistry::instance()))
            co_return common::Failure{RouteSaveError{errorText(unavailable)}};
    }
    const RoutePointStore store(std::move(sampleStore));
    std::vector<RoutePoint> previous;
    std::exception_ptr failure;
    try {
        const std::size_t count = geometry.points.size();
        // The replaced points are kept until the row is written, as they are the only means of
        // undoing this step.
        previous = co_await store.replaceRoutePoints(id, std::move(geometry.points));
        if (writesPoints)
            logSavedPoints(count, id);
    } catch (...) {
        failure = std::current_exception();
    }
    // The row has not been written yet, so there is nothing to put back.
    if (failure)
        co_return common::Failure{RouteSaveError{errorText(failure)}};

    try {
        co_await insertSavedRoute(database, route);
    } catch (...) {
        // The error is carried out of the handler because co_await is not allowed inside a catch
        // block, and restoring the points has to be awaited.
        failure = std::current_exception();
    }
    if (failure) {
        if (writesPoints)
            co_await restorePoints(store, id, std::move(previous));
        co_return common::Failure{RouteSaveError{errorText(failure)}};
    }
    co_return route;
}

} // namespace tavrolo::routes
