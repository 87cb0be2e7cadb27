/*
 * Converts workout steps and their targets between JSON maps and values, and renders them as text.
 * Reading goes from workoutStepsFromList into WorkoutStep::fromMap and back for nested steps, with
 * a depth count that bounds the recursion. The first problem ends the whole read, and each level
 * puts its key or index in front of the message on the way out, so the caller gets a path to the
 * faulty entry. Optional parts that are absent stay absent when written, and maps are written with
 * camel-case keys even where reading also accepts snake-case ones.
 */
#include "features/planning/workout_step.h"

#include "common/json_array_of.h"
#include "features/planning/internal/map_reading.h"

namespace tavrolo::planning {

using namespace internal;

namespace {

ReadResult<double> readReal(const Json &map, const char *key, double fallback)
{
    // A value of the wrong type is an error, while a missing one yields the fallback. The fallback
    // differs by caller: lengths and intensities pass 0, a repeat condition passes 1.
    auto value = readOptionalReal(presentValue(map, key), key);
    if (!value)
        return ReadFailure{value.error()};
    return value->value_or(fallback);
}

/// Reads the object under the key (or its snake-case alternative) with the reader; none when
/// both are missing or null.
template<typename T, typename Reader>
ReadResult<std::optional<T>>
readNested(const Json &map, const char *key, const char *alternative, Reader reader)
{
    // The key's camel-case form names the field in errors even if the value was found under the
    // alternative. A fault inside "intensity_target" is reported as "intensityTarget." and the
    // reader's own message.
    const Json *value = presentValue(map, key, alternative);
    if (value == nullptr)
        return std::optional<T>();
    if (!value->is_object())
        return ReadFailure{wrongType(key, "a map")};
    auto read = reader(*value);
    if (!read)
        return ReadFailure{QString::fromLatin1(key) + QStringLiteral(".") + read.error()};
    return std::optional<T>(std::move(*read));
}

/// A target's optional "minValue" and "maxValue".
struct Bounds
{
    std::optional<double> minValue;
    std::optional<double> maxValue;
};

common::Result<Bounds, QString> readBounds(const Json &map)
{
    // The bounds are read independently, so a target may have just one of them. Their order is not
    // compared here.
    auto minValue = readOptionalReal(presentValue(map, "minValue"), "minValue");
    if (!minValue)
        return ReadFailure{minValue.error()};
    auto maxValue = readOptionalReal(presentValue(map, "maxValue"), "maxValue");
    if (!maxValue)
        return ReadFailure{maxValue.error()};
    return Bounds{*minValue, *maxValue};
}

void writeBounds(Json &map,
                 const std::optional<double> &minValue,
                 const std::optional<double> &maxValue)
{
    // An absent bound leaves no key at all, which reads back as absent; writing 0 instead would
    // turn it into a real limit.
    if (minValue)
        map["minValue"] = *minValue;
    if (maxValue)
        map["maxValue"] = *maxValue;
}

RepeatCondition condition(RepeatConditionType type, double value, const char *unit)
{
    return {type, value, QString::fromLatin1(unit)};
}

} // namespace

common::Result<Length, QString> Length::fromMap(const Json &map)
{
    auto value = readReal(map, "value", 0);
    if (!value)
        return ReadFailure{value.error()};
    // With neither key present the result is a length of 0 seconds. Such a map is still accepted;
    // it is a missing length that WorkoutStep::fromMap refuses.
    return Length{caseIgnoringCase(presentValue(map, "unit"), lengthUnitNames, LengthUnit::second),
                  *value};
}

Json Length::toMap() const
{
    return Json{{"unit", lengthUnitNames.nameOf(unit).toStdString()}, {"value", value}};
}

QString Length::toString() const
{
    // Text output takes fullNameOf, whereas the maps take nameOf. The two are not interchangeable,
    // since reading goes by the names in the maps.
    return QStringLiteral("Length(unit: %1, value: %2)")
        .arg(lengthUnitNames.fullNameOf(unit), realText(value));
}

common::Result<IntensityTarget, QString> IntensityTarget::fromMap(const Json &map)
{
    auto value = readReal(map, "value", 0);
    if (!value)
        return ReadFailure{value.error()};
    auto bounds = readBounds(map);
    if (!bounds)
        return ReadFailure{bounds.error()};
    // A missing unit is the default case, not `none`.
    return IntensityTarget{caseIgnoringCase(presentValue(map, "unit"),
                                            intensityUnitNames,
                                            IntensityUnit::percentOfThresholdHr),
                           *value,
                           bounds->minValue,
                           bounds->maxValue};
}

Json IntensityTarget::toMap() const
{
    Json map{{"unit", intensityUnitNames.nameOf(unit).toStdString()}, {"value", value}};
    writeBounds(map, minValue, maxValue);
    return map;
}

QString IntensityTarget::toString() const
{
    return QStringLiteral("IntensityTarget(unit: %1, value: %2, minValue: %3, maxValue: %4)")
        .arg(intensityUnitNames.fullNameOf(unit),
             realText(value),
             realOrNullText(minValue),
             realOrNullText(maxValue));
}

common::Result<CadenceTarget, QString> CadenceTarget::fromMap(const Json &map)
{
    // The unit is free text here and not one of a fixed set, so it is kept as read, with "rpm"
    // when missing.
    auto unit = readText(map, "unit", QStringLiteral("rpm"));
    if (!unit)
        return ReadFailure{unit.error()};
    auto bounds = readBounds(map);
    if (!bounds)
        return ReadFailure{bounds.error()};
    return CadenceTarget{*unit, bounds->minValue, bounds->maxValue};
}

Json CadenceTarget::toMap() const
{
    Json map{{"unit", unit.toStdString()}};
    writeBounds(map, minValue, maxValue);
    return map;
}

QString CadenceTarget::toString() const
{
    return QStringLiteral("CadenceTarget(unit: %1, minValue: %2, maxValue: %3)")
        .arg(unit, realOrNullText(minValue), realOrNullText(maxValue));
}

RepeatCondition RepeatCondition::stepCount(double repetitions)
{
    // Each of these factories fixes the type together with its matching unit text, so callers give
    // only the number.
    return condition(RepeatConditionType::stepCount, repetitions, "repetitions");
}

RepeatCondition RepeatCondition::time(double seconds)
{
    return condition(RepeatConditionType::time, seconds, "seconds");
}

RepeatCondition RepeatCondition::distance(double meters)
{
    return condition(RepeatConditionType::distance, meters, "meters");
}

RepeatCondition RepeatCondition::calories(double calories)
{
    return condition(RepeatConditionType::calories, calories, "calories");
}

RepeatCondition RepeatCondition::heartRateBelow(double bpm)
{
    return condition(RepeatConditionType::heartRateBelow, bpm, "bpm");
}

common::Result<RepeatCondition, QString> RepeatCondition::fromMap(const Json &map)
{
    auto value = readReal(map, "value", 1);
    if (!value)
        return ReadFailure{value.error()};
    auto unit = readOptionalText(map, "unit");
    if (!unit)
        return ReadFailure{unit.error()};
    // An empty map gives one repetition by step count, with no unit. The unit stays absent instead
    // of being filled in as the factories do, so toMap writes back no unit that was not there.
    return RepeatCondition{caseIgnoringCase(presentValue(map, "type"),
                                            repeatConditionTypeNames,
                                            RepeatConditionType::stepCount),
                           *value,
                           *unit};
}

Json RepeatCondition::toMap() const
{
    Json map{{"type", repeatConditionTypeNames.nameOf(type).toStdString()}, {"value", value}};
    if (unit)
        map["unit"] = unit->toStdString();
    return map;
}

common::Result<WorkoutStepPtr, QString> WorkoutStep::fromMap(const Json &map, int depth)
{
    // Checked before anything is read, so deeply nested input ends in an error instead of
    // exhausting the stack. A step at exactly maxDepth still passes; its nested steps, read at
    // maxDepth + 1, do not.
    if (depth > maxDepth)
        return ReadFailure{
            QStringLiteral("steps: nested deeper than %1 levels").arg(WorkoutStep::maxDepth)};
    if (!map.is_object())
        return ReadFailure{QStringLiteral("step: expected a map")};
    // The step is filled locally and handed out only at the end. Any early return drops it, so no
    // caller sees a half-read step.
    auto step = std::make_shared<WorkoutStep>();
    step->intensityClass = caseIgnoringCase(
        presentValue(map, "intensityClass"), intensityClassNames, IntensityClass::active);
    auto name = readText(map, "name", QString());
    if (!name)
        return ReadFailure{name.error()};
    step->name = *name;
    const Json *length = presentValue(map, "length");
    // Length is the one entry a step cannot do without; missing, null and non-map values fail
    // alike. Name, type and intensity class have defaults, and the rest may be absent.
    if (length == nullptr || !length->is_object())
        return ReadFailure{wrongType("length", "a map")};
    auto readLength = Length::fromMap(*length);
    if (!readLength)
        return ReadFailure{QStringLiteral("length.") + readLength.error()};
    step->length = *readLength;
    step->type = caseIgnoringCase(presentValue(map, "type"), stepTypeNames, StepType::step);
    auto target = readNested<IntensityTarget>(
        map, "intensityTarget", "intensity_target", &IntensityTarget::fromMap);
    if (!target)
        return ReadFailure{target.error()};
    step->intensityTarget = *target;
    auto cadence =
        readNested<CadenceTarget>(map, "cadenceTarget", "cadence_target", &CadenceTarget::fromMap);
    if (!cadence)
        return ReadFailure{cadence.error()};
    step->cadenceTarget = *cadence;
    auto open =
        readOptionalBool(presentValue(map, "openDuration", "open_duration"), "openDuration");
    if (!open)
        return ReadFailure{open.error()};
    // Three states are kept: true, false and not given. toMap writes the key for false as well, so
    // false is not lost as "not given".
    step->openDuration = *open;
    if (const Json *nested = presentValue(map, "steps")) {
        // The error is passed on unchanged below because workoutStepsFromList has already put
        // "steps" and the index in front of it.
        auto steps = workoutStepsFromList(*nested, "steps", depth + 1);
        if (!steps)
            return ReadFailure{steps.error()};
        step->steps = std::move(*steps);
    }
    auto repeat = readNested<RepeatCondition>(
        map, "repeatCondition", "repeat_condition", &RepeatCondition::fromMap);
    if (!repeat)
        return ReadFailure{repeat.error()};
    step->repeatCondition = *repeat;
    return WorkoutStepPtr(std::move(step));
}

Json WorkoutStep::toMap() const
{
    Json map{{"intensityClass", intensityClassNames.nameOf(intensityClass).toStdString()},
             {"name", name.toStdString()},
             {"length", length.toMap()},
             {"type", stepTypeNames.nameOf(type).toStdString()}};
    if (intensityTarget)
        map["intensityTarget"] = intensityTarget->toMap();
    if (cadenceTarget)
        map["cadenceTarget"] = cadenceTarget->toMap();
    if (openDuration)
        map["openDuration"] = *openDuration;
    // Tests whether a list is there, not whether it has entries: an empty list is still written, a
    // missing one is not. Nested steps come back into this method through workoutStepsToList.
    if (steps)
        map["steps"] = workoutStepsToList(*steps);
    if (repeatCondition)
        map["repeatCondition"] = repeatCondition->toMap();
    return map;
}

QString WorkoutStep::toString() const
{
    QString stepsText = QStringLiteral("null");
    // A step without a list prints "null" and one with an empty list prints "[]", so the two
    // remain distinguishable in the text.
    if (steps) {
        QStringList texts;
        for (const WorkoutStepPtr &step : *steps)
            texts << step->toString();
        stepsText = u'[' + texts.join(QStringLiteral(", ")) + u']';
    }
    // All nine values go into a single arg call, which replaces the markers in one pass. With
    // chained calls a step name containing "%3" would itself be taken for a marker. The repeat
    // condition appears only as its type name, without its values.
    return QStringLiteral("WorkoutStep(intensityClass: %1, name: %2, length: %3, type: %4, "
                          "intensityTarget: %5, cadenceTarget: %6, openDuration: %7, steps: %8, "
                          "repeatCondition: %9)")
        .arg(intensityClassNames.fullNameOf(intensityClass),
             name,
             length.toString(),
             stepTypeNames.fullNameOf(type),
             intensityTarget ? intensityTarget->toString() : QStringLiteral("null"),
             cadenceTarget ? cadenceTarget->toString() : QStringLiteral("null"),
             openDuration ? (*openDuration ? QStringLiteral("true") : QStringLiteral("false"))
                          : QStringLiteral("null"),
             stepsText,
             repeatCondition ? QStringLiteral("RepeatCondition") : QStringLiteral("null"));
}

common::Result<std::vector<WorkoutStepPtr>, QString>
workoutStepsFromList(const Json &list, const char *key, int depth)
{
    if (!list.is_array())
        return ReadFailure{wrongType(key, "a list of step maps")};
    std::vector<WorkoutStepPtr> steps;
    steps.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json &element = list[i];
        // Checked here so that a non-map element is reported against the list as a whole, without
        // an index. The similar test in WorkoutStep::fromMap covers direct calls.
        if (!element.is_object())
            return ReadFailure{wrongType(key, "a list of step maps")};
        auto step = WorkoutStep::fromMap(element, depth);
        if (!step)
            return ReadFailure{
                // Nested failures build up a path: a bad length in the first sub-step of the
                // second step arrives as "steps[0].length." and leaves the outer list as
                // "steps[1].steps[0].length.". The message is inserted last, so percent signs in
                // it are not taken for markers.
                QStringLiteral("%1[%2].%3").arg(QString::fromLatin1(key)).arg(i).arg(step.error())};
        steps.push_back(std::move(*step));
    }
    return steps;
}

Json workoutStepsToList(const std::vector<WorkoutStepPtr> &steps)
{
    // Order is kept, since the position of a step in the list is its place in the workout. Each
    // pointer is followed without a test, so the list must hold no null steps.
    return common::jsonArrayOf<Json>(steps,
                                     [](const WorkoutStepPtr &step) { return step->toMap(); });
}

} // namespace tavrolo::planning
