#pragma once

#include "data/database/database_fwd.h"
#include "data/database/route_sections_table.h"
#include "data/samplestore/routes/route_point_store.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <vector>

namespace tavrolo::training {
class UuidGenerator;
}

namespace tavrolo::routes {

/// A climb found in a saved route's points, as indices into them.
struct DetectedSectionCandidate
{
    std::size_t startIndex = 0;
    std::size_t endIndex = 0;

    bool operator==(const DetectedSectionCandidate &) const = default;
};

/// Steady climbs of at least 400 m, 20 m gain and 3 % grade in a route's points. A step
/// without horizontal progress neither extends nor ends a climb; a missing distance or
/// elevation ends it.
[[nodiscard]] std::vector<DetectedSectionCandidate>
detectClimbSections(const std::vector<samplestore::RoutePoint> &points);

/// What `createSection` stores.
struct NewRouteSection
{
    std::size_t startIndex = 0;
    std::size_t endIndex = 0;
    QString name;
    QString routeId;
    std::int64_t sortOrder = 0;
};

/// The section between two points of a route, with its distance and elevation gain; throws
/// std::invalid_argument for indices outside the points or a start after the end.
[[nodiscard]] database::RouteSection
buildSection(const std::vector<samplestore::RoutePoint> &points,
             const NewRouteSection &request,
             training::UuidGenerator &uuid);

/// Builds the section and stores it (insert or replace).
QCoro::Task<database::RouteSection>
createSection(database::TavroloDatabase &database,
              const std::vector<samplestore::RoutePoint> &points,
              const NewRouteSection &request,
              training::UuidGenerator &uuid);

} // namespace tavrolo::routes
