/*
 * Lays out the fields of the monitoring and monitoring_info messages, including the one field here
 * whose meaning depends on another field. monitoringMessageRows() returns both lists, and
 * buildTable() in profile.cpp attaches them to the index entries 55 and 103. Several quantities
 * appear twice, in a wide scaled form and in a 16-bit form whose factor is written only in the
 * units text.
 */
#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// All-day tracking: one sample per monitoring message, and the context of a monitoring file.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> monitoringMessageRows()
{
    using enum BaseType;
    // The sub-fields of cycles are selected by field 5, activity_type, and carry their own scale.
    // A stored 200 reads as 100 cycles; with activity_type 6 it is 200 steps, since the sub-field
    // scale defaults to 1, and with 5 it is 100 strokes, because strokes passes 2. The 16-bit
    // fields have no scale: distance_16 holding 3 stays 3, in units of 100 m. In monitoring_info,
    // local_timestamp names its main type, which keeps field() from filling in the base type name;
    // its namesake in monitoring has neither units nor main type. Unused numbers such as 13 give
    // null from findField().
    return {
        {55,
         "monitoring",
         {
             timestampField(),
             field(0, "device_index", Uint8),
             field(1, "calories", Uint16, {.units = "kcal"}),
             field(2, "distance", Uint32, {.scale = 100, .units = "m"}),
             // Walking (6) and running (1) count steps; cycling (2) and swimming (5) strokes.
             field(3,
                   "cycles",
                   Uint32,
                   {.scale = 2,
                    .units = "cycles",
                    .subFields = {subField("steps", Uint32, {{5, {6, 1}}}),
                                  subField("strokes", Uint32, {{5, {2, 5}}}, 2)}}),
             field(4, "active_time", Uint32, {.scale = 1000, .units = "s"}),
             field(5, "activity_type", Enum),
             field(6, "activity_subtype", Enum),
             field(7, "activity_level", Enum),
             field(8, "distance_16", Uint16, {.units = "100 * m"}),
             field(9, "cycles_16", Uint16, {.units = "2 * cycles (steps)"}),
             field(10, "active_time_16", Uint16, {.units = "s"}),
             field(11, "local_timestamp", Uint32),
             field(12, "temperature", Sint16, {.scale = 100, .units = "C"}),
             field(14, "temperature_min", Sint16, {.scale = 100, .units = "C"}),
             field(15, "temperature_max", Sint16, {.scale = 100, .units = "C"}),
             field(16, "activity_time", Uint16, {.units = "minutes"}),
             field(19, "active_calories", Uint16, {.units = "kcal"}),
             field(24, "current_activity_type_intensity", Byte),
             field(25, "timestamp_min_8", Uint8, {.units = "min"}),
             field(26, "timestamp_16", Uint16, {.units = "s"}),
             field(27, "heart_rate", Uint8, {.units = "bpm"}),
             field(28, "intensity", Uint8, {.scale = 10}),
             field(29, "duration_min", Uint16, {.units = "min"}),
             field(30, "duration", Uint32, {.units = "s"}),
             field(31, "ascent", Uint32, {.scale = 1000, .units = "m"}),
             field(32, "descent", Uint32, {.scale = 1000, .units = "m"}),
             field(33, "moderate_activity_minutes", Uint16, {.units = "minutes"}),
             field(34, "vigorous_activity_minutes", Uint16, {.units = "minutes"}),
         }},
        {103,
         "monitoring_info",
         {
             timestampField(),
             field(0, "local_timestamp", Uint32, {.units = "s", .mainType = "local_date_time"}),
             field(1, "activity_type", Enum),
             field(3, "cycles_to_distance", Uint16, {.scale = 5000, .units = "m/cycle"}),
             field(4, "cycles_to_calories", Uint16, {.scale = 5000, .units = "kcal/cycle"}),
             field(5, "resting_metabolic_rate", Uint16, {.units = "kcal / day"}),
         }},
    };
}

} // namespace tavrolo::fit::profile
