#pragma once

#include "data/database/database_fwd.h"
#include "data/samplestore/routes/route_point_store.h"
#include "features/training/model/time_series.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::routes {

/// The saved route a session follows.
struct RouteMatch
{
    QString routeId;
    QString routeName;
    /// 1.0 by route hash, else the path similarity (0.75 to 1).
    double similarity = 0.0;

    bool operator==(const RouteMatch &) const = default;
};

/// The lowest path similarity that counts as following a route.
inline constexpr double minimumRouteSimilarity = 0.75;

/// The saved route the session follows: the route with its hash (any sport), else the
/// same-sport route whose path is most similar, the newest created among equals.
QCoro::Task<std::optional<RouteMatch>>
matchSessionToRoutes(database::TavroloDatabase &database,
                     std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                     const training::TrainingSession &session);

/// 0 to 1: length ratio, start and end within 60 m, then 20 points spread evenly along both.
[[nodiscard]] double
routePointsSimilarity(const std::vector<training::Coordinate> &sessionPositions,
                      const std::vector<samplestore::RoutePoint> &routePoints);

/// 20 positions evenly spaced by path length, first and last included.
[[nodiscard]] std::vector<training::Coordinate>
resamplePath(const std::vector<training::Coordinate> &points);

/// 1 at the same place, falling linearly to 0 at 200 m.
[[nodiscard]] double pointSimilarity(const training::Coordinate &a, const training::Coordinate &b);

} // namespace tavrolo::routes
