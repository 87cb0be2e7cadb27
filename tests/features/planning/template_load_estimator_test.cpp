/*
 * Checks how a planned training session is turned into a load score and a duration. Small builders
 * assemble step trees in memory, and the tests pass them to the static functions of
 * TemplateLoadEstimator, as whole templates or for one rule at a time: seconds per step, rounds
 * per repetition, intensity factor. The whole-template numbers follow from those rules: a step
 * adds its hours times the squared factor times 100, multiplied by the rounds around it. The tests
 * share no state.
 */
#include "features/planning/template_load_estimator.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::planning {
namespace {

// Leaves the step's type at its default and adds no sub-steps. Without a target, the factor comes
// from the intensity class alone.
WorkoutStepPtr plain(IntensityClass intensityClass,
                     Length length,
                     std::optional<IntensityTarget> target = std::nullopt)
{
    auto step = std::make_shared<WorkoutStep>();
    step->intensityClass = intensityClass;
    step->name = QStringLiteral("Step");
    step->length = length;
    step->intensityTarget = target;
    return step;
}

// Uses the active class, whose default factor of 0.70 is behind the 49 points expected for one
// hour.
WorkoutStepPtr seconds(double value, std::optional<IntensityTarget> target = std::nullopt)
{
    return plain(IntensityClass::active, {LengthUnit::second, value}, target);
}

// The rounds come from the condition, not from the length: the length stays at one repetition
// throughout, yet a step count of 5 gives five rounds.
WorkoutStepPtr repeat(std::optional<RepeatCondition> condition, std::vector<WorkoutStepPtr> steps)
{
    auto step = std::make_shared<WorkoutStep>();
    step->type = StepType::repetition;
    step->name = QStringLiteral("Repeat");
    step->length = {LengthUnit::repetition, 1};
    step->repeatCondition = condition;
    step->steps = std::move(steps);
    return step;
}

TrainingSessionTemplate templateOf(WorkoutType type, std::vector<WorkoutStepPtr> steps)
{
    TrainingSessionTemplate shown;
    shown.id = QStringLiteral("t1");
    shown.workoutType = type;
    shown.structure = std::move(steps);
    return shown;
}

TEST(TemplateLoadEstimator, IntervalRunAddsUpStepByStep)
{
    const auto shown =
        templateOf(WorkoutType::run,
                   {plain(IntensityClass::warmUp, {LengthUnit::second, 600}),
                    repeat(RepeatCondition::stepCount(5),
                           {plain(IntensityClass::active,
                                  {LengthUnit::kilometer, 1},
                                  IntensityTarget{IntensityUnit::heartRateZone, 4}),
                            plain(IntensityClass::rest, {LengthUnit::second, 90})})});
    // A kilometre of running takes 353 s, so the duration is 600 + 5 × (353 + 90) = 2815 s. The
    // score is 5.0417 for the warm-up at 0.55, 5 × 7.9425 for the kilometres and 5 × 0.225 for the
    // rests at 0.30, together 45.8792.
    const auto estimate = TemplateLoadEstimator::estimate(shown);
    // The zone factor reads the stored value 4 as its table's z = 4 (0.90), not as zone 5.
    EXPECT_NEAR(estimate.tss, 45.879, 0.0005);
    EXPECT_EQ(estimate.durationSeconds, 2815);
    EXPECT_FALSE(estimate.usesPlannedTss);
}

TEST(TemplateLoadEstimator, PlannedTssWinsOnlyWhenPositiveAndDurationStaysComputed)
{
    auto shown = templateOf(WorkoutType::run, {seconds(3600)});
    shown.tssPlanned = 80;
    auto estimate = TemplateLoadEstimator::estimate(shown);
    EXPECT_DOUBLE_EQ(estimate.tss, 80);
    EXPECT_TRUE(estimate.usesPlannedTss);
    EXPECT_EQ(estimate.durationSeconds, 3600);

    // Zero counts as no plan, so the score is computed again: one hour at 0.70 gives 0.70² × 100 =
    // 49.
    shown.tssPlanned = 0;
    estimate = TemplateLoadEstimator::estimate(shown);
    EXPECT_NEAR(estimate.tss, 49.0, 1e-9);
    EXPECT_FALSE(estimate.usesPlannedTss);

    // An empty structure is valid input and gives a default-constructed estimate, not an error.
    EXPECT_EQ(TemplateLoadEstimator::estimate(templateOf(WorkoutType::run, {})),
              (TemplateLoadEstimate{}));
}

TEST(TemplateLoadEstimator, StepDurationsByLengthAndSport)
{
    struct Case
    {
        WorkoutType sport;
        Length length;
        std::int64_t seconds;
    };

    // Distances are divided by a speed that depends on the sport and rounded to whole seconds: 5
    // km by bike in 600 s is 30 km/h, 5 km swimming in 5000 s is 1 m/s. Repetitions count as 60 s
    // apiece with a minimum of one, so 3 gives 180 and 0 still gives 60. Negative time is clamped
    // to 0, and 59.5 s rounds up to 60.
    const Case cases[] = {
        {WorkoutType::run, {LengthUnit::kilometer, 1}, 353},
        {WorkoutType::bike, {LengthUnit::kilometer, 5}, 600},
        {WorkoutType::swim, {LengthUnit::kilometer, 5}, 5000},
        {WorkoutType::walk, {LengthUnit::meter, 850}, 600},
        {WorkoutType::rowing, {LengthUnit::mile, 1}, 386},
        {WorkoutType::xcSki, {LengthUnit::yard, 1000}, 249},
        {WorkoutType::run, {LengthUnit::repetition, 3}, 180},
        {WorkoutType::run, {LengthUnit::repetition, 0}, 60},
        {WorkoutType::run, {LengthUnit::second, -30}, 0},
        {WorkoutType::run, {LengthUnit::second, 59.5}, 60},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TemplateLoadEstimator::stepDurationSeconds(
                      *plain(IntensityClass::active, c.length), c.sport),
                  c.seconds)
            << workoutTypeName(c.sport).toStdString() << ' ' << c.length.value;
    }
}

TEST(TemplateLoadEstimator, RepeatCountsByCondition)
{
    const auto meters = [](double value) {
        return plain(IntensityClass::active, {LengthUnit::meter, value});
    };

    struct Case
    {
        const char *what;
        WorkoutStepPtr step;
        int rounds;
    };

    // Time and distance goals are divided by what one round covers and rounded up, so that the
    // goal is reached: 1200 s over 130 s is 9.23 and gives 10, 5000 m over 600 m is 8.33 and gives
    // 9. A nested repetition counts with its own rounds. If a round covers nothing of the goal's
    // kind, or the goal is calories or heart rate, the count falls back to 1. The cap is 100.
    const Case cases[] = {
        {"no condition", repeat(std::nullopt, {seconds(60)}), 1},
        {"step count above the cap", repeat(RepeatCondition::stepCount(250), {seconds(60)}), 100},
        {"step count 0", repeat(RepeatCondition::stepCount(0), {seconds(60)}), 1},
        {"step count 4.5 rounds away from zero",
         repeat(RepeatCondition::stepCount(4.5), {seconds(60)}),
         5},
        {"time over 60 s + 60 s",
         repeat(RepeatCondition::time(1200), {seconds(60), seconds(60)}),
         10},
        {"time over 70 s + 60 s",
         repeat(RepeatCondition::time(1200), {seconds(70), seconds(60)}),
         10},
        {"time 3600 over 60 s + 60 s",
         repeat(RepeatCondition::time(3600), {seconds(60), seconds(60)}),
         30},
        {"a 600 s time condition is not 600 rounds",
         repeat(RepeatCondition::time(600), {seconds(300)}),
         2},
        {"time without sub-steps", repeat(RepeatCondition::time(1200), {}), 1},
        {"distance over 400 m + 200 m",
         repeat(RepeatCondition::distance(5000), {meters(400), meters(200)}),
         9},
        {"distance over time steps only",
         repeat(RepeatCondition::distance(5000), {seconds(60)}),
         1},
        {"distance over a nested repetition of 2 × 500 m",
         repeat(RepeatCondition::distance(5000),
                {repeat(RepeatCondition::stepCount(2), {meters(500)})}),
         5},
        {"calories", repeat(RepeatCondition::calories(500), {seconds(60)}), 1},
        {"heart rate below", repeat(RepeatCondition::heartRateBelow(120), {seconds(60)}), 1},
    };
    // Running is passed for all cases, but none of them mixes distance steps with a time goal, so
    // no running speed enters these counts.
    for (const auto &c : cases)
        EXPECT_EQ(TemplateLoadEstimator::repeatCount(*c.step, WorkoutType::run), c.rounds)
            << c.what;
}

TEST(TemplateLoadEstimator, IntensityFactorsByTarget)
{
    struct Case
    {
        IntensityClass intensityClass;
        std::optional<IntensityTarget> target;
        double factor;
    };

    const auto target = [](IntensityUnit unit, double value) {
        return std::optional<IntensityTarget>(IntensityTarget{unit, value});
    };
    // Heart rate, pace and the unit none give no factor of their own, so the class default
    // applies. Power is read as a ratio capped at 1.3, but 250 falls back to the class default.
    // Threshold heart rate accepts a percentage (85) or a fraction (0.9) and is capped at 1.15.
    // RPE is divided by ten with a floor of 0.2, and zone 0 gets the same 0.50 as zone 1.
    const Case cases[] = {
        {IntensityClass::warmUp, std::nullopt, 0.55},
        {IntensityClass::coolDown, target(IntensityUnit::none, 3), 0.45},
        {IntensityClass::rest, target(IntensityUnit::heartRate, 150), 0.30},
        {IntensityClass::active, target(IntensityUnit::pace, 300), 0.70},
        {IntensityClass::active, target(IntensityUnit::power, 0.95), 0.95},
        {IntensityClass::active, target(IntensityUnit::power, 1.8), 1.3},
        {IntensityClass::rest, target(IntensityUnit::power, 250), 0.30},
        {IntensityClass::active, target(IntensityUnit::percentOfThresholdHr, 85), 0.85},
        {IntensityClass::active, target(IntensityUnit::percentOfThresholdHr, 130), 1.15},
        {IntensityClass::active, target(IntensityUnit::percentOfThresholdHr, 0.9), 0.9},
        {IntensityClass::active, target(IntensityUnit::rpe, 1), 0.2},
        {IntensityClass::active, target(IntensityUnit::rpe, 7), 0.7},
        {IntensityClass::active, target(IntensityUnit::heartRateZone, 0), 0.50},
        {IntensityClass::active, target(IntensityUnit::heartRateZone, 1), 0.50},
        {IntensityClass::active, target(IntensityUnit::paceZone, 3.4), 0.78},
        {IntensityClass::active, target(IntensityUnit::heartRateZone, 5), 1.05},
        {IntensityClass::active, target(IntensityUnit::paceZone, 7), 1.12},
    };
    for (const auto &c : cases) {
        const auto step = plain(c.intensityClass, {LengthUnit::second, 60}, c.target);
        EXPECT_NEAR(TemplateLoadEstimator::intensityFactor(*step), c.factor, 1e-12)
            << (c.target ? intensityUnitNames.nameOf(c.target->unit).toStdString() : "none") << ' '
            << (c.target ? c.target->value : 0);
    }
}

TEST(TemplateLoadEstimator, DeeplyNestedRepetitionsAreSummedNotExpanded)
{
    // Six levels of 100 rounds would be 10^12 executed steps if they were listed one by one.
    WorkoutStepPtr inner = seconds(1);
    // The braces copy the shared pointer, so the new level owns the previous one before the
    // variable is reassigned.
    for (int level = 0; level < 6; ++level)
        inner = repeat(RepeatCondition::stepCount(100), {inner});
    const auto estimate = TemplateLoadEstimator::estimate(templateOf(WorkoutType::run, {inner}));
    // One second times 100^6 is 10^12 s, which does not fit in 32 bits, so durations need 64-bit
    // sums.
    EXPECT_EQ(estimate.durationSeconds, 1'000'000'000'000);
}

} // namespace
} // namespace tavrolo::planning
