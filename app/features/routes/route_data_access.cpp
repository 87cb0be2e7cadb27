#include "features/routes/route_data_access.h"

#include "data/database/tavrolo_database.h"

namespace tavrolo::routes {

using database::equals;
using database::orderBy;
using database::SortOrder;

QCoro::Task<std::vector<SavedRoute>> getAllSavedRoutes(database::TavroloDatabase &database)
{
    return database.select(database::SavedRoutesTable{},
                           {.orderBy = {orderBy(&SavedRoute::createdAt, SortOrder::Descending)}});
}

QCoro::Task<std::optional<SavedRoute>> getSavedRouteByHash(database::TavroloDatabase &database,
                                                           QString hash)
{
    return database.selectFirst(database::SavedRoutesTable{},
                                {.where = equals(&SavedRoute::routeHash, hash),
                                 .orderBy = {orderBy(&SavedRoute::createdAt, SortOrder::Descending),
                                             orderBy(&SavedRoute::id)}});
}

QCoro::Task<std::optional<SavedRoute>> getSavedRouteById(database::TavroloDatabase &database,
                                                         QString routeId)
{
    return database.selectFirst(database::SavedRoutesTable{},
                                {.where = equals(&SavedRoute::id, routeId)});
}

QCoro::Task<std::optional<RouteSessionMatch>>
getMatchForSession(database::TavroloDatabase &database, QString sessionId)
{
    return database.selectFirst(
        database::RouteSessionMatchesTable{},
        {.where = equals(&RouteSessionMatch::sessionId, sessionId),
         .orderBy = {orderBy(&RouteSessionMatch::matchedAt, SortOrder::Descending),
                     orderBy(&RouteSessionMatch::routeId)}});
}

QCoro::Task<std::vector<RouteSessionMatch>> getMatchesForRoute(database::TavroloDatabase &database,
                                                               QString routeId)
{
    return database.select(
        database::RouteSessionMatchesTable{},
        {.where = equals(&RouteSessionMatch::routeId, routeId),
         .orderBy = {orderBy(&RouteSessionMatch::matchedAt, SortOrder::Descending)}});
}

QCoro::Task<std::vector<RouteSection>> getSectionsForRoute(database::TavroloDatabase &database,
                                                           QString routeId)
{
    return database.select(database::RouteSectionsTable{},
                           {.where = equals(&RouteSection::routeId, routeId),
                            .orderBy = {orderBy(&RouteSection::sortOrder)}});
}

QCoro::Task<void> insertRouteSessionMatch(database::TavroloDatabase &database,
                                          RouteSessionMatch match)
{
    auto row = database::RouteSessionMatchesCompanion::wholeRow(match);
    co_await database.upsert(std::move(row));
}

QCoro::Task<void> insertRouteSection(database::TavroloDatabase &database, RouteSection section)
{
    auto row = database::RouteSectionsCompanion::wholeRow(section);
    co_await database.upsert(std::move(row));
}

QCoro::Task<void> insertSectionEffort(database::TavroloDatabase &database, SectionEffort effort)
{
    auto row = database::SectionEffortsCompanion::wholeRow(effort);
    co_await database.upsert(std::move(row));
}

std::vector<training::Coordinate> routePointsToLatLng(const std::vector<RoutePoint> &points)
{
    std::vector<training::Coordinate> positions;
    positions.reserve(points.size());
    for (const RoutePoint &point : points)
        positions.push_back({point.latitude, point.longitude});
    return positions;
}

} // namespace tavrolo::routes
