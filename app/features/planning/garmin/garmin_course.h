#pragma once

#include "data/database/saved_routes_table.h"
#include "data/samplestore/routes/route_point_store.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::planning {

/// The sport of a Garmin course; `garminCourseSportText` gives what the backend receives.
enum class GarminCourseSportType { running, cycling, hiking, other };

/// "RUNNING", "CYCLING", "HIKING" or "OTHER".
[[nodiscard]] QString garminCourseSportText(GarminCourseSportType type);
/// A session's sport text, case-insensitively: run(ning), cycling/bike/biking, hik(e|ing);
/// any other text is other.
[[nodiscard]] GarminCourseSportType garminCourseSportFromString(const QString &text);
/// "GarminCourseSportType." and the case name.
[[nodiscard]] QString toString(GarminCourseSportType type);

struct GarminCoursePoint
{
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<double> elevation{};
    std::optional<double> distanceFromStart{};

    /// Absent values leave their keys out.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

struct GarminCourse
{
    QString courseName;
    GarminCourseSportType sportType = GarminCourseSportType::other;
    std::vector<GarminCoursePoint> coursePoints;
    double distanceInMeters = 0.0;
    std::optional<double> elevationGainInMeters{};

    /// "courseName", "sportType", "coursePoints", "distanceInMeters" and, when present,
    /// "elevationGainInMeters", in that order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

/// Turns a saved route and its points into the course Garmin receives.
class GarminCourseMapper final
{
public:
    /// Points, a name and a sport type that are not blank.
    [[nodiscard]] static bool canExportRoute(const database::SavedRoute &route,
                                             const std::vector<samplestore::RoutePoint> &points);

    /// Throws std::invalid_argument for an empty point list.
    [[nodiscard]] static GarminCourse
    routeToGarminCourse(const database::SavedRoute &route,
                        const std::vector<samplestore::RoutePoint> &points);

    /// The sum of the climbs between consecutive points that have an elevation.
    [[nodiscard]] static double
    _calculateElevationGain(const std::vector<samplestore::RoutePoint> &points);
};

} // namespace tavrolo::planning
