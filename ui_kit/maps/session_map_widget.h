#pragma once

#include "runtime/runtime_fwd.h"
#include "ui_kit/maps/session_map_model.h"

#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::maps {

class MapInfoCard;
class NoPositionDataOverlay;
class SimilarSessionsHighlightBanner;
class TileMapWidget;
class TileProvider;

/// What the session map tells its owner.
struct SessionMapCallbacks
{
    std::function<void(const SessionRoute &)> onRouteTap;
    std::function<void(const GeoPoint &)> onMapTap;
    std::function<void(const std::optional<SessionRoute> &)> onRouteHover;
    /// Optional: the session id and the route point nearest to the pointer.
    std::function<void(const QString &, const GeoPoint &)> onHoverPosition;
    /// The route and the global pointer position.
    std::function<void(const SessionRoute &, QPoint)> onRouteContextMenu;
    /// The content of the hover card: the route and {"similarCount", "isSecondaryHover",
    /// "routeGroups"}.
    std::function<QWidget *(const SessionRoute &, const QVariantMap &)> hoverOverlay;
    /// The content of the selected-route card: the route and {"similarCount"}.
    std::function<QWidget *(const SessionRoute &, const QVariantMap &)> sessionOverlay;
    /// Opens an address in the browser (the platform's URL launcher); the attribution link
    /// passes its one fixed address.
    std::function<void(const QUrl &)> openLink;
    /// The banner's clear button emptied the highlighted similar routes.
    std::function<void()> onSimilarCleared{};
};

/// The routes of many sessions on street tiles: one line per route, start and end dots,
/// emphasis of the hovered, selected and externally hovered routes, the zoom controls, the
/// attribution and the hover and session cards.
class SessionMapWidget final : public QWidget
{
    Q_OBJECT

public:
    /// turns: the window's turn queue the later slices of routes wait on (a zero-interval timer
    /// without one). provider: the tile source (taken); the network provider of OpenStreetMap
    /// when null.
    SessionMapWidget(SessionMapCallbacks callbacks,
                     std::shared_ptr<runtime::TurnQueue> turns,
                     TileProvider *provider = nullptr,
                     QWidget *parent = nullptr);
    ~SessionMapWidget() override;

    /// Draws the first routes at once and the others a slice a turn after, on the window's
    /// turn queue: a map of years of routes holds up no frame while it is drawn.
    void setRoutes(std::vector<SessionRoute> routes);
    /// The routes with the colour they are drawn in: drawn once, not once a change.
    void setRoutes(std::vector<SessionRoute> routes, RouteColorFunction color);
    void setSelectedRoute(std::optional<SessionRoute> route);
    /// The highlighted similar routes: drawn emphasised and counted by the banner, whose clear
    /// button empties them again.
    void setSimilarRoutes(std::vector<SessionRoute> routes);

    [[nodiscard]] const std::vector<SessionRoute> &similarRoutes() const
    {
        return m_emphasis.similar;
    }

    [[nodiscard]] SimilarSessionsHighlightBanner *similarBanner() const { return m_banner; }

    void setExternalHoverSessionId(std::optional<QString> sessionId);
    void setExternalHoverPosition(std::optional<GeoPoint> position,
                                  std::optional<QString> sessionId);

    void setRouteGroups(QVariantMap groups) { m_routeGroups = std::move(groups); }

    void setRouteColor(RouteColorFunction color);
    /// The tooltips of the start and end dots.
    void setDotLabels(const QString &start, const QString &end);
    /// Tiles drawn through the dark colour matrix; follows the registered theme by default.
    void setDarkTiles(bool dark);
    /// What the panel shown without any route says, in place of "No position data available".
    void setNoDataText(const QString &text);

    [[nodiscard]] TileMapWidget *map() const { return m_map; }

    [[nodiscard]] const std::optional<SessionRoute> &hoveredRoute() const
    {
        return m_emphasis.hovered;
    }

    [[nodiscard]] const std::optional<GeoPoint> &hoverPoint() const { return m_hoverPoint; }

    [[nodiscard]] bool isViewFitted() const { return m_viewFitted; }

    /// How many routes a turn draws after new routes; every route is drawn at once after any
    /// other change.
    static constexpr std::size_t routesPerSlice = 8;

    /// How many of the routes have their line and dots drawn.
    [[nodiscard]] std::size_t drawnRoutes() const { return m_drawnRoutes; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /// The route of the externally hovered session, among the routes shown.
    void findExternallyHovered();
    enum class Drawing { AtOnce, InSlices };
    void rebuild(Drawing drawing = Drawing::AtOnce);
    /// Draws the next routes after those drawn, at most `count`, and the rest on a later turn.
    void drawRoutes(std::size_t count);
    void addRouteDots(RouteRange range);
    void addHoverDots();
    void rebuildMarkers();
    void layoutOverlays();
    void fitIfDue();
    void onHits(const GeoPoint &point, const QVariantList &hits);
    [[nodiscard]] std::optional<SessionRoute> routeOf(const QVariantList &hits) const;
    [[nodiscard]] QColor colorOf(const QString &sessionId) const;

    SessionMapCallbacks m_callbacks;
    TileMapWidget *m_map;
    NoPositionDataOverlay *m_noData;
    QWidget *m_zoomControls;
    MapInfoCard *m_hoverCard;
    MapInfoCard *m_sessionCard;
    SimilarSessionsHighlightBanner *m_banner;
    std::vector<SessionRoute> m_routes;
    RouteEmphasis m_emphasis;
    std::optional<QString> m_externalHoverSessionId;
    std::optional<GeoPoint> m_externalHoverPosition;
    std::optional<QString> m_externalHoverPositionSessionId;
    std::optional<GeoPoint> m_hoverPoint;
    QVariantMap m_routeGroups;
    RouteColorFunction m_routeColor;
    QHash<QString, QColor> m_colors;
    QString m_startLabel = QStringLiteral("Start");
    QString m_endLabel = QStringLiteral("End");
    bool m_viewFitted = false;
    /// The lines of the routes drawn so far, and how many of them the map has.
    std::vector<MapPolyline> m_lines;
    std::size_t m_linesShown = 0;
    std::size_t m_drawnRoutes = 0;
    /// The dots of the hovered positions.
    std::vector<QPointer<QWidget>> m_hoverDots;
    std::unique_ptr<runtime::QueuedCall> m_nextRoutes;
};

} // namespace tavrolo::maps
