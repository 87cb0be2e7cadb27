#include "screens/explorer/training/workbench_hover_link.h"

#include "features/training/session_db_scan/geo_distance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tavrolo::explorer {

namespace {

// Samples a flat-earth estimate puts beyond this cannot round below the tolerance on the
// ellipsoid: its radii of curvature differ from the mean radius by under 1 %.
constexpr double candidateRadiusMeters = 12.0;
// The ellipsoid's distance is at least this share of the flat-earth one at these ranges.
constexpr double flatLowerBoundFactor = 0.985;
constexpr double meanEarthRadiusMeters = 6'371'008.8;
constexpr double radiansPerDegree = std::numbers::pi / 180.0;

const TrainingSessionWorkbenchData *
findSession(const std::vector<TrainingSessionWorkbenchData> &sessions, const QString &sessionId)
{
    const auto found = std::find_if(sessions.begin(), sessions.end(), [&](const auto &session) {
        return session.id == sessionId;
    });
    if (found == sessions.end() || !found->hasPositionSamples())
        return nullptr;
    return &*found;
}

std::int64_t distanceMicros(std::int64_t a, std::int64_t b)
{
    return a > b ? a - b : b - a;
}

// The flat-earth distance to a sample, or none when it cannot be a candidate. The cosine is the
// query point's: within the candidate radius the two latitudes agree to far below the margin.
std::optional<double>
flatDistanceMeters(const maps::GeoPoint &from, double cosLatitude, const training::Coordinate &to)
{
    const double y = (to.latitude - from.latitude) * radiansPerDegree * meanEarthRadiusMeters;
    if (!(std::abs(y) < candidateRadiusMeters))
        return std::nullopt;
    double dLon = to.longitude - from.longitude;
    if (dLon > 180.0)
        dLon -= 360.0;
    else if (dLon < -180.0)
        dLon += 360.0;
    const double x = dLon * radiansPerDegree * cosLatitude * meanEarthRadiusMeters;
    if (!(std::abs(x) < candidateRadiusMeters))
        return std::nullopt;
    const double distance = std::sqrt(x * x + y * y);
    if (!(distance < candidateRadiusMeters))
        return std::nullopt;
    return distance;
}

} // namespace

std::optional<maps::GeoPoint>
resolveTimestampToPosition(const std::vector<TrainingSessionWorkbenchData> &sessions,
                           const QString &sessionId,
                           const common::DateTime &time)
{
    const auto *session = findSession(sessions, sessionId);
    if (session == nullptr)
        return std::nullopt;
    const std::int64_t target = time.microsecondsSinceEpoch();
    std::int64_t bestDifference = std::chrono::microseconds(std::chrono::hours(24)).count();
    std::optional<training::Coordinate> best;
    const auto consider = [&](const training::PositionSeries &series, std::size_t index) {
        const std::int64_t difference = distanceMicros(series.micros()[index], target);
        if (difference < bestDifference) {
            bestDifference = difference;
            best = series.valueAt(index);
        }
    };
    for (const auto &lap : session->laps) {
        const auto &series = lap.positionSamples;
        if (series.isEmpty())
            continue;
        if (!series.isAscending()) {
            for (std::size_t i = 0; i < series.size(); ++i)
                consider(series, i);
            continue;
        }
        // The nearest samples sit on either side of the target; the earlier one first, so it
        // wins a tie as it does in a scan.
        const auto micros = series.micros();
        const auto index = static_cast<std::size_t>(
            std::lower_bound(micros.begin(), micros.end(), target) - micros.begin());
        if (index > 0)
            consider(series, index - 1);
        if (index < micros.size())
            consider(series, index);
    }
    if (!best || bestDifference >= hoverTimeTolerance.count())
        return std::nullopt;
    return maps::GeoPoint{best->latitude, best->longitude};
}

std::optional<common::DateTime>
resolvePositionToTimestamp(const std::vector<TrainingSessionWorkbenchData> &sessions,
                           const QString &sessionId,
                           const maps::GeoPoint &position)
{
    const auto *session = findSession(sessions, sessionId);
    if (session == nullptr)
        return std::nullopt;
    const training::Coordinate from{position.latitude, position.longitude};
    double bestDistance = std::numeric_limits<double>::infinity();
    std::optional<common::DateTime> best;
    const double cosLatitude = std::cos(position.latitude * radiansPerDegree);
    for (const auto &lap : session->laps) {
        const auto &series = lap.positionSamples;
        const auto values = series.values();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto flat = flatDistanceMeters(position, cosLatitude, values[i]);
            // A sample whose least possible whole-metre distance is not below the best one
            // cannot replace it (a tie keeps the earlier sample).
            if (!flat || *flat * flatLowerBoundFactor >= bestDistance - 0.5)
                continue;
            const double distance = session_db_scan::geodesicDistanceMeters(from, values[i]);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = series.timeAt(i);
            }
        }
    }
    if (!best || !(bestDistance < hoverDistanceToleranceMeters))
        return std::nullopt;
    return best;
}

WorkbenchHoverLink::WorkbenchHoverLink(SessionsSource sessions, QObject *parent)
    : QObject(parent)
    , mapHoverPosition(std::nullopt, this)
    , graphHoverPosition(std::nullopt, this)
    , m_sessions(std::move(sessions))
{}

void WorkbenchHoverLink::handleGraphHover(const QString &sessionId, const common::DateTime &time)
{
    m_isHoverFromMap = false;
    const auto position = resolveTimestampToPosition(m_sessions(), sessionId, time);
    if (!position)
        return;
    mapHoverPosition.set(MapHoverPosition{sessionId, *position, time});
}

void WorkbenchHoverLink::handleGraphHoverEnd()
{
    if (!m_isHoverFromMap)
        mapHoverPosition.set(std::nullopt);
}

void WorkbenchHoverLink::handleMapHover(const std::optional<MapHoverEvent> &event)
{
    if (!event) {
        m_isHoverFromMap = false;
        graphHoverPosition.set(std::nullopt);
        return;
    }
    m_isHoverFromMap = true;
    mapHoverPosition.set(std::nullopt);
    if (const auto time =
            resolvePositionToTimestamp(m_sessions(), event->sessionId, event->position))
        graphHoverPosition.set(*time);
}

} // namespace tavrolo::explorer
