/*
 * Turns one exercise object into a training session that holds one sub-session, which in turn
 * holds one lap. The start time, the end worked out from start and duration, and the totals are
 * read once and passed to all three levels. Sample blocks, route points and heart rate zones go to
 * the lap, with samples and route placed in time relative to the start. Helpers report malformed
 * input by throwing, and the public entry point turns the exception into a failure result, so no
 * half-built session gets out.
 */
#include "features/training/polar_import/polar_exercise_parser.h"

#include "features/training/polar_import/polar_duration.h"
#include "features/training/polar_import/polar_json_reading.h"

#include <array>
#include <cmath>

namespace tavrolo::polar_import {

namespace {

using common::DateTime;
using common::Microseconds;
using training::IntSeries;
using training::LapOptions;
using training::RealSeries;

// The sample types kept and the lap series each fills; heart rate becomes whole beats, speed
// km/h becomes m/s, the others are kept as given.
struct SampleKind
{
    const char *type;
    RealSeries LapOptions::*series;
    double divisor;
};

// The types are text because they are compared with the text form of "sample_type". A speed of 36
// km/h is divided by 3.6 and stored as 10 m/s.
constexpr std::array<SampleKind, 5> kRealSampleKinds = {{
    {"1", &LapOptions::speedSamples, 3.6},
    {"2", &LapOptions::cadenceSamples, 1.0},
    {"3", &LapOptions::altitudeSamples, 1.0},
    {"4", &LapOptions::powerSamples, 1.0},
    {"10", &LapOptions::distanceSamples, 1.0},
}};
constexpr const char *kHeartRateSampleType = "0";

RealSeries scaled(const RealSeries &series, double divisor)
{
    if (divisor == 1.0)
        return series;
    RealSeries::Builder builder;
    for (std::size_t i = 0; i < series.size(); ++i)
        builder.insert(series.timeAt(i), series.valueAt(i) / divisor);
    return std::move(builder).build();
}

// The cast drops the fraction, so 72.9 becomes 72, and an entry that fails the range test is left
// out along with its time.
IntSeries truncated(const RealSeries &series)
{
    IntSeries::Builder builder;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const double value = series.valueAt(i);
        // Outside the integer range nothing sensible is left to store.
        if (std::isfinite(value) && std::abs(value) < 9e18)
            builder.insert(series.timeAt(i), static_cast<std::int64_t>(value));
    }
    return std::move(builder).build();
}

void fillSamples(LapOptions &lap, const nlohmann::ordered_json &samples, const DateTime &start)
{
    for (const auto &sample : samples) {
        // The text form lets the number 1 and the string "1" match the same kind. A block with no
        // matching kind is passed over before its data is read, so bad data there does not fail
        // the exercise.
        const QString type = textForm(member(sample, "sample_type"));
        if (type == QLatin1String(kHeartRateSampleType)) {
            lap.hrSamples = truncated(parseSampleSimple(sample, start));
            continue;
        }
        for (const auto &kind : kRealSampleKinds) {
            // A second block of the same type replaces the series of the first rather than adding
            // to it.
            if (type == QLatin1String(kind.type))
                lap.*kind.series = scaled(parseSampleSimple(sample, start), kind.divisor);
        }
    }
}

training::PositionSeries parseRoute(const nlohmann::ordered_json &route, const DateTime &start)
{
    training::PositionSeries::Builder builder;
    for (const auto &point : route) {
        // A point without "time" has an offset of zero and lands on the start; "PT1M30S" lands 90
        // seconds after it.
        const auto offset = parseDuration(optionalText(point, "time").value_or(QString()));
        const auto latitude = optionalNumber(point, "latitude");
        const auto longitude = optionalNumber(point, "longitude");
        if (!latitude || !longitude)
            throw JsonShapeError("a route point lacks \"latitude\" or \"longitude\"");
        builder.insert(start.add(offset), training::Coordinate{*latitude, *longitude});
    }
    return std::move(builder).build();
}

std::int64_t wholeSeconds(Microseconds duration)
{
    // Integer division drops the rest: 59,999,999 µs counts as 59 seconds.
    return duration.count() / 1'000'000;
}

// Shares are taken of the sum of the zones, not of the exercise's duration, so zones of 60 s and
// 180 s give 25 and 75 percent.
training::ZoneMap<double> zonePercentages(const training::ZoneMap<Microseconds> &zones)
{
    std::int64_t total = 0;
    for (const auto &[name, duration] : zones.entries())
        total += wholeSeconds(duration);
    // Without this return, zones that are all under a second would lead to a division by zero.
    if (total <= 0)
        return {};
    std::vector<training::ZoneMap<double>::Entry> entries;
    for (const auto &[name, duration] : zones.entries()) {
        entries.emplace_back(
            name, static_cast<double>(wholeSeconds(duration)) / static_cast<double>(total) * 100.0);
    }
    return training::ZoneMap<double>(std::move(entries));
}

// The name must match the one parseHeartRateZones builds. A zone that is not in the map gives no
// value, which differs from a zone with 0 seconds.
std::optional<std::int64_t> zoneSeconds(const training::ZoneMap<Microseconds> &zones, int zone)
{
    const auto duration = zones.value(QStringLiteral("zone_%1").arg(zone));
    return duration ? std::optional(wholeSeconds(*duration)) : std::nullopt;
}

struct ExerciseTotals
{
    double distance = 0.0;
    std::int64_t calories = 0;
    std::int64_t hrAverage = 0;
    std::int64_t hrMax = 0;
};

// The lap, the sub-session and the session all carry the exercise's totals.
void copyTotals(const ExerciseTotals &totals, common::PlainSessionSummary &summary)
{
    summary.totalDistance = totals.distance;
    summary.caloriesTotal = totals.calories;
    summary.hrAverage = totals.hrAverage;
    summary.hrMax = totals.hrMax;
}

void applyPolarValues(training::TrainingSessionOptions &options,
                      const nlohmann::ordered_json &exercise)
{
    const auto &load = member(exercise, "training_load_pro");
    // member() gives null for anything looked up in a non-object, so without this check a load of
    // the wrong type would pass as one with no values. A null load is accepted and leaves the load
    // fields below unset.
    if (!load.is_null() && !load.is_object())
        throw JsonShapeError("\"training_load_pro\" is not an object");
    options.polarCardioLoad = optionalNumber(load, "cardio-load");
    options.polarMuscleLoad = optionalNumber(load, "muscle-load");
    options.polarPerceivedLoad = optionalNumber(load, "perceived-load");
    options.polarCardioLoadInterpretation = optionalText(load, "cardio-load-interpretation");
    options.polarMuscleLoadInterpretation = optionalText(load, "muscle-load-interpretation");
    options.polarPerceivedLoadInterpretation = optionalText(load, "perceived-load-interpretation");
    options.userRpe = optionalText(load, "user-rpe");
    options.proteinPercentage = optionalInteger(exercise, "protein_percentage");
    options.fatPercentage = optionalInteger(exercise, "fat_percentage");
    options.carbsPercentage = optionalInteger(exercise, "carbohydrate_percentage");
    options.runningIndex = optionalInteger(exercise, "running-index");
}

training::TrainingSession buildSession(const nlohmann::ordered_json &exercise)
{
    const QString id = requiredText(exercise, "id");
    const QString startText = requiredText(exercise, "start_time");
    const auto start = DateTime::tryParse(startText);
    if (!start)
        throw JsonShapeError("\"start_time\" is not a date-time");
    const std::int64_t offsetMinutes = requiredInteger(exercise, "start_time_utc_offset");
    const auto duration = parseDuration(optionalText(exercise, "duration").value_or(QString()));
    // A missing duration reads as zero, so the end then equals the start.
    const DateTime end = start->add(duration);
    const QString sport = optionalText(exercise, "sport").value_or(QString());
    // Falls back to the plain sport when there is no detailed one. The lap keeps the plain sport,
    // while sub-session and session use this value.
    const QString type = optionalText(exercise, "detailed_sport_info").value_or(sport);

    const auto &heartRate = member(exercise, "heart_rate");
    if (!heartRate.is_null() && !heartRate.is_object())
        throw JsonShapeError("\"heart_rate\" is not an object");
    const ExerciseTotals totals{optionalNumber(exercise, "distance").value_or(0.0),
                                optionalInteger(exercise, "calories").value_or(0),
                                optionalInteger(heartRate, "average").value_or(0),
                                optionalInteger(heartRate, "maximum").value_or(0)};

    LapOptions lap;
    lap.sessionId = id;
    lap.subSessionId = id;
    lap.type = sport;
    copyTotals(totals, lap);
    // Samples must be present, though the array may be empty, while route and zones may be missing
    // altogether.
    fillSamples(lap, arrayMember(exercise, "samples", true), *start);
    lap.positionSamples = parseRoute(arrayMember(exercise, "route", false), *start);
    // Kept in a local because the zones are needed twice for the lap and again for the session's
    // five zone fields, after the lap options have been moved away.
    const auto zones = parseHeartRateZones(arrayMember(exercise, "heart_rate_zones", false));
    lap.hrDurationInZones = zones;
    lap.hrPercentageInZones = zonePercentages(zones);

    training::TrainingSubSessionOptions sub;
    sub.sessionId = id;
    sub.type = type;
    copyTotals(totals, sub);
    sub.primaryBenefit = QString();
    sub.laps = {training::Lap(id, *start, end, duration, std::move(lap))};

    training::TrainingSessionOptions options;
    // The relay gives minutes; the session keeps its offset in seconds.
    options.startTimeUtcOffset = offsetMinutes * 60;
    copyTotals(totals, options);
    options.deviceId = optionalText(exercise, "device_id");
    // No device is set without a "device" name, even when "device_id" is present.
    if (const auto device = optionalText(exercise, "device")) {
        options.device = training::Device(training::DeviceFields{
            .id = std::nullopt,
            .serialNumber = options.deviceId.value_or(QString()),
            .manufacturerId = std::nullopt,
            .manufacturer = QStringLiteral("Polar"),
            .product = *device,
            .deviceType = *device,
        });
    }
    applyPolarValues(options, exercise);
    options.hrZone1 = zoneSeconds(zones, 1);
    options.hrZone2 = zoneSeconds(zones, 2);
    options.hrZone3 = zoneSeconds(zones, 3);
    options.hrZone4 = zoneSeconds(zones, 4);
    options.hrZone5 = zoneSeconds(zones, 5);
    options.sessions = {training::TrainingSubSession(id, *start, end, duration, std::move(sub))};
    return training::TrainingSession(
        id, type, QStringLiteral("polar"), *start, *start, end, duration, std::move(options));
}

} // namespace

RealSeries parseSampleSimple(const nlohmann::ordered_json &sample, const DateTime &startTime)
{
    // A rate of zero or less would stack every value on one time.
    const std::int64_t rate = optionalInteger(sample, "recording_rate").value_or(1);
    const auto step = std::chrono::seconds(rate > 0 ? rate : 1);
    const auto data = optionalText(sample, "data");
    if (!data)
        throw JsonShapeError("a sample block lacks \"data\"");
    RealSeries::Builder builder;
    DateTime time = startTime;
    for (const auto piece : QStringView(*data).split(u',')) {
        bool isNumber = false;
        const double value = piece.trimmed().toDouble(&isNumber);
        // A gap in the recording is no measurement of 0.
        if (isNumber && std::isfinite(value))
            builder.insert(time, value);
        // Runs for skipped pieces too: with a rate of 5, "70,,72" gives 70 at the start and 72 ten
        // seconds later.
        time = time.add(step);
    }
    return std::move(builder).build();
}

training::ZoneMap<Microseconds> parseHeartRateZones(const nlohmann::ordered_json &zones)
{
    std::vector<training::ZoneMap<Microseconds>::Entry> entries;
    for (const auto &zone : zones) {
        const auto inZone = optionalText(zone, "in_zone");
        if (!inZone)
            continue;
        // An index of 2 and one of "2" both give "zone_2", the name zoneSeconds looks up.
        entries.emplace_back(u"zone_" + textForm(member(zone, "index")), parseDuration(*inZone));
    }
    return training::ZoneMap<Microseconds>(std::move(entries));
}

common::Result<training::TrainingSession, PolarParseError>
parsePolarJsonSession(const nlohmann::ordered_json &exercise)
{
    // Catching std::exception covers JsonShapeError as well as errors thrown by the JSON library,
    // so one bad exercise does not stop the caller's loop.
    try {
        if (!exercise.is_object())
            throw JsonShapeError("an exercise is not an object");
        return buildSession(exercise);
    } catch (const std::exception &error) {
        return common::Failure{PolarParseError{QString::fromUtf8(error.what())}};
    }
}

} // namespace tavrolo::polar_import
