#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Goals and the connectivity switches of a device.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> goalMessageRows()
{
    using enum BaseType;
    return {
        {15,
         "goal",
         {
             messageIndexField(),
             field(0, "sport", Enum),
             field(1, "sub_sport", Enum),
             dateTimeField(2, "start_date"),
             dateTimeField(3, "end_date"),
             field(4, "type", Enum),
             field(5, "value", Uint32),
             field(6, "repeat", Uint8),
             field(7, "target_value", Uint32),
             field(8, "recurrence", Enum),
             field(9, "recurrence_value", Uint16),
             field(10, "enabled", Uint8),
             field(11, "source", Enum),
         }},
        {127,
         "connectivity",
         {
             field(0, "bluetooth_enabled", Uint8),
             field(1, "bluetooth_le_enabled", Uint8),
             field(2, "ant_enabled", Uint8),
             field(3, "name", String),
             field(4, "live_tracking_enabled", Uint8),
             field(5, "weather_conditions_enabled", Uint8),
             field(6, "weather_alerts_enabled", Uint8),
             field(7, "auto_activity_upload_enabled", Uint8),
             field(8, "course_download_enabled", Uint8),
             field(9, "workout_download_enabled", Uint8),
             field(10, "gps_ephemeris_download_enabled", Uint8),
             field(11, "incident_detection_enabled", Uint8),
             field(12, "grouptrack_enabled", Uint8),
         }},
    };
}

} // namespace tavrolo::fit::profile
