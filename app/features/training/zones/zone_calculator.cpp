/*
 * Computes seconds per zone from JSON samples. Each sample is checked and parsed, its value is
 * converted to the unit in which the zones are stated, and ZoneDistribution then sorts the samples
 * and shares out the time. The three public calculations differ only in the accepted number kind
 * and the conversion, apart from the FTP check for power.
 */
#include "features/training/zones/zone_calculator.h"

#include "features/training/zones/zone_distribution.h"
#include "features/training/zones/zone_series.h"

#include <cmath>
#include <optional>

namespace tavrolo::zones {

namespace {

// Epoch milliseconds beyond this are out of the date-time range (±100,000,000 days).
constexpr qint64 maxEpochMillis = 8'640'000'000'000'000;

// Integer accepts only JSON integers, so a heart rate written as 150.0 is left out; Number accepts
// both forms.
enum class ValueKind { Integer, Number };

// Gives nothing for a sample of the wrong shape instead of throwing. The type checks must come
// before the reads below, since get_ref throws when the stored type differs.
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

// A sample that cannot be read vanishes, so the interval before it stretches to the next readable
// one: with samples at 0, 10 and 20 s and the middle one unreadable, the first counts for 20 s. A
// sample converted to NaN stays in the list, so there the first counts for 10 s and the rest for
// no zone.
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
    // The same boundaries serve both calls, which gives one entry per zone in list order, zeros
    // included.
    return ZoneDistribution::toSecondsList(ZoneDistribution::compute(read, boundaries), boundaries);
}

} // namespace

// The date-time reading goes first, so text that tryParse accepts is never taken as milliseconds.
common::Result<common::DateTime, QString> parseZoneTimestamp(const QString &text)
{
    if (const std::optional<common::DateTime> parsed = common::DateTime::tryParse(text)) {
        return *parsed;
    }
    bool isInteger = false;
    // Text that is not a decimal integer or overflows 64 bits clears the flag. The range check
    // then covers both signs, as times before 1970 are negative.
    const qint64 millis = text.toLongLong(&isInteger);
    if (isInteger && millis >= -maxEpochMillis && millis <= maxEpochMillis) {
        return common::DateTime::fromMillisecondsSinceEpoch(millis);
    }
    return common::Failure{QStringLiteral("Invalid timestamp format: ") + text};
}

std::vector<std::int64_t> calculateHrZoneDurations(std::span<const ZoneInputSample> samples,
                                                   std::span<const settings::HeartRateZone> zones)
{
    return zoneSeconds(samples, zones, ValueKind::Integer, [](double hr) { return hr; });
}

// Speeds become paces before they are compared, so a higher speed gives a lower value: 4 m/s is
// about 4.17 minutes per kilometre.
std::vector<std::int64_t> calculatePaceZoneDurations(std::span<const ZoneInputSample> samples,
                                                     std::span<const settings::PaceZone> zones,
                                                     bool useMiles)
{
    return zoneSeconds(samples, zones, ValueKind::Number, [useMiles](double speed) {
        return paceMinutesOfSpeed(speed, useMiles);
    });
}

std::vector<std::int64_t> calculatePowerZoneDurations(std::span<const ZoneInputSample> samples,
                                                      std::span<const settings::PowerZone> zones,
                                                      std::int64_t ftp)
{
    // Keeps percentOfFtp from dividing by zero, and still returns one entry per zone as the normal
    // path does.
    if (ftp <= 0) {
        return std::vector<std::int64_t>(zones.size(), 0);
    }
    return zoneSeconds(samples, zones, ValueKind::Number, [ftp](double watts) {
        return percentOfFtp(watts, ftp);
    });
}

} // namespace tavrolo::zones
