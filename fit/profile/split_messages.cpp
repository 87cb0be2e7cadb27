#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// The splits of an activity and their totals per split type. Speeds and calories are wider
// here than in a lap.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> splitMessageRows()
{
    using enum BaseType;
    const FieldOptions degrees{.scale = 11930464.711111112, .units = "degrees"};
    return {
        {312,
         "split",
         {
             messageIndexField(),
             field(0, "split_type", Enum),
             field(1, "total_elapsed_time", Uint32, {.scale = 1000, .units = "s"}),
             field(2, "total_timer_time", Uint32, {.scale = 1000, .units = "s"}),
             field(3, "total_distance", Uint32, {.scale = 100, .units = "m"}),
             field(4, "avg_speed", Uint32, {.scale = 1000, .units = "m/s"}),
             dateTimeField(9, "start_time"),
             field(13, "total_ascent", Uint16, {.units = "m"}),
             field(14, "total_descent", Uint16, {.units = "m"}),
             field(21, "start_position_lat", Sint32, degrees),
             field(22, "start_position_long", Sint32, degrees),
             field(23, "end_position_lat", Sint32, degrees),
             field(24, "end_position_long", Sint32, degrees),
             field(25, "max_speed", Uint32, {.scale = 1000, .units = "m/s"}),
             field(26, "avg_vert_speed", Sint32, {.scale = 1000, .units = "m/s"}),
             dateTimeField(27, "end_time"),
             field(28, "total_calories", Uint32, {.units = "kcal"}),
             field(74, "start_elevation", Uint32, {.scale = 5, .offset = 500, .units = "m"}),
             field(110, "total_moving_time", Uint32, {.scale = 1000, .units = "s"}),
         }},
        {313,
         "split_summary",
         {
             messageIndexField(),
             field(0, "split_type", Enum),
             field(3, "num_splits", Uint16),
             field(4, "total_timer_time", Uint32, {.scale = 1000, .units = "s"}),
             field(5, "total_distance", Uint32, {.scale = 100, .units = "m"}),
             field(6, "avg_speed", Uint32, {.scale = 1000, .units = "m/s"}),
             field(7, "max_speed", Uint32, {.scale = 1000, .units = "m/s"}),
             field(8, "total_ascent", Uint16, {.units = "m"}),
             field(9, "total_descent", Uint16, {.units = "m"}),
             field(10, "avg_heart_rate", Uint8, {.units = "bpm"}),
             field(11, "max_heart_rate", Uint8, {.units = "bpm"}),
             field(12, "avg_vert_speed", Sint32, {.scale = 1000, .units = "m/s"}),
             field(13, "total_calories", Uint32, {.units = "kcal"}),
             field(77, "total_moving_time", Uint32, {.scale = 1000, .units = "s"}),
         }},
    };
}

} // namespace tavrolo::fit::profile
