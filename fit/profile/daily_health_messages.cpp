#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Sleep scores and stages, overnight skin temperature, beat-to-beat intervals, respiration,
// SpO2 and stress readings, VO2 max, resting heart rate and time per zone. Every value array
// holds as many values as the file's definition gives it bytes.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> dailyHealthMessageRows()
{
    using enum BaseType;
    return {
        {211,
         "monitoring_hr_data",
         {
             timestampField(),
             field(0, "resting_heart_rate", Uint8, {.units = "bpm"}),
             field(1, "current_day_resting_heart_rate", Uint8, {.units = "bpm"}),
         }},
        {216,
         "time_in_zone",
         {
             timestampField(),
             field(0, "reference_mesg", Uint16),
             field(1, "reference_index", Uint16),
             field(2, "time_in_hr_zone", Uint32, {.scale = 1000, .units = "s"}),
             field(3, "time_in_speed_zone", Uint32, {.scale = 1000, .units = "s"}),
             field(4, "time_in_cadence_zone", Uint32, {.scale = 1000, .units = "s"}),
             field(5, "time_in_power_zone", Uint32, {.scale = 1000, .units = "s"}),
             field(6, "hr_zone_high_boundary", Uint8, {.units = "bpm"}),
             field(7, "speed_zone_high_boundary", Uint16, {.scale = 1000, .units = "m/s"}),
             // The profile's own spelling.
             field(8, "cadence_zone_high_bondary", Uint8, {.units = "rpm"}),
             field(9, "power_zone_high_boundary", Uint16, {.units = "watts"}),
             field(10, "hr_calc_type", Enum),
             field(11, "max_heart_rate", Uint8),
             field(12, "resting_heart_rate", Uint8),
             field(13, "threshold_heart_rate", Uint8),
             field(14, "pwr_calc_type", Enum),
             field(15, "functional_threshold_power", Uint16),
         }},
        {227,
         "stress_level",
         {
             field(0, "stress_level_value", Sint16),
             dateTimeField(1, "stress_level_time"),
         }},
        {229,
         "max_met_data",
         {
             dateTimeField(0, "update_time"),
             field(2, "vo2_max", Uint16, {.scale = 10, .units = "mL/kg/min"}),
             field(5, "sport", Enum),
             field(6, "sub_sport", Enum),
             field(8, "max_met_category", Enum),
             field(9, "calibrated_data", Uint8),
             field(12, "hr_source", Enum),
             field(13, "speed_source", Enum),
         }},
        {269,
         "spo2_data",
         {
             timestampField(),
             field(0, "reading_spo2", Uint8, {.units = "percent"}),
             field(1, "reading_confidence", Uint8),
             field(2, "mode", Enum),
         }},
        {275,
         "sleep_level",
         {
             timestampField(),
             field(0, "sleep_level", Enum),
         }},
        {297,
         "respiration_rate",
         {
             timestampField(),
             field(0, "respiration_rate", Sint16, {.scale = 100, .units = "breaths/min"}),
         }},
        {346,
         "sleep_assessment",
         {
             field(0, "combined_awake_score", Uint8),
             field(1, "awake_time_score", Uint8),
             field(2, "awakenings_count_score", Uint8),
             field(3, "deep_sleep_score", Uint8),
             field(4, "sleep_duration_score", Uint8),
             field(5, "light_sleep_score", Uint8),
             field(6, "overall_sleep_score", Uint8),
             field(7, "sleep_quality_score", Uint8),
             field(8, "sleep_recovery_score", Uint8),
             field(9, "rem_sleep_score", Uint8),
             field(10, "sleep_restlessness_score", Uint8),
             field(11, "awakenings_count", Uint8),
             field(14, "interruptions_score", Uint8),
             field(15, "average_stress_during_sleep", Uint16, {.scale = 100}),
         }},
        {372,
         "raw_bbi",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             // Packed 16-bit words, kept as stored.
             field(1, "data", Uint16),
             field(2, "time", Uint16, {.units = "ms"}),
             field(3, "quality", Uint8),
             field(4, "gap", Uint8),
         }},
        {398,
         "skin_temp_overnight",
         {
             timestampField(),
             // Local seconds, read as stored.
             field(0, "local_timestamp", Uint32),
             field(1, "average_deviation", Float32),
             field(2, "average_7_day_deviation", Float32),
             field(4, "nightly_value", Float32),
         }},
    };
}

} // namespace tavrolo::fit::profile
