#include "fit/profile/profile_rows.h"

#include <algorithm>
#include <array>

namespace tavrolo::fit::profile {

namespace {

constexpr int absent = -1;

// A field that at least two of the summary messages record with the same name, type, scale and
// units, under the number each of them gives it.
struct SharedSummaryField
{
    // Session, lap, segment lap: the field's number there, or `absent`.
    std::array<int, 3> numbers;
    const char *name;
    BaseType type;
    FieldOptions options;
};

// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<SharedSummaryField> sharedSummaryFields()
{
    using enum BaseType;
    // Semicircles read as degrees (2^31 / 180 per degree).
    const FieldOptions degrees{.scale = 11930464.711111112, .units = "degrees"};
    return {
        {{0, 0, 0}, "event", Enum},
        {{1, 1, 1}, "event_type", Enum},
        {{3, 3, 3}, "start_position_lat", Sint32, degrees},
        {{4, 4, 4}, "start_position_long", Sint32, degrees},
        {{5, 25, 23}, "sport", Enum},
        {{6, 39, 32}, "sub_sport", Enum},
        {{7, 7, 7}, "total_elapsed_time", Uint32, {.scale = 1000, .units = "s"}},
        {{8, 8, 8}, "total_timer_time", Uint32, {.scale = 1000, .units = "s"}},
        {{9, 9, 9}, "total_distance", Uint32, {.scale = 100, .units = "m"}},
        {{11, 11, 11}, "total_calories", Uint16, {.units = "kcal"}},
        {{13, 12, 12}, "total_fat_calories", Uint16, {.units = "kcal"}},
        {{14, 13, 13}, "avg_speed", Uint16, {.scale = 1000, .units = "m/s"}},
        {{15, 14, 14}, "max_speed", Uint16, {.scale = 1000, .units = "m/s"}},
        {{16, 15, 15}, "avg_heart_rate", Uint8, {.units = "bpm"}},
        {{17, 16, 16}, "max_heart_rate", Uint8, {.units = "bpm"}},
        {{20, 19, 19}, "avg_power", Uint16, {.units = "watts"}},
        {{21, 20, 20}, "max_power", Uint16, {.units = "watts"}},
        {{22, 21, 21}, "total_ascent", Uint16, {.units = "m"}},
        {{23, 22, 22}, "total_descent", Uint16, {.units = "m"}},
        {{27, 26, 24}, "event_group", Uint8},
        {{29, absent, 25}, "nec_lat", Sint32, degrees},
        {{30, absent, 26}, "nec_long", Sint32, degrees},
        {{31, absent, 27}, "swc_lat", Sint32, degrees},
        {{32, absent, 28}, "swc_long", Sint32, degrees},
        {{33, 32, absent}, "num_lengths", Uint16, {.units = "lengths"}},
        {{34, 33, 30}, "normalized_power", Uint16, {.units = "watts"}},
        {{37, 34, 31}, "left_right_balance", Uint16},
        {{38, 5, 5}, "end_position_lat", Sint32, degrees},
        {{39, 6, 6}, "end_position_long", Sint32, degrees},
        {{42, 37, absent}, "avg_stroke_distance", Uint16, {.scale = 100, .units = "m"}},
        {{47, 40, absent}, "num_active_lengths", Uint16, {.units = "lengths"}},
        {{48, 41, 33}, "total_work", Uint32, {.units = "J"}},
        {{49, 42, 34}, "avg_altitude", Uint16, {.scale = 5, .offset = 500, .units = "m"}},
        {{50, 43, 35}, "max_altitude", Uint16, {.scale = 5, .offset = 500, .units = "m"}},
        {{51, 44, 36}, "gps_accuracy", Uint8, {.units = "m"}},
        {{52, 45, 37}, "avg_grade", Sint16, {.scale = 100, .units = "%"}},
        {{53, 46, 38}, "avg_pos_grade", Sint16, {.scale = 100, .units = "%"}},
        {{54, 47, 39}, "avg_neg_grade", Sint16, {.scale = 100, .units = "%"}},
        {{55, 48, 40}, "max_pos_grade", Sint16, {.scale = 100, .units = "%"}},
        {{56, 49, 41}, "max_neg_grade", Sint16, {.scale = 100, .units = "%"}},
        {{57, 50, 42}, "avg_temperature", Sint8, {.units = "C"}},
        {{58, 51, 43}, "max_temperature", Sint8, {.units = "C"}},
        {{59, 52, 44}, "total_moving_time", Uint32, {.scale = 1000, .units = "s"}},
        {{60, 53, 45}, "avg_pos_vertical_speed", Sint16, {.scale = 1000, .units = "m/s"}},
        {{61, 54, 46}, "avg_neg_vertical_speed", Sint16, {.scale = 1000, .units = "m/s"}},
        {{62, 55, 47}, "max_pos_vertical_speed", Sint16, {.scale = 1000, .units = "m/s"}},
        {{63, 56, 48}, "max_neg_vertical_speed", Sint16, {.scale = 1000, .units = "m/s"}},
        {{64, 63, 55}, "min_heart_rate", Uint8, {.units = "bpm"}},
        {{65, 57, 49}, "time_in_hr_zone", Uint32, {.scale = 1000, .units = "s"}},
        {{66, 58, 50}, "time_in_speed_zone", Uint32, {.scale = 1000, .units = "s"}},
        {{67, 59, 51}, "time_in_cadence_zone", Uint32, {.scale = 1000, .units = "s"}},
        {{68, 60, 52}, "time_in_power_zone", Uint32, {.scale = 1000, .units = "s"}},
        {{71, 62, 54}, "min_altitude", Uint16, {.scale = 5, .offset = 500, .units = "m"}},
        {{82, 83, absent}, "player_score", Uint16},
        {{83, 74, absent}, "opponent_score", Uint16},
        {{85, 75, absent}, "stroke_count", Uint16, {.units = "counts"}},
        {{86, 76, absent}, "zone_count", Uint16, {.units = "counts"}},
        {{89, 77, absent}, "avg_vertical_oscillation", Uint16, {.scale = 10, .units = "mm"}},
        {{90, 78, absent}, "avg_stance_time_percent", Uint16, {.scale = 100, .units = "percent"}},
        {{91, 79, absent}, "avg_stance_time", Uint16, {.scale = 10, .units = "ms"}},
        {{92, 80, 66}, "avg_fractional_cadence", Uint8, {.scale = 128, .units = "rpm"}},
        {{93, 81, 67}, "max_fractional_cadence", Uint8, {.scale = 128, .units = "rpm"}},
        {{94, 82, 68}, "total_fractional_cycles", Uint8, {.scale = 128, .units = "cycles"}},
        {{95, 84, absent}, "avg_total_hemoglobin_conc", Uint16, {.scale = 100, .units = "g/dL"}},
        {{96, 85, absent}, "min_total_hemoglobin_conc", Uint16, {.scale = 100, .units = "g/dL"}},
        {{97, 86, absent}, "max_total_hemoglobin_conc", Uint16, {.scale = 100, .units = "g/dL"}},
        {{98, 87, absent}, "avg_saturated_hemoglobin_percent", Uint16, {.scale = 10, .units = "%"}},
        {{99, 88, absent}, "min_saturated_hemoglobin_percent", Uint16, {.scale = 10, .units = "%"}},
        {{100, 89, absent},
         "max_saturated_hemoglobin_percent",
         Uint16,
         {.scale = 10, .units = "%"}},
        {{101, 91, 59}, "avg_left_torque_effectiveness", Uint8, {.scale = 2, .units = "percent"}},
        {{102, 92, 60}, "avg_right_torque_effectiveness", Uint8, {.scale = 2, .units = "percent"}},
        {{103, 93, 61}, "avg_left_pedal_smoothness", Uint8, {.scale = 2, .units = "percent"}},
        {{104, 94, 62}, "avg_right_pedal_smoothness", Uint8, {.scale = 2, .units = "percent"}},
        {{105, 95, 63}, "avg_combined_pedal_smoothness", Uint8, {.scale = 2, .units = "percent"}},
        {{112, 98, 71}, "time_standing", Uint32, {.scale = 1000, .units = "s"}},
        {{113, 99, 72}, "stand_count", Uint16},
        {{114, 100, 73}, "avg_left_pco", Sint8, {.units = "mm"}},
        {{115, 101, 74}, "avg_right_pco", Sint8, {.units = "mm"}},
        {{116, 102, 75}, "avg_left_power_phase", Uint8, {.scale = 0.7111111, .units = "degrees"}},
        {{117, 103, 76},
         "avg_left_power_phase_peak",
         Uint8,
         {.scale = 0.7111111, .units = "degrees"}},
        {{118, 104, 77}, "avg_right_power_phase", Uint8, {.scale = 0.7111111, .units = "degrees"}},
        {{119, 105, 78},
         "avg_right_power_phase_peak",
         Uint8,
         {.scale = 0.7111111, .units = "degrees"}},
        {{120, 106, 79}, "avg_power_position", Uint16, {.units = "watts"}},
        {{121, 107, 80}, "max_power_position", Uint16, {.units = "watts"}},
        {{122, 108, 81}, "avg_cadence_position", Uint8, {.units = "rpm"}},
        {{123, 109, 82}, "max_cadence_position", Uint8, {.units = "rpm"}},
        {{124, 110, absent}, "enhanced_avg_speed", Uint32, {.scale = 1000, .units = "m/s"}},
        {{125, 111, absent}, "enhanced_max_speed", Uint32, {.scale = 1000, .units = "m/s"}},
        {{126, 112, 91},
         "enhanced_avg_altitude",
         Uint32,
         {.scale = 5, .offset = 500, .units = "m"}},
        {{127, 113, 93},
         "enhanced_min_altitude",
         Uint32,
         {.scale = 5, .offset = 500, .units = "m"}},
        {{128, 114, 92},
         "enhanced_max_altitude",
         Uint32,
         {.scale = 5, .offset = 500, .units = "m"}},
        {{129, 115, absent}, "avg_lev_motor_power", Uint16, {.units = "watts"}},
        {{130, 116, absent}, "max_lev_motor_power", Uint16, {.units = "watts"}},
        {{131, 117, absent}, "lev_battery_consumption", Uint8, {.scale = 2, .units = "percent"}},
        {{132, 118, absent}, "avg_vertical_ratio", Uint16, {.scale = 100, .units = "percent"}},
        {{133, 119, absent}, "avg_stance_time_balance", Uint16, {.scale = 100, .units = "percent"}},
        {{134, 120, absent}, "avg_step_length", Uint16, {.scale = 10, .units = "mm"}},
        {{139, 121, absent}, "avg_vam", Uint16, {.scale = 1000, .units = "m/s"}},
        {{140, 122, absent}, "avg_depth", Uint32, {.scale = 1000, .units = "m"}},
        {{141, 123, absent}, "max_depth", Uint32, {.scale = 1000, .units = "m"}},
        {{147, 147, absent}, "avg_respiration_rate", Uint8},
        {{148, 148, absent}, "max_respiration_rate", Uint8},
        {{150, 124, absent}, "min_temperature", Sint8, {.units = "C"}},
        {{169, 136, absent},
         "enhanced_avg_respiration_rate",
         Uint16,
         {.scale = 100, .units = "Breaths/min"}},
        {{170, 137, absent},
         "enhanced_max_respiration_rate",
         Uint16,
         {.scale = 100, .units = "Breaths/min"}},
        {{181, 149, 84}, "total_grit", Float32, {.units = "kGrit"}},
        {{182, 150, 85}, "total_flow", Float32, {.units = "Flow"}},
        {{183, 151, absent}, "jump_count", Uint16},
        {{186, 153, 86}, "avg_grit", Float32, {.units = "kGrit"}},
        {{187, 154, 87}, "avg_flow", Float32, {.units = "Flow"}},
        {{199, 156, 89}, "total_fractional_ascent", Uint8, {.scale = 100, .units = "m"}},
        {{200, 157, 90}, "total_fractional_descent", Uint8, {.scale = 100, .units = "m"}},
        {{208, 158, absent}, "avg_core_temperature", Uint16, {.scale = 100, .units = "C"}},
        {{209, 159, absent}, "min_core_temperature", Uint16, {.scale = 100, .units = "C"}},
        {{210, 160, absent}, "max_core_temperature", Uint16, {.scale = 100, .units = "C"}},
        {{absent, 61, 53}, "repetition_num", Uint16},
        {{absent, 71, 57}, "wkt_step_index", Uint16},
    };
}

} // namespace

std::vector<FieldDescription> summaryMessageFields(SummaryMessage message,
                                                   std::vector<FieldDescription> ownFields)
{
    const auto column = static_cast<std::size_t>(message);
    std::vector<FieldDescription> numbered = std::move(ownFields);
    for (SharedSummaryField &shared : sharedSummaryFields()) {
        const int number = shared.numbers.at(column);
        if (number != absent)
            numbered.push_back(field(number, shared.name, shared.type, std::move(shared.options)));
    }
    std::ranges::stable_sort(numbered, {}, &FieldDescription::number);
    std::vector<FieldDescription> fields{messageIndexField(), timestampField()};
    fields.insert(fields.end(),
                  std::make_move_iterator(numbered.begin()),
                  std::make_move_iterator(numbered.end()));
    return fields;
}

} // namespace tavrolo::fit::profile
