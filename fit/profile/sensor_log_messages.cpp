#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Magnetometer samples, sensor calibrations, vehicle (OBD-II) and NMEA data, timestamp
// correlation, the optical heart-rate setting and video. Sample arrays hold as many values
// as the file's definition gives them bytes.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> sensorLogMessageRows()
{
    using enum BaseType;
    return {
        {162,
         "timestamp_correlation",
         {
             timestampField(),
             field(0, "fractional_timestamp", Uint16, {.scale = 32768, .units = "s"}),
             dateTimeField(1, "system_timestamp"),
             field(2, "fractional_system_timestamp", Uint16, {.scale = 32768, .units = "s"}),
             // Local seconds, read as stored.
             field(3, "local_timestamp", Uint32, {.units = "s", .mainType = "local_date_time"}),
             field(4, "timestamp_ms", Uint16, {.units = "ms"}),
             field(5, "system_timestamp_ms", Uint16, {.units = "ms"}),
         }},
        {167,
         "three_d_sensor_calibration",
         {
             timestampField(),
             field(0, "sensor_type", Enum),
             field(1,
                   "calibration_factor",
                   Uint32,
                   {.subFields = {subField("accel_cal_factor", Uint32, {{0, {0}}}),
                                  subField("gyro_cal_factor", Uint32, {{0, {1}}})}}),
             field(2, "calibration_divisor", Uint32, {.units = "counts"}),
             field(3, "level_shift", Uint32),
             field(4, "offset_cal", Sint32),
             field(5, "orientation_matrix", Sint32, {.scale = 65535}),
         }},
        {169,
         "video_frame",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "frame_number", Uint32),
         }},
        {174,
         "obdii_data",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "time_offset", Uint16, {.units = "ms"}),
             field(2, "pid", Byte),
             field(3, "raw_data", Byte),
             field(4, "pid_data_size", Uint8),
             field(5, "system_time", Uint32),
             dateTimeField(6, "start_timestamp"),
             field(7, "start_timestamp_ms", Uint16, {.units = "ms"}),
         }},
        {177,
         "nmea_sentence",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "sentence", String),
         }},
        {184,
         "video",
         {
             field(0, "url", String),
             field(1, "hosting_provider", String),
             field(2, "duration", Uint32, {.units = "ms"}),
         }},
        {185,
         "video_title",
         {
             messageIndexField(),
             field(0, "message_count", Uint16),
             field(1, "text", String),
         }},
        {186,
         "video_description",
         {
             messageIndexField(),
             field(0, "message_count", Uint16),
             field(1, "text", String),
         }},
        {187,
         "video_clip",
         {
             field(0, "clip_number", Uint16),
             dateTimeField(1, "start_timestamp"),
             // Milliseconds past the timestamps above; the profile gives them no units.
             field(2, "start_timestamp_ms", Uint16),
             dateTimeField(3, "end_timestamp"),
             field(4, "end_timestamp_ms", Uint16),
             field(6, "clip_start", Uint32, {.units = "ms"}),
             field(7, "clip_end", Uint32, {.units = "ms"}),
         }},
        {188,
         "ohr_settings",
         {
             timestampField(),
             field(0, "enabled", Enum),
         }},
        {208,
         "magnetometer_data",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "sample_time_offset", Uint16, {.units = "ms"}),
             field(2, "mag_x", Uint16, {.units = "counts"}),
             field(3, "mag_y", Uint16, {.units = "counts"}),
             field(4, "mag_z", Uint16, {.units = "counts"}),
             field(5, "calibrated_mag_x", Float32, {.units = "G"}),
             field(6, "calibrated_mag_y", Float32, {.units = "G"}),
             field(7, "calibrated_mag_z", Float32, {.units = "G"}),
         }},
        {210,
         "one_d_sensor_calibration",
         {
             timestampField(),
             field(0, "sensor_type", Enum),
             field(1,
                   "calibration_factor",
                   Uint32,
                   {.subFields = {subField("baro_cal_factor", Uint32, {{0, {3}}})}}),
             field(2, "calibration_divisor", Uint32, {.units = "counts"}),
             field(3, "level_shift", Uint32),
             field(4, "offset_cal", Sint32),
         }},
    };
}

} // namespace tavrolo::fit::profile
