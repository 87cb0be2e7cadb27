#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

// The workout shape of Garmin's workout API (version 2), as the backend relays it.
namespace tavrolo::planning {

/// One step of a Garmin workout: a regular step, or a repeat block around nested steps.
struct GarminWorkoutStep
{
    /// "WorkoutStep" or "WorkoutRepeatStep".
    QString type{};
    /// Garmin's id; read, never written.
    std::optional<std::int64_t> stepId{};
    /// Depth-first position in the whole workout, from 1.
    std::int64_t stepOrder = 0;
    std::optional<QString> repeatType{};
    std::optional<double> repeatValue{};
    std::optional<bool> skipLastRestStep{};
    std::optional<std::vector<GarminWorkoutStep>> steps{};
    /// "WARMUP", "ACTIVE", "REST" or "COOLDOWN".
    QString intensity{};
    std::optional<QString> description{};
    std::optional<QString> durationType{};
    std::optional<double> durationValue{};
    std::optional<QString> durationValueType{};
    std::optional<QString> targetType{};
    std::optional<double> targetValue{};
    std::optional<double> targetValueLow{};
    std::optional<double> targetValueHigh{};
    std::optional<QString> targetValueType{};
    std::optional<QString> secondaryTargetType{};
    std::optional<double> secondaryTargetValue{};
    std::optional<double> secondaryTargetValueLow{};
    std::optional<double> secondaryTargetValueHigh{};
    std::optional<QString> secondaryTargetValueType{};
    std::optional<QString> strokeType{};
    std::optional<QString> drillType{};
    std::optional<QString> equipmentType{};
    std::optional<QString> exerciseCategory{};
    std::optional<QString> exerciseName{};
    std::optional<double> weightValue{};
    std::optional<QString> weightDisplayUnit{};

    /// Fails with a type error naming the key on a missing required value or a wrong type.
    [[nodiscard]] static common::Result<GarminWorkoutStep, QString>
    fromJson(const nlohmann::ordered_json &map);
    /// "type", "stepOrder" and "intensity" always, the rest only when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

struct GarminWorkoutSegment
{
    std::int64_t segmentOrder = 1;
    QString sport{};
    std::optional<std::int64_t> estimatedDurationInSecs{};
    std::optional<double> estimatedDistanceInMeters{};
    std::optional<double> poolLength{};
    std::optional<QString> poolLengthUnit{};
    std::vector<GarminWorkoutStep> steps{};

    /// A missing or null "steps" is an empty list; everything else as for the step.
    [[nodiscard]] static common::Result<GarminWorkoutSegment, QString>
    fromJson(const nlohmann::ordered_json &map);
    /// All seven keys every time, absent values as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

struct GarminWorkout
{
    /// Set by the server; never written.
    std::optional<std::int64_t> workoutId{};
    QString workoutName{};
    std::optional<QString> description{};
    /// A Garmin sport code such as "RUNNING".
    QString sport{};
    std::optional<std::int64_t> estimatedDurationInSecs{};
    std::optional<double> estimatedDistanceInMeters{};
    std::optional<double> poolLength{};
    std::optional<QString> poolLengthUnit{};
    std::optional<QString> workoutProvider{};
    std::optional<QString> workoutSourceId{};
    std::optional<bool> isSessionTransitionEnabled{};
    std::optional<std::vector<GarminWorkoutStep>> steps{};
    std::optional<std::vector<GarminWorkoutSegment>> segments{};

    /// Also checks that "ownerId" is an integer and the two dates texts (or null), and keeps
    /// none of them.
    [[nodiscard]] static common::Result<GarminWorkout, QString>
    fromJson(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    /// The top-level steps of every segment in order, else the workout's own steps.
    [[nodiscard]] std::vector<GarminWorkoutStep> allSteps() const;
    /// Steps nested in repeat blocks are not counted.
    [[nodiscard]] int totalStepCount() const;
    /// "5.0km", or "Open" without a distance.
    [[nodiscard]] QString formattedDistance() const;
    /// "45m", "1h 31m", or "Open" without a duration.
    [[nodiscard]] QString formattedDuration() const;
    [[nodiscard]] bool isFromTavrolo() const;
};

} // namespace tavrolo::planning
