/*
 * Declares the planning enums and, for each, a table pairing its cases with their texts. An
 * EnumNames object wraps each table with the type's name and is what other code uses to turn a
 * case into text or to find a case by its text. The texts therefore act as a storage format:
 * PlannedTrainingSession writes its status by name and matches it again on reading. A new case
 * needs a row in its table as well as its enumerator.
 */
#pragma once

#include "common/enum_names.h"
#include "features/planning/workout_type.h"

#include <array>

// The enumerations of workout templates and planned sessions. Their declared order is part of
// the type: the Garmin and FIT exports and the colour of a phase branch on it.
namespace tavrolo::planning {

// getPhaseIntensityClassColor uses the value as an unchecked index into four colours: rest is 2
// and gets 0x9E9E9E. Reordering the cases swaps colours, and a fifth case needs a fifth colour.
enum class IntensityClass { warmUp, active, rest, coolDown };

enum class StepType { step, repetition };

// Only second counts as a time for durationTypeOf; the others, repetition included, count as
// distance.
enum class LengthUnit { second, meter, mile, kilometer, yard, repetition };

enum class IntensityUnit {
    percentOfThresholdHr,
    heartRate,
    heartRateZone,
    /// Seconds per kilometre.
    pace,
    paceZone,
    power,
    rpe,
    none
};

enum class RepeatConditionType { stepCount, time, distance, calories, heartRateBelow };

/// The phase editor's choice between a time and a distance length; never stored.
enum class DurationType { time, distance };

// scheduled is both the default of a new session and the fallback for a status text that is not
// recognised.
enum class PlannedSessionStatus { scheduled, completed, skipped, rescheduled };

namespace detail {
// WorkoutType is declared in its own header, so a case added there also needs a row here. The
// array size is written out and must be raised with it, or the extra row does not compile.
inline constexpr std::array<common::EnumName<WorkoutType>, 10> workoutTypeEntries{{
    {WorkoutType::swim, "swim"},
    {WorkoutType::bike, "bike"},
    {WorkoutType::run, "run"},
    {WorkoutType::xTrain, "xTrain"},
    {WorkoutType::mtb, "mtb"},
    {WorkoutType::strength, "strength"},
    {WorkoutType::xcSki, "xcSki"},
    {WorkoutType::rowing, "rowing"},
    {WorkoutType::walk, "walk"},
    {WorkoutType::other, "other"},
}};
inline constexpr std::array<common::EnumName<IntensityClass>, 4> intensityClassEntries{{
    {IntensityClass::warmUp, "warmUp"},
    {IntensityClass::active, "active"},
    {IntensityClass::rest, "rest"},
    {IntensityClass::coolDown, "coolDown"},
}};
inline constexpr std::array<common::EnumName<StepType>, 2> stepTypeEntries{{
    {StepType::step, "step"},
    {StepType::repetition, "repetition"},
}};
// The name lookups walk the rows in order and return the first match. For a lookup that ignores
// case, the names within a table must differ by more than their case, or the later row is never
// found.
inline constexpr std::array<common::EnumName<LengthUnit>, 6> lengthUnitEntries{{
    {LengthUnit::second, "second"},
    {LengthUnit::meter, "meter"},
    {LengthUnit::mile, "mile"},
    {LengthUnit::kilometer, "kilometer"},
    {LengthUnit::yard, "yard"},
    {LengthUnit::repetition, "repetition"},
}};
inline constexpr std::array<common::EnumName<IntensityUnit>, 8> intensityUnitEntries{{
    {IntensityUnit::percentOfThresholdHr, "percentOfThresholdHr"},
    {IntensityUnit::heartRate, "heartRate"},
    {IntensityUnit::heartRateZone, "heartRateZone"},
    {IntensityUnit::pace, "pace"},
    {IntensityUnit::paceZone, "paceZone"},
    {IntensityUnit::power, "power"},
    {IntensityUnit::rpe, "rpe"},
    {IntensityUnit::none, "none"},
}};
inline constexpr std::array<common::EnumName<RepeatConditionType>, 5> repeatConditionTypeEntries{{
    {RepeatConditionType::stepCount, "stepCount"},
    {RepeatConditionType::time, "time"},
    {RepeatConditionType::distance, "distance"},
    {RepeatConditionType::calories, "calories"},
    {RepeatConditionType::heartRateBelow, "heartRateBelow"},
}};
inline constexpr std::array<common::EnumName<DurationType>, 2> durationTypeEntries{{
    {DurationType::time, "time"},
    {DurationType::distance, "distance"},
}};
// Changing a text here changes how stored sessions read: if "completed" were renamed, maps holding
// the old text would load as scheduled without any error.
inline constexpr std::array<common::EnumName<PlannedSessionStatus>, 4> statusEntries{{
    {PlannedSessionStatus::scheduled, "scheduled"},
    {PlannedSessionStatus::completed, "completed"},
    {PlannedSessionStatus::skipped, "skipped"},
    {PlannedSessionStatus::rescheduled, "rescheduled"},
}};
} // namespace detail

// Case names and the "Type.case" text forms.
inline constexpr common::EnumNames<WorkoutType> workoutTypeNames{"WorkoutType",
                                                                 detail::workoutTypeEntries};
// The first argument is the type part of the full form, as in "IntensityClass.warmUp"; the table
// supplies the part after the dot.
inline constexpr common::EnumNames<IntensityClass> intensityClassNames{
    "IntensityClass", detail::intensityClassEntries};
inline constexpr common::EnumNames<StepType> stepTypeNames{"StepType", detail::stepTypeEntries};
inline constexpr common::EnumNames<LengthUnit> lengthUnitNames{"LengthUnit",
                                                               detail::lengthUnitEntries};
inline constexpr common::EnumNames<IntensityUnit> intensityUnitNames{"IntensityUnit",
                                                                     detail::intensityUnitEntries};
inline constexpr common::EnumNames<RepeatConditionType> repeatConditionTypeNames{
    "RepeatConditionType", detail::repeatConditionTypeEntries};
inline constexpr common::EnumNames<DurationType> durationTypeNames{"DurationType",
                                                                   detail::durationTypeEntries};
// The session's toMap writes the short name, such as "skipped", while its toString shows the full
// "PlannedSessionStatus.skipped".
inline constexpr common::EnumNames<PlannedSessionStatus> plannedSessionStatusNames{
    "PlannedSessionStatus", detail::statusEntries};

/// The workout type whose case name is exactly `name`; other for anything else.
[[nodiscard]] WorkoutType workoutTypeFromName(const QString &name);

/// The phase editor's duration kind of a length unit: time for seconds, distance otherwise.
[[nodiscard]] DurationType durationTypeOf(LengthUnit unit);

} // namespace tavrolo::planning
