#include "features/training/zones/zone_calculator.h"

#include "features/training/zones/zone_distribution.h"

#include <cmath>
#include <limits>
#include <optional>

namespace tavrolo::zones {

namespace {

constexpr double kilometresPerMile = 1.60934;
// Epoch milliseconds beyond this are out of the date-time range (±100,000,000 days).
constexpr qint64 maxEpochMillis = 8'640'000'000'000'000;

enum class ValueKind { Integer, Number };

std::optional<ZoneSample> readSample(const ZoneInputSample &sample, ValueKind kind)
{
    if (!sample.is_object()) {
        return std::nullopt;
    }
    const auto time = sample.find("timestamp");
    const auto value = sample.find("value");
    if (time == sample.end() || !time->is_string() || value == sample.end()) {
        return std::nullopt;
    }
    const bool readable =
        kind == ValueKind::Integer ? value->is_number_integer() : value->is_number();
    if (!readable) {
        return std::nullopt;
    }
    const auto timestamp =
        parseZoneTimestamp(QString::fromStdString(time->get_ref<const std::string &>()));
    if (!timestamp) {
        return std::nullopt;
    }
    return ZoneSample{*timestamp, value->get<double>()};
}

template<typename Zone>
std::vector<ZoneBoundary> boundariesOf(std::span<const Zone> zones)
{
    std::vector<ZoneBoundary> boundaries;
    boundaries.reserve(zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        boundaries.push_back({static_cast<int>(i),
                              static_cast<double>(zones[i].lowerBound),
                              static_cast<double>(zones[i].upperBound)});
    }
    return boundaries;
}

template<typename Zone, typename Convert>
std::vector<std::int64_t> zoneSeconds(std::span<const ZoneInputSample> samples,
                                      std::span<const Zone> zones,
                                      ValueKind kind,
                                      Convert convert)
{
    const std::vector<ZoneBoundary> boundaries = boundariesOf(zones);
    std::vector<ZoneSample> read;
    read.reserve(samples.size());
    for (const ZoneInputSample &sample : samples) {
        if (std::optional<ZoneSample> parsed = readSample(sample, kind)) {
            parsed->value = convert(parsed->value);
            read.push_back(*parsed);
        }
    }
    return ZoneDistribution::toSecondsList(ZoneDistribution::compute(read, boundaries), boundaries);
}

} // namespace

common::Result<common::DateTime, QString> parseZoneTimestamp(const QString &text)
{
    if (const std::optional<common::DateTime> parsed = common::DateTime::tryParse(text)) {
        return *parsed;
    }
    bool isInteger = false;
    const qint64 millis = text.toLongLong(&isInteger);
    if (isInteger && millis >= -maxEpochMillis && millis <= maxEpochMillis) {
        return common::DateTime::fromMillisecondsSinceEpoch(millis);
    }
    return common::Failure{QStringLiteral("Invalid timestamp format: ") + text};
}

std::vector<std::int64_t> calculateHrZoneDurations(std::span<const ZoneInputSample> samples,
                                                   std::span<const training::HeartRateZone> zones)
{
    return zoneSeconds(samples, zones, ValueKind::Integer, [](double hr) { return hr; });
}

std::vector<std::int64_t> calculatePaceZoneDurations(std::span<const ZoneInputSample> samples,
                                                     std::span<const training::PaceZone> zones,
                                                     bool useMiles)
{
    return zoneSeconds(samples, zones, ValueKind::Number, [useMiles](double speed) {
        // Standing still has no pace: as pace 0 it would count for the fastest zone.
        if (!(speed > 0.0)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double minutesPerKilometre = 1000.0 / speed / 60.0;
        return useMiles ? minutesPerKilometre * kilometresPerMile : minutesPerKilometre;
    });
}

std::vector<std::int64_t> calculatePowerZoneDurations(std::span<const ZoneInputSample> samples,
                                                      std::span<const training::PowerZone> zones,
                                                      std::int64_t ftp)
{
    if (ftp <= 0) {
        return std::vector<std::int64_t>(zones.size(), 0);
    }
    return zoneSeconds(samples, zones, ValueKind::Number, [ftp](double watts) {
        return watts / static_cast<double>(ftp) * 100.0;
    });
}

} // namespace tavrolo::zones
