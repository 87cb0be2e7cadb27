#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// The summary of a recorded activity and the lengths of a pool swim.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> activityMessageRows()
{
    using enum BaseType;
    return {
        {34,
         "activity",
         {
             timestampField(),
             field(0, "total_timer_time", Uint32, {.scale = 1000, .units = "s"}),
             field(1, "num_sessions", Uint16),
             field(2, "type", Enum),
             field(3, "event", Enum),
             field(4, "event_type", Enum),
             // The stored count as it is: local time has no fixed epoch offset.
             field(5, "local_timestamp", Uint32),
             field(6, "event_group", Uint8),
         }},
        {101,
         "length",
         {
             messageIndexField(),
             timestampField(),
             field(0, "event", Enum),
             field(1, "event_type", Enum),
             dateTimeField(2, "start_time"),
             field(3, "total_elapsed_time", Uint32, {.scale = 1000, .units = "s"}),
             field(4, "total_timer_time", Uint32, {.scale = 1000, .units = "s"}),
             field(5, "total_strokes", Uint16, {.units = "strokes"}),
             field(6, "avg_speed", Uint16, {.scale = 1000, .units = "m/s"}),
             field(7, "swim_stroke", Enum, {.units = "swim_stroke", .mainType = "swim_stroke"}),
             field(9, "avg_swimming_cadence", Uint8, {.units = "strokes/min"}),
             field(10, "event_group", Uint8),
             field(11, "total_calories", Uint16, {.units = "kcal"}),
             field(12, "length_type", Enum),
             field(18, "player_score", Uint16),
             field(19, "opponent_score", Uint16),
             field(20, "stroke_count", Uint16, {.units = "counts"}),
             field(21, "zone_count", Uint16, {.units = "counts"}),
             field(22,
                   "enhanced_avg_respiration_rate",
                   Uint16,
                   {.scale = 100, .units = "Breaths/min"}),
             field(23,
                   "enhanced_max_respiration_rate",
                   Uint16,
                   {.scale = 100, .units = "Breaths/min"}),
             field(24, "avg_respiration_rate", Uint8),
             field(25, "max_respiration_rate", Uint8),
         }},
    };
}

} // namespace tavrolo::fit::profile
