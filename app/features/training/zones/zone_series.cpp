/*
 * Computes time per zone directly from a session's sample series, without building a list of
 * ZoneSample. One shared template orders the samples, converts each value to the zones' unit and
 * adds every interval to the zone ZoneClassifier returns. The public functions supply the
 * conversion and choose between exact microseconds and whole seconds. The pace and percent
 * conversions are also used for the JSON samples, so both inputs are measured alike.
 */
#include "features/training/zones/zone_series.h"

#include "features/training/zones/zone_distribution.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>

namespace tavrolo::zones {

namespace {

constexpr double kilometresPerMile = 1.60934;
// NaN fails every comparison in ZoneClassifier::zoneOf, so an interval with this value counts for
// no zone while its neighbours keep their own length.
constexpr double noZone = std::numeric_limits<double>::quiet_NaN();

// `convert` gets the raw sample value and must return it in the unit of the zone bounds, or noZone
// to leave the interval out. Fewer than two samples make no interval, so all zones stay at zero.
template<typename V, typename Zone, typename Convert>
std::vector<common::Microseconds>
seriesZoneTimes(const training::TimeSeries<V> &series, std::span<const Zone> zones, Convert convert)
{
    std::vector<common::Microseconds> durations(zones.size(), common::Microseconds{0});
    if (zones.empty() || series.size() < 2) {
        return durations;
    }
    const std::vector<ZoneBoundary> boundaries = boundariesOf(zones);
    const ZoneClassifier classifier(boundaries);
    const auto micros = series.micros();
    std::vector<std::size_t> order(series.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A series already in order skips the sort. Otherwise positions are sorted, and stably, so
    // samples with equal times keep their recorded order.
    if (!series.isAscending()) {
        std::stable_sort(order.begin(), order.end(), [&micros](std::size_t a, std::size_t b) {
            return micros[a] < micros[b];
        });
    }
    for (std::size_t k = 1; k < order.size(); ++k) {
        const double value = convert(static_cast<double>(series.valueAt(order[k - 1])));
        if (const std::optional<int> zone = classifier.zoneOf(value)) {
            // The zone index can address the vector directly because boundariesOf numbers the
            // zones by their position.
            durations[static_cast<std::size_t>(*zone)] +=
                common::Microseconds{micros[order[k]] - micros[order[k - 1]]};
        }
    }
    return durations;
}

// Cuts each total toward zero once, after summing; the entries may therefore add up to slightly
// less than the session's time.
std::vector<std::int64_t> wholeSecondsOf(const std::vector<common::Microseconds> &durations)
{
    std::vector<std::int64_t> seconds;
    seconds.reserve(durations.size());
    for (const common::Microseconds duration : durations) {
        seconds.push_back(std::chrono::duration_cast<std::chrono::seconds>(duration).count());
    }
    return seconds;
}

} // namespace

// The test is written as "not above 0" so that NaN speeds also give no zone. For example, 2.5 m/s
// is 1000 / 2.5 / 60 = 6.67 minutes per kilometre, and times 1.60934 it is 10.73 minutes per mile.
double paceMinutesOfSpeed(double metresPerSecond, bool useMiles)
{
    // Standing still has no pace: as pace 0 it would count for the fastest zone.
    if (!(metresPerSecond > 0.0)) {
        return noZone;
    }
    const double minutesPerKilometre = 1000.0 / metresPerSecond / 60.0;
    return useMiles ? minutesPerKilometre * kilometresPerMile : minutesPerKilometre;
}

// 200 W at an FTP of 250 gives 80. There is no check here, so callers must rule out an FTP of 0
// first.
double percentOfFtp(double watts, std::int64_t ftp)
{
    return watts / static_cast<double>(ftp) * 100.0;
}

std::vector<common::Microseconds> heartRateZoneTimes(const training::IntSeries &heartRates,
                                                     std::span<const settings::HeartRateZone> zones)
{
    return seriesZoneTimes(heartRates, zones, [](double bpm) { return bpm; });
}

// The series holds seconds and the zones decimal minutes, so 330 s becomes 5.5. No distance unit
// is converted: the paces must already be per the same unit as the zones.
std::vector<common::Microseconds> paceZoneTimes(const training::RealSeries &paces,
                                                std::span<const settings::PaceZone> zones)
{
    return seriesZoneTimes(
        paces, zones, [](double seconds) { return seconds > 0.0 ? seconds / 60.0 : noZone; });
}

std::vector<std::int64_t> heartRateZoneSeconds(const training::IntSeries &heartRates,
                                               std::span<const settings::HeartRateZone> zones)
{
    return wholeSecondsOf(heartRateZoneTimes(heartRates, zones));
}

std::vector<std::int64_t> paceZoneSecondsFromSpeeds(const training::RealSeries &speeds,
                                                    std::span<const settings::PaceZone> zones,
                                                    bool useMiles)
{
    return wholeSecondsOf(seriesZoneTimes(
        speeds, zones, [useMiles](double speed) { return paceMinutesOfSpeed(speed, useMiles); }));
}

std::vector<std::int64_t> powerZoneSeconds(const training::RealSeries &watts,
                                           std::span<const settings::PowerZone> zones,
                                           std::int64_t ftp)
{
    // Must come before the conversion, which divides by the FTP.
    if (ftp <= 0) {
        return std::vector<std::int64_t>(zones.size(), 0);
    }
    return wholeSecondsOf(
        seriesZoneTimes(watts, zones, [ftp](double value) { return percentOfFtp(value, ftp); }));
}

} // namespace tavrolo::zones
