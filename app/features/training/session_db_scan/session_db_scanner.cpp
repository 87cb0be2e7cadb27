/*
 * Groups sessions by where they start (scan) or by the shape of their route
 * (scanUsingRouteSimilarity). Both first reduce the session list to the entries with usable
 * positions, work on indices into that reduced list, and translate back to positions in the
 * caller's list when they fill the result. Cheap distances on a sphere, widened to bounds, settle
 * most comparisons far from the limit, and geodesics are computed for the pairs in between.
 * Neither scan changes the scanner; each keeps its bookkeeping in local vectors.
 */
#include "features/training/session_db_scan/session_db_scanner.h"

#include "features/training/climbs/start_of_session_position.h"
#include "features/training/model/training_session.h"
#include "features/training/session_db_scan/geo_distance.h"
#include "features/training/session_db_scan/internal/sphere_point.h"
#include "features/training/session_db_scan/route_similarity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tavrolo::session_db_scan {

namespace {

using internal::SpherePoint;
using training::Coordinate;

bool isUsable(const Coordinate &position)
{
    return std::isfinite(position.latitude) && std::isfinite(position.longitude);
}

/// A position with its unit vector.
struct Located
{
    // Position in the scanner's session list, which differs from the index in the reduced list
    // once a session has been skipped.
    std::size_t session = 0;
    Coordinate position;
    SpherePoint sphere;
};

/// Within `epsilon` of each other by the rounded geodesic; equal coordinates always are. The
/// sphere distance settles all but the pairs near the limit without a geodesic.
bool isNeighbour(const Located &a, const Located &b, double epsilon)
{
    if (a.position == b.position) {
        return true;
    }
    // With an epsilon of 100 m, a sphere distance of 98 m has an upper bound of 99.48 and is
    // accepted, 102 m has a lower bound of 100.48 and is rejected, and 100 m lies between 98.5 and
    // 101.5 and needs the geodesic.
    const auto bounds = internal::geodesicBounds(
        internal::sphereMetersFromChordSquared(internal::chordSquared(a.sphere, b.sphere)));
    if (bounds.upper <= epsilon) {
        return true;
    }
    if (bounds.lower > epsilon) {
        return false;
    }
    return geodesicDistanceMeters(a.position, b.position) <= epsilon;
}

std::vector<std::size_t>
rangeQuery(const std::vector<Located> &points, std::size_t index, double epsilon)
{
    // The queried point finds itself, so the count compared with minPoints includes it: with
    // minPoints 2 a single other session nearby is enough.
    std::vector<std::size_t> neighbours;
    for (std::size_t other = 0; other < points.size(); ++other) {
        if (isNeighbour(points[index], points[other], epsilon)) {
            neighbours.push_back(other);
        }
    }
    return neighbours;
}

/// The route of a session: every position sample of every lap, each lap in time order.
std::vector<Coordinate> routeOf(const training::TrainingSession &session)
{
    std::vector<Coordinate> route;
    for (const auto &subSession : session.sessions()) {
        for (const auto &lap : subSession.laps()) {
            const auto &positions = lap.positionSamples();
            std::vector<std::size_t> order(positions.size());
            std::iota(order.begin(), order.end(), std::size_t{0});
            // Sorting indices leaves the lap's samples untouched, and the stable sort keeps
            // samples of equal time in their stored order.
            if (!positions.isAscending()) {
                const auto micros = positions.micros();
                std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                    return micros[a] < micros[b];
                });
            }
            for (const std::size_t i : order) {
                if (isUsable(positions.valueAt(i))) {
                    route.push_back(positions.valueAt(i));
                }
            }
        }
    }
    return route;
}

/// A sampled route with its unit vectors.
struct SampledRoute
{
    std::size_t session = 0;
    std::vector<Coordinate> points;
    std::vector<SpherePoint> sphere;
};

// The chord grows with the distance, so the nearest point can be picked by squared chord and
// converted to metres once. Both routes must have points: an empty one would divide by zero or
// leave the distance infinite.
double sphereMeanNearest(const std::vector<SpherePoint> &a, const std::vector<SpherePoint> &b)
{
    double sum = 0.0;
    for (const auto &point : a) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto &other : b) {
            nearest = std::min(nearest, internal::chordSquared(point, other));
        }
        sum += internal::sphereMetersFromChordSquared(nearest);
    }
    return sum / static_cast<double>(a.size());
}

/// routeSimilarity(a, b) >= sameRouteSimilarity, with geodesics only for pairs near the limit:
/// the comparison runs for every pair of free sessions, up to 200 distances each.
bool isSameRoute(const SampledRoute &a, const SampledRoute &b)
{
    if (a.points.empty() || b.points.empty()) {
        return false;
    }
    const double sphereD =
        (sphereMeanNearest(a.sphere, b.sphere) + sphereMeanNearest(b.sphere, a.sphere)) / 2;
    // The bounds hold for each pair, hence also for the nearest distances and their means. The
    // lower bound gives the highest possible similarity, the upper bound the lowest: a mean of 400
    // m reaches at most 0.673 and is rejected, 300 m at least 0.738 and is accepted, and 356 m
    // goes on to the geodesics.
    const auto bounds = internal::geodesicBounds(sphereD);
    if (std::exp(-bounds.lower / 1000.0) < sameRouteSimilarity) {
        return false;
    }
    if (std::exp(-bounds.upper / 1000.0) >= sameRouteSimilarity) {
        return true;
    }
    return routeSimilarity(a.points, b.points) >= sameRouteSimilarity;
}

} // namespace

SessionDBScanner::SessionDBScanner(std::span<const training::TrainingSession> sessions,
                                   double epsilon,
                                   int minPoints,
                                   SameEntry sameEntry)
    : m_sessions(sessions)
    , m_epsilon(epsilon)
    , m_minPoints(minPoints)
    , m_sameEntry(std::move(sameEntry))
{
    if (!m_sameEntry) {
        // Captures the span, not the scanner, so the predicate stays valid in a copy of the
        // scanner.
        m_sameEntry = [sessions](std::size_t a, std::size_t b) {
            return sessions[a] == sessions[b];
        };
    }
}

DBScanResult SessionDBScanner::scan() const
{
    // One point per session (not per position), so sessions starting at the same spot all
    // take part.
    std::vector<Located> points;
    for (std::size_t i = 0; i < m_sessions.size(); ++i) {
        if (!m_sessions[i].hasPositionSamples()) {
            continue;
        }
        const auto start = climbs::startOfSessionOrDefault(m_sessions[i]);
        if (start && isUsable(*start)) {
            points.push_back({i, *start, internal::toSpherePoint(*start)});
        }
    }
    const std::size_t n = points.size();
    // A negative minimum would become a huge unsigned number and forbid every group, so it counts
    // as 0.
    const auto minPoints = static_cast<std::size_t>(std::max(m_minPoints, 0));
    // Two separate marks: a point visited early and found too sparse to start a group can still
    // join a later group as a neighbour of a core point, while a clustered point stays in its
    // first group.
    std::vector<bool> visited(n, false);
    std::vector<bool> clustered(n, false);
    // Holds the p whose seed list last took in the point. Comparing with p keeps duplicates out of
    // that list without clearing the vector for each group; the initial maximum matches no index.
    std::vector<std::size_t> inSeedsOf(n, std::numeric_limits<std::size_t>::max());
    DBScanResult result;
    for (std::size_t p = 0; p < n; ++p) {
        if (visited[p]) {
            continue;
        }
        visited[p] = true;
        std::vector<std::size_t> seeds = rangeQuery(points, p, m_epsilon);
        if (seeds.size() < minPoints) {
            continue;
        }
        for (const std::size_t seed : seeds) {
            inSeedsOf[seed] = p;
        }
        std::vector<std::size_t> cluster{points[p].session};
        clustered[p] = true;
        // Goes by index because the list grows inside the loop, which would invalidate iterators.
        // Points added by a core neighbour are examined in turn, so a group can stretch well
        // beyond epsilon from its first session.
        for (std::size_t k = 0; k < seeds.size(); ++k) {
            const std::size_t q = seeds[k];
            if (!visited[q]) {
                visited[q] = true;
                const auto neighbours = rangeQuery(points, q, m_epsilon);
                if (neighbours.size() >= minPoints) {
                    for (const std::size_t neighbour : neighbours) {
                        if (inSeedsOf[neighbour] != p) {
                            inSeedsOf[neighbour] = p;
                            seeds.push_back(neighbour);
                        }
                    }
                }
            }
            if (!clustered[q]) {
                clustered[q] = true;
                cluster.push_back(points[q].session);
            }
        }
        result.groups.push_back(std::move(cluster));
    }
    for (std::size_t p = 0; p < n; ++p) {
        if (!clustered[p]) {
            result.ungrouped.push_back(points[p].session);
        }
    }
    return result;
}

DBScanResult SessionDBScanner::scanUsingRouteSimilarity() const
{
    std::vector<SampledRoute> routes;
    for (std::size_t i = 0; i < m_sessions.size(); ++i) {
        if (!m_sessions[i].hasPositionSamples()) {
            continue;
        }
        SampledRoute route{i, sampleRoutePoints(routeOf(m_sessions[i])), {}};
        if (route.points.empty()) {
            continue;
        }
        std::transform(route.points.begin(),
                       route.points.end(),
                       std::back_inserter(route.sphere),
                       internal::toSpherePoint);
        routes.push_back(std::move(route));
    }
    const auto minPoints = static_cast<std::size_t>(std::max(m_minPoints, 0));
    std::vector<bool> grouped(routes.size(), false);
    DBScanResult result;
    for (std::size_t s = 0; s < routes.size(); ++s) {
        if (grouped[s]) {
            continue;
        }
        // Candidates are compared with the group's first session only.
        std::vector<std::size_t> candidate{s};
        // Starts from 0, not after s, because an earlier session that gathered too few is still
        // free. With a minimum of 3 and B similar to both A and C, but A not to C, A gathers two
        // and fails; B then forms the group B, A, C.
        for (std::size_t t = 0; t < routes.size(); ++t) {
            // An entry equal to the leading one does not count towards the minimum and stays free
            // for a later turn. The caller's predicate is asked last, just for routes already
            // found similar.
            if (t == s || grouped[t] || !isSameRoute(routes[s], routes[t])
                || m_sameEntry(routes[s].session, routes[t].session)) {
                continue;
            }
            candidate.push_back(t);
        }
        if (candidate.size() < minPoints) {
            continue;
        }
        std::vector<std::size_t> group;
        for (const std::size_t member : candidate) {
            grouped[member] = true;
            group.push_back(routes[member].session);
        }
        result.groups.push_back(std::move(group));
    }
    for (std::size_t r = 0; r < routes.size(); ++r) {
        if (!grouped[r]) {
            result.ungrouped.push_back(routes[r].session);
        }
    }
    return result;
}

} // namespace tavrolo::session_db_scan
