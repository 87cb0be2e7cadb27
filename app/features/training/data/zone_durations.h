#pragma once

#include "common/date_time.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/model/time_series.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::training {

/// The zone with the smallest lower bound; of equal bounds the later one. Zones not empty.
[[nodiscard]] const HeartRateZone &lowestBoundaryZone(std::span<const HeartRateZone> zones);
/// The zone with the largest upper bound; of equal bounds the later one. Zones not empty.
[[nodiscard]] const HeartRateZone &highestBoundaryZone(std::span<const HeartRateZone> zones);
/// As lowestBoundaryZone; a NaN bound lets the later zone win as well.
[[nodiscard]] const PaceZone &lowestBoundaryPaceZone(std::span<const PaceZone> zones);
[[nodiscard]] const PaceZone &highestBoundaryPaceZone(std::span<const PaceZone> zones);

/// The zone a heart rate counts to: the lowest zone below its bound, the highest above its
/// bound, else the first zone that holds it (bounds inclusive); none when no zone holds it.
[[nodiscard]] std::optional<std::size_t> heartRateZoneIndex(std::span<const HeartRateZone> zones,
                                                            double heartRate);
/// The zone a pace (seconds per kilometre or mile) counts to, compared in minutes.
[[nodiscard]] std::optional<std::size_t> paceZoneIndex(std::span<const PaceZone> zones,
                                                       double paceSeconds);

/// Time per zone: each interval between consecutive samples (in ascending time) goes to the
/// zone of the earlier sample's value; the last sample adds nothing.
template<typename V, typename ZoneOf>
[[nodiscard]] std::vector<common::Microseconds>
accumulateZoneTimes(const TimeSeries<V> &series, std::size_t zoneCount, ZoneOf zoneOf)
{
    std::vector<common::Microseconds> durations(zoneCount, common::Microseconds{0});
    std::vector<std::size_t> order(series.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const auto micros = series.micros();
    if (!series.isAscending()) {
        std::stable_sort(order.begin(), order.end(), [&micros](std::size_t a, std::size_t b) {
            return micros[a] < micros[b];
        });
    }
    for (std::size_t k = 1; k < order.size(); ++k) {
        const std::optional<std::size_t> zone =
            zoneOf(static_cast<double>(series.valueAt(order[k - 1])));
        if (zone && *zone < zoneCount) {
            durations[*zone] += common::Microseconds{micros[order[k]] - micros[order[k - 1]]};
        }
    }
    return durations;
}

/// Whole seconds spent in each heart-rate zone, in zone order.
[[nodiscard]] std::vector<std::int64_t>
calculateHrZoneDurations(const IntSeries &samples, std::span<const HeartRateZone> zones);
/// Whole seconds in each pace zone; the paces come from the speed samples (m/s), per mile
/// when `miles` is set.
[[nodiscard]] std::vector<std::int64_t> calculatePaceZoneDurations(const RealSeries &speedSamples,
                                                                   std::span<const PaceZone> zones,
                                                                   bool miles);
/// Whole seconds in each power zone; zone bounds are percentages of the FTP.
[[nodiscard]] std::vector<std::int64_t> calculatePowerZoneDurations(
    const RealSeries &samples, std::span<const PowerZone> zones, std::int64_t ftp);

} // namespace tavrolo::training
