#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// One stored point of a saved route.
struct RoutePoint
{
    /// Zero-based order within the route.
    std::int64_t sequence = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<double> elevation;
    /// Metres along the route from its first point.
    std::optional<double> distanceFromStart;

    bool operator==(const RoutePoint &) const = default;
};

/// The points of saved routes in the sample store's `route_points` table.
class RoutePointStore final
{
public:
    explicit RoutePointStore(std::shared_ptr<AbstractDuckDbService> service);

    /// The route's points in sequence order; empty when the store is missing or not open.
    [[nodiscard]] QCoro::Task<std::vector<RoutePoint>> getRoutePoints(const QString &routeId) const;

    /// The points of several routes in one read, by route id; routes without points are
    /// absent. Empty when the store is missing or not open.
    [[nodiscard]] QCoro::Task<std::map<QString, std::vector<RoutePoint>>>
    getRoutePointsOf(std::vector<QString> routeIds) const;

    /// Replaces the route's stored points by `points` (written in sequence order; none deletes
    /// them) in one transaction and completes with the points it replaced. Does nothing when
    /// the store is missing or not open. Throws SampleStoreError; a failed write changes
    /// nothing.
    QCoro::Task<std::vector<RoutePoint>> replaceRoutePoints(QString routeId,
                                                            std::vector<RoutePoint> points) const;

private:
    std::shared_ptr<AbstractDuckDbService> m_service;
};

} // namespace tavrolo::samplestore
