/*
 * Derives a repeatable text key from a track, so that equal paths can be found by lookup. The
 * public overloads reduce their input to plain coordinates and meet in hashPositions, which picks
 * the form by point count: nothing, a readable key, or a digest. Long tracks are first thinned by
 * simplifyRoute, and hashKeyPoints then rounds, joins and digests what is left.
 */
#include "features/routes/route_hash.h"

#include "features/routes/route_geometry.h"
#include "features/training/model/training_session.h"

#include <QCryptographicHash>
#include <QStringList>

#include <cmath>
#include <utility>

namespace tavrolo::routes {
namespace {

constexpr std::size_t minimumDigestPositions = 10;
constexpr std::size_t maximumUnsimplifiedPositions = 50;
constexpr double simplificationToleranceDegrees = 0.0001;
constexpr double lengthBucketMeters = 50.0;
constexpr int digestLength = 16;

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString coordinateText(const Coordinate &point, int decimals)
{
    return fixed(point.latitude, decimals) + u',' + fixed(point.longitude, decimals);
}

// Needs at least one position, since it reads front and back; hashPositions returns early for an
// empty list.
QString simpleHash(const std::vector<Coordinate> &positions)
{
    return coordinateText(positions.front(), 4) + u'|' + coordinateText(positions.back(), 4) + u'|'
           + fixed(routeLengthMeters(positions), 1);
}

/// Distance of p from the line through a and b, in degrees; NaN when a equals b.
double lineDistance(const Coordinate &a, const Coordinate &b, const Coordinate &p)
{
    // Coefficients of the line through a and b; the numerator below is zero for a point on that
    // line.
    const double dy = b.latitude - a.latitude;
    const double dx = a.longitude - b.longitude;
    const double numerator = std::abs(dy * p.longitude + dx * p.latitude
                                      + (b.longitude * a.latitude - a.longitude * b.latitude));
    return numerator / std::sqrt(dy * dy + dx * dx);
}

QString hashPositions(const std::vector<Coordinate> &positions)
{
    if (positions.empty())
        return {};
    if (positions.size() < minimumDigestPositions)
        return simpleHash(positions);
    // Exactly 50 positions are still used as they are. The length passed on is that of the full
    // track, as thinning would shorten it.
    const std::vector<Coordinate> keyPoints =
        positions.size() > maximumUnsimplifiedPositions ? simplifyRoute(positions) : positions;
    return hashKeyPoints(keyPoints, routeLengthMeters(positions));
}

} // namespace

std::vector<Coordinate> simplifyRoute(const std::vector<Coordinate> &points)
{
    if (points.size() <= 2)
        return points;
    // The split points of the recursive definition, found with a stack of index ranges.
    std::vector<bool> kept(points.size(), false);
    kept.front() = true;
    kept.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, points.size() - 1}};
    while (!ranges.empty()) {
        // The pair is copied out, so popping the stack does not invalidate first and last.
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        double largest = 0.0;
        std::size_t index = 0;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double distance = lineDistance(points[first], points[last], points[i]);
            // A NaN distance compares false, so a range whose two ends coincide is not split and
            // keeps just those ends.
            if (distance > largest) {
                largest = distance;
                index = i;
            }
        }
        // A largest value above the tolerance means index was set strictly between first and last.
        // Both new ranges are therefore shorter than the old one, and the loop ends.
        if (largest > simplificationToleranceDegrees) {
            kept[index] = true;
            ranges.emplace_back(first, index);
            ranges.emplace_back(index, last);
        }
    }
    std::vector<Coordinate> result;
    // Walking the flags restores track order, whatever order the stack handled the ranges in.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (kept[i])
            result.push_back(points[i]);
    }
    return result;
}

QString hashKeyPoints(const std::vector<Coordinate> &keyPoints, double routeLength)
{
    if (keyPoints.empty())
        return {};
    // 1234 m gives 24.68, rounds to 25 and becomes 1250; lengths from 1225 up to just under 1275
    // share that step.
    const long long bucket =
        std::llround(routeLength / lengthBucketMeters) * static_cast<long long>(lengthBucketMeters);
    QStringList interior;
    for (std::size_t i = 1; i + 1 < keyPoints.size(); ++i)
        interior.append(coordinateText(keyPoints[i], 3));
    // Rounding, separators and order are all part of the hash: changing one of them gives
    // different hashes, and routes stored under the old ones are no longer found.
    const QString key = QString::number(bucket) + u'|' + coordinateText(keyPoints.front(), 4) + u'|'
                        + coordinateText(keyPoints.back(), 4) + u'|' + interior.join(u'|');
    const QByteArray digest =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest.left(digestLength));
}

QString generateRouteHash(const training::TrainingSession &session)
{
    if (!sessionHasGpsData(session))
        return {};
    return hashPositions(sessionPositions(session));
}

QString generateRouteHashFromPoints(const std::vector<Coordinate> &points)
{
    return hashPositions(points);
}

QString generateRouteHashFromPoints(const std::vector<RoutePointInput> &points)
{
    std::vector<Coordinate> positions;
    positions.reserve(points.size());
    for (const RoutePointInput &point : points)
        positions.push_back({point.latitude, point.longitude});
    return hashPositions(positions);
}

} // namespace tavrolo::routes
