#pragma once

#include "common/result.h"
#include "data/database/database_fwd.h"
#include "data/database/saved_routes_table.h"
#include "features/routes/gpx_error.h"
#include "features/routes/gpx_route_files.h"
#include "features/routes/route_point_input.h"
#include "features/routes/select_route_path_builder.h"
#include "runtime/runtime_fwd.h"

#include <QUrl>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::maps {
class TileMapWidget;
class TileProvider;
} // namespace tavrolo::maps

namespace tavrolo::routes {

class RouteEditorController;
class RouteElevationGraph;
class RouteWaypointPanel;

struct RouteEditorPageArguments
{
    std::optional<database::SavedRoute> existingRoute{};
    std::optional<QString> initialName{};
    std::optional<QString> initialSportType{};
    std::optional<std::vector<RoutePointInput>> initialPoints{};
};

/// What the editor page reaches outside itself; fromRegistry() gives the application's.
struct RouteEditorPageServices
{
    std::shared_ptr<database::TavroloDatabase> database{};
    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore{};
    RoutePathBuilderSelection pathBuilder{};
    std::shared_ptr<runtime::Clock> clock{};
    /// Makes the map's tile source; the street-map tiles when empty.
    std::function<maps::TileProvider *()> tiles{};
    std::function<QCoro::Task<common::Result<std::optional<ImportedGpxRoute>, GpxError>>()>
        importGpx{};
    std::function<QCoro::Task<common::Result<bool, GpxError>>(QString,
                                                              std::vector<RoutePointInput>)>
        exportGpx{};
    /// Reloads the saved-routes list after a save; may be empty.
    std::function<QCoro::Task<void>()> reloadMyRoutes{};
    /// Closes the page with the result.
    std::function<void(bool)> close{};
    std::function<void(const QUrl &)> openLink{};
    /// The width the narrow rule reads; the page's window width when empty.
    std::function<int()> windowWidth{};

    [[nodiscard]] static RouteEditorPageServices fromRegistry(runtime::ServiceRegistry &registry);
};

/// The screen on which a route is drawn or a saved one edited: toolbar, summary, map with
/// waypoints, elevation profile and waypoint panel; GPX import and export; saving.
class RouteEditorPage final : public QWidget
{
    Q_OBJECT

public:
    RouteEditorPage(RouteEditorPageArguments arguments,
                    RouteEditorPageServices services,
                    QWidget *parent = nullptr);
    ~RouteEditorPage() override;

    [[nodiscard]] RouteEditorController &controller() const { return *m_editor; }

    [[nodiscard]] maps::TileMapWidget *map() const { return m_map; }

    /// Reads the controller into the widgets.
    void sync();

    QCoro::Task<void> importGpx();
    QCoro::Task<void> exportGpx();
    QCoro::Task<void> generateTrailRoute();
    QCoro::Task<void> save(bool asCopy);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Toolbar;

    void buildToolbar();
    void syncToolbar();
    void syncMap();
    void syncProfile();
    void layOutWork();
    void onMapTapped(double latitude, double longitude, QPointF screen);
    [[nodiscard]] bool isNarrow() const;

    RouteEditorPageServices m_services;
    std::unique_ptr<RouteEditorController> m_editor;
    std::unique_ptr<Toolbar> m_toolbar;
    QLabel *m_summary = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_work = nullptr;
    QWidget *m_mapColumn = nullptr;
    maps::TileMapWidget *m_map = nullptr;
    RouteElevationGraph *m_profile = nullptr;
    RouteWaypointPanel *m_panel = nullptr;
    /// The map's marker ids in waypoint order.
    std::vector<int> m_markerIds;
    bool m_narrow = false;
    /// What the map and the profile last showed, so a change redraws only what it touched.
    std::optional<std::uint64_t> m_syncedGeometry;
    std::optional<int> m_syncedSelection;
    std::vector<RoutePointInput> m_syncedWaypoints;
    std::optional<std::uint64_t> m_profileGeometry;
    bool m_profileNarrow = false;
};

} // namespace tavrolo::routes
