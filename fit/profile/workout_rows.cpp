/*
 * Builds the rows for three FIT messages, of which the workout step is the involved one. Its
 * duration and target fields are plain 32-bit numbers whose meaning depends on type fields in the
 * same step, so the code first assembles lists of sub-fields and then places them in the table.
 * Helpers build the lists that differ only in name prefix, ending or type field. All of it is
 * local to the call apart from one constant list of duration types.
 */
#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

namespace {

// The step duration types whose duration or repeat value a sub-field reads.
const std::vector<std::int64_t> kRepeatUntilTypes{6, 7, 8, 9, 10, 11, 12, 13};

// The target sub-fields of a step: zone numbers for speed (0), heart rate (1), cadence (3) and
// power (4), then stroke type (11); `prefix` names the primary or the secondary target.
std::vector<SubField> zoneSubFields(const std::string &prefix, int typeField)
{
    using enum BaseType;
    // The four conditions share one type field and list different values, so at most one of these
    // zone readings applies to a step. With type 1 and prefix "target_", the stored number is
    // target_hr_zone. Type 2 is not listed and selects none of them.
    return {subField(prefix + "speed_zone", Uint32, {{typeField, {0}}}),
            subField(prefix + "hr_zone", Uint32, {{typeField, {1}}}),
            subField(prefix + "cadence_zone", Uint32, {{typeField, {3}}}),
            subField(prefix + "power_zone", Uint32, {{typeField, {4}}})};
}

} // namespace

// A structured workout, its steps and when it is scheduled: the messages a workout file holds.
// NOLINTNEXTLINE(readability-function-size)
std::vector<MessageRows> workoutMessageRows()
{
    using enum BaseType;
    // Field 3 of workout_step is target_type, which decides how field 4 is read.
    auto targetValue = zoneSubFields("target_", 3);
    // The repeat readings look at duration_type (field 1) instead of target_type, since a
    // repeating step keeps its limit in target_value. Duration type 7 with 600000 stored gives
    // repeat_time 600, and type 8 with 500000 gives repeat_distance 5000. Each sub-field is tested
    // alone: duration type 7 together with target type 0 satisfies both target_speed_zone and
    // repeat_time, so the order of this list matters to a reader that takes the first match.
    targetValue.insert(targetValue.end(),
                       {subField("repeat_steps", Uint32, {{1, {6}}}),
                        subField("repeat_time", Uint32, {{1, {7}}}, 1000),
                        subField("repeat_distance", Uint32, {{1, {8}}}, 100),
                        subField("repeat_calories", Uint32, {{1, {9}}}),
                        subField("repeat_hr", Uint32, {{1, {10, 11}}}),
                        subField("repeat_power", Uint32, {{1, {12, 13}}}),
                        subField("target_stroke_type", Enum, {{3, {11}}})});
    // The secondary target has its own type in field 19 and no repeat readings.
    auto secondaryTargetValue = zoneSubFields("secondary_target_", 19);
    secondaryTargetValue.push_back(subField("secondary_target_stroke_type", Enum, {{19, {11}}}));
    const auto customTarget = [](const std::string &prefix, const std::string &end) {
        // The low and high bounds are built with the same conditions and scales, so a range is
        // read alike at both ends. Several types can share a reading: target type 12 selects speed
        // just as 0 does, and 2500 stored in field 5 then gives custom_target_speed_low 2.5. No
        // type appears in two lists, so at most one entry matches.
        return std::vector<SubField>{
            subField(prefix + "speed_" + end, Uint32, {{3, {0, 12}}}, 1000),
            subField(prefix + "heart_rate_" + end, Uint32, {{3, {1, 13}}}),
            subField(prefix + "cadence_" + end, Uint32, {{3, {3}}}),
            subField(prefix + "power_" + end, Uint32, {{3, {4, 7, 8, 9, 10}}})};
    };
    const auto secondaryCustomTarget = [](const std::string &end) {
        const std::string prefix = "secondary_custom_target_";
        // Here each reading has a single type value, unlike the primary target, whose lists also
        // take 7 to 10, 12 and 13.
        return std::vector<SubField>{subField(prefix + "speed_" + end, Uint32, {{19, {0}}}, 1000),
                                     subField(prefix + "heart_rate_" + end, Uint32, {{19, {1}}}),
                                     subField(prefix + "cadence_" + end, Uint32, {{19, {3}}}),
                                     subField(prefix + "power_" + end, Uint32, {{19, {4}}})};
    };
    // The conditions name fields by number, so fields 1, 3 and 19 of workout_step must keep their
    // numbers or the sub-fields would look at the wrong values. Duration types 0 and 28 read 90000
    // as duration_time 90. Types 6 to 13 read duration_value as duration_step, and each of them
    // also has a repeat entry for target_value.
    return {
        {26,
         "workout",
         {
             messageIndexField(),
             field(4, "sport", Enum),
             field(5, "capabilities", Uint32Z),
             field(6, "num_valid_steps", Uint16),
             field(8, "wkt_name", String),
             field(11, "sub_sport", Enum),
             field(14, "pool_length", Uint16, {.scale = 100, .units = "m"}),
             field(15, "pool_length_unit", Enum),
             field(17, "wkt_description", String),
         }},
        {27,
         "workout_step",
         {
             messageIndexField(),
             field(0, "wkt_step_name", String),
             field(1, "duration_type", Enum),
             field(2,
                   "duration_value",
                   Uint32,
                   {.subFields = {subField("duration_time", Uint32, {{1, {0, 28}}}, 1000),
                                  subField("duration_distance", Uint32, {{1, {1}}}, 100),
                                  subField("duration_hr", Uint32, {{1, {2, 3}}}),
                                  subField("duration_calories", Uint32, {{1, {4}}}),
                                  subField("duration_step", Uint32, {{1, kRepeatUntilTypes}}),
                                  subField("duration_power", Uint32, {{1, {14, 15}}}),
                                  subField("duration_reps", Uint32, {{1, {29}}})}}),
             field(3, "target_type", Enum),
             field(4, "target_value", Uint32, {.subFields = targetValue}),
             field(5,
                   "custom_target_value_low",
                   Uint32,
                   {.subFields = customTarget("custom_target_", "low")}),
             field(6,
                   "custom_target_value_high",
                   Uint32,
                   {.subFields = customTarget("custom_target_", "high")}),
             field(7, "intensity", Enum),
             field(8, "notes", String),
             field(9, "equipment", Enum),
             field(10, "exercise_category", Uint16),
             field(11, "exercise_name", Uint16),
             field(12, "exercise_weight", Uint16, {.scale = 100, .units = "kg"}),
             field(13, "weight_display_unit", Uint16),
             field(19, "secondary_target_type", Enum),
             field(20, "secondary_target_value", Uint32, {.subFields = secondaryTargetValue}),
             field(21,
                   "secondary_custom_target_value_low",
                   Uint32,
                   {.subFields = secondaryCustomTarget("low")}),
             field(22,
                   "secondary_custom_target_value_high",
                   Uint32,
                   {.subFields = secondaryCustomTarget("high")}),
         }},
        {28,
         "schedule",
         {
             field(0, "manufacturer", Uint16),
             field(1,
                   "product",
                   Uint16,
                   {.subFields = {subField("favero_product", Uint16, {{0, {263}}}),
                                  subField("garmin_product", Uint16, {{0, {1, 15, 13, 89}}})}}),
             field(2, "serial_number", Uint32Z),
             dateTimeField(3, "time_created"),
             field(4, "completed", Uint8),
             field(5, "type", Enum),
             field(6, "scheduled_time", Uint32),
         }},
    };
}

} // namespace tavrolo::fit::profile
