#pragma once

#include "features/routes/route_point_input.h"

#include <QRect>
#include <QString>

namespace tavrolo::routes {

class RouteEditorController;

/// Which toolbar controls of the route editor can be used, and what the save button says.
struct RouteEditorToolbarState
{
    bool importGpx = false;
    bool pathMode = false;
    bool generate = false;
    bool reverse = false;
    bool undo = false;
    bool clear = false;
    bool deletePoint = false;
    bool exportGpx = false;
    bool save = false;
    bool showSaveCopy = false;
    bool saveCopy = false;
    bool generating = false;
    bool saving = false;
    QString saveLabel;

    bool operator==(const RouteEditorToolbarState &) const = default;
};

[[nodiscard]] RouteEditorToolbarState routeEditorToolbarState(const RouteEditorController &editor);

/// "Waypoints: 3 · Route points: 3 · Distance: 1.53 km · Elevation gain: 12 m".
[[nodiscard]] QString routeEditorSummary(const RouteEditorController &editor);

/// From 1000 m kilometres with two decimals ("1.53 km"), below whole metres ("850 m").
[[nodiscard]] QString formatClimbDistance(double meters);

/// The waypoint row's position: latitude and longitude with 5 decimals.
[[nodiscard]] QString waypointPositionText(const RoutePointInput &point);

/// The editor is narrow below 900 logical pixels.
[[nodiscard]] bool isNarrowRouteEditor(int windowWidth);

/// Where the map column and the waypoint panel go in the work area.
struct RouteEditorWorkLayout
{
    QRect mapColumn;
    QRect panel;

    bool operator==(const RouteEditorWorkLayout &) const = default;
};

[[nodiscard]] RouteEditorWorkLayout routeEditorWorkLayout(QSize area, bool narrow);

} // namespace tavrolo::routes
