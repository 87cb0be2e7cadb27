/*
 * Describes FIT message 371 as a timestamp and a 16-bit value scaled by 128, so a raw 6400 means
 * 50 ms.
 */
#include "features/training/fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Heart-rate, HRV and zone messages.
std::vector<MessageRows> heartRateMessageRows()
{
    using enum BaseType;
    return {
        {371,
         "hrv_value",
         {
             timestampField(),
             field(0, "value", Uint16, {.scale = 128, .units = "ms"}),
         }},
    };
}

} // namespace tavrolo::fit::profile
