/*
 * Turns decoded activities and JSON sample streams into training sessions. Streams go first:
 * parseIntervalsStreams collects their samples in builders and returns finished series, which the
 * caller keys by activity id. parseIntervalsActivitiesToTrainingSessions then looks up the series
 * of each activity and converts them, one activity at a time, into a session holding one
 * sub-session with one lap. Both of these log what fails and carry on, while
 * parseIntervalsActivityToTrainingSession lets exceptions through. No state is kept between calls
 * apart from constant tables, and repeated ids are dropped only if the caller runs
 * deduplicateActivities.
 */
#include "features/integrations/intervals/intervals_activity_parser.h"

#include "common/json_member.h"
#include "features/training/model/device.h"
#include "features/training/model/lap.h"
#include "features/training/model/session_device.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QSet>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace tavrolo::intervals {

namespace {

// One row of the sport table. The keys are compared with a type that is already lower-cased and
// trimmed, so a key with a capital letter or an outer space would never match.
struct SportKeys
{
    const char *sport;
    std::vector<const char *> keys;
};

// Rows are tried from top to bottom and the first equal key wins, so a key placed in two rows
// would take the upper one. Matching is on the whole key, which is why spellings such as
// "trail_run", "trailrun" and "trail run" each need an entry. The table is built on the first call
// and reused.
const std::vector<SportKeys> &sportTable()
{
    static const std::vector<SportKeys> table{
        {"cycling",
         {"ride",
          "road",
          "gravel",
          "virtualride",
          "e-bike",
          "ebike",
          "e_bike",
          "e-bikeride",
          "mountain_bike",
          "mountainbike",
          "mtb",
          "bmx",
          "roller"}},
        {"running",
         {"run", "trail_run", "trailrun", "trail run", "virtualrun", "fell_run", "obstacle_run"}},
        {"swimming", {"swim", "open_water_swim", "openwaterswim"}},
        {"walking", {"walk", "hike", "hiking"}},
        {"strength",
         {"strength_training",
          "strength_train",
          "strengthtraining",
          "weights",
          "crossfit",
          "cross_fit",
          "cross fit",
          "calisthenics",
          "pilates",
          "yoga"}},
        {"rowing", {"rowing", "row"}},
        {"water_sports",
         {"surfing",
          "surf",
          "kayaking",
          "kayak",
          "paddleboarding",
          "paddleboard",
          "sup",
          "windsurfing",
          "windsurf",
          "kitesurfing",
          "kitesurf"}},
        {"skiing",
         {"skiing",
          "ski",
          "downhill_ski",
          "cross_country_ski",
          "cross_country_skiing",
          "xc_ski",
          "snowboarding",
          "snowboard",
          "ice_skating",
          "ice_skate"}},
        {"team_sports",
         {"soccer",
          "football",
          "basketball",
          "tennis",
          "volleyball",
          "baseball",
          "american_football",
          "rugby",
          "hockey",
          "cricket"}},
        {"racquet_sports", {"badminton", "squash", "racquetball", "table_tennis", "handball"}},
        {"combat_sports",
         {"boxing", "martial_arts", "martial arts", "wrestling", "mma", "karate", "judo"}},
        {"dance", {"dance"}},
        {"workout",
         {"elliptical", "stair_climbing", "stairclimbing", "rope_skipping", "ropeskipping"}},
        {"flexibility", {"stretching", "meditation"}},
    };
    return table;
}

using Prefixes = std::vector<std::pair<const char *, const char *>>;

// Pairs of name prefix and display name, tried in order by makerOf. Prefixes must be lower-case,
// and where one prefix begins with another, the longer one has to stand first to be reachable.
const Prefixes kRecordingMakers{
    {"garmin", "Garmin"},
    {"wahoo", "Wahoo"},
    {"polar", "Polar"},
    {"coros", "Coros"},
    {"suunto", "Suunto"},
    {"hammerhead", "Hammerhead"},
    {"bryton", "Bryton"},
    {"apple", "Apple"},
    {"samsung", "Samsung"},
    {"tikr", "Tikr"},
};

// A prefix may be shorter than the name it stands for; it then matches every spelling that starts
// the same way.
const Prefixes kPowerMeterMakers{
    {"srm", "SRM"},
    {"quarq", "Quarq"},
    {"stages", "Stages"},
    {"power2max", "Power2Max"},
    {"favero", "Favero"},
    {"infocrank", "InfoCrank"},
    {"rotor", "Rotor"},
    {"garmin", "Garmin"},
    {"wahoo", "Wahoo"},
    {"polar", "Polar"},
    {"4iii", "4iiii"},
    {"sigmas", "Sigma"},
    {"verve", "Verve"},
    {"pione", "Pioneer"},
};

// Only the beginning of the name counts, whatever its case; a maker mentioned further on is not
// found. The name is not trimmed, so a leading space leads to "Unknown", as does an empty name.
QString makerOf(const QString &name, const Prefixes &prefixes)
{
    const QString lower = name.toLower();
    for (const auto &[prefix, maker] : prefixes) {
        if (lower.startsWith(QLatin1String(prefix)))
            return QString::fromLatin1(maker);
    }
    return QStringLiteral("Unknown");
}

QString streamsTypeName(const IntervalsObject &value)
{
    return QString::fromLatin1(value.type_name());
}

/// Fills the series while it parses, so that a failure keeps what was read.
struct StreamBuilders
{
    training::IntSeries::Builder hr;
    training::RealSeries::Builder power;
    training::RealSeries::Builder cadence;
    training::RealSeries::Builder altitude;
    training::RealSeries::Builder speed;
    training::RealSeries::Builder distance;
    training::PositionSeries::Builder position;

    // Gives the builder for a lower-case stream kind, or null when the kind has no real-valued
    // series, which makes readSamples skip the stream. Alternative names share a builder, so an
    // "altitude" and an "elevation" stream in one answer both insert into the same series. The
    // pointer refers to a member and lasts only as long as this struct.
    training::RealSeries::Builder *realTarget(const QString &kind)
    {
        if (kind == QLatin1String("power"))
            return &power;
        if (kind == QLatin1String("cadence"))
            return &cadence;
        if (kind == QLatin1String("altitude") || kind == QLatin1String("elevation"))
            return &altitude;
        if (kind == QLatin1String("velocity_smooth") || kind == QLatin1String("speed"))
            return &speed;
        if (kind == QLatin1String("distance"))
            return &distance;
        return nullptr;
    }
};

// Tested apart from realTarget because the heart rate builder takes integers and so has another
// type.
bool isHeartRateKind(const QString &kind)
{
    return kind == QLatin1String("heartrate") || kind == QLatin1String("heart_rate")
           || kind == QLatin1String("hr");
}

// Lets a null count as an empty list, while a value of another type throws and so ends the reading
// in parseIntervalsStreams. The result is a reference, either to the argument or to the static
// array, so the argument must outlive it.
const IntervalsObject &listOrEmpty(const IntervalsObject &value)
{
    static const IntervalsObject empty = IntervalsObject::array();
    if (value.is_null())
        return empty;
    if (!value.is_array())
        throw std::invalid_argument(std::string("a stream's data is ") + value.type_name()
                                    + ", not a list");
    return value;
}

// A stream without a type gives an empty kind, which matches no series and is skipped later. A
// type that is not a string throws instead. Lower-casing here lets the later comparisons use plain
// lower-case literals.
QString kindOf(const IntervalsObject &stream)
{
    const auto *type = common::presentJsonMember(stream, "type");
    if (!type)
        return {};
    if (!type->is_string())
        throw std::invalid_argument(std::string("a stream's type is ") + type->type_name());
    return QString::fromStdString(type->get<std::string>()).toLower();
}

// A missing member becomes a reference to a static null, which listOrEmpty turns into an empty
// list. Both branches are const lvalues, so no JSON is copied and a found member is still owned by
// the stream.
const IntervalsObject &streamMember(const IntervalsObject &stream, const char *key)
{
    static const IntervalsObject null;
    const auto found = stream.find(key);
    return found == stream.end() ? null : *found;
}

// Goes over the list twice, first for the single-value series and then for positions. An exception
// in the first pass therefore leaves the positions unread.
void readSamples(const IntervalsObject &list,
                 const common::DateTime &anchor,
                 StreamBuilders &builders)
{
    // The index in the data list is the offset in seconds, so index 90 lies a minute and a half
    // after the anchor. The values of a "time" stream are not consulted.
    const auto at = [&anchor](std::size_t index) {
        return anchor.add(std::chrono::seconds(static_cast<std::int64_t>(index)));
    };
    for (const IntervalsObject &stream : list) {
        if (!stream.is_object())
            continue;
        const QString kind = kindOf(stream);
        // Read before the kind is looked at, so data that is not a list throws even in a stream
        // whose kind is ignored.
        const IntervalsObject &data = listOrEmpty(streamMember(stream, "data"));
        if (data.empty() || kind == QLatin1String("time") || kind == QLatin1String("latlng"))
            continue;
        const bool heartRate = isHeartRateKind(kind);
        training::RealSeries::Builder *real = heartRate ? nullptr : builders.realTarget(kind);
        if (!heartRate && !real)
            continue;
        for (std::size_t index = 0; index < data.size(); ++index) {
            const IntervalsObject &value = data[index];
            // A null or other non-number leaves a gap but still uses up its second: [140, null,
            // 143] gives samples at 0 and 2 seconds.
            if (!value.is_number())
                continue;
            // The cast drops the fraction, so 142.9 is stored as 142.
            if (heartRate)
                builders.hr.insert(at(index), static_cast<std::int64_t>(value.get<double>()));
            else
                real->insert(at(index), value.get<double>());
        }
    }
    // Positions come from the first latlng stream only.
    for (const IntervalsObject &stream : list) {
        if (!stream.is_object() || kindOf(stream) != QLatin1String("latlng"))
            continue;
        const IntervalsObject &latitudes = listOrEmpty(streamMember(stream, "data"));
        const IntervalsObject &longitudes = listOrEmpty(streamMember(stream, "data2"));
        // Latitudes are in "data" and longitudes in "data2". If one list is longer, its surplus
        // has no partner and is left out: 5 latitudes and 3 longitudes give at most 3 positions.
        const std::size_t count = std::min(latitudes.size(), longitudes.size());
        for (std::size_t index = 0; index < count; ++index) {
            if (latitudes[index].is_number() && longitudes[index].is_number())
                builders.position.insert(at(index),
                                         training::Coordinate{latitudes[index].get<double>(),
                                                              longitudes[index].get<double>()});
        }
        // Stops here even if this stream gave no positions.
        break;
    }
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
std::int64_t roundHalfAway(double value)
{
    return static_cast<std::int64_t>(std::round(value));
}

// The time for 1000 units of distance: a speed of 4.0 gives 250. A missing, zero or negative speed
// gives 0, which also avoids dividing by zero.
double paceOf(const std::optional<double> &speed)
{
    return speed && *speed > 0 ? 1000.0 / *speed : 0.0;
}

struct AltitudeStats
{
    double average = 0;
    double max = 0;
    double min = 0;
};

/// The reported altitudes; a value that is exactly 0 falls back to the samples' own.
AltitudeStats altitudeStats(const IntervalsActivity &activity, const training::RealSeries &samples)
{
    // A missing value is stored as 0 and so treated like a reported 0. With average 120, maximum
    // 180 and minimum 0 reported and samples of 95, 130 and 180, only the minimum is replaced, by
    // 95.
    AltitudeStats stats{activity.avgElevation.value_or(0.0),
                        activity.maxElevation.value_or(0.0),
                        activity.minElevation.value_or(0.0)};
    if ((stats.average != 0 && stats.max != 0 && stats.min != 0) || samples.isEmpty())
        return stats;
    double sum = 0;
    double max = -std::numeric_limits<double>::infinity();
    double min = std::numeric_limits<double>::infinity();
    std::size_t count = 0;
    for (const double value : samples.values()) {
        // A single NaN would turn the sum, and with it the average, into NaN.
        if (!std::isfinite(value))
            continue;
        sum += value;
        max = std::max(max, value);
        min = std::min(min, value);
        ++count;
    }
    // Without one finite sample the count is 0. The checks on it then prevent a division by zero
    // and keep the infinite start values of max and min out of the result.
    if (stats.average == 0)
        stats.average = count ? sum / static_cast<double>(count) : 0.0;
    if (stats.max == 0)
        stats.max = count ? max : 0.0;
    if (stats.min == 0)
        stats.min = count ? min : 0.0;
    return stats;
}

// Name, description and tags go on separate lines in that order, and a missing or empty part
// leaves no blank line. The name "Easy" with tags "a" and "b" gives "Easy" and below it "Tags: a,
// b".
QString notesOf(const IntervalsActivity &activity)
{
    QStringList lines;
    if (activity.name && !activity.name->isEmpty())
        lines << *activity.name;
    if (activity.description && !activity.description->isEmpty())
        lines << *activity.description;
    if (activity.tags && !activity.tags->isEmpty())
        lines << QStringLiteral("Tags: ") + activity.tags->join(QStringLiteral(", "));
    return lines.join(u'\n');
}

// Derives the offset from the gap between the two start times, cut to minutes and rounded to whole
// hours: 119 minutes give 1.98, then 2, then 7200 seconds. Without a local start, or with a UTC
// start at the epoch, the offset is 0.
std::int64_t utcOffsetSeconds(const IntervalsActivity &activity)
{
    if (!activity.startDateLocal || activity.startDateUtc.millisecondsSinceEpoch() == 0)
        return 0;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(
        activity.startDateLocal->difference(activity.startDateUtc));
    return roundHalfAway(static_cast<double>(minutes.count()) / 60.0) * 3600;
}

/// The totals the three levels share.
common::PlainSessionSummary summaryOf(const IntervalsActivity &activity,
                                      const AltitudeStats &altitude,
                                      std::int64_t strides,
                                      double strideLength,
                                      const QString &notes)
{
    // Missing figures become 0, so from here on they cannot be told from a reported zero. Calories
    // also lose their fraction in the cast.
    common::PlainSessionSummary summary;
    summary.notes = notes;
    summary.triggerMethod = QStringLiteral("intervals_icu");
    summary.caloriesTotal = activity.calories ? static_cast<std::int64_t>(*activity.calories) : 0;
    summary.totalDistance = activity.distance.value_or(0.0);
    summary.paceAverage = paceOf(activity.averageSpeed);
    summary.altitudeAverage = altitude.average;
    summary.altitudeMax = altitude.max;
    summary.altitudeMin = altitude.min;
    summary.ascentTotal = activity.totalElevationGain.value_or(0.0);
    summary.descentTotal = activity.totalElevationLoss.value_or(0.0);
    summary.cadenceAverage = activity.averageCadence.value_or(0.0);
    summary.cadenceMax = activity.maxCadence.value_or(0.0);
    summary.speedAvg = activity.averageSpeed.value_or(0.0);
    summary.speedMax = activity.maxSpeed.value_or(0.0);
    summary.powerAverage = activity.averageWatts.value_or(0.0);
    summary.powerMax = activity.maxWatts.value_or(0.0);
    summary.stepsTotal = activity.steps.value_or(0);
    summary.stridesTotal = strides;
    summary.strideLengthAverage = strideLength;
    summary.hrAverage = activity.averageHeartrate.value_or(0);
    summary.hrMax = activity.maxHeartrate.value_or(0);
    return summary;
}

/// The lap and the sub-session: the shared totals under the session's id, type and units.
template<typename PartOptions>
PartOptions sessionPartOf(const common::PlainSessionSummary &summary,
                          const IntervalsActivity &activity,
                          const QString &sessionId,
                          const QString &type)
{
    PartOptions part;
    // The cast to the base type assigns just the shared part, so PartOptions must derive from
    // PlainSessionSummary. Fields that are not among the shared totals are set one by one below.
    static_cast<common::PlainSessionSummary &>(part) = summary;
    part.sessionId = sessionId;
    part.type = type;
    part.distanceUnits = QStringLiteral("km");
    part.durationUnits = QStringLiteral("seconds");
    part.paceMax = paceOf(activity.maxSpeed);
    part.normalizedPower = activity.normalizedPower;
    return part;
}

// Looks at the activity's own type, not at the sport from mapIntervalsActivityType. A type outside
// the set, even an empty one, gives "watch".
QString deviceTypeOf(const std::optional<QString> &type)
{
    if (!type)
        return QStringLiteral("unknown");
    static const QSet<QString> bikeTypes{QStringLiteral("ride"),
                                         QStringLiteral("cycling"),
                                         QStringLiteral("virtual_ride"),
                                         QStringLiteral("ebike_ride")};
    return bikeTypes.contains(type->toLower()) ? QStringLiteral("bike_computer")
                                               : QStringLiteral("watch");
}

} // namespace

// The table is searched with the trimmed key, but the fallback returns the text untrimmed. " Trail
// Run " is looked up as "trail run" and gives "running"; "Golf" is in no row and gives "golf". A
// sport's own name need not be a key: "Cycling" gives "cycling" through the fallback.
QString mapIntervalsActivityType(const std::optional<QString> &type)
{
    if (!type || type->isEmpty())
        return QStringLiteral("workout");
    const QString lower = type->toLower();
    const QString key = lower.trimmed();
    for (const SportKeys &row : sportTable()) {
        for (const char *candidate : row.keys) {
            if (key == QLatin1String(candidate))
                return QString::fromLatin1(row.sport);
        }
    }
    return lower;
}

IntervalsStreams parseIntervalsStreams(const IntervalsObject &streams,
                                       const common::DateTime &anchor)
{
    auto &logger = logging::getLogger();
    // Declared outside the try block, so the builders are still there for build() after an
    // exception.
    StreamBuilders builders;
    try {
        // A pointer, because the list may be the answer itself, its "stream" member or the static
        // empty array. An object without "stream" gives an empty list and no warning; a null
        // answer is warned about.
        const IntervalsObject *list = &streams;
        static const IntervalsObject empty = IntervalsObject::array();
        if (streams.is_object()) {
            list = &listOrEmpty(streamMember(streams, "stream"));
        } else if (!streams.is_array()) {
            logger.warning(QStringLiteral("Unexpected streams response format: ")
                           + streamsTypeName(streams));
            list = &empty;
        }
        readSamples(*list, anchor, builders);
    } catch (...) {
        logger.error(QStringLiteral("Error parsing Intervals streams"),
                     runtime::errorMessage(std::current_exception()));
    }
    // The initializers must follow the field order of IntervalsStreams. Five neighbouring fields
    // have the same type, so swapping two of them would still compile and mix up the series. The
    // builders are spent after this.
    IntervalsStreams parsed{std::move(builders.hr).build(),
                            std::move(builders.power).build(),
                            std::move(builders.cadence).build(),
                            std::move(builders.altitude).build(),
                            std::move(builders.speed).build(),
                            std::move(builders.distance).build(),
                            std::move(builders.position).build()};
    logger.debug(QStringLiteral("Parsed Intervals streams: HR=%1, Power=%2, Cadence=%3, "
                                "Altitude=%4, Speed=%5, Distance=%6, Position=%7")
                     .arg(parsed.hrSamples.size())
                     .arg(parsed.powerSamples.size())
                     .arg(parsed.cadenceSamples.size())
                     .arg(parsed.altitudeSamples.size())
                     .arg(parsed.speedSamples.size())
                     .arg(parsed.distanceSamples.size())
                     .arg(parsed.positionSamples.size()));
    return parsed;
}

// The copy that came first wins even if a later one holds more data. Ids are compared exactly,
// case included, and activities with an empty id count as duplicates of each other.
std::vector<IntervalsActivity>
deduplicateActivities(const std::vector<IntervalsActivity> &activities)
{
    std::vector<IntervalsActivity> unique;
    QSet<QString> seen;
    for (const IntervalsActivity &activity : activities) {
        if (seen.contains(activity.id))
            continue;
        seen.insert(activity.id);
        unique.push_back(activity);
    }
    return unique;
}

QString _extractPowerMeterManufacturer(const QString &powerMeter)
{
    return makerOf(powerMeter, kPowerMeterMakers);
}

// An empty name still gives a device, with "Unknown" as manufacturer, and a missing serial becomes
// an empty string.
training::Device _createDeviceFromIntervalsName(const QString &deviceName,
                                                const std::optional<QString> &type,
                                                const std::optional<QString> &serial)
{
    return training::Device(
        training::DeviceFields{.serialNumber = serial.value_or(QString()),
                               .manufacturer = makerOf(deviceName, kRecordingMakers),
                               .product = deviceName,
                               .deviceType = deviceTypeOf(type)});
}

// Works from the inside out: the lap is filled and put into the sub-session, which then goes into
// the session's options. The totals are computed once and copied to the three levels, so they
// agree.
training::TrainingSession parseIntervalsActivityToTrainingSession(const IntervalsActivity &activity,
                                                                  const IntervalsStreams *streams)
{
    const common::DateTime start = activity.startDateLocal.value_or(activity.startDateUtc);
    const auto elapsed = activity.elapsedTime
                             ? std::optional(std::chrono::seconds(*activity.elapsedTime))
                             : std::nullopt;
    // With a local start and an elapsed time the end follows from the start, which keeps both on
    // the same clock. Next comes the reported UTC end, then start plus elapsed time, with one hour
    // as the last resort. A UTC start with 1800 seconds elapsed and no reported end gives an end
    // half an hour later.
    common::DateTime end;
    if (activity.startDateLocal && elapsed)
        end = start.add(*elapsed);
    else if (activity.endDateUtc)
        end = *activity.endDateUtc;
    else
        end = start.add(elapsed.value_or(std::chrono::seconds(3600)));
    const common::Microseconds duration = end.difference(start);

    const QString notes = notesOf(activity);
    const QString type = mapIntervalsActivityType(activity.type);
    // Two steps make a stride: 9001 steps give 4500.5, rounded to 4501.
    const std::int64_t strides = activity.steps && *activity.steps > 0
                                     ? roundHalfAway(static_cast<double>(*activity.steps) / 2.0)
                                     : 0;
    // A reported stride length is taken as it is, even 0. Otherwise the distance in kilometres is
    // scaled by 1000 and divided by the strides: 9.0 over 4500 strides gives 2.0. The test on
    // strides prevents a division by zero.
    double strideLength = 0;
    if (activity.strideLength)
        strideLength = *activity.strideLength;
    else if (activity.distance && *activity.distance > 0 && strides > 0)
        strideLength = *activity.distance * 1000.0 / static_cast<double>(strides);
    // Null streams become empty series, so the code below needs no further null check.
    const IntervalsStreams samples = streams ? *streams : IntervalsStreams{};
    const AltitudeStats altitude = altitudeStats(activity, samples.altitudeSamples);
    const common::PlainSessionSummary summary =
        summaryOf(activity, altitude, strides, strideLength, notes);

    // Activity id 42 gives the session "intervals_42", the sub-session "42_subsession" and the lap
    // "42_lap_1". Lap and sub-session name their parents by these strings, so the parents must be
    // created with the same values.
    const QString sessionId = QStringLiteral("intervals_") + activity.id;
    const QString subSessionId = activity.id + QStringLiteral("_subsession");

    auto lap = sessionPartOf<training::LapOptions>(summary, activity, sessionId, type);
    lap.subSessionId = subSessionId;
    lap.hrSamples = samples.hrSamples;
    lap.powerSamples = samples.powerSamples;
    lap.speedSamples = samples.speedSamples;
    lap.cadenceSamples = samples.cadenceSamples;
    lap.altitudeSamples = samples.altitudeSamples;
    lap.positionSamples = samples.positionSamples;
    lap.distanceSamples = samples.distanceSamples;

    auto sub =
        sessionPartOf<training::TrainingSubSessionOptions>(summary, activity, sessionId, type);
    sub.laps.emplace_back(activity.id + QStringLiteral("_lap_1"), start, end, duration, lap);

    training::TrainingSessionOptions options;
    static_cast<common::PlainSessionSummary &>(options) = summary;
    options.startTimeUtcOffset = utcOffsetSeconds(activity);
    options.sessions.emplace_back(subSessionId, start, end, duration, sub);
    options.normalizedPower = activity.normalizedPower;
    options.exerciseLoad = activity.icuTrainingLoad;
    if (activity.perceivedExertion)
        options.userRpe = QString::number(*activity.perceivedExertion);
    // The activity's external id serves as the serial number of the recording device.
    if (activity.deviceName)
        options.device = _createDeviceFromIntervalsName(
            *activity.deviceName, activity.type, activity.externalId);
    // A power meter does not replace options.device; it is added as a session device under the
    // same session id.
    if (activity.powerMeter && !activity.powerMeter->isEmpty()) {
        const training::Device meter(training::DeviceFields{
            .serialNumber = activity.powerMeterSerial.value_or(QString()),
            .manufacturer = _extractPowerMeterManufacturer(*activity.powerMeter),
            .product = *activity.powerMeter,
            .deviceType = QStringLiteral("power_meter")});
        options.sessionDevices = std::vector<training::SessionDevice>{
            training::SessionDevice(sessionId,
                                    0,
                                    training::SessionDeviceRole::PowerMeter,
                                    meter,
                                    activity.powerMeter,
                                    activity.powerMeterSerial)};
    }
    return training::TrainingSession(
        sessionId, type, QStringLiteral("intervals"), start, start, end, duration, options);
}

std::vector<training::TrainingSession>
parseIntervalsActivitiesToTrainingSessions(const std::vector<IntervalsActivity> &activities,
                                           const std::map<QString, IntervalsStreams> &streams)
{
    std::vector<training::TrainingSession> sessions;
    for (const IntervalsActivity &activity : activities) {
        // The try block sits inside the loop so that a bad activity costs only itself. The result
        // can be shorter than the input, so positions in the two lists need not correspond.
        try {
            const auto found = streams.find(activity.id);
            // The pointer leads into the caller's map, without a copy at this point. An id that
            // has no entry gives a session without samples.
            sessions.push_back(parseIntervalsActivityToTrainingSession(
                activity, found == streams.end() ? nullptr : &found->second));
        } catch (...) {
            logging::getLogger().error(QStringLiteral("Error parsing Intervals activity ")
                                           + activity.id,
                                       runtime::errorMessage(std::current_exception()));
        }
    }
    return sessions;
}

} // namespace tavrolo::intervals
