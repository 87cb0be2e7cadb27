#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

namespace {

// Sent and received ANT traffic have the same fields. mesg_data stays whole bytes: channel
// number and data come only from their own fields.
std::vector<FieldDescription> antTrafficFields()
{
    using enum BaseType;
    return {
        timestampField(),
        field(0, "fractional_timestamp", Uint16, {.scale = 32768, .units = "s"}),
        field(1, "mesg_id", Byte),
        field(2, "mesg_data", Byte),
        field(3, "channel_number", Uint8),
        field(4, "data", Byte),
    };
}

} // namespace

// Raw motion, pressure, attitude, camera and GPS samples, and ANT channels and traffic.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> sensorAntMessageRows()
{
    using enum BaseType;
    // Semicircles per degree: 2^31 / 180.
    constexpr double semicircles = 11930464.711111112;
    // Radians in 16-bit angle units.
    constexpr double angleUnits = 10430.38;
    return {
        {165,
         "accelerometer_data",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "sample_time_offset", Uint16, {.units = "ms"}),
             field(2, "accel_x", Uint16, {.units = "counts"}),
             field(3, "accel_y", Uint16, {.units = "counts"}),
             field(4, "accel_z", Uint16, {.units = "counts"}),
             field(5, "calibrated_accel_x", Float32, {.units = "g"}),
             field(6, "calibrated_accel_y", Float32, {.units = "g"}),
             field(7, "calibrated_accel_z", Float32, {.units = "g"}),
             field(8, "compressed_calibrated_accel_x", Sint16, {.units = "mG"}),
             field(9, "compressed_calibrated_accel_y", Sint16, {.units = "mG"}),
             field(10, "compressed_calibrated_accel_z", Sint16, {.units = "mG"}),
         }},
        {164,
         "gyroscope_data",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "sample_time_offset", Uint16, {.units = "ms"}),
             field(2, "gyro_x", Uint16, {.units = "counts"}),
             field(3, "gyro_y", Uint16, {.units = "counts"}),
             field(4, "gyro_z", Uint16, {.units = "counts"}),
             field(5, "calibrated_gyro_x", Float32, {.units = "deg/s"}),
             field(6, "calibrated_gyro_y", Float32, {.units = "deg/s"}),
             field(7, "calibrated_gyro_z", Float32, {.units = "deg/s"}),
         }},
        {209,
         "barometer_data",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "sample_time_offset", Uint16, {.units = "ms"}),
             field(2, "baro_pres", Uint32, {.units = "Pa"}),
         }},
        {178,
         "aviation_attitude",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "system_time", Uint32, {.units = "ms"}),
             field(2, "pitch", Sint16, {.scale = angleUnits, .units = "radians"}),
             field(3, "roll", Sint16, {.scale = angleUnits, .units = "radians"}),
             field(4, "accel_lateral", Sint16, {.scale = 100, .units = "m/s^2"}),
             field(5, "accel_normal", Sint16, {.scale = 100, .units = "m/s^2"}),
             field(6, "turn_rate", Sint16, {.scale = 1024, .units = "radians/second"}),
             field(7, "stage", Enum),
             field(8, "attitude_stage_complete", Uint8, {.units = "%"}),
             field(9, "track", Uint16, {.scale = angleUnits, .units = "radians"}),
             field(10, "validity", Uint16),
         }},
        {161,
         "camera_event",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "camera_event_type", Enum),
             field(2, "camera_file_uuid", String),
             field(3, "camera_orientation", Enum),
         }},
        {160,
         "gps_metadata",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "position_lat", Sint32, {.scale = semicircles, .units = "degrees"}),
             field(2, "position_long", Sint32, {.scale = semicircles, .units = "degrees"}),
             field(3, "enhanced_altitude", Uint32, {.scale = 5, .offset = 500, .units = "m"}),
             field(4, "enhanced_speed", Uint32, {.scale = 1000, .units = "m/s"}),
             field(5, "heading", Uint16, {.scale = 100, .units = "degrees"}),
             dateTimeField(6, "utc_timestamp"),
             field(7, "velocity", Sint16, {.scale = 100, .units = "m/s"}),
         }},
        {82,
         "ant_channel_id",
         {
             field(0, "channel_number", Uint8),
             field(1, "device_type", Uint8Z),
             field(2, "device_number", Uint16Z),
             field(3, "transmission_type", Uint8Z),
             field(4, "device_index", Uint8),
         }},
        {81, "ant_tx", antTrafficFields()},
        {80, "ant_rx", antTrafficFields()},
    };
}

} // namespace tavrolo::fit::profile
