/*
 * Builds the field rows of the messages whose names start with hsa_, as a plain table without
 * logic of its own. buildTable() in profile.cpp calls healthSensorMessageRows() through kRowGroups
 * and moves each field list into the message that the index holds under the same number. The rows
 * are made by field() and timestampField(), which settle type, scale, units and main type. Apart
 * from the timestamp, class names stay empty here and addFields() derives them: accel_x of
 * hsa_accelerometer_data becomes HsaAccelerometerDataAccelXField.
 */
#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Blocks of health-sensor samples, sensor events and configuration bytes. Sample fields hold
// as many values as the file's definition gives them.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> healthSensorMessageRows()
{
    using enum BaseType;
    // Number and name of a message must both match the message index, or buildTable() drops its
    // whole row set and records a problem. Field numbers must be unique within a message and lie
    // in 0 to 255; a repeated one is skipped and the first kept. List order becomes the order of
    // MessageProfile::fields, so timestamp, number 253, sits at position 0. The scale is a
    // divisor: a stored respiration_rate of 1550 reads as 15.5 breaths/min, a stored wrist
    // temperature of 36500 as 36.5 degC. Rows without units, such as confidence, keep an empty
    // main type name.
    return {
        {302,
         "hsa_accelerometer_data",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "sampling_interval", Uint16, {.units = "ms"}),
             field(2, "accel_x", Sint16, {.scale = 1.024, .units = "mG"}),
             field(3, "accel_y", Sint16, {.scale = 1.024, .units = "mG"}),
             field(4, "accel_z", Sint16, {.scale = 1.024, .units = "mG"}),
             field(5, "timestamp_32k", Uint32),
         }},
        {304,
         "hsa_step_data",
         {
             timestampField(),
             field(0, "processing_interval", Uint16, {.units = "s"}),
             field(1, "steps", Uint32, {.units = "steps"}),
         }},
        {305,
         "hsa_spo2_data",
         {
             timestampField(),
             field(0, "processing_interval", Uint16, {.units = "s"}),
             field(1, "reading_spo2", Uint8, {.units = "percent"}),
             field(2, "confidence", Uint8),
         }},
        {306,
         "hsa_stress_data",
         {
             timestampField(),
             field(0, "processing_interval", Uint16, {.units = "s"}),
             field(1, "stress_level", Sint8, {.units = "s"}),
         }},
        {307,
         "hsa_respiration_data",
         {
             timestampField(),
             field(0, "processing_interval", Uint16, {.units = "s"}),
             field(1, "respiration_rate", Sint16, {.scale = 100, .units = "breaths/min"}),
         }},
        {308,
         "hsa_heart_rate_data",
         {
             timestampField(),
             field(0, "processing_interval", Uint16, {.units = "s"}),
             field(1, "status", Uint8),
             field(2, "heart_rate", Uint8, {.units = "bpm"}),
         }},
        {314,
         "hsa_body_battery_data",
         {
             timestampField(),
             field(0, "processing_interval", Uint16, {.units = "s"}),
             field(1, "level", Sint8, {.units = "percent"}),
             field(2, "charged", Sint16),
             field(3, "uncharged", Sint16),
         }},
        {315,
         "hsa_event",
         {
             timestampField(),
             field(0, "event_id", Uint8),
         }},
        {376,
         "hsa_gyroscope_data",
         {
             timestampField(),
             field(0, "timestamp_ms", Uint16, {.units = "ms"}),
             field(1, "sampling_interval", Uint16, {.units = "1/32768 s"}),
             field(2, "gyro_x", Sint16, {.scale = 28.57143, .units = "deg/s"}),
             field(3, "gyro_y", Sint16, {.scale = 28.57143, .units = "deg/s"}),
             field(4, "gyro_z", Sint16, {.scale = 28.57143, .units = "deg/s"}),
             field(5, "timestamp_32k", Uint32, {.units = "1/32768 s"}),
         }},
        {389,
         "hsa_configuration_data",
         {
             timestampField(),
             field(0, "data", Byte),
             field(1, "data_size", Uint8),
         }},
        {409,
         "hsa_wrist_temperature_data",
         {
             timestampField(),
             field(0, "processing_interval", Uint16, {.units = "s"}),
             field(1, "value", Uint16, {.scale = 1000, .units = "degC"}),
         }},
    };
}

} // namespace tavrolo::fit::profile
