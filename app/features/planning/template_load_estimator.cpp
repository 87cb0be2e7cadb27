/*
 * Turns a template's tree of steps into whole seconds and TSS points. estimate sends each
 * top-level step through sumStep, which recurses into repetitions and multiplies one pass by the
 * number of rounds. A plain step gets its time from its length and its TSS from that time and its
 * intensity factor. Distance conditions need a second walk, stepDistanceMeters, because rounds
 * then depend on the metres in a pass. No state is kept between calls.
 */
#include "features/planning/template_load_estimator.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::planning {
namespace {

// The sum of a plain step or of a whole repetition. Seconds are whole because each plain step is
// rounded before its rounds are multiplied.
struct ExecutedStep
{
    std::int64_t seconds = 0;
    double tss = 0.0;
};

// Halves away from zero, as std::llround does.
std::int64_t roundWhole(double value)
{
    return std::llround(value);
}

int clampedRepeatCount(double value)
{
    // Converting a non-finite number to int is undefined, so these are sorted out first: plus
    // infinity gives 100, minus infinity and NaN give 1. Finite values are rounded, then clamped:
    // 2.5 gives 3, 0.2 gives 1 and 250 gives 100.
    if (!std::isfinite(value))
        return value > 0 ? TemplateLoadEstimator::maxRepeatCount : 1;
    const double rounded = std::round(value);
    return static_cast<int>(
        std::clamp(rounded, 1.0, static_cast<double>(TemplateLoadEstimator::maxRepeatCount)));
}

std::optional<double> metersOf(const Length &length)
{
    switch (length.unit) {
    case LengthUnit::meter:
        return length.value;
    case LengthUnit::kilometer:
        return length.value * 1000.0;
    case LengthUnit::mile:
        return length.value * 1609.344;
    case LengthUnit::yard:
        return length.value * 0.9144;
    case LengthUnit::second:
    case LengthUnit::repetition:
        break;
    }
    return std::nullopt;
}

double classFactor(IntensityClass intensityClass)
{
    switch (intensityClass) {
    case IntensityClass::warmUp:
        return 0.55;
    case IntensityClass::active:
        return 0.70;
    case IntensityClass::rest:
        return 0.30;
    case IntensityClass::coolDown:
        return 0.45;
    }
    // A value outside the cases above counts like an active step.
    return 0.70;
}

const std::vector<WorkoutStepPtr> &subStepsOf(const WorkoutStep &step)
{
    // Gives the returned reference something that outlives the call when the step has no list.
    static const std::vector<WorkoutStepPtr> none;
    return step.steps ? *step.steps : none;
}

int distanceRepeatCount(double meters, std::size_t subStepCount, double passMeters)
{
    // Written as a negation so that NaN also ends here.
    if (!(meters > 0) || subStepCount == 0)
        return 1;
    // 5000 m over a pass of 1200 m is 4.17, so 5 rounds. A pass of timed steps alone has 0 m and
    // gives one round instead of a division by zero.
    return passMeters > 0 ? clampedRepeatCount(std::ceil(meters / passMeters)) : 1;
}

double stepDistanceMeters(const WorkoutStep &step)
{
    if (step.type == StepType::repetition && step.steps) {
        double pass = 0.0;
        for (const auto &sub : *step.steps)
            pass += stepDistanceMeters(*sub);
        // The pass is summed once here: asking repeatCount would walk the subtree again on
        // every level of a nested repetition.
        const bool byDistance =
            step.repeatCondition && step.repeatCondition->type == RepeatConditionType::distance;
        // Distances inside a repetition are counted as a run's.
        const int rounds =
            byDistance ? distanceRepeatCount(step.repeatCondition->value, step.steps->size(), pass)
                       : TemplateLoadEstimator::repeatCount(step, WorkoutType::run);
        return rounds * pass;
    }
    // Steps measured in seconds or repetitions add no distance.
    return metersOf(step.length).value_or(0.0);
}

// A repetition adds its rounds' sums rather than listing every executed step, so nested
// repetitions (each up to 100 rounds) stay cheap.
ExecutedStep sumStep(const WorkoutStep &step, WorkoutType workoutType)
{
    // A repetition without a step list is counted as a plain step by its own length; one with an
    // empty list adds nothing.
    if (step.type == StepType::repetition && step.steps) {
        ExecutedStep pass;
        for (const auto &sub : *step.steps) {
            const ExecutedStep one = sumStep(*sub, workoutType);
            pass.seconds += one.seconds;
            pass.tss += one.tss;
        }
        const int rounds = TemplateLoadEstimator::repeatCount(step, workoutType);
        // Sub-steps of 300 s and 60 s over 4 rounds give 1440 s.
        return {pass.seconds * rounds, pass.tss * rounds};
    }
    const std::int64_t seconds = TemplateLoadEstimator::stepDurationSeconds(step, workoutType);
    const double factor = TemplateLoadEstimator::intensityFactor(step);
    // One hour at factor 1.0 is 100 points. 1800 s at 0.70 is 0.5 * 0.49 * 100 = 24.5.
    return {seconds, static_cast<double>(seconds) / 3600.0 * factor * factor * 100.0};
}

} // namespace

// Each speed must stay above zero, because stepDurationSeconds divides by it.
double TemplateLoadEstimator::metersPerMinute(WorkoutType workoutType)
{
    switch (workoutType) {
    case WorkoutType::bike:
    case WorkoutType::mtb:
        return 500.0;
    case WorkoutType::swim:
        return 60.0;
    case WorkoutType::walk:
        return 85.0;
    case WorkoutType::xcSki:
        return 220.0;
    case WorkoutType::rowing:
        return 250.0;
    case WorkoutType::run:
    case WorkoutType::xTrain:
    case WorkoutType::strength:
    case WorkoutType::other:
        break;
    }
    return 170.0;
}

double TemplateLoadEstimator::zoneFactor(double storedValue)
{
    // The stored value is the zone's zero-based position; the table reads it as it is.
    const double z = std::round(storedValue);
    if (z <= 1)
        return 0.50;
    if (z <= 2)
        return 0.65;
    if (z <= 3)
        return 0.78;
    if (z <= 4)
        return 0.90;
    if (z <= 5)
        return 1.05;
    return 1.12;
}

double TemplateLoadEstimator::intensityFactor(const WorkoutStep &step)
{
    const double fallback = classFactor(step.intensityClass);
    if (!step.intensityTarget)
        return fallback;
    double v = step.intensityTarget->value;
    switch (step.intensityTarget->unit) {
    case IntensityUnit::none:
    case IntensityUnit::heartRate:
    case IntensityUnit::pace:
        return fallback;
    case IntensityUnit::percentOfThresholdHr:
        // Accepts a percentage or a fraction: 85 becomes 0.85, while 0.85 stays as it is. Exactly
        // 2 is still read as a fraction and is clamped to 1.15.
        if (v > 2)
            v /= 100.0;
        return std::clamp(v, 0.2, 1.15);
    case IntensityUnit::heartRateZone:
    case IntensityUnit::paceZone:
        return zoneFactor(v);
    case IntensityUnit::power:
        // Up to 2 it is a fraction of threshold power; above that absolute watts.
        if (v > 0 && v <= 2)
            return std::clamp(v, 0.2, 1.3);
        // Watts cannot be turned into a factor without the athlete's threshold, so the intensity
        // class decides; zero and negative values end here as well.
        return fallback;
    case IntensityUnit::rpe:
        // An effort of 7 gives 0.7; an effort of 1 would give 0.1 and is raised to 0.2.
        return std::clamp(v / 10.0, 0.2, 1.15);
    }
    return fallback;
}

std::int64_t TemplateLoadEstimator::stepDurationSeconds(const WorkoutStep &step,
                                                        WorkoutType workoutType)
{
    const double v = step.length.value;
    // Rounding a non-finite number to an integer has no defined result, so such a length counts as
    // no time.
    if (!std::isfinite(v))
        return 0;
    switch (step.length.unit) {
    case LengthUnit::second:
        return roundWhole(std::max(0.0, v));
    case LengthUnit::repetition:
        // Each repetition is taken as one minute, and a count of zero or less as a single
        // repetition, so 12 gives 720 s and 0 gives 60 s.
        return std::max<std::int64_t>(1, roundWhole(v)) * 60;
    case LengthUnit::meter:
    case LengthUnit::kilometer:
    case LengthUnit::mile:
    case LengthUnit::yard:
        break;
    }
    const double meters = metersOf(step.length).value_or(0.0);
    // 1000 m of running is 1000 / 170 * 60 = 352.9, so 353 s.
    return roundWhole(meters / metersPerMinute(workoutType) * 60.0);
}

int TemplateLoadEstimator::repeatCount(const WorkoutStep &step, WorkoutType workoutType)
{
    if (!step.repeatCondition)
        return 1;
    const double value = step.repeatCondition->value;
    const auto &subSteps = subStepsOf(step);
    switch (step.repeatCondition->type) {
    case RepeatConditionType::stepCount:
        return clampedRepeatCount(value);
    case RepeatConditionType::time: {
        if (!(value > 0) || subSteps.empty())
            return 1;
        std::int64_t pass = 0;
        for (const auto &sub : subSteps)
            pass += stepDurationSeconds(*sub, workoutType);
        // A condition of 600 s over a pass of 250 s is 2.4, so 3 rounds. A pass without time gives
        // one round, which avoids dividing by zero.
        return pass > 0 ? clampedRepeatCount(std::ceil(value / static_cast<double>(pass))) : 1;
    }
    case RepeatConditionType::distance: {
        // Unlike the time case, this pass includes the rounds of nested repetitions, since
        // stepDistanceMeters recurses.
        double pass = 0.0;
        for (const auto &sub : subSteps)
            pass += stepDistanceMeters(*sub);
        return distanceRepeatCount(value, subSteps.size(), pass);
    }
    // The steps do not tell when these conditions will be met, so one round is counted.
    case RepeatConditionType::calories:
    case RepeatConditionType::heartRateBelow:
        break;
    }
    return 1;
}

TemplateLoadEstimate TemplateLoadEstimator::estimate(const TrainingSessionTemplate &shown)
{
    TemplateLoadEstimate result;
    double computed = 0.0;
    for (const auto &step : shown.structure) {
        const ExecutedStep one = sumStep(*step, shown.workoutType);
        result.durationSeconds += one.seconds;
        computed += one.tss;
    }
    // A planned TSS that is missing, zero or negative leaves the computed sum in place.
    if (shown.tssPlanned && *shown.tssPlanned > 0) {
        result.tss = *shown.tssPlanned;
        result.usesPlannedTss = true;
    } else {
        result.tss = computed;
    }
    return result;
}

} // namespace tavrolo::planning
