#include "data/samplestore/routes/route_point_store.h"

#include "data/samplestore/chunk_appender.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_error.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace tavrolo::samplestore {
namespace {

// Route points are apart from the training samples: reading them (as route matching does after
// each saved session) need not wait for staged training rows to be merged.
constexpr auto otherTables = AbstractDuckDbService::JobScope::OtherThanTrainingSamples;

std::optional<double> optionalNumber(const ColumnView &column, std::size_t row)
{
    return column.isNull(row) ? std::nullopt : std::optional(column.numberAt(row));
}

/// The point columns of one chunk, looked up once: each lookup copies the column's type.
struct PointColumns
{
    ColumnView sequence;
    ColumnView latitude;
    ColumnView longitude;
    ColumnView elevation;
    ColumnView distanceFromStart;

    explicit PointColumns(const DataChunk &chunk)
        : sequence(chunk.column(1))
        , latitude(chunk.column(2))
        , longitude(chunk.column(3))
        , elevation(chunk.column(4))
        , distanceFromStart(chunk.column(5))
    {}

    [[nodiscard]] RoutePoint at(std::size_t row) const
    {
        return {.sequence = sequence.int64At(row),
                .latitude = latitude.numberAt(row),
                .longitude = longitude.numberAt(row),
                .elevation = optionalNumber(elevation, row),
                .distanceFromStart = optionalNumber(distanceFromStart, row)};
    }
};

constexpr const char *pointsOfOneRoute =
    "SELECT route_id, sequence, latitude, longitude, elevation, distance_from_start "
    "FROM route_points WHERE route_id = ? ORDER BY sequence ASC";
constexpr const char *pointsOfRoutes =
    "SELECT route_id, sequence, latitude, longitude, elevation, distance_from_start "
    "FROM route_points WHERE list_contains(?, route_id) ORDER BY route_id, sequence ASC";

/// The points a prepared statement selects, by route id, each route's in sequence order.
std::map<QString, std::vector<RoutePoint>> readPoints(PreparedStatement &statement)
{
    QueryResult result = statement.execute();
    std::map<QString, std::vector<RoutePoint>> points;
    // Rows come grouped by route: the id is decoded and looked up only when it changes.
    std::string currentId;
    std::vector<RoutePoint> *current = nullptr;
    for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        const ColumnView ids = chunk.column(0);
        const PointColumns columns(chunk);
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            const std::string_view id = ids.textAt(row);
            if (!current || id != currentId) {
                currentId.assign(id);
                current = &points[QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()))];
            }
            current->push_back(columns.at(row));
        }
    }
    return points;
}

/// The store jobs; plain functors, so no coroutine state is captured.
struct ReadRoutePoints
{
    QString routeId;

    std::vector<RoutePoint> operator()(Connection &connection) const
    {
        PreparedStatement statement = connection.prepare(pointsOfOneRoute);
        statement.bindText(1, routeId);
        auto points = readPoints(statement);
        return points.empty() ? std::vector<RoutePoint>{} : std::move(points.begin()->second);
    }
};

struct ReadPointsOfRoutes
{
    std::vector<QString> routeIds;

    std::map<QString, std::vector<RoutePoint>> operator()(Connection &connection) const
    {
        PreparedStatement statement = connection.prepare(pointsOfRoutes);
        statement.bindTextList(1, routeIds);
        return readPoints(statement);
    }
};

constexpr std::array<ColumnSpec, 6> routePointColumns{{
    {"route_id", ColumnKind::Varchar},
    {"sequence", ColumnKind::Integer},
    {"latitude", ColumnKind::Double},
    {"longitude", ColumnKind::Double},
    {"elevation", ColumnKind::Double},
    {"distance_from_start", ColumnKind::Double},
}};

void appendPoint(ChunkAppender &appender, const QString &routeId, const RoutePoint &point)
{
    appender.beginRow();
    appender.setText(0, routeId);
    appender.setInteger(1, point.sequence);
    appender.setNumber(2, point.latitude);
    appender.setNumber(3, point.longitude);
    if (point.elevation)
        appender.setNumber(4, *point.elevation);
    if (point.distanceFromStart)
        appender.setNumber(5, *point.distanceFromStart);
    appender.endRow();
}

/// Reads the stored points, deletes them and appends the new ones; the id is always bound.
struct ReplaceRoutePoints
{
    QString routeId;
    std::vector<RoutePoint> points;

    std::vector<RoutePoint> operator()(Connection &connection) const
    {
        // The table has no key (it only slowed every save), so a repeated sequence is refused
        // here; the points arrive sorted by sequence.
        const auto repeated = std::ranges::adjacent_find(points, {}, &RoutePoint::sequence);
        if (repeated != points.end())
            throw SampleStoreError("Duplicate route point sequence "
                                   + std::to_string(repeated->sequence));
        std::vector<RoutePoint> previous = ReadRoutePoints{routeId}(connection);
        connection.prepare("DELETE FROM route_points WHERE route_id = ?")
            .bindText(1, routeId)
            .execute();
        if (points.empty())
            return previous;
        ChunkAppender appender(connection, "route_points", routePointColumns);
        for (const RoutePoint &point : points)
            appendPoint(appender, routeId, point);
        // A coordinate that is no number becomes NULL, which the NOT NULL columns refuse.
        appender.finish();
        return previous;
    }
};

QCoro::Task<std::vector<RoutePoint>> replacePoints(std::shared_ptr<AbstractDuckDbService> service,
                                                   ReplaceRoutePoints job)
{
    if (!service || !service->isInitialized())
        co_return {};
    std::ranges::stable_sort(job.points, {}, &RoutePoint::sequence);
    co_return co_await service->executeInTransaction(std::move(job), otherTables);
}

QCoro::Task<std::vector<RoutePoint>> readRoutePoints(std::shared_ptr<AbstractDuckDbService> service,
                                                     ReadRoutePoints job)
{
    if (!service || !service->isInitialized())
        co_return {};
    co_return co_await service->executeWithConnection(std::move(job), otherTables);
}

QCoro::Task<std::map<QString, std::vector<RoutePoint>>>
readPointsOfRoutes(std::shared_ptr<AbstractDuckDbService> service, ReadPointsOfRoutes job)
{
    if (!service || !service->isInitialized() || job.routeIds.empty())
        co_return {};
    co_return co_await service->executeWithConnection(std::move(job), otherTables);
}

} // namespace

QCoro::Task<std::vector<RoutePoint>>
RoutePointStore::replaceRoutePoints(QString routeId, std::vector<RoutePoint> points) const
{
    return replacePoints(m_service, ReplaceRoutePoints{std::move(routeId), std::move(points)});
}

RoutePointStore::RoutePointStore(std::shared_ptr<AbstractDuckDbService> service)
    : m_service(std::move(service))
{}

QCoro::Task<std::vector<RoutePoint>> RoutePointStore::getRoutePoints(const QString &routeId) const
{
    // The store and the id are copied into the task, which may outlive this object.
    return readRoutePoints(m_service, ReadRoutePoints{routeId});
}

QCoro::Task<std::map<QString, std::vector<RoutePoint>>>
RoutePointStore::getRoutePointsOf(std::vector<QString> routeIds) const
{
    return readPointsOfRoutes(m_service, ReadPointsOfRoutes{std::move(routeIds)});
}

} // namespace tavrolo::samplestore
