/*
 * Finds climbs in a route's points and builds and stores sections of it. Detection is one pass
 * that keeps a single open climb, extends it with rising steps, and closes it at a drop, a level
 * step, a gap in the data or the last point. Sections are built from indices into the same points,
 * so both sides must use the same list.
 */
#include "features/routes/climb_sections.h"

#include "data/database/tavrolo_database.h"
#include "features/routes/route_data_access.h"
#include "features/training/capacity/uuid_generator.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tavrolo::routes {
namespace {

// All three limits are inclusive and must hold together. At 400 m the gain limit already demands 5
// %; the grade limit matters on longer climbs, where 20 m over 1000 m is only 2 % and fails.
constexpr double minimumClimbMeters = 400.0;
constexpr double minimumClimbGainMeters = 20.0;
constexpr double minimumClimbGradePercent = 3.0;

struct OpenClimb
{
    // Index of the point before the first rising step; empty while no climb is open.
    std::optional<std::size_t> start;
    double distance = 0.0;
    double gain = 0.0;

    [[nodiscard]] bool qualifies(std::size_t end) const
    {
        const double grade = distance > 0 ? gain / distance * 100.0 : 0.0;
        return start && *start < end && distance >= minimumClimbMeters
               && gain >= minimumClimbGainMeters && grade >= minimumClimbGradePercent;
    }
};

// Resets the climb whether or not it qualified, so a rejected one adds nothing to the next.
// Calling it with no open climb does nothing.
void closeClimb(OpenClimb &climb, std::size_t end, std::vector<DetectedSectionCandidate> &found)
{
    if (climb.qualifies(end))
        found.push_back({*climb.start, end});
    climb = {};
}

bool isProfilePoint(const RoutePoint &point)
{
    return point.distanceFromStart && point.elevation;
}

} // namespace

std::vector<DetectedSectionCandidate> detectClimbSections(const std::vector<RoutePoint> &points)
{
    std::vector<DetectedSectionCandidate> found;
    if (points.size() < 3)
        return found;
    OpenClimb climb;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const RoutePoint &previous = points[i - 1];
        const RoutePoint &current = points[i];
        if (!isProfilePoint(previous) || !isProfilePoint(current)) {
            // The climb ends at the last point before the gap. On the step after a gap it is
            // closed already, so this call has no effect.
            closeClimb(climb, i - 1, found);
            continue;
        }
        // A distance that runs backwards counts as no progress. Such steps are skipped before the
        // rise is looked at, so a drop in place does not end the climb and a rise in place is not
        // added to the gain.
        const double distance =
            std::max(0.0, *current.distanceFromStart - *previous.distanceFromStart);
        const double rise = *current.elevation - *previous.elevation;
        if (distance == 0.0)
            continue;
        // Distances 0, 200, 450, 600 with elevations 100, 110, 125, 120 open a climb at 0 and
        // close it here at i = 3 with end 2: 25 m over 450 m, about 5.6 %, so {0, 2} is found.
        if (rise <= 0) {
            closeClimb(climb, i - 1, found);
            continue;
        }
        if (!climb.start)
            climb.start = i - 1;
        climb.distance += distance;
        climb.gain += rise;
    }
    // A climb still rising at the last point has no later step to close it.
    closeClimb(climb, points.size() - 1, found);
    return found;
}

database::RouteSection buildSection(const std::vector<RoutePoint> &points,
                                    const NewRouteSection &request,
                                    training::UuidGenerator &uuid)
{
    // Together the two tests bound the start as well, and reject every request when there are no
    // points.
    if (request.endIndex >= points.size() || request.startIndex > request.endIndex)
        throw std::invalid_argument("Section indices lie outside the route's points");
    const RoutePoint &start = points[request.startIndex];
    const RoutePoint &end = points[request.endIndex];
    double gain = 0.0;
    for (std::size_t i = request.startIndex + 1; i <= request.endIndex; ++i) {
        const auto &before = points[i - 1].elevation;
        const auto &after = points[i].elevation;
        // Drops are not subtracted: 100, 120, 110, 125 gives 35. A pair lacking an elevation is
        // passed over.
        if (before && after && *after > *before)
            gain += *after - *before;
    }
    // A gain of 0 is stored as no value, so a flat section and one without elevations look alike.
    return {.id = uuid.v4(),
            .routeId = request.routeId,
            .name = request.name,
            .startIndex = static_cast<std::int64_t>(request.startIndex),
            .endIndex = static_cast<std::int64_t>(request.endIndex),
            .startLat = start.latitude,
            .startLon = start.longitude,
            .endLat = end.latitude,
            .endLon = end.longitude,
            .distance = start.distanceFromStart && end.distanceFromStart
                            ? std::optional(*end.distanceFromStart - *start.distanceFromStart)
                            : std::nullopt,
            .elevationGain = gain > 0 ? std::optional(gain) : std::nullopt,
            .sortOrder = request.sortOrder,
            .createdAt = common::DateTime::now()};
}

QCoro::Task<database::RouteSection> createSection(database::TavroloDatabase &database,
                                                  const std::vector<RoutePoint> &points,
                                                  const NewRouteSection &request,
                                                  training::UuidGenerator &uuid)
{
    // Built before the first suspension, while the arguments are alive.
    database::RouteSection section = buildSection(points, request, uuid);
    co_await insertRouteSection(database, section);
    co_return section;
}

} // namespace tavrolo::routes
