/*
 * Reads Garmin workouts from JSON and writes them back, with steps held by the workout, by its
 * segments or by other steps. Reading goes through typed helpers that throw TypeError at the first
 * bad value; guarded turns that into a failed Result, and optionalList throws it again one level
 * up, so a bad nested step fails the whole workout. Writing goes through put, which drops empty
 * values, or orNull, which keeps their keys, and ordered_json keeps keys in the order they are
 * assigned. The last methods derive lists and short texts from the stored fields.
 */
#include "features/planning/garmin/garmin_workout.h"

#include "common/json_array_of.h"
#include "common/json_member.h"

#include <cmath>
#include <stdexcept>

namespace tavrolo::planning {
namespace {

using Json = nlohmann::ordered_json;

// Thrown by the readers below and turned into the failure of fromJson.
struct TypeError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Builds texts such as: type error: "stepOrder" is not an integer. Since it never returns, callers
// can use the value right after their check without an else branch.
[[noreturn]] void fail(const char *key, const char *expected)
{
    throw TypeError(std::string("type error: \"") + key + "\" is not " + expected);
}

// A value of the map, null when missing.
const Json &at(const Json &map, const char *key)
{
    // Static because the function returns a reference, which a local null would leave dangling.
    static const Json null;
    const Json *found = common::jsonMember(map, key);
    return found ? *found : null;
}

// A value of the map of the kind `holds` tests for, read as T; null when missing.
template<typename T>
std::optional<T> optionalOf(const Json &map,
                            const char *key,
                            bool (Json::*holds)() const noexcept,
                            const char *expected)
{
    // A missing key and an explicit JSON null look the same from here on: both give an empty
    // optional.
    const Json &value = at(map, key);
    if (value.is_null())
        return std::nullopt;
    // The kind is tested before get because get converts between number kinds: 3.7 read as an
    // integer would silently become 3. Other mismatches would throw the library's own exception,
    // which guarded does not catch.
    if (!(value.*holds)())
        fail(key, expected);
    return value.get<T>();
}

// Missing, null and wrongly typed values all end in the same message, as the optional reader has
// already thrown for a wrong type and this adds the empty case.
template<typename T>
T required(const std::optional<T> &value, const char *key, const char *expected)
{
    if (!value)
        fail(key, expected);
    return *value;
}

// The test looks at how the number is stored, not at its value, so 3 passes and 3.0 is refused.
std::optional<std::int64_t> optionalInteger(const Json &map, const char *key)
{
    return optionalOf<std::int64_t>(map, key, &Json::is_number_integer, "an integer");
}

std::int64_t requiredInteger(const Json &map, const char *key)
{
    return required(optionalInteger(map, key), key, "an integer");
}

// Integers and reals alike; held as a real.
std::optional<double> optionalReal(const Json &map, const char *key)
{
    return optionalOf<double>(map, key, &Json::is_number, "a number");
}

// Goes through std::string, which the JSON library can extract itself, and then decodes it as
// UTF-8.
std::optional<QString> optionalText(const Json &map, const char *key)
{
    const auto text = optionalOf<std::string>(map, key, &Json::is_string, "a text");
    return text ? std::optional(QString::fromStdString(*text)) : std::nullopt;
}

QString requiredText(const Json &map, const char *key)
{
    return required(optionalText(map, key), key, "a text");
}

std::optional<bool> optionalBool(const Json &map, const char *key)
{
    return optionalOf<bool>(map, key, &Json::is_boolean, "a boolean");
}

// Keeps an absent list apart from an empty one: no key gives an empty optional, [] gives a list
// without items.
template<typename T>
std::optional<std::vector<T>> optionalList(const Json &map, const char *key)
{
    const Json &value = at(map, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_array())
        fail(key, "a list");
    std::vector<T> items;
    items.reserve(value.size());
    for (const Json &element : value) {
        // For steps this recurses, as GarminWorkoutStep::fromJson reads its own "steps" through
        // this function. The inner call has already turned its exception into a Result, so the
        // text is thrown again unchanged to reach the caller's guarded.
        auto item = T::fromJson(element);
        if (!item)
            throw TypeError(item.error().toStdString());
        items.push_back(std::move(item).value());
    }
    return items;
}

// The estimates and the pool that a workout and each of its segments carry alike.
template<typename Part>
void readEstimatesAndPool(const Json &map, Part &into)
{
    into.estimatedDurationInSecs = optionalInteger(map, "estimatedDurationInSecs");
    into.estimatedDistanceInMeters = optionalReal(map, "estimatedDistanceInMeters");
    into.poolLength = optionalReal(map, "poolLength");
    into.poolLengthUnit = optionalText(map, "poolLengthUnit");
}

// Has to run before the field readers, which look up keys and expect an object.
void requireMap(const Json &map)
{
    if (!map.is_object())
        throw TypeError("type error: the value is not a map");
}

// An empty optional adds no key at all, unlike orNull below. The QString overload that follows
// wins over this template for texts, because the JSON library cannot store a QString directly.
template<typename T>
void put(Json &map, const char *key, const std::optional<T> &value)
{
    if (value)
        map[key] = *value;
}

void put(Json &map, const char *key, const std::optional<QString> &value)
{
    if (value)
        map[key] = value->toStdString();
}

// A default-built Json is null, so the key stays in the output with a null value.
template<typename T>
Json orNull(const std::optional<T> &value)
{
    return value ? Json(*value) : Json();
}

Json orNull(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json();
}

template<typename T>
Json listJson(const std::vector<T> &items)
{
    return common::jsonArrayOf<Json>(items, &T::toJson);
}

// Runs the reader at once, which is why the lambdas may capture the map by reference. Only
// TypeError becomes a Failure; other exceptions pass through to the caller.
template<typename T, typename Read>
common::Result<T, QString> guarded(Read read)
{
    try {
        return read();
    } catch (const TypeError &error) {
        return common::Failure{QString::fromStdString(error.what())};
    }
}

} // namespace

// Only type, stepOrder and intensity must be present. The fields are read in order and the first
// bad one ends the read, so a step lacking both type and intensity reports "type".
common::Result<GarminWorkoutStep, QString> GarminWorkoutStep::fromJson(const Json &map)
{
    return guarded<GarminWorkoutStep>([&map] {
        requireMap(map);
        GarminWorkoutStep step;
        step.type = requiredText(map, "type");
        step.stepId = optionalInteger(map, "stepId");
        step.stepOrder = requiredInteger(map, "stepOrder");
        step.intensity = requiredText(map, "intensity");
        step.repeatType = optionalText(map, "repeatType");
        step.repeatValue = optionalReal(map, "repeatValue");
        step.skipLastRestStep = optionalBool(map, "skipLastRestStep");
        step.steps = optionalList<GarminWorkoutStep>(map, "steps");
        step.description = optionalText(map, "description");
        step.durationType = optionalText(map, "durationType");
        step.durationValue = optionalReal(map, "durationValue");
        step.durationValueType = optionalText(map, "durationValueType");
        step.targetType = optionalText(map, "targetType");
        step.targetValue = optionalReal(map, "targetValue");
        step.targetValueLow = optionalReal(map, "targetValueLow");
        step.targetValueHigh = optionalReal(map, "targetValueHigh");
        step.targetValueType = optionalText(map, "targetValueType");
        step.secondaryTargetType = optionalText(map, "secondaryTargetType");
        step.secondaryTargetValue = optionalReal(map, "secondaryTargetValue");
        step.secondaryTargetValueLow = optionalReal(map, "secondaryTargetValueLow");
        step.secondaryTargetValueHigh = optionalReal(map, "secondaryTargetValueHigh");
        step.secondaryTargetValueType = optionalText(map, "secondaryTargetValueType");
        step.strokeType = optionalText(map, "strokeType");
        step.drillType = optionalText(map, "drillType");
        step.equipmentType = optionalText(map, "equipmentType");
        step.exerciseCategory = optionalText(map, "exerciseCategory");
        step.exerciseName = optionalText(map, "exerciseName");
        step.weightValue = optionalReal(map, "weightValue");
        step.weightDisplayUnit = optionalText(map, "weightDisplayUnit");
        return step;
    });
}

Json GarminWorkoutStep::toJson() const
{
    Json map = Json::object();
    map["type"] = type.toStdString();
    map["stepOrder"] = stepOrder;
    map["intensity"] = intensity.toStdString();
    put(map, "description", description);
    put(map, "durationType", durationType);
    put(map, "durationValue", durationValue);
    put(map, "durationValueType", durationValueType);
    put(map, "targetType", targetType);
    put(map, "targetValue", targetValue);
    put(map, "targetValueLow", targetValueLow);
    put(map, "targetValueHigh", targetValueHigh);
    put(map, "targetValueType", targetValueType);
    put(map, "secondaryTargetType", secondaryTargetType);
    put(map, "secondaryTargetValue", secondaryTargetValue);
    put(map, "secondaryTargetValueLow", secondaryTargetValueLow);
    put(map, "secondaryTargetValueHigh", secondaryTargetValueHigh);
    put(map, "secondaryTargetValueType", secondaryTargetValueType);
    put(map, "repeatType", repeatType);
    put(map, "repeatValue", repeatValue);
    put(map, "skipLastRestStep", skipLastRestStep);
    // An empty list is still written, as "steps": [], so reading it back gives the same state;
    // only an unset list leaves the key out.
    if (steps)
        map["steps"] = listJson(*steps);
    put(map, "strokeType", strokeType);
    put(map, "drillType", drillType);
    put(map, "equipmentType", equipmentType);
    put(map, "exerciseCategory", exerciseCategory);
    put(map, "exerciseName", exerciseName);
    put(map, "weightValue", weightValue);
    put(map, "weightDisplayUnit", weightDisplayUnit);
    return map;
}

common::Result<GarminWorkoutSegment, QString> GarminWorkoutSegment::fromJson(const Json &map)
{
    return guarded<GarminWorkoutSegment>([&map] {
        requireMap(map);
        GarminWorkoutSegment segment;
        segment.segmentOrder = requiredInteger(map, "segmentOrder");
        segment.sport = requiredText(map, "sport");
        readEstimatesAndPool(map, segment);
        // Here the list is not optional: a segment without "steps" is accepted and holds none, and
        // toJson then writes [] for it.
        segment.steps = optionalList<GarminWorkoutStep>(map, "steps")
                            .value_or(std::vector<GarminWorkoutStep>{});
        return segment;
    });
}

// Unlike a workout, a segment writes its estimates and pool as null when they are empty, so its
// output has the same seven keys every time.
Json GarminWorkoutSegment::toJson() const
{
    Json map = Json::object();
    map["segmentOrder"] = segmentOrder;
    map["sport"] = sport.toStdString();
    map["estimatedDurationInSecs"] = orNull(estimatedDurationInSecs);
    map["estimatedDistanceInMeters"] = orNull(estimatedDistanceInMeters);
    map["poolLength"] = orNull(poolLength);
    map["poolLengthUnit"] = orNull(poolLengthUnit);
    map["steps"] = listJson(steps);
    return map;
}

// Needs workoutName and sport. Steps and segments are read independently, so a workout may carry
// either, both or neither.
common::Result<GarminWorkout, QString> GarminWorkout::fromJson(const Json &map)
{
    return guarded<GarminWorkout>([&map] {
        requireMap(map);
        GarminWorkout workout;
        workout.workoutId = optionalInteger(map, "workoutId");
        workout.workoutName = requiredText(map, "workoutName");
        workout.description = optionalText(map, "description");
        workout.sport = requiredText(map, "sport");
        readEstimatesAndPool(map, workout);
        workout.workoutProvider = optionalText(map, "workoutProvider");
        workout.workoutSourceId = optionalText(map, "workoutSourceId");
        workout.isSessionTransitionEnabled = optionalBool(map, "isSessionTransitionEnabled");
        workout.steps = optionalList<GarminWorkoutStep>(map, "steps");
        workout.segments = optionalList<GarminWorkoutSegment>(map, "segments");
        // Server-side values: checked, not kept.
        (void)optionalInteger(map, "ownerId");
        (void)optionalText(map, "createdDate");
        (void)optionalText(map, "updatedDate");
        return workout;
    });
}

// Leaves out workoutId, so code that needs the id has to take it from the field. The order of the
// assignments is the order of the keys in the text.
Json GarminWorkout::toJson() const
{
    Json map = Json::object();
    map["workoutName"] = workoutName.toStdString();
    // The backend's reference texts carry the description ahead of the sport.
    put(map, "description", description);
    map["sport"] = sport.toStdString();
    put(map, "estimatedDurationInSecs", estimatedDurationInSecs);
    put(map, "estimatedDistanceInMeters", estimatedDistanceInMeters);
    put(map, "poolLength", poolLength);
    put(map, "poolLengthUnit", poolLengthUnit);
    put(map, "workoutProvider", workoutProvider);
    put(map, "workoutSourceId", workoutSourceId);
    put(map, "isSessionTransitionEnabled", isSessionTransitionEnabled);
    if (steps)
        map["steps"] = listJson(*steps);
    if (segments)
        map["segments"] = listJson(*segments);
    return map;
}

// Segments win whenever they are set, even as an empty list, and the workout's own steps are then
// ignored. Steps are joined in list order, without sorting by segmentOrder or stepOrder, and steps
// nested in a repeat stay inside it.
std::vector<GarminWorkoutStep> GarminWorkout::allSteps() const
{
    if (!segments)
        return steps.value_or(std::vector<GarminWorkoutStep>{});
    std::vector<GarminWorkoutStep> all;
    for (const auto &segment : *segments)
        all.insert(all.end(), segment.steps.begin(), segment.steps.end());
    return all;
}

// Counts top-level steps: a warm-up, a repeat holding two steps and a cool-down make 3, not 5.
int GarminWorkout::totalStepCount() const
{
    return static_cast<int>(allSteps().size());
}

// 12340 metres gives "12.3km" and a stored 0 gives "0.0km"; only a missing estimate reads "Open".
QString GarminWorkout::formattedDistance() const
{
    if (!estimatedDistanceInMeters)
        return QStringLiteral("Open");
    return QString::number(*estimatedDistanceInMeters / 1000.0, 'f', 1) + u"km";
}

QString GarminWorkout::formattedDuration() const
{
    if (!estimatedDurationInSecs)
        return QStringLiteral("Open");
    // Rounds to whole minutes before choosing the format, so "60m" cannot appear: 3569 seconds
    // gives "59m", while 3570 is 59.5 minutes, rounds up to 60 and gives "1h 0m".
    const auto minutes =
        static_cast<std::int64_t>(std::round(static_cast<double>(*estimatedDurationInSecs) / 60.0));
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
}

// A workout without a provider compares unequal and gives false; the match is case-sensitive.
bool GarminWorkout::isFromTavrolo() const
{
    return workoutProvider == QStringLiteral("Tavrolo");
}

} // namespace tavrolo::planning
