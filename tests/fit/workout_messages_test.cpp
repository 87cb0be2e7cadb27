/*
 * Tests the typed workout, workout step and schedule messages by calling their setters and
 * comparing the raw numbers that end up in the fields. Step values get their scale from the
 * duration and target types already set, so the order of the setter calls is part of what is
 * tested. Two further tests cross the file format: one builds a file from a workout and inspects
 * the definition written for it, the other decodes hand-written bytes and reads them through the
 * typed getters.
 */
#include "fit/fit_file.h"
#include "fit/fit_file_builder.h"
#include "fit/messages/schedule_message.h"
#include "fit/messages/workout_message.h"
#include "fit/messages/workout_step_message.h"
#include "hand_written_fit_file.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::fit {
namespace {

// Gives the stored number before scale and offset are undone, so a test sees what would be
// written. A field that is absent or has no value gives a default FieldValue, and index 0 is not
// read.
FieldValue raw(const DataMessage &message, int id)
{
    const auto field = message.getField(id);
    if (!field || field->size() == 0) {
        return {};
    }
    return field->encodedValue(0);
}

// What a setter stores depends on the duration and target types set before it.
TEST(WorkoutStepMessage, SettersScaleByTheTypesSetBefore)
{
    struct Case
    {
        const char *name = nullptr;
        std::function<void(WorkoutStepMessage &)> set;
        int field = 0;
        std::int64_t stored = 0;
    };

    // Each case names the field to inspect and the number expected in it. A time of 300 is stored
    // times 1000 as 300000, a distance of 1500 times 100 as 150000, and calories are stored as
    // given.
    const Case cases[] = {
        {"time duration",
         [](auto &step) {
             ASSERT_TRUE(step.setDurationType(0).isSuccess());
             ASSERT_TRUE(step.setDurationValue(300).isSuccess());
         },
         2,
         300000},
        {"duration before its type",
         [](auto &step) {
             // The scale is chosen when the value is set. With no duration type yet, 300 is stored
             // unscaled, and setting the type afterwards does not convert it.
             ASSERT_TRUE(step.setDurationValue(300).isSuccess());
             ASSERT_TRUE(step.setDurationType(0).isSuccess());
         },
         2,
         300},
        {"distance duration",
         [](auto &step) {
             ASSERT_TRUE(step.setDurationType(1).isSuccess());
             ASSERT_TRUE(step.setDurationValue(1500).isSuccess());
         },
         2,
         150000},
        {"calorie duration",
         [](auto &step) {
             ASSERT_TRUE(step.setDurationType(4).isSuccess());
             ASSERT_TRUE(step.setDurationValue(300).isSuccess());
         },
         2,
         300},
        {"speed target low",
         [](auto &step) {
             ASSERT_TRUE(step.setTargetType(0).isSuccess());
             ASSERT_TRUE(step.setCustomTargetValueLow(3).isSuccess());
         },
         5,
         3000},
        {"heart rate target low",
         [](auto &step) {
             ASSERT_TRUE(step.setTargetType(1).isSuccess());
             ASSERT_TRUE(step.setCustomTargetValueLow(3).isSuccess());
         },
         5,
         3},
        {"speed target high (type 12)",
         [](auto &step) {
             // Type 12 scales like type 0, so 4 becomes 4000.
             ASSERT_TRUE(step.setTargetType(12).isSuccess());
             ASSERT_TRUE(step.setCustomTargetValueHigh(4).isSuccess());
         },
         6,
         4000},
        {"repeat time",
         [](auto &step) {
             // The target value depends on both types: with target type 2 and duration type 7, 30
             // is stored as 30000.
             ASSERT_TRUE(step.setTargetType(2).isSuccess());
             ASSERT_TRUE(step.setDurationType(7).isSuccess());
             ASSERT_TRUE(step.setTargetValue(30).isSuccess());
         },
         4,
         30000},
        {"zone before repeat time",
         [](auto &step) {
             // Same duration type as the case before, but target type 1 takes precedence and 30
             // stays 30.
             ASSERT_TRUE(step.setTargetType(1).isSuccess());
             ASSERT_TRUE(step.setDurationType(7).isSuccess());
             ASSERT_TRUE(step.setTargetValue(30).isSuccess());
         },
         4,
         30},
        {"repeat distance",
         [](auto &step) {
             // Duration type 8 makes the target a distance, stored times 100: 30 becomes 3000.
             ASSERT_TRUE(step.setTargetType(2).isSuccess());
             ASSERT_TRUE(step.setDurationType(8).isSuccess());
             ASSERT_TRUE(step.setTargetValue(30).isSuccess());
         },
         4,
         3000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new step, so no type set by an earlier case can affect the
        // scale.
        auto step = WorkoutStepMessage::create();
        // A failed ASSERT in the lambda leaves only the lambda, so the comparison below still
        // runs.
        c.set(step);
        EXPECT_EQ(raw(step, c.field), FieldValue{c.stored});
    }
}

TEST(WorkoutStepMessage, GettersReadInTheSetterUnits)
{
    auto step = WorkoutStepMessage::create();
    // A value that was not set reads as empty, not as 0.
    EXPECT_FALSE(step.targetValue().has_value());
    ASSERT_TRUE(step.setTargetType(0).isSuccess());
    ASSERT_TRUE(step.setCustomTargetValueLow(3).isSuccess());
    ASSERT_TRUE(step.setIntensity(2).isSuccess());
    ASSERT_TRUE(step.setMessageIndex(4).isSuccess());
    // The field holds 3000 here; the getter uses target type 0 to undo the scale.
    EXPECT_EQ(step.customTargetValueLow(), 3);
    EXPECT_EQ(step.targetType(), 0);
    EXPECT_EQ(step.intensity(), 2);
    EXPECT_EQ(step.messageIndex(), 4);
    EXPECT_FALSE(step.customTargetValueHigh().has_value());
}

TEST(ScheduleMessage, TimeCreatedIsStoredInFitSeconds)
{
    auto schedule = ScheduleMessage::create();
    // This is the FIT epoch in Unix milliseconds, so it is stored as 0, which is a real value and
    // not an empty field. One second later gives 1.
    ASSERT_TRUE(schedule.setTimeCreated(631065600000).isSuccess());
    EXPECT_EQ(raw(schedule, 3), FieldValue{std::int64_t{0}});
    ASSERT_TRUE(schedule.setTimeCreated(631065601000).isSuccess());
    EXPECT_EQ(raw(schedule, 3), FieldValue{std::int64_t{1}});
    // Unlike the creation time, the scheduled time is stored as given, with no epoch shift or
    // scale.
    ASSERT_TRUE(schedule.setScheduledTime(1000).isSuccess());
    EXPECT_EQ(raw(schedule, 6), FieldValue{std::int64_t{1000}});
    ASSERT_TRUE(schedule.setManufacturer(1).isSuccess());
    ASSERT_TRUE(schedule.setProduct(3113).isSuccess());
    EXPECT_EQ(raw(schedule, 1), FieldValue{std::int64_t{3113}});
}

TEST(WorkoutMessage, ClearedDescriptionIsNotWritten)
{
    auto workout = WorkoutMessage::create();
    ASSERT_TRUE(workout.setWorkoutName("Intervals").isSuccess());
    ASSERT_TRUE(workout.setWorkoutDescription("Five hard minutes").isSuccess());
    // The text has 17 characters and takes one more byte for the terminating zero.
    EXPECT_EQ(workout.getField(17).value().size(), 18u);
    ASSERT_TRUE(workout.setWorkoutDescription(std::nullopt).isSuccess());
    EXPECT_EQ(workout.getField(17).value().size(), 0u);
    // A shorter text replaces the value and keeps the larger size.
    ASSERT_TRUE(workout.setWorkoutName("Run").isSuccess());
    EXPECT_EQ(workout.getField(8).value().size(), 10u);
    ASSERT_TRUE(workout.setWorkoutName("Intervals").isSuccess());

    FitFileBuilder builder;
    ASSERT_TRUE(builder.add(workout).isSuccess());
    const auto file = builder.build();
    ASSERT_TRUE(file.isSuccess()) << file.error().toString();
    // The builder puts the definition ahead of the data it describes, so it is the first record.
    const auto *definition = file->records().front().definitionMessage();
    ASSERT_NE(definition, nullptr);
    // The cleared description has size 0 and gets no entry in the definition, while the name keeps
    // its 10 bytes.
    EXPECT_EQ(definition->getFieldDefinition(17), nullptr);
    EXPECT_EQ(definition->getFieldDefinition(8)->size, 10);
}

// A one-definition file of workout steps as a device writes it.
Bytes stepFile(const std::vector<std::tuple<int, int, int>> &fields, const Bytes &data)
{
    // 27 is the global message number of workout steps. Each tuple is a field number, a size in
    // bytes and a base type, and the data bytes follow in the same field order.
    return testing::singleRecordFile(27, fields, data);
}

TEST(WorkoutStepMessage, DecodedStepsReadMissingAndInvalidAsNothing)
{
    // target_type 1 (heart rate) and intensity with all bits set; no target_value field.
    const auto file =
        FitFile::fromBytes(stepFile({{3, 1, 0}, {7, 1, 0}, {5, 4, 0x86}}, {1, 0xFF, 150, 0, 0, 0}));
    ASSERT_TRUE(file.isSuccess()) << file.error().toString();
    // Record 0 is the definition, so the step itself is record 1.
    const auto step = WorkoutStepMessage::from(*file->records().at(1).dataMessage());
    ASSERT_TRUE(step.has_value());
    EXPECT_FALSE(step->targetValue().has_value());
    // 0xFF is the invalid value of a one-byte enum, so it reads as nothing, just like the target
    // value the definition does not list.
    EXPECT_FALSE(step->intensity().has_value());
    EXPECT_EQ(step->targetType(), 1);
    // The four bytes 150, 0, 0, 0 are little-endian, and target type 1 applies no scale.
    EXPECT_EQ(step->customTargetValueLow(), 150);
}

} // namespace
} // namespace tavrolo::fit
