#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

namespace {

// The readings of an event's 32-bit data, chosen by the kind of event (field 0); the kinds
// are disjoint, so at most one applies.
std::vector<SubField> eventDataSubFields()
{
    using enum BaseType;
    const auto when = [](std::vector<std::int64_t> events) {
        return std::vector<ReferenceCondition>{{0, std::move(events)}};
    };
    return {
        subField("timer_trigger", Enum, when({0})),
        subField("course_point_index", Uint16, when({10})),
        subField("battery_level", Uint16, when({11}), 1000),
        subField("virtual_partner_speed", Uint16, when({12}), 1000),
        subField("hr_high_alert", Uint8, when({13})),
        subField("hr_low_alert", Uint8, when({14})),
        subField("speed_high_alert", Uint32, when({15}), 1000),
        subField("speed_low_alert", Uint32, when({16}), 1000),
        subField("cad_high_alert", Uint16, when({17})),
        subField("cad_low_alert", Uint16, when({18})),
        subField("power_high_alert", Uint16, when({19})),
        subField("power_low_alert", Uint16, when({20})),
        subField("time_duration_alert", Uint32, when({23}), 1000),
        subField("distance_duration_alert", Uint32, when({24}), 100),
        subField("calorie_duration_alert", Uint32, when({25})),
        subField("fitness_equipment_state", Enum, when({27})),
        subField("sport_point", Uint32, when({33})),
        subField("gear_change_data", Uint32, when({42, 43})),
        subField("rider_position", Enum, when({44})),
        subField("comm_timeout", Uint16, when({47})),
        subField("dive_alert", Enum, when({56})),
        subField("auto_activity_detect_duration", Uint16, when({54})),
        subField("radar_threat_alert", Uint32, when({75})),
    };
}

} // namespace

// Happenings of a recording (timer, alerts, gear changes, ...) and blood-pressure readings.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> eventMessageRows()
{
    using enum BaseType;
    auto startTimestamp = dateTimeField(15, "start_timestamp");
    // Automatic activity detection (event 54) reads the same date-time.
    startTimestamp.subFields = {subField(
        "auto_activity_detect_start_timestamp", Uint32, {{0, {54}}}, 0.001, -631065600000.0)};
    return {
        {21,
         "event",
         {
             timestampField(),
             field(0, "event", Enum),
             field(1, "event_type", Enum),
             field(2, "data16", Uint16),
             field(3, "data", Uint32, {.subFields = eventDataSubFields()}),
             field(4, "event_group", Uint8),
             field(7, "score", Uint16),
             field(8, "opponent_score", Uint16),
             field(9, "front_gear_num", Uint8Z),
             field(10, "front_gear", Uint8Z),
             field(11, "rear_gear_num", Uint8Z),
             field(12, "rear_gear", Uint8Z),
             field(13, "device_index", Uint8),
             field(14, "activity_type", Enum),
             std::move(startTimestamp),
             field(21, "radar_threat_level_max", Enum),
             field(22, "radar_threat_count", Uint8),
             field(23, "radar_threat_avg_approach_speed", Uint8, {.scale = 10, .units = "m/s"}),
             field(24, "radar_threat_max_approach_speed", Uint8, {.scale = 10, .units = "m/s"}),
         }},
        {51,
         "blood_pressure",
         {
             timestampField(),
             field(0, "systolic_pressure", Uint16, {.units = "mmHg"}),
             field(1, "diastolic_pressure", Uint16, {.units = "mmHg"}),
             field(2, "mean_arterial_pressure", Uint16, {.units = "mmHg"}),
             field(3, "map_3_sample_mean", Uint16, {.units = "mmHg"}),
             field(4, "map_morning_values", Uint16, {.units = "mmHg"}),
             field(5, "map_evening_values", Uint16, {.units = "mmHg"}),
             field(6, "heart_rate", Uint8, {.units = "bpm"}),
             field(7, "heart_rate_type", Enum),
             field(8, "status", Enum),
             field(9, "user_profile_index", Uint16),
         }},
    };
}

} // namespace tavrolo::fit::profile
