/*
 * Builds planned sessions and workout templates in memory, lets GarminFitWorkoutExporter turn them
 * into FIT bytes or files, and checks what comes out. Most checks run the bytes through fileOf,
 * decode and ofGlobal, so expectations are raw field numbers and stored integers, before any scale
 * or offset is undone. Messages are picked by global number: 0 is the file id, 26 the workout, 27
 * a step and 28 the schedule. The fixed kNow and the scoped time zones keep results repeatable.
 * The fixture tests at the end call exportPlannedSessions, which works on a folder and a list of
 * sessions.
 */
#include "features/planning/garmin/garmin_fit_workout_exporter.h"

#include "fit/fit_file.h"
#include "support/file_io.h"
#include "support/fixtures.h"
#include "support/log_capture.h"
#include "support/scoped_time.h"
#include "workout_steps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace tavrolo::planning {
namespace {

using fit::FieldValue;

// One decoded data message: its stored field values by field number.
struct Stored
{
    int global = 0;
    std::map<int, FieldValue> fields;

    // Gives nullopt both for a field that was not stored and for one in which asInteger finds no
    // integer. Where the field itself must be missing, has() is the stricter check.
    [[nodiscard]] std::optional<std::int64_t> integer(int id) const
    {
        const auto found = fields.find(id);
        return found == fields.end() ? std::nullopt : fit::asInteger(found->second);
    }

    [[nodiscard]] bool has(int id) const { return fields.contains(id); }
};

// Keeps the data messages in file order and passes over records for which dataMessage() is null.
// ASSERT macros need a function returning void, so a failed parse is reported with EXPECT and then
// yields an empty list; callers have to check the size before they index.
std::vector<Stored> decode(const std::vector<std::uint8_t> &bytes)
{
    const auto file = fit::FitFile::fromBytes(bytes);
    // GoogleTest evaluates the streamed text only when the expectation fails, so error() is not
    // called on a successful result.
    EXPECT_TRUE(file.isSuccess()) << file.error().toString();
    std::vector<Stored> messages;
    if (!file)
        return messages;
    for (const auto &record : file->records()) {
        const auto *message = record.dataMessage();
        if (message == nullptr)
            continue;
        Stored stored{message->globalId(), {}};
        for (const auto &field : message->fields()) {
            // Only the first value of a field is kept. A field without values gets no map entry,
            // which is what lets the tests tell an absent field from a stored zero.
            if (field.size() != 0)
                stored.fields[field.id()] = field.encodedValue(0);
        }
        messages.push_back(std::move(stored));
    }
    return messages;
}

// Copies the matches in file order. The tests depend on that order: steps[3] has to be the fourth
// step message of the file.
std::vector<Stored> ofGlobal(const std::vector<Stored> &messages, int global)
{
    std::vector<Stored> found;
    for (const auto &message : messages) {
        if (message.global == global)
            found.push_back(message);
    }
    return found;
}

using testing::repeat;
using testing::seconds;
using testing::step;

// The id has to equal the templateId that sessionOn sets, because exportPlannedSessions finds a
// session's template by it. Tests that need another template change both ids.
TrainingSessionTemplate templateOf(std::vector<WorkoutStepPtr> structure,
                                   WorkoutType type = WorkoutType::run)
{
    return {.id = QStringLiteral("tempo"),
            .title = QStringLiteral("Tempo Run"),
            .workoutType = type,
            .structure = std::move(structure)};
}

PlannedTrainingSession sessionOn(const common::DateTime &when)
{
    return {.id = QStringLiteral("plan-1"),
            .templateId = QStringLiteral("tempo"),
            .scheduledDate = when};
}

// 2025-03-01 09:30:00 UTC.
constexpr std::int64_t kNow = 1'740'821'400'000;

// Passes kNow in place of the current time, so the serial number and creation time can be worked
// out in advance. The default date is evaluated anew at each call and so follows the time zone in
// force at that moment. A failed export is reported here and gives an empty list.
std::vector<Stored> fileOf(const TrainingSessionTemplate &source,
                           const common::DateTime &when = common::DateTime::local(2025, 3, 5))
{
    const auto bytes =
        GarminFitWorkoutExporter::_createWorkoutFitFile(sessionOn(when), source, kNow);
    EXPECT_TRUE(bytes.isSuccess()) << bytes.error().toString();
    return bytes ? decode(*bytes) : std::vector<Stored>{};
}

std::vector<Stored> stepsOf(const TrainingSessionTemplate &source)
{
    return ofGlobal(fileOf(source), 27);
}

// (message index, duration type, duration value, target type, target value)
using StepRow = std::tuple<std::int64_t,
                           std::optional<std::int64_t>,
                           std::optional<std::int64_t>,
                           std::optional<std::int64_t>,
                           std::optional<std::int64_t>>;

// A missing message index becomes -1, which no expected row contains, so it shows up as a
// mismatch. The other columns stay optional because an absent target value and a stored 0 mean
// different things.
StepRow rowOf(const Stored &message)
{
    return {message.integer(254).value_or(-1),
            message.integer(1),
            message.integer(2),
            message.integer(3),
            message.integer(4)};
}

// Three top-level entries that become five step messages: warm-up 0, run 1, rest 2, the repeat 3
// and cool-down 4.
TrainingSessionTemplate tempoRun()
{
    return templateOf({step(QStringLiteral("Warm-up"), seconds(600), IntensityClass::warmUp),
                       repeat(QStringLiteral("Intervals"),
                              {step(QStringLiteral("Run"), {LengthUnit::kilometer, 1}),
                               step(QStringLiteral("Rest"), seconds(90), IntensityClass::rest)},
                              RepeatCondition::stepCount(4)),
                       step(QStringLiteral("Cool-down"), seconds(300), IntensityClass::coolDown)});
}

// Devices read a repeat after the steps it repeats, pointing back at the first of them, with
// the count in its target value.
TEST(GarminFitWorkoutExporter, RepeatedStepsComeBeforeTheirRepeatMessage)
{
    const auto messages = fileOf(tempoRun());
    const auto steps = ofGlobal(messages, 27);
    ASSERT_EQ(steps.size(), 5U);
    // Times are stored in milliseconds and distances in centimetres: 600 s gives 600000 and 1 km
    // gives 100000. In the repeat row, duration type 6 repeats by count, duration value 1 is the
    // index of the run step, and target value 4 is the number of repetitions. Steps without a
    // target have target type 2 and no target value.
    const std::vector<StepRow> expected{
        {0, 0, 600000, 2, std::nullopt},
        {1, 1, 100000, 2, std::nullopt},
        {2, 0, 90000, 2, std::nullopt},
        {3, 6, 1, 2, 4},
        {4, 0, 300000, 2, std::nullopt},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rowOf(steps[i]), expected[i]);
    }
    EXPECT_EQ(steps[3].fields.at(0), FieldValue{std::string("Intervals")});
    EXPECT_EQ(steps[4].integer(7), 3); // cool-down
    const auto workout = ofGlobal(messages, 26);
    ASSERT_EQ(workout.size(), 1U);
    // The step count includes the repeat message: four real steps and one repeat make 5.
    EXPECT_EQ(workout[0].integer(6), 5);
    EXPECT_EQ(workout[0].integer(4), 1);
    EXPECT_EQ(workout[0].fields.at(8), FieldValue{std::string("Tempo Run")});
    // Neither the template nor the session carries a description or notes, so the field is left
    // out, not written as empty text. The test for sessions without steps sees it filled from the
    // notes.
    EXPECT_FALSE(workout[0].has(17));
    // Messages in order: file id, workout, schedule, then the steps.
    ASSERT_GE(messages.size(), 3U);
    EXPECT_EQ(messages[0].global, 0);
    EXPECT_EQ(messages[1].global, 26);
    EXPECT_EQ(messages[2].global, 28);
}

TEST(GarminFitWorkoutExporter, NestedAndEmptyRepetitionsNumberWithoutGaps)
{
    // [A, R1(B, R2(C, D), R3()), E]: an empty repetition writes nothing and is not counted.
    const auto source = templateOf({step(QStringLiteral("A"), seconds(60)),
                                    repeat(QStringLiteral("R1"),
                                           {step(QStringLiteral("B"), seconds(60)),
                                            repeat(QStringLiteral("R2"),
                                                   {step(QStringLiteral("C"), seconds(30)),
                                                    step(QStringLiteral("D"), seconds(30))},
                                                   RepeatCondition::time(600)),
                                            repeat(QStringLiteral("R3"), {}, std::nullopt)},
                                           std::nullopt),
                                    step(QStringLiteral("E"), seconds(60))});
    const auto steps = stepsOf(source);
    std::vector<std::string> names;
    for (const auto &message : steps)
        names.push_back(*fit::asText(message.fields.at(0)));
    // A repeat follows its last nested step, so R2 closes before R1, and R3 leaves no trace
    // between them.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "R2", "R1", "E"}));
    ASSERT_EQ(steps.size(), 7U);
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].integer(254), static_cast<std::int64_t>(i));
    // R2 repeats from C for 600 s (stored in ms); R1 from B, three direct steps by default.
    EXPECT_EQ(rowOf(steps[4]), (StepRow{4, 7, 2, 2, 600000}));
    // The default count comes from the direct entries in the structure, not from the messages
    // written: B, R2 and the empty R3 make 3, although R3 has no message of its own.
    EXPECT_EQ(rowOf(steps[5]), (StepRow{5, 6, 1, 2, 3}));
    // The count in the workout message and the number of step messages have to agree. Both leave
    // out R3: five steps and two repeats make 7.
    EXPECT_EQ(GarminFitWorkoutExporter::_calculateValidSteps(source.structure), 7);
    EXPECT_EQ(ofGlobal(fileOf(source), 26)[0].integer(6), 7);
}

TEST(GarminFitWorkoutExporter, RepeatConditionsCarryTheirAmountInTheTargetValue)
{
    struct Case
    {
        RepeatCondition condition;
        std::int64_t durationType;
        std::int64_t stored;
    };

    // Each condition has its own duration type and scale. Time goes to milliseconds (90.5 s gives
    // 90500), distance to centimetres (1609.34 m gives 160934), counts and calories stay as they
    // are, and a heart rate gets 100 added, so 120 bpm is stored as 220.
    const Case cases[] = {
        {RepeatCondition::stepCount(3), 6, 3},
        {RepeatCondition::time(90.5), 7, 90500},
        {RepeatCondition::distance(1609.34), 8, 160934},
        {RepeatCondition::calories(250), 9, 250},
        {RepeatCondition::heartRateBelow(120), 10, 220},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.durationType);
        const auto steps = stepsOf(templateOf({repeat(
            QStringLiteral("Rep"), {step(QStringLiteral("X"), seconds(60))}, c.condition)}));
        ASSERT_EQ(steps.size(), 2U);
        // The repeat has index 1 and points back to 0, its only step. The amount stands in the
        // target value for every condition, while target type stays 2.
        EXPECT_EQ(rowOf(steps[1]), (StepRow{1, c.durationType, 0, 2, c.stored}));
    }
}

// A template shaped like the SDK's own repeat example gives the messages of that file.
TEST(GarminFitWorkoutExporter, MatchesTheRecordedRepeatWorkout)
{
    const QString path = QStringLiteral("python-fitparse/WorkoutRepeatSteps.fit");
    TAVROLO_REQUIRE_FIXTURE(path);
    const auto recorded = ofGlobal(
        decode(tavrolo::testing::readFileByteVector(tavrolo::testing::fixturePath(path))), 27);
    // The sizes differ on purpose: the recording has one step message more than the template
    // writes. Both size checks guard the indexing below, which reaches message 3.
    ASSERT_EQ(recorded.size(), 5U);

    const auto source =
        templateOf({step(QStringLiteral("_A_"),
                         seconds(60),
                         IntensityClass::warmUp,
                         IntensityTarget{.unit = IntensityUnit::heartRateZone, .value = 1}),
                    repeat(QStringLiteral("Rep"),
                           {step(QStringLiteral("B1_"), {LengthUnit::meter, 500}),
                            step(QStringLiteral("B2_"), {LengthUnit::meter, 500})},
                           RepeatCondition::stepCount(3))});
    const auto written = stepsOf(source);
    ASSERT_EQ(written.size(), 4U);
    // The warm-up and the repeat are compared on every field the recording holds. The loop goes
    // over the recorded fields only, so an additional field in the written message would not be
    // noticed.
    for (const int message : {0, 3}) {
        SCOPED_TRACE(message);
        for (const auto &[id, value] : recorded[message].fields) {
            SCOPED_TRACE(id);
            // Stops before at(), which would throw on a missing field and hide which one it was;
            // the two traces name the message and the field.
            ASSERT_TRUE(written[message].has(id));
            EXPECT_EQ(written[message].fields.at(id), value);
        }
    }
    // For the two distance steps only the index, duration type and duration value are compared;
    // their other fields may differ from the recording.
    for (const int message : {1, 2}) {
        for (const int id : {254, 1, 2})
            EXPECT_EQ(written[message].fields.at(id), recorded[message].fields.at(id));
    }
}

// Power ranges as the SDK's custom-target example stores them: watts above 1000.
TEST(GarminFitWorkoutExporter, MatchesTheRecordedCustomPowerRanges)
{
    const QString path = QStringLiteral("python-fitparse/WorkoutCustomTargetValues.fit");
    TAVROLO_REQUIRE_FIXTURE(path);
    const auto recorded = ofGlobal(
        decode(tavrolo::testing::readFileByteVector(tavrolo::testing::fixturePath(path))), 27);
    ASSERT_EQ(recorded.size(), 4U);
    const auto power = [](double low, double high) {
        return IntensityTarget{
            .unit = IntensityUnit::power, .value = low, .minValue = low, .maxValue = high};
    };
    const auto written =
        stepsOf(templateOf({step(QStringLiteral("_A_"), seconds(60), IntensityClass::warmUp),
                            step(QStringLiteral("B1_"),
                                 {LengthUnit::meter, 500},
                                 IntensityClass::active,
                                 power(300, 310)),
                            step(QStringLiteral("B2_"),
                                 {LengthUnit::meter, 500},
                                 IntensityClass::active,
                                 power(260, 270))}));
    ASSERT_EQ(written.size(), 3U);
    // Step 0 is left out, and the recording's fourth step has no counterpart in this template. For
    // the two power steps nine fields have to match, including the custom bounds: 300 to 310 W is
    // stored as 1300 to 1310.
    for (const int message : {1, 2}) {
        SCOPED_TRACE(message);
        for (const int id : {254, 0, 1, 2, 3, 4, 5, 6, 7})
            EXPECT_EQ(written[message].fields.at(id), recorded[message].fields.at(id)) << id;
    }
}

TEST(GarminFitWorkoutExporter, TargetsAreStoredAsDevicesReadThem)
{
    struct Case
    {
        const char *name;
        IntensityTarget target;
        // target type, target value, custom low, custom high
        std::optional<std::int64_t> type, value, low, high;
    };

    const auto bounded = [](IntensityUnit unit, double value, double low, double high) {
        return IntensityTarget{.unit = unit, .value = value, .minValue = low, .maxValue = high};
    };
    // A custom range has target value 0 and its bounds in fields 5 and 6; a single value fills
    // both bounds. Heart rates get 100 added and watts 1000, with fractions cut off: 300.7 W gives
    // 1300. Pace in seconds per kilometre becomes speed in mm/s, so the slower pace is the low
    // bound: 330 gives 3030 and 300 gives 3333. Pace 0 has no speed and leaves the target open.
    // Zones are kept within 1 to 5, and bpm bounds win over a threshold percentage.
    const Case cases[] = {
        {"heart rate range", bounded(IntensityUnit::heartRate, 150, 140, 155), 1, 0, 240, 255},
        {"single heart rate", {.unit = IntensityUnit::heartRate, .value = 150}, 1, 0, 250, 250},
        {"power range", bounded(IntensityUnit::power, 265, 250, 280), 4, 0, 1250, 1280},
        {"single power", {.unit = IntensityUnit::power, .value = 300.7}, 4, 0, 1300, 1300},
        {"pace range", bounded(IntensityUnit::pace, 315, 300, 330), 0, 0, 3030, 3333},
        {"pace bounds reversed", bounded(IntensityUnit::pace, 315, 330, 300), 0, 0, 3030, 3333},
        {"single pace", {.unit = IntensityUnit::pace, .value = 250}, 0, 0, 4000, 4000},
        {"zero pace", {.unit = IntensityUnit::pace, .value = 0}, 2, {}, {}, {}},
        {"threshold percent",
         {.unit = IntensityUnit::percentOfThresholdHr, .value = 85},
         1,
         4,
         {},
         {}},
        {"threshold percent with bpm bounds",
         bounded(IntensityUnit::percentOfThresholdHr, 85, 150, 160),
         1,
         0,
         250,
         260},
        {"heart rate zone 0", {.unit = IntensityUnit::heartRateZone, .value = 0}, 1, 1, {}, {}},
        {"heart rate zone 9", {.unit = IntensityUnit::heartRateZone, .value = 9}, 1, 5, {}, {}},
        {"pace zone 2.7", {.unit = IntensityUnit::paceZone, .value = 2.7}, 0, 3, {}, {}},
        {"rpe", {.unit = IntensityUnit::rpe, .value = 7}, 2, {}, {}, {}},
        {"none", {.unit = IntensityUnit::none, .value = 7}, 2, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto steps = stepsOf(templateOf(
            {step(QStringLiteral("Run"), seconds(60), IntensityClass::active, c.target)}));
        ASSERT_EQ(steps.size(), 1U);
        EXPECT_EQ(steps[0].integer(3), c.type);
        EXPECT_EQ(steps[0].integer(4), c.value);
        EXPECT_EQ(steps[0].integer(5), c.low);
        EXPECT_EQ(steps[0].integer(6), c.high);
    }
}

TEST(GarminFitWorkoutExporter, CadenceTargetsAreRangesAndTakePrecedence)
{
    struct Case
    {
        CadenceTarget cadence;
        std::optional<std::int64_t> type, low, high;
    };

    // One bound alone is used for both ends, so a minimum of 90 becomes 90 to 90. An empty cadence
    // target still displaces the 200 W power target: the step ends up open and does not fall back
    // to power.
    const Case cases[] = {
        {{.minValue = 85, .maxValue = 95}, 3, 85, 95},
        {{.minValue = 90}, 3, 90, 90},
        {{}, 2, {}, {}},
    };
    for (const auto &c : cases) {
        WorkoutStep withCadence{.name = QStringLiteral("Spin"),
                                .length = seconds(60),
                                .intensityTarget =
                                    IntensityTarget{.unit = IntensityUnit::power, .value = 200},
                                .cadenceTarget = c.cadence};
        const auto steps =
            stepsOf(templateOf({std::make_shared<const WorkoutStep>(std::move(withCadence))}));
        ASSERT_EQ(steps.size(), 1U);
        EXPECT_EQ(steps[0].integer(3), c.type);
        EXPECT_EQ(steps[0].integer(5), c.low);
        EXPECT_EQ(steps[0].integer(6), c.high);
    }
}

TEST(GarminFitWorkoutExporter, DurationsAreStoredInTheirScaledUnits)
{
    struct Case
    {
        Length length;
        std::int64_t type;
        std::int64_t stored;
    };

    // Time is stored in milliseconds, and every distance unit is turned into metres and then
    // centimetres: one mile is 1609.34 m and gives 160934, 100 yards are 91.44 m and give 9144.
    // Repetitions have their own duration type, 29, and are not scaled.
    const Case cases[] = {
        {seconds(90.5), 0, 90500},
        {{LengthUnit::meter, 400}, 1, 40000},
        {{LengthUnit::kilometer, 1.5}, 1, 150000},
        {{LengthUnit::mile, 1}, 1, 160934},
        {{LengthUnit::yard, 100}, 1, 9144},
        {{LengthUnit::repetition, 12}, 29, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const auto steps = stepsOf(templateOf({step(QStringLiteral("S"), c.length)}));
        ASSERT_EQ(steps.size(), 1U);
        EXPECT_EQ(steps[0].integer(1), c.type);
        EXPECT_EQ(steps[0].integer(2), c.stored);
    }
}

TEST(GarminFitWorkoutExporter, SportsAreTheFitProfileNumbers)
{
    // Several workout types may share one sport number: run-of-the-mill and mountain biking are
    // both 2, strength and cross-training both 10. A type without a sport of its own gives 0.
    const std::pair<WorkoutType, int> cases[] = {
        {WorkoutType::run, 1},
        {WorkoutType::bike, 2},
        {WorkoutType::mtb, 2},
        {WorkoutType::swim, 5},
        {WorkoutType::walk, 11},
        {WorkoutType::xcSki, 12},
        {WorkoutType::rowing, 15},
        {WorkoutType::strength, 10},
        {WorkoutType::xTrain, 10},
        {WorkoutType::other, 0},
    };
    for (const auto &[type, sport] : cases) {
        SCOPED_TRACE(workoutTypeName(type).toStdString());
        const auto workout =
            ofGlobal(fileOf(templateOf({step(QStringLiteral("S"), seconds(60))}, type)), 26);
        // at() throws on an empty list, so a failed export shows up as a test failure and not as a
        // read past the end.
        EXPECT_EQ(workout.at(0).integer(4), sport);
    }
}

// The schedule names its file by the file id's serial number and time, and carries the local
// wall-clock time in FIT seconds.
TEST(GarminFitWorkoutExporter, ScheduleCarriesTheLocalTimeAndNamesItsFile)
{
    for (const char *zone : {"UTC", "Europe/Helsinki"}) {
        SCOPED_TRACE(zone);
        // The zone has to be set before DateTime::local is called, since that call reads it. It
        // lasts for one pass of the loop.
        tavrolo::testing::ScopedTimeZone inZone(zone);
        const auto when = common::DateTime::local(2025, 3, 5);
        const auto messages = fileOf(tempoRun(), when);
        const auto fileId = ofGlobal(messages, 0);
        const auto schedule = ofGlobal(messages, 28);
        ASSERT_EQ(fileId.size(), 1U);
        ASSERT_EQ(schedule.size(), 1U);
        // Midnight on 5 March 2025 read as if it were UTC is 1741132800 in Unix time; less
        // 631065600, the distance to the FIT epoch at the end of 1989, that is 1110067200. The
        // same number is expected in both zones, although midnight in Helsinki comes two hours
        // earlier.
        EXPECT_EQ(schedule[0].integer(6), 1110067200);
        EXPECT_EQ(schedule[0].integer(2), fileId[0].integer(3));
        EXPECT_EQ(schedule[0].integer(3), fileId[0].integer(4));
        // The millisecond time does not fit the 32-bit serial number, so only its low 32 bits are
        // kept: 1740821400000 becomes 1359645120.
        EXPECT_EQ(fileId[0].integer(3), kNow & 0xFFFFFFFF);
        // Unlike the scheduled time this is a true UTC instant, in whole seconds since the FIT
        // epoch: 1740821400 - 631065600 = 1109755800.
        EXPECT_EQ(fileId[0].integer(4), kNow / 1000 - 631065600);
        EXPECT_EQ(fileId[0].integer(0), 5);
        EXPECT_EQ(schedule[0].integer(5), 0);
        EXPECT_EQ(GarminFitWorkoutExporter::_generateFileName(sessionOn(when), tempoRun()),
                  QStringLiteral("2025-03-05_0000_Tempo_Run_workout.fit"));
    }
    // Summer time: 07:30 local stays 07:30 on the device.
    tavrolo::testing::ScopedTimeZone helsinki("Europe/Helsinki");
    // Helsinki is three hours ahead of UTC in July, so the real instant is 04:30 UTC. The expected
    // value is built from 07:30 UTC to show that the wall-clock digits are encoded, not the
    // instant.
    EXPECT_EQ(GarminFitWorkoutExporter::localFitSeconds(common::DateTime::local(2025, 7, 1, 7, 30)),
              common::DateTime::utc(2025, 7, 1, 7, 30).secondsSinceEpoch() - 631065600);
}

TEST(GarminFitWorkoutExporter, FileNamesKeepOnlySafeCharacters)
{
    const auto session = sessionOn(common::DateTime::local(2025, 3, 5, 7, 5));
    const auto named = [&](const QString &title) {
        auto source = tempoRun();
        source.title = title;
        return GarminFitWorkoutExporter::_generateFileName(session, source);
    };
    EXPECT_EQ(named(QStringLiteral("Tempo Run (5x1km)!")),
              QStringLiteral("2025-03-05_0705_Tempo_Run_5x1km_workout.fit"));
    // Each whitespace character becomes its own underscore, so the two spaces give two. Letters
    // outside ASCII, dots and slashes are dropped, which keeps a title from adding a path
    // separator to the name.
    EXPECT_EQ(named(QStringLiteral("Väli\tjuoksu  ../x")),
              QStringLiteral("2025-03-05_0705_Vli_juoksu__x_workout.fit"));
    // A title with no usable character leaves an empty part between the two underscores; the name
    // is still built.
    EXPECT_EQ(named(QStringLiteral("?!")), QStringLiteral("2025-03-05_0705__workout.fit"));
    // The title part is cut at 80 characters, while the date and the suffix stay whole.
    EXPECT_EQ(named(QString(200, u'a')),
              QStringLiteral("2025-03-05_0705_") + QString(80, u'a') + u"_workout.fit");
    EXPECT_EQ(GarminFitWorkoutExporter::_generateBasicFileName(session, nullptr),
              QStringLiteral("2025-03-05_0705_basic_workout_workout.fit"));
}

// Takes the path without a template: the sport is 0, the names are fixed texts and the session's
// notes go into field 17.
TEST(GarminFitWorkoutExporter, SessionsWithoutStepsGetOneOpenStep)
{
    auto session = sessionOn(common::DateTime::local(2025, 3, 5));
    session.notes = QStringLiteral("Easy day");
    const auto bytes = GarminFitWorkoutExporter::_createBasicWorkoutFitFile(session, nullptr, kNow);
    ASSERT_TRUE(bytes.isSuccess());
    const auto messages = decode(*bytes);
    const auto workout = ofGlobal(messages, 26).at(0);
    EXPECT_EQ(workout.integer(4), 0);
    EXPECT_EQ(workout.integer(6), 1);
    EXPECT_EQ(workout.fields.at(8), FieldValue{std::string("Planned Training Session")});
    EXPECT_EQ(workout.fields.at(17), FieldValue{std::string("Easy day")});
    const auto steps = ofGlobal(messages, 27);
    ASSERT_EQ(steps.size(), 1U);
    // Duration type 5 is an open step, which has no length of its own and stores 0. The workout's
    // step count of 1 has to match this single message.
    EXPECT_EQ(rowOf(steps[0]), (StepRow{0, 5, 0, 2, std::nullopt}));
    EXPECT_EQ(steps[0].fields.at(0), FieldValue{std::string("Training Session")});
    EXPECT_EQ(steps[0].integer(7), 2);
}

// GoogleTest builds a new fixture for each test, so every test has its own folder and its own log
// capture. QTemporaryDir removes the folder and its contents when the fixture is destroyed.
class GarminFitExportFolderTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    tavrolo::testing::LogCapture m_logs;
};

TEST_F(GarminFitExportFolderTest, WritesOneFilePerSessionAndSkipsOnlyTheOneThatFails)
{
    // Neither "a" nor the folder below it exists yet, so the export has to create the whole path.
    const QString folder = m_dir.path() + QStringLiteral("/a/GarminPlannedWorkoutFitFiles");
    auto tooLong = tempoRun();
    tooLong.id = QStringLiteral("long");
    tooLong.title = QString(300, u'x'); // a name no FIT text field holds
    auto empty = tempoRun();
    empty.id = QStringLiteral("empty");
    // Nothing a device could run: the same as no steps at all.
    empty.structure = {repeat(QStringLiteral("Nothing"), {})};

    // All four sessions share one date and time, so their file names can differ only in the title
    // part.
    auto full = sessionOn(common::DateTime::local(2025, 3, 5, 7, 30));
    auto failing = full;
    failing.id = QStringLiteral("plan-2");
    failing.templateId = QStringLiteral("long");
    auto basic = full;
    basic.id = QStringLiteral("plan-3");
    basic.templateId = QStringLiteral("empty");
    auto orphan = full;
    orphan.id = QStringLiteral("plan-4");
    orphan.templateId = QStringLiteral("gone");

    const auto written = GarminFitWorkoutExporter::exportPlannedSessions(
        folder, {full, failing, basic, orphan}, {tempoRun(), tooLong, empty});
    ASSERT_TRUE(written.isSuccess());
    // The failing session has no entry. The first and third sessions map to the same path, because
    // a name is made of time and title and holds no session id.
    const std::map<QString, QString> expected{
        {QStringLiteral("plan-1"), folder + u"/2025-03-05_0730_Tempo_Run_workout.fit"},
        {QStringLiteral("plan-3"), folder + u"/2025-03-05_0730_Tempo_Run_workout.fit"},
        {QStringLiteral("plan-4"), folder + u"/2025-03-05_0730_basic_workout_workout.fit"},
    };
    EXPECT_EQ(*written, expected);
    // The basic file of the same name and time replaced the full one.
    const auto replaced = decode(tavrolo::testing::readFileByteVector(expected.at("plan-1")));
    const auto replacedSteps = ofGlobal(replaced, 27);
    ASSERT_EQ(replacedSteps.size(), 1U);
    EXPECT_EQ(replacedSteps[0].integer(1), 5); // open
    EXPECT_EQ(ofGlobal(replaced, 26).at(0).integer(6), 1);
    // Three sessions succeed, yet two files remain, since two of them share a name. The count also
    // shows that the failing session left no file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    ASSERT_EQ(m_logs.messages(logging::LogLevel::Error).size(), 1);
    EXPECT_TRUE(m_logs.messages(logging::LogLevel::Error)[0].startsWith(
        QStringLiteral("Failed to export session plan-2: ")));
}

TEST_F(GarminFitExportFolderTest, AFolderThatCannotBeMadeFailsTheCall)
{
    // An ordinary file stands where a parent folder would be needed, so the path cannot be
    // created. Unlike a single failing session, which is logged and skipped, this fails the whole
    // call.
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto written = GarminFitWorkoutExporter::exportPlannedSessions(
        blocker.fileName() + u"/GarminPlannedWorkoutFitFiles",
        {sessionOn(common::DateTime::local(2025, 3, 5))},
        {tempoRun()});
    EXPECT_FALSE(written.isSuccess());
}

} // namespace
} // namespace tavrolo::planning
