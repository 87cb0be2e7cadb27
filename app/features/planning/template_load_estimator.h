#pragma once

#include "features/planning/training_session_template.h"

#include <cstdint>
#include <vector>

namespace tavrolo::planning {

/// The expected load and length of a template, worked out from its steps alone.
struct TemplateLoadEstimate
{
    /// TSS points: the template's planned TSS when above 0, else the steps' sum.
    double tss = 0.0;
    /// Whole seconds, always the steps' sum (the planned total time is not used).
    std::int64_t durationSeconds = 0;
    bool usesPlannedTss = false;

    bool operator==(const TemplateLoadEstimate &) const = default;
};

/// Estimates a template's TSS and duration without the athlete's thresholds or zones: each
/// step's time from its length (a distance at an assumed speed of the sport), its intensity
/// factor from its target or, failing that, its intensity class. Pure.
class TemplateLoadEstimator final
{
public:
    /// The most rounds a repetition is counted with.
    static constexpr int maxRepeatCount = 100;

    TemplateLoadEstimator() = delete;

    [[nodiscard]] static TemplateLoadEstimate estimate(const TrainingSessionTemplate &shown);

    /// How often a repetition runs its steps: a step count rounded into 1..100; a time or
    /// distance condition divided by one pass of the direct sub-steps, rounded up into
    /// 1..100; 1 for anything else.
    [[nodiscard]] static int repeatCount(const WorkoutStep &step, WorkoutType workoutType);
    /// One step's time in whole seconds; a repetition counts by its own length here.
    [[nodiscard]] static std::int64_t stepDurationSeconds(const WorkoutStep &step,
                                                          WorkoutType workoutType);
    /// The intensity factor of a plain step.
    [[nodiscard]] static double intensityFactor(const WorkoutStep &step);
    /// The factor of a zone target's stored (zero-based) value rounded to a whole number.
    [[nodiscard]] static double zoneFactor(double storedValue);
    /// The assumed speed of the sport in metres per minute.
    [[nodiscard]] static double metersPerMinute(WorkoutType workoutType);
};

} // namespace tavrolo::planning
