#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

// The summary of one sport part of a recorded activity.
// NOLINTNEXTLINE(readability-function-size)
std::vector<MessageRows> sessionMessageRows()
{
    using enum BaseType;
    return {
        {18,
         "session",
         summaryMessageFields(
             SummaryMessage::Session,
             {
                 dateTimeField(2, "start_time"),
                 field(10,
                       "total_cycles",
                       Uint32,
                       {.units = "cycles",
                        .subFields = {subField("total_strides", Uint32, {{5, {1, 11}}}),
                                      subField("total_strokes", Uint32, {{5, {2, 5, 15, 37}}})}}),
                 field(18,
                       "avg_cadence",
                       Uint8,
                       {.units = "rpm",
                        .subFields = {subField("avg_running_cadence", Uint8, {{5, {1}}})}}),
                 field(19,
                       "max_cadence",
                       Uint8,
                       {.units = "rpm",
                        .subFields = {subField("max_running_cadence", Uint8, {{5, {1}}})}}),
                 field(24, "total_training_effect", Uint8, {.scale = 10}),
                 field(25, "first_lap_index", Uint16),
                 field(26, "num_laps", Uint16),
                 field(28, "trigger", Enum),
                 field(35, "training_stress_score", Uint16, {.scale = 10, .units = "tss"}),
                 field(36, "intensity_factor", Uint16, {.scale = 1000, .units = "if"}),
                 field(41, "avg_stroke_count", Uint32, {.scale = 10, .units = "strokes/lap"}),
                 field(
                     43, "swim_stroke", Enum, {.units = "swim_stroke", .mainType = "swim_stroke"}),
                 field(44, "pool_length", Uint16, {.scale = 100, .units = "m"}),
                 field(45, "threshold_power", Uint16, {.units = "watts"}),
                 field(46, "pool_length_unit", Enum),
                 field(69, "avg_lap_time", Uint32, {.scale = 1000, .units = "s"}),
                 field(70, "best_lap_index", Uint16),
                 field(84, "opponent_name", String),
                 field(87, "max_ball_speed", Uint16, {.scale = 100, .units = "m/s"}),
                 field(88, "avg_ball_speed", Uint16, {.scale = 100, .units = "m/s"}),
                 field(110, "sport_profile_name", String),
                 field(111, "sport_index", Uint8),
                 field(137, "total_anaerobic_training_effect", Uint8, {.scale = 10}),
                 field(142, "surface_interval", Uint32, {.units = "s"}),
                 field(143, "start_cns", Uint8, {.units = "percent"}),
                 field(144, "end_cns", Uint8, {.units = "percent"}),
                 field(145, "start_n2", Uint16, {.units = "percent"}),
                 field(146, "end_n2", Uint16, {.units = "percent"}),
                 field(149, "min_respiration_rate", Uint8),
                 field(155, "o2_toxicity", Uint16, {.units = "OTUs"}),
                 field(156, "dive_number", Uint32),
                 field(168, "training_load_peak", Sint32, {.scale = 65536}),
                 field(180, "enhanced_min_respiration_rate", Uint16, {.scale = 100}),
                 field(192, "workout_feel", Uint8),
                 field(193, "workout_rpe", Uint8),
                 field(194, "avg_spo2", Uint8, {.units = "percent"}),
                 field(195, "avg_stress", Uint8, {.units = "percent"}),
                 field(197, "sdrr_hrv", Uint8, {.units = "mS"}),
                 field(198, "rmssd_hrv", Uint8, {.units = "mS"}),
             })},
    };
}

} // namespace tavrolo::fit::profile
