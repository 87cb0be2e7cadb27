#include "fit/profile/profile_rows.h"

namespace tavrolo::fit::profile {

namespace {

// Semicircles read as degrees (2^31 / 180 per degree).
FieldDescription degreesField(int number, std::string name)
{
    return field(number,
                 std::move(name),
                 BaseType::Sint32,
                 {.scale = 11930464.711111112, .units = "degrees"});
}

} // namespace

// Efforts over segments of a route, the segments and their leaderboards, and the parts of a
// memo attached to another message's field.
// NOLINTNEXTLINE(readability-function-size): a table of data, one row per field.
std::vector<MessageRows> segmentMessageRows()
{
    using enum BaseType;
    return {
        {142,
         "segment_lap",
         summaryMessageFields(
             SummaryMessage::SegmentLap,
             {
                 dateTimeField(2, "start_time"),
                 // Only swimming (sport 2) counts strokes here.
                 field(10,
                       "total_cycles",
                       Uint32,
                       {.units = "cycles",
                        .subFields = {subField("total_strokes", Uint32, {{23, {2}}})}}),
                 field(17, "avg_cadence", Uint8, {.units = "rpm"}),
                 field(18, "max_cadence", Uint8, {.units = "rpm"}),
                 field(29, "name", String),
                 field(56, "active_time", Uint32, {.scale = 1000, .units = "s"}),
                 field(58, "sport_event", Enum),
                 field(64, "status", Enum),
                 field(65, "uuid", String),
                 field(69, "front_gear_shift_count", Uint16),
                 field(70, "rear_gear_shift_count", Uint16),
                 field(83, "manufacturer", Uint16),
             })},
        {145,
         "memo_glob",
         {
             field(250, "part_index", Uint32),
             field(0, "memo", Byte),
             field(1, "mesg_num", Uint16),
             field(2, "parent_index", Uint16),
             field(3, "field_num", Uint8),
             field(4, "data", Uint8Z),
         }},
        {148,
         "segment_id",
         {
             field(0, "name", String),
             field(1, "uuid", String),
             field(2, "sport", Enum),
             // A yes/no flag stored as a plain byte.
             field(3, "enabled", Uint8),
             field(4, "user_profile_primary_key", Uint32),
             field(5, "device_id", Uint32),
             field(6, "default_race_leader", Uint8),
             field(7, "delete_status", Enum),
             field(8, "selection_type", Enum),
         }},
        {149,
         "segment_leaderboard_entry",
         {
             messageIndexField(),
             field(0, "name", String),
             field(1, "type", Enum),
             field(2, "group_primary_key", Uint32),
             field(3, "activity_id", Uint32),
             field(4, "segment_time", Uint32, {.scale = 1000, .units = "s"}),
             field(5, "activity_id_string", String),
         }},
        {150,
         "segment_point",
         {
             messageIndexField(),
             degreesField(1, "position_lat"),
             degreesField(2, "position_long"),
             field(3, "distance", Uint32, {.scale = 100, .units = "m"}),
             field(4, "altitude", Uint16, {.scale = 5, .offset = 500, .units = "m"}),
             field(5, "leader_time", Uint32, {.scale = 1000, .units = "s"}),
             field(6, "enhanced_altitude", Uint32, {.scale = 5, .offset = 500, .units = "m"}),
         }},
        {151,
         "segment_file",
         {
             messageIndexField(),
             field(1, "file_uuid", String),
             field(3, "enabled", Uint8),
             field(4, "user_profile_primary_key", Uint32),
             field(7, "leader_type", Enum),
             field(8, "leader_group_primary_key", Uint32),
             field(9, "leader_activity_id", Uint32),
             field(10, "leader_activity_id_string", String),
             field(11, "default_race_leader", Uint8),
         }},
    };
}

} // namespace tavrolo::fit::profile
