#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// The devices and sensors of a recording, and the recording device's settings.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> deviceMessageRows()
{
    using enum BaseType;
    // source_type (25): ANT 0, ANT+ 1, Bluetooth LE 3, local 5. The product manufacturers are
    // those of file_id: faveroElectronics (263); garmin (1), dynastream (15),
    // dynastreamOem (13) and tacx (89).
    return {
        {23,
         "device_info",
         {
             timestampField(),
             field(0, "device_index", Uint8),
             field(1,
                   "device_type",
                   Uint8,
                   {.subFields = {subField("ble_device_type", Uint8, {{25, {3}}}),
                                  subField("antplus_device_type", Uint8, {{25, {1}}}),
                                  subField("ant_device_type", Uint8, {{25, {0}}}),
                                  subField("local_device_type", Uint8, {{25, {5}}})}}),
             field(2, "manufacturer", Uint16),
             field(3, "serial_number", Uint32Z),
             field(4,
                   "product",
                   Uint16,
                   {.subFields = {subField("favero_product", Uint16, {{2, {263}}}),
                                  subField("garmin_product", Uint16, {{2, {1, 15, 13, 89}}})}}),
             field(5, "software_version", Uint16, {.scale = 100}),
             field(6, "hardware_version", Uint8),
             field(7, "cum_operating_time", Uint32, {.units = "s"}),
             field(10, "battery_voltage", Uint16, {.scale = 256, .units = "V"}),
             field(11, "battery_status", Uint8),
             field(18, "sensor_position", Enum),
             field(19, "descriptor", String),
             field(20, "ant_transmission_type", Uint8Z),
             field(21, "ant_device_number", Uint16Z),
             field(22, "ant_network", Enum),
             field(25, "source_type", Enum),
             field(27, "product_name", String),
             field(32, "battery_level", Uint8, {.units = "%"}),
         }},
        {2,
         "device_settings",
         {
             field(0, "active_time_zone", Uint8),
             field(1, "utc_offset", Uint32),
             field(2, "time_offset", Uint32, {.units = "s"}),
             field(4, "time_mode", Enum),
             field(5, "time_zone_offset", Sint8, {.scale = 4, .units = "hr"}),
             field(12, "backlight_mode", Enum),
             field(36, "activity_tracker_enabled", Uint8),
             dateTimeField(39, "clock_time"),
             field(40, "pages_enabled", Uint16),
             field(46, "move_alert_enabled", Uint8),
             field(47, "date_mode", Enum),
             field(55, "display_orientation", Enum),
             field(56, "mounting_side", Enum),
             field(57, "default_page", Uint16),
             field(58, "autosync_min_steps", Uint16, {.units = "steps"}),
             field(59, "autosync_min_time", Uint16, {.units = "minutes"}),
             field(80, "lactate_threshold_autodetect_enabled", Uint8),
             field(86, "ble_auto_upload_enabled", Uint8),
             field(89, "auto_sync_frequency", Enum),
             field(90, "auto_activity_detect", Uint32),
             field(94, "number_of_screens", Uint8),
             field(95, "smart_notification_display_orientation", Enum),
             field(134, "tap_interface", Enum),
             field(174, "tap_sensitivity", Enum),
         }},
    };
}

} // namespace tavrolo::fit::profile
