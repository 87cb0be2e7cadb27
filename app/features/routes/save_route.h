#pragma once

#include "common/result.h"
#include "data/database/database_fwd.h"
#include "data/database/saved_routes_table.h"
#include "data/samplestore/routes/route_point_store.h"
#include "features/routes/route_point_input.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::routes {

/// Why a route could not be saved; the message is shown after "Save failed: ".
struct RouteSaveError
{
    QString message;

    bool operator==(const RouteSaveError &) const = default;
};

/// Summed rises and drops in metres over the points that have an elevation.
struct ElevationTotals
{
    double gain = 0.0;
    double loss = 0.0;
};

/// What a save computes from the drawn points before it writes anything.
struct RouteSaveGeometry
{
    /// Sequence from 0; distances from the start summed over whole-metre legs.
    std::vector<samplestore::RoutePoint> points;
    ElevationTotals elevation;
    QString routeHash;
};

/// The row of a saved route: summary and ends from the geometry, the creation time of the
/// replaced route when there is one, else `now`.
[[nodiscard]] database::SavedRoute
savedRouteRow(const QString &id,
              const std::optional<database::SavedRoute> &existingRoute,
              const common::DateTime &now,
              const QString &name,
              const QString &sportType,
              const RouteSaveGeometry &geometry);

[[nodiscard]] ElevationTotals elevationTotals(const std::vector<RoutePointInput> &points);

[[nodiscard]] RouteSaveGeometry routeSaveGeometry(const std::vector<RoutePointInput> &points);

/// Inserts the row or replaces every column of the stored row with the same id. Throws the
/// database error.
QCoro::Task<void> insertSavedRoute(database::TavroloDatabase &database, database::SavedRoute route);

/// Replaces the route's stored points; nothing when the list is empty or the store is not
/// open. Throws the sample store's error, leaving the stored points as they were.
QCoro::Task<void> saveRoutePoints(std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                                  QString routeId,
                                  std::vector<samplestore::RoutePoint> points);

/// Stores a drawn or imported route: its points, then its row. `existingRoute` is the route
/// being replaced (its id and creation time are kept), none for a new route. When the row
/// cannot be written the route's earlier points are put back, so both stores keep the old
/// route. Fails with "Route must contain at least 2 points." below two points, and without
/// writing anything when the sample store is registered as failed at start-up.
QCoro::Task<common::Result<database::SavedRoute, RouteSaveError>>
saveRouteFromPoints(database::TavroloDatabase &database,
                    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                    std::optional<database::SavedRoute> existingRoute,
                    QString name,
                    std::vector<RoutePointInput> points,
                    QString sportType);

} // namespace tavrolo::routes
