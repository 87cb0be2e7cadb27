/*
 * Turns a list of sessions into routes, route groups and colours and hands them to one child map
 * that fills this widget. The constructor and setOptions both store the options first and then
 * call regroupIfDue, which reads them from there. New data goes to the map only when the grouping
 * reports a change. Taps travel the other way, from the map to the callback in the current
 * options.
 */
#include "features/training/map/multi_session_map.h"

#include "features/training/map/map_attribution.h"
#include "features/training/map/route_colors.h"
#include "tavrolo_ui_library/maps/session_map_widget.h"

#include <QResizeEvent>
#include <QVariantList>

namespace tavrolo::training_map {

MultiSessionMap::MultiSessionMap(Options options, maps::TileProvider *tiles, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("multiSessionMap"));
    // The tap callback looks the options up at tap time, so a later setOptions takes effect
    // without installing it again. The guarded pointer turns a tap after this widget's death into
    // nothing.
    const QPointer<MultiSessionMap> self(this);
    maps::SessionMapCallbacks callbacks;
    callbacks.onRouteTap = [self](const maps::SessionRoute &route) {
        if (self && self->m_options.onSessionTap)
            self->m_options.onSessionTap(route.sessionId);
    };
    m_map = new maps::SessionMapWidget(std::move(callbacks), tiles, this);
    m_map->setDarkTiles(m_options.darkTheme);
    openAttributionOnClick(*m_map->map());
    regroupIfDue();
}

void MultiSessionMap::setOptions(Options options)
{
    m_options = std::move(options);
    m_map->setDarkTiles(m_options.darkTheme);
    regroupIfDue();
}

void MultiSessionMap::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the map, so it follows the widget's size only through this call.
    m_map->setGeometry(rect());
}

void MultiSessionMap::regroupIfDue()
{
    if (!m_grouping.update(m_options.sessions, m_options.configuration))
        return;
    ++m_groupingBuilds;
    QVariantMap groups;
    for (const RouteGroup &group : m_grouping.routeGroups()) {
        QVariantList ids;
        // The indexes count into sessionRoutes, which keeps the order of the session list.
        for (const std::size_t index : group.sessionIndexes)
            ids << m_grouping.sessionRoutes()[index].sessionId;
        groups.insert(group.key, ids);
    }
    m_map->setRouteGroups(groups);
    RouteColorContext context{.coloringMode = m_options.configuration.coloringMode,
                              .darkTheme = m_options.darkTheme,
                              .sessions = m_options.sessions.get(),
                              .groupIndexBySessionId = m_grouping.groupIndexBySessionId()};
    // The list is kept alive with the colours that point into it.
    m_map->setRouteColor(
        [context, sessions = m_options.sessions](const maps::SessionRoute &route, int index) {
            return routeColor(
                context, route.sessionId, route.sportType, static_cast<std::size_t>(index));
        });
    m_map->setRoutes(m_grouping.sessionRoutes());
}

} // namespace tavrolo::training_map
