#pragma once

#include "common/date_time.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/map/session_map_track.h"
#include "screens/training/map/training_session_map.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::maps {
class TileProvider;
}

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_notifiers {
class SessionSelectionNotifier;
}

namespace tavrolo::training_providers {
class TrainingChartsSyncService;
}

namespace tavrolo::training_charts {
class ElevationProfileGraph;
}

namespace tavrolo::training_details_view {

class TrainingSessionDetailsController;

/// Where the session page's map takes its tiles; without one registered, OpenStreetMap's.
struct SessionMapTiles
{
    std::function<maps::TileProvider *()> make;
};

/// A new tile provider of the registered SessionMapTiles, else OpenStreetMap's.
[[nodiscard]] maps::TileProvider *sessionMapTileProvider(runtime::ServiceRegistry &registry);

/// The page's header of a session with positions: the map, 400 px high, and over its bottom
/// edge the elevation profile, 120 px, when the session has altitudes. Hovering the profile
/// moves the controller's current time, which moves the map's marker. It takes its height at
/// once and builds the map and the profile when buildContent is called, so that the page can
/// give them a turn of their own after the header was first drawn. What they read of every
/// sample (the track's lines, its box, the lap markers, the profile's points) is prepared on
/// the registered worker pool meanwhile.
class SessionMapHeader final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerHeight = 400;
    static constexpr int elevationHeight = 120;

    SessionMapHeader(const training::TrainingSession &session,
                     std::shared_ptr<TrainingSessionDetailsController> controller,
                     runtime::ServiceRegistry &registry,
                     training_notifiers::SessionSelectionNotifier *selection,
                     std::shared_ptr<training_providers::TrainingChartsSyncService> sync,
                     QWidget *parent = nullptr);
    ~SessionMapHeader() override;

    /// Builds the map, and on the next call the elevation profile over it, so that each has a
    /// turn (and a first paint) of its own. Returns whether the profile is still to build;
    /// nothing once both are built.
    bool buildContent();

    /// Another session value (a trimmed one): the map redraws only for another id or span.
    void setSession(const training::TrainingSession &session);

    /// Null until buildContent.
    [[nodiscard]] training_map::TrainingSessionMap *map() const { return m_map; }

    /// The spans of the matched route's sections, drawn on the track.
    void setSectionOverlays(std::vector<training_map::SessionSectionOverlay> overlays);

    /// Called once, when the header was drawn without its map and the map and the profile are
    /// prepared.
    void setOnReadyToBuild(std::function<void()> onReady);

    /// Drawn, and still without its map or its profile.
    [[nodiscard]] bool isDrawnWithoutContent() const
    {
        return m_drawn && (!m_map || m_elevationPending);
    }

    /// The action of the map's full-screen control.
    void setOnFullScreen(std::function<void()> onFullScreen)
    {
        m_onFullScreen = std::move(onFullScreen);
    }

    /// Null without altitudes, and until buildContent.
    [[nodiscard]] training_charts::ElevationProfileGraph *elevation() const { return m_elevation; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Prepared;

    [[nodiscard]] training_map::TrainingSessionMap::Options mapOptions();
    void placeElevation(const training::TrainingSession &session);
    /// The map's and the profile's per-sample work for the session and overlays now shown.
    void prepareContent();
    static QCoro::Task<void> prepareOnPool(QPointer<SessionMapHeader> header,
                                           std::shared_ptr<runtime::WorkerPool> pool,
                                           training::TrainingSession session,
                                           training_map::SessionMapLineInput input,
                                           int generation);
    void notifyWhenReady();

    std::shared_ptr<TrainingSessionDetailsController> m_controller;
    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<training_providers::TrainingChartsSyncService> m_sync;
    training::TrainingSession m_session;
    training_notifiers::SessionSelectionNotifier *m_selection = nullptr;
    std::vector<training_map::SessionSectionOverlay> m_overlays;
    std::function<void()> m_onFullScreen;
    std::function<void()> m_onReady;
    bool m_drawn = false;
    /// Of the newest preparation; null while it runs.
    std::shared_ptr<const Prepared> m_prepared;
    int m_preparation = 0;
    training_map::TrainingSessionMap *m_map = nullptr;
    training_charts::ElevationProfileGraph *m_elevation = nullptr;
    /// The map is built and the profile follows on the next buildContent.
    bool m_elevationPending = false;
};

} // namespace tavrolo::training_details_view
