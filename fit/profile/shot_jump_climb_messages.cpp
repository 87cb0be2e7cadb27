#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Measured shots, jumps, climbs and exercise titles.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> shotJumpClimbMessageRows()
{
    using enum BaseType;
    // Semicircles per degree: 2^31 / 180.
    constexpr double semicircles = 11930464.711111112;
    return {
        {387,
         "chrono_shot_session",
         {
             timestampField(),
             field(0, "min_speed", Uint32, {.scale = 1000, .units = "m/s"}),
             field(1, "max_speed", Uint32, {.scale = 1000, .units = "m/s"}),
             field(2, "avg_speed", Uint32, {.scale = 1000, .units = "m/s"}),
             field(3, "shot_count", Uint16),
             field(4, "projectile_type", Enum),
             field(5, "grain_weight", Uint32, {.scale = 10, .units = "gr"}),
             field(6, "standard_deviation", Uint32, {.scale = 1000, .units = "m/s"}),
         }},
        {388,
         "chrono_shot_data",
         {
             timestampField(),
             field(0, "shot_speed", Uint32, {.scale = 1000, .units = "m/s"}),
             field(1, "shot_num", Uint16),
         }},
        {285,
         "jump",
         {
             timestampField(),
             field(0, "distance", Float32, {.units = "m"}),
             field(1, "height", Float32, {.units = "m"}),
             field(2, "rotations", Uint8),
             field(3, "hang_time", Float32, {.units = "s"}),
             field(4, "score", Float32),
             field(5, "position_lat", Sint32, {.scale = semicircles, .units = "degrees"}),
             field(6, "position_long", Sint32, {.scale = semicircles, .units = "degrees"}),
             field(7, "speed", Uint16, {.scale = 1000, .units = "m/s"}),
             field(8, "enhanced_speed", Uint32, {.scale = 1000, .units = "m/s"}),
         }},
        {317,
         "climb_pro",
         {
             timestampField(),
             field(0, "position_lat", Sint32, {.scale = semicircles, .units = "degrees"}),
             field(1, "position_long", Sint32, {.scale = semicircles, .units = "degrees"}),
             field(2, "climb_pro_event", Enum),
             field(3, "climb_number", Uint16),
             field(4, "climb_category", Uint8),
             field(5, "current_dist", Float32, {.units = "m"}),
         }},
        {264,
         "exercise_title",
         {
             messageIndexField(),
             field(0, "exercise_category", Uint16),
             field(1, "exercise_name", Uint16),
             field(2, "wkt_step_name", String),
         }},
    };
}

} // namespace tavrolo::fit::profile
