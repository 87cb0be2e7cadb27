#pragma once

#include "common/result.h"
#include "data/database/saved_routes_table.h"
#include "data/samplestore/routes/route_point_store.h"
#include "features/routes/save_route.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::routes {

/// An altitude sample of a session, microseconds since the epoch.
struct TimedAltitude
{
    std::int64_t micros = 0;
    double meters = 0.0;
};

/// Altitude samples of all laps, looked up by the nearest time within five seconds.
class SessionAltitudes final
{
public:
    /// Later laps replace an earlier value at the same time; the order of first use is kept.
    explicit SessionAltitudes(const training::TrainingSession &session);

    /// The exact time's value, else the nearest within 5000 ms (the first of equally near
    /// ones in sample order); none without such a sample.
    [[nodiscard]] std::optional<double> closestTo(std::int64_t micros) const;

private:
    /// Sample order index with each entry, sorted by time.
    std::vector<std::pair<TimedAltitude, std::size_t>> m_byTime;
};

/// The session's positions in time order as route points with their closest altitudes.
[[nodiscard]] std::vector<RoutePointInput>
sessionRoutePoints(const training::TrainingSession &session);

/// "Running - 2025-03-05": the type with only its first letter in upper case and the start
/// date in the theme's date pattern.
[[nodiscard]] QString defaultRouteNameForSession(const training::TrainingSession &session);

/// The text of the failure for a session without positions.
[[nodiscard]] QString sessionWithoutGpsMessage(const QString &sessionId);

/// Saves the session's track as a new route: its points in the sample store, then the route
/// row and the session as its first match in one transaction. When that transaction fails the
/// new points are removed again, so nothing of the route is left.
QCoro::Task<common::Result<database::SavedRoute, RouteSaveError>>
saveRouteFromSession(database::TavroloDatabase &database,
                     std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                     QString name,
                     training::TrainingSession session);

/// saveRouteFromSession over the registry's stores; after a save the registered My Routes list
/// reads its routes again, so that it shows the new one. Fails clearly without a database.
QCoro::Task<common::Result<database::SavedRoute, RouteSaveError>> saveRouteFromSessionAndList(
    runtime::ServiceRegistry &registry, QString name, training::TrainingSession session);

/// Records the session on the route with a score of 0 (replacing its earlier match there) and
/// measures its efforts on the route's sections. Throws the stores' errors.
QCoro::Task<void> addSessionToRoute(database::TavroloDatabase &database,
                                    training::TrainingSession session,
                                    database::SavedRoute route);

} // namespace tavrolo::routes
