/*
 * Holds constant descriptions of part of a SQLite schema, from which the shape of a table at a
 * chosen version can be derived. Every column row gives a name, a SQL type, the rest of the
 * definition and the first and last version that contain it, both inclusive. kTrainingTables joins
 * each column array with its constraints and the version range of the table, and trainingTables
 * hands that list out without a copy. Row order matters: buildTable keeps it, so it becomes the
 * column order of the generated CREATE TABLE statement.
 */
#include "data/database/schema_history.h"

// Training sessions, devices, best efforts, capacities, race results and zones.
// Each column with the schema versions that hold it; see schema_history.h.

namespace tavrolo::database::schema_history {

namespace {
// The primary key sits in the column definition because SQLite accepts AUTOINCREMENT only there,
// on a column whose type is exactly INTEGER; hence this table has no constraint array.
// AUTOINCREMENT also keeps the id of a deleted row from being given out again. manufacturer_id
// starts at version 25, so the table has five columns at versions 5 to 24 and six from 25 on.
constexpr HistoryColumn devicesColumns[] = {
    {"id", "INTEGER", "NOT NULL PRIMARY KEY AUTOINCREMENT", 5, stillHeld},
    {"serial_number", "TEXT", "NOT NULL", 5, stillHeld},
    {"manufacturer_id", "TEXT", "NULL", 25, stillHeld},
    {"manufacturer", "TEXT", "NOT NULL", 5, stillHeld},
    {"product", "TEXT", "NOT NULL", 5, stillHeld},
    {"device_type", "TEXT", "NOT NULL", 5, stillHeld},
};

// Columns stand where the CREATE statement puts them, not in the order they arrived: day came in
// version 24 but is fourth, and name, from version 41, follows end_time. At version 40 the table
// has every column here except name. device_id has no ON DELETE clause, so with foreign keys
// enforced SQLite refuses to delete a device that a session still refers to. zone_revision_id
// starts at version 39 together with zone_revisions, so the reference never precedes its target.
constexpr HistoryColumn trainingSessionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, stillHeld},
    {"type", "TEXT", "NOT NULL", 5, stillHeld},
    {"integration", "TEXT", "NOT NULL", 5, stillHeld},
    {"day", "TEXT", "NULL", 24, stillHeld},
    {"start_time", "INTEGER", "NULL", 5, stillHeld},
    {"start_time_utc_offset", "INTEGER", "NULL", 5, stillHeld},
    {"end_time", "INTEGER", "NULL", 5, stillHeld},
    {"name", "TEXT", "NULL", 41, stillHeld},
    {"notes", "TEXT", "NULL", 5, stillHeld},
    {"trigger_method", "TEXT", "NULL", 5, stillHeld},
    {"duration_seconds", "INTEGER", "NULL", 5, stillHeld},
    {"calories_total", "INTEGER", "NULL", 5, stillHeld},
    {"total_distance", "REAL", "NULL", 5, stillHeld},
    {"pace_average", "REAL", "NULL", 5, stillHeld},
    {"altitude_average", "REAL", "NULL", 5, stillHeld},
    {"altitude_max", "REAL", "NULL", 5, stillHeld},
    {"altitude_min", "REAL", "NULL", 5, stillHeld},
    {"ascent_total", "REAL", "NULL", 5, stillHeld},
    {"descent_total", "REAL", "NULL", 5, stillHeld},
    {"cadence_average", "REAL", "NULL", 5, stillHeld},
    {"cadence_max", "REAL", "NULL", 5, stillHeld},
    {"speed_max", "REAL", "NULL", 5, stillHeld},
    {"speed_avg", "REAL", "NULL", 5, stillHeld},
    {"power_average", "REAL", "NULL", 5, stillHeld},
    {"power_max", "REAL", "NULL", 5, stillHeld},
    {"steps_total", "INTEGER", "NULL", 5, stillHeld},
    {"strides_total", "INTEGER", "NULL", 33, stillHeld},
    {"stride_length_average", "REAL", "NULL", 33, stillHeld},
    {"hr_average", "INTEGER", "NULL", 5, stillHeld},
    {"hr_max", "INTEGER", "NULL", 5, stillHeld},
    {"device_id", "INTEGER", "NOT NULL REFERENCES devices(id)", 5, stillHeld},
    {"polar_cardio_load", "REAL", "NULL", 5, stillHeld},
    {"polar_muscle_load", "REAL", "NULL", 5, stillHeld},
    {"polar_perceived_load", "REAL", "NULL", 5, stillHeld},
    {"polar_rpe", "INTEGER", "NULL", 5, stillHeld},
    {"polar_cardio_load_interpretation", "TEXT", "NULL", 5, stillHeld},
    {"polar_muscle_load_interpretation", "TEXT", "NULL", 5, stillHeld},
    {"polar_perceived_load_interpretation", "TEXT", "NULL", 5, stillHeld},
    {"user_rpe", "TEXT", "NULL", 5, stillHeld},
    {"exercise_load", "REAL", "NULL", 8, stillHeld},
    {"primary_benefit", "TEXT", "NULL", 8, stillHeld},
    {"anaerobic_training_effect", "REAL", "NULL", 8, stillHeld},
    {"aerobic_training_effect", "REAL", "NULL", 8, stillHeld},
    {"vo2_max", "REAL", "NULL", 28, stillHeld},
    {"protein_percentage", "REAL", "NULL", 5, stillHeld},
    {"fat_percentage", "REAL", "NULL", 5, stillHeld},
    {"carbs_percentage", "REAL", "NULL", 5, stillHeld},
    {"running_index", "INTEGER", "NULL", 5, stillHeld},
    {"hr_pace_factor", "REAL", "NULL", 30, stillHeld},
    {"hr_power_factor", "REAL", "NULL", 30, stillHeld},
    {"decoupling", "REAL", "NULL", 30, stillHeld},
    {"running_economy", "REAL", "NULL", 30, stillHeld},
    {"hr_zone1", "INTEGER", "NULL", 5, stillHeld},
    {"hr_zone2", "INTEGER", "NULL", 5, stillHeld},
    {"hr_zone3", "INTEGER", "NULL", 5, stillHeld},
    {"hr_zone4", "INTEGER", "NULL", 5, stillHeld},
    {"hr_zone5", "INTEGER", "NULL", 5, stillHeld},
    {"hr_zone6", "INTEGER", "NULL", 5, stillHeld},
    {"hr_zone7", "INTEGER", "NULL", 5, stillHeld},
    {"hr_zone8", "INTEGER", "NULL", 5, stillHeld},
    {"zone_revision_id", "TEXT", "NULL REFERENCES zone_revisions(id)", 39, stillHeld},
};

// A row with text alone leaves the version bounds at the defaults of HistoryConstraint. The key
// does not make NOT NULL on id redundant: in an ordinary SQLite table a TEXT primary key accepts
// NULL unless the column forbids it.
constexpr HistoryConstraint trainingSessionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Columns shared with training_sessions start at the same version in both arrays, for example
// strides_total at 33 and vo2_max at 28. session_id has no REFERENCES clause, so no foreign key
// checks that the parent row exists or removes these rows along with it.
constexpr HistoryColumn trainingSessionSessionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, stillHeld},
    {"session_id", "TEXT", "NOT NULL", 5, stillHeld},
    {"type", "TEXT", "NOT NULL", 5, stillHeld},
    {"start_time", "INTEGER", "NULL", 5, stillHeld},
    {"end_time", "INTEGER", "NULL", 5, stillHeld},
    {"notes", "TEXT", "NULL", 5, stillHeld},
    {"trigger_method", "TEXT", "NULL", 5, stillHeld},
    {"duration_seconds", "INTEGER", "NULL", 5, stillHeld},
    {"calories_total", "INTEGER", "NULL", 5, stillHeld},
    {"total_distance", "REAL", "NULL", 5, stillHeld},
    {"pace_average", "REAL", "NULL", 5, stillHeld},
    {"altitude_average", "REAL", "NULL", 5, stillHeld},
    {"altitude_max", "REAL", "NULL", 5, stillHeld},
    {"altitude_min", "REAL", "NULL", 5, stillHeld},
    {"ascent_total", "REAL", "NULL", 5, stillHeld},
    {"descent_total", "REAL", "NULL", 5, stillHeld},
    {"cadence_average", "REAL", "NULL", 5, stillHeld},
    {"cadence_max", "REAL", "NULL", 5, stillHeld},
    {"speed_max", "REAL", "NULL", 5, stillHeld},
    {"speed_avg", "REAL", "NULL", 5, stillHeld},
    {"power_average", "REAL", "NULL", 5, stillHeld},
    {"power_max", "REAL", "NULL", 5, stillHeld},
    {"steps_total", "INTEGER", "NULL", 5, stillHeld},
    {"strides_total", "INTEGER", "NULL", 33, stillHeld},
    {"stride_length_average", "REAL", "NULL", 33, stillHeld},
    {"hr_average", "INTEGER", "NULL", 5, stillHeld},
    {"hr_max", "INTEGER", "NULL", 5, stillHeld},
    {"exercise_load", "REAL", "NULL", 8, stillHeld},
    {"primary_benefit", "TEXT", "NULL", 8, stillHeld},
    {"anaerobic_training_effect", "REAL", "NULL", 8, stillHeld},
    {"aerobic_training_effect", "REAL", "NULL", 8, stillHeld},
    {"vo2_max", "REAL", "NULL", 28, stillHeld},
};

// The key covers id alone, so several rows may share one session_id.
constexpr HistoryConstraint trainingSessionSessionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// The sample columns are the ones here that end: their last version is 22, and since that bound is
// inclusive, version 23 is the first without them. rr_samples also starts later than the others.
// The table thus has seven sample columns at versions 5 to 11, eight at 12 to 22 and none
// afterwards. Their rows must stay in the list as long as a snapshot of version 22 or older can be
// asked for.
constexpr HistoryColumn trainingSessionLapsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, stillHeld},
    {"session_id", "TEXT", "NOT NULL", 5, stillHeld},
    {"sub_session_id", "TEXT", "NOT NULL", 5, stillHeld},
    {"altitude_samples", "TEXT", "NULL", 5, 22},
    {"position_samples", "TEXT", "NULL", 5, 22},
    {"distance_samples", "TEXT", "NULL", 5, 22},
    {"speed_samples", "TEXT", "NULL", 5, 22},
    {"cadence_samples", "TEXT", "NULL", 5, 22},
    {"power_samples", "TEXT", "NULL", 5, 22},
    {"hr_samples", "TEXT", "NULL", 5, 22},
    {"rr_samples", "TEXT", "NULL", 12, 22},
    {"start_time", "INTEGER", "NULL", 5, stillHeld},
    {"end_time", "INTEGER", "NULL", 5, stillHeld},
    {"type", "TEXT", "NULL", 5, stillHeld},
    {"notes", "TEXT", "NULL", 5, stillHeld},
    {"trigger_method", "TEXT", "NULL", 5, stillHeld},
    {"duration_seconds", "INTEGER", "NULL", 5, stillHeld},
    {"calories_total", "INTEGER", "NULL", 5, stillHeld},
    {"cadence_average", "REAL", "NULL", 5, stillHeld},
    {"total_distance", "REAL", "NULL", 5, stillHeld},
    {"pace_average", "REAL", "NULL", 5, stillHeld},
    {"altitude_average", "REAL", "NULL", 5, stillHeld},
    {"altitude_max", "REAL", "NULL", 5, stillHeld},
    {"altitude_min", "REAL", "NULL", 5, stillHeld},
    {"ascent_total", "REAL", "NULL", 5, stillHeld},
    {"descent_total", "REAL", "NULL", 5, stillHeld},
    {"cadence_max", "REAL", "NULL", 5, stillHeld},
    {"speed_max", "REAL", "NULL", 5, stillHeld},
    {"speed_avg", "REAL", "NULL", 5, stillHeld},
    {"power_average", "REAL", "NULL", 5, stillHeld},
    {"power_max", "REAL", "NULL", 5, stillHeld},
    {"steps_total", "INTEGER", "NULL", 5, stillHeld},
    {"strides_total", "INTEGER", "NULL", 33, stillHeld},
    {"stride_length_average", "REAL", "NULL", 33, stillHeld},
    {"hr_average", "INTEGER", "NULL", 5, stillHeld},
    {"hr_max", "INTEGER", "NULL", 5, stillHeld},
};

// A lap id has to be unique in the whole table, not just within its session_id or sub_session_id.
constexpr HistoryConstraint trainingSessionLapsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// The two references act differently on deletion when foreign keys are enforced: removing a
// session removes its rows here, while a device cannot be removed as long as a row names it. The
// missing blank before ON is valid SQL, because the closing parenthesis already ends the token.
// The definition goes into the CREATE statement as written, so a change of spacing here changes
// the generated text.
constexpr HistoryColumn trainingSessionDevicesColumns[] = {
    {"session_id",
     "TEXT",
     "NOT NULL REFERENCES training_sessions(id)ON DELETE CASCADE",
     26,
     stillHeld},
    {"device_id", "INTEGER", "NOT NULL REFERENCES devices(id)", 26, stillHeld},
    {"device_role", "TEXT", "NOT NULL", 26, stillHeld},
    {"source_device_name", "TEXT", "NULL", 26, stillHeld},
    {"source_device_serial", "TEXT", "NULL", 26, stillHeld},
};

// A device can occur once per session, whatever its device_role; a second row for the same pair
// with another role breaks the key. The same device may still occur in other sessions.
constexpr HistoryConstraint trainingSessionDevicesConstraints[] = {
    {"PRIMARY KEY(session_id, device_id)"},
};

// Efforts go with their session through ON DELETE CASCADE. created_at fills itself in when an
// insert omits it: strftime with %s yields the Unix time in seconds as text, and the CAST turns it
// into an integer. The outer parentheses are required, since SQLite takes an expression as a
// default only inside them.
constexpr HistoryColumn powerBestEffortsColumns[] = {
    {"id", "TEXT", "NOT NULL", 34, stillHeld},
    {"session_id",
     "TEXT",
     "NOT NULL REFERENCES training_sessions(id)ON DELETE CASCADE",
     34,
     stillHeld},
    {"sport_type", "TEXT", "NOT NULL", 34, stillHeld},
    {"duration_seconds", "INTEGER", "NOT NULL", 34, stillHeld},
    {"avg_power_w", "REAL", "NOT NULL", 34, stillHeld},
    {"effort_start_at", "INTEGER", "NOT NULL", 34, stillHeld},
    {"session_start_at", "INTEGER", "NOT NULL", 34, stillHeld},
    {"created_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     34,
     stillHeld},
};

// The second constraint allows one effort per session, sport and duration. A session can hold a 60
// second and a 300 second effort for one sport, but a second 300 second row conflicts, even under
// a new id.
constexpr HistoryConstraint powerBestEffortsConstraints[] = {
    {"PRIMARY KEY(id)"},
    {"UNIQUE(session_id, sport_type, duration_seconds)"},
};

// An estimate outlives its session: with foreign keys enforced, deleting the session sets
// session_id to NULL here. The column must therefore stay nullable, or that deletion would fail. A
// NULL can also mean that the estimate never had a session.
constexpr HistoryColumn capacityEstimatesColumns[] = {
    {"id", "TEXT", "NOT NULL", 36, stillHeld},
    {"metric_type", "TEXT", "NOT NULL", 36, stillHeld},
    {"value", "REAL", "NOT NULL", 36, stillHeld},
    {"source", "TEXT", "NOT NULL", 36, stillHeld},
    {"session_id",
     "TEXT",
     "NULL REFERENCES training_sessions(id) ON DELETE SET NULL",
     36,
     stillHeld},
    {"recorded_at", "INTEGER", "NOT NULL", 36, stillHeld},
    {"created_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     36,
     stillHeld},
};

constexpr HistoryConstraint capacityEstimatesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// linked_session_id is a plain TEXT value without a REFERENCES clause, so no foreign key checks it
// or clears it when the session goes. Unlike in capacity_estimates, created_at has no default, so
// an insert has to supply it.
constexpr HistoryColumn raceResultsColumns[] = {
    {"id", "TEXT", "NOT NULL", 38, stillHeld},
    {"name", "TEXT", "NULL", 38, stillHeld},
    {"distance_meters", "REAL", "NOT NULL", 38, stillHeld},
    {"time_seconds", "INTEGER", "NOT NULL", 38, stillHeld},
    {"date", "INTEGER", "NOT NULL", 38, stillHeld},
    {"overall_rank", "INTEGER", "NULL", 38, stillHeld},
    {"age_group_rank", "INTEGER", "NULL", 38, stillHeld},
    {"field_size", "INTEGER", "NULL", 38, stillHeld},
    {"linked_session_id", "TEXT", "NULL", 38, stillHeld},
    {"source", "INTEGER", "NOT NULL", 38, stillHeld},
    {"created_at", "INTEGER", "NOT NULL", 38, stillHeld},
};

constexpr HistoryConstraint raceResultsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// end_date may be NULL while start_date may not, so a revision can be stored without an end.
// is_default takes 0 or 1 and becomes 0 when an insert omits it; NOT NULL is needed beside the
// CHECK, because a CHECK that evaluates to NULL passes.
constexpr HistoryColumn zoneRevisionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 39, stillHeld},
    {"name", "TEXT", "NOT NULL", 39, stillHeld},
    {"sport", "INTEGER", "NOT NULL", 39, stillHeld},
    {"zone_type", "INTEGER", "NOT NULL", 39, stillHeld},
    {"start_date", "INTEGER", "NOT NULL", 39, stillHeld},
    {"end_date", "INTEGER", "NULL", 39, stillHeld},
    {"created_at", "INTEGER", "NOT NULL", 39, stillHeld},
    {"is_default", "INTEGER", "NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1))", 39, stillHeld},
};

constexpr HistoryConstraint zoneRevisionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// With foreign keys enforced, a revision cannot be deleted before its definitions, as the
// reference has no ON DELETE action. Both bounds are NOT NULL, so a zone that is open at one end
// still needs a number there.
constexpr HistoryColumn zoneDefinitionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 39, stillHeld},
    {"zone_revision_id", "TEXT", "NOT NULL REFERENCES zone_revisions(id)", 39, stillHeld},
    {"zone_index", "INTEGER", "NOT NULL", 39, stillHeld},
    {"name", "TEXT", "NOT NULL", 39, stillHeld},
    {"intensity_level", "INTEGER", "NOT NULL", 39, stillHeld},
    {"lower_bound", "REAL", "NOT NULL", 39, stillHeld},
    {"upper_bound", "REAL", "NOT NULL", 39, stillHeld},
    {"color", "INTEGER", "NULL", 39, stillHeld},
};

constexpr HistoryConstraint zoneDefinitionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// One zone revision may have many rows here, also for the same capacity_type, for example with
// different values of effective_date.
constexpr HistoryColumn capacityRevisionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 39, stillHeld},
    {"zone_revision_id", "TEXT", "NOT NULL REFERENCES zone_revisions(id)", 39, stillHeld},
    {"capacity_type", "INTEGER", "NOT NULL", 39, stillHeld},
    {"value", "REAL", "NOT NULL", 39, stillHeld},
    {"effective_date", "INTEGER", "NOT NULL", 39, stillHeld},
};

constexpr HistoryConstraint capacityRevisionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// The version range of a table is tested before its columns are read, so it has to cover the
// ranges of those columns; a column that starts earlier than its table would not show up until the
// table does. Here each table starts with its earliest columns. devices passes an empty span
// because its key is part of a column. The position of a row does not set the order of creation,
// which SchemaSnapshot::entities takes from tableOrder.
constexpr HistoryTable kTrainingTables[] = {
    {"devices", 5, stillHeld, devicesColumns, std::span<const HistoryConstraint>{}},
    {"training_sessions", 5, stillHeld, trainingSessionsColumns, trainingSessionsConstraints},
    {"training_session_sessions",
     5,
     stillHeld,
     trainingSessionSessionsColumns,
     trainingSessionSessionsConstraints},
    {"training_session_laps",
     5,
     stillHeld,
     trainingSessionLapsColumns,
     trainingSessionLapsConstraints},
    {"training_session_devices",
     26,
     stillHeld,
     trainingSessionDevicesColumns,
     trainingSessionDevicesConstraints},
    {"power_best_efforts", 34, stillHeld, powerBestEffortsColumns, powerBestEffortsConstraints},
    {"capacity_estimates", 36, stillHeld, capacityEstimatesColumns, capacityEstimatesConstraints},
    {"race_results", 38, stillHeld, raceResultsColumns, raceResultsConstraints},
    {"zone_revisions", 39, stillHeld, zoneRevisionsColumns, zoneRevisionsConstraints},
    {"zone_definitions", 39, stillHeld, zoneDefinitionsColumns, zoneDefinitionsConstraints},
    {"capacity_revisions", 39, stillHeld, capacityRevisionsColumns, capacityRevisionsConstraints},
};
} // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run of
// the program.
std::span<const HistoryTable> trainingTables()
{
    // The length comes from the array type, so a table added to the list is included without a
    // change here.
    return kTrainingTables;
}

} // namespace tavrolo::database::schema_history
