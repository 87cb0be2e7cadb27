/*
 * Converts a training session's route, with its laps and tags, into JSON and hashes the same
 * values. The toMap methods build nested objects through the small point helpers, and a missing
 * optional becomes an explicit null, so the key is still there. The qHash overloads feed each
 * result in as the seed of the next step, so order counts. They read nothing that the defaulted
 * operator== ignores, which keeps equal values at equal hashes.
 */
#include "ui_kit/maps/session_route.h"

#include "core/widget_spec/json_lists.h"

#include <QHashFunctions>

namespace tavrolo::maps {

namespace {

Json pointMap(const GeoPoint &point)
{
    Json map = Json::object();
    map["lat"] = point.latitude;
    map["lng"] = point.longitude;
    return map;
}

Json pointsMap(const std::vector<GeoPoint> &points)
{
    Json list = Json::array();
    for (const GeoPoint &point : points)
        list.push_back(pointMap(point));
    return list;
}

Json optionalPointMap(const std::optional<GeoPoint> &point)
{
    return point ? pointMap(*point) : Json(nullptr);
}

// Chains the items' hashes, each one seeding the next, so the same items in another order normally
// hash differently. An empty list returns the seed unchanged.
template<typename T>
std::size_t hashList(const std::vector<T> &items, std::size_t seed)
{
    for (const T &item : items)
        seed = qHash(item, seed);
    return seed;
}

} // namespace

Json SessionTagData::toMap() const
{
    Json map = Json::object();
    map["id"] = id.toStdString();
    map["name"] = name.toStdString();
    map["color"] = color ? Json(static_cast<std::uint32_t>(color->rgba())) : Json(nullptr);
    return map;
}

Json SessionLap::toMap() const
{
    Json map = Json::object();
    map["points"] = pointsMap(points);
    map["startTime"] = startTime.toIso8601String().toStdString();
    map["endTime"] = endTime.toIso8601String().toStdString();
    return map;
}

std::vector<GeoPoint> SessionRoute::drawnPoints() const
{
    // With laps present, the route's own points are left out entirely, even if the laps hold no
    // points.
    if (laps.empty())
        return points;
    std::vector<GeoPoint> joined;
    for (const SessionLap &lap : laps)
        joined.insert(joined.end(), lap.points.begin(), lap.points.end());
    return joined;
}

Json SessionRoute::toMap() const
{
    Json map = Json::object();
    map["sessionId"] = sessionId.toStdString();
    map["points"] = pointsMap(points);
    map["sportType"] = sportType.toStdString();
    map["date"] = date.toIso8601String().toStdString();
    map["color"] = nullptr;
    map["title"] = title ? Json(title->toStdString()) : Json(nullptr);
    map["distance"] = distance;
    // The cast truncates: 1,999,999 microseconds are written as 1. The hash below uses the full
    // microsecond count.
    map["duration"] = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    map["tags"] = widget_spec::toMapList(tags);
    map["laps"] = widget_spec::toMapList(laps);
    map["startPosition"] = optionalPointMap(startPosition);
    map["endPosition"] = optionalPointMap(endPosition);
    return map;
}

// Hashing has_value() as well keeps a tag without a colour apart from one in fully transparent
// black, whose rgba() is 0 too.
std::size_t qHash(const SessionTagData &tag, std::size_t seed)
{
    return ::qHashMulti(
        seed, tag.id, tag.name, tag.color.has_value(), tag.color ? tag.color->rgba() : 0U);
}

std::size_t qHash(const SessionLap &lap, std::size_t seed)
{
    return ::qHashMulti(hashList(lap.points, seed), lap.startTime, lap.endTime);
}

std::size_t qHash(const SessionRoute &route, std::size_t seed)
{
    // A missing title and an empty one hash alike here; operator== still tells them apart.
    seed = ::qHashMulti(seed,
                        route.sessionId,
                        route.sportType,
                        route.date,
                        route.title.value_or(QString()),
                        route.distance,
                        static_cast<qint64>(route.duration.count()));
    seed = hashList(route.points, seed);
    seed = hashList(route.tags, seed);
    seed = hashList(route.laps, seed);
    // A missing position still mixes in a 0, so a route with just a start and one with just an end
    // at the same point take different steps.
    for (const auto &position : {route.startPosition, route.endPosition})
        seed = position ? qHash(*position, seed) : ::qHashMulti(seed, 0);
    return seed;
}

} // namespace tavrolo::maps
