/*
 * Turns a saved route and its points into the course the backend receives, and that course into
 * JSON. canExportRoute tells whether a route has enough to send, and routeToGarminCourse builds
 * the course, preferring the totals stored on the route to those derived from its points. toJson
 * then writes the course with its points, giving the sport as upper-case text that
 * garminCourseSportFromString reads back to the same case. No function here keeps state between
 * calls.
 */
#include "features/planning/garmin/garmin_course.h"

#include "common/json_array_of.h"

#include <stdexcept>

namespace tavrolo::planning {

QString garminCourseSportText(GarminCourseSportType type)
{
    switch (type) {
    case GarminCourseSportType::running:
        return QStringLiteral("RUNNING");
    case GarminCourseSportType::cycling:
        return QStringLiteral("CYCLING");
    case GarminCourseSportType::hiking:
        return QStringLiteral("HIKING");
    case GarminCourseSportType::other:
        break;
    }
    return QStringLiteral("OTHER");
}

// Compares the whole text and trims nothing: "Run" gives running, while " run" and "trail run"
// both give other.
GarminCourseSportType garminCourseSportFromString(const QString &text)
{
    const QString sport = text.toLower();
    if (sport == u"running" || sport == u"run")
        return GarminCourseSportType::running;
    if (sport == u"cycling" || sport == u"bike" || sport == u"biking")
        return GarminCourseSportType::cycling;
    if (sport == u"hiking" || sport == u"hike")
        return GarminCourseSportType::hiking;
    return GarminCourseSportType::other;
}

QString toString(GarminCourseSportType type)
{
    switch (type) {
    case GarminCourseSportType::running:
        return QStringLiteral("GarminCourseSportType.running");
    case GarminCourseSportType::cycling:
        return QStringLiteral("GarminCourseSportType.cycling");
    case GarminCourseSportType::hiking:
        return QStringLiteral("GarminCourseSportType.hiking");
    case GarminCourseSportType::other:
        break;
    }
    return QStringLiteral("GarminCourseSportType.other");
}

nlohmann::ordered_json GarminCoursePoint::toJson() const
{
    // ordered_json keeps keys in insertion order, so the order of these statements is the order in
    // the output.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["latitude"] = latitude;
    json["longitude"] = longitude;
    if (elevation)
        json["elevation"] = *elevation;
    if (distanceFromStart)
        json["distanceFromStart"] = *distanceFromStart;
    return json;
}

nlohmann::ordered_json GarminCourse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["courseName"] = courseName.toStdString();
    json["sportType"] = garminCourseSportText(sportType).toStdString();
    json["coursePoints"] =
        common::jsonArrayOf<nlohmann::ordered_json>(coursePoints, &GarminCoursePoint::toJson);
    json["distanceInMeters"] = distanceInMeters;
    if (elevationGainInMeters)
        json["elevationGainInMeters"] = *elevationGainInMeters;
    return json;
}

bool GarminCourseMapper::canExportRoute(const database::SavedRoute &route,
                                        const std::vector<samplestore::RoutePoint> &points)
{
    // Trimming serves the test alone; the mapper copies the name as stored, with any outer spaces.
    return !points.empty() && !route.name.trimmed().isEmpty()
           && !route.sportType.trimmed().isEmpty();
}

GarminCourse
GarminCourseMapper::routeToGarminCourse(const database::SavedRoute &route,
                                        const std::vector<samplestore::RoutePoint> &points)
{
    // This also protects points.back() below, which is evaluated as value_or's argument even when
    // the route has a stored distance.
    if (points.empty())
        throw std::invalid_argument("Route must have at least one point");
    GarminCourse course;
    course.courseName = route.name;
    course.sportType = garminCourseSportFromString(route.sportType);
    course.coursePoints.reserve(points.size());
    for (const auto &point : points) {
        course.coursePoints.push_back({.latitude = point.latitude,
                                       .longitude = point.longitude,
                                       .elevation = point.elevation,
                                       .distanceFromStart = point.distanceFromStart});
    }
    course.distanceInMeters =
        route.totalDistance.value_or(points.back().distanceFromStart.value_or(0.0));
    // A stored gain wins even when it is zero, and the key is then left out. The climbs between
    // points count only when the route stores no gain.
    const double gain = route.elevationGain.value_or(_calculateElevationGain(points));
    if (gain > 0.0)
        course.elevationGainInMeters = gain;
    return course;
}

double
GarminCourseMapper::_calculateElevationGain(const std::vector<samplestore::RoutePoint> &points)
{
    if (points.size() < 2)
        return 0.0;
    double gain = 0.0;
    std::optional<double> previous;
    for (const auto &point : points) {
        if (!point.elevation)
            continue;
        if (previous && *point.elevation > *previous)
            gain += *point.elevation - *previous;
        // A point without an elevation is skipped and does not reset the previous height, so a
        // climb across the gap still counts: 100, none, 130, 120, 125 gives 30 + 5 = 35.
        previous = point.elevation;
    }
    return gain;
}

} // namespace tavrolo::planning
