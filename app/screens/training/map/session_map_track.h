#pragma once

#include "common/date_time.h"
#include "features/training/model/training_session.h"
#include "screens/training/map/intensity_source.h"
#include "ui_kit/maps/geo_point.h"
#include "ui_kit/maps/map_polyline.h"

#include <QColor>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::training_map {

/// A span of the session highlighted on its map (a matched route section).
struct SessionSectionOverlay
{
    common::DateTime startTime;
    common::DateTime endTime;
    QColor color;

    bool operator==(const SessionSectionOverlay &) const = default;
};

/// A recorded position with its time.
struct TimedPosition
{
    common::DateTime time;
    maps::GeoPoint point;
};

/// Every position of every lap, laps in order, each lap in its own (insertion) order.
std::vector<TimedPosition> allSessionPositions(const training::TrainingSession &session);

/// The first position of the first sub-session whose first lap has positions.
std::optional<maps::GeoPoint> sessionStartPosition(const training::TrainingSession &session);
/// The last position of the last sub-session whose last lap has positions.
std::optional<maps::GeoPoint> sessionEndPosition(const training::TrainingSession &session);

/// None first, then each series the session records, in the enumeration's order.
std::vector<IntensitySource> availableIntensitySources(const training::TrainingSession &session);

/// What the session map draws as lines.
struct SessionMapLineInput
{
    const training::TrainingSession *session = nullptr;
    IntensitySource source = IntensitySource::none;
    /// The plain track is drawn only when the session's lap colours are known.
    bool hasLapColors = true;
    QColor routeColor;
    std::vector<SessionSectionOverlay> overlays{};
    std::optional<common::DateTime> selectionStart{};
    std::optional<common::DateTime> selectionEnd{};
    QColor primaryColor;
};

/// Laps joined closer than this in time get a connector line.
inline constexpr std::int64_t lapConnectorMaxGapSeconds = 60;

/// Track, section overlays, then the selection on top.
std::vector<maps::MapPolyline> buildSessionMapLines(const SessionMapLineInput &input);

/// Changes whenever the lines of `input` would change (the lap colours and theme colours aside).
std::size_t sessionMapLinesKey(const SessionMapLineInput &input);

/// The route colour when the theme defines none: white on dark, black at 87 % on light.
QColor defaultSessionRouteColor(bool darkTheme);

/// The time of the recorded position nearest to `point` (whole metres; the earliest of equals).
std::optional<common::DateTime> findTimeAtPosition(const training::TrainingSession &session,
                                                   const maps::GeoPoint &point);

/// Where the camera goes: a centre at zoom 14 for none or one point, else a box to fit.
struct SessionCameraTarget
{
    std::optional<maps::GeoPoint> center;
    double zoom = 14.0;
    std::optional<maps::GeoBounds> bounds;
};

inline constexpr double sessionMapInitialZoom = 14.0;

/// The points' box widened on each side by `margin` of its span; one point is centred.
SessionCameraTarget cameraTargetForPoints(const std::vector<maps::GeoPoint> &points, double margin);
/// The whole track with 15 % margins; a session without positions centres on its start or 0, 0.
SessionCameraTarget sessionCameraTarget(const training::TrainingSession &session);
/// The positions strictly inside the span with 10 % margins; none when the span holds none.
std::optional<SessionCameraTarget> selectionCameraTarget(const training::TrainingSession &session,
                                                         const common::DateTime &start,
                                                         const common::DateTime &end);

} // namespace tavrolo::training_map
