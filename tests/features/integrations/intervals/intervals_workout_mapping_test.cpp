/*
 * Tests the conversion between planning objects (steps, templates and scheduled sessions) and the
 * JSON objects of the intervals service, in both directions. Small builders make the planning
 * steps, and table tests compare either the full JSON text sent out or the single fields read
 * back. One nested workout goes out and in again, which ties the two directions together. The
 * template and session tests pass in their own clock values, so sync stamps and generated ids can
 * be compared exactly. Each test builds its own data and shares no state with the others.
 */
#include "features/integrations/intervals/intervals_workout_mapping.h"

#include "features/integrations/intervals/intervals_event_mapping.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::intervals {
namespace {

using planning::CadenceTarget;
using planning::IntensityClass;
using planning::IntensityTarget;
using planning::IntensityUnit;
using planning::LengthUnit;
using planning::RepeatCondition;
using planning::StepType;
using planning::WorkoutStep;
using planning::WorkoutStepPtr;
using planning::WorkoutType;
using Json = IntervalsObject;

// The value is in the given unit, so a kilometre step of 1.5 holds 1.5 and the mapper has to turn
// it into 1500 metres. Target and cadence are not set here, so a step straight from this builder
// sends out just its type and length.
WorkoutStep step(IntensityClass intensity, LengthUnit unit, double value)
{
    WorkoutStep made;
    made.intensityClass = intensity;
    made.length = {unit, value};
    return made;
}

// The value is stored on the planning scale, where a threshold target is a fraction: 1.05 here
// goes out as 105. The target's minimum and maximum are left at their defaults.
WorkoutStep withTarget(WorkoutStep made, IntensityUnit unit, double value)
{
    made.intensityTarget = IntensityTarget{.unit = unit, .value = value};
    return made;
}

// The count goes into the repeat condition, while the length stays at one repetition. So repeat(4,
// ...) has length 1 and condition value 4, and the 4 is what reaches the JSON as "value". An empty
// list still sets steps, which is then present but empty.
WorkoutStep repeat(double times, std::vector<WorkoutStepPtr> nested)
{
    WorkoutStep made = step(IntensityClass::active, LengthUnit::repetition, 1);
    made.type = StepType::repetition;
    made.steps = std::move(nested);
    made.repeatCondition = RepeatCondition::stepCount(times);
    return made;
}

// Comparing dumped text instead of fields makes the key order, the number form (2 and not 2.0) and
// the absence of extra keys part of the check.
std::string out(const WorkoutStep &made)
{
    return IntervalsWorkoutMapper::convertStepToIntervalsFormat(made).dump();
}

// Lengths end up under one of two keys: times as "duration" in seconds, distances as "distance" in
// whole metres. One mile is 1609.344 m and goes out as 1609, and 100 yards are 91.44 m and go out
// as 91.
TEST(IntervalsWorkoutMapperTest, StepsGoOutWithTheirLengthTargetAndCadence)
{
    const auto active = [](LengthUnit unit, double value) {
        return step(IntensityClass::active, unit, value);
    };
    // The fractions show that cadence limits are cut and not rounded: 95.2 gives 95 either way,
    // but 85.6 has to give 85 and not 86.
    WorkoutStep cadenceRange = active(LengthUnit::second, 60);
    cadenceRange.cadenceTarget =
        CadenceTarget{.unit = QStringLiteral("rpm"), .minValue = 85.6, .maxValue = 95.2};
    // Without a minimum the cadence goes out as a bare number and no unit is sent. The reading
    // side takes a bare number as both limits, so this maximum of 95 would come back as the range
    // 95 to 95.
    WorkoutStep cadenceMax = step(IntensityClass::rest, LengthUnit::second, 30);
    cadenceMax.cadenceTarget = CadenceTarget{.minValue = std::nullopt, .maxValue = 95};
    // Built with a count of 1 that the time condition then replaces, so the 600 expected below can
    // come from the condition alone and not from the count or the length.
    WorkoutStep timedRepeat =
        repeat(1, {std::make_shared<WorkoutStep>(active(LengthUnit::meter, 400))});
    timedRepeat.repeatCondition = RepeatCondition::time(600);
    // Here steps is present but empty and the condition is gone, so the mapper has to leave out
    // both "items" and "value" instead of sending an empty list or a null.
    WorkoutStep bareRepeat = repeat(1, {});
    bareRepeat.repeatCondition.reset();

    // Watts, beats and metres are cut to whole numbers, but threshold percentages are rounded. In
    // floating point 0.29 * 100 comes to just under 29 and 1.15 * 100 to just under 115, so
    // cutting them would send 28 and 114.
    const struct
    {
        const char *what;
        WorkoutStep step;
        const char *expected;
    } cases[] = {
        {"warm-up at a heart-rate zone",
         withTarget(step(IntensityClass::warmUp, LengthUnit::second, 600),
                    IntensityUnit::heartRateZone,
                    2),
         R"({"type":"warmup","duration":600,"hr":{"units":"hr_zone","value":2}})"},
        {"kilometres",
         active(LengthUnit::kilometer, 1.5),
         R"({"type":"interval","distance":1500})"},
        {"a mile", active(LengthUnit::mile, 1), R"({"type":"interval","distance":1609})"},
        {"yards", active(LengthUnit::yard, 100), R"({"type":"interval","distance":91})"},
        {"metres truncated",
         active(LengthUnit::meter, 399.9),
         R"({"type":"interval","distance":399})"},
        {"threshold percent rounded",
         withTarget(active(LengthUnit::second, 60), IntensityUnit::percentOfThresholdHr, 0.29),
         R"({"type":"interval","duration":60,"power":{"units":"%ftp","value":29}})"},
        {"threshold percent above 100",
         withTarget(active(LengthUnit::second, 60), IntensityUnit::percentOfThresholdHr, 1.15),
         R"({"type":"interval","duration":60,"power":{"units":"%ftp","value":115}})"},
        {"watts truncated",
         withTarget(active(LengthUnit::second, 60), IntensityUnit::power, 250.7),
         R"({"type":"interval","duration":60,"power":{"units":"w","value":250}})"},
        {"beats per minute",
         withTarget(step(IntensityClass::coolDown, LengthUnit::second, 300),
                    IntensityUnit::heartRate,
                    142.9),
         R"({"type":"cooldown","duration":300,"hr":{"units":"bpm","value":142}})"},
        {"pace unchanged",
         withTarget(active(LengthUnit::meter, 1000), IntensityUnit::pace, 3.75),
         R"({"type":"interval","distance":1000,"pace":{"units":"m/s","value":3.75}})"},
        {"pace zone",
         withTarget(active(LengthUnit::meter, 1000), IntensityUnit::paceZone, 3),
         R"({"type":"interval","distance":1000,"pace":{"units":"pace_zone","value":3}})"},
        {"rpe sends no target",
         withTarget(active(LengthUnit::second, 60), IntensityUnit::rpe, 7),
         R"({"type":"interval","duration":60})"},
        {"cadence range",
         cadenceRange,
         R"({"type":"interval","duration":60,"cadence":{"start":85,"end":95,"units":"rpm"}})"},
        {"cadence maximum only", cadenceMax, R"({"type":"recover","duration":30,"cadence":95})"},
        {"a timed repeat counts its condition's value",
         timedRepeat,
         R"({"type":"repeat","items":[{"type":"interval","distance":400}],"value":600})"},
        {"a repeat without steps has no items", bareRepeat, R"({"type":"repeat"})"},
    };

    // A mismatch is recorded and the loop goes on, so one run reports all failing rows, each with
    // its label.
    for (const auto &entry : cases)
        EXPECT_EQ(out(entry.step), entry.expected) << entry.what;
}

// The type is matched without regard to case, and a missing type means an active step. When
// distance and duration are both given, distance wins (200 m, not 60 s); when neither is given,
// the length is zero seconds. No input here carries a name, so the expected one follows from the
// kind of step.
TEST(IntervalsWorkoutMapperTest, StepObjectsComeBackAsSteps)
{
    struct Expected
    {
        IntensityClass intensity;
        LengthUnit unit;
        double length;
        std::optional<IntensityUnit> target;
        // Compared just when a target is expected; rows without one put 0 here to fill the
        // aggregate.
        double targetValue;
        const char *name;
    };

    // Power is accepted in two shapes: an object with its own units and value, or the unit as
    // plain text with the value beside it on the step. Both give the same kind of target, with
    // percentages divided by 100 (85 becomes 0.85, 90 becomes 0.9) and watts kept as they are.
    const struct
    {
        const char *json;
        Expected expected;
    } cases[] = {
        {R"({"type":"warmup","duration":600,"hr":{"units":"hr_zone","value":2}})",
         {IntensityClass::warmUp,
          LengthUnit::second,
          600,
          IntensityUnit::heartRateZone,
          2,
          "WARMUP"}},
        {R"({"type":"Recover","distance":200,"duration":60})",
         {IntensityClass::rest, LengthUnit::meter, 200, std::nullopt, 0, "RECOVERY"}},
        {R"({"type":"cooldown"})",
         {IntensityClass::coolDown, LengthUnit::second, 0, std::nullopt, 0, "COOLDOWN"}},
        {R"({"duration":60,"power":{"units":"%ftp","value":85}})",
         {IntensityClass::active,
          LengthUnit::second,
          60,
          IntensityUnit::percentOfThresholdHr,
          0.85,
          "INTERVAL"}},
        {R"({"duration":60,"power":"%ftp","value":90})",
         {IntensityClass::active,
          LengthUnit::second,
          60,
          IntensityUnit::percentOfThresholdHr,
          0.9,
          "INTERVAL"}},
        {R"({"duration":60,"power":"w","value":250})",
         {IntensityClass::active, LengthUnit::second, 60, IntensityUnit::power, 250, "INTERVAL"}},
        {R"({"duration":60,"hr":{"units":"%lthr","value":90}})",
         {IntensityClass::active,
          LengthUnit::second,
          60,
          IntensityUnit::heartRateZone,
          90,
          "INTERVAL"}},
        {R"({"duration":60,"hr":{"units":"bpm","value":150}})",
         {IntensityClass::active,
          LengthUnit::second,
          60,
          IntensityUnit::heartRate,
          150,
          "INTERVAL"}},
        {R"({"distance":1000,"pace":{"units":"m/s","value":4.2}})",
         {IntensityClass::active, LengthUnit::meter, 1000, IntensityUnit::pace, 4.2, "INTERVAL"}},
        {R"({"distance":1000,"pace":{"units":"pace_zone","value":4}})",
         {IntensityClass::active, LengthUnit::meter, 1000, IntensityUnit::paceZone, 4, "INTERVAL"}},
        // A text value, an unknown unit: no target rather than a wrong one.
        {R"({"duration":60,"power":{"units":"%ftp","value":"high"},"hr":{"units":"zone"}})",
         {IntensityClass::active, LengthUnit::second, 60, std::nullopt, 0, "INTERVAL"}},
    };

    for (const auto &entry : cases) {
        // The checks below name fields and not the input, so the trace is what tells which row
        // failed.
        SCOPED_TRACE(entry.json);
        const WorkoutStepPtr read =
            IntervalsWorkoutMapper::convertStepFromIntervalsFormat(Json::parse(entry.json));
        EXPECT_EQ(read->intensityClass, entry.expected.intensity);
        EXPECT_EQ(read->length.unit, entry.expected.unit);
        EXPECT_DOUBLE_EQ(read->length.value, entry.expected.length);
        EXPECT_EQ(read->type, StepType::step);
        EXPECT_EQ(read->name, QString::fromLatin1(entry.expected.name));
        // A mismatch here ends the whole test, so later rows are not run. It also guards the block
        // below: once both sides agree, a target that was read means the expected one can be
        // dereferenced.
        ASSERT_EQ(read->intensityTarget.has_value(), entry.expected.target.has_value());
        if (read->intensityTarget) {
            EXPECT_EQ(read->intensityTarget->unit, *entry.expected.target);
            EXPECT_DOUBLE_EQ(read->intensityTarget->value, entry.expected.targetValue);
            // These inputs give one exact value, so neither end of a range may be filled in.
            EXPECT_FALSE(read->intensityTarget->minValue || read->intensityTarget->maxValue);
        }
    }
}

// A whole number fills both limits. An object needs "start": a missing "end" takes the value of
// "start", and missing units become rpm. An "end" alone, a fraction or a text gives no cadence
// target, and the step itself is still read.
TEST(IntervalsWorkoutMapperTest, CadenceComesBackFromANumberOrARange)
{
    const struct
    {
        const char *cadence;
        std::optional<std::tuple<const char *, double, double>> expected;
    } cases[] = {
        {"90", std::tuple{"rpm", 90.0, 90.0}},
        {R"({"start":85,"end":95,"units":"spm"})", std::tuple{"spm", 85.0, 95.0}},
        {R"({"start":80})", std::tuple{"rpm", 80.0, 80.0}},
        {R"({"end":95})", std::nullopt},
        {"90.5", std::nullopt},
        {R"("fast")", std::nullopt},
    };

    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.cadence);
        // The cadence is added to a step that is valid without it, so a missing target can be put
        // down to the cadence value and not to the rest of the object.
        Json object = Json::parse(R"({"duration":60})");
        object["cadence"] = Json::parse(entry.cadence);
        const WorkoutStepPtr read = IntervalsWorkoutMapper::convertStepFromIntervalsFormat(object);
        ASSERT_EQ(read->cadenceTarget.has_value(), entry.expected.has_value());
        if (!entry.expected)
            continue;
        const auto &[unit, minimum, maximum] = *entry.expected;
        EXPECT_EQ(read->cadenceTarget->unit, QString::fromLatin1(unit));
        // The limits are compared as optionals against plain numbers, so an unset limit fails the
        // check as well as a wrong one.
        EXPECT_EQ(read->cadenceTarget->minValue, minimum);
        EXPECT_EQ(read->cadenceTarget->maxValue, maximum);
    }
}

// The text in the middle is checked as well as the result, so two errors that cancel each other
// out would still show. The threshold target goes 1.05, 105, 1.05, and the count of 4 travels as
// "value" on the repeat.
TEST(IntervalsWorkoutMapperTest, ARepeatOfFourRoundTrips)
{
    WorkoutStep work = withTarget(step(IntensityClass::active, LengthUnit::meter, 400),
                                  IntensityUnit::percentOfThresholdHr,
                                  1.05);
    WorkoutStep easy = withTarget(
        step(IntensityClass::rest, LengthUnit::second, 90), IntensityUnit::heartRateZone, 1);
    const std::vector<WorkoutStepPtr> structure{
        std::make_shared<WorkoutStep>(step(IntensityClass::warmUp, LengthUnit::second, 600)),
        std::make_shared<WorkoutStep>(
            repeat(4, {std::make_shared<WorkoutStep>(work), std::make_shared<WorkoutStep>(easy)}))};
    const Json doc = IntervalsWorkoutMapper::toWorkoutDoc(structure);
    EXPECT_EQ(
        doc.dump(),
        R"({"steps":[{"type":"warmup","duration":600},{"type":"repeat","items":[)"
        R"({"type":"interval","distance":400,"power":{"units":"%ftp","value":105}},)"
        R"({"type":"recover","duration":90,"hr":{"units":"hr_zone","value":1}}],"value":4}]})");

    const std::vector<WorkoutStepPtr> back = IntervalsWorkoutMapper::fromWorkoutDoc(doc);
    // The size has to hold before back[1] is touched, so this check stops the test instead of
    // going on.
    ASSERT_EQ(back.size(), 2U);
    const WorkoutStep &repeated = *back[1];
    EXPECT_EQ(repeated.type, StepType::repetition);
    EXPECT_EQ(repeated.name, QStringLiteral("REPEAT"));
    // The repeat object carries no intensity, so active is what the reader fills in by itself.
    EXPECT_EQ(repeated.intensityClass, IntensityClass::active);
    ASSERT_TRUE(repeated.repeatCondition);
    // The JSON has no field for the kind of condition, and this "value" is read back as a count.
    EXPECT_EQ(repeated.repeatCondition->type, planning::RepeatConditionType::stepCount);
    EXPECT_DOUBLE_EQ(repeated.repeatCondition->value, 4);
    ASSERT_TRUE(repeated.steps);
    ASSERT_EQ(repeated.steps->size(), 2U);
    // The nested steps come back as they went out.
    const WorkoutStep &hard = *(*repeated.steps)[0];
    EXPECT_EQ(hard.length.unit, LengthUnit::meter);
    EXPECT_DOUBLE_EQ(hard.length.value, 400);
    EXPECT_EQ(hard.intensityTarget->unit, IntensityUnit::percentOfThresholdHr);
    EXPECT_DOUBLE_EQ(hard.intensityTarget->value, 1.05);
    const WorkoutStep &recovery = *(*repeated.steps)[1];
    EXPECT_EQ(recovery.intensityClass, IntensityClass::rest);
    EXPECT_EQ(recovery.name, QStringLiteral("RECOVERY"));
    EXPECT_DOUBLE_EQ(recovery.length.value, 90);
    EXPECT_EQ(recovery.intensityTarget->unit, IntensityUnit::heartRateZone);
}

// A missing or null "steps" counts as a workout without steps, while an entry that is not an
// object, such as the 3, raises an error instead of being skipped.
TEST(IntervalsWorkoutMapperTest, ADocumentWithoutStepsIsEmptyAndABrokenTreeIsAnError)
{
    EXPECT_TRUE(IntervalsWorkoutMapper::fromWorkoutDoc(Json::parse("{}")).empty());
    EXPECT_TRUE(IntervalsWorkoutMapper::fromWorkoutDoc(Json::parse(R"({"steps":null})")).empty());
    EXPECT_THROW((void)IntervalsWorkoutMapper::fromWorkoutDoc(Json::parse(R"({"steps":[3]})")),
                 IntervalsMappingError);
    // Wraps one plain step in maxDepth repeats, which makes a tree of maxDepth + 1 steps on top of
    // each other, and that has to be refused. Reading the limit from WorkoutStep keeps the test in
    // line when the limit changes.
    Json deep = Json::parse(R"({"type":"interval","duration":30})");
    for (int level = 0; level < WorkoutStep::maxDepth; ++level) {
        Json outer = Json::parse(R"({"type":"repeat","value":2})");
        outer["items"] = Json::array({deep});
        deep = std::move(outer);
    }
    Json doc = Json::object();
    doc["steps"] = Json::array({deep});
    EXPECT_THROW((void)IntervalsWorkoutMapper::fromWorkoutDoc(doc), IntervalsMappingError);
}

// The two mappings are not exact inverses, hence the separate expected value for the way back.
// Both xTrain and other go out as "Workout", which reads back as xTrain, so other does not survive
// a round trip.
TEST(IntervalsWorkoutMapperTest, SportTypesMapBothWays)
{
    const struct
    {
        WorkoutType type;
        const char *sent;
        WorkoutType back;
    } cases[] = {
        {WorkoutType::swim, "Swim", WorkoutType::swim},
        {WorkoutType::bike, "Ride", WorkoutType::bike},
        {WorkoutType::run, "Run", WorkoutType::run},
        {WorkoutType::xTrain, "Workout", WorkoutType::xTrain},
        {WorkoutType::mtb, "MountainBike", WorkoutType::mtb},
        {WorkoutType::strength, "StrengthTraining", WorkoutType::strength},
        {WorkoutType::xcSki, "XCSki", WorkoutType::xcSki},
        {WorkoutType::rowing, "Rowing", WorkoutType::rowing},
        {WorkoutType::walk, "Walk", WorkoutType::walk},
        {WorkoutType::other, "Workout", WorkoutType::xTrain},
    };

    for (const auto &entry : cases) {
        EXPECT_EQ(mapWorkoutType(entry.type), QString::fromLatin1(entry.sent));
        EXPECT_EQ(mapIntervalsTypeToWorkoutType(QString::fromLatin1(entry.sent)), entry.back)
            << entry.sent;
    }
    // The service has more type names than are sent out: a virtual ride folds into bike, letter
    // case is ignored, and an unknown name gives other instead of an error.
    EXPECT_EQ(mapIntervalsTypeToWorkoutType(QStringLiteral("VirtualRide")), WorkoutType::bike);
    EXPECT_EQ(mapIntervalsTypeToWorkoutType(QStringLiteral("RUN")), WorkoutType::run);
    EXPECT_EQ(mapIntervalsTypeToWorkoutType(QStringLiteral("Kayaking")), WorkoutType::other);
}

TEST(IntervalsWorkoutMapperTest, AWorkoutMakesALinkedTemplateAndUpdatesOnlyWhatItCarries)
{
    // The two times differ so that the sync stamp and the remote change stamp cannot be swapped
    // unnoticed.
    const common::DateTime now = common::DateTime::utc(2024, 3, 1, 12);
    const common::DateTime remote = common::DateTime::utc(2024, 2, 1);
    const Json workout = Json::parse(
        R"({"id":77,"name":"Threshold","type":"VirtualRide",)"
        R"("workout_doc":{"steps":[{"duration":1200,"power":{"units":"%ftp","value":95}}]}})");
    // The id inside the workout, the number 77 turned into text, takes precedence over the one
    // passed as an argument.
    const planning::TrainingSessionTemplate made =
        workoutToTemplate(remote, QStringLiteral("ignored"), workout, now, QStringLiteral("tpl-1"));
    EXPECT_EQ(made.id, QStringLiteral("tpl-1"));
    EXPECT_EQ(made.title, QStringLiteral("Threshold"));
    EXPECT_FALSE(made.description);
    EXPECT_EQ(made.workoutType, WorkoutType::bike);
    ASSERT_EQ(made.structure.size(), 1U);
    EXPECT_EQ(made.createdDate, now);
    EXPECT_FALSE(made.modifiedDate || made.totalTimePlanned);
    ASSERT_TRUE(made.integration);
    EXPECT_EQ(*made.integration,
              (integrations::IntegrationMetadata{
                  QStringLiteral("intervals"), QStringLiteral("77"), now, remote}));

    // With an empty object the passed id is used and the title gets a fixed text. A missing type
    // gives xTrain, unlike an unknown type name, which maps to other.
    const planning::TrainingSessionTemplate bare = workoutToTemplate(
        std::nullopt, QStringLiteral("88"), Json::object(), now, QStringLiteral("tpl-2"));
    EXPECT_EQ(bare.title, QStringLiteral("Untitled Workout"));
    EXPECT_EQ(bare.workoutType, WorkoutType::xTrain);
    EXPECT_TRUE(bare.structure.empty());
    EXPECT_EQ(bare.integration->externalId, QStringLiteral("88"));

    // Only the keys the workout carries replace fields.
    planning::TrainingSessionTemplate stored = made;
    stored.description = QStringLiteral("Keep me");
    stored.totalTimePlanned = 1.5;
    // Both stamps move on from the first call by different amounts, so a stamp left over from
    // creation would fail the checks below.
    const common::DateTime later = now.add(std::chrono::hours(1));
    const common::DateTime newer = remote.add(std::chrono::hours(24));
    // The missing type leaves bike in place here and does not fall back to xTrain as it does on
    // creation. Likewise the missing workout_doc keeps the one stored step instead of emptying the
    // structure.
    const planning::TrainingSessionTemplate updated =
        updateTemplateFromWorkout(stored, newer, Json::parse(R"({"name":"Renamed"})"), later);
    EXPECT_EQ(updated.title, QStringLiteral("Renamed"));
    EXPECT_EQ(updated.description, QStringLiteral("Keep me"));
    EXPECT_EQ(updated.workoutType, WorkoutType::bike);
    EXPECT_EQ(updated.structure.size(), 1U);
    EXPECT_EQ(updated.totalTimePlanned, 1.5);
    EXPECT_EQ(updated.modifiedDate, later);
    EXPECT_EQ(updated.integration->lastSynced, later);
    EXPECT_EQ(updated.integration->lastModifiedBySource, newer);
}

// The end is the start plus the duration in seconds: midnight plus 3600 gives 01:00:00. The
// session's own id goes out as "external_id", and the times carry no zone offset.
TEST(IntervalsEventMapperTest, ASessionBecomesAnEventOfItsDuration)
{
    planning::PlannedTrainingSession session;
    session.id = QStringLiteral("session-1");
    session.scheduledDate = common::DateTime::local(2024, 3, 5);
    EXPECT_EQ(
        plannedSessionToIntervalsEvent(1001, session, 3600).dump(),
        R"({"external_id":"session-1","start_date_local":"2024-03-05T00:00:00",)"
        R"("end_date_local":"2024-03-05T01:00:00","plan_workout_id":1001,"category":"WORKOUT"})");
    // The date-time's own fields, whatever its zone; the year padded.
    EXPECT_EQ(toLocalIso8601(common::DateTime::utc(999, 1, 2, 23, 4, 5)),
              QStringLiteral("0999-01-02T23:04:05"));
}

TEST(IntervalsEventMapperTest, AnEventBecomesASessionOnItsDay)
{
    const common::DateTime now = common::DateTime::utc(2024, 3, 1, 12);
    const Json event = Json::parse(R"({"id":123,"start_date_local":"2024-03-05T07:30:00",)"
                                   R"("updated":"2024-02-28T10:00:00Z","plan_workout_id":77})");
    // Without an "external_id" the session id is built from the event id and the current time in
    // milliseconds, so the same event read at another time gets another id.
    const planning::PlannedTrainingSession made =
        intervalsEventToPlannedSession(event, QStringLiteral("tpl-1"), now);
    EXPECT_EQ(made.id, QStringLiteral("intervals_evt_123_%1").arg(now.millisecondsSinceEpoch()));
    EXPECT_EQ(made.templateId, QStringLiteral("tpl-1"));
    EXPECT_EQ(toLocalIso8601(made.scheduledDate), QStringLiteral("2024-03-05T07:30:00"));
    EXPECT_EQ(made.status, planning::PlannedSessionStatus::scheduled);
    EXPECT_EQ(made.createdDate, now);
    ASSERT_TRUE(made.integration);
    EXPECT_EQ(made.integration->externalId, QStringLiteral("123"));
    // A session made from an event starts without a sync time, unlike a template made from a
    // workout, which gets one at once. The remote change time comes from the event's "updated"
    // field.
    EXPECT_FALSE(made.integration->lastSynced);
    EXPECT_EQ(made.integration->lastModifiedBySource, common::DateTime::utc(2024, 2, 28, 10));

    Json own = event;
    own["external_id"] = "local-7";
    EXPECT_EQ(intervalsEventToPlannedSession(own, QStringLiteral("tpl-1"), now).id,
              QStringLiteral("local-7"));
    // The last argument set to false makes the mapper pass over "external_id" and build the id
    // itself. It equals the first one because the event id and the time are the same.
    EXPECT_EQ(intervalsEventToPlannedSession(own, QStringLiteral("tpl-1"), now, false).id, made.id);
    Json broken = event;
    // On creation there is no earlier date to fall back on, so an unreadable start raises an
    // error; an update keeps the stored date instead.
    broken["start_date_local"] = "next Tuesday";
    EXPECT_THROW((void)intervalsEventToPlannedSession(broken, QStringLiteral("tpl-1"), now),
                 IntervalsMappingError);
}

// The holder is the local session that already has the id the event names. The id may be taken if
// there is no such session, if it has no link, or if its link matches this event in both service
// and event id; a match in one of the two is not enough.
TEST(IntervalsEventMapperTest, AnEventsExternalIdIsTakenOnlyFromASessionThatIsFree)
{
    const Json event = Json::parse(R"({"id":123,"external_id":"local-7"})");
    planning::PlannedTrainingSession holder;
    holder.id = QStringLiteral("local-7");
    // Works on a copy, so holder stays unlinked for the row that needs it that way.
    const auto linked = [&](const char *source, const char *id) {
        planning::PlannedTrainingSession copy = holder;
        copy.integration =
            integrations::IntegrationMetadata{QString::fromLatin1(source), QString::fromLatin1(id)};
        return copy;
    };

    const struct
    {
        const char *what;
        std::optional<planning::PlannedTrainingSession> holder;
        bool takes;
    } cases[] = {
        {"no local session", std::nullopt, true},
        {"an unlinked one", holder, true},
        {"one linked to this event", linked("intervals", "123"), true},
        {"one linked to another event", linked("intervals", "124"), false},
        {"one linked to another service", linked("garmin", "123"), false},
    };

    for (const auto &entry : cases)
        EXPECT_EQ(mayTakeExternalId(event, entry.holder), entry.takes) << entry.what;
}

TEST(IntervalsEventMapperTest, AnUpdateMovesTheSessionAndKeepsWhatTheEventDoesNotCarry)
{
    const common::DateTime now = common::DateTime::utc(2024, 3, 1, 12);
    planning::PlannedTrainingSession session;
    session.id = QStringLiteral("s1");
    session.templateId = QStringLiteral("old");
    session.scheduledDate = common::DateTime::local(2024, 3, 4);
    // Status and notes have no counterpart in the event used below, so they must come through the
    // update unchanged.
    session.status = planning::PlannedSessionStatus::completed;
    session.notes = QStringLiteral("legs heavy");
    // Both time stamps are left out here, so the ones checked later must have been set by the
    // update.
    session.integration =
        integrations::IntegrationMetadata{QStringLiteral("intervals"), QStringLiteral("123")};
    const common::DateTime remote = common::DateTime::utc(2024, 2, 29);

    const planning::PlannedTrainingSession moved =
        updateSessionFromEvent(Json::parse(R"({"start_date_local":"2024-03-06T06:00:00"})"),
                               session,
                               remote,
                               QStringLiteral("new"),
                               now);
    EXPECT_EQ(toLocalIso8601(moved.scheduledDate), QStringLiteral("2024-03-06T06:00:00"));
    EXPECT_EQ(moved.templateId, QStringLiteral("new"));
    EXPECT_EQ(moved.status, planning::PlannedSessionStatus::completed);
    EXPECT_EQ(moved.notes, QStringLiteral("legs heavy"));
    EXPECT_EQ(moved.modifiedDate, now);
    EXPECT_EQ(moved.integration->lastSynced, now);
    EXPECT_EQ(moved.integration->lastModifiedBySource, remote);

    // An unreadable start is tolerated on update: the session stays on its day and no error is
    // raised.
    const planning::PlannedTrainingSession kept = updateSessionFromEvent(
        Json::parse(R"({"start_date_local":"soon"})"), session, remote, QStringLiteral("new"), now);
    EXPECT_EQ(kept.scheduledDate, session.scheduledDate);
}

} // namespace
} // namespace tavrolo::intervals
