/*
 * Connects one session map widget to the options and the grouping built from them. Construction
 * fills the callbacks, creates the map and then pushes routes, colours and outside hover into it;
 * setOptions later repeats only the pushes whose inputs changed. Taps, hovers and menu requests
 * come back as routes, and their session ids lead to the sessions in the options. The selection
 * and the highlighted group are kept here and handed to the map whenever this class changes them.
 */
#include "screens/training/map/multi_session_map.h"

#include "l10n/l10n.h"
#include "screens/training/map/map_attribution.h"
#include "screens/training/map/map_session_context_menu.h"
#include "screens/training/map/multi_session_map_cards.h"
#include "screens/training/map/multi_session_map_rules.h"
#include "screens/training/map/route_colors.h"
#include "screens/training/map/session_route_adapter.h"
#include "ui_kit/maps/session_map_widget.h"

#include <QPointer>
#include <QResizeEvent>
#include <QVariantList>

namespace tavrolo::training_map {

namespace {

const std::vector<session_routes::TagModel> &
tagsOf(const session_routes::TrainingSessionWithTags *s)
{
    // The function returns a reference, so the empty list must outlive the call; a static one
    // serves each route whose session isn't found.
    static const std::vector<session_routes::TagModel> none;
    return s ? s->tags() : none;
}

} // namespace

MultiSessionMap::MultiSessionMap(Options options, maps::TileProvider *tiles, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("multiSessionMap"));
    // The callbacks are handed to another object, so they hold a guarded pointer that turns null
    // once this widget is destroyed, and each checks it first.
    const QPointer<MultiSessionMap> self(this);
    maps::SessionMapCallbacks callbacks;
    callbacks.onRouteTap = [self](const maps::SessionRoute &route) {
        if (self)
            self->select(route);
    };
    // A tap beside the routes clears the selection, and does nothing when there is none.
    callbacks.onMapTap = [self](const maps::GeoPoint &) {
        if (self && self->m_selected)
            self->select(std::nullopt);
    };
    // Leaving a route keeps the highlight; the banner's clear button empties it.
    callbacks.onRouteHover = [self](const std::optional<maps::SessionRoute> &route) {
        if (!self)
            return;
        if (route)
            self->highlightGroupOf(*route);
        else if (self->m_options.onHoverEnd)
            self->m_options.onHoverEnd();
    };
    // The clearing comes from the map, so only the copy kept here is emptied and nothing is sent
    // back.
    callbacks.onSimilarCleared = [self] {
        if (self)
            self->m_highlighted.clear();
    };
    // The position callback is installed only if a receiver exists at construction. The inner
    // check is still needed, because setOptions can replace the receiver with an empty one.
    if (m_options.onHover) {
        callbacks.onHoverPosition = [self](const QString &sessionId, const maps::GeoPoint &point) {
            if (self && self->m_options.onHover)
                self->m_options.onHover({sessionId, point});
        };
    }
    callbacks.onRouteContextMenu = [self](const maps::SessionRoute &route, QPoint offset) {
        if (self)
            self->showContextMenu(route, offset);
    };
    callbacks.hoverOverlay = [self](const maps::SessionRoute &route,
                                    const QVariantMap &info) -> QWidget * {
        if (!self)
            return nullptr;
        return makeRouteHoverCard(route, tagsOf(self->sessionOf(route.sessionId)), info);
    };
    // With an unknown session or no tap handler the action is empty, and the card then comes
    // without its open row.
    callbacks.sessionOverlay = [self](const maps::SessionRoute &route,
                                      const QVariantMap &) -> QWidget * {
        if (!self)
            return nullptr;
        return makeSelectedSessionCard(route,
                                       tagsOf(self->sessionOf(route.sessionId)),
                                       self->openSessionAction(route.sessionId));
    };
    // The map must exist before the calls below, since regrouping and the outside hover both write
    // to it.
    m_map = new maps::SessionMapWidget(std::move(callbacks), m_options.turns, tiles, this);
    m_map->setDarkTiles(m_options.darkTheme);
    m_map->setDotLabels(l10n::L10n::pick(u"Start", u"Alku"), l10n::L10n::pick(u"End", u"Loppu"));
    openAttributionOnClick(*m_map->map());
    regroupIfDue();
    applyExternalHover();
}

void MultiSessionMap::setOptions(Options options)
{
    // Both comparisons need the old options, so they run before the move overwrites them.
    const bool hoverChanged = options.hoveredSessionId != m_options.hoveredSessionId
                              || options.hoverPosition != m_options.hoverPosition;
    const bool colorsChanged = options.sessionColors != m_options.sessionColors
                               || options.themeRouteColor != m_options.themeRouteColor
                               || options.darkTheme != m_options.darkTheme;
    m_options = std::move(options);
    m_map->setDarkTiles(m_options.darkTheme);
    // A regroup already hands the map a new colour function along with the routes. Colours are
    // applied separately only when the grouping stayed, for example when just the dark theme was
    // switched.
    if (!regroupIfDue() && colorsChanged)
        applyColors();
    if (hoverChanged)
        applyExternalHover();
}

void MultiSessionMap::resizeEvent(QResizeEvent *event)
{
    // No layout manages the map, so it is stretched over the whole widget on each resize.
    QWidget::resizeEvent(event);
    m_map->setGeometry(rect());
}

const session_routes::TrainingSessionWithTags *
MultiSessionMap::sessionOf(const QString &sessionId) const
{
    return m_options.sessions ? sessionOfRoute(*m_options.sessions, sessionId) : nullptr;
}

// Returns an empty function when the session or the tap handler is missing; callers read that as
// "cannot be opened".
std::function<void()> MultiSessionMap::openSessionAction(const QString &sessionId) const
{
    const auto *session = sessionOf(sessionId);
    if (!m_options.onSessionTap || !session)
        return {};
    // The handler and the id are captured by value, so an action held by a card or a menu doesn't
    // depend on the options staying as they are.
    return [open = m_options.onSessionTap, id = session->trainingSession().id()] { open(id); };
}

void MultiSessionMap::select(std::optional<maps::SessionRoute> route)
{
    m_selected = std::move(route);
    m_map->setSelectedRoute(m_selected);
}

// Looks up the whole group by the route's session id, keeps it for highlightedRoutes() and passes
// the same list to the map.
void MultiSessionMap::highlightGroupOf(const maps::SessionRoute &route)
{
    m_highlighted =
        routeGroupOfSession(m_grouping.routeGroups(), m_grouping.sessionRoutes(), route.sessionId);
    m_map->setSimilarRoutes(m_highlighted);
}

void MultiSessionMap::showContextMenu(const maps::SessionRoute &route, QPoint offset)
{
    const auto *session = sessionOf(route.sessionId);
    if (!session)
        return;
    const QPointer<MultiSessionMap> self(this);
    // The full-screen action may run after setOptions has replaced the session list, so it holds a
    // copy of the session instead of the pointer into that list.
    const session_routes::TrainingSessionWithTags chosen = *session;
    MapSessionContextMenu::show(
        this,
        openSessionAction(route.sessionId),
        [self, chosen] {
            if (self)
                self->select(SessionRouteAdapter::toSessionRoute(chosen));
        },
        offset,
        chosen);
}

void MultiSessionMap::applyExternalHover()
{
    m_map->setExternalHoverSessionId(m_options.hoveredSessionId);
    // Position and session id are set or cleared together, so a marker from an earlier hover
    // doesn't stay behind.
    if (m_options.hoverPosition)
        m_map->setExternalHoverPosition(m_options.hoverPosition->position,
                                        m_options.hoverPosition->sessionId);
    else
        m_map->setExternalHoverPosition(std::nullopt, std::nullopt);
}

void MultiSessionMap::applyColors()
{
    m_map->setRouteColor(routeColorFunction());
}

maps::RouteColorFunction MultiSessionMap::routeColorFunction() const
{
    RouteColorContext context{.coloringMode = m_options.configuration.coloringMode,
                              .darkTheme = m_options.darkTheme,
                              .themeRouteColor = m_options.themeRouteColor,
                              .sessionColors = m_options.sessionColors,
                              .sessions = m_options.sessions.get(),
                              .groupIndexBySessionId = m_grouping.groupIndexBySessionId()};
    // The list is kept alive with the colours that point into it.
    return [context, sessions = m_options.sessions](const maps::SessionRoute &route, int index) {
        return routeColor(
            context, route.sessionId, route.sportType, static_cast<std::size_t>(index));
    };
}

// The grouping decides whether the list or configuration calls for a rebuild. If not, the map
// keeps its groups and routes, and the false result lets setOptions apply colours alone.
bool MultiSessionMap::regroupIfDue()
{
    if (!m_grouping.update(m_options.sessions, m_options.configuration))
        return false;
    ++m_groupingBuilds;
    QVariantMap groups;
    // Groups hold indexes into the session routes, while the map is given session ids: a group
    // with indexes 0 and 2 becomes the ids of the first and third routes under its key.
    for (const RouteGroup &group : m_grouping.routeGroups()) {
        QVariantList ids;
        for (const std::size_t index : group.sessionIndexes)
            ids << m_grouping.sessionRoutes()[index].sessionId;
        groups.insert(group.key, ids);
    }
    m_map->setRouteGroups(groups);
    m_map->setRoutes(m_grouping.sessionRoutes(), routeColorFunction());
    return true;
}

} // namespace tavrolo::training_map
