#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// One bicycle set up on a device: sizes, weight, sensors and gears.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> bikeProfileMessageRows()
{
    using enum BaseType;
    return {
        {6,
         "bike_profile",
         {
             messageIndexField(),
             field(0, "name", String),
             field(1, "sport", Enum),
             field(2, "sub_sport", Enum),
             field(3, "odometer", Uint32, {.scale = 100, .units = "m"}),
             field(4, "bike_spd_ant_id", Uint16Z),
             field(5, "bike_cad_ant_id", Uint16Z),
             field(6, "bike_spdcad_ant_id", Uint16Z),
             field(7, "bike_power_ant_id", Uint16Z),
             field(8, "custom_wheelsize", Uint16, {.scale = 1000, .units = "m"}),
             field(9, "auto_wheelsize", Uint16, {.scale = 1000, .units = "m"}),
             field(10, "bike_weight", Uint16, {.scale = 10, .units = "kg"}),
             field(11, "power_cal_factor", Uint16, {.scale = 10, .units = "%"}),
             field(12, "auto_wheel_cal", Uint8),
             field(13, "auto_power_zero", Uint8),
             field(14, "id", Uint8),
             field(15, "spd_enabled", Uint8),
             field(16, "cad_enabled", Uint8),
             field(17, "spdcad_enabled", Uint8),
             field(18, "power_enabled", Uint8),
             // Half millimetres above 110 mm.
             field(19, "crank_length", Uint8, {.scale = 2, .offset = -110, .units = "mm"}),
             field(20, "enabled", Uint8),
             field(21, "bike_spd_ant_id_trans_type", Uint8Z),
             field(22, "bike_cad_ant_id_trans_type", Uint8Z),
             field(23, "bike_spdcad_ant_id_trans_type", Uint8Z),
             field(24, "bike_power_ant_id_trans_type", Uint8Z),
             field(37, "odometer_rollover", Uint8),
             field(38, "front_gear_num", Uint8Z),
             field(39, "front_gear", Uint8Z),
             field(40, "rear_gear_num", Uint8Z),
             field(41, "rear_gear", Uint8Z),
             field(44, "shimano_di2_enabled", Uint8),
         }},
    };
}

} // namespace tavrolo::fit::profile
