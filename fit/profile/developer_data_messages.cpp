#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Developer data (the descriptions of fields that files add at run time) and the data-screen
// configuration messages.
std::vector<MessageRows> developerDataMessageRows()
{
    using enum BaseType;
    return {
        {200,
         "exd_screen_configuration",
         {
             field(0, "screen_index", Uint8),
             field(1, "field_count", Uint8),
             field(2, "layout", Enum),
             field(3, "screen_enabled", Uint8),
         }},
        {201,
         "exd_data_field_configuration",
         {
             field(0, "screen_index", Uint8),
             field(1, "concept_field", Byte),
             field(2, "field_id", Uint8),
             field(3, "concept_count", Uint8),
             field(4, "display_type", Enum),
             field(5, "title", String),
         }},
        {202,
         "exd_data_concept_configuration",
         {
             field(0, "screen_index", Uint8),
             field(1, "concept_field", Byte),
             field(2, "field_id", Uint8),
             field(3, "concept_index", Uint8),
             field(4, "data_page", Uint8),
             field(5, "concept_key", Uint8),
             field(6, "scaling", Uint8),
             field(8, "data_units", Enum),
             field(9, "qualifier", Enum),
             field(10, "descriptor", Enum),
             field(11, "is_signed", Uint8),
         }},
        {206,
         "field_description",
         {
             field(0, "developer_data_index", Uint8),
             field(1, "field_definition_number", Uint8),
             field(2, "fit_base_type_id", Uint8),
             field(3, "field_name", String),
             field(4, "array", Uint8),
             field(5, "components", String),
             field(6, "scale", Uint8),
             field(7, "offset", Sint8),
             field(8, "units", String),
             field(9, "bits", String),
             field(10, "accumulate", String),
             field(13, "fit_base_unit_id", Uint16),
             field(14, "native_mesg_num", Uint16),
             field(15, "native_field_num", Uint8),
         }},
        {207,
         "developer_data_id",
         {
             field(0, "developer_id", Byte),
             field(1, "application_id", Byte),
             field(2, "manufacturer_id", Uint16),
             field(3, "developer_data_index", Uint8),
             field(4, "application_version", Uint32),
         }},
    };
}

} // namespace tavrolo::fit::profile
