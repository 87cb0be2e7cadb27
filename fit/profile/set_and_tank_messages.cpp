#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Sets of a strength exercise, and a dive tank's pressure readings with their summary.
std::vector<MessageRows> setAndTankMessageRows()
{
    using enum BaseType;
    return {
        {225,
         "set",
         {
             // A set keeps its time under 254 and its own index under 10, unlike the common
             // fields of other messages.
             dateTimeField(254, "timestamp"),
             field(0, "duration", Uint32, {.scale = 1000, .units = "s"}),
             field(3, "repetitions", Uint16),
             field(4, "weight", Uint16, {.scale = 16, .units = "kg"}),
             field(5, "set_type", Uint8),
             dateTimeField(6, "start_time"),
             field(7, "category", Uint16),
             field(8, "category_subtype", Uint16),
             field(9, "weight_display_unit", Uint16),
             field(10, "message_index", Uint16),
             field(11, "wkt_step_index", Uint16),
         }},
        {319,
         "tank_update",
         {
             timestampField(),
             field(0, "sensor", Uint32Z),
             field(1, "pressure", Uint16, {.scale = 100, .units = "bar"}),
         }},
        {323,
         "tank_summary",
         {
             timestampField(),
             field(0, "sensor", Uint32Z),
             field(1, "start_pressure", Uint16, {.scale = 100, .units = "bar"}),
             field(2, "end_pressure", Uint16, {.scale = 100, .units = "bar"}),
             field(3, "volume_used", Uint32, {.scale = 100, .units = "L"}),
         }},
    };
}

} // namespace tavrolo::fit::profile
