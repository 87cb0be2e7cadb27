#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/map/session_map_grouping.h"
#include "ui_kit/maps/geo_point.h"
#include "ui_kit/maps/session_map_model.h"

#include <QColor>
#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::maps {
class SessionMapWidget;
class TileProvider;
} // namespace tavrolo::maps

namespace tavrolo::training_map {

/// A point on a session's route: hovered on this map, or hovered elsewhere and shown here.
struct MapHoverEvent
{
    QString sessionId;
    maps::GeoPoint position;

    bool operator==(const MapHoverEvent &) const = default;
};

/// The tracks of many sessions on one map, coloured by the configuration's mode over their
/// route groups. It feeds the session map and paints nothing itself: a tapped route opens its
/// session's card, a hovered one highlights its route group, a secondary tap opens the
/// session's menu.
class MultiSessionMap final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        MapSessions sessions;
        TrainingSessionMapConfiguration configuration{};
        bool darkTheme = false;
        /// Opens a session; without it the card has no "Open session" row and the menu's
        /// "Show training session" does nothing.
        std::function<void(const QString &sessionId)> onSessionTap{};
        /// Fixed colours that win over the colouring mode.
        QHash<QString, QColor> sessionColors{};
        /// The theme's colour for "training.route", when it defines one.
        std::optional<QColor> themeRouteColor{};
        /// A session hovered elsewhere, emphasised here.
        std::optional<QString> hoveredSessionId{};
        /// A point hovered elsewhere, shown as a marker.
        std::optional<MapHoverEvent> hoverPosition{};
        /// Receives the nearest route point under the pointer; read when the map is made.
        std::function<void(const MapHoverEvent &)> onHover{};
        /// The pointer has left the routes it hovered; read when the map is made.
        std::function<void()> onHoverEnd{};
        /// The window's turn queue the map draws many routes on, a slice a turn.
        std::shared_ptr<runtime::TurnQueue> turns{};
    };

    /// `tiles` is taken; the network tiles of OpenStreetMap when null.
    MultiSessionMap(Options options, maps::TileProvider *tiles, QWidget *parent = nullptr);

    /// The widget built anew by its owner: regroups only for another list or other values.
    void setOptions(Options options);

    [[nodiscard]] const SessionMapGrouping &grouping() const { return m_grouping; }

    /// How many times the grouping was built.
    [[nodiscard]] int groupingBuilds() const { return m_groupingBuilds; }

    [[nodiscard]] maps::SessionMapWidget *sessionMap() const { return m_map; }

    [[nodiscard]] const std::optional<maps::SessionRoute> &selectedRoute() const
    {
        return m_selected;
    }

    [[nodiscard]] const std::vector<maps::SessionRoute> &highlightedRoutes() const
    {
        return m_highlighted;
    }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /// True when it regrouped.
    bool regroupIfDue();
    void applyColors();
    [[nodiscard]] maps::RouteColorFunction routeColorFunction() const;
    void applyExternalHover();
    void select(std::optional<maps::SessionRoute> route);
    void highlightGroupOf(const maps::SessionRoute &route);
    void showContextMenu(const maps::SessionRoute &route, QPoint offset);
    [[nodiscard]] const session_routes::TrainingSessionWithTags *
    sessionOf(const QString &sessionId) const;
    [[nodiscard]] std::function<void()> openSessionAction(const QString &sessionId) const;

    Options m_options;
    SessionMapGrouping m_grouping;
    int m_groupingBuilds = 0;
    maps::SessionMapWidget *m_map = nullptr;
    std::optional<maps::SessionRoute> m_selected;
    std::vector<maps::SessionRoute> m_highlighted;
};

} // namespace tavrolo::training_map
