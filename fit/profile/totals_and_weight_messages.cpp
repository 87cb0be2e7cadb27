/*
 * Builds the rows for six FIT messages, each a message number and name followed by its field rows.
 * A field row pairs the number stored in the file with a name, a base type and, where needed, a
 * scale, a unit or sub-fields. The sub-fields give one stored number a more exact name, chosen by
 * the value of another field in the same message. The table is built anew and returned by value on
 * each call, so it holds no shared state.
 */
#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// Body composition readings, lifetime totals, software version, message capabilities,
// training file entries and a secondary device.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> totalsAndWeightMessageRows()
{
    using enum BaseType;
    // The manufacturers that select the product sub-fields: faveroElectronics (263), and
    // garmin (1), dynastream (15), dynastreamOem (13) and tacx (89).
    const auto productSubFields = [](int manufacturerField) {
        // The field that holds the manufacturer has a different number in each message, 1 in
        // training_file and 0 in slave_device, so the caller passes it in. Manufacturer 15 fails
        // the first list and matches the second, giving garmin_product. Manufacturer 40 is in
        // neither list, so no sub-field applies and only the plain product row describes the
        // number.
        return std::vector<SubField>{
            subField("favero_product", Uint16, {{manufacturerField, {263}}}),
            subField("garmin_product", Uint16, {{manufacturerField, {1, 15, 13, 89}}})};
    };
    // A stored number is divided by its scale: weight 7250 reads as 72.5 kg, and basal_met 7000
    // with scale 4 as 1750 kcal/day. Numbers identify fields and need not be consecutive, so
    // weight_scale goes from 5 to 7. In mesg_capabilities the count row looks at field 2:
    // count_type 1 selects max_per_file.
    return {
        {30,
         "weight_scale",
         {
             timestampField(),
             field(0, "weight", Uint16, {.scale = 100, .units = "kg", .mainType = "weight"}),
             field(1, "percent_fat", Uint16, {.scale = 100, .units = "%"}),
             field(2, "percent_hydration", Uint16, {.scale = 100, .units = "%"}),
             field(3, "visceral_fat_mass", Uint16, {.scale = 100, .units = "kg"}),
             field(4, "bone_mass", Uint16, {.scale = 100, .units = "kg"}),
             field(5, "muscle_mass", Uint16, {.scale = 100, .units = "kg"}),
             field(7, "basal_met", Uint16, {.scale = 4, .units = "kcal/day"}),
             field(8, "physique_rating", Uint8),
             field(9, "active_met", Uint16, {.scale = 4, .units = "kcal/day"}),
             field(10, "metabolic_age", Uint8, {.units = "years"}),
             field(11, "visceral_fat_rating", Uint8),
             field(12, "user_profile_index", Uint16),
             field(13, "bmi", Uint16, {.scale = 10, .units = "kg/m^2"}),
         }},
        {33,
         "totals",
         {
             messageIndexField(),
             timestampField(),
             field(0, "timer_time", Uint32, {.units = "s"}),
             field(1, "distance", Uint32, {.units = "m"}),
             field(2, "calories", Uint32, {.units = "kcal"}),
             field(3, "sport", Enum),
             field(4, "elapsed_time", Uint32, {.units = "s"}),
             field(5, "sessions", Uint16),
             field(6, "active_time", Uint32, {.units = "s"}),
             field(9, "sport_index", Uint8),
         }},
        {35,
         "software",
         {
             messageIndexField(),
             field(3, "version", Uint16, {.scale = 100}),
             field(5, "part_number", String),
         }},
        {38,
         "mesg_capabilities",
         {
             messageIndexField(),
             field(0, "file", Enum),
             field(1, "mesg_num", Uint16),
             field(2, "count_type", Enum),
             field(3,
                   "count",
                   Uint16,
                   {.subFields = {subField("num_per_file", Uint16, {{2, {0}}}),
                                  subField("max_per_file", Uint16, {{2, {1}}}),
                                  subField("max_per_file_type", Uint16, {{2, {2}}})}}),
         }},
        {72,
         "training_file",
         {
             timestampField(),
             field(0, "type", Enum),
             field(1, "manufacturer", Uint16),
             field(2, "product", Uint16, {.subFields = productSubFields(1)}),
             field(3, "serial_number", Uint32Z),
             dateTimeField(4, "time_created"),
         }},
        {106,
         "slave_device",
         {
             field(0, "manufacturer", Uint16),
             field(1, "product", Uint16, {.subFields = productSubFields(0)}),
         }},
    };
}

} // namespace tavrolo::fit::profile
