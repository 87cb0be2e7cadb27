#pragma once

#include "common/date_time.h"
#include "features/settings/athlete_settings.h"
#include "features/training/model/time_series.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavrolo::zones {

// Time in zones of a session's sample series: every interval between consecutive samples (in
// ascending time) counts for the zone of its earlier value, as ZoneClassifier places it;
// the last sample adds nothing. One entry per zone, in zone order.

/// Heart rates in beats per minute.
[[nodiscard]] std::vector<common::Microseconds>
heartRateZoneTimes(const training::IntSeries &heartRates,
                   std::span<const settings::HeartRateZone> zones);
/// Paces in seconds per kilometre (per mile for zones in minutes per mile); a pace of 0 or
/// less (standing still) counts for no zone.
[[nodiscard]] std::vector<common::Microseconds>
paceZoneTimes(const training::RealSeries &paces, std::span<const settings::PaceZone> zones);

/// Whole seconds per heart-rate zone.
[[nodiscard]] std::vector<std::int64_t>
heartRateZoneSeconds(const training::IntSeries &heartRates,
                     std::span<const settings::HeartRateZone> zones);
/// Whole seconds per pace zone from speeds in metres per second; the zones are per mile when
/// `useMiles` is set. A speed of 0 or less counts for no zone.
[[nodiscard]] std::vector<std::int64_t> paceZoneSecondsFromSpeeds(
    const training::RealSeries &speeds, std::span<const settings::PaceZone> zones, bool useMiles);
/// Whole seconds per power zone from watts; the zones are percent of `ftp`. An FTP of 0 or
/// less gives zeros.
[[nodiscard]] std::vector<std::int64_t> powerZoneSeconds(const training::RealSeries &watts,
                                                         std::span<const settings::PowerZone> zones,
                                                         std::int64_t ftp);

/// The value a pace zone compares: decimal minutes per kilometre (or per mile) of a speed in
/// metres per second; NaN (no zone) for a speed of 0 or less.
[[nodiscard]] double paceMinutesOfSpeed(double metresPerSecond, bool useMiles);
/// The value a power zone compares: percent of the FTP (which is above 0).
[[nodiscard]] double percentOfFtp(double watts, std::int64_t ftp);

} // namespace tavrolo::zones
