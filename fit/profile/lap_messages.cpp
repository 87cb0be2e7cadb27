/*
 * Supplies the rows of the single lap message, listing just what is special to laps and letting
 * summaryMessageFields() merge in the fields shared with the other summary messages.
 */
#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// One lap of a recorded activity: start, totals, averages and maxima.
std::vector<MessageRows> lapMessageRows()
{
    using enum BaseType;
    // Message index and timestamp come from summaryMessageFields(), so adding them here would
    // repeat their numbers. Sub-fields are chosen by the value of field 25: with 1, total_cycles
    // reads as total_strides, with 5 as total_strokes, and with a value in neither list no
    // sub-field applies.
    return {
        {19,
         "lap",
         summaryMessageFields(
             SummaryMessage::Lap,
             {
                 dateTimeField(2, "start_time"),
                 field(10,
                       "total_cycles",
                       Uint32,
                       {.units = "cycles",
                        .subFields = {subField("total_strides", Uint32, {{25, {1, 11}}}),
                                      subField("total_strokes", Uint32, {{25, {2, 5, 15, 37}}})}}),
                 field(17,
                       "avg_cadence",
                       Uint8,
                       {.units = "rpm",
                        .subFields = {subField("avg_running_cadence", Uint8, {{25, {1}}})}}),
                 field(18,
                       "max_cadence",
                       Uint8,
                       {.units = "rpm",
                        .subFields = {subField("max_running_cadence", Uint8, {{25, {1}}})}}),
                 field(23, "intensity", Enum),
                 field(24, "lap_trigger", Enum),
                 field(35, "first_length_index", Uint16),
                 field(38, "swim_stroke", Enum),
             })},
    };
}

} // namespace tavrolo::fit::profile
