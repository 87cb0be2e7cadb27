/*
 * Draws the session's track on a map with the elevation profile over its lower edge, in steps that
 * spread the work. The constructor fixes the height and starts the per-sample work on the worker
 * pool; once that work and a paint without a map have both happened, the ready callback fires, and
 * buildContent() can then add first the map and, on a second call, the profile. m_preparation
 * numbers the preparations, so that only the newest may set m_prepared. A changed session or
 * changed overlays go straight to a map already built and otherwise start the preparation again.
 */
#include "screens/training/details_view/session_map_header.h"

#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "screens/training/charts/elevation_profile_graph.h"
#include "screens/training/charts/elevation_profile_model.h"
#include "screens/training/details_view/session_chart_sync.h"
#include "screens/training/details_view/training_session_details_controller.h"
#include "screens/training/map/session_map_preparation.h"
#include "screens/training/map/training_session_map.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/maps/network_tile_provider.h"

#include <QPointer>
#include <QResizeEvent>

#include <utility>

namespace tavrolo::training_details_view {

maps::TileProvider *sessionMapTileProvider(runtime::ServiceRegistry &registry)
{
    const auto tiles = registry.tryFind<SessionMapTiles>();
    return tiles && tiles->make ? tiles->make() : maps::openStreetMapTileProvider();
}

namespace {

bool isDarkTheme()
{
    const auto theme = kit::ThemeService::registered();
    return theme && theme->isDarkMode();
}

using ElevationSpots = std::shared_ptr<const std::vector<chart_core::ChartSpot>>;

QCoro::Task<ElevationSpots> elevationSpotsOnPool(std::shared_ptr<runtime::WorkerPool> pool,
                                                 training::TrainingSession session)
{
    // Works on its own copy of the session and hands back a shared constant vector, so passing the
    // points on later copies just the pointer.
    const auto spots = [](training::TrainingSession copy) -> ElevationSpots {
        return std::make_shared<const std::vector<chart_core::ChartSpot>>(
            training_charts::elevationProfileSpots(copy));
    };
    co_return co_await runtime::runOnPool(std::move(pool), spots, std::move(session));
}

bool sameSpan(const training::TrainingSession &a, const training::TrainingSession &b)
{
    // Only id and span count: a session with other notes but the same times is the same track
    // here.
    return a.id() == b.id() && a.startTime() == b.startTime() && a.endTime() == b.endTime();
}

} // namespace

struct SessionMapHeader::Prepared
{
    std::shared_ptr<const training_map::PreparedSessionMap> map;
    /// Null without altitudes.
    ElevationSpots elevation;
};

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
    setFixedHeight(headerHeight);
    // Needs m_session and m_selection already set. No overlays are known yet, so
    // setSectionOverlays() may have to start it again.
    prepareContent();
}

SessionMapHeader::~SessionMapHeader() = default;

training_map::TrainingSessionMap::Options SessionMapHeader::mapOptions()
{
    return {.session = m_session,
            .height = headerHeight,
            .hasLapColors = true,
            .showFullScreenOption = true,
            .onFullScreen =
                [this] {
                    // Read when the control is used, so setOnFullScreen() also works after the map
                    // is built.
                    if (m_onFullScreen) {
                        m_onFullScreen();
                    }
                },
            .sectionOverlays = m_overlays,
            .darkTheme = isDarkTheme()};
}

void SessionMapHeader::prepareContent()
{
    m_prepared.reset();
    // If overlays arrive while preparation 1 runs, number 2 is started; 1 then finishes, finds 2
    // in m_preparation and drops its result.
    const int generation = ++m_preparation;
    auto options = mapOptions();
    // Has to come before options.session is moved out below.
    auto input = training_map::sessionMapLineInput(options, m_selection);
    // The options' copy of the session travels to the pool, not a second one.
    runtime::fireAndForget(prepareOnPool(QPointer(this),
                                         m_registry.tryFind<runtime::WorkerPool>(),
                                         std::move(options.session),
                                         std::move(input),
                                         generation),
                           QStringLiteral("session map header"));
}

// Static, with the header behind a QPointer: the coroutine can outlive the header, so it must not
// touch members before the check after its last wait.
QCoro::Task<void> SessionMapHeader::prepareOnPool(QPointer<SessionMapHeader> header,
                                                  std::shared_ptr<runtime::WorkerPool> pool,
                                                  training::TrainingSession session,
                                                  training_map::SessionMapLineInput input,
                                                  int generation)
{
    // Both start at once, side by side on the pool.
    const bool altitudes = session.hasAltitudeSamples();
    auto map = training_map::prepareSessionMapOnPool(pool, session, std::move(input));
    std::optional<QCoro::Task<ElevationSpots>> elevation;
    if (altitudes) {
        elevation.emplace(elevationSpotsOnPool(std::move(pool), std::move(session)));
    }
    auto prepared = std::make_shared<Prepared>();
    prepared->map = co_await std::move(map);
    if (elevation) {
        prepared->elevation = co_await std::move(*elevation);
    }
    // The header may be gone, or showing another session or other overlays by now.
    if (!header || header->m_preparation != generation) {
        co_return;
    }
    header->m_prepared = std::move(prepared);
    header->notifyWhenReady();
}

void SessionMapHeader::setOnReadyToBuild(std::function<void()> onReady)
{
    m_onReady = std::move(onReady);
    notifyWhenReady();
}

void SessionMapHeader::notifyWhenReady()
{
    // Paint, preparation and callback can come in any order; each of the three calls this, and the
    // last one to arrive sets it off. With a map already built there is nothing left to announce.
    if (m_drawn && m_prepared && !m_map && m_onReady) {
        // Emptied before it runs, so repaints or a later preparation cannot call it twice.
        std::exchange(m_onReady, {})();
    }
}

bool SessionMapHeader::buildContent()
{
    if (m_map) {
        if (std::exchange(m_elevationPending, false)) {
            placeElevation(m_session);
        }
        return false;
    }
    auto options = mapOptions();
    // A caller may build before the preparation is done; the options then carry no prepared map.
    if (m_prepared) {
        options.prepared = m_prepared->map;
    }
    m_map = new training_map::TrainingSessionMap(
        std::move(options), sessionMapTileProvider(m_registry), m_selection, this);
    m_map->setGeometry(rect());
    // Only the marker follows a hover; the track stays.
    connect(&m_controller->currentTime, &runtime::RxNotifier::changed, this, [this] {
        m_map->setCurrentTime(m_controller->currentTime());
    });
    m_map->show();
    // The profile is a chart of every altitude: built and first painted in this turn too, the
    // two held the window past a frame.
    m_elevationPending = m_session.hasAltitudeSamples();
    return m_elevationPending;
}

void SessionMapHeader::setSectionOverlays(std::vector<training_map::SessionSectionOverlay> overlays)
{
    if (overlays == m_overlays) {
        return;
    }
    m_overlays = std::move(overlays);
    if (m_map) {
        m_map->setSession(m_session, m_overlays);
        return;
    }
    prepareContent();
}

void SessionMapHeader::setSession(const training::TrainingSession &session)
{
    // A page rebuilt for the same session (a new width, other notes) keeps what it drew.
    const bool same = sameSpan(session, m_session);
    m_session = session;
    if (same) {
        return;
    }
    if (!m_map) {
        prepareContent();
        return;
    }
    // These points belong to the old session; placeElevation() below would otherwise give them to
    // the new profile.
    m_prepared.reset();
    m_map->setSession(session, m_overlays);
    m_elevationPending = false;
    delete m_elevation;
    // placeElevation() returns early without altitudes, and resizeEvent() would then use the
    // deleted profile.
    m_elevation = nullptr;
    placeElevation(session);
}

void SessionMapHeader::placeElevation(const training::TrainingSession &session)
{
    if (!session.hasAltitudeSamples()) {
        return;
    }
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
         .syncChartId = syncChartIdPrefix(session.id(), QStringLiteral("elevation")),
         .spots = m_prepared ? m_prepared->elevation : nullptr},
        m_registry,
        this);
    // The top is at 400 - 120 = 280, so the profile covers the lowest 120 px of the map. It is
    // raised because both are children of the header and the map would otherwise be free to lie
    // over it.
    m_elevation->setGeometry(0, headerHeight - elevationHeight, width(), elevationHeight);
    m_elevation->show();
    m_elevation->raise();
}

void SessionMapHeader::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_map) {
        // Stays set from the first paint on; if the preparation is still running, its end calls
        // notifyWhenReady() again.
        m_drawn = true;
        notifyWhenReady();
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
