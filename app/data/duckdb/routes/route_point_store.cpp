/*
 * Reads the stored points of a route as one job on the store's connection. getRoutePoints packs
 * the route id into a functor and passes it with the store to a free coroutine, which checks the
 * store and awaits the job.
 */
#include "data/duckdb/routes/route_point_store.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"

namespace tavrolo::samplestore {
namespace {

// Keeps a NULL apart from a real 0, which is a valid elevation or distance.
std::optional<double> optionalNumber(const ColumnView &column, std::size_t row)
{
    return column.isNull(row) ? std::nullopt : std::optional(column.numberAt(row));
}

/// The store job; a plain functor, so no coroutine state is captured.
struct ReadRoutePoints
{
    QString routeId;

    std::vector<RoutePoint> operator()(Connection &connection) const
    {
        PreparedStatement statement = connection.prepare(
            "SELECT sequence, latitude, longitude, elevation, distance_from_start "
            "FROM route_points WHERE route_id = ? ORDER BY sequence ASC");
        statement.bindText(1, routeId);
        QueryResult result = statement.execute();
        std::vector<RoutePoint> points;
        // The column numbers follow the order of the SELECT list, so the two must change together.
        // The views belong to the current chunk and are fetched again for each one.
        for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
            const ColumnView sequence = chunk.column(0);
            const ColumnView latitude = chunk.column(1);
            const ColumnView longitude = chunk.column(2);
            const ColumnView elevation = chunk.column(3);
            const ColumnView distance = chunk.column(4);
            for (std::size_t row = 0; row < chunk.size(); ++row) {
                points.push_back({.sequence = sequence.int64At(row),
                                  .latitude = latitude.numberAt(row),
                                  .longitude = longitude.numberAt(row),
                                  .elevation = optionalNumber(elevation, row),
                                  .distanceFromStart = optionalNumber(distance, row)});
            }
        }
        return points;
    }
};

QCoro::Task<std::vector<RoutePoint>> readRoutePoints(std::shared_ptr<AbstractDuckDbService> service,
                                                     ReadRoutePoints job)
{
    // Without an open store the result is empty, just as for a route that has no points; a caller
    // cannot tell the two apart.
    if (!service || !service->isInitialized())
        co_return {};
    co_return co_await service->executeWithConnection(std::move(job));
}

} // namespace

// A null store is accepted here, as each read checks for it.
RoutePointStore::RoutePointStore(std::shared_ptr<AbstractDuckDbService> service)
    : m_service(std::move(service))
{}

QCoro::Task<std::vector<RoutePoint>> RoutePointStore::getRoutePoints(const QString &routeId) const
{
    // The store and the id are copied into the task, which may outlive this object.
    return readRoutePoints(m_service, ReadRoutePoints{routeId});
}

} // namespace tavrolo::samplestore
