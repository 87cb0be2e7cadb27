/*
 * Shows a route on a tile map and reports taps as indices of route points. Lines and markers are
 * rebuilt from the options on each redraw, while the camera is handled apart from them. It opens
 * on the first point, fits the whole route once after the first paint, and fits again only through
 * refit.
 */
#include "screens/routes/ui/route_map_widget.h"

#include "ui_kit/kit/theme_service.h"
#include "ui_kit/maps/network_tile_provider.h"
#include "ui_kit/maps/route_dot_widget.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <QResizeEvent>
#include <QTimer>

namespace tavrolo::routes {

RouteMapWidget::RouteMapWidget(RouteMapOptions options, maps::TileProvider *tiles, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("routeMap"));
    // An empty route gets no map and no size. The tile provider passed in is deleted here, since
    // no map will take it, and the methods that can run without a map test m_map first.
    if (m_options.points.empty()) {
        delete tiles;
        setFixedSize(0, 0);
        return;
    }
    setFixedHeight(m_options.height);
    m_map = new maps::TileMapWidget(this);
    m_map->setBackgroundColor(QColor::fromRgba(0xFFE0E0E0));
    m_map->setTileProvider(tiles ? tiles : maps::openStreetMapTileProvider());
    m_map->setAttribution(QStringLiteral("OpenStreetMap contributors"));
    maps::MapCamera camera;
    camera.center = m_options.points.front();
    camera.zoom = routeMapOpeningZoom;
    m_map->setCamera(camera);
    // The fit waits for the first frame: until then the layout may still resize the map.
    m_map->installEventFilter(this);
    connect(m_map, &maps::TileMapWidget::attributionActivated, this, [this] {
        if (m_options.openLink)
            m_options.openLink(QUrl(QString::fromLatin1(maps::openStreetMapCopyrightUrl)));
    });
    connect(m_map, &maps::TileMapWidget::tapped, this, [this](const maps::GeoPoint &point) {
        if (m_options.enableTap && m_options.onPointTap && !m_options.points.empty())
            m_options.onPointTap(nearestRoutePointIndex(m_options.points, point));
    });
    redraw();
}

RouteMapWidget::~RouteMapWidget() = default;

bool RouteMapWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Several paints can arrive before the timer fires; the pending flag lets only the first of
    // them queue a fit.
    if (watched == m_map && event->type() == QEvent::Paint && !m_fitted && !m_fitPending) {
        m_fitPending = true;
        // Runs the fit from the event loop, so the camera does not move in the middle of a paint.
        QTimer::singleShot(0, this, &RouteMapWidget::fitOnce);
    }
    return QWidget::eventFilter(watched, event);
}

void RouteMapWidget::setOptions(RouteMapOptions options)
{
    // Replaces only the lines and markers; a new route also needs refit to bring it into view.
    m_options = std::move(options);
    if (m_map)
        redraw();
}

QSize RouteMapWidget::sizeHint() const
{
    return m_map ? QSize(480, m_options.height) : QSize(0, 0);
}

void RouteMapWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_map)
        m_map->setGeometry(rect());
}

bool RouteMapWidget::isDarkTheme() const
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark;
}

// Needs an existing map, so callers check for one. Old markers are cleared first, otherwise each
// call would add another set. The theme is read here as well, so a theme change shows at the next
// redraw.
void RouteMapWidget::redraw()
{
    const RouteMapContent content{.points = m_options.points,
                                  .sectionOverlays = m_options.sectionOverlays,
                                  .selectedStartIndex = m_options.selectedStartIndex,
                                  .selectedEndIndex = m_options.selectedEndIndex,
                                  .darkTheme = isDarkTheme()};
    m_map->setPolylines(routeMapLines(content));
    m_map->clearMarkers();
    for (const RouteMapMarker &marker : routeMapMarkers(content)) {
        auto *dot = new maps::RouteDotWidget(
            marker.fill, marker.border, marker.borderWidth, marker.diameter, false);
        m_map->addMarker(dot, marker.point);
    }
}

void RouteMapWidget::refit()
{
    if (!m_map)
        return;
    m_fitted = false;
    // Marks the fit as queued, so that a paint before the timer fires does not queue a second one.
    m_fitPending = true;
    QTimer::singleShot(0, this, &RouteMapWidget::fitOnce);
}

void RouteMapWidget::fitOnce()
{
    // If two queued calls do arrive, the first sets m_fitted and the second returns here.
    if (m_fitted || m_options.points.empty())
        return;
    m_fitted = true;
    const auto box = routeMapFitBox(m_options.points);
    // A single point spans no box, so the map centres on it at the opening zoom.
    if (!box) {
        m_map->moveTo(m_options.points.front(), routeMapOpeningZoom);
        return;
    }
    maps::FitOptions fit;
    fit.padding = routeMapFitPadding;
    fit.maxZoom = m_map->camera().maxZoom;
    m_map->fitBounds(*box, fit);
}

} // namespace tavrolo::routes
