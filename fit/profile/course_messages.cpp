#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// A course and the points along it.
std::vector<MessageRows> courseMessageRows()
{
    using enum BaseType;
    // Semicircles per degree: 2^31 / 180.
    constexpr double semicircles = 11930464.711111112;
    return {
        {31,
         "course",
         {
             field(4, "sport", Enum),
             field(5, "name", String),
             field(6, "capabilities", Uint32Z),
             field(7, "sub_sport", Enum),
         }},
        {32,
         "course_point",
         {
             messageIndexField(),
             // The point's time lives in field 1, not in the common 253.
             dateTimeField(1, "timestamp"),
             field(2, "position_lat", Sint32, {.scale = semicircles, .units = "degrees"}),
             field(3, "position_long", Sint32, {.scale = semicircles, .units = "degrees"}),
             field(4, "distance", Uint32, {.scale = 100, .units = "m"}),
             field(5, "type", Enum),
             field(6, "name", String),
             field(8, "favorite", Uint8),
         }},
    };
}

} // namespace tavrolo::fit::profile
