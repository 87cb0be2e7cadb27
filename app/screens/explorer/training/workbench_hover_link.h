#pragma once

#include "common/date_time.h"
#include "runtime/rx.h"
#include "screens/explorer/training/training_session_workbench_data.h"
#include "ui_kit/maps/geo_point.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::explorer {

/// The hover shown on the workbench map: where the session was at the hovered time.
struct MapHoverPosition
{
    QString sessionId;
    maps::GeoPoint position;
    common::DateTime timestamp;

    bool operator==(const MapHoverPosition &) const = default;
};

/// What the map reports: the route point nearest to the pointer on the hovered route.
struct MapHoverEvent
{
    QString sessionId;
    maps::GeoPoint position;
};

/// A time matches a position sample when it is strictly closer than this.
inline constexpr common::Microseconds hoverTimeTolerance = std::chrono::seconds(10);
/// A point matches a position sample when their whole-metre distance is below this.
inline constexpr double hoverDistanceToleranceMeters = 10.0;

/// The position sample of the session nearest in time to `time` when closer than 10 s (the
/// first of equal ones), by a binary search over each lap's sorted times.
[[nodiscard]] std::optional<maps::GeoPoint>
resolveTimestampToPosition(const std::vector<TrainingSessionWorkbenchData> &sessions,
                           const QString &sessionId,
                           const common::DateTime &time);

/// The time of the session's position sample nearest to `position` when its geodesic distance
/// rounds below 10 m (the first of equal ones). Only samples that a flat-earth estimate puts
/// near enough are measured on the ellipsoid.
[[nodiscard]] std::optional<common::DateTime>
resolvePositionToTimestamp(const std::vector<TrainingSessionWorkbenchData> &sessions,
                           const QString &sessionId,
                           const maps::GeoPoint &position);

/// Links the hover of the workbench's map and graph: a graph time moves the map marker, a map
/// point offers its time to the graph. The screen wires the map and the graph to it.
class WorkbenchHoverLink final : public QObject
{
    Q_OBJECT

public:
    using SessionsSource = std::function<const std::vector<TrainingSessionWorkbenchData> &()>;

    explicit WorkbenchHoverLink(SessionsSource sessions, QObject *parent = nullptr);

    /// The marker the map draws.
    runtime::Rx<std::optional<MapHoverPosition>> mapHoverPosition;
    /// The instant the graph shows as hovered elsewhere.
    runtime::Rx<std::optional<common::DateTime>> graphHoverPosition;

    [[nodiscard]] bool isHoverFromMap() const { return m_isHoverFromMap; }

    void handleGraphHover(const QString &sessionId, const common::DateTime &time);
    void handleGraphHoverEnd();
    /// None: the map hover ended.
    void handleMapHover(const std::optional<MapHoverEvent> &event);

private:
    SessionsSource m_sessions;
    bool m_isHoverFromMap = false;
};

} // namespace tavrolo::explorer
