/*
 * Pins down how the planning models are read from JSON, written back, compared and copied, and how
 * phase colours are put together. Many of the tests feed a literal map to a fromMap function,
 * whose result holds either the model or an error text, and then check fields or the exact dumped
 * text. The JSON type keeps keys in insertion order, so those text comparisons fix the key order
 * too. Each test builds its own data and shares no state with the others.
 */
#include "features/planning/phase_intensity_color.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/training_session_template.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrolo::planning {
namespace {

using Json = nlohmann::ordered_json;
using common::DateTime;

// Malformed text makes parse throw, so a typing mistake in a literal fails the test before any
// model code sees it.
Json json(const char *text)
{
    return Json::parse(text);
}

// For maps that are expected to be readable. A failed read is recorded with its error text, but
// the test goes on with a default template, so later checks may fail too; the first message is
// then the one that tells the cause.
TrainingSessionTemplate readTemplate(const Json &map)
{
    auto read = TrainingSessionTemplate::fromMap(map);
    // The streamed message is evaluated only when the check fails, so error() is not called on a
    // successful read.
    EXPECT_TRUE(read) << read.error().toStdString();
    return read ? *read : TrainingSessionTemplate{};
}

/// A chain of repetition steps `levels` deep, each holding the next.
Json stepChain(int levels)
{
    Json step = json(R"({"name": "leaf", "length": {"unit": "second", "value": 30}})");
    // The leaf counts as level one, so the loop adds levels - 1 repetitions: stepChain(3) gives a
    // repetition holding a repetition holding the leaf.
    for (int level = 1; level < levels; ++level) {
        Json outer =
            json(R"({"type": "repetition", "length": {"unit": "repetition", "value": 2}})");
        // Json::array states that the child is wrapped in a one-element list. The child is copied
        // in before `step` is overwritten below.
        outer["steps"] = Json::array({step});
        step = std::move(outer);
    }
    return step;
}

TEST(TrainingSessionTemplateTest, CaseNamesFallBackAsEachEnumerationSays)
{
    // REPETITION, WARMUP, KiloMeter and PACE are matched whatever their letter case, while 3,
    // "sprint" and true match nothing and fall back to step, active and second. Neither case is an
    // error: the read as a whole still succeeds.
    const TrainingSessionTemplate read = readTemplate(json(R"({
        "workoutType": "Run", "createdDate": 0,
        "structure": [
            {"type": "REPETITION", "intensityClass": "WARMUP", "length": {"unit": "KiloMeter"},
             "intensityTarget": {"value": 150}, "repeatCondition": {"type": "time"}},
            {"type": 3, "intensityClass": "sprint", "length": {"unit": true, "value": 12},
             "intensityTarget": {"unit": "PACE", "value": 300}}]})"));
    EXPECT_EQ(read.workoutType, WorkoutType::other); // exact names only
    // The exact spelling is read as itself, so the fallback above comes from the capital letter in
    // "Run" and not from the key being ignored.
    EXPECT_EQ(readTemplate(json(R"({"workoutType": "xcSki", "createdDate": 0})")).workoutType,
              WorkoutType::xcSki);
    ASSERT_EQ(read.structure.size(), 2U);
    const WorkoutStep &first = *read.structure[0];
    EXPECT_EQ(first.type, StepType::repetition);
    EXPECT_EQ(first.intensityClass, IntensityClass::warmUp);
    EXPECT_EQ(first.length.unit, LengthUnit::kilometer);
    // The length gave a unit but no value. A missing value reads as zero, whereas a value of the
    // wrong JSON type is refused, as a later test shows.
    EXPECT_EQ(first.length.value, 0.0);
    // A target without a unit is a heart-rate percentage, not "no target".
    EXPECT_EQ(first.intensityTarget->unit, IntensityUnit::percentOfThresholdHr);
    EXPECT_EQ(first.intensityTarget->value, 150.0);
    EXPECT_EQ(first.repeatCondition->type, RepeatConditionType::time);
    // Only the type was given: the value defaults to 1, and the unit stays unset instead of being
    // derived from the type.
    EXPECT_EQ(first.repeatCondition->value, 1.0);
    EXPECT_FALSE(first.repeatCondition->unit);
    const WorkoutStep &second = *read.structure[1];
    EXPECT_EQ(second.type, StepType::step);
    EXPECT_EQ(second.intensityClass, IntensityClass::active);
    EXPECT_EQ(second.length.unit, LengthUnit::second);
    EXPECT_EQ(second.intensityTarget->unit, IntensityUnit::pace);

    // Even an empty map makes a target, with both defaults filled in. The ASSERT ends the test on
    // a failed read, because the checks after it dereference the result.
    const auto noUnit = IntensityTarget::fromMap(json("{}"));
    ASSERT_TRUE(noUnit);
    EXPECT_EQ(noUnit->unit, IntensityUnit::percentOfThresholdHr);
    EXPECT_EQ(noUnit->value, 0.0);
}

TEST(TrainingSessionTemplateTest, MapFormKeepsKeyOrderNullsAndRealNumbers)
{
    // The whole numbers show how each kind of field is written: the real fields 1.0 and 400 must
    // come out as 1.0 and 400.0, while createdDate stays the integer 1234.
    TrainingSessionTemplate shown{.id = QStringLiteral("t1"),
                                  .title = QStringLiteral("Track 400s"),
                                  .workoutType = WorkoutType::run,
                                  .totalTimePlanned = 1.0,
                                  .createdDate = DateTime::fromMillisecondsSinceEpoch(1234)};
    auto step = std::make_shared<WorkoutStep>();
    step->name = QStringLiteral("400");
    step->length = {LengthUnit::meter, 400};
    shown.structure = {step};
    // The comparison is on exact text, so it also covers what is absent. Most unset template
    // fields appear as null, but garminWorkoutId, fileVersion and updatedAt are left out, and so
    // are the step's unset fields, such as its targets and its list.
    EXPECT_EQ(shown.toJson().toStdString(),
              R"({"id":"t1","title":"Track 400s","description":null,"workoutType":"run",)"
              R"("totalTimePlanned":1.0,"distancePlanned":null,"tssPlanned":null,)"
              R"("ifPlanned":null,"caloriesPlanned":null,"energyPlanned":null,)"
              R"("elevationGainPlanned":null,"structure":[{"intensityClass":"active",)"
              R"("name":"400","length":{"unit":"meter","value":400.0},"type":"step"}],)"
              R"("structureDisplayUnit":"meter","tagIds":[],"createdDate":1234,)"
              R"("modifiedDate":null,"integration":null})");

    shown.garminWorkoutId = QStringLiteral("g-9");
    shown.integration =
        integrations::IntegrationMetadata{QStringLiteral("intervals"), QStringLiteral("12345")};
    shown.fileVersion = QStringLiteral("3");
    shown.updatedAt = DateTime::utc(2025, 3, 1, 7, 5, 9, 123);
    const Json map = shown.toMap();
    // Collects the keys from modifiedDate to the end. Once set, garminWorkoutId is written between
    // modifiedDate and integration, not appended after the keys that were there before.
    std::vector<std::string> tail;
    for (auto it = map.find("modifiedDate"); it != map.end(); ++it)
        tail.push_back(it.key());
    EXPECT_EQ(tail,
              (std::vector<std::string>{
                  "modifiedDate", "garminWorkoutId", "integration", "fileVersion", "updatedAt"}));
    EXPECT_EQ(map["integration"].dump(),
              R"({"source":"intervals","externalId":"12345","lastSynced":null,)"
              R"("lastModifiedBySource":null})");
    // updatedAt is written as ISO text with milliseconds and a Z for UTC, unlike createdDate,
    // which is a number of milliseconds since the epoch.
    EXPECT_EQ(map["updatedAt"], "2025-03-01T07:05:09.123Z");
}

TEST(TrainingSessionTemplateTest, StepsReadBackWithEverythingAndSnakeCaseKeysTurnCamelCase)
{
    const Json snake = json(R"({
        "intensityClass": "active", "name": "Main set", "type": "repetition",
        "length": {"unit": "repetition", "value": 5},
        "intensity_target": {"unit": "heartRateZone", "value": 3, "minValue": 150, "maxValue": 160},
        "cadence_target": {"minValue": 85},
        "open_duration": true,
        "steps": [{"intensityClass": "rest", "name": "Jog", "type": "step",
                   "length": {"unit": "second", "value": 90}, "steps": []}],
        "repeat_condition": {"type": "stepCount", "value": 5, "unit": "repetitions"}})");
    const auto read = WorkoutStep::fromMap(snake);
    ASSERT_TRUE(read) << read.error().toStdString();
    const Json written = (*read)->toMap();
    // Besides renaming the snake-case keys, writing puts length before type, adds the default unit
    // rpm to the cadence target, and turns whole numbers into reals. The inner step's empty list
    // is kept as [] and not dropped.
    EXPECT_EQ(written.dump(),
              R"({"intensityClass":"active","name":"Main set","length":{"unit":"repetition",)"
              R"("value":5.0},"type":"repetition","intensityTarget":{"unit":"heartRateZone",)"
              R"("value":3.0,"minValue":150.0,"maxValue":160.0},"cadenceTarget":{"unit":"rpm",)"
              R"("minValue":85.0},"openDuration":true,"steps":[{"intensityClass":"rest",)"
              R"("name":"Jog","length":{"unit":"second","value":90.0},"type":"step",)"
              R"("steps":[]}],"repeatCondition":{"type":"stepCount","value":5.0,)"
              R"("unit":"repetitions"}})");
    // A second pass over the written form must change nothing, which also shows that the
    // camel-case keys are accepted on reading.
    const auto again = WorkoutStep::fromMap(written);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)->toMap(), written);
    // Camel case wins where both are given.
    Json both = written;
    both["intensity_target"] = json(R"({"unit": "power", "value": 250})");
    EXPECT_EQ((*WorkoutStep::fromMap(both))->intensityTarget->unit, IntensityUnit::heartRateZone);
}

TEST(TrainingSessionTemplateTest, StepTreesNestAtMostThirtyTwoLevels)
{
    // The two depths sit on either side of the limit, with the leaf counted as a level: 31
    // repetitions around a leaf are read, 32 are refused.
    for (const auto &[levels, accepted] : {std::pair{32, true}, std::pair{33, false}}) {
        SCOPED_TRACE(levels);
        Json map = json(R"({"createdDate": 0})");
        map["structure"] = Json::array({stepChain(levels)});
        const auto read = TrainingSessionTemplate::fromMap(map);
        EXPECT_EQ(bool(read), accepted);
        if (!read) {
            // Checks the reason as well, so that a refusal for some other cause does not pass as
            // the depth limit.
            EXPECT_TRUE(read.error().contains(u"deeper than 32")) << read.error().toStdString();
        }
    }
}

TEST(TrainingSessionTemplateTest, WrongJsonTypesAreRefusedNamingTheKey)
{
    // Each map holds one fault, and `key` is the name that the error text must contain. Rows after
    // the first three carry a valid createdDate, because a missing one is a fault of its own. A
    // bad list element is reported under the key of its list, as with tagIds, and a bad member of
    // an object under its own key, as with the length's value.
    const struct
    {
        const char *map;
        const char *key;
    } cases[] = {
        {R"({})", "createdDate"},
        {R"({"createdDate": 1.5})", "createdDate"},
        {R"({"createdDate": "0"})", "createdDate"},
        {R"({"createdDate": 0, "modifiedDate": "now"})", "modifiedDate"},
        {R"({"createdDate": 0, "title": 7})", "title"},
        {R"({"createdDate": 0, "tssPlanned": "80"})", "tssPlanned"},
        {R"({"createdDate": 0, "structure": {}})", "structure"},
        {R"({"createdDate": 0, "structure": [1]})", "structure"},
        {R"({"createdDate": 0, "structure": [{"name": "no length"}]})", "length"},
        {R"({"createdDate": 0, "structure": [{"length": {"value": "30"}}]})", "value"},
        {R"({"createdDate": 0, "structure": [{"length": {}, "steps": {}}]})", "steps"},
        {R"({"createdDate": 0, "structure": [{"length": {}, "repeatCondition": 3}]})",
         "repeatCondition"},
        {R"({"createdDate": 0, "tagIds": ["a", 2]})", "tagIds"},
        {R"({"createdDate": 0, "tags": "a"})", "tags"},
        {R"({"createdDate": 0, "integration": "intervals"})", "integration"},
        {R"({"createdDate": 0, "integration": {"externalId": "1"}})", "source"},
        {R"({"createdDate": 0, "updatedAt": "yesterday"})", "updatedAt"},
        {R"({"createdDate": 0, "createdAt": 17})", "createdAt"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.map);
        const auto read = TrainingSessionTemplate::fromMap(json(c.map));
        // Ends the whole test at the first map that is wrongly accepted, since the next line needs
        // an error to look at. The trace above tells which map it was.
        ASSERT_FALSE(read);
        EXPECT_TRUE(read.error().contains(QString::fromLatin1(c.key)))
            << read.error().toStdString();
    }
}

TEST(TrainingSessionTemplateTest, TagsDatesEqualityAndCopies)
{
    // `tags` is accepted as another name for `tagIds`. When both are present the two lists are not
    // merged: only "y" comes out below.
    EXPECT_EQ(readTemplate(json(R"({"createdDate": 0, "tags": ["x"]})")).tagIds,
              std::vector<QString>{QStringLiteral("x")});
    EXPECT_EQ(readTemplate(json(R"({"createdDate": 0, "tags": ["x"], "tagIds": ["y"]})")).tagIds,
              std::vector<QString>{QStringLiteral("y")});

    const TrainingSessionTemplate epoch = readTemplate(json(R"({"createdDate": 0})"));
    EXPECT_EQ(epoch.createdDate, DateTime::fromMillisecondsSinceEpoch(0, false));
    EXPECT_EQ(epoch.toMap()["createdDate"], 0);
    // Before the epoch the milliseconds round down.
    const TrainingSessionTemplate early{.createdDate = DateTime::fromMicrosecondsSinceEpoch(-1500)};
    // -1500 microseconds are -1.5 milliseconds. Rounding down gives -2, where plain integer
    // division would cut towards zero and give -1.
    EXPECT_EQ(early.toMap()["createdDate"], -2);

    TrainingSessionTemplate a{.id = QStringLiteral("t"),
                              .title = QStringLiteral("Hills"),
                              .workoutType = WorkoutType::run};
    TrainingSessionTemplate b = a;
    // `b` now differs from `a` in its steps and description, yet must stay equal and hash alike.
    // Equality therefore does not prove that two templates have the same content; a change of
    // workout type does break it.
    b.structure = {std::make_shared<WorkoutStep>()};
    b.description = QStringLiteral("other");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, a.copyWith({.workoutType = WorkoutType::bike}));

    const TrainingSessionTemplate described = a.copyWith({.description = QStringLiteral("old")});
    // A field left out of copyWith keeps its value, so "old" survives the empty change. A field
    // that is given replaces the value even when it is QString(), which is how a description can
    // be cleared.
    EXPECT_EQ(described.copyWith({}).description, QStringLiteral("old"));
    EXPECT_EQ(described.copyWith({.description = QString()}).description, QString());
    // The steps are printed as a count only, so the single step given to `b` shows as "1 steps".
    EXPECT_EQ(b.toString(),
              QStringLiteral("TrainingSessionTemplate(id: t, title: Hills, workoutType: "
                             "WorkoutType.run, structure: 1 steps)"));
}

TEST(IntegrationMetadataTest, TimesKeepTheirZoneThroughTheMapForm)
{
    const auto read = integrations::IntegrationMetadata::fromMap(json(
        R"({"source": "intervals", "externalId": "12345", "lastSynced": "2025-03-01T07:00:00Z",
            "lastModifiedBySource": "2025-03-01T08:00:00"})"));
    ASSERT_TRUE(read);
    // The trailing Z makes lastSynced a UTC time, while text without a zone suffix is read as
    // local time.
    EXPECT_TRUE(read->lastSynced->isUtc());
    EXPECT_FALSE(read->lastModifiedBySource->isUtc());
    EXPECT_EQ(*integrations::IntegrationMetadata::fromMap(read->toMap()), *read);
    EXPECT_FALSE(integrations::IntegrationMetadata::fromMap(
        json(R"({"source": "intervals", "lastSynced": "soon"})")));
}

TEST(RepeatConditionTest, NamedConstructorsFixTheUnit)
{
    // The caller passes only a number, and the named constructor supplies both the type and its
    // unit: time(600) carries "seconds", distance(5000) carries "meters".
    const struct
    {
        RepeatCondition condition;
        RepeatConditionType type;
        const char *unit;
    } cases[] = {
        {RepeatCondition::stepCount(4), RepeatConditionType::stepCount, "repetitions"},
        {RepeatCondition::time(600), RepeatConditionType::time, "seconds"},
        {RepeatCondition::distance(5000), RepeatConditionType::distance, "meters"},
        {RepeatCondition::calories(300), RepeatConditionType::calories, "calories"},
        {RepeatCondition::heartRateBelow(120), RepeatConditionType::heartRateBelow, "bpm"},
    };

    for (const auto &c : cases) {
        EXPECT_EQ(c.condition.type, c.type);
        EXPECT_EQ(c.condition.unit, QString::fromLatin1(c.unit));
    }
}

TEST(PhaseIntensityClassColorTest, PaletteColoursWithTheGivenOpacity)
{
    // With no opacity given, the alpha byte is 0x33, which is 51 of 255, or 0.2.
    EXPECT_EQ(getPhaseIntensityClassColor(IntensityClass::warmUp).argb, 0x334CAF50U);
    // 0.6 of 255 is 153, or 0x99, placed in the top byte above the 24 colour bits.
    EXPECT_EQ(getPhaseIntensityClassColor(IntensityClass::active, 0.6).argb, 0x992196F3U);
    EXPECT_EQ(getPhaseIntensityClassColor(IntensityClass::rest, 1.0).argb, 0xFF9E9E9EU);
    // Zero opacity clears the alpha byte only; the colour bits below it are kept.
    EXPECT_EQ(getPhaseIntensityClassColor(IntensityClass::coolDown, 0.0).argb, 0x009C27B0U);
}

TEST(PlannedTrainingSessionTest, StatusNamesMatchExactly)
{
    // Letter case matters here, unlike for step types and intensity classes: "Completed" is
    // treated like the unknown "done". Both fall back to scheduled, and the read still succeeds.
    for (const auto &[status, expected] :
         {std::pair{"completed", PlannedSessionStatus::completed},
          std::pair{"rescheduled", PlannedSessionStatus::rescheduled},
          std::pair{"Completed", PlannedSessionStatus::scheduled},
          std::pair{"done", PlannedSessionStatus::scheduled}}) {
        SCOPED_TRACE(status);
        Json map = json(R"({"scheduledDate": 0, "createdDate": 0})");
        map["status"] = status;
        const auto read = PlannedTrainingSession::fromMap(map);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->status, expected);
    }
}

TEST(PlannedTrainingSessionTest, MapFormWritesNullsButNoEmptyVersionKeys)
{
    const PlannedTrainingSession plan{.id = QStringLiteral("p1"),
                                      .templateId = QStringLiteral("t1"),
                                      .scheduledDate = DateTime::fromMillisecondsSinceEpoch(5000),
                                      .createdDate = DateTime::fromMillisecondsSinceEpoch(10)};
    // Exact text again: a key that is added, dropped or moved fails here. Both dates are written
    // as epoch milliseconds, and an unset tag list as [] instead of null.
    EXPECT_EQ(plan.toJson().toStdString(),
              R"({"id":"p1","templateId":"t1","scheduledDate":5000,"status":"scheduled",)"
              R"("notes":null,"completedDate":null,"createdDate":10,"modifiedDate":null,)"
              R"("garminScheduleId":null,"integration":null,"tagIds":[],"trainingBlockId":null})");
    const auto back = PlannedTrainingSession::fromMap(plan.toMap());
    ASSERT_TRUE(back);
    // The maps are compared, not the plans, because equality of plans passes over fields such as
    // status and notes and would miss their loss.
    EXPECT_EQ(back->toMap(), plan.toMap());

    // In turn: a missing scheduledDate, a fractional date, text for an optional date, a tag that
    // is no string, and a list in place of an object. Both required dates are valid in all rows
    // but the first two, so the one remaining fault has to cause the refusal.
    for (const char *bad : {R"({"createdDate": 0})",
                            R"({"scheduledDate": 0.5, "createdDate": 0})",
                            R"({"scheduledDate": 0, "createdDate": 0, "completedDate": "x"})",
                            R"({"scheduledDate": 0, "createdDate": 0, "tagIds": [1]})",
                            R"({"scheduledDate": 0, "createdDate": 0, "integration": []})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PlannedTrainingSession::fromMap(json(bad)));
    }
}

TEST(PlannedTrainingSessionTest, EqualityIsIdTemplateAndInstantOfTheSameZoneKind)
{
    const PlannedTrainingSession plan{.id = QStringLiteral("p"),
                                      .templateId = QStringLiteral("t"),
                                      .scheduledDate = DateTime::local(2025, 3, 5, 7),
                                      .trainingBlockId = QStringLiteral("block")};
    PlannedTrainingSession other =
        plan.copyWith({.status = PlannedSessionStatus::skipped, .notes = QStringLiteral("ill")});
    EXPECT_EQ(plan, other);
    EXPECT_EQ(other.trainingBlockId, QStringLiteral("block"));
    // toUtc keeps the instant and changes only the zone kind, and that alone must make the plans
    // unequal.
    other.scheduledDate = plan.scheduledDate.toUtc();
    EXPECT_NE(plan, other);
    // Only the start and the end of the text are checked, which leaves the way the scheduled date
    // is printed between them open.
    EXPECT_TRUE(plan.toString().startsWith(u"PlannedTrainingSession(id: p, templateId: t, "));
    EXPECT_TRUE(plan.toString().endsWith(u"status: PlannedSessionStatus.scheduled)"));
}

TEST(PlanningSettingsTest, SwitchesDefaultOffAndWriteExactlyFourKeys)
{
    EXPECT_EQ(PlanningSettings{}.toJson().toStdString(),
              R"({"garminExportEnabled":false,"garminApiExportEnabled":false,)"
              R"("intervalsPlannedSessionSyncEnabled":false,"appleWatchAutoExportEnabled":false})");
    // A missing switch reads as off, so an empty map gives the default settings and is not
    // refused.
    EXPECT_EQ(*PlanningSettings::fromMap(json("{}")), PlanningSettings{});
    const auto one = PlanningSettings::fromMap(json(R"({"garminExportEnabled": true})"));
    EXPECT_EQ(*one, PlanningSettings{}.copyWith({.garminExportEnabled = true}));
    // A switch has to be a JSON boolean; the number 1 is refused and not taken as true.
    EXPECT_FALSE(PlanningSettings::fromMap(json(R"({"garminApiExportEnabled": 1})")));
    EXPECT_FALSE(PlanningSettings::fromMap(json(R"({"updatedAt": "later"})")));
    const PlanningSettings stamped{.createdAt = DateTime::utc(2025, 1, 2)};
    EXPECT_EQ(*PlanningSettings::fromMap(stamped.toMap()), stamped);
    // The folder name is joined with a forward slash whatever separators the base path uses, hence
    // the mixed separators in the result.
    EXPECT_EQ(PlanningSettings::getGarminExportPath(QStringLiteral("C:\\Tavrolo")),
              QStringLiteral("C:\\Tavrolo/GarminPlannedWorkoutFitFiles"));
    EXPECT_EQ(one->toString(),
              QStringLiteral("PlanningSettings(garminExportEnabled: true, garminApiExportEnabled: "
                             "false, intervalsPlannedSessionSyncEnabled: false, "
                             "appleWatchAutoExportEnabled: false)"));
}

} // namespace
} // namespace tavrolo::planning
