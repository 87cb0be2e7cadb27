#pragma once

#include "common/date_time.h"
#include "features/training/model/training_session.h"
#include "screens/training/map/intensity_source.h"
#include "screens/training/map/session_map_markers.h"
#include "screens/training/map/session_map_preparation.h"
#include "screens/training/map/session_map_selection.h"
#include "screens/training/map/session_map_track.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::maps {
class TileMapWidget;
class TileProvider;
} // namespace tavrolo::maps

namespace tavrolo::training_notifiers {
class SessionSelectionNotifier;
}

namespace tavrolo::training_map {

class ZoomControls;
class CurrentTimeMarkerWidget;
class LapTooltip;
class LapChangeMarkerWidget;

/// Equal lengths and, pair by pair, equal start, end and colour.
[[nodiscard]] bool sameSectionOverlays(const std::vector<SessionSectionOverlay> &a,
                                       const std::vector<SessionSectionOverlay> &b);

/// The map of one recorded session: its track in the route colour or coloured by a sample
/// series, start and end markers, section overlays and the span selected on it or on the charts.
class TrainingSessionMap final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        training::TrainingSession session;
        std::optional<int> height{};
        bool hasLapColors = true;
        bool showFullScreenOption = false;
        std::function<void()> onFullScreen{};
        std::vector<SessionSectionOverlay> sectionOverlays{};
        bool darkTheme = false;
        std::optional<QColor> themeRouteColor{};
        QColor primaryColor{0x21, 0x96, 0xF3};
        /// The session's per-point work done elsewhere (prepareSessionMapOnPool over
        /// sessionMapLineInput); its lines are used while they are the ones drawn.
        std::shared_ptr<const PreparedSessionMap> prepared{};
    };

    /// The map takes `tiles`; `notifier` may be null.
    TrainingSessionMap(Options options,
                       maps::TileProvider *tiles,
                       training_notifiers::SessionSelectionNotifier *notifier,
                       QWidget *parent = nullptr);
    ~TrainingSessionMap() override;

    void setIntensitySource(IntensitySource source);

    /// The map given another session or other section overlays: nothing for the same session
    /// (id, start and end) with equal overlays; otherwise the track is drawn again and the
    /// camera fitted to it after the next turn of the event loop.
    void setSession(training::TrainingSession session,
                    std::vector<SessionSectionOverlay> sectionOverlays);

    [[nodiscard]] IntensitySource intensitySource() const { return m_source; }

    void setTileStyle(TileStyle style, bool chosenByUser);

    [[nodiscard]] TileStyle tileStyle() const { return m_tileStyle; }

    /// Follows the theme until the user picked a tile style.
    void setDarkTheme(bool dark);

    [[nodiscard]] maps::TileMapWidget *tileMap() const { return m_map; }

    /// The time pointed at on the session's charts; none hides the current-time marker.
    /// Moves only the marker, the track is not drawn again.
    void setCurrentTime(std::optional<common::DateTime> time);

    /// Shown while a position lies within 5 s of the current time.
    [[nodiscard]] CurrentTimeMarkerWidget *currentTimeMarker() const { return m_currentMarker; }

    [[nodiscard]] LapTooltip *lapTooltip() const { return m_lapTooltip; }

    [[nodiscard]] const SessionMapTapSelection &tapSelection() const { return m_selection; }

    /// How many times the lines were built here (the cache's misses); prepared ones do not count.
    [[nodiscard]] int lineBuildCount() const { return m_lineBuilds; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildControls();
    void applyTileStyle();
    void refreshLines();
    void invalidateLines();
    void fitToSession();
    void applyCameraTarget(const SessionCameraTarget &target, double padding);
    void onTapped(const maps::GeoPoint &point);
    void onSharedSelectionChanged();
    [[nodiscard]] SessionMapLineInput lineInput() const;
    void placeMarkers();
    void placeCurrentTimeMarker();
    void showLapTooltip(LapChangeMarkerWidget *marker);

    Options m_options;
    QPointer<training_notifiers::SessionSelectionNotifier> m_notifier;
    maps::TileMapWidget *m_map = nullptr;
    QWidget *m_controls = nullptr;
    SessionMapTapSelection m_selection;
    IntensitySource m_source = IntensitySource::none;
    TileStyle m_tileStyle = TileStyle::dark;
    bool m_userSelectedTileStyle = false;
    std::optional<std::size_t> m_linesKey;
    std::vector<LapChangeMarker> m_lapMarkers;
    std::optional<common::DateTime> m_currentTime;
    /// Built at the first pointer move after a change of the intensity source.
    std::unique_ptr<CurrentTimeMarkerIndex> m_timeIndex;
    CurrentTimeMarkerWidget *m_currentMarker = nullptr;
    int m_currentMarkerId = -1;
    LapTooltip *m_lapTooltip = nullptr;
    int m_lineBuilds = 0;
};

/// What a map of `options` draws first: no intensity, the notifier's selection (none without).
[[nodiscard]] SessionMapLineInput
sessionMapLineInput(const TrainingSessionMap::Options &options,
                    const training_notifiers::SessionSelectionNotifier *notifier);

} // namespace tavrolo::training_map
