/*
 * Walks heart-rate samples in time order and keeps a running total of minutes per zone, writing
 * those totals out as chart points at intervals. ZoneClassifier decides which zone an interval
 * counts for, using the interval's earlier sample. All zones get their points at the same moments,
 * so their lines share one time axis.
 */
#include "features/training/zones/hr_zone_time_calculator.h"

#include "features/training/zones/zone_distribution.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace tavrolo::zones {

namespace {

constexpr std::chrono::seconds pointSpacing{30};

std::int64_t wholeSeconds(common::Microseconds duration)
{
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

} // namespace

CumulativeZoneTimeData
HRZoneTimeCalculator::accumulate(const training::IntSeries &heartRates,
                                 std::span<const settings::HeartRateZone> zones,
                                 const common::DateTime &fallbackStart)
{
    CumulativeZoneTimeData data;
    data.zones.assign(zones.begin(), zones.end());
    data.startTime = fallbackStart;
    if (heartRates.isEmpty() || zones.empty()) {
        return data;
    }
    std::vector<ZoneBoundary> boundaries;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        boundaries.push_back({static_cast<int>(i),
                              static_cast<double>(zones[i].lowerBound),
                              static_cast<double>(zones[i].upperBound)});
        // Every zone gets its list up front, because addPoints visits only the keys already in the
        // map; a zone never entered still gets a line of zeros.
        data.points[static_cast<int>(i)] = {};
    }
    // The classifier refers to the boundaries without copying them, so the vector must be complete
    // by now and stay unchanged.
    const ZoneClassifier classifier(boundaries);
    std::vector<double> totals(zones.size(), 0.0);

    // Sorts positions instead of samples, which leaves the series untouched. The stable sort keeps
    // samples with equal times in their recorded order.
    std::vector<std::size_t> order(heartRates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto micros = heartRates.micros();
    std::stable_sort(order.begin(), order.end(), [&micros](std::size_t a, std::size_t b) {
        return micros[a] < micros[b];
    });

    auto addPoints = [&data, &totals](const common::DateTime &time) {
        for (auto &[zone, points] : data.points) {
            points.push_back({time, totals[static_cast<std::size_t>(zone)]});
        }
    };

    data.startTime = heartRates.timeAt(order.front());
    common::DateTime lastEmitted = data.startTime;
    addPoints(lastEmitted);
    // With a single sample this loop does not run, and the result is one point of 0 minutes per
    // zone.
    for (std::size_t k = 1; k < order.size(); ++k) {
        const common::DateTime previous = heartRates.timeAt(order[k - 1]);
        const common::DateTime current = heartRates.timeAt(order[k]);
        const auto zone = classifier.zoneOf(static_cast<double>(heartRates.valueAt(order[k - 1])));
        // A value in a gap between zones adds to no total, though time moves on and points are
        // still written.
        if (zone) {
            totals[static_cast<std::size_t>(*zone)] +=
                static_cast<double>(wholeSeconds(current.difference(previous))) / 60.0;
        }
        const bool isLast = k + 1 == order.size();
        // With samples every 20 s, points come at 0, 40 and 80 s: at 20 s too little time has
        // passed, and the wait restarts at each point. The last sample is written regardless, so
        // the lines reach the end of the session.
        if (wholeSeconds(current.difference(lastEmitted)) >= pointSpacing.count() || isLast) {
            addPoints(current);
            lastEmitted = current;
        }
    }
    return data;
}

} // namespace tavrolo::zones
