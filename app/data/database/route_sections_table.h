#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct RouteSections;

/// A named stretch of a saved route between two of its points.
struct RouteSection
{
    using Definition = RouteSections;

    QString id;
    QString routeId;
    QString name;
    /// Zero-based positions in the route's point sequence.
    std::int64_t startIndex = 0;
    std::int64_t endIndex = 0;
    double startLat = 0;
    double startLon = 0;
    double endLat = 0;
    double endLon = 0;
    std::optional<double> distance;
    std::optional<double> elevationGain;
    /// The section's place in its route's list.
    std::int64_t sortOrder = 0;
    common::DateTime createdAt;
};

/// The `route_sections` table. Written by insert-or-update on `id`; a section is deleted
/// together with its efforts (DeleteRouteSection).
struct RouteSections
{
    using Row = RouteSection;
    static constexpr const char *tableName = "route_sections";
    static constexpr const char *rowClassName = "RouteSection";
    static constexpr const char *companionClassName = "RouteSectionsCompanion";

    static constexpr auto columns = std::tuple{
        column(&RouteSection::id, "id", "id"),
        column(&RouteSection::routeId,
               "route_id",
               "routeId",
               {.constraints = "REFERENCES saved_routes (id)"}),
        column(&RouteSection::name, "name", "name"),
        column(&RouteSection::startIndex, "start_index", "startIndex"),
        column(&RouteSection::endIndex, "end_index", "endIndex"),
        column(&RouteSection::startLat, "start_lat", "startLat"),
        column(&RouteSection::startLon, "start_lon", "startLon"),
        column(&RouteSection::endLat, "end_lat", "endLat"),
        column(&RouteSection::endLon, "end_lon", "endLon"),
        column(&RouteSection::distance, "distance", "distance"),
        column(&RouteSection::elevationGain, "elevation_gain", "elevationGain"),
        column(&RouteSection::sortOrder,
               "sort_order",
               "sortOrder",
               {.defaultValue = ColumnDefault::of(std::int64_t{0})}),
        column(&RouteSection::createdAt, "created_at", "createdAt"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using RouteSectionsTable = Table<RouteSections>;
using RouteSectionsCompanion = Companion<RouteSections>;

} // namespace tavrolo::database
