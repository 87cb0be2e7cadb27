/*
 * Derives what a session's map shows from its laps: coloured lines, a key that tells two line
 * inputs apart, the time behind a tapped point and the place the camera goes. Line building picks
 * the plain or the intensity track by source, then puts overlays and selection over it. The
 * overlays, selection, tap lookup and selection camera start from allSessionPositions, which keeps
 * stored order, so the steps that depend on time order sort their own copy. No state is kept
 * between calls.
 */
#include "screens/training/map/session_map_track.h"

#include "features/training/climbs/start_of_session_position.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_sub_session.h"
#include "features/training/session_db_scan/geo_distance.h"
#include "features/training/util/sorted_samples.h"
#include "screens/training/map/intensity_polylines.h"
#include "ui_kit/kit/painting.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace tavrolo::training_map {
namespace {

maps::GeoPoint toGeoPoint(const training::Coordinate &coordinate)
{
    return {coordinate.latitude, coordinate.longitude};
}

std::vector<maps::GeoPoint> sortedLapPoints(const training::Lap &lap)
{
    // The line has to run through the sorted samples, because callers take front() and back() as
    // the lap's ends when they connect it to its neighbour.
    const auto sorted = training::sortedSamples(lap.positionSamples());
    std::vector<maps::GeoPoint> points;
    points.reserve(sorted.size());
    for (const auto &value : sorted.values) {
        points.push_back(toGeoPoint(value));
    }
    return points;
}

// Flattens sub-sessions into one list, so the last lap of one and the first of the next count as
// neighbours. The pointers are borrowed: the session must outlive the list.
std::vector<const training::Lap *> allLaps(const training::TrainingSession &session)
{
    std::vector<const training::Lap *> laps;
    for (const auto &subSession : session.sessions()) {
        for (const auto &lap : subSession.laps()) {
            laps.push_back(&lap);
        }
    }
    return laps;
}

maps::MapPolyline lineThrough(std::vector<maps::GeoPoint> points, const QColor &color, double width)
{
    maps::MapPolyline line;
    line.points = std::move(points);
    line.color = color;
    line.width = width;
    return line;
}

bool lapsCloseInTime(const training::Lap &lap, const training::Lap &next)
{
    const auto gapMicros =
        next.startTime().microsecondsSinceEpoch() - lap.endTime().microsecondsSinceEpoch();
    // Truncated to whole seconds, as the gap is shown.
    return std::llabs(gapMicros / 1'000'000) < lapConnectorMaxGapSeconds;
}

void appendPlainTrack(std::vector<maps::MapPolyline> &lines, const SessionMapLineInput &input)
{
    const auto laps = allLaps(*input.session);
    // The flag only gates the track; the lines themselves take the route colour.
    if (laps.empty() || !input.hasLapColors) {
        return;
    }
    for (std::size_t i = 0; i < laps.size(); ++i) {
        auto points = sortedLapPoints(*laps[i]);
        if (points.empty()) {
            continue;
        }
        // Copied before the points are moved into the line below, since the connector still needs
        // this end afterwards.
        const maps::GeoPoint last = points.back();
        lines.push_back(lineThrough(std::move(points), input.routeColor, 4.0));
        // Only the directly following lap is considered: with laps 1, 2 and 3 where 2 has no
        // positions, nothing bridges 1 and 3. The emptiness test also guards the front() call
        // below.
        if (i + 1 < laps.size() && !laps[i + 1]->positionSamples().isEmpty()
            && lapsCloseInTime(*laps[i], *laps[i + 1])) {
            lines.push_back(
                lineThrough({last, sortedLapPoints(*laps[i + 1]).front()}, input.routeColor, 3.0));
        }
    }
}

void appendIntensityTrack(std::vector<maps::MapPolyline> &lines, const SessionMapLineInput &input)
{
    const auto &gradients = defaultIntensityColorGradients();
    const auto gradient = gradients.find(input.source);
    // A source without a gradient falls back to one route-coloured line per lap. Unlike the plain
    // track, this draws no connectors, skips laps with a single position and does not consult
    // hasLapColors.
    if (gradient == gradients.end()) {
        for (const auto *lap : allLaps(*input.session)) {
            auto points = sortedLapPoints(*lap);
            if (points.size() >= 2) {
                lines.push_back(lineThrough(std::move(points), input.routeColor, 4.0));
            }
        }
        return;
    }
    for (auto &piece : buildIntensityPolylines(gradient->second, *input.session, input.source)) {
        lines.push_back(lineThrough(std::move(piece.points), piece.color.toQColor(), 4.0));
    }
}

// Keeps the order of `positions`; `inclusive` decides whether the span's own ends count. With
// positions at 10, 20 and 30 s and a span of 10 to 30 s, inclusive keeps all three and exclusive
// only the one at 20.
std::vector<TimedPosition> positionsBetween(const std::vector<TimedPosition> &positions,
                                            const common::DateTime &start,
                                            const common::DateTime &end,
                                            bool inclusive)
{
    std::vector<TimedPosition> inside;
    for (const auto &position : positions) {
        const bool in = inclusive ? !(position.time < start) && !(end < position.time)
                                  : start < position.time && position.time < end;
        if (in) {
            inside.push_back(position);
        }
    }
    return inside;
}

std::vector<maps::GeoPoint> pointsOf(const std::vector<TimedPosition> &positions)
{
    std::vector<maps::GeoPoint> points;
    points.reserve(positions.size());
    for (const auto &position : positions) {
        points.push_back(position.point);
    }
    return points;
}

void appendOverlaysAndSelection(std::vector<maps::MapPolyline> &lines,
                                const SessionMapLineInput &input)
{
    const auto positions = allSessionPositions(*input.session);
    const QColor border = kit::withOpacity(Qt::white, 0.9);
    for (const auto &overlay : input.overlays) {
        auto inside = positionsBetween(positions, overlay.startTime, overlay.endTime, true);
        // Positions arrive lap by lap in stored order, so they are put in time order before being
        // joined; the stable sort leaves equal times as they were stored.
        std::stable_sort(inside.begin(), inside.end(), [](const auto &a, const auto &b) {
            return a.time < b.time;
        });
        if (inside.size() < 2) {
            continue;
        }
        auto line = lineThrough(pointsOf(inside), kit::withOpacity(overlay.color, 0.85), 6.0);
        line.borderWidth = 1.5;
        line.borderColor = border;
        lines.push_back(std::move(line));
    }
    // A selection with only one end set draws nothing; the overlays are already in `lines` by now,
    // so returning here loses none of them.
    if (!input.selectionStart || !input.selectionEnd) {
        return;
    }
    // The ends are excluded here just as in selectionCameraTarget, so the highlighted line and the
    // framed area cover the same positions.
    const auto selected =
        positionsBetween(positions, *input.selectionStart, *input.selectionEnd, false);
    if (!selected.empty()) {
        auto line = lineThrough(pointsOf(selected), kit::withOpacity(input.primaryColor, 0.8), 6.0);
        line.borderWidth = 2.0;
        line.borderColor = border;
        lines.push_back(std::move(line));
    }
}

// The box around the points added so far, the first of them and their count.
class PointBox
{
public:
    void add(const maps::GeoPoint &point)
    {
        // The first point seeds all four edges. Growing from the zeroed box instead would keep 0,
        // 0 inside it, so a track around latitude 50 would get a southern edge of 0.
        if (m_count++ == 0) {
            m_first = point;
            m_box = {point.latitude, point.latitude, point.longitude, point.longitude};
            return;
        }
        m_box.north = std::max(m_box.north, point.latitude);
        m_box.south = std::min(m_box.south, point.latitude);
        m_box.east = std::max(m_box.east, point.longitude);
        m_box.west = std::min(m_box.west, point.longitude);
    }

    [[nodiscard]] std::size_t count() const { return m_count; }

    /// A single point is centred; more are framed with the margin's share of the box added
    /// on every side.
    [[nodiscard]] SessionCameraTarget target(double margin) const
    {
        if (m_count == 1) {
            return {m_first, sessionMapInitialZoom, std::nullopt};
        }
        // Only a count of zero gets this far; the result has neither centre nor bounds, which
        // leaves the choice of a fallback to the caller.
        if (m_count < 2) {
            return {std::nullopt, sessionMapInitialZoom, std::nullopt};
        }
        // The margin is a share of the span, not a fixed distance: edges at 50.2 and 50.0 with a
        // margin of 0.15 give 0.2 * 0.15 = 0.03, so the box runs from 50.23 to 49.97.
        const double latitudeMargin = (m_box.north - m_box.south) * margin;
        const double longitudeMargin = (m_box.east - m_box.west) * margin;
        return {std::nullopt,
                sessionMapInitialZoom,
                maps::GeoBounds{m_box.north + latitudeMargin,
                                m_box.south - latitudeMargin,
                                m_box.east + longitudeMargin,
                                m_box.west - longitudeMargin}};
    }

private:
    std::size_t m_count = 0;
    maps::GeoPoint m_first;
    maps::GeoBounds m_box{};
};

} // namespace

// Does not sort, within a lap or across laps; a caller that needs time order sorts the result.
// Counting first lets the vector allocate once for a long track.
std::vector<TimedPosition> allSessionPositions(const training::TrainingSession &session)
{
    const auto laps = allLaps(session);
    std::size_t count = 0;
    for (const auto *lap : laps) {
        count += lap->positionSamples().size();
    }
    std::vector<TimedPosition> positions;
    positions.reserve(count);
    for (const auto *lap : laps) {
        const auto &series = lap->positionSamples();
        for (std::size_t i = 0; i < series.size(); ++i) {
            positions.push_back({series.timeAt(i), toGeoPoint(series.valueAt(i))});
        }
    }
    return positions;
}

std::optional<maps::GeoPoint> sessionStartPosition(const training::TrainingSession &session)
{
    for (const auto &subSession : session.sessions()) {
        // Only the first lap of each sub-session is looked at; if it has no positions, the search
        // moves on to the next sub-session even when later laps have some.
        if (!subSession.laps().empty() && !subSession.laps().front().positionSamples().isEmpty()) {
            return toGeoPoint(subSession.laps().front().positionSamples().valueAt(0));
        }
    }
    return std::nullopt;
}

std::optional<maps::GeoPoint> sessionEndPosition(const training::TrainingSession &session)
{
    const auto &subSessions = session.sessions();
    // Mirrors sessionStartPosition from the back, looking at last laps only. The emptiness test
    // keeps size() - 1 from wrapping around.
    for (auto it = subSessions.rbegin(); it != subSessions.rend(); ++it) {
        if (!it->laps().empty() && !it->laps().back().positionSamples().isEmpty()) {
            const auto &series = it->laps().back().positionSamples();
            return toGeoPoint(series.valueAt(series.size() - 1));
        }
    }
    return std::nullopt;
}

std::vector<IntensitySource> availableIntensitySources(const training::TrainingSession &session)
{
    // The table's order becomes the result's, so a new source belongs at its place in the
    // enumeration. `none` stays outside because it needs no samples.
    const std::pair<IntensitySource, bool> recorded[] = {
        {IntensitySource::heartRate, session.hasHrSamples()},
        {IntensitySource::power, session.hasPowerSamples()},
        {IntensitySource::speed, session.hasSpeedSamples()},
        {IntensitySource::pace, session.hasPaceSamples()},
        {IntensitySource::cadence, session.hasCadenceSamples()},
        {IntensitySource::altitude, session.hasAltitudeSamples()},
    };
    std::vector<IntensitySource> sources{IntensitySource::none};
    for (const auto &[source, has] : recorded) {
        if (has) {
            sources.push_back(source);
        }
    }
    return sources;
}

std::vector<maps::MapPolyline> buildSessionMapLines(const SessionMapLineInput &input)
{
    std::vector<maps::MapPolyline> lines;
    if (input.session == nullptr) {
        return lines;
    }
    if (input.source == IntensitySource::none) {
        appendPlainTrack(lines, input);
    } else {
        appendIntensityTrack(lines, input);
    }
    // Runs for either kind of track, so sections and selection appear even when the track itself
    // was left out for want of lap colours.
    appendOverlaysAndSelection(lines, input);
    return lines;
}

std::size_t sessionMapLinesKey(const SessionMapLineInput &input)
{
    if (input.session == nullptr) {
        return 0;
    }
    const auto &session = *input.session;
    // An unset time hashes as the smallest 64-bit value, which keeps "no selection" distinct from
    // a selection at the epoch, whose value is 0.
    const auto micros = [](const std::optional<common::DateTime> &time) {
        return time ? time->microsecondsSinceEpoch() : std::numeric_limits<std::int64_t>::min();
    };
    // The session enters by id, start and end rather than by its samples, so the cost does not
    // grow with the track's length.
    std::size_t key = qHashMulti(0,
                                 session.id(),
                                 session.startTime().microsecondsSinceEpoch(),
                                 session.endTime().microsecondsSinceEpoch(),
                                 static_cast<int>(input.source),
                                 micros(input.selectionStart),
                                 micros(input.selectionEnd),
                                 input.hasLapColors,
                                 input.routeColor.rgba(),
                                 input.primaryColor.rgba());
    for (const auto &overlay : input.overlays) {
        // The key so far seeds the next hash, which makes the order of overlays count, as it does
        // for the order in which they are drawn.
        key = qHashMulti(key,
                         overlay.startTime.microsecondsSinceEpoch(),
                         overlay.endTime.microsecondsSinceEpoch(),
                         overlay.color.rgba());
    }
    return key;
}

QColor defaultSessionRouteColor(bool darkTheme)
{
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores; 0xDD is
    // 221 of 255, about 0.87.
    return darkTheme ? QColor::fromRgba(0xFFFFFFFF) : QColor::fromRgba(0xDD000000);
}

std::optional<common::DateTime> findTimeAtPosition(const training::TrainingSession &session,
                                                   const maps::GeoPoint &point)
{
    auto positions = allSessionPositions(session);
    // Sorting by time first is what makes the earliest of equally near positions win, because the
    // loop replaces its best only on a strictly smaller distance. Distances of 12, 7 and 7 m in
    // time order give the time of the second.
    std::stable_sort(positions.begin(), positions.end(), [](const auto &a, const auto &b) {
        return a.time < b.time;
    });
    // Stays unset when the session has no positions, which callers have to expect.
    std::optional<common::DateTime> nearest;
    double best = std::numeric_limits<double>::infinity();
    const training::Coordinate target{point.latitude, point.longitude};
    for (const auto &position : positions) {
        const double distance = session_db_scan::geodesicDistanceMeters(
            {position.point.latitude, position.point.longitude}, target);
        if (distance < best) {
            best = distance;
            nearest = position.time;
        }
    }
    return nearest;
}

SessionCameraTarget cameraTargetForPoints(const std::vector<maps::GeoPoint> &points, double margin)
{
    PointBox box;
    for (const auto &point : points) {
        box.add(point);
    }
    return box.target(margin);
}

SessionCameraTarget sessionCameraTarget(const training::TrainingSession &session)
{
    // Straight from the samples: a long session's positions are not copied for a box.
    PointBox box;
    for (const auto *lap : allLaps(session)) {
        for (const auto &coordinate : lap->positionSamples().values()) {
            box.add(toGeoPoint(coordinate));
        }
    }
    // An empty box would yield a target without a centre, so this case is settled here and the
    // camera always gets somewhere to go.
    if (box.count() == 0) {
        const auto start = climbs::startOfSessionOrDefault(session);
        return {start ? toGeoPoint(*start) : maps::GeoPoint{}, sessionMapInitialZoom, std::nullopt};
    }
    return box.target(0.15);
}

std::optional<SessionCameraTarget> selectionCameraTarget(const training::TrainingSession &session,
                                                         const common::DateTime &start,
                                                         const common::DateTime &end)
{
    // With one position inside, the target is that point at the initial zoom, without bounds. A
    // span whose start equals its end holds nothing, because both ends are excluded, and gives
    // none.
    const auto inside = positionsBetween(allSessionPositions(session), start, end, false);
    if (inside.empty()) {
        return std::nullopt;
    }
    return cameraTargetForPoints(pointsOf(inside), 0.10);
}

} // namespace tavrolo::training_map
