/*
 * Converts one lap element of a TCX document into a training::Lap. readLap first settles what the
 * lap can't do without, its track, start, end and totals, and the first failure among these ends
 * the lap. It then walks the trackpoints, whose values go into one set of series builders keyed by
 * time. An unreadable trackpoint value is only counted in leftOut and the walk goes on. The
 * builders are turned into the lap's series once, at the end.
 */
#include "features/training/tcx/internal/tcx_lap_reader.h"

#include "features/training/model/number_list.h"

#include <cmath>

namespace tavrolo::tcx {

using common::DateTime;
using training::LapFields;

namespace {

// The builders of the samples of one lap; a time seen again takes the later trackpoint's
// values and keeps its first place.
struct LapSamples
{
    // Each series has its own set of times: a trackpoint with a heart rate but no power adds to
    // the first and leaves the second alone.
    training::PositionSeries::Builder positions;
    training::IntSeries::Builder heartRates;
    training::RealSeries::Builder speeds;
    training::RealSeries::Builder cadences;
    training::RealSeries::Builder powers;
    training::RealSeries::Builder altitudes;
    training::RealSeries::Builder distances;
};

// Speed, run cadence and power are read only under the "ns3" prefix that Garmin writes.
constexpr QStringView kExtensions = u"Extensions";
constexpr QStringView kTpx = u"ns3:TPX";

// A value that cannot be read is left out of its series and counted.
template<typename Value, typename Builder>
void record(Builder &builder,
            const DateTime &time,
            const TcxResult<std::optional<Value>> &value,
            LeftOutValues &leftOut)
{
    // Three outcomes are kept apart: an error is counted, an absent value passes silently, and a
    // present one is inserted. In the double dereference below, the first star opens the result
    // and the second the optional.
    if (!value) {
        leftOut.add(value.error());
        return;
    }
    if (*value) {
        builder.insert(time, **value);
    }
}

TcxResult<std::optional<training::Coordinate>> readPosition(const XmlElement &trackpoint)
{
    const QStringView latitude =
        trackpoint.textAt({u"Position", u"LatitudeDegrees"}).value_or(QStringView());
    const QStringView longitude =
        trackpoint.textAt({u"Position", u"LongitudeDegrees"}).value_or(QStringView());
    // An absent element and an empty one look the same here, and a trackpoint with neither
    // coordinate simply has no position, which is not counted as left out.
    if (latitude.isEmpty() && longitude.isEmpty()) {
        return std::optional<training::Coordinate>();
    }
    // Both must parse, so a position with one coordinate stops the parse.
    const auto parsedLatitude = parseReal(latitude, "LatitudeDegrees");
    // The failure goes to record, which counts it and leaves out this position alone; the
    // trackpoint's other values are still read.
    if (!parsedLatitude) {
        return common::Failure{parsedLatitude.error()};
    }
    const auto parsedLongitude = parseReal(longitude, "LongitudeDegrees");
    if (!parsedLongitude) {
        return common::Failure{parsedLongitude.error()};
    }
    return std::optional<training::Coordinate>({*parsedLatitude, *parsedLongitude});
}

void readTrackpoint(const XmlElement &trackpoint, LapSamples &samples, LeftOutValues &leftOut)
{
    // The time is the key of every series, so without a readable one the whole trackpoint is
    // dropped and counted once, whatever values it holds.
    const auto timeText = trackpoint.textAt({u"Time"});
    if (!timeText) {
        leftOut.add(missingElement(QStringLiteral("Trackpoint without Time")));
        return;
    }
    const auto time = parseTime(*timeText, "Trackpoint Time");
    if (!time) {
        leftOut.add(time.error());
        return;
    }
    record<training::Coordinate>(samples.positions, *time, readPosition(trackpoint), leftOut);
    record<std::int64_t>(samples.heartRates,
                         *time,
                         sampleIntegerAt(trackpoint, {u"HeartRateBpm", u"Value"}, "HeartRateBpm"),
                         leftOut);
    record<double>(samples.speeds,
                   *time,
                   sampleRealAt(trackpoint, {kExtensions, kTpx, u"ns3:Speed"}, "Speed"),
                   leftOut);
    // The run cadence is a fallback for an absent Cadence only. A Cadence of 0 is a present value
    // and is kept, and an unreadable one is passed on as an error instead of being replaced.
    const auto cadence = sampleRealAt(trackpoint, {u"Cadence"}, "Cadence");
    record<double>(samples.cadences,
                   *time,
                   cadence && !*cadence ? sampleRealAt(
                       trackpoint, {kExtensions, kTpx, u"ns3:RunCadence"}, "RunCadence")
                                        : cadence,
                   leftOut);
    record<double>(samples.powers,
                   *time,
                   sampleRealAt(trackpoint, {kExtensions, kTpx, u"ns3:Watts"}, "Watts"),
                   leftOut);
    record<double>(samples.altitudes,
                   *time,
                   sampleRealAt(trackpoint, {u"AltitudeMeters"}, "AltitudeMeters"),
                   leftOut);
    record<double>(samples.distances,
                   *time,
                   sampleRealAt(trackpoint, {u"DistanceMeters"}, "DistanceMeters"),
                   leftOut);
}

// The time of the last trackpoint whose time can be read: the later ones are left out.
TcxResult<DateTime> endTimeOf(const XmlElement &track)
{
    const auto points = track.children();
    if (points.empty()) {
        return common::Failure{missingElement(QStringLiteral("Track without trackpoints"))};
    }
    std::optional<TcxParseError> lastError;
    // Walks backwards in document order, so the result is the last readable time in the file, not
    // necessarily the latest one. With a readable time, then a damaged one, then a point without
    // Time, the first is returned.
    for (auto point = points.rbegin(); point != points.rend(); ++point) {
        const auto text = point->textAt({u"Time"});
        if (!text) {
            continue;
        }
        auto time = parseTime(*text, "Trackpoint Time");
        if (time) {
            return time;
        }
        // Because the walk runs backwards, the error kept is the one nearest the end of the track.
        // It is reported only when no time at all could be read.
        if (!lastError) {
            lastError = time.error();
        }
    }
    if (lastError) {
        return common::Failure{*lastError};
    }
    return common::Failure{missingElement(QStringLiteral("Last trackpoint without Time"))};
}

// The lap totals the file states, each 0 (or empty) when its element is absent.
TcxResult<bool> readTotals(const XmlElement &lap, LapFields &fields)
{
    const auto seconds = realAt(lap, {u"TotalTimeSeconds"}, "TotalTimeSeconds");
    const auto distance = realAt(lap, {u"DistanceMeters"}, "DistanceMeters");
    const auto maximumSpeed = realAt(lap, {u"MaximumSpeed"}, "MaximumSpeed");
    const auto calories = integerAt(lap, {u"Calories"}, "Calories");
    const auto hrAverage =
        integerAt(lap, {u"AverageHeartRateBpm", u"Value"}, "AverageHeartRateBpm");
    const auto hrMax = integerAt(lap, {u"MaximumHeartRateBpm", u"Value"}, "MaximumHeartRateBpm");
    // Tests whether reading failed, not whether the element was there: an absent total is a
    // success holding no value. The pointers let the loop look at the results without copying
    // them.
    for (const auto *real : {&seconds, &distance, &maximumSpeed}) {
        if (!*real) {
            return common::Failure{real->error()};
        }
    }
    for (const auto *integer : {&calories, &hrAverage, &hrMax}) {
        if (!*integer) {
            return common::Failure{integer->error()};
        }
    }
    // Beyond a few decades a lap time is damage, and it would not fit in microseconds.
    constexpr double kLongestLapSeconds = 1e9;
    // Must come before the cast below, which is undefined for a value too large for the integer.
    // The absolute value rejects huge negative times as well; a time under the limit stays below
    // 1e15 µs, well within 64 bits.
    if (std::abs(seconds->value_or(0.0)) >= kLongestLapSeconds) {
        return common::Failure{
            invalidValue("TotalTimeSeconds", lap.textAt({u"TotalTimeSeconds"}).value_or(u""))};
    }
    // The fraction is cut off, not rounded: 1805.9 becomes 1805 s.
    const auto wholeSeconds = static_cast<std::int64_t>(std::trunc(seconds->value_or(0.0)));
    fields.duration = std::chrono::seconds(wholeSeconds);
    fields.totalDistance = distance->value_or(0.0);
    fields.speedMax = maximumSpeed->value_or(0.0);
    // The best pace, the pace of the top speed, as every session's and lap's.
    fields.paceMax = training::calculatePaceFromSpeed(fields.speedMax);
    fields.caloriesTotal = calories->value_or(0);
    fields.hrAverage = hrAverage->value_or(0);
    fields.hrMax = hrMax->value_or(0);
    fields.triggerMethod = lap.textAt({u"TriggerMethod"}).value_or(QStringView()).toString();
    // The value carries no information; callers look only at success or failure. The fields are
    // written after all checks, so a failure leaves them untouched.
    return true;
}

} // namespace

TcxResult<std::optional<training::Lap>> readLap(const XmlElement &lap, LeftOutValues &leftOut)
{
    const auto track = lap.child(u"Track");
    // A lap without a track is a success with no lap in it, so the caller can tell it from a
    // damaged one.
    if (!track) {
        return std::optional<training::Lap>();
    }
    const auto startText = lap.attribute(u"StartTime");
    if (!startText) {
        return common::Failure{missingElement(QStringLiteral("Lap without StartTime"))};
    }
    const auto start = parseTime(*startText, "Lap StartTime");
    if (!start) {
        return common::Failure{start.error()};
    }
    const auto end = endTimeOf(*track);
    if (!end) {
        return common::Failure{end.error()};
    }
    LapFields fields;
    // Read before the trackpoints, so a lap that fails here or earlier has added nothing to
    // leftOut.
    if (const auto totals = readTotals(lap, fields); !totals) {
        return common::Failure{totals.error()};
    }
    LapSamples samples;
    for (const XmlElement &point : track->children()) {
        if (point.qualifiedName() != u"Trackpoint") {
            continue;
        }
        readTrackpoint(point, samples, leftOut);
    }
    // The id is the start in epoch milliseconds as decimal text, so a start ten seconds after the
    // epoch gives "10000". Laps that start in the same millisecond get the same id. The session id
    // is set to the lap's own.
    fields.id = QString::number(start->millisecondsSinceEpoch());
    fields.sessionId = fields.id;
    fields.startTime = *start;
    fields.endTime = *end;
    // Building consumes each builder, so samples must not be used after these lines.
    fields.positionSamples = std::move(samples.positions).build();
    fields.hrSamples = std::move(samples.heartRates).build();
    fields.speedSamples = std::move(samples.speeds).build();
    fields.cadenceSamples = std::move(samples.cadences).build();
    fields.powerSamples = std::move(samples.powers).build();
    fields.altitudeSamples = std::move(samples.altitudes).build();
    fields.distanceSamples = std::move(samples.distances).build();
    return std::optional<training::Lap>(training::Lap(std::move(fields)));
}

} // namespace tavrolo::tcx
