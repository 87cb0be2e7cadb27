#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

namespace {

// Ordinary and apnea dive alarms have the same fields.
std::vector<FieldDescription> diveAlarmFields()
{
    using enum BaseType;
    return {
        messageIndexField(),
        field(0, "depth", Uint32, {.scale = 1000, .units = "m"}),
        field(1, "time", Sint32, {.units = "s"}),
        field(2, "enabled", Uint8),
        field(3, "alarm_type", Enum),
        field(4, "sound", Enum),
        field(5, "dive_types", Enum),
        field(6, "id", Uint32),
        field(7, "popup_enabled", Uint8),
        field(8, "trigger_on_descent", Uint8),
        field(9, "trigger_on_ascent", Uint8),
        field(10, "repeating", Uint8),
        field(11, "speed", Sint32, {.scale = 1000, .units = "mps"}),
    };
}

} // namespace

// A dive computer's settings, gases and alarms, and the summary of a dive.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> diveMessageRows()
{
    using enum BaseType;
    return {
        {258,
         "dive_settings",
         {
             timestampField(),
             messageIndexField(),
             field(0, "name", String),
             field(1, "model", Enum),
             field(2, "gf_low", Uint8, {.units = "percent"}),
             field(3, "gf_high", Uint8, {.units = "percent"}),
             field(4, "water_type", Enum),
             field(5, "water_density", Float32, {.units = "kg/m^3"}),
             field(6, "po2_warn", Uint8, {.scale = 100, .units = "percent"}),
             field(7, "po2_critical", Uint8, {.scale = 100, .units = "percent"}),
             field(8, "po2_deco", Uint8, {.scale = 100, .units = "percent"}),
             field(9, "safety_stop_enabled", Uint8),
             field(10, "bottom_depth", Float32),
             field(11, "bottom_time", Uint32),
             field(12, "apnea_countdown_enabled", Uint8),
             field(13, "apnea_countdown_time", Uint32),
             field(14, "backlight_mode", Enum),
             field(15, "backlight_brightness", Uint8),
             field(16, "backlight_timeout", Uint8),
             field(17, "repeat_dive_interval", Uint16, {.units = "s"}),
             field(18, "safety_stop_time", Uint16, {.units = "s"}),
             field(19, "heart_rate_source_type", Enum),
             // Source type ANT+ (1) or local (5) names the kind of device.
             field(20,
                   "heart_rate_source",
                   Uint8,
                   {.subFields = {subField("heart_rate_antplus_device_type", Uint8, {{19, {1}}}),
                                  subField("heart_rate_local_device_type", Uint8, {{19, {5}}})}}),
             field(21, "travel_gas", Uint16),
             field(22, "ccr_low_setpoint_switch_mode", Enum),
             field(23, "ccr_low_setpoint", Uint8, {.scale = 100, .units = "percent"}),
             field(24, "ccr_low_setpoint_depth", Uint32, {.scale = 1000, .units = "m"}),
             field(25, "ccr_high_setpoint_switch_mode", Enum),
             field(26, "ccr_high_setpoint", Uint8, {.scale = 100, .units = "percent"}),
             field(27, "ccr_high_setpoint_depth", Uint32, {.scale = 1000, .units = "m"}),
             field(29, "gas_consumption_display", Enum),
             field(30, "up_key_enabled", Uint8),
             field(35, "dive_sounds", Enum),
             field(36, "last_stop_multiple", Uint8, {.scale = 10}),
             field(37, "no_fly_time_mode", Enum),
         }},
        {259,
         "dive_gas",
         {
             messageIndexField(),
             field(0, "helium_content", Uint8, {.units = "percent"}),
             field(1, "oxygen_content", Uint8, {.units = "percent"}),
             field(2, "status", Enum),
             field(3, "mode", Enum),
         }},
        {262, "dive_alarm", diveAlarmFields()},
        {268,
         "dive_summary",
         {
             timestampField(),
             field(0, "reference_mesg", Uint16),
             field(1, "reference_index", Uint16),
             field(2, "avg_depth", Uint32, {.scale = 1000, .units = "m"}),
             field(3, "max_depth", Uint32, {.scale = 1000, .units = "m"}),
             field(4, "surface_interval", Uint32, {.units = "s"}),
             field(5, "start_cns", Uint8, {.units = "percent"}),
             field(6, "end_cns", Uint8, {.units = "percent"}),
             field(7, "start_n2", Uint16, {.units = "percent"}),
             field(8, "end_n2", Uint16, {.units = "percent"}),
             field(9, "o2_toxicity", Uint16, {.units = "OTUs"}),
             field(10, "dive_number", Uint32),
             field(11, "bottom_time", Uint32, {.scale = 1000, .units = "s"}),
             field(12, "avg_pressure_sac", Uint16, {.scale = 100, .units = "bar/min"}),
             field(13, "avg_volume_sac", Uint16, {.scale = 100, .units = "L/min"}),
             field(14, "avg_rmv", Uint16, {.scale = 100, .units = "L/min"}),
             field(15, "descent_time", Uint32, {.scale = 1000, .units = "s"}),
             field(16, "ascent_time", Uint32, {.scale = 1000, .units = "s"}),
             field(17, "avg_ascent_rate", Sint32, {.scale = 1000, .units = "m/s"}),
             field(22, "avg_descent_rate", Uint32, {.scale = 1000, .units = "m/s"}),
             field(23, "max_ascent_rate", Uint32, {.scale = 1000, .units = "m/s"}),
             field(24, "max_descent_rate", Uint32, {.scale = 1000, .units = "m/s"}),
             field(25, "hang_time", Uint32, {.scale = 1000, .units = "s"}),
         }},
        {393, "dive_apnea_alarm", diveAlarmFields()},
    };
}

} // namespace tavrolo::fit::profile
