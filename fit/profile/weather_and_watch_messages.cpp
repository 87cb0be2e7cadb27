/*
 * Builds the rows for four FIT messages, returned by value on each call. Most rows stand alone,
 * but the watch face layout is read through the mode stored beside it. The two coordinates of a
 * weather report share one set of options, so they convert alike.
 */
#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Weather reports and alerts, the watch face setting and the workout sessions of a workout.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> weatherAndWatchMessageRows()
{
    using enum BaseType;
    // The scale is 2^32 / 360, because a coordinate spreads the full circle over 32 bits. A raw
    // value of 1073741824 (2^30) reads as 90 degrees, and signed storage covers -180 up to just
    // below 180.
    const FieldOptions degrees{.scale = 11930464.711111112, .units = "degrees"};
    // Temperatures are signed bytes, so 0xF6 reads as -10 C. The layout byte becomes
    // digital_layout when mode (field 0) is 0 and analog_layout when it is 1; another mode selects
    // neither.
    return {
        {128,
         "weather_conditions",
         {
             timestampField(),
             field(0, "weather_report", Enum),
             field(1, "temperature", Sint8, {.units = "C"}),
             field(2, "condition", Enum),
             field(3, "wind_direction", Uint16, {.units = "degrees"}),
             field(4, "wind_speed", Uint16, {.scale = 1000, .units = "m/s"}),
             field(5, "precipitation_probability", Uint8),
             field(6, "temperature_feels_like", Sint8, {.units = "C"}),
             field(7, "relative_humidity", Uint8),
             field(8, "location", String),
             dateTimeField(9, "observed_at_time"),
             field(10, "observed_location_lat", Sint32, degrees),
             field(11, "observed_location_long", Sint32, degrees),
             field(12, "day_of_week", Enum),
             field(13, "high_temperature", Sint8, {.units = "C"}),
             field(14, "low_temperature", Sint8, {.units = "C"}),
         }},
        {129,
         "weather_alert",
         {
             timestampField(),
             field(0, "report_id", String),
             dateTimeField(1, "issue_time"),
             dateTimeField(2, "expire_time"),
             field(3, "severity", Enum),
             field(4, "type", Enum),
         }},
        {158,
         "workout_session",
         {
             messageIndexField(),
             field(0, "sport", Enum),
             field(1, "sub_sport", Enum),
             field(2, "num_valid_steps", Uint16),
             field(3, "first_step_index", Uint16),
             field(4, "pool_length", Uint16, {.scale = 100, .units = "m"}),
             field(5, "pool_length_unit", Enum),
         }},
        {159,
         "watchface_settings",
         {
             messageIndexField(),
             field(0, "mode", Enum),
             field(1,
                   "layout",
                   Byte,
                   {.subFields = {subField("digital_layout", Enum, {{0, {0}}}),
                                  subField("analog_layout", Enum, {{0, {1}}})}}),
         }},
    };
}

} // namespace tavrolo::fit::profile
