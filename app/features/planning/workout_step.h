#pragma once

#include "common/result.h"
#include "features/planning/planning_enums.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::planning {

struct WorkoutStep;
/// Steps are shared and immutable; editors find a step in its list by identity.
using WorkoutStepPtr = std::shared_ptr<const WorkoutStep>;

/// How long a step lasts: seconds, a distance in its unit, or a count of repetitions.
struct Length
{
    LengthUnit unit = LengthUnit::second;
    double value = 0;

    /// "unit" matched ignoring case (second otherwise); "value" a number, 0 when missing.
    [[nodiscard]] static common::Result<Length, QString> fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    /// "Length(unit: LengthUnit.meter, value: 400)".
    [[nodiscard]] QString toString() const;
};

/// The target of a step. For zones `value` is the zone's position and the bounds its limits;
/// for percentOfThresholdHr a percentage with bounds in bpm; pace numbers are seconds per
/// kilometre.
struct IntensityTarget
{
    IntensityUnit unit = IntensityUnit::percentOfThresholdHr;
    double value = 0;
    std::optional<double> minValue{};
    std::optional<double> maxValue{};

    [[nodiscard]] static common::Result<IntensityTarget, QString>
    fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toString() const;
};

struct CadenceTarget
{
    QString unit = QStringLiteral("rpm");
    std::optional<double> minValue{};
    std::optional<double> maxValue{};

    [[nodiscard]] static common::Result<CadenceTarget, QString>
    fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toString() const;
};

/// When a repetition step stops repeating its steps.
struct RepeatCondition
{
    RepeatConditionType type = RepeatConditionType::stepCount;
    double value = 1;
    std::optional<QString> unit{};

    [[nodiscard]] static RepeatCondition stepCount(double repetitions);
    [[nodiscard]] static RepeatCondition time(double seconds);
    [[nodiscard]] static RepeatCondition distance(double meters);
    [[nodiscard]] static RepeatCondition calories(double calories);
    [[nodiscard]] static RepeatCondition heartRateBelow(double bpm);

    /// "type" matched ignoring case (stepCount otherwise); "value" 1 when missing.
    [[nodiscard]] static common::Result<RepeatCondition, QString>
    fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
};

/// One node of a template's step tree: a step done once for its length, or a repetition of
/// its nested steps until its condition is met. No value equality: equal content still makes
/// two steps.
struct WorkoutStep
{
    /// Trees from outside nest at most this deep (a top-level step is level 1).
    static constexpr int maxDepth = 32;

    IntensityClass intensityClass = IntensityClass::active;
    QString name{};
    Length length{};
    StepType type = StepType::step;
    std::optional<IntensityTarget> intensityTarget{};
    std::optional<CadenceTarget> cadenceTarget{};
    /// Stored and written back; nothing acts on it.
    std::optional<bool> openDuration{};
    std::optional<std::vector<WorkoutStepPtr>> steps{};
    std::optional<RepeatCondition> repeatCondition{};

    /// Reads a step at `depth` of its tree; a tree deeper than maxDepth is a format error.
    /// The snake-case keys "intensity_target", "cadence_target", "open_duration" and
    /// "repeat_condition" are read where the camel-case ones are missing.
    [[nodiscard]] static common::Result<WorkoutStepPtr, QString>
    fromMap(const nlohmann::ordered_json &map, int depth = 1);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toString() const;
};

/// Reads an array of step maps at `depth`; fails on anything that is not one.
[[nodiscard]] common::Result<std::vector<WorkoutStepPtr>, QString>
workoutStepsFromList(const nlohmann::ordered_json &list, const char *key, int depth = 1);
[[nodiscard]] nlohmann::ordered_json workoutStepsToList(const std::vector<WorkoutStepPtr> &steps);

} // namespace tavrolo::planning
