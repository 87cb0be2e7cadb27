#include "features/training/climbs/climb_detection.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <deque>

namespace tavrolo::climbs {

namespace {

/// A fall of more than this below the highest point so far ends a climb.
constexpr double endingDropMeters = 10.0;
constexpr double minimumGainMeters = 300.0;
constexpr double minimumGradePercent = 3.0;
constexpr double millisecondsPerHour = 3'600'000.0;

std::vector<ClimbPoint> usablePoints(std::span<const ClimbPoint> points)
{
    std::vector<ClimbPoint> usable;
    usable.reserve(points.size());
    for (const auto &point : points) {
        if (std::isfinite(point.distance) && std::isfinite(point.elevation)) {
            usable.push_back(point);
        }
    }
    const auto byTime = [](const ClimbPoint &a, const ClimbPoint &b) { return a.time < b.time; };
    if (!std::is_sorted(usable.begin(), usable.end(), byTime)) {
        std::stable_sort(usable.begin(), usable.end(), byTime);
    }
    return usable;
}

/// For every start i, the first later point that lies more than the ending drop below the
/// highest point of [i, that point); the profile's size when none does.
///
/// Point j ends the scan from i exactly when some point in [i, j) lies more than the drop
/// above it, that is when i <= the nearest earlier such point of j. That nearest point is
/// found on a stack of strictly falling elevations by binary search, and the first ending
/// point of every start is then a suffix minimum, so the ends never move back. O(n log n)
/// instead of a scan per start.
std::vector<std::size_t> scanEnds(std::span<const ClimbPoint> points)
{
    const std::size_t n = points.size();
    std::vector<std::size_t> firstEnderFrom(n + 1, n);
    std::vector<std::size_t> falling;
    for (std::size_t j = 0; j < n; ++j) {
        const double above = points[j].elevation + endingDropMeters;
        // falling holds elevations in strictly decreasing order from bottom to top.
        const auto it = std::partition_point(falling.begin(), falling.end(), [&](std::size_t k) {
            return points[k].elevation > above;
        });
        if (it != falling.begin()) {
            const std::size_t nearest = *(it - 1);
            firstEnderFrom[nearest] = std::min(firstEnderFrom[nearest], j);
        }
        while (!falling.empty() && points[falling.back()].elevation <= points[j].elevation) {
            falling.pop_back();
        }
        falling.push_back(j);
    }
    for (std::size_t i = n; i-- > 0;) {
        firstEnderFrom[i] = std::min(firstEnderFrom[i], firstEnderFrom[i + 1]);
    }
    firstEnderFrom.pop_back();
    return firstEnderFrom;
}

ClimbCategory categoryOf(double score)
{
    if (score > 16) {
        return ClimbCategory::Hc;
    }
    if (score > 8) {
        return ClimbCategory::Cat1;
    }
    if (score > 4) {
        return ClimbCategory::Cat2;
    }
    if (score > 2) {
        return ClimbCategory::Cat3;
    }
    return ClimbCategory::Cat4;
}

std::optional<DetectedClimb> climbBetween(const ClimbPoint &start, const ClimbPoint &peak)
{
    const double distance = peak.distance - start.distance;
    const double gain = peak.elevation - start.elevation;
    const double grade = distance > 0 ? gain / distance * 100.0 : 0.0;
    if (distance <= 0 || gain < minimumGainMeters || grade < minimumGradePercent) {
        return std::nullopt;
    }
    DetectedClimb climb;
    climb.distance = distance;
    climb.elevationGain = gain;
    climb.averageGrade = grade;
    climb.category = categoryOf(gain * gain / (distance * 10.0));
    climb.duration = peak.time.difference(start.time);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(climb.duration).count();
    const double hours = static_cast<double>(milliseconds) / millisecondsPerHour;
    if (hours > 0) {
        climb.ascentRate = gain / hours;
    }
    return climb;
}

} // namespace

std::vector<DetectedClimb> detectClimbs(std::span<const ClimbPoint> points)
{
    std::vector<DetectedClimb> climbs;
    const std::vector<ClimbPoint> usable = usablePoints(points);
    const std::size_t n = usable.size();
    if (n < 2) {
        return climbs;
    }
    const std::vector<std::size_t> ends = scanEnds(usable);
    // Both ends of the scanned window [i, ends[i]) only move forward, so the highest point of
    // each window comes from a sliding-window maximum: indices of non-increasing elevation,
    // the earliest of equal ones in front.
    std::deque<std::size_t> window;
    std::size_t filled = 0;
    std::size_t i = 0;
    while (i + 1 < n) {
        for (; filled < ends[i]; ++filled) {
            while (!window.empty() && usable[window.back()].elevation < usable[filled].elevation) {
                window.pop_back();
            }
            window.push_back(filled);
        }
        while (window.front() < i) {
            window.pop_front();
        }
        const std::size_t peak = window.front();
        if (peak == i) {
            ++i;
            continue;
        }
        if (auto climb = climbBetween(usable[i], usable[peak])) {
            climbs.push_back(*climb);
        }
        i = peak;
    }
    return climbs;
}

} // namespace tavrolo::climbs
