/*
 * Shows session routes on a tile map and turns pointer events on it into callbacks for the owner.
 * A setter that changes the drawing stores its value and then redraws: rebuild() makes lines, dots
 * and cards again, rebuildMarkers() the dots alone. New routes are drawn a slice a turn through
 * m_nextRoutes, whereas other rebuilds draw every route at once. A line's hit value is its route's
 * index in m_routes, which routeOf() turns back into a route, so lines and list have to change
 * together.
 */
#include "ui_kit/maps/session_map_widget.h"

#include "runtime/turn_queue.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/maps/network_tile_provider.h"
#include "ui_kit/maps/route_dot_widget.h"
#include "ui_kit/maps/session_map_overlays.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace tavrolo::maps {

namespace {

constexpr int overlayInset = 16;
// Just below the zoom controls, which end at 16 + 32 = 48.
constexpr int hoverCardTop = 52;
constexpr int hoverCardTopBelowSelection = 180;
constexpr int hoverDotDiameter = 16;
constexpr int hoverDotBorder = 3;
constexpr int sessionCardTop = 32;
constexpr int sessionCardTopBelowBanner = 80;

} // namespace

SessionMapWidget::SessionMapWidget(SessionMapCallbacks callbacks,
                                   std::shared_ptr<runtime::TurnQueue> turns,
                                   TileProvider *provider,
                                   QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_map(new TileMapWidget(this))
    , m_noData(new NoPositionDataOverlay(this))
    , m_zoomControls(
          new MapZoomControls([this] { m_map->zoomBy(-1); }, [this] { m_map->zoomBy(1); }, this))
    , m_hoverCard(new MapInfoCard(0.9, this))
    , m_sessionCard(new MapInfoCard(0.95, this))
    , m_banner(new SimilarSessionsHighlightBanner(
          [this] {
              // Emptied first, so similarRoutes() is already empty when the owner is told.
              setSimilarRoutes({});
              if (m_callbacks.onSimilarCleared)
                  m_callbacks.onSimilarCleared();
          },
          this))
    , m_routeColor([](const SessionRoute &, int) { return QColor::fromRgba(fallbackRouteColor); })
    , m_nextRoutes(std::make_unique<runtime::QueuedCall>(std::move(turns), [this] {
        // A call may still be pending when another change, such as a new selection, has drawn all
        // routes at once; it then finds none left.
        if (m_drawnRoutes < m_routes.size())
            drawRoutes(routesPerSlice);
    }))
{
    setObjectName(QStringLiteral("sessionMap"));
    m_hoverCard->setObjectName(QStringLiteral("hoverInfoOverlay"));
    m_sessionCard->setObjectName(QStringLiteral("sessionInfoOverlay"));
    m_map->setBackgroundColor(QColor::fromRgba(sessionMapBackground));
    m_map->setAttribution(QStringLiteral("OpenStreetMap contributors"));
    m_map->setTileProvider(provider ? provider : openStreetMapTileProvider());
    m_map->setCamera(initialSessionCamera(m_routes));
    if (const auto theme = kit::ThemeService::registered()) {
        setDarkTiles(theme->isDarkMode());
        // The lambda holds the service weakly, so the connection does not keep it alive, and
        // `this` as context ends the connection with the widget.
        connect(theme.get(),
                &kit::ThemeService::themeChanged,
                this,
                [this, weak = std::weak_ptr(theme)] {
                    if (const auto current = weak.lock())
                        setDarkTiles(current->isDarkMode());
                });
    }
    connect(
        m_map,
        &TileMapWidget::hovered,
        this,
        [this](const GeoPoint &point, QPointF, const QVariantList &hits) { onHits(point, hits); });
    connect(m_map, &TileMapWidget::attributionActivated, this, [this] {
        if (m_callbacks.openLink)
            m_callbacks.openLink(QUrl(QString::fromLatin1(openStreetMapCopyrightUrl)));
    });
    connect(m_map, &TileMapWidget::hoverLeft, this, [this] { onHits({}, {}); });
    connect(m_map,
            &TileMapWidget::tapped,
            this,
            [this](const GeoPoint &point, QPointF, const QVariantList &hits) {
                // A tap that hits a route counts as a route tap even when onRouteTap is unset; it
                // does not fall through to onMapTap.
                if (const auto route = routeOf(hits)) {
                    if (m_callbacks.onRouteTap)
                        m_callbacks.onRouteTap(*route);
                } else if (m_callbacks.onMapTap) {
                    m_callbacks.onMapTap(point);
                }
            });
    const auto contextMenu = [this](const GeoPoint &, QPointF screen, const QVariantList &hits) {
        if (const auto route = routeOf(hits); route && m_callbacks.onRouteContextMenu)
            m_callbacks.onRouteContextMenu(*route, m_map->mapToGlobal(screen.toPoint()));
    };
    connect(m_map, &TileMapWidget::secondaryTapped, this, contextMenu);
    connect(m_map, &TileMapWidget::longPressed, this, contextMenu);
    rebuild();
}

// Defined here, where turn_queue.h is included, because destroying the unique_ptr needs QueuedCall
// as a complete type.
SessionMapWidget::~SessionMapWidget() = default;

void SessionMapWidget::setRoutes(std::vector<SessionRoute> routes)
{
    // Read before the move replaces the list. Only the step from no routes to some resets the
    // camera and asks for a fit; swapping routes for others keeps the view the user has moved to.
    const bool appeared = m_routes.empty() && !routes.empty();
    m_routes = std::move(routes);
    if (appeared) {
        m_viewFitted = false;
        m_map->setCamera(initialSessionCamera(m_routes));
    }
    // Colours and the externally hovered route come before rebuild(), which draws from both.
    m_colors = routeColors(m_routes, m_routeColor);
    findExternallyHovered();
    rebuild(Drawing::InSlices);
    fitIfDue();
}

void SessionMapWidget::setRoutes(std::vector<SessionRoute> routes, RouteColorFunction color)
{
    m_routeColor = std::move(color);
    setRoutes(std::move(routes));
}

void SessionMapWidget::setSelectedRoute(std::optional<SessionRoute> route)
{
    m_emphasis.selected = std::move(route);
    rebuild();
}

void SessionMapWidget::setSimilarRoutes(std::vector<SessionRoute> routes)
{
    m_emphasis.similar = std::move(routes);
    rebuild();
}

void SessionMapWidget::setExternalHoverSessionId(std::optional<QString> sessionId)
{
    // The routes are drawn again only for another session: a map of years of routes takes
    // milliseconds to draw.
    if (sessionId == m_externalHoverSessionId)
        return;
    m_externalHoverSessionId = std::move(sessionId);
    findExternallyHovered();
    rebuild();
}

// Keeps a copy of the first route with the id. An id that is not among the routes gives no
// emphasis but stays stored, so setRoutes() can match it once its route arrives.
void SessionMapWidget::findExternallyHovered()
{
    m_emphasis.externallyHovered.reset();
    if (m_externalHoverSessionId) {
        const auto found =
            std::find_if(m_routes.begin(), m_routes.end(), [this](const SessionRoute &r) {
                return r.sessionId == *m_externalHoverSessionId;
            });
        if (found != m_routes.end())
            m_emphasis.externallyHovered = *found;
    }
}

void SessionMapWidget::setExternalHoverPosition(std::optional<GeoPoint> position,
                                                std::optional<QString> sessionId)
{
    // Every dot is made again for another position only.
    if (position == m_externalHoverPosition && sessionId == m_externalHoverPositionSessionId)
        return;
    m_externalHoverPosition = position;
    m_externalHoverPositionSessionId = std::move(sessionId);
    rebuildMarkers();
}

void SessionMapWidget::setRouteColor(RouteColorFunction color)
{
    m_routeColor = std::move(color);
    m_colors = routeColors(m_routes, m_routeColor);
    rebuild();
}

void SessionMapWidget::setDotLabels(const QString &start, const QString &end)
{
    m_startLabel = start;
    m_endLabel = end;
    rebuildMarkers();
}

void SessionMapWidget::setDarkTiles(bool dark)
{
    m_map->setColorMatrix(dark ? std::optional(darkTileMatrix()) : std::nullopt);
}

QColor SessionMapWidget::colorOf(const QString &sessionId) const
{
    return m_colors.value(sessionId, QColor::fromRgba(fallbackRouteColor));
}

std::optional<SessionRoute> SessionMapWidget::routeOf(const QVariantList &hits) const
{
    if (hits.isEmpty())
        return std::nullopt;
    // The front hit decides where routes overlap. An index outside the list gives no route instead
    // of a read past m_routes.
    const int index = hits.front().toInt();
    if (index < 0 || index >= static_cast<int>(m_routes.size()))
        return std::nullopt;
    return m_routes[static_cast<std::size_t>(index)];
}

// Redraws only when the route or its nearest point changes: while the pointer moves along a line
// and the nearest point stays the same, onHoverPosition is called again but nothing is rebuilt.
// `route` is a copy, so it stays valid even if a callback replaces the routes.
void SessionMapWidget::onHits(const GeoPoint &point, const QVariantList &hits)
{
    const std::optional<SessionRoute> route = routeOf(hits);
    if (!route) {
        m_map->unsetCursor();
        if (!m_emphasis.hovered)
            return;
        m_emphasis.hovered.reset();
        m_hoverPoint.reset();
        rebuild();
        if (m_callbacks.onRouteHover)
            m_callbacks.onRouteHover(std::nullopt);
        return;
    }
    m_map->setCursor(Qt::PointingHandCursor);
    bool changed = false;
    if (m_emphasis.hovered != route) {
        m_emphasis.hovered = route;
        changed = true;
        if (m_callbacks.onRouteHover)
            m_callbacks.onRouteHover(route);
    }
    if (m_callbacks.onHoverPosition) {
        const std::optional<GeoPoint> nearest = nearestRoutePoint(*route, point);
        // Compared before m_hoverPoint is overwritten. With no point near enough, `nearest` is
        // empty: the dot goes and the callback is not called. Without onHoverPosition no point is
        // looked for, so no dot follows the pointer.
        changed = changed || nearest != m_hoverPoint;
        m_hoverPoint = nearest;
        if (nearest)
            m_callbacks.onHoverPosition(route->sessionId, *nearest);
    }
    if (changed)
        rebuild();
}

// Starts again from route 0, so a slice still pending continues from the new state. Cards and
// banner get their content before layoutOverlays(), which places them by the sizes that result.
void SessionMapWidget::rebuild(Drawing drawing)
{
    m_lines.clear();
    m_linesShown = 0;
    m_drawnRoutes = 0;
    m_map->clearMarkers();
    m_hoverDots.clear();
    drawRoutes(drawing == Drawing::InSlices ? routesPerSlice : m_routes.size());
    addHoverDots();
    m_noData->setVisible(m_routes.empty());
    const int similarCount = static_cast<int>(m_emphasis.similar.size());
    m_banner->setVisible(similarCount > 0);
    m_banner->setCount(similarCount);
    // The selected route gets no hover card while it is hovered, so one route does not fill two
    // cards.
    const bool showHover =
        m_emphasis.hovered && m_emphasis.hovered != m_emphasis.selected && m_callbacks.hoverOverlay;
    m_hoverCard->setVisible(showHover);
    if (showHover)
        m_hoverCard->setContent(m_callbacks.hoverOverlay(
            *m_emphasis.hovered,
            {{QStringLiteral("similarCount"), similarCount},
             {QStringLiteral("isSecondaryHover"), m_emphasis.selected.has_value()},
             {QStringLiteral("routeGroups"), m_routeGroups}}));
    const bool showSession = m_emphasis.selected && m_callbacks.sessionOverlay;
    m_sessionCard->setVisible(showSession);
    if (showSession)
        m_sessionCard->setContent(m_callbacks.sessionOverlay(
            *m_emphasis.selected, {{QStringLiteral("similarCount"), similarCount}}));
    layoutOverlays();
}

void SessionMapWidget::drawRoutes(std::size_t count)
{
    const RouteRange range{.first = m_drawnRoutes,
                           .last = std::min(m_routes.size(), m_drawnRoutes + count)};
    std::vector<MapPolyline> lines = sessionPolylines(m_routes, m_colors, m_emphasis, range);
    m_lines.insert(m_lines.end(),
                   std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
    // The map takes its lines whole: they go over each time their number has doubled, and at
    // the end, so that years of routes are handed over a few times, not once a slice.
    if (range.last == m_routes.size() || m_lines.size() >= 2 * m_linesShown) {
        // m_linesShown is 0 after a rebuild, so the first slice always goes over and replaces the
        // old lines. With 100 routes of one line each, in slices of 8, the map gets 8, 16, 32, 64
        // and 100 lines: 5 handovers for 13 slices.
        m_map->setPolylines(m_lines);
        m_linesShown = m_lines.size();
    }
    addRouteDots(range);
    // The hover dots made with the first slice stay above the dots of the routes after it.
    for (const QPointer<QWidget> &dot : m_hoverDots) {
        if (dot)
            dot->raise();
    }
    m_drawnRoutes = range.last;
    if (m_drawnRoutes < m_routes.size())
        m_nextRoutes->start();
}

void SessionMapWidget::rebuildMarkers()
{
    m_map->clearMarkers();
    m_hoverDots.clear();
    // Only the routes drawn so far: with 24 of 100 drawn, routes 0 to 23 get their dots here and
    // the next slice goes on from 24, so no dot appears twice.
    addRouteDots({.first = 0, .last = m_drawnRoutes});
    addHoverDots();
}

void SessionMapWidget::addRouteDots(RouteRange range)
{
    for (const RouteDot &dot : sessionRouteDots(m_routes, m_emphasis, range)) {
        auto *widget =
            new RouteDotWidget(dot.fill, dot.border, dot.borderWidth, dot.diameter, false);
        widget->setToolTip(dot.isStart ? m_startLabel : m_endLabel);
        // The route is looked up at the tap: a copy per dot would copy every point of it, for
        // hundreds of routes on each rebuild.
        const QString sessionId = m_routes[static_cast<std::size_t>(dot.routeIndex)].sessionId;
        const int id = m_map->addMarker(widget, dot.position);
        // Each dot's connection hears of every tapped marker, so the id picks out its own. With
        // the dot as context object, the connection ends when the dot is deleted.
        connect(m_map, &TileMapWidget::markerTapped, widget, [this, id, sessionId](int tapped) {
            if (tapped != id || !m_callbacks.onRouteTap)
                return;
            const auto found = std::ranges::find(m_routes, sessionId, &SessionRoute::sessionId);
            if (found == m_routes.end())
                return;
            // The callback may replace the routes.
            const SessionRoute route = *found;
            m_callbacks.onRouteTap(route);
        });
    }
}

void SessionMapWidget::addHoverDots()
{
    const auto hoverDot = [this](const GeoPoint &at, const QColor &border) {
        auto *widget =
            new RouteDotWidget(Qt::white, border, hoverDotBorder, hoverDotDiameter, true);
        // The dot lies close to the pointer. If it took mouse events, it would cover the line and
        // break the hover that put it there.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_map->addMarker(widget, at);
        m_hoverDots.emplace_back(widget);
    };
    if (m_externalHoverPosition)
        hoverDot(*m_externalHoverPosition,
                 colorOf(m_externalHoverPositionSessionId.value_or(QString())));
    if (m_hoverPoint && m_emphasis.hovered)
        hoverDot(*m_hoverPoint, colorOf(m_emphasis.hovered->sessionId));
}

void SessionMapWidget::setNoDataText(const QString &text)
{
    m_noData->setText(text);
    layoutOverlays();
}

void SessionMapWidget::layoutOverlays()
{
    m_map->setGeometry(rect());
    const QSize panel = m_noData->sizeHint();
    // At most the hinted 260 px: a view 200 px wide gives 176, centred at x = 12. max() keeps the
    // width from going negative in a view under 24 px.
    m_noData->resize(std::min(panel.width(), std::max(width() - 24, 0)), panel.height());
    m_noData->move((width() - m_noData->width()) / 2, (height() - m_noData->height()) / 2);
    m_zoomControls->move(overlayInset, overlayInset);
    const bool banner = !m_emphasis.similar.empty();
    // Beside the zoom controls, which hold the top-left corner.
    m_banner->move(overlayInset + m_zoomControls->width() + 8, overlayInset);
    // A wide view has the card at the top left, a narrow one at the bottom across the width: at
    // 400 px it is 376 wide at x = 12. adjustSize() comes before move(), whose y needs the new
    // height.
    if (width() >= 600) {
        m_sessionCard->setMaximumWidth(320);
        m_sessionCard->adjustSize();
        m_sessionCard->move(overlayInset, banner ? sessionCardTopBelowBanner : sessionCardTop);
    } else {
        m_sessionCard->setFixedWidth(std::max(width() - 24, 0));
        m_sessionCard->adjustSize();
        m_sessionCard->move(12, height() - 12 - m_sessionCard->height());
    }
    // With a session card at y = 32 and 200 px high, bottom() is 231, so the hover card moves from
    // 180 to 239. isVisibleTo() is used because isVisible() stays false until the window itself is
    // shown.
    int hoverTop = m_emphasis.selected || banner ? hoverCardTopBelowSelection : hoverCardTop;
    // A tall session card would hide the hover card's top: it moves below it.
    if (m_sessionCard->isVisibleTo(this) && m_sessionCard->y() < hoverTop
        && m_sessionCard->geometry().bottom() + 8 > hoverTop)
        hoverTop = m_sessionCard->geometry().bottom() + 8;
    m_hoverCard->move(overlayInset, hoverTop);
    // raise() puts a widget above its siblings, so the last call wins: the banner lies highest,
    // then the session card, the hover card and the zoom controls, with the map at the bottom.
    m_noData->raise();
    m_zoomControls->raise();
    m_hoverCard->raise();
    m_sessionCard->raise();
    m_banner->raise();
}

void SessionMapWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutOverlays();
    fitIfDue();
}

void SessionMapWidget::fitIfDue()
{
    // Without a size yet, nothing is queued: resizeEvent() asks again. Once fitted, resizing
    // leaves the camera alone.
    if (m_routes.empty() || m_viewFitted || width() <= 0 || height() <= 0)
        return;
    // After the frame, at the size the map then has; the timer dies with the widget.
    QTimer::singleShot(0, this, [this] {
        // Several of these timers can be pending; the first one fits and the others stop here. The
        // routes may also have been emptied since.
        if (m_viewFitted || m_routes.empty())
            return;
        m_map->setCamera(fittedSessionCamera(m_routes, QSizeF(size())));
        m_viewFitted = true;
    });
}

} // namespace tavrolo::maps
