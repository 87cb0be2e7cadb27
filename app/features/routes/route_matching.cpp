/*
 * Finds the saved route that a recorded session follows. matchSessionToRoutes runs the cheap
 * checks first: GPS data, existing routes, then an exact hash lookup. Only if these settle nothing
 * does it filter by sport and compare paths, reading route points in batches. Each comparison
 * scores length, then ends, then evenly spaced samples, and stops early once a stage rules the
 * route out. The session's own path is profiled once and reused for all candidates.
 */
#include "features/routes/route_matching.h"

#include "data/database/tavrolo_database.h"
#include "features/routes/route_data_access.h"
#include "features/routes/route_geometry.h"
#include "features/routes/route_hash.h"
#include "features/training/model/training_session.h"
#include "logging/log_manager.h"

#include <algorithm>

namespace tavrolo::routes {
namespace {

constexpr int resampledPointCount = 20;
constexpr double similarityRangeMeters = 200.0;
constexpr double minimumLengthRatio = 0.75;
// Equals 60 m between the two ends: 1 - 60 / 200 = 0.7.
constexpr double minimumEndSimilarity = 0.7;
// Together with pathWeight this adds up to 1, so an identical path can reach the full score.
constexpr double lengthWeight = 0.3;
constexpr double pathWeight = 0.7;
// With one end below 0.7 the mean of both is under 0.85, so the halved score stays under 0.425 and
// cannot reach minimumRouteSimilarity.
constexpr double endsOnlyWeight = 0.5;
/// Bounds the points held at once when many routes are compared.
constexpr std::size_t routesPerRead = 16;

// Linear in degrees, with fraction 0 giving a and 1 giving b.
Coordinate interpolate(const Coordinate &a, const Coordinate &b, double fraction)
{
    return {a.latitude + (b.latitude - a.latitude) * fraction,
            a.longitude + (b.longitude - a.longitude) * fraction};
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

/// A path with its segment lengths, measured once however often it is compared.
class PathProfile
{
public:
    explicit PathProfile(std::vector<Coordinate> points)
        : m_points(std::move(points))
    {
        // Segment i joins points i and i + 1, so there is one segment fewer than points;
        // resampled() relies on this indexing.
        for (std::size_t i = 1; i < m_points.size(); ++i) {
            m_segments.push_back(pointDistanceMeters(m_points[i - 1], m_points[i]));
            m_length += m_segments.back();
        }
    }

    [[nodiscard]] const std::vector<Coordinate> &points() const { return m_points; }

    [[nodiscard]] double length() const { return m_length; }

    /// 20 positions evenly spaced by length: the first, 18 between, the last.
    [[nodiscard]] std::vector<Coordinate> resampled() const
    {
        if (m_points.size() <= 1)
            return m_points;
        // Twenty points span nineteen steps: a 1900 m path has a step of 100 m and inner targets
        // from 100 to 1800 m.
        const double step = m_length / (resampledPointCount - 1);
        std::vector<Coordinate> result{m_points.front()};
        std::size_t i = 0;
        double walked = 0.0;
        for (int j = 1; j < resampledPointCount - 1; ++j) {
            const double target = step * j;
            // i and walked carry over from one target to the next, so the path is walked once in
            // total. For a path of zero length the target is 0, this loop does not run, and just
            // the two ends come back.
            while (i + 1 < m_points.size() && walked < target) {
                const double segment = m_segments[i];
                // Here walked is below target, so a segment that reaches it is longer than 0 and
                // the division is defined. With 250 m walked, a 200 m segment and a target of 300
                // m, the fraction is 0.25.
                if (walked + segment >= target) {
                    result.push_back(
                        interpolate(m_points[i], m_points[i + 1], (target - walked) / segment));
                    // Leaves without advancing, because the next target may lie in the same
                    // segment.
                    break;
                }
                ++i;
                walked += segment;
            }
        }
        result.push_back(m_points.back());
        return result;
    }

private:
    std::vector<Coordinate> m_points;
    std::vector<double> m_segments;
    double m_length = 0.0;
};

double pathSimilarity(const PathProfile &session, const std::vector<RoutePoint> &routePoints)
{
    if (session.points().empty() || routePoints.empty())
        return 0.0;
    const PathProfile route(routePointsToLatLng(routePoints));
    const double a = session.length();
    const double b = route.length();
    // Guards the ratio against division by zero and skips paths that never leave one spot.
    if (a == 0.0 || b == 0.0)
        return 0.0;
    const double ratio = std::min(a, b) / std::max(a, b);
    const double lengthScore = lengthWeight * ratio;
    // Such a score is below 0.3 * 0.75 = 0.225, so it can never match; the costlier steps are
    // spared.
    if (ratio < minimumLengthRatio)
        return lengthScore;
    const double startScore = pointSimilarity(session.points().front(), route.points().front());
    const double endScore = pointSimilarity(session.points().back(), route.points().back());
    // Scores of 1.0 and 0.6 give 0.8 * 0.5 = 0.4.
    if (startScore < minimumEndSimilarity || endScore < minimumEndSimilarity)
        return (startScore + endScore) / 2 * endsOnlyWeight;
    const std::vector<Coordinate> sessionSamples = session.resampled();
    const std::vector<Coordinate> routeSamples = route.resampled();
    double sum = 0.0;
    for (std::size_t i = 0; i < sessionSamples.size() && i < routeSamples.size(); ++i)
        sum += pointSimilarity(sessionSamples[i], routeSamples[i]);
    // A length ratio of 0.9 and a mean sample score of 0.8 give 0.27 + 0.56 = 0.83.
    return lengthScore + pathWeight * (sum / static_cast<double>(sessionSamples.size()));
}

std::vector<SavedRoute> ofSport(std::vector<SavedRoute> routes, const QString &sportType)
{
    std::erase_if(routes,
                  [&sportType](const SavedRoute &route) { return route.sportType != sportType; });
    return routes;
}

/// The best same-sport route by path similarity. Points are read for a batch of routes at a
/// time; the routes are still compared one after another in their order.
QCoro::Task<std::optional<RouteMatch>> bestSimilarRoute(std::vector<SavedRoute> candidates,
                                                        samplestore::RoutePointStore pointStore,
                                                        std::vector<Coordinate> positions)
{
    // The coroutine takes its arguments by value, so candidates and this profile stay alive across
    // every suspension below.
    const PathProfile session(std::move(positions));
    std::optional<RouteMatch> best;
    double bestScore = 0.0;
    for (std::size_t first = 0; first < candidates.size(); first += routesPerRead) {
        const std::size_t end = std::min(candidates.size(), first + routesPerRead);
        std::vector<QString> ids;
        for (std::size_t i = first; i < end; ++i)
            ids.push_back(candidates[i].id);
        const auto pointsById = co_await pointStore.getRoutePointsOf(std::move(ids));
        for (std::size_t i = first; i < end; ++i) {
            const SavedRoute &route = candidates[i];
            const auto points = pointsById.find(route.id);
            // A route without stored points is logged and passed over, and does not end the
            // search.
            if (points == pointsById.end()) {
                logging::getLogger().warning(
                    QStringLiteral("Route %1 has no points in DuckDB, skipping").arg(route.id));
                continue;
            }
            const double score = pathSimilarity(session, points->second);
            // The strict comparison lets the earlier candidate win a tie, so the order of the
            // candidate list decides between equals.
            if (score > bestScore && score >= minimumRouteSimilarity) {
                best.emplace(route.id, route.name, score);
                bestScore = score;
            }
        }
    }
    co_return best;
}

} // namespace

double pointSimilarity(const Coordinate &a, const Coordinate &b)
{
    // 50 m apart gives 0.75; the clamp keeps distances beyond 200 m from going negative.
    return std::clamp(1.0 - pointDistanceMeters(a, b) / similarityRangeMeters, 0.0, 1.0);
}

std::vector<Coordinate> resamplePath(const std::vector<Coordinate> &points)
{
    return PathProfile(points).resampled();
}

double routePointsSimilarity(const std::vector<Coordinate> &sessionPositions,
                             const std::vector<RoutePoint> &routePoints)
{
    return pathSimilarity(PathProfile(sessionPositions), routePoints);
}

// The database is held by reference across suspensions and must outlive the task. The sample store
// is shared, so the coroutine keeps it alive itself.
QCoro::Task<std::optional<RouteMatch>>
matchSessionToRoutes(database::TavroloDatabase &database,
                     std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                     const training::TrainingSession &session)
{
    // Copied before the first suspension: the caller's session may be gone after it.
    const QString id = session.id();
    const QString sportType = session.type();
    auto &log = logging::getLogger();
    if (!sessionHasGpsData(session)) {
        log.debug(QStringLiteral("Session %1 has no GPS data, skipping route matching").arg(id));
        co_return std::nullopt;
    }
    std::vector<Coordinate> positions = sessionPositions(session);
    // Most saves meet no saved route at all: one read settles it, before the track is hashed.
    std::vector<SavedRoute> routes = co_await getAllSavedRoutes(database);
    if (routes.empty()) {
        logging::getLogger().debug(
            QStringLiteral("No saved routes exist, skipping route matching"));
        co_return std::nullopt;
    }
    // Hashes the copied positions and not the session, which may no longer exist after the read
    // above.
    const QString hash = generateRouteHashFromPoints(positions);
    if (hash.isEmpty()) {
        logging::getLogger().debug(
            QStringLiteral("Session %1 generated empty hash, skipping route matching").arg(id));
        co_return std::nullopt;
    }
    // Must come before the sport filter, because a hash match counts for any sport.
    if (const auto route = co_await getSavedRouteByHash(database, hash)) {
        logging::getLogger().info(
            QStringLiteral("Session %1 matched route %2 by hash").arg(id, route->id));
        RouteMatch byHash{route->id, route->name, 1.0};
        co_return byHash;
    }
    routes = ofSport(std::move(routes), sportType);
    if (routes.empty()) {
        logging::getLogger().debug(
            QStringLiteral("No routes found for sport type %1").arg(sportType));
        co_return std::nullopt;
    }
    samplestore::RoutePointStore pointStore(std::move(sampleStore));
    const std::optional<RouteMatch> best =
        co_await bestSimilarRoute(std::move(routes), std::move(pointStore), std::move(positions));
    if (!best)
        logging::getLogger().debug(QStringLiteral("Session %1 did not match any routes").arg(id));
    else
        logging::getLogger().info(QStringLiteral("Session %1 matched route %2 with similarity %3")
                                      .arg(id, best->routeId, twoDecimals(best->similarity)));
    co_return best;
}

} // namespace tavrolo::routes
