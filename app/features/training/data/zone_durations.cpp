/*
 * Assigns samples to heart rate, pace and power zones and adds up the time spent in each. The
 * three calculate functions give accumulateZoneTimes a callback that maps a sample value to a zone
 * index, or to nothing when the time should count nowhere, and then cut the totals to whole
 * seconds. Heart rate and pace put values beyond the outer bounds into the outermost zones; power
 * does not. The outermost zones are found by comparing bounds, not by position, and the results
 * are indices into the caller's span.
 */
#include "features/training/data/zone_durations.h"

#include "features/training/model/number_list.h"
#include "features/training/model/training_units.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training {

namespace {

// "Later wins on equal bounds": keep the candidate unless the current one beats it strictly;
// a NaN comparison is false, so the later zone wins there too.
template<typename Zone, typename Better>
const Zone &pickZone(std::span<const Zone> zones, Better isStrictlyBetter)
{
    // front() needs at least one zone, so the index functions return early on an empty span. The
    // result points into the caller's span and is valid only as long as those zones are.
    const Zone *chosen = &zones.front();
    for (const Zone &zone : zones.subspan(1)) {
        if (!isStrictlyBetter(*chosen, zone)) {
            chosen = &zone;
        }
    }
    return *chosen;
}

template<typename Zone>
std::size_t indexIn(std::span<const Zone> zones, const Zone &zone)
{
    // Works by address, so the zone must be an element of this very span; a copy of it would give
    // a meaningless distance.
    return static_cast<std::size_t>(&zone - zones.data());
}

std::vector<std::int64_t> toWholeSeconds(const std::vector<common::Microseconds> &durations)
{
    std::vector<std::int64_t> seconds;
    seconds.reserve(durations.size());
    for (const common::Microseconds duration : durations) {
        // The cut happens once per zone, after summing, so fractions of single intervals still add
        // up: two intervals of 1.6 s give 3, not 2.
        seconds.push_back(duration.count() / 1'000'000);
    }
    return seconds;
}

} // namespace

const HeartRateZone &lowestBoundaryZone(std::span<const HeartRateZone> zones)
{
    return pickZone(zones, [](const HeartRateZone &current, const HeartRateZone &candidate) {
        return current.lowerBound < candidate.lowerBound;
    });
}

const HeartRateZone &highestBoundaryZone(std::span<const HeartRateZone> zones)
{
    return pickZone(zones, [](const HeartRateZone &current, const HeartRateZone &candidate) {
        return current.upperBound > candidate.upperBound;
    });
}

const PaceZone &lowestBoundaryPaceZone(std::span<const PaceZone> zones)
{
    return pickZone(zones, [](const PaceZone &current, const PaceZone &candidate) {
        return current.lowerBound < candidate.lowerBound;
    });
}

const PaceZone &highestBoundaryPaceZone(std::span<const PaceZone> zones)
{
    return pickZone(zones, [](const PaceZone &current, const PaceZone &candidate) {
        return current.upperBound > candidate.upperBound;
    });
}

std::optional<std::size_t> heartRateZoneIndex(std::span<const HeartRateZone> zones,
                                              double heartRate)
{
    if (zones.empty()) {
        return std::nullopt;
    }
    const HeartRateZone &lowest = lowestBoundaryZone(zones);
    const HeartRateZone &highest = highestBoundaryZone(zones);
    // A heart rate exactly on an outer bound is not caught by these strict checks; it goes to the
    // search below, where the first zone in span order that holds it wins.
    if (heartRate < static_cast<double>(lowest.lowerBound)) {
        return indexIn(zones, lowest);
    }
    if (heartRate > static_cast<double>(highest.upperBound)) {
        return indexIn(zones, highest);
    }
    // A bound shared by two zones counts to the earlier one in the span. A value in a gap matches
    // none: with zones 100 to 120 and 121 to 140, 120.5 yields no index. NaN fails each comparison
    // and ends there too.
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (static_cast<double>(zones[i].lowerBound) <= heartRate
            && heartRate <= static_cast<double>(zones[i].upperBound)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> paceZoneIndex(std::span<const PaceZone> zones, double paceSeconds)
{
    if (zones.empty()) {
        return std::nullopt;
    }
    // Pace bounds are in minutes while the argument is in seconds, so 330 s is compared as 5.5.
    const double minutes = paceSeconds / 60.0;
    const PaceZone &lowest = lowestBoundaryPaceZone(zones);
    const PaceZone &highest = highestBoundaryPaceZone(zones);
    // Unlike the heart rate checks, these include the bound itself, so a pace exactly on it takes
    // the outermost zone even if an earlier zone in the span also holds it.
    if (minutes <= lowest.lowerBound) {
        return indexIn(zones, lowest);
    }
    if (minutes >= highest.upperBound) {
        return indexIn(zones, highest);
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // The bounds of a zone may come in either order; in this test 6.0 to 5.0 holds the same
        // paces as 5.0 to 6.0.
        const double low = std::min(zones[i].lowerBound, zones[i].upperBound);
        const double high = std::max(zones[i].lowerBound, zones[i].upperBound);
        if (low <= minutes && minutes <= high) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<std::int64_t> calculateHrZoneDurations(const IntSeries &samples,
                                                   std::span<const HeartRateZone> zones)
{
    return toWholeSeconds(accumulateZoneTimes(
        samples, zones.size(), [zones](double hr) { return heartRateZoneIndex(zones, hr); }));
}

std::vector<std::int64_t> calculatePaceZoneDurations(const RealSeries &speedSamples,
                                                     std::span<const PaceZone> zones,
                                                     bool miles)
{
    return toWholeSeconds(
        accumulateZoneTimes(speedSamples, zones.size(), [zones, miles](double speed) {
            // The conversion to miles comes before the lookup, so zone bounds must already be in
            // the unit that `miles` selects.
            const double pace = calculatePaceFromSpeed(speed);
            return paceZoneIndex(zones, miles ? paceToPerMile(pace) : pace);
        }));
}

std::vector<std::int64_t> calculatePowerZoneDurations(const RealSeries &samples,
                                                      std::span<const PowerZone> zones,
                                                      std::int64_t ftp)
{
    return toWholeSeconds(accumulateZoneTimes(samples, zones.size(), [zones, ftp](double watts) {
        // Without a positive FTP there is no percentage to compare, so no sample finds a zone and
        // the totals stay zero.
        if (ftp <= 0) {
            return std::optional<std::size_t>();
        }
        // 200 W at an FTP of 250 is 80 percent. A percentage in a gap or beyond the outer bounds
        // counts to no zone, so the totals can add up to less than the session's length.
        const double percent = watts / static_cast<double>(ftp) * 100.0;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            if (zones[i].lowerBound <= percent && percent <= zones[i].upperBound) {
                return std::optional<std::size_t>(i);
            }
        }
        return std::optional<std::size_t>();
    }));
}

} // namespace tavrolo::training
