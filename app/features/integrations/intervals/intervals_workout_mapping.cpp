/*
 * Translates planned workout steps into the JSON step objects of the Intervals service and back,
 * and builds or refreshes stored templates from its library workouts. Outgoing, toWorkoutDoc walks
 * the tree through convertStepToIntervalsFormat, which recurses into the nested steps of a
 * repetition. Incoming, fromWorkoutDoc hands the list to readIntervalsSteps, which calls
 * convertStepFromIntervalsFormat for its elements, and that calls back with a higher depth for
 * nested items. The two directions are not exact inverses: lengths come back in meters or seconds,
 * and fractions are mostly cut off. Nothing here keeps state between calls.
 */
#include "features/integrations/intervals/intervals_workout_mapping.h"

#include "common/json_member.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace tavrolo::intervals {

namespace {

using planning::IntensityClass;
using planning::IntensityTarget;
using planning::IntensityUnit;
using planning::LengthUnit;
using planning::StepType;
using planning::WorkoutStep;
using planning::WorkoutStepPtr;
using planning::WorkoutType;

/// Toward zero; a value beyond the integers (or not a number) is clamped rather than cast.
qint64 wholeNumber(double value)
{
    // Has to come before the clamp: comparisons with NaN are false, so std::clamp would hand it
    // through to the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // Just under the largest qint64 (about 9.22e18), so a clamped value fits the cast; 1e30 and
    // infinity both become 9e18. Ordinary values only lose their fraction: 89.9 gives 89 and -1.5
    // gives -1.
    constexpr double limit = 9.0e18;
    return static_cast<qint64>(std::trunc(std::clamp(value, -limit, limit)));
}

// Halves go away from zero: 28.5 gives 29 and -28.5 gives -29. NaN and huge values are treated as
// in wholeNumber, since std::llround has no defined result for them.
qint64 nearestWholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.0e18;
    return static_cast<qint64>(std::llround(std::clamp(value, -limit, limit)));
}

// Accepts integers and fractions alike as double. A number sent as text, such as "300", is not
// parsed and counts as missing, so callers see one "none" for absent and for wrongly typed
// members.
std::optional<double> stepNumber(const IntervalsObject &object, const char *key)
{
    const auto *found = common::jsonMember(object, key);
    if (!found || !found->is_number())
        return std::nullopt;
    return found->get<double>();
}

// An empty text is still a text and is returned as such; only a missing member or another JSON
// kind gives none. The callers' value_or defaults therefore do not replace an empty text.
std::optional<QString> stepText(const IntervalsObject &object, const char *key)
{
    const auto *found = common::jsonMember(object, key);
    if (!found || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// The step type is tested before the intensity class, so a repetition goes out as "repeat" even if
// its class is warmUp. The words must stay in step with intensityClassOfIntervalsType and the
// "repeat" test in convertStepFromIntervalsFormat, which read them back.
const char *intervalsStepType(const WorkoutStep &step)
{
    if (step.type == StepType::repetition)
        return "repeat";
    switch (step.intensityClass) {
    case IntensityClass::warmUp:
        return "warmup";
    case IntensityClass::rest:
        return "recover";
    case IntensityClass::coolDown:
        return "cooldown";
    case IntensityClass::active:
        break;
    }
    return "interval";
}

// Writes at most one of "duration" and "distance", converting distances to meters before the
// fraction is cut: 1.5 km gives 1500, 1 mile gives 1609 and 100 yards give 91.
void writeIntervalsLength(IntervalsObject &object, const planning::Length &length)
{
    switch (length.unit) {
    case LengthUnit::second:
        object["duration"] = wholeNumber(length.value);
        return;
    case LengthUnit::meter:
        object["distance"] = wholeNumber(length.value);
        return;
    case LengthUnit::kilometer:
        object["distance"] = wholeNumber(length.value * 1000.0);
        return;
    case LengthUnit::mile:
        object["distance"] = wholeNumber(length.value * 1609.34);
        return;
    case LengthUnit::yard:
        object["distance"] = wholeNumber(length.value * 0.9144);
        return;
    case LengthUnit::repetition:
        // No key stands for a length counted in repetitions. Such a step is read back with a
        // length of 0 seconds.
        return;
    }
}

// Takes the value as JSON, so a whole number stays an integer and a pace stays a fraction, for
// example {"units": "w", "value": 250}.
IntervalsObject intensityObject(const char *units, IntervalsObject value)
{
    IntervalsObject object = IntervalsObject::object();
    object["units"] = units;
    object["value"] = std::move(value);
    return object;
}

void writeIntervalsIntensity(IntervalsObject &object, const IntensityTarget &intensity)
{
    switch (intensity.unit) {
    case IntensityUnit::percentOfThresholdHr:
        // Rounded: 0.29 × 100 is 28.999… in binary and must not go out as 28.
        object["power"] = intensityObject("%ftp", nearestWholeNumber(intensity.value * 100.0));
        return;
    case IntensityUnit::heartRate:
        object["hr"] = intensityObject("bpm", wholeNumber(intensity.value));
        return;
    case IntensityUnit::heartRateZone:
        object["hr"] = intensityObject("hr_zone", wholeNumber(intensity.value));
        return;
    case IntensityUnit::pace:
        // The one target sent with its fraction: a pace of 3.57 m/s would shrink to 3 as a whole
        // number.
        object["pace"] = intensityObject("m/s", intensity.value);
        return;
    case IntensityUnit::paceZone:
        object["pace"] = intensityObject("pace_zone", wholeNumber(intensity.value));
        return;
    case IntensityUnit::power:
        object["power"] = intensityObject("w", wholeNumber(intensity.value));
        return;
    case IntensityUnit::rpe:
    // Neither unit gets a key, so after a round trip the step has no intensity target at all.
    case IntensityUnit::none:
        return;
    }
}

// Two bounds give a range such as {"start": 85, "end": 95, "units": "rpm"}; a single bound gives a
// bare number without its unit; no bound writes nothing. The bare number does not say which bound
// it was, and readIntervalsCadence fills both from it.
void writeIntervalsCadence(IntervalsObject &object, const planning::CadenceTarget &cadence)
{
    if (cadence.minValue && cadence.maxValue) {
        IntervalsObject range = IntervalsObject::object();
        range["start"] = wholeNumber(*cadence.minValue);
        range["end"] = wholeNumber(*cadence.maxValue);
        range["units"] = cadence.unit.toStdString();
        object["cadence"] = std::move(range);
    } else if (cadence.maxValue) {
        object["cadence"] = wholeNumber(*cadence.maxValue);
    } else if (cadence.minValue) {
        object["cadence"] = wholeNumber(*cadence.minValue);
    }
}

IntensityClass intensityClassOfIntervalsType(const QString &type)
{
    const QString lower = type.toLower();
    if (lower == QLatin1String("warmup"))
        return IntensityClass::warmUp;
    if (lower == QLatin1String("recover"))
        return IntensityClass::rest;
    if (lower == QLatin1String("cooldown"))
        return IntensityClass::coolDown;
    // Takes in "interval", "repeat" and every word not known here, so an unfamiliar type does not
    // make the step fail.
    return IntensityClass::active;
}

// Builds the name of a step that was read, from its type and class alone; a name in the service's
// object is not looked at. These are names for the stored step, not the words sent, compare
// "RECOVERY" here with "recover" in intervalsStepType.
QString intervalsStepName(const WorkoutStep &step)
{
    if (step.type == StepType::repetition)
        return QStringLiteral("REPEAT");
    switch (step.intensityClass) {
    case IntensityClass::warmUp:
        return QStringLiteral("WARMUP");
    case IntensityClass::rest:
        return QStringLiteral("RECOVERY");
    case IntensityClass::coolDown:
        return QStringLiteral("COOLDOWN");
    case IntensityClass::active:
        break;
    }
    return QStringLiteral("INTERVAL");
}

// Tries power, then heart rate, then pace, and returns the first one that has a number and a known
// unit. An entry with an unknown unit does not end the search: power in an unfamiliar unit falls
// through to "hr". Units are compared with their case, and a missing unit equals none of them.
std::optional<IntensityTarget> readIntervalsIntensity(const IntervalsObject &object)
{
    const auto simple = [](IntensityUnit unit, double value) {
        IntensityTarget intensity;
        intensity.unit = unit;
        intensity.value = value;
        return intensity;
    };
    if (const auto power = object.find("power"); power != object.end()) {
        // Power comes in two shapes: a unit text with the number beside it, {"power": "%ftp",
        // "value": 75}, or an object holding both, {"power": {"units": "%ftp", "value": 75}}.
        // Either gives 0.75, because percentages are held as fractions and multiplied by 100 again
        // on sending.
        const std::optional<double> ownValue = stepNumber(object, "value");
        if (power->is_string() && ownValue) {
            if (*power == "%ftp")
                return simple(IntensityUnit::percentOfThresholdHr, *ownValue / 100.0);
            if (*power == "w")
                return simple(IntensityUnit::power, *ownValue);
        }
        if (power->is_object() && power->contains("units")) {
            const std::optional<double> value = stepNumber(*power, "value");
            const std::optional<QString> units = stepText(*power, "units");
            if (value && units == QLatin1String("%ftp"))
                return simple(IntensityUnit::percentOfThresholdHr, *value / 100.0);
            if (value && units == QLatin1String("w"))
                return simple(IntensityUnit::power, *value);
        }
    }
    if (const auto hr = object.find("hr"); hr != object.end() && hr->is_object()) {
        const std::optional<double> value = stepNumber(*hr, "value");
        const std::optional<QString> units = stepText(*hr, "units");
        if (value && units == QLatin1String("bpm"))
            return simple(IntensityUnit::heartRate, *value);
        if (value && (units == QLatin1String("hr_zone") || units == QLatin1String("%lthr")))
            return simple(IntensityUnit::heartRateZone, *value);
    }
    if (const auto pace = object.find("pace"); pace != object.end() && pace->is_object()) {
        const std::optional<double> value = stepNumber(*pace, "value");
        const std::optional<QString> units = stepText(*pace, "units");
        if (value && units == QLatin1String("m/s"))
            return simple(IntensityUnit::pace, *value);
        if (value && units == QLatin1String("pace_zone"))
            return simple(IntensityUnit::paceZone, *value);
    }
    return std::nullopt;
}

std::optional<planning::CadenceTarget> readIntervalsCadence(const IntervalsObject &cadence)
{
    planning::CadenceTarget read;
    // A bare 90 becomes the range 90 to 90 and leaves the unit at the default of CadenceTarget.
    // Only integers count; 90.5 is neither an integer nor an object and gives none.
    if (cadence.is_number_integer()) {
        read.minValue = cadence.get<double>();
        read.maxValue = read.minValue;
        return read;
    }
    if (!cadence.is_object())
        return std::nullopt;
    // The lower bound is required. {"start": 85} reads as 85 to 85 rpm, while {"end": 95} alone
    // gives no cadence.
    const std::optional<double> start = stepNumber(cadence, "start");
    if (!start)
        return std::nullopt;
    read.unit = stepText(cadence, "units").value_or(QStringLiteral("rpm"));
    read.minValue = start;
    read.maxValue = stepNumber(cadence, "end").value_or(*start);
    return read;
}

// The depth is that of the list's own elements; the caller raises it when going down a level.
// Anything but an array reads as no steps, yet one unreadable element throws and the whole list is
// lost with it.
std::vector<WorkoutStepPtr> readIntervalsSteps(const IntervalsObject &list, int depth)
{
    std::vector<WorkoutStepPtr> steps;
    if (!list.is_array())
        return steps;
    steps.reserve(list.size());
    for (const IntervalsObject &item : list)
        steps.push_back(IntervalsWorkoutMapper::convertStepFromIntervalsFormat(item, depth));
    return steps;
}

struct SportName
{
    WorkoutType type;
    const char *sent;
};

// One row per sport, searched by type on sending and by name on reading. "Workout" stands in two
// rows, so the name search needs its own rule for it. Adding a row means raising the size; a size
// larger than the list would leave rows with a null name.
constexpr std::array<SportName, 10> sportNames{{
    {WorkoutType::swim, "Swim"},
    {WorkoutType::bike, "Ride"},
    {WorkoutType::run, "Run"},
    {WorkoutType::xTrain, "Workout"},
    {WorkoutType::mtb, "MountainBike"},
    {WorkoutType::strength, "StrengthTraining"},
    {WorkoutType::xcSki, "XCSki"},
    {WorkoutType::rowing, "Rowing"},
    {WorkoutType::walk, "Walk"},
    {WorkoutType::other, "Workout"},
}};

} // namespace

IntervalsObject IntervalsWorkoutMapper::convertStepToIntervalsFormat(const WorkoutStep &step)
{
    IntervalsObject object = IntervalsObject::object();
    object["type"] = intervalsStepType(step);
    writeIntervalsLength(object, step.length);
    if (step.intensityTarget)
        writeIntervalsIntensity(object, *step.intensityTarget);
    if (step.cadenceTarget)
        writeIntervalsCadence(object, *step.cadenceTarget);
    // Four rounds of 300 s work and 60 s rest become "items" with two step objects and "value" 4.
    // Without a repeat condition the count is 1. A repetition with no nested steps still goes out
    // as "repeat", but without either key.
    if (step.type == StepType::repetition && step.steps && !step.steps->empty()) {
        IntervalsObject items = IntervalsObject::array();
        for (const WorkoutStepPtr &nested : *step.steps) {
            // Null entries are skipped, so the sent list can be shorter than the stored one, or
            // empty.
            if (nested)
                items.push_back(convertStepToIntervalsFormat(*nested));
        }
        object["items"] = std::move(items);
        object["value"] = step.repeatCondition ? wholeNumber(step.repeatCondition->value) : 1;
    }
    return object;
}

IntervalsObject
IntervalsWorkoutMapper::toWorkoutDoc(const std::vector<planning::WorkoutStepPtr> &structure)
{
    IntervalsObject steps = IntervalsObject::array();
    for (const WorkoutStepPtr &step : structure) {
        if (step)
            steps.push_back(convertStepToIntervalsFormat(*step));
    }
    IntervalsObject doc = IntervalsObject::object();
    doc["steps"] = std::move(steps);
    return doc;
}

// A document that is null, not an object or without steps gives an empty structure instead of an
// error. The top level counts as depth 1.
std::vector<WorkoutStepPtr>
IntervalsWorkoutMapper::fromWorkoutDoc(const IntervalsObject &workoutDoc)
{
    if (!workoutDoc.is_object())
        return {};
    const auto *steps = common::presentJsonMember(workoutDoc, "steps");
    if (!steps)
        return {};
    return readIntervalsSteps(*steps, 1);
}

WorkoutStepPtr IntervalsWorkoutMapper::convertStepFromIntervalsFormat(const IntervalsObject &object,
                                                                      int depth)
{
    // Checked before anything is read, so the recursion through readIntervalsSteps is bounded
    // whatever nesting the service sends. Depth maxDepth itself is still accepted; the first step
    // below it throws and ends the whole conversion.
    if (depth > WorkoutStep::maxDepth)
        throw IntervalsMappingError(QStringLiteral("Workout steps nest deeper than %1 levels")
                                        .arg(WorkoutStep::maxDepth)
                                        .toStdString());
    if (!object.is_object())
        throw IntervalsMappingError("Workout step is not an object");
    auto step = std::make_shared<WorkoutStep>();
    const QString type = stepText(object, "type").value_or(QStringLiteral("interval"));
    step->intensityClass = intensityClassOfIntervalsType(type);
    // Distance wins when both are present: {"distance": 1000, "duration": 300} becomes 1000 meters
    // and the duration is dropped.
    if (const std::optional<double> distance = stepNumber(object, "distance")) {
        step->length = {LengthUnit::meter, *distance};
    } else if (const std::optional<double> duration = stepNumber(object, "duration")) {
        step->length = {LengthUnit::second, *duration};
    } else {
        step->length = {LengthUnit::second, 0};
    }
    const bool repeat = type == QLatin1String("repeat");
    step->type = repeat ? StepType::repetition : StepType::step;
    step->intensityTarget = readIntervalsIntensity(object);
    if (const auto cadence = object.find("cadence"); cadence != object.end())
        step->cadenceTarget = readIntervalsCadence(*cadence);
    // Items are read only for a repetition and ignored on other steps. A repetition without the
    // key gets neither nested steps nor a repeat condition; one with items but no numeric "value"
    // runs once.
    if (const auto items = object.find("items"); repeat && items != object.end()) {
        step->steps = readIntervalsSteps(*items, depth + 1);
        step->repeatCondition =
            planning::RepeatCondition::stepCount(stepNumber(object, "value").value_or(1.0));
    }
    // Must follow the type and the intensity class, since the name is derived from both.
    step->name = intervalsStepName(*step);
    return step;
}

QString mapWorkoutType(WorkoutType type)
{
    for (const SportName &entry : sportNames) {
        if (entry.type == type)
            return QString::fromLatin1(entry.sent);
    }
    return QStringLiteral("Workout");
}

WorkoutType mapIntervalsTypeToWorkoutType(const QString &type)
{
    const QString lower = type.toLower();
    // One way only: a virtual ride is stored as bike, which goes out again as "Ride".
    if (lower == QLatin1String("virtualride"))
        return WorkoutType::bike;
    // Settles the name shared by xTrain and other in favour of xTrain. A template of sport other
    // that is sent as "Workout" therefore reads back as xTrain.
    if (lower == QLatin1String("workout"))
        return WorkoutType::xTrain;
    for (const SportName &entry : sportNames) {
        if (entry.type != WorkoutType::other && lower == QString::fromLatin1(entry.sent).toLower())
            return entry.type;
    }
    return WorkoutType::other;
}

std::optional<QString> intervalsIdText(const IntervalsObject &object)
{
    const auto id = object.find("id");
    if (id == object.end())
        return std::nullopt;
    if (id->is_string())
        return QString::fromStdString(id->get<std::string>());
    // Asked before the signed case, because an unsigned number also counts as an integer there and
    // an id above the qint64 range would turn negative.
    if (id->is_number_unsigned())
        return QString::number(id->get<quint64>());
    if (id->is_number_integer())
        return QString::number(id->get<qint64>());
    // Uses the JSON spelling of the number, so 12.0 gives "12.0" and not "12".
    if (id->is_number_float())
        return QString::fromStdString(id->dump());
    return std::nullopt;
}

std::optional<common::DateTime> intervalsUpdatedTime(const IntervalsObject &object)
{
    const std::optional<QString> text = stepText(object, "updated");
    if (!text)
        return std::nullopt;
    return common::DateTime::tryParse(*text);
}

bool isRemoteNewer(const std::optional<common::DateTime> &localModified,
                   const std::optional<common::DateTime> &remoteUpdated)
{
    // Without a remote time nothing shows that the remote copy is newer, so the local one stays.
    // Equal times also keep it, which stops a record just pulled from being pulled again.
    if (!remoteUpdated)
        return false;
    return !localModified || localModified->isBefore(*remoteUpdated);
}

// Missing fields get defaults here, whereas updateTemplateFromWorkout keeps what is stored.
// Without a type the default "Workout" leads to xTrain, not other. An unreadable step throws
// IntervalsMappingError out of this function, and no template is made.
planning::TrainingSessionTemplate
workoutToTemplate(const std::optional<common::DateTime> &remoteUpdated,
                  const QString &workoutId,
                  const IntervalsObject &workout,
                  const common::DateTime &now,
                  const QString &newId)
{
    planning::TrainingSessionTemplate made;
    made.id = newId;
    made.title = stepText(workout, "name").value_or(QStringLiteral("Untitled Workout"));
    made.description = stepText(workout, "description");
    made.workoutType = mapIntervalsTypeToWorkoutType(
        stepText(workout, "type").value_or(QStringLiteral("Workout")));
    if (const auto doc = workout.find("workout_doc"); doc != workout.end())
        made.structure = IntervalsWorkoutMapper::fromWorkoutDoc(*doc);
    made.structureDisplayUnit = QStringLiteral("meter");
    made.createdDate = now;
    made.integration = integrations::IntegrationMetadata{
        .source = QString::fromLatin1(intervalsLinkSource),
        .externalId = intervalsIdText(workout).value_or(workoutId),
        .lastSynced = now,
        .lastModifiedBySource = remoteUpdated,
    };
    return made;
}

planning::TrainingSessionTemplate
updateTemplateFromWorkout(planning::TrainingSessionTemplate stored,
                          const std::optional<common::DateTime> &remoteUpdated,
                          const IntervalsObject &workout,
                          const common::DateTime &now)
{
    // A name that is present but null or not text keeps the stored title.
    if (workout.contains("name"))
        stored.title = stepText(workout, "name").value_or(stored.title);
    // A present description that is null clears the stored one, while a missing key leaves it
    // alone. The name above has no such clearing.
    if (workout.contains("description"))
        stored.description = stepText(workout, "description");
    if (const std::optional<QString> type = stepText(workout, "type"))
        stored.workoutType = mapIntervalsTypeToWorkoutType(*type);
    // The steps are replaced as a whole, not merged: a "workout_doc" that is null or has no steps
    // empties the stored structure. Only a missing key keeps it.
    if (const auto doc = workout.find("workout_doc"); doc != workout.end())
        stored.structure = IntervalsWorkoutMapper::fromWorkoutDoc(*doc);
    markPulled(stored, remoteUpdated, now);
    return stored;
}

} // namespace tavrolo::intervals
