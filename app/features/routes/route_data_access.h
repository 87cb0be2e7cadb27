#pragma once

#include "data/database/database_fwd.h"
#include "data/database/route_sections_table.h"
#include "data/database/route_session_matches_table.h"
#include "data/database/saved_routes_table.h"
#include "data/database/section_efforts_table.h"
#include "data/samplestore/routes/route_point_store.h"
#include "features/training/model/time_series.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::routes {

using database::RouteSection;
using database::RouteSessionMatch;
using database::SavedRoute;
using database::SectionEffort;
using samplestore::RoutePoint;

/// Newest created first.
QCoro::Task<std::vector<SavedRoute>> getAllSavedRoutes(database::TavroloDatabase &database);
/// The route with the hash; of several (a route saved twice) the newest created.
QCoro::Task<std::optional<SavedRoute>> getSavedRouteByHash(database::TavroloDatabase &database,
                                                           QString hash);
QCoro::Task<std::optional<SavedRoute>> getSavedRouteById(database::TavroloDatabase &database,
                                                         QString routeId);
/// The session's match; of several the newest matched.
QCoro::Task<std::optional<RouteSessionMatch>>
getMatchForSession(database::TavroloDatabase &database, QString sessionId);
/// Newest matched first.
QCoro::Task<std::vector<RouteSessionMatch>> getMatchesForRoute(database::TavroloDatabase &database,
                                                               QString routeId);
/// The number of matched sessions of every route that has any, from one grouped count.
QCoro::Task<std::map<QString, int>> getMatchCountsByRoute(database::TavroloDatabase &database);
/// The section's efforts, fastest first; those without a duration last (they cannot be
/// compared), in id order among themselves.
QCoro::Task<std::vector<SectionEffort>> getEffortsForSection(database::TavroloDatabase &database,
                                                             QString sectionId);
/// In sort order.
QCoro::Task<std::vector<RouteSection>> getSectionsForRoute(database::TavroloDatabase &database,
                                                           QString routeId);

/// The upserts: an existing row with the same key is replaced whole.
QCoro::Task<void> insertRouteSessionMatch(database::TavroloDatabase &database,
                                          RouteSessionMatch match);
QCoro::Task<void> insertRouteSection(database::TavroloDatabase &database, RouteSection section);
QCoro::Task<void> insertSectionEffort(database::TavroloDatabase &database, SectionEffort effort);

[[nodiscard]] std::vector<training::Coordinate>
routePointsToLatLng(const std::vector<RoutePoint> &points);

} // namespace tavrolo::routes
