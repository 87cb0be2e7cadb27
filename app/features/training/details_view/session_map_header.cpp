/*
 * Draws a session's map with an elevation profile over its lower edge, in two stages. The
 * constructor only stores its inputs and fixes the height; the first paint without a map fires a
 * one-shot callback, and buildContent then creates the child widgets. Session and overlay setters
 * work before and after that: they store the value first, so a later build picks it up, and pass
 * it on if the map exists. A hover on the profile goes to the controller, whose change signal
 * moves the map's marker.
 */
#include "features/training/details_view/session_map_header.h"

#include "features/training/charts/elevation_profile_graph.h"
#include "features/training/details_view/session_chart_sync.h"
#include "features/training/details_view/training_session_details_controller.h"
#include "features/training/map/training_session_map.h"
#include "runtime/service_registry.h"
#include "tavrolo_ui_library/kit/theme_service.h"
#include "tavrolo_ui_library/maps/network_tile_provider.h"

#include <QPointer>
#include <QResizeEvent>

#include <utility>

namespace tavrolo::training_details_view {

maps::TileProvider *sessionMapTileProvider(runtime::ServiceRegistry &registry)
{
    // A registered entry whose function is empty counts as none, so the fallback provider is used.
    const auto tiles = registry.tryFind<SessionMapTiles>();
    return tiles && tiles->make ? tiles->make() : maps::openStreetMapTileProvider();
}

namespace {

bool isDarkTheme()
{
    // Without a registered theme service the map is drawn light.
    const auto theme = kit::ThemeService::registered();
    return theme && theme->isDarkMode();
}

} // namespace

SessionMapHeader::SessionMapHeader(
    const training::TrainingSession &session,
    std::shared_ptr<TrainingSessionDetailsController> controller,
    runtime::ServiceRegistry &registry,
    training_notifiers::SessionSelectionNotifier *selection,
    std::shared_ptr<training_providers::TrainingChartsSyncService> sync,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_registry(registry)
    , m_sync(std::move(sync))
    , m_session(session)
    , m_selection(selection)
{
    setObjectName(QStringLiteral("session_map_header"));
    // Fixed before any content exists, so building the map later doesn't shift what lies below the
    // header.
    setFixedHeight(headerHeight);
}

SessionMapHeader::~SessionMapHeader() = default;

void SessionMapHeader::buildContent()
{
    // A second build would add another map and connect the marker twice.
    if (m_map) {
        return;
    }
    m_map = new training_map::TrainingSessionMap({.session = m_session,
                                                  .height = headerHeight,
                                                  .hasLapColors = true,
                                                  .showFullScreenOption = true,
                                                  .onFullScreen =
                                                      [this] {
                                                          // Looked up at the moment of the click, so
                                                          // setOnFullScreen may be called after the map is
                                                          // built.
                                                          if (m_onFullScreen) {
                                                              m_onFullScreen();
                                                          }
                                                      },
                                                  .sectionOverlays = m_overlays,
                                                  .darkTheme = isDarkTheme()},
                                                 sessionMapTileProvider(m_registry),
                                                 m_selection,
                                                 this);
    m_map->setGeometry(rect());
    // Only the marker follows a hover; the track stays.
    connect(&m_controller->currentTime, &runtime::RxNotifier::changed, this, [this] {
        m_map->setCurrentTime(m_controller->currentTime());
    });
    placeElevation(m_session);
    m_map->show();
}

void SessionMapHeader::setSectionOverlays(std::vector<training_map::SessionSectionOverlay> overlays)
{
    m_overlays = std::move(overlays);
    if (m_map) {
        m_map->setSession(m_session, m_overlays);
    }
}

void SessionMapHeader::setSession(const training::TrainingSession &session)
{
    m_session = session;
    if (!m_map) {
        return;
    }
    m_map->setSession(session, m_overlays);
    delete m_elevation;
    // placeElevation returns early without altitudes; the pointer must be null by then, or
    // resizeEvent would use the deleted profile.
    m_elevation = nullptr;
    placeElevation(session);
}

void SessionMapHeader::placeElevation(const training::TrainingSession &session)
{
    if (!session.hasAltitudeSamples()) {
        return;
    }
    // The callback is held by the graph; the guarded pointer turns null once the header is gone.
    QPointer<SessionMapHeader> self(this);
    m_elevation = new training_charts::ElevationProfileGraph(
        {.session = session,
         .height = elevationHeight,
         .onCurrentTimeChanged =
             [self](const std::optional<common::DateTime> &time) {
                 if (self) {
                     self->m_controller->updateCurrentTime(time);
                 }
             },
         .chartsSyncService = m_sync,
         .syncChartId = syncChartIdPrefix(session.id(), QStringLiteral("elevation"))},
        m_registry,
        this);
    // No layout manages the children: the profile starts at y = 400 - 120 = 280, and resizeEvent
    // keeps its width in step.
    m_elevation->setGeometry(0, headerHeight - elevationHeight, width(), elevationHeight);
    m_elevation->show();
    m_elevation->raise();
}

void SessionMapHeader::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_map && m_onFirstPaint) {
        // Emptied before it is called, so a repaint caused by the callback can't run it again.
        std::exchange(m_onFirstPaint, {})();
    }
}

void SessionMapHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_map) {
        m_map->setGeometry(rect());
    }
    if (m_elevation) {
        m_elevation->setGeometry(0, headerHeight - elevationHeight, width(), elevationHeight);
        m_elevation->raise();
    }
}

} // namespace tavrolo::training_details_view
