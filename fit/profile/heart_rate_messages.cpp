/*
 * Describes how beat, heart-rate and HRV values are stored, together with zone limits, an
 * auxiliary battery and acceleration features. heartRateMessageRows() only returns the table;
 * buildTable() in profile.cpp joins it to the message index by number and name. The messages need
 * not stand in number order here, because they are looked up in a map and the final table is
 * sorted separately.
 */
#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Heart-rate, HRV and zone messages.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> heartRateMessageRows()
{
    using enum BaseType;
    // Not every message carries a timestamp: hrv has only its time field, while hr_zone,
    // hrm_profile and cadence_zone start with message_index, number 254. Field numbers may have
    // gaps, as in hr, where findField(2) returns null. Scales differ between fields of like
    // meaning, so check the row before reusing a value: a stored hrv time of 850 is 0.85 s, but
    // beat_intervals time is unscaled milliseconds. Likewise 6400 in weekly_average reads as 50
    // ms, and 768 in battery_voltage as 3 V. For the Z base types FIT takes 0 to mean that no
    // value is present.
    return {
        {132,
         "hr",
         {
             timestampField(),
             field(0, "fractional_timestamp", Uint16, {.scale = 32768, .units = "s"}),
             field(1, "time256", Uint8, {.scale = 256, .units = "s"}),
             field(6, "filtered_bpm", Uint8, {.units = "bpm"}),
             field(9, "event_timestamp", Uint32, {.scale = 1024, .units = "s"}),
             // Kept as the stored bytes; they are not unpacked into event_timestamp.
             field(10, "event_timestamp_12", Byte, {.units = "s"}),
         }},
        {78,
         "hrv",
         {
             field(0, "time", Uint16, {.scale = 1000, .units = "s"}),
         }},
        {370,
         "hrv_status_summary",
         {
             timestampField(),
             field(0, "weekly_average", Uint16, {.scale = 128, .units = "ms"}),
             field(1, "last_night_average", Uint16, {.scale = 128, .units = "ms"}),
             field(2, "last_night_5_min_high", Uint16, {.scale = 128, .units = "ms"}),
             field(3, "baseline_low_upper", Uint16, {.scale = 128, .units = "ms"}),
             field(4, "baseline_balanced_lower", Uint16, {.scale = 128, .units = "ms"}),
             field(5, "baseline_balanced_upper", Uint16, {.scale = 128, .units = "ms"}),
             field(6, "status", Enum),
         }},
        {371,
         "hrv_value",
         {
             timestampField(),
             field(0, "value", Uint16, {.scale = 128, .units = "ms"}),
         }},
        {290,
         "beat_intervals",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "time", Uint16, {.units = "ms"}),
         }},
        {8,
         "hr_zone",
         {
             messageIndexField(),
             field(1, "high_bpm", Uint8, {.units = "bpm"}),
             field(2, "name", String),
         }},
        {4,
         "hrm_profile",
         {
             messageIndexField(),
             field(0, "enabled", Uint8),
             field(1, "hrm_ant_id", Uint16Z),
             field(2, "log_hrv", Uint8),
             field(3, "hrm_ant_id_trans_type", Uint8Z),
         }},
        {131,
         "cadence_zone",
         {
             messageIndexField(),
             field(0, "high_value", Uint8, {.units = "rpm"}),
             field(1, "name", String),
         }},
        {375,
         "device_aux_battery_info",
         {
             timestampField(),
             field(0, "device_index", Uint8),
             field(1, "battery_voltage", Uint16, {.scale = 256, .units = "V"}),
             field(2, "battery_status", Uint8),
             field(3, "battery_identifier", Uint8),
         }},
        {289,
         "aad_accel_features",
         {
             timestampField(),
             field(0, "time", Uint16, {.units = "s"}),
             field(1, "energy_total", Uint32),
             field(2, "zero_cross_cnt", Uint16),
             field(3, "instance", Uint8),
             field(4, "time_above_threshold", Uint16, {.scale = 25, .units = "s"}),
         }},
    };
}

} // namespace tavrolo::fit::profile
