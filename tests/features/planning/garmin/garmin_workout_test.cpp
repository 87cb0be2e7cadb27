/*
 * Checks the JSON side of Garmin workouts: how GarminWorkoutModelMapper turns a training template
 * into a GarminWorkout, and how GarminWorkout is read from and written to JSON. The mapper tests
 * build a template, convert it and look at the resulting segment, steps or exact text. The
 * remaining tests parse fetched JSON, write it back, feed in malformed values and check the
 * display texts.
 */
#include "features/planning/garmin/garmin_workout.h"

#include "features/planning/garmin/garmin_workout_model_mapper.h"
#include "workout_steps.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::planning {
namespace {

using Json = nlohmann::ordered_json;

using testing::repeat;
using testing::seconds;
using testing::step;

// Returns a reference into the workout, so the workout has to outlive it. Segments must be
// present, since an empty optional must not be dereferenced; an empty segment list makes at()
// throw.
const std::vector<GarminWorkoutStep> &stepsOf(const GarminWorkout &workout)
{
    return workout.segments->at(0).steps;
}

TEST(GarminWorkoutModelMapper, EasyRunIsSentAsThisJsonText)
{
    const TrainingSessionTemplate easy{
        .id = QStringLiteral("easy"),
        .title = QStringLiteral("Easy run"),
        .description = QStringLiteral("Zone 2"),
        .workoutType = WorkoutType::run,
        .totalTimePlanned = 0.75,
        .distancePlanned = 8000,
        .structure = {step(QStringLiteral("Run"),
                           seconds(2700),
                           IntensityClass::active,
                           IntensityTarget{.unit = IntensityUnit::heartRateZone, .value = 1})}};
    // The text is compared whole, and ordered_json keeps insertion order, so the order of the keys
    // counts as well. 0.75 h becomes 2700 s, and heart rate zone 1 of the template is sent as 2.0,
    // so template zones count from 0. The pool fields are null in the segment but missing from the
    // workout itself.
    EXPECT_EQ(
        GarminWorkoutModelMapper::convertTemplateToGarminWorkout(easy).toJson().dump(),
        R"({"workoutName":"Easy run","description":"Zone 2","sport":"RUNNING",)"
        R"("estimatedDurationInSecs":2700,"estimatedDistanceInMeters":8000.0,)"
        R"("workoutProvider":"Tavrolo","workoutSourceId":"Tavrolo",)"
        R"("isSessionTransitionEnabled":false,"segments":[{"segmentOrder":1,"sport":"RUNNING",)"
        R"("estimatedDurationInSecs":2700,"estimatedDistanceInMeters":8000.0,"poolLength":null,)"
        R"("poolLengthUnit":null,"steps":[{"type":"WorkoutStep","stepOrder":1,)"
        R"("intensity":"ACTIVE","description":"Run","durationType":"TIME",)"
        R"("durationValue":2700.0,"targetType":"HEART_RATE","targetValue":2.0}]}]})");
}

TEST(GarminWorkoutModelMapper, NestedRepeatsNumberDepthFirstWithoutGaps)
{
    const TrainingSessionTemplate source{
        .title = QStringLiteral("Ladder"),
        .structure = {step(QStringLiteral("A"), seconds(60)),
                      repeat(QStringLiteral("R1"),
                             std::vector{step(QStringLiteral("B"), seconds(60)),
                                         repeat(QStringLiteral("R2"),
                                                std::vector{step(QStringLiteral("C"), seconds(30)),
                                                            step(QStringLiteral("D"), seconds(30))},
                                                RepeatCondition::time(600))}),
                      step(QStringLiteral("E"), seconds(60))}};
    const auto workout = GarminWorkoutModelMapper::convertTemplateToGarminWorkout(source);
    std::vector<std::pair<QString, std::int64_t>> orders;
    // A named std::function lets the lambda call itself. It visits a repeat before its nested
    // steps, so the list shows the order in which numbers were given out.
    const std::function<void(const std::vector<GarminWorkoutStep> &)> walk =
        [&](const std::vector<GarminWorkoutStep> &steps) {
            for (const auto &s : steps) {
                orders.emplace_back(*s.description, s.stepOrder);
                if (s.steps)
                    walk(*s.steps);
            }
        };
    walk(stepsOf(workout));
    // A repeat takes its number before its children, so R1 is 2 and B is 3. The FIT export does
    // the opposite and writes a repeat after the steps it repeats.
    const std::vector<std::pair<QString, std::int64_t>> expected{
        {"A", 1}, {"R1", 2}, {"B", 3}, {"R2", 4}, {"C", 5}, {"D", 6}, {"E", 7}};
    EXPECT_EQ(orders, expected);
    const auto &r1 = stepsOf(workout)[1];
    EXPECT_EQ(r1.type, QStringLiteral("WorkoutRepeatStep"));
    // Without a condition: as many repetitions as direct nested steps.
    EXPECT_EQ(r1.repeatType, QStringLiteral("REPEAT_UNTIL_STEPS_CMPLT"));
    // B and R2 are the two direct entries of R1; C and D, one level deeper, do not count.
    EXPECT_EQ(r1.repeatValue, 2.0);
    EXPECT_EQ(r1.skipLastRestStep, true);
    // A repeat step carries a repeat type and value in place of a duration and a target.
    EXPECT_FALSE(r1.durationType.has_value());
    EXPECT_FALSE(r1.targetType.has_value());
    EXPECT_EQ(r1.steps->at(1).repeatType, QStringLiteral("REPEAT_UNTIL_TIME"));
    EXPECT_EQ(r1.steps->at(1).repeatValue, 600.0);
    // Only the top level is counted: A, R1 and E make 3, although seven numbers were given out.
    EXPECT_EQ(workout.totalStepCount(), 3);
}

TEST(GarminWorkoutModelMapper, TemplateTotalsSportAndPool)
{
    TrainingSessionTemplate swim{.title = QStringLiteral("Swim"),
                                 .workoutType = WorkoutType::swim,
                                 .totalTimePlanned = 0.999};
    const auto swum = GarminWorkoutModelMapper::convertTemplateToGarminWorkout(swim);
    EXPECT_EQ(swum.sport, QStringLiteral("LAP_SWIMMING"));
    // 0.999 h is 3596.4 s, and the fraction is dropped. The pool length of 25 m is a default for
    // swimming, as the template names none.
    EXPECT_EQ(swum.estimatedDurationInSecs, 3596);
    EXPECT_EQ(swum.poolLength, 25.0);
    EXPECT_EQ(swum.segments->at(0).poolLengthUnit, QStringLiteral("METER"));
    // No steps: one open step.
    EXPECT_EQ(Json(stepsOf(swum).at(0).toJson()).dump(),
              R"({"type":"WorkoutStep","stepOrder":1,"intensity":"ACTIVE",)"
              R"("description":"Training session","durationType":"OPEN","targetType":"OPEN"})");
    EXPECT_EQ(stepsOf(swum).size(), 1U);

    const auto other = GarminWorkoutModelMapper::convertTemplateToGarminWorkout(
        {.title = QStringLiteral("Gym"), .workoutType = WorkoutType::strength});
    const auto json = other.toJson();
    // For other sports the workout leaves the pool key out, while the segment keeps it with a null
    // value. A template without a planned time has no duration key at all.
    EXPECT_FALSE(json.contains("poolLength"));
    EXPECT_FALSE(json.contains("estimatedDurationInSecs"));
    EXPECT_TRUE(json["segments"][0]["poolLength"].is_null());
    EXPECT_EQ(other.sport, QStringLiteral("STRENGTH_TRAINING"));
}

TEST(GarminWorkoutModelMapper, StepDurationsAndTargets)
{
    const auto bounded = [](IntensityUnit unit, double value, double low, double high) {
        return IntensityTarget{.unit = unit, .value = value, .minValue = low, .maxValue = high};
    };
    // Has both a power range and a cadence range, to show which of them the converted step keeps.
    WorkoutStep cadenceAndPower{.name = QStringLiteral("Spin"),
                                .length = seconds(60),
                                .intensityTarget = bounded(IntensityUnit::power, 0, 250, 280),
                                .cadenceTarget = CadenceTarget{.minValue = 90, .maxValue = 100}};
    const TrainingSessionTemplate source{
        .title = QStringLiteral("Mixed"),
        .structure = {
            step(QStringLiteral("Miles"), {LengthUnit::mile, 2}),
            step(QStringLiteral("Power"),
                 seconds(180),
                 IntensityClass::active,
                 bounded(IntensityUnit::power, 0, 250, 280)),
            step(QStringLiteral("Percent"),
                 seconds(60),
                 IntensityClass::active,
                 bounded(IntensityUnit::percentOfThresholdHr, 85, 150, 160)),
            step(QStringLiteral("Zone"),
                 seconds(60),
                 IntensityClass::active,
                 IntensityTarget{IntensityUnit::paceZone, 7}),
            step(QStringLiteral("Rpe"),
                 seconds(60),
                 IntensityClass::active,
                 IntensityTarget{IntensityUnit::rpe, 6}),
            std::make_shared<const WorkoutStep>(cadenceAndPower),
            testing::repeatOf(
                QStringLiteral("No list"), std::nullopt, RepeatCondition::stepCount(3)),
            step(QStringLiteral("Reps"), {LengthUnit::repetition, 12}, IntensityClass::rest),
        }};
    // The workout is a temporary that is gone after this statement. Plain auto copies the steps
    // out in time; a reference here would dangle.
    const auto steps = stepsOf(GarminWorkoutModelMapper::convertTemplateToGarminWorkout(source));
    ASSERT_EQ(steps.size(), 8U);
    EXPECT_EQ(steps[0].durationType, QStringLiteral("DISTANCE"));
    // Two miles at 1609.34 m each are sent as metres. The value is the result of a floating-point
    // conversion, hence the comparison with a small tolerance.
    EXPECT_DOUBLE_EQ(*steps[0].durationValue, 3218.68);
    EXPECT_EQ(steps[0].durationValueType, QStringLiteral("METER"));
    EXPECT_EQ(steps[1].targetType, QStringLiteral("POWER"));
    EXPECT_EQ(steps[1].targetValueLow, 250.0);
    EXPECT_EQ(steps[1].targetValueHigh, 280.0);
    // A range is sent as its two bounds alone; the template's own value, here 0, is dropped.
    EXPECT_FALSE(steps[1].targetValue.has_value());
    // A percentage of threshold is sent as its percentage, whatever its bounds.
    EXPECT_EQ(steps[2].targetValue, 85.0);
    EXPECT_EQ(steps[2].targetValueType, QStringLiteral("PERCENT"));
    EXPECT_FALSE(steps[2].targetValueLow.has_value());
    EXPECT_EQ(steps[3].targetType, QStringLiteral("PACE"));
    // Zone 7 is above the top zone and is held at 5.
    EXPECT_EQ(steps[3].targetValue, 5.0);
    EXPECT_EQ(steps[4].targetType, QStringLiteral("OPEN"));
    // A cadence target displaces the power range here too, but its own bounds are not sent either,
    // so the step is open. The FIT export stores the cadence range instead.
    EXPECT_EQ(steps[5].targetType, QStringLiteral("OPEN"));
    EXPECT_FALSE(steps[5].targetValueLow.has_value());
    // A repetition without a list is a regular step of its own length.
    EXPECT_EQ(steps[6].type, QStringLiteral("WorkoutStep"));
    // The repeat condition of 3 has no effect without a list. A repetition with an empty list is
    // another case: the FIT export writes nothing for it.
    EXPECT_EQ(steps[6].durationValue, 45.0);
    EXPECT_EQ(steps[7].durationType, QStringLiteral("REPS"));
    EXPECT_EQ(steps[7].intensity, QStringLiteral("REST"));
}

TEST(GarminWorkout, ReadsAFetchedWorkoutAndWritesItBackWithoutServerFields)
{
    // Mixes fields that only the server sets, a null date, whole numbers where decimals are held,
    // a nested repeat and a segment without steps.
    const Json fetched = Json::parse(R"({
        "workoutId": 77, "ownerId": 5, "createdDate": "2025-03-01", "updatedDate": null,
        "workoutName": "Hills", "sport": "RUNNING", "estimatedDurationInSecs": 5430,
        "estimatedDistanceInMeters": 5000, "workoutProvider": "tavrolo",
        "segments": [
            {"segmentOrder": 1, "sport": "RUNNING", "steps": [
                {"type": "WorkoutStep", "stepId": 9, "stepOrder": 1, "intensity": "WARMUP",
                 "durationValue": 600, "weightValue": 20.5},
                {"type": "WorkoutRepeatStep", "stepOrder": 2, "intensity": "ACTIVE",
                 "repeatType": "REPEAT_UNTIL_STEPS_CMPLT", "repeatValue": 6, "steps": [
                    {"type": "WorkoutStep", "stepOrder": 3, "intensity": "ACTIVE"}]}]},
            {"segmentOrder": 2, "sport": "RUNNING"}]})");
    const auto workout = GarminWorkout::fromJson(fetched);
    ASSERT_TRUE(workout.isSuccess()) << workout.error().toStdString();
    EXPECT_EQ(workout->workoutId, 77);
    EXPECT_EQ(workout->estimatedDistanceInMeters, 5000.0);
    // A segment without a steps key reads as one with an empty list, not as an error.
    EXPECT_EQ(workout->segments->at(1).steps.size(), 0U);
    // Counts the top-level steps of both segments: two in the first, none in the second. The step
    // inside the repeat is not included.
    EXPECT_EQ(workout->totalStepCount(), 2);
    EXPECT_EQ(workout->allSteps()[1].steps->at(0).stepOrder, 3);
    EXPECT_EQ(workout->formattedDistance(), QStringLiteral("5.0km"));
    // 5430 s are 90.5 minutes, which round up to 91 and are then split into 1 h 31 min.
    EXPECT_EQ(workout->formattedDuration(), QStringLiteral("1h 31m"));
    // The provider name is compared with its case: "tavrolo" does not match "Tavrolo".
    EXPECT_FALSE(workout->isFromTavrolo());

    const Json written = workout->toJson();
    EXPECT_FALSE(written.contains("workoutId"));
    EXPECT_FALSE(written.contains("ownerId"));
    const Json &first = written["segments"][0]["steps"][0];
    EXPECT_FALSE(first.contains("stepId"));
    // The 600 was read from a whole number but is held as a double, so it is written with a
    // decimal point. The comparison uses the text because 600 and 600.0 are equal as JSON numbers.
    EXPECT_EQ(first["durationValue"].dump(), "600.0");
    EXPECT_EQ(first["weightValue"], 20.5);
    EXPECT_EQ(written["segments"][0]["steps"][1]["steps"][0]["stepOrder"], 3);
}

TEST(GarminWorkout, MissingOrMistypedValuesFailToRead)
{
    // Each text is valid JSON, so the failure has to come from fromJson and not from the parser.
    // Types are not converted: "77" is no id, 0 is no boolean and 1.5 is no whole number of
    // seconds. A bad value in a nested step fails the whole workout.
    const char *cases[] = {
        R"({"sport": "RUNNING"})",
        R"({"workoutName": "A", "sport": "RUNNING", "workoutId": "77"})",
        R"({"workoutName": "A", "sport": "RUNNING", "ownerId": "me"})",
        R"({"workoutName": "A", "sport": "RUNNING", "createdDate": 5})",
        R"({"workoutName": "A", "sport": "RUNNING", "isSessionTransitionEnabled": 0})",
        R"({"workoutName": "A", "sport": "RUNNING", "estimatedDurationInSecs": 1.5})",
        R"({"workoutName": "A", "sport": "RUNNING", "segments": [{"sport": "RUNNING"}]})",
        R"({"workoutName": "A", "sport": "RUNNING", "steps": [{"type": "WorkoutStep",
            "intensity": "ACTIVE"}]})",
        R"({"workoutName": "A", "sport": "RUNNING", "steps": [{"type": "WorkoutStep",
            "stepOrder": 1, "intensity": "ACTIVE", "steps": [{"type": "WorkoutStep",
            "stepOrder": 2, "intensity": "ACTIVE", "targetValue": "high"}]}]})",
        R"({"workoutName": "A", "sport": "RUNNING", "segments": {}})",
        R"([])",
    };
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GarminWorkout::fromJson(Json::parse(text)).isSuccess());
    }
}

TEST(GarminWorkout, DisplayTexts)
{
    // Seconds are rounded to whole minutes before the hours are split off. 3580 s are 59.67
    // minutes, so they become 60 and read "1h 0m", not "60m"; 29 s round down to 0.
    const std::pair<std::optional<std::int64_t>, const char *> durations[] = {
        {std::nullopt, "Open"}, {3540, "59m"}, {3580, "1h 0m"}, {3600, "1h 0m"}, {29, "0m"}};
    for (const auto &[secs, text] : durations) {
        GarminWorkout workout{.estimatedDurationInSecs = secs};
        EXPECT_EQ(workout.formattedDuration(), QString::fromLatin1(text));
    }
    EXPECT_EQ(GarminWorkout{}.formattedDistance(), QStringLiteral("Open"));
    EXPECT_TRUE(GarminWorkout{.workoutProvider = QStringLiteral("Tavrolo")}.isFromTavrolo());
    // Without segments the workout's own steps count.
    GarminWorkout flat{.steps = std::vector<GarminWorkoutStep>(3)};
    EXPECT_EQ(flat.totalStepCount(), 3);
}

} // namespace
} // namespace tavrolo::planning
