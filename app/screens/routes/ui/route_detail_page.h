#pragma once

#include "data/database/saved_routes_table.h"
#include "runtime/runtime_fwd.h"
#include "screens/routes/ui/route_detail_controller.h"

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tavrolo::maps {
class TileProvider;
}

namespace tavrolo::routes {

class RouteElevationGraph;
class RouteMapWidget;

struct RouteDetailPageServices
{
    RouteDetailController::Dependencies dependencies{};
    /// Makes the map's tile source; the street-map tiles when empty.
    std::function<maps::TileProvider *()> tiles{};
    /// The width the header's rule reads; the page's own width when empty.
    std::function<int()> width{};
    /// Opens a further page (a section's, the route editor); TavroloNavigator by default.
    std::function<void(QWidget *, const QString &)> openPage{};
};

/// One saved route: its figures and exports, the map, the elevation profile, the sections
/// with their creation, edits and comparison, the matched sessions and the route plans.
class RouteDetailPage final : public QWidget
{
    Q_OBJECT

public:
    explicit RouteDetailPage(database::SavedRoute route,
                             RouteDetailPageServices services = {},
                             QWidget *parent = nullptr);
    ~RouteDetailPage() override;

    [[nodiscard]] RouteDetailController &controller() const { return *m_controller; }

    [[nodiscard]] RouteMapWidget *map() const { return m_map; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void rebuildContent();
    void syncMapAndProfile();
    [[nodiscard]] QWidget *buildHeader(QWidget *parent);
    [[nodiscard]] QWidget *buildSectionsRow(QWidget *parent);
    [[nodiscard]] QWidget *buildSectionButtons(QWidget *row);
    /// Garmin's export button, its spinner while an export runs, or none when not connected.
    [[nodiscard]] QWidget *buildGarminExport(QWidget *parent);
    [[nodiscard]] QWidget *buildPlans(QWidget *parent);
    void show(const RouteDetailNotice &notice);
    void run(QCoro::Task<RouteDetailNotice> task);
    QCoro::Task<void> nameNewSection();
    QCoro::Task<void> editSection(database::RouteSection section);
    QCoro::Task<void> deleteSection(database::RouteSection section);
    QCoro::Task<void> openPlanDialog(std::optional<RoutePlan> plan);
    void openRouteEditor(bool duplicate);
    void openSectionDetail(const database::RouteSection &section, const QColor &color);
    [[nodiscard]] bool isNarrow() const;

    RouteDetailPageServices m_services;
    std::unique_ptr<RouteDetailController> m_controller;
    QVBoxLayout *m_root = nullptr;
    QWidget *m_status = nullptr;
    QWidget *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_header = nullptr;
    RouteMapWidget *m_map = nullptr;
    QWidget *m_bannerSlot = nullptr;
    QWidget *m_profileBlock = nullptr;
    RouteElevationGraph *m_profile = nullptr;
    QWidget *m_rest = nullptr;
    bool m_narrowShown = false;
};

/// Opens a saved route's page over the current one, titled with the route's name.
void openRouteDetailPage(const database::SavedRoute &route);

/// Registers the SavedRoutePageOpener through which other screens open a route's page by id;
/// a route deleted meanwhile opens nothing.
void registerSavedRoutePageOpener(runtime::ServiceRegistry &registry);

} // namespace tavrolo::routes
