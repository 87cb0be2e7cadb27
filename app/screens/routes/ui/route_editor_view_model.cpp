/*
 * Derives what the route editor shows from its controller and sizes, without touching a widget:
 * which toolbar controls are enabled, the summary texts, and where the map and panel go. The
 * functions keep no state, so the page can call them again on each update.
 */
#include "screens/routes/ui/route_editor_view_model.h"

#include "screens/routes/ui/route_editor_controller.h"

#include <cmath>

namespace tavrolo::routes {

namespace {

constexpr int workGap = 12;
constexpr int widePanelWidth = 300;
constexpr int narrowPanelHeight = 260;

} // namespace

RouteEditorToolbarState routeEditorToolbarState(const RouteEditorController &editor)
{
    const RouteEditorState &state = editor.current();
    // Saving disables the whole toolbar. Generating a route blocks only the generate button, so
    // the other controls keep following their own rules meanwhile.
    const bool idle = !state.isSaving;
    const bool twoWaypoints = state.waypoints.size() >= 2;
    const bool existing = editor.existingRoute().has_value();
    return {
        .importGpx = idle,
        .pathMode = idle,
        .generate = idle && state.pathMode == RouteEditorPathMode::followTrails
                    && editor.trailRoutingAvailable() && twoWaypoints && !state.isGeneratingRoute,
        .reverse = idle && twoWaypoints,
        .undo = idle && editor.canUndo(),
        .clear = idle,
        .deletePoint = idle,
        .exportGpx = idle && editor.displayPoints().size() >= 2,
        .save = idle && editor.canSave(),
        .showSaveCopy = existing,
        .saveCopy = existing && idle && editor.canSave(),
        .generating = state.isGeneratingRoute,
        .saving = state.isSaving,
        .saveLabel = existing ? QStringLiteral("Save Changes") : QStringLiteral("Save Route"),
    };
}

QString formatClimbDistance(double meters)
{
    // For example, 1234 gives "1.23 km" and 850.4 gives "850 m".
    if (meters >= 1000.0)
        return QString::number(meters / 1000.0, 'f', 2) + QStringLiteral(" km");
    return QString::number(std::round(meters), 'f', 0) + QStringLiteral(" m");
}

QString routeEditorSummary(const RouteEditorController &editor)
{
    return QStringLiteral("Waypoints: %1 · Route points: %2 · Distance: %3 · Elevation gain: %4 m")
        .arg(editor.waypoints().size())
        .arg(editor.displayPoints().size())
        .arg(formatClimbDistance(editor.totalDistanceMeters()))
        .arg(QString::number(std::round(editor.elevationGainMeters()), 'f', 0));
}

QString waypointPositionText(const RoutePointInput &point)
{
    return QString::number(point.latitude, 'f', 5) + QStringLiteral(", ")
           + QString::number(point.longitude, 'f', 5);
}

bool isNarrowRouteEditor(int windowWidth)
{
    // A window exactly 900 wide counts as wide.
    return windowWidth < 900;
}

RouteEditorWorkLayout routeEditorWorkLayout(QSize area, bool narrow)
{
    if (narrow) {
        // In an area 400 by 700 the map is 428 high and the panel starts at 440. If the area is
        // too short the map shrinks to 0, while the panel keeps its height.
        const int mapHeight = std::max(area.height() - workGap - narrowPanelHeight, 0);
        return {QRect(0, 0, area.width(), mapHeight),
                QRect(0, mapHeight + workGap, area.width(), narrowPanelHeight)};
    }
    // An area 1000 wide gives a map of 688 and a panel starting at 700.
    const int mapWidth = std::max(area.width() - workGap - widePanelWidth, 0);
    return {QRect(0, 0, mapWidth, area.height()),
            QRect(mapWidth + workGap, 0, widePanelWidth, area.height())};
}

} // namespace tavrolo::routes
