/*
 * Turns one Polar training-session file into a training::TrainingSession. The text is decoded, the
 * session's times are checked against the range, and each exercise then becomes one sub-session.
 * For every exercise the lap borders are drafted first, then samples and route points are cut into
 * them, and the last lap's figures are recomputed before the drafts become finished laps. A
 * structural error throws JsonShapeError and ends the whole file, while route times and a
 * time-zone offset that are no numbers are only counted in a SkippedValues passed along and
 * reported once.
 */
#include "features/integrations/polar_export/polar_history_training_data_parser.h"

#include "features/integrations/polar_export/polar_history_data_parser.h"
#include "features/training/polar_import/polar_duration.h"
#include "features/training/polar_import/polar_json_reading.h"
#include "features/training/polar_import/polar_sport_mapping.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tavrolo::polar_export {

using common::DateTime;
using common::Microseconds;
using polar_import::JsonShapeError;
using polar_import::member;
using polar_import::optionalText;
using training::IntSeries;
using training::LapOptions;
using training::PositionSeries;
using training::RealSeries;
using Json = nlohmann::ordered_json;

namespace {

// Speeds are read as km/h and kept as m/s: 36 km/h becomes 10 m/s.
constexpr double kKmhPerMs = 3.6;

// The second key is used only when the first is missing or null. A first value of 0, or one of the
// wrong type, is kept.
const Json &either(const Json &object, const char *key, const char *fallback)
{
    const auto &value = member(object, key);
    return value.is_null() ? member(object, fallback) : value;
}

double numberOf(const Json &object, const char *key, const char *fallback = nullptr)
{
    // Without a fallback key the value is read directly; either way parseNumeric turns whatever
    // was found into a number.
    return parseNumeric(fallback ? either(object, key, fallback) : member(object, key));
}

// Cuts the fraction, so 151.9 gives 151. Casting a double that int64 cannot hold is undefined, so
// anything from 9e18 on, and NaN or infinity, becomes 0 first.
std::int64_t truncatedOf(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9e18)
        return 0;
    return static_cast<std::int64_t>(value);
}

// Seconds per kilometre from metres per second: 2.5 m/s gives 400. A speed of 0 or less has no
// pace and gives 0 instead of a division by zero.
double paceOf(double speed)
{
    return speed > 0 ? 1000.0 / speed : 0.0;
}

DateTime requiredTime(const Json &object, const char *key)
{
    const auto text = optionalText(object, key);
    // A missing text and one that does not parse end in the same error, because no session or
    // exercise can be placed without its times.
    const auto parsed = text ? DateTime::tryParse(*text) : std::nullopt;
    if (!parsed)
        throw JsonShapeError(std::string("\"") + key + "\" is missing or not a date-time");
    return *parsed;
}

// Numbers count as milliseconds and texts go to parseDuration; any other type, null included, is a
// duration of 0.
Microseconds durationValue(const Json &value)
{
    // nlohmann keeps a parsed non-negative integer as unsigned, so those take the double branch
    // below and mostly negative ones arrive here. The limit of 9e12 ms is 9e15 microseconds, which
    // still fits into 64 bits.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return std::chrono::milliseconds(std::clamp<std::int64_t>(
            value.get<std::int64_t>(), -9'000'000'000'000, 9'000'000'000'000));
    if (value.is_number()) {
        const double millis = value.get<double>();
        // Unlike the clamp above, a number out of range gives 0 here. Fractions of a millisecond
        // are cut: 1500.7 becomes 1500 ms.
        if (!std::isfinite(millis) || std::fabs(millis) >= 9e12)
            return Microseconds(0);
        return std::chrono::milliseconds(static_cast<std::int64_t>(millis));
    }
    if (value.is_string())
        return polar_import::parseDuration(QString::fromStdString(value.get<std::string>()));
    return Microseconds(0);
}

std::int64_t trainingSeconds(Microseconds duration)
{
    // Cuts towards zero, so 59.9 s counts as 59.
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

// Looks for a figure in two places: first in the object's own block, such as "heartRate" with
// "avg", then in a "statistics" list under the matching type. 0 means that neither has it.
double statValue(const Json &object, const char *quantity, const char *field, const char *type)
{
    const auto &own = member(object, quantity);
    // The null check has to come before own[field], because operator[] on a const JSON object must
    // not be used with a missing key.
    if (own.is_object() && !member(own, field).is_null())
        return parseNumeric(own[field]);
    const auto &statistics = member(object, "statistics");
    const Json *list = nullptr;
    // The list may stand directly under "statistics" or one level deeper under the same name.
    if (statistics.is_array())
        list = &statistics;
    else if (statistics.is_object() && member(statistics, "statistics").is_array())
        list = &statistics["statistics"];
    if (!list)
        return 0.0;
    for (const auto &entry : *list) {
        // An entry of the right type without the field does not end the search, so a later entry
        // of that type can still supply it.
        if (entry.is_object() && member(entry, "type") == type && !member(entry, field).is_null())
            return parseNumeric(entry[field]);
    }
    return 0.0;
}

// Heart rate, cadence, power, speed and pace of an exercise or a lap.
struct Stats
{
    double hrAvg = 0, hrMax = 0, cadenceAvg = 0, cadenceMax = 0, powerAvg = 0, powerMax = 0;
    double speedAvg = 0, speedMax = 0;

    // Works on an exercise and on a lap alike, as both are searched with the same keys. Speeds
    // leave here in m/s; figures that are missing are 0.
    static Stats of(const Json &object)
    {
        Stats stats;
        stats.hrAvg = statValue(object, "heartRate", "avg", "HEART_RATE");
        stats.hrMax = statValue(object, "heartRate", "max", "HEART_RATE");
        stats.cadenceAvg = statValue(object, "cadence", "avg", "CADENCE");
        stats.cadenceMax = statValue(object, "cadence", "max", "CADENCE");
        stats.powerAvg = statValue(object, "power", "avg", "POWER");
        stats.powerMax = statValue(object, "power", "max", "POWER");
        stats.speedAvg = statValue(object, "speed", "avg", "SPEED") / kKmhPerMs;
        stats.speedMax = statValue(object, "speed", "max", "SPEED") / kKmhPerMs;
        return stats;
    }

    // Copies the figures into a lap. Heart rates lose their fraction, and pace is derived from the
    // speed, so the pace at the highest speed is the smallest number.
    void applyTo(LapOptions &lap) const
    {
        lap.hrAverage = truncatedOf(hrAvg);
        lap.hrMax = truncatedOf(hrMax);
        lap.cadenceAverage = cadenceAvg;
        lap.cadenceMax = cadenceMax;
        lap.powerAverage = powerAvg;
        lap.powerMax = powerMax;
        lap.speedAvg = speedAvg;
        lap.speedMax = speedMax;
        lap.paceAverage = paceOf(speedAvg);
        lap.paceMax = paceOf(speedMax);
    }
};

// Names for a sport given only by its id. sportNameOf consults it after the texts of the exercise
// itself and before the session name.
const std::array<std::pair<const char *, const char *>, 22> kSportIds{{
    {"1", "running"},
    {"2", "cycling"},
    {"3", "walking"},
    {"4", "mountain_biking"},
    {"5", "swimming"},
    {"9", "indoor_cycling"},
    {"10", "hiking"},
    {"11", "cross-country_skiing"},
    {"12", "downhill_skiing"},
    {"13", "ice_skating"},
    {"14", "nordic_walking"},
    {"15", "rowing"},
    {"18", "yoga"},
    {"19", "pilates"},
    {"20", "other_indoor"},
    {"21", "other_outdoor"},
    {"22", "strength_training"},
    {"23", "pool_swimming"},
    {"24", "open_water_swimming"},
    {"26", "road_running"},
    {"27", "road_biking"},
    {"28", "trail_running"},
}};

bool isNonEmptyText(const Json &value)
{
    // The type test comes first because get_ref throws for a value that is no string; it also
    // reads the text without copying it.
    return value.is_string() && !value.get_ref<const std::string &>().empty();
}

// Tries the most specific source first: the detailed sport text, "sport" as a text, the name and
// then the id of a "sport" object, the session's name, and at last "Unknown".
QString sportNameOf(const Json &exercise, const Json &sessionName)
{
    const auto &detailed = member(exercise, "detailedSportInfo");
    if (isNonEmptyText(detailed))
        return QString::fromStdString(detailed.get<std::string>());
    const auto &sport = member(exercise, "sport");
    if (sport.is_string())
        return QString::fromStdString(sport.get<std::string>());
    if (sport.is_object()) {
        if (isNonEmptyText(member(sport, "name")))
            return QString::fromStdString(sport["name"].get<std::string>());
        // The id is compared in its text form because the keys of the table are texts.
        const QString id = polar_import::textForm(member(sport, "id"));
        for (const auto &[key, name] : kSportIds) {
            if (id == QLatin1String(key))
                return QString::fromLatin1(name);
        }
    }
    if (isNonEmptyText(sessionName))
        return QString::fromStdString(sessionName.get<std::string>());
    return QStringLiteral("Unknown");
}

// The series of one whole exercise, before they are cut into the laps.
struct ExerciseSamples
{
    // The builders collect the whole exercise once; attachSamples then cuts every lap from the
    // finished series.
    IntSeries::Builder hr;
    RealSeries::Builder cadence, power, speed, distance, altitude, pace;
    PositionSeries::Builder position;

    // One speed value feeds two series. At 9 km/h the speed is 2.5 m/s and the pace 400 s per km.
    // A standstill adds a speed but no pace, so the pace series can be the shorter one.
    void addSpeed(const DateTime &time, double kmh)
    {
        const double speedMs = kmh / kKmhPerMs;
        speed.insert(time, speedMs);
        if (speedMs > 0)
            pace.insert(time, 1000.0 / speedMs);
    }
};

// Reads series that give a start and a fixed interval instead of a time per value; each time
// follows from the position in the list.
void readNewFormat(const Json &series, const DateTime &exerciseStart, ExerciseSamples &out)
{
    for (const auto &each : series) {
        // A series without a type, an interval or a list of values cannot be placed in time or
        // sorted into a builder, so it is passed over without an error.
        if (!each.is_object() || !member(each, "type").is_string()
            || member(each, "intervalMillis").is_null() || !member(each, "values").is_array())
            continue;
        const auto interval = polar_import::roundedInteger(each, "intervalMillis");
        // Accepts 1 to 86,400,000 ms. The lower limit keeps samples from falling onto one instant,
        // and the upper one keeps the product with the index small.
        if (!interval.value || *interval.value < 1 || *interval.value > 86'400'000)
            continue;
        // A series may begin later than its exercise. Its own "startTime" wins if it parses;
        // otherwise the start of the exercise holds.
        DateTime start = exerciseStart;
        if (const auto text = member(each, "startTime"); text.is_string()) {
            if (const auto parsed =
                    DateTime::tryParse(QString::fromStdString(text.get<std::string>())))
                start = *parsed;
        }
        const std::string type = each["type"].get<std::string>();
        std::int64_t index = -1;
        for (const auto &value : each["values"]) {
            // Counted before the null check, so a gap still takes up its interval. With 1000 ms
            // and the values 120, null, 122, the samples lie at 0 s and 2 s.
            ++index;
            if (value.is_null())
                continue;
            const DateTime time = start.add(std::chrono::milliseconds(index * *interval.value));
            if (type == "RECORDED_ROUTE" || type == "LOCATION") {
                // Bare numbers are no way point and are skipped.
                if (value.is_object())
                    out.position.insert(time,
                                        training::Coordinate{numberOf(value, "latitude"),
                                                             numberOf(value, "longitude")});
                // Leaves in both cases, so a route value never reaches the number parsing below.
                continue;
            }
            // The type decides which builder gets the number; values of a type not listed below
            // are dropped.
            const double number = parseNumeric(value);
            if (type == "HEART_RATE")
                out.hr.insert(time, truncatedOf(number));
            else if (type == "CADENCE")
                out.cadence.insert(time, number);
            else if (type == "SPEED")
                out.addSpeed(time, number);
            else if (type == "ALTITUDE")
                out.altitude.insert(time, number);
            else if (type == "POWER")
                out.power.insert(time, number);
            else if (type == "DISTANCE" || type == "DISTANCE_FROM_START")
                out.distance.insert(time, number);
        }
    }
}

// Reads series in which every element carries its own "dateTime". The key of each list tells the
// quantity, and a faulty element is dropped without affecting its neighbours.
void readOldFormat(const Json &samples, ExerciseSamples &out)
{
    for (const auto &[key, series] : samples.items()) {
        // Leaves out three keys by name and whatever is no list, so other values in the object do
        // no harm.
        if (key == "rr" || key == "swimming" || key == "samples" || !series.is_array())
            continue;
        for (const auto &element : series) {
            if (element.is_null())
                continue;
            const auto &dateTime = member(element, "dateTime");
            if (!dateTime.is_string())
                continue;
            const auto time =
                DateTime::tryParse(QString::fromStdString(dateTime.get<std::string>()));
            if (!time)
                continue;
            if (key == "altitude")
                out.altitude.insert(*time, numberOf(element, "value"));
            else if (key == "cadence")
                out.cadence.insert(*time, numberOf(element, "value"));
            else if (key == "distance")
                out.distance.insert(*time, numberOf(element, "value"));
            else if (key == "speed")
                out.addSpeed(*time, numberOf(element, "value"));
            else if (key == "heartRate")
                out.hr.insert(*time, truncatedOf(numberOf(element, "value")));
            else if (key == "leftPedalCrankBasedPower")
                out.power.insert(*time, numberOf(element, "currentPower"));
            else if (key == "recordedRoute")
                out.position.insert(*time,
                                    training::Coordinate{numberOf(element, "latitude"),
                                                         numberOf(element, "longitude")});
        }
    }
}

// A lap still being put together. Its borders are fixed first, since samples can be assigned only
// when those are known, and parseSubSessions turns it into a finished lap at the end.
struct LapDraft
{
    QString id;
    DateTime start;
    DateTime end;
    LapOptions options;

    // The start belongs to the lap and the end does not. Of two laps from 0 to 60 s and 60 to 120
    // s, a sample at 60 s goes only to the second.
    [[nodiscard]] bool covers(std::int64_t micros) const
    {
        return start.microsecondsSinceEpoch() <= micros && micros < end.microsecondsSinceEpoch();
    }
};

// Copies the samples the lap covers into a new series. With a base, the builder starts out from
// the samples of that series and the covered ones are inserted on top.
template<typename V>
training::TimeSeries<V> cut(const training::TimeSeries<V> &series,
                            const LapDraft &lap,
                            const training::TimeSeries<V> *base = nullptr)
{
    typename training::TimeSeries<V>::Builder builder =
        base ? typename training::TimeSeries<V>::Builder(*base)
             : typename training::TimeSeries<V>::Builder();
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (lap.covers(series.micros()[i]))
            builder.insert(series.timeAt(i), series.valueAt(i));
    }
    return std::move(builder).build();
}

void attachSamples(const Json &samples, const DateTime &exerciseStart, std::vector<LapDraft> &laps)
{
    ExerciseSamples collected;
    // A list named "samples" inside the object marks the interval format; without it, the object
    // is read as named lists of timed elements.
    if (member(samples, "samples").is_array())
        readNewFormat(samples["samples"], exerciseStart, collected);
    else
        readOldFormat(samples, collected);
    // Each series is finished before the loop, because all laps cut from the same one.
    const auto hr = std::move(collected.hr).build();
    const auto cadence = std::move(collected.cadence).build();
    const auto power = std::move(collected.power).build();
    const auto speed = std::move(collected.speed).build();
    const auto distance = std::move(collected.distance).build();
    const auto altitude = std::move(collected.altitude).build();
    const auto pace = std::move(collected.pace).build();
    const auto position = std::move(collected.position).build();
    for (auto &lap : laps) {
        lap.options.hrSamples = cut(hr, lap);
        lap.options.cadenceSamples = cut(cadence, lap);
        lap.options.powerSamples = cut(power, lap);
        lap.options.speedSamples = cut(speed, lap);
        lap.options.distanceSamples = cut(distance, lap);
        lap.options.altitudeSamples = cut(altitude, lap);
        lap.options.paceSamples = cut(pace, lap);
        // Assigns afresh and drops any earlier positions, which is why attachRoute must run after
        // this function.
        lap.options.positionSamples = cut(position, lap);
    }
}

// Adds the way points of the exercise's route to the positions the laps already have from their
// samples.
void attachRoute(const Json &exercise,
                 const DateTime &exerciseStart,
                 std::vector<LapDraft> &laps,
                 SkippedValues &skipped)
{
    const auto &routes = member(exercise, "routes");
    const Json *chosen = nullptr;
    // "routes" can be a single object or a list, of which only the first element is read.
    if (routes.is_object())
        chosen = &routes;
    else if (routes.is_array() && !routes.empty() && routes[0].is_object())
        chosen = &routes[0];
    if (!chosen)
        return;
    const auto &route = member(*chosen, "route");
    const auto &wayPoints = member(route, "wayPoints");
    if (!route.is_object() || !wayPoints.is_array())
        return;
    PositionSeries::Builder builder;
    for (const auto &point : wayPoints) {
        if (!point.is_object() || !point.contains("elapsedMillis"))
            continue;
        const auto elapsed = polar_import::roundedInteger(point, "elapsedMillis");
        // A null time is passed over quietly, while one that is no number is also counted for the
        // warning.
        if (elapsed.notANumber || !elapsed.value) {
            if (elapsed.notANumber)
                skipped.add();
            continue;
        }
        const training::Coordinate position{numberOf(point, "latitude"),
                                            numberOf(point, "longitude")};
        // A point at exactly 0, 0 counts as having no position; one with a single 0 coordinate is
        // kept. The limit on the time keeps its conversion to microseconds within 64 bits.
        if ((position.latitude == 0 && position.longitude == 0)
            || std::llabs(*elapsed.value) > 9'000'000'000'000)
            continue;
        builder.insert(exerciseStart.add(std::chrono::milliseconds(*elapsed.value)), position);
    }
    const auto positions = std::move(builder).build();
    // Without usable points the laps keep their positions as they are.
    if (positions.size() == 0)
        return;
    for (auto &lap : laps)
        lap.options.positionSamples = cut(positions, lap, &lap.options.positionSamples);
}

// The last lap's figures from its own samples where they give any.
void recalculate(LapOptions &lap)
{
    // Only beats above 0 count, so dropouts do not pull down the average. The division below is in
    // whole numbers: 120 and 121 give 120.
    std::int64_t hrSum = 0, hrCount = 0;
    std::optional<std::int64_t> hrMax;
    for (std::size_t i = 0; i < lap.hrSamples.size(); ++i) {
        const auto beats = lap.hrSamples.valueAt(i);
        if (beats > 0) {
            hrSum += beats;
            ++hrCount;
            hrMax = std::max(hrMax.value_or(beats), beats);
        }
    }
    // Without a positive beat the lap keeps the figures it was drafted with.
    if (hrCount > 0) {
        lap.hrAverage = hrSum / hrCount;
        lap.hrMax = *hrMax;
    }
    // Zeros count here, unlike for the heart rate: a cadence of 0 and 90 averages 45. An empty
    // series gives nothing, and the lap's own figures stay.
    const auto meanAndMax =
        [](const RealSeries &series) -> std::optional<std::pair<double, double>> {
        if (series.size() == 0)
            return std::nullopt;
        double sum = 0, max = series.valueAt(0);
        for (std::size_t i = 0; i < series.size(); ++i) {
            sum += series.valueAt(i);
            max = std::max(max, series.valueAt(i));
        }
        return std::pair{sum / static_cast<double>(series.size()), max};
    };
    if (const auto cadence = meanAndMax(lap.cadenceSamples)) {
        lap.cadenceAverage = cadence->first;
        lap.cadenceMax = cadence->second;
    }
    if (const auto power = meanAndMax(lap.powerSamples)) {
        lap.powerAverage = power->first;
        lap.powerMax = power->second;
    }
    // Pace follows only a positive speed; otherwise the lap keeps its own values.
    if (const auto speed = meanAndMax(lap.speedSamples)) {
        if (speed->first > 0) {
            lap.speedAvg = speed->first;
            // Taken from the mean speed, not averaged over the pace samples, which have no entries
            // for a standstill.
            lap.paceAverage = 1000.0 / speed->first;
        }
        lap.speedMax = speed->second;
        if (speed->second > 0)
            lap.paceMax = 1000.0 / speed->second;
    }
}

// Both ids tie a lap to its session and to its exercise, whichever way the lap is drafted.
LapOptions lapOptions(const QString &sessionId, const QString &subSessionId)
{
    LapOptions options;
    options.sessionId = sessionId;
    options.subSessionId = subSessionId;
    return options;
}

// Builds one sub-session per exercise, in the order of the file. An exercise or lap of the wrong
// shape throws, and then none of them is returned.
std::vector<training::TrainingSubSession> parseSubSessions(const Json &exercises,
                                                           const QString &sessionId,
                                                           const DateTime &sessionStop,
                                                           const Json &sessionName,
                                                           SkippedValues &skipped)
{
    std::vector<training::TrainingSubSession> subSessions;
    for (std::size_t i = 0; i < exercises.size(); ++i) {
        const auto &exercise = exercises[i];
        if (!exercise.is_object())
            throw JsonShapeError("an exercise is not an object");
        const DateTime start = requiredTime(exercise, "startTime");
        DateTime stop = requiredTime(exercise, "stopTime");
        // Only the last exercise is matched to the session's end, and only when they differ by
        // more than 60 seconds in either direction. With a session end at 10:02:00, a stop at
        // 10:00:00 is moved there, while one at 10:01:15 stays.
        if (i + 1 == exercises.size()
            && std::llabs(trainingSeconds(sessionStop.difference(stop))) > 60)
            stop = sessionStop;

        const double distance = numberOf(exercise, "distanceMeters", "distance");
        const std::int64_t calories = truncatedOf(numberOf(exercise, "calories"));
        const Stats stats = Stats::of(exercise);
        // The position makes the id unique within the session: for session 7 the exercises are
        // 7_0, 7_1 and so on, and their automatic laps 7_0_0, 7_0_1.
        const QString subId = sessionId + u'_' + QString::number(i);
        const QString type =
            polar_import::fitSportForPolarExercise(sportNameOf(exercise, sessionName));

        // The list may sit directly in the exercise or inside "laps"; the pointer stays null when
        // neither place has one.
        const Json *autoLaps = nullptr;
        if (member(exercise, "autoLaps").is_array())
            autoLaps = &exercise["autoLaps"];
        else if (const auto &laps = member(exercise, "laps");
                 laps.is_object() && member(laps, "autoLaps").is_array())
            autoLaps = &laps["autoLaps"];

        std::vector<LapDraft> laps;
        if (autoLaps && !autoLaps->empty()) {
            // Laps are laid end to end from their durations. From 0 s, durations of 300 s and 280
            // s give borders at 0, 300 and 580 s.
            DateTime lapStart = start;
            double covered = 0;
            for (std::size_t k = 0; k < autoLaps->size(); ++k) {
                const auto &lap = (*autoLaps)[k];
                if (!lap.is_object())
                    throw JsonShapeError("a lap is not an object");
                const DateTime lapEnd =
                    lapStart.add(durationValue(either(lap, "durationMillis", "duration")));
                LapDraft draft{subId + u'_' + QString::number(k),
                               lapStart,
                               lapEnd,
                               lapOptions(sessionId, subId)};
                draft.options.totalDistance = numberOf(lap, "distanceMeters", "distance");
                covered += draft.options.totalDistance;
                Stats::of(lap).applyTo(draft.options);
                laps.push_back(std::move(draft));
                lapStart = lapEnd;
            }
            // What the laps leave of the exercise becomes a lap of its own if it lasts at least 2
            // seconds. With a stop at 600 s, the laps above leave 580 to 600 s; a shorter
            // remainder is ignored.
            if (trainingSeconds(stop.difference(lapStart)) >= 2) {
                LapDraft rest{subId + u'_' + QString::number(autoLaps->size()),
                              lapStart,
                              stop,
                              lapOptions(sessionId, subId)};
                // The distance the laps do not account for: 2500 m in all with 2000 m covered
                // leaves 500 m. Laps that add up to more than the exercise leave 0, not a negative
                // distance.
                rest.options.totalDistance = std::max(0.0, distance - covered);
                // The remainder has no figures in the file, so it starts with those of the whole
                // exercise; recalculate then replaces them where its samples allow.
                stats.applyTo(rest.options);
                laps.push_back(std::move(rest));
            }
        } else {
            // Without automatic laps the whole exercise is a single lap. So there is always at
            // least one, and laps.back() below is valid.
            LapDraft whole{
                subId + u'_' + QString::number(i), start, stop, lapOptions(sessionId, subId)};
            whole.options.totalDistance = distance;
            stats.applyTo(whole.options);
            laps.push_back(std::move(whole));
        }

        const auto &samples = member(exercise, "samples");
        // Missing samples are fine and leave the laps without series; any other type that is no
        // object fails the file.
        if (!samples.is_null() && !samples.is_object())
            throw JsonShapeError("\"samples\" is not an object");
        if (samples.is_object())
            attachSamples(samples, start, laps);
        attachRoute(exercise, start, laps, skipped);
        // Has to follow the samples, which it reads. Only the last lap is recomputed; the ones
        // before keep the figures given for them in the file.
        recalculate(laps.back().options);

        training::TrainingSubSessionOptions sub;
        sub.sessionId = sessionId;
        sub.type = type;
        sub.totalDistance = distance;
        sub.caloriesTotal = calories;
        // The sub-session takes the exercise's own figures, not sums over its laps, so they can
        // differ from what recalculate found.
        sub.hrAverage = truncatedOf(stats.hrAvg);
        sub.hrMax = truncatedOf(stats.hrMax);
        sub.cadenceAverage = stats.cadenceAvg;
        sub.cadenceMax = stats.cadenceMax;
        sub.powerAverage = stats.powerAvg;
        sub.powerMax = stats.powerMax;
        sub.speedAvg = stats.speedAvg;
        sub.speedMax = stats.speedMax;
        // Altitude is looked up here because Stats does not carry it; laps get it only as samples.
        sub.altitudeAverage = statValue(exercise, "altitude", "avg", "ALTITUDE");
        sub.altitudeMax = statValue(exercise, "altitude", "max", "ALTITUDE");
        sub.altitudeMin = statValue(exercise, "altitude", "min", "ALTITUDE");
        for (auto &lap : laps) {
            const Microseconds span = lap.end.difference(lap.start);
            // The options are moved out, so the drafts are spent after this loop and everything
            // that changes them must come before it.
            sub.laps.emplace_back(lap.id, lap.start, lap.end, span, std::move(lap.options));
        }
        subSessions.emplace_back(subId, start, stop, stop.difference(start), std::move(sub));
    }
    return subSessions;
}

} // namespace

bool isSampleDuringLap(const DateTime &time, const training::Lap &lap)
{
    // The same rule as LapDraft::covers, for a finished lap: the start is included and the end is
    // not.
    return lap.fields().startTime <= time && time < lap.fields().endTime;
}

std::optional<training::TrainingSession>
parseSessionFromJsonFileString(const QString &text,
                               const QString &path,
                               const std::optional<DateTime> &start,
                               const std::optional<DateTime> &end)
{
    const auto decoded = decodeExportJson(text);
    // Checked before any key is read, so a list or a bare value fails with a message of its own.
    if (!decoded.is_object())
        throw JsonShapeError("a training-session file is not a JSON object");
    return parseTrainingSessionFile(decoded, path, start, end);
}

std::optional<training::TrainingSession>
parseTrainingSessionFile(const Json &session,
                         const QString &path,
                         const std::optional<DateTime> &start,
                         const std::optional<DateTime> &end)
{
    const DateTime startTime = requiredTime(session, "startTime");
    const DateTime stopTime = requiredTime(session, "stopTime");
    // The session must lie wholly inside the range, compared as instants and not as calendar days.
    // This comes before the rest is read, so a session outside is left out even if other parts of
    // it are malformed.
    if ((start && startTime < *start) || (end && stopTime > *end))
        return std::nullopt;

    SkippedValues skipped;
    // The id comes from the file's path, not from its content, and the ids of sub-sessions and
    // laps are built on it.
    const QString id = extractIdFromFilePath(path);
    const auto &name = member(session, "name");
    // The name may be missing, but another type is an error. It serves as the last source for the
    // sport of an exercise.
    if (!name.is_null() && !name.is_string())
        throw JsonShapeError("\"name\" is not text");
    const auto &exercises = member(session, "exercises");
    // At least one exercise is required, which is what makes front() valid further down.
    if (!exercises.is_array() || exercises.empty())
        throw JsonShapeError("\"exercises\" is not a list of exercises");

    training::TrainingSessionOptions options;
    const auto &offsetValue = either(session, "timezoneOffsetMinutes", "timeZoneOffset");
    // An offset that is no number is counted for the warning and treated as 0. One of 120 minutes
    // becomes 7200 seconds, and the clamp before the multiplication keeps the product small.
    const auto offset = polar_import::roundedInteger(offsetValue);
    if (offset.notANumber)
        skipped.add();
    // The file gives minutes; the session keeps its offset in seconds.
    options.startTimeUtcOffset =
        std::clamp<std::int64_t>(offset.value.value_or(0), -100'000, 100'000) * 60;
    // The totals are the session's own values, each under one of two possible keys, and are not
    // summed from the exercises.
    options.totalDistance = numberOf(session, "distanceMeters", "distance");
    options.caloriesTotal = truncatedOf(numberOf(session, "calories", "kiloCalories"));
    options.hrAverage = truncatedOf(numberOf(session, "hrAvg", "averageHeartRate"));
    options.hrMax = truncatedOf(numberOf(session, "hrMax", "maximumHeartRate"));
    // One text fills serial number, product and device type; without it all three read "unknown".
    const QString deviceId = optionalText(session, "deviceId").value_or(QStringLiteral("unknown"));
    options.device = training::Device(training::DeviceFields{
        .id = std::nullopt,
        .serialNumber = deviceId,
        .manufacturerId = std::nullopt,
        .manufacturer = QStringLiteral("polar"),
        .product = deviceId,
        .deviceType = deviceId,
    });
    const auto &load = either(session, "trainingLoadReport", "loadInformation");
    if (load.is_object()) {
        options.polarCardioLoad = numberOf(load, "cardioLoad");
        options.polarPerceivedLoad = numberOf(load, "perceivedLoad");
        // A negative muscle load is left unset instead of stored, so readers can tell it from a
        // load of 0.
        if (const double muscle = numberOf(load, "muscleLoad"); muscle >= 0)
            options.polarMuscleLoad = muscle;
        options.polarCardioLoadInterpretation = optionalText(load, "cardioLoadInterpretation");
        options.polarMuscleLoadInterpretation = optionalText(load, "muscleLoadInterpretation");
        options.polarPerceivedLoadInterpretation =
            optionalText(load, "perceivedLoadInterpretation");
        // Kept in its text form; null leaves the field unset.
        if (const auto &rpe = member(load, "sessionRpe"); !rpe.is_null())
            options.userRpe = polar_import::textForm(rpe);
    }
    options.sessions = parseSubSessions(exercises, id, stopTime, name, skipped);
    // A session with one exercise takes that exercise's type, and several make it "multisport"
    // even when they share a sport.
    const QString type = options.sessions.size() == 1 ? options.sessions.front().type()
                                                      : QStringLiteral("multisport");
    // Reported after all exercises are read, so the warning covers the offset and the route points
    // together.
    skipped.report("Polar training session");

    // The session's date is the local midnight of the day it starts on, so one that runs past
    // midnight belongs to its first day.
    const auto local = startTime.toLocal();
    return training::TrainingSession(id,
                                     type,
                                     QStringLiteral("polar"),
                                     DateTime::local(local.year(), local.month(), local.day()),
                                     startTime,
                                     stopTime,
                                     durationValue(either(session, "durationMillis", "duration")),
                                     std::move(options));
}

} // namespace tavrolo::polar_export
