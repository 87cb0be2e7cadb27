#pragma once

#include "common/date_time.h"
#include "features/training/map/session_map_track.h"
#include "features/training/model/training_session.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::maps {
class TileProvider;
}

namespace tavrolo::runtime {
class ServiceRegistry;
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

namespace tavrolo::training_map {
class TrainingSessionMap;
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
/// give them a turn of their own after the header was first drawn.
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

    /// Builds the map and the elevation profile; nothing once they are built.
    void buildContent();

    /// Another session value (a trimmed one): the map redraws only for another id or span.
    void setSession(const training::TrainingSession &session);

    /// Null until buildContent.
    [[nodiscard]] training_map::TrainingSessionMap *map() const { return m_map; }

    /// The spans of the matched route's sections, drawn on the track.
    void setSectionOverlays(std::vector<training_map::SessionSectionOverlay> overlays);

    /// Called once, as the header is first drawn without its map.
    void setOnFirstPaint(std::function<void()> onFirstPaint)
    {
        m_onFirstPaint = std::move(onFirstPaint);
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
    void placeElevation(const training::TrainingSession &session);

    std::shared_ptr<TrainingSessionDetailsController> m_controller;
    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<training_providers::TrainingChartsSyncService> m_sync;
    training::TrainingSession m_session;
    training_notifiers::SessionSelectionNotifier *m_selection = nullptr;
    std::vector<training_map::SessionSectionOverlay> m_overlays;
    std::function<void()> m_onFullScreen;
    std::function<void()> m_onFirstPaint;
    training_map::TrainingSessionMap *m_map = nullptr;
    training_charts::ElevationProfileGraph *m_elevation = nullptr;
};

} // namespace tavrolo::training_details_view
