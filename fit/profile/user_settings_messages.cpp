/*
 * Builds the rows for seven FIT messages that hold settings rather than recorded samples. No row
 * here has a sub-field, so a value's reading never depends on another field of its message. Scales
 * and units belong to the single row: the same quantity can be stored with another scale in
 * another message. The rows are created on each call and handed over by value.
 */
#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// The device user's settings: profile, stride sensor, zone targets, zones and sports.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> userSettingsMessageRows()
{
    using enum BaseType;
    // Height has one byte with scale 100, so 178 reads as 1.78 m, and the step lengths use scale
    // 1000, so 1150 reads as 1.15 m. Weight has scale 10 here, so 725 is 72.5 kg, while
    // weight_scale stores the same weight as 7250. The Z base types of sdm_ant_id and
    // sdm_ant_id_trans_type treat 0 as no value, unlike plain Uint16 and Uint8. Similar zone
    // messages do not share numbers: high_value and name are 1 and 2 in power_zone but 0 and 1 in
    // speed_zone, so rows cannot be copied between them unchanged.
    return {
        {3,
         "user_profile",
         {
             messageIndexField(),
             field(0, "friendly_name", String),
             field(1, "gender", Enum),
             field(2, "age", Uint8, {.units = "years"}),
             field(3, "height", Uint8, {.scale = 100, .units = "m"}),
             field(4, "weight", Uint16, {.scale = 10, .units = "kg"}),
             field(5, "language", Enum),
             field(6, "elev_setting", Enum),
             field(7, "weight_setting", Enum),
             field(8, "resting_heart_rate", Uint8, {.units = "bpm"}),
             field(9, "default_max_running_heart_rate", Uint8, {.units = "bpm"}),
             field(10, "default_max_biking_heart_rate", Uint8, {.units = "bpm"}),
             field(11, "default_max_heart_rate", Uint8, {.units = "bpm"}),
             field(12, "hr_setting", Enum),
             field(13, "speed_setting", Enum),
             field(14, "dist_setting", Enum),
             field(16, "power_setting", Enum),
             field(17, "activity_class", Enum),
             field(18, "position_setting", Enum),
             field(21, "temperature_setting", Enum),
             field(22, "local_id", Uint16),
             field(23, "global_id", Byte),
             // Seconds of the day, read as stored.
             field(28, "wake_time", Uint32),
             field(29, "sleep_time", Uint32),
             field(30, "height_setting", Enum),
             field(31, "user_running_step_length", Uint16, {.scale = 1000, .units = "m"}),
             field(32, "user_walking_step_length", Uint16, {.scale = 1000, .units = "m"}),
             field(47, "depth_setting", Enum),
             field(49, "dive_count", Uint32),
         }},
        {5,
         "sdm_profile",
         {
             messageIndexField(),
             field(0, "enabled", Uint8),
             field(1, "sdm_ant_id", Uint16Z),
             field(2, "sdm_cal_factor", Uint16, {.scale = 10, .units = "%"}),
             field(3, "odometer", Uint32, {.scale = 100, .units = "m"}),
             field(4, "speed_source", Uint8),
             field(5, "sdm_ant_id_trans_type", Uint8Z),
             field(7, "odometer_rollover", Uint8),
         }},
        {7,
         "zones_target",
         {
             field(1, "max_heart_rate", Uint8),
             field(2, "threshold_heart_rate", Uint8),
             field(3, "functional_threshold_power", Uint16),
             field(5, "hr_calc_type", Enum),
             field(7, "pwr_calc_type", Enum),
         }},
        {9,
         "power_zone",
         {
             messageIndexField(),
             field(1, "high_value", Uint16, {.units = "watts"}),
             field(2, "name", String),
         }},
        {10,
         "met_zone",
         {
             messageIndexField(),
             field(1, "high_bpm", Uint8),
             field(2, "calories", Uint16, {.scale = 10, .units = "kcal / min"}),
             field(3, "fat_calories", Uint8, {.scale = 10, .units = "kcal / min"}),
         }},
        {12,
         "sport",
         {
             field(0, "sport", Enum),
             field(1, "sub_sport", Enum),
             field(3, "name", String),
         }},
        {53,
         "speed_zone",
         {
             messageIndexField(),
             field(0, "high_value", Uint16, {.scale = 1000, .units = "m/s"}),
             field(1, "name", String),
         }},
    };
}

} // namespace tavrolo::fit::profile
