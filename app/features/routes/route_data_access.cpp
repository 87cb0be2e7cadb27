/*
 * Reads and writes saved routes, their sections, session matches and section efforts. Functions
 * that need just one typed query pass on the database's own task, while those that rework rows or
 * write await it in a coroutine of their own. The database is taken by reference and has to
 * outlive the returned task. Writes turn a whole record into a companion row and upsert it.
 */
#include "features/routes/route_data_access.h"

#include "data/database/tavrolo_database.h"

#include <algorithm>

namespace tavrolo::routes {

using database::equals;
using database::orderBy;
using database::SortOrder;

QCoro::Task<std::vector<SavedRoute>> getAllSavedRoutes(database::TavroloDatabase &database)
{
    return database.select(database::SavedRoutesTable{},
                           {.orderBy = {orderBy(&SavedRoute::createdAt, SortOrder::Descending)}});
}

// The id as second sort key makes the choice repeatable when two routes with the same hash were
// created at the same time.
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

// Equal match times are settled by route id, so repeated calls return the same match for a
// session.
QCoro::Task<std::optional<RouteSessionMatch>>
getMatchForSession(database::TavroloDatabase &database, QString sessionId)
{
    return database.selectFirst(
        database::RouteSessionMatchesTable{},
        {.where = equals(&RouteSessionMatch::sessionId, sessionId),
         .orderBy = {orderBy(&RouteSessionMatch::matchedAt, SortOrder::Descending),
                     orderBy(&RouteSessionMatch::routeId)}});
}

// Only the time decides the order here; matches with equal times have no defined order among
// themselves.
QCoro::Task<std::vector<RouteSessionMatch>> getMatchesForRoute(database::TavroloDatabase &database,
                                                               QString routeId)
{
    return database.select(
        database::RouteSessionMatchesTable{},
        {.where = equals(&RouteSessionMatch::routeId, routeId),
         .orderBy = {orderBy(&RouteSessionMatch::matchedAt, SortOrder::Descending)}});
}

// Grouping yields a row only for routes that occur in the match table. A route without matches is
// absent from the map rather than present with 0, so callers must allow for a missing key. Matches
// for routes A, A and B give A = 2 and B = 1.
QCoro::Task<std::map<QString, int>> getMatchCountsByRoute(database::TavroloDatabase &database)
{
    // Built outside the coroutine expression: g++ 12 rejects string literals in its frame.
    QString sql = QString::fromLatin1("SELECT route_id, COUNT(*) AS match_count "
                                      "FROM route_session_matches GROUP BY route_id");
    const database::ResultRows rows = co_await database.customSelect(std::move(sql));
    const QString routeColumn = QString::fromLatin1("route_id");
    // Has to equal the alias in the SQL text above, as the count is looked up by this name.
    const QString countColumn = QString::fromLatin1("match_count");
    std::map<QString, int> counts;
    for (const database::ResultRow &row : rows) {
        // A custom query has no typed columns, so each value is tested for its type. A row whose
        // route id is NULL, or whose value has another type, is skipped instead of throwing. The
        // pointers refer into the rows, which stay alive as a local for the whole loop.
        const auto *routeId = std::get_if<QString>(&row.value(routeColumn));
        const auto *count = std::get_if<std::int64_t>(&row.value(countColumn));
        if (routeId && count)
            counts[*routeId] = static_cast<int>(*count);
    }
    co_return counts;
}

QCoro::Task<std::vector<SectionEffort>> getEffortsForSection(database::TavroloDatabase &database,
                                                             QString sectionId)
{
    // Built outside the coroutine expression, which g++ 12 cannot take as an initializer.
    database::Query query{
        .where = equals(&SectionEffort::sectionId, sectionId),
        .orderBy = {orderBy(&SectionEffort::durationSeconds), orderBy(&SectionEffort::id)}};
    std::vector<SectionEffort> efforts =
        co_await database.select(database::SectionEffortsTable{}, std::move(query));
    // SQLite sorts NULL first: an effort without a time would pass for the fastest.
    std::stable_partition(efforts.begin(), efforts.end(), [](const SectionEffort &effort) {
        // The partition must be the stable one, since it moves timed efforts to the front and
        // keeps the query's order within both groups. Rows sorted as NULL (id a), NULL (id b),
        // 250, 300 become 250, 300, a, b.
        return effort.durationSeconds.has_value();
    });
    co_return efforts;
}

// Sections that share a sort order have no defined order among themselves, as there is no second
// key.
QCoro::Task<std::vector<RouteSection>> getSectionsForRoute(database::TavroloDatabase &database,
                                                           QString routeId)
{
    return database.select(database::RouteSectionsTable{},
                           {.where = equals(&RouteSection::routeId, routeId),
                            .orderBy = {orderBy(&RouteSection::sortOrder)}});
}

// The match is taken by value, so the coroutine owns it however long the write takes. wholeRow
// fills the row from the complete record, so a caller changing one field must pass the others
// along too.
QCoro::Task<void> insertRouteSessionMatch(database::TavroloDatabase &database,
                                          RouteSessionMatch match)
{
    auto row = database::RouteSessionMatchesCompanion::wholeRow(match);
    co_await database.upsert(std::move(row));
}

// Works like insertRouteSessionMatch: pass the complete section, not just the fields that changed.
QCoro::Task<void> insertRouteSection(database::TavroloDatabase &database, RouteSection section)
{
    auto row = database::RouteSectionsCompanion::wholeRow(section);
    co_await database.upsert(std::move(row));
}

// An effort without a duration can be stored as well; getEffortsForSection places it after the
// timed ones.
QCoro::Task<void> insertSectionEffort(database::TavroloDatabase &database, SectionEffort effort)
{
    auto row = database::SectionEffortsCompanion::wholeRow(effort);
    co_await database.upsert(std::move(row));
}

// Keeps order and count, so index i of the result belongs to point i of the input. Only latitude
// and longitude are carried over, and empty input gives an empty list.
std::vector<training::Coordinate> routePointsToLatLng(const std::vector<RoutePoint> &points)
{
    std::vector<training::Coordinate> positions;
    positions.reserve(points.size());
    for (const RoutePoint &point : points)
        positions.push_back({point.latitude, point.longitude});
    return positions;
}

} // namespace tavrolo::routes
