#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// What a file is and what a device can do.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> fileMessageRows()
{
    using enum BaseType;
    // The manufacturers that select the product sub-fields: faveroElectronics (263), and
    // garmin (1), dynastream (15), dynastreamOem (13) and tacx (89).
    return {
        {0,
         "file_id",
         {
             field(0, "type", Enum),
             field(1, "manufacturer", Uint16),
             field(2,
                   "product",
                   Uint16,
                   {.subFields = {subField("favero_product", Uint16, {{1, {263}}}),
                                  subField("garmin_product", Uint16, {{1, {1, 15, 13, 89}}})}}),
             field(3, "serial_number", Uint32Z),
             dateTimeField(4, "time_created"),
             field(5, "number", Uint16),
             field(8, "product_name", String),
         }},
        {49,
         "file_creator",
         {
             field(0, "software_version", Uint16),
             field(1, "hardware_version", Uint8),
         }},
        {37,
         "file_capabilities",
         {
             messageIndexField(),
             field(0, "type", Enum),
             field(1, "flags", Uint8Z),
             field(2, "directory", String),
             field(3, "max_count", Uint16),
             field(4, "max_size", Uint32, {.units = "bytes"}),
         }},
        {39,
         "field_capabilities",
         {
             messageIndexField(),
             field(0, "file", Enum),
             field(1, "mesg_num", Uint16),
             field(2, "field_num", Uint8),
             field(3, "count", Uint16),
         }},
        {1,
         "capabilities",
         {
             field(0, "languages", Uint8Z),
             field(1, "sports", Uint8Z),
             field(21, "workouts_supported", Uint32Z),
             field(23, "connectivity_supported", Uint32Z),
         }},
    };
}

} // namespace tavrolo::fit::profile
