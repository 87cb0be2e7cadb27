#include "features/training/fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// What a file is and what a device can do.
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
    };
}

} // namespace tavrolo::fit::profile
