#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct SavedRoutes;

/// A route the athlete keeps: its summary and fingerprint. The points themselves live in the
/// sample store under the route's id.
struct SavedRoute
{
    using Definition = SavedRoutes;

    QString id;
    QString name;
    /// The sport type text of a training session.
    QString sportType;
    /// A plain value: deleting the session leaves it.
    std::optional<QString> sourceSessionId;
    /// Not unique and may be empty.
    QString routeHash;
    std::optional<double> totalDistance;
    std::optional<double> elevationGain;
    std::optional<double> elevationLoss;
    std::optional<double> startLat;
    std::optional<double> startLon;
    std::optional<double> endLat;
    std::optional<double> endLon;
    std::optional<QString> garminCourseId;
    common::DateTime createdAt;
    common::DateTime updatedAt;

    /// The same route after a course export: `garminCourseId` is replaced only when present
    /// (present with none clears it); `updatedAt` always.
    [[nodiscard]] SavedRoute copyWith(Value<std::optional<QString>> newGarminCourseId,
                                      common::DateTime newUpdatedAt) const
    {
        SavedRoute copy = *this;
        if (newGarminCourseId.isPresent())
            copy.garminCourseId = newGarminCourseId.get();
        copy.updatedAt = newUpdatedAt;
        return copy;
    }
};

/// The `saved_routes` table. Written by insert-or-update on `id` and, after a course export,
/// by a whole-row replace. Nothing deletes routes.
struct SavedRoutes
{
    using Row = SavedRoute;
    static constexpr const char *tableName = "saved_routes";
    static constexpr const char *rowClassName = "SavedRoute";
    static constexpr const char *companionClassName = "SavedRoutesCompanion";

    static constexpr auto columns = std::tuple{
        column(&SavedRoute::id, "id", "id"),
        column(&SavedRoute::name, "name", "name"),
        column(&SavedRoute::sportType, "sport_type", "sportType"),
        column(&SavedRoute::sourceSessionId, "source_session_id", "sourceSessionId"),
        column(&SavedRoute::routeHash, "route_hash", "routeHash"),
        column(&SavedRoute::totalDistance, "total_distance", "totalDistance"),
        column(&SavedRoute::elevationGain, "elevation_gain", "elevationGain"),
        column(&SavedRoute::elevationLoss, "elevation_loss", "elevationLoss"),
        column(&SavedRoute::startLat, "start_lat", "startLat"),
        column(&SavedRoute::startLon, "start_lon", "startLon"),
        column(&SavedRoute::endLat, "end_lat", "endLat"),
        column(&SavedRoute::endLon, "end_lon", "endLon"),
        column(&SavedRoute::garminCourseId, "garmin_course_id", "garminCourseId"),
        column(&SavedRoute::createdAt, "created_at", "createdAt"),
        column(&SavedRoute::updatedAt, "updated_at", "updatedAt"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using SavedRoutesTable = Table<SavedRoutes>;
using SavedRoutesCompanion = Companion<SavedRoutes>;

} // namespace tavrolo::database
