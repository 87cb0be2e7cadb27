/*
 * Holds, as constant data, the layouts of eight Oura and Polar tables across schema versions, and
 * hands the set out through one function. For each table, one array lists columns as name, SQL
 * type, SQL constraint text, starting version and closing version, and a second array lists
 * table-level constraints. The array near the end joins each pair to a table name and the table's
 * own version range, and ouraPolarTables() returns a view of it. Nothing here runs SQL or changes
 * state. The version numbers tie each row to a past layout, so editing an existing row changes
 * what is said about older databases.
 */
#include "data/database/schema_history.h"

// Oura and Polar health data.
// Each column with the schema versions that hold it; see schema_history.h.

namespace tavrolo::database::schema_history {

namespace {
// The column set depends on the version asked for. At version 5 it has 49 of the 54 entries, at 17
// it gains the four min/max columns and has 53, and at 30 it has 47, because seven raw-series
// columns closed at 22 and device_id joined at 25. The list is not sorted by version, so don't
// read age from position. Columns that start after 5 are nullable, which lets rows written earlier
// stay valid without a value. Among the columns closed at 22, only movement30_sec is NOT NULL, so
// an insert into a layout that holds it must supply it.
constexpr HistoryColumn ouraSleepsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, stillHeld},
    {"average_breath", "REAL", "NOT NULL", 5, stillHeld},
    {"average_heart_rate", "REAL", "NOT NULL", 5, stillHeld},
    {"min_heart_rate", "REAL", "NULL", 17, stillHeld},
    {"max_heart_rate", "REAL", "NULL", 17, stillHeld},
    {"average_hrv", "INTEGER", "NULL", 5, stillHeld},
    {"min_hrv", "INTEGER", "NULL", 17, stillHeld},
    {"max_hrv", "INTEGER", "NULL", 17, stillHeld},
    {"awake_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"bedtime_end", "INTEGER", "NOT NULL", 5, stillHeld},
    {"bedtime_start", "INTEGER", "NOT NULL", 5, stillHeld},
    {"day", "TEXT", "NOT NULL", 5, stillHeld},
    {"deep_sleep_duration", "INTEGER", "NOT NULL", 5, stillHeld},
    {"efficiency", "INTEGER", "NOT NULL", 5, stillHeld},
    {"heart_rate_start", "INTEGER", "NULL", 5, 22},
    {"heart_rate", "TEXT", "NULL", 5, 22},
    {"heart_rate_interval", "REAL", "NULL", 5, 22},
    {"hrv", "TEXT", "NULL", 5, 22},
    {"hrv_start", "INTEGER", "NULL", 5, 22},
    {"hrv_interval", "REAL", "NULL", 5, 22},
    {"latency", "INTEGER", "NOT NULL", 5, stillHeld},
    {"light_sleep_duration", "INTEGER", "NOT NULL", 5, stillHeld},
    {"low_battery_alert", "INTEGER", "NOT NULL CHECK (low_battery_alert IN (0, 1))", 5, stillHeld},
    {"lowest_heart_rate", "INTEGER", "NULL", 5, stillHeld},
    {"movement30_sec", "TEXT", "NOT NULL", 5, 22},
    {"period", "INTEGER", "NULL", 5, stillHeld},
    {"readiness_score", "INTEGER", "NULL", 5, stillHeld},
    {"readiness_score_activity_balance", "INTEGER", "NULL", 5, stillHeld},
    {"readiness_score_body_temperature", "INTEGER", "NULL", 5, stillHeld},
    {"readiness_score_hrv_balance", "INTEGER", "NULL", 5, stillHeld},
    {"readiness_score_previous_day_activity", "INTEGER", "NULL", 5, stillHeld},
    {"readiness_score_previous_night", "INTEGER", "NULL", 5, stillHeld},
    {"readiness_score_recovery_index", "INTEGER", "NULL", 5, stillHeld},
    {"readiness_score_resting_heart_rate", "INTEGER", "NULL", 5, stillHeld},
    {"readiness_score_sleep_balance", "INTEGER", "NULL", 5, stillHeld},
    {"sleep_score", "INTEGER", "NULL", 5, stillHeld},
    {"sleep_score_deep_sleep", "INTEGER", "NULL", 5, stillHeld},
    {"sleep_score_efficiency", "INTEGER", "NULL", 5, stillHeld},
    {"sleep_score_latency", "INTEGER", "NULL", 5, stillHeld},
    {"sleep_score_rem_sleep", "INTEGER", "NULL", 5, stillHeld},
    {"sleep_score_restfulness", "INTEGER", "NULL", 5, stillHeld},
    {"sleep_score_timing", "INTEGER", "NULL", 5, stillHeld},
    {"sleep_score_total_sleep", "INTEGER", "NULL", 5, stillHeld},
    {"temperature_deviation", "REAL", "NULL", 5, stillHeld},
    {"temperature_trend_deviation", "REAL", "NULL", 5, stillHeld},
    {"readiness_score_delta", "INTEGER", "NULL", 5, stillHeld},
    {"rem_sleep_duration", "INTEGER", "NOT NULL", 5, stillHeld},
    {"restless_periods", "INTEGER", "NOT NULL", 5, stillHeld},
    {"sleep_phase5_min", "TEXT", "NOT NULL", 5, stillHeld},
    {"sleep_score_delta", "INTEGER", "NULL", 5, stillHeld},
    {"time_in_bed", "INTEGER", "NOT NULL", 5, stillHeld},
    {"total_sleep_duration", "INTEGER", "NOT NULL", 5, stillHeld},
    {"type", "TEXT", "NOT NULL", 5, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, stillHeld},
};

// No versions are given here, so the defaults of HistoryConstraint apply. The NOT NULL on id still
// matters beside this key: SQLite lets NULL into a TEXT primary key of an ordinary table unless
// the column forbids it.
constexpr HistoryConstraint ouraSleepsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Version 5 holds 32 of these 40 columns, version 15 holds all 40 once the eight min/max columns
// arrive, and later layouts drop to 37 when the three sample columns close at 22. The device_id
// here is required TEXT from version 5 with no REFERENCES clause, unlike the nullable INTEGER
// device_id that points at devices(id) in other tables of this group, so the two can't be handled
// alike.
constexpr HistoryColumn polarSleepsColumns[] = {
    {"date", "TEXT", "NOT NULL", 5, stillHeld},
    {"start_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"end_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"device_id", "TEXT", "NOT NULL", 5, stillHeld},
    {"continuity", "REAL", "NOT NULL", 5, stillHeld},
    {"continuity_class", "INTEGER", "NOT NULL", 5, stillHeld},
    {"light_sleep", "INTEGER", "NOT NULL", 5, stillHeld},
    {"deep_sleep", "INTEGER", "NOT NULL", 5, stillHeld},
    {"rem_sleep", "INTEGER", "NOT NULL", 5, stillHeld},
    {"unrecognized_sleep", "INTEGER", "NOT NULL", 5, stillHeld},
    {"sleep_score", "INTEGER", "NOT NULL", 5, stillHeld},
    {"total_interruption_duration", "INTEGER", "NOT NULL", 5, stillHeld},
    {"short_interruption_duration", "INTEGER", "NOT NULL", 5, stillHeld},
    {"long_interruption_duration", "INTEGER", "NOT NULL", 5, stillHeld},
    {"sleep_charde", "INTEGER", "NOT NULL", 5, stillHeld},
    {"sleep_goal", "INTEGER", "NOT NULL", 5, stillHeld},
    {"sleep_rating", "INTEGER", "NULL", 5, stillHeld},
    {"sleep_cycles", "INTEGER", "NULL", 5, stillHeld},
    {"group_duration_score", "REAL", "NULL", 5, stillHeld},
    {"group_solidity_score", "REAL", "NULL", 5, stillHeld},
    {"group_regeneration_score", "REAL", "NULL", 5, stillHeld},
    {"hypnogram", "TEXT", "NULL", 5, stillHeld},
    {"heart_rate_samples", "TEXT", "NULL", 5, 22},
    {"heart_rate_avg", "INTEGER", "NULL", 5, stillHeld},
    {"heart_rate_min", "INTEGER", "NULL", 15, stillHeld},
    {"heart_rate_max", "INTEGER", "NULL", 15, stillHeld},
    {"beat_to_beat_avg", "INTEGER", "NULL", 5, stillHeld},
    {"beat_to_beat_min", "INTEGER", "NULL", 15, stillHeld},
    {"beat_to_beat_max", "INTEGER", "NULL", 15, stillHeld},
    {"hrv_avg", "INTEGER", "NULL", 5, stillHeld},
    {"hrv_min", "INTEGER", "NULL", 15, stillHeld},
    {"hrv_max", "INTEGER", "NULL", 15, stillHeld},
    {"breathing_rate_avg", "REAL", "NULL", 5, stillHeld},
    {"breathing_rate_min", "REAL", "NULL", 15, stillHeld},
    {"breathing_rate_max", "REAL", "NULL", 15, stillHeld},
    {"nightly_recharge_status", "INTEGER", "NULL", 5, stillHeld},
    {"ans_charge", "REAL", "NULL", 5, stillHeld},
    {"ans_charge_status", "INTEGER", "NULL", 5, stillHeld},
    {"hrv_samples", "TEXT", "NULL", 5, 22},
    {"breathing_samples", "TEXT", "NULL", 5, 22},
};

// The date is the key, so the table takes one row per date. A second sleep stored under the same
// date conflicts with the first, even when its start_time or device_id differs.
constexpr HistoryConstraint polarSleepsConstraints[] = {
    {"PRIMARY KEY(date)"},
};

// Version 5 has 32 columns, version 16 has 35 with the heart rate trio, and version 25 has all 36.
// No column closes here: met_samples and its interval and time stamp stay required, while the
// comparable series in oura_sleeps ended at 22. Note that day is INTEGER in this table but TEXT in
// oura_sleeps, so the two can't be compared without converting one.
constexpr HistoryColumn ouraActivitySummaryColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, stillHeld},
    {"sedentary_met_minutes", "INTEGER", "NOT NULL", 5, stillHeld},
    {"resting_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"non_wear_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"meters_to_target", "INTEGER", "NOT NULL", 5, stillHeld},
    {"medium_activity_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"medium_activity_met_minutes", "INTEGER", "NOT NULL", 5, stillHeld},
    {"high_activity_met_minutes", "INTEGER", "NOT NULL", 5, stillHeld},
    {"high_activity_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"low_activity_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"low_activity_met_minutes", "INTEGER", "NOT NULL", 5, stillHeld},
    {"inactivity_alerts", "INTEGER", "NOT NULL", 5, stillHeld},
    {"equivalent_walking_distance_meters", "INTEGER", "NOT NULL", 5, stillHeld},
    {"target_meters", "INTEGER", "NOT NULL", 5, stillHeld},
    {"average_met_minutes", "REAL", "NOT NULL", 5, stillHeld},
    {"score", "INTEGER", "NOT NULL", 5, stillHeld},
    {"steps", "INTEGER", "NOT NULL", 5, stillHeld},
    {"active_calories", "INTEGER", "NOT NULL", 5, stillHeld},
    {"target_calories", "INTEGER", "NOT NULL", 5, stillHeld},
    {"total_calories", "INTEGER", "NOT NULL", 5, stillHeld},
    {"sedentary_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"contribution_meet_daily_targets", "INTEGER", "NOT NULL", 5, stillHeld},
    {"contribution_move_every_hour", "INTEGER", "NOT NULL", 5, stillHeld},
    {"contribution_recovery_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"contribution_stay_active", "INTEGER", "NOT NULL", 5, stillHeld},
    {"contribution_training_frequency", "INTEGER", "NOT NULL", 5, stillHeld},
    {"contribution_training_volume", "INTEGER", "NOT NULL", 5, stillHeld},
    {"average_heart_rate", "INTEGER", "NULL", 16, stillHeld},
    {"max_heart_rate", "INTEGER", "NULL", 16, stillHeld},
    {"min_heart_rate", "INTEGER", "NULL", 16, stillHeld},
    {"class5min", "TEXT", "NOT NULL", 5, stillHeld},
    {"met_samples", "TEXT", "NOT NULL", 5, stillHeld},
    {"met_sample_interval", "REAL", "NOT NULL", 5, stillHeld},
    {"met_sample_time_stamp", "INTEGER", "NOT NULL", 5, stillHeld},
    {"day", "INTEGER", "NOT NULL", 5, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, stillHeld},
};

constexpr HistoryConstraint ouraActivitySummaryConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// The nine columns from version 5 are all required, so a partly filled record can't be stored.
// Only device_id, added at 25, may be NULL, which is what rows older than that version need.
constexpr HistoryColumn ouraStressEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, stillHeld},
    {"date", "INTEGER", "NOT NULL", 5, stillHeld},
    {"stress_high", "REAL", "NOT NULL", 5, stillHeld},
    {"recovery_high", "REAL", "NOT NULL", 5, stillHeld},
    {"day_summary", "TEXT", "NOT NULL", 5, stillHeld},
    {"contributor_sleep_recovery", "REAL", "NOT NULL", 5, stillHeld},
    {"contributor_daytime_recovery", "REAL", "NOT NULL", 5, stillHeld},
    {"stress", "REAL", "NOT NULL", 5, stillHeld},
    {"level", "TEXT", "NOT NULL", 5, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, stillHeld},
};

constexpr HistoryConstraint ouraStressEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Only date is required, so a row can carry a single reading, such as vo2_max, and leave the
// others NULL. The layout is the same in each version from 5 on.
constexpr HistoryColumn ouraSensingEntitiesColumns[] = {
    {"date", "INTEGER", "NOT NULL", 5, stillHeld},
    {"timestamp", "INTEGER", "NULL", 5, stillHeld},
    {"cardiovascular_age", "REAL", "NULL", 5, stillHeld},
    {"vo2_max", "REAL", "NULL", 5, stillHeld},
    {"spo2_percentage", "REAL", "NULL", 5, stillHeld},
    {"breathing_disturbance_index", "REAL", "NULL", 5, stillHeld},
};

// The table has no id column; timestamp identifies a row. The date is outside the key, so several
// rows may share one date as long as their timestamps differ.
constexpr HistoryConstraint ouraSensingEntitiesConstraints[] = {
    {"PRIMARY KEY(timestamp)"},
};

// Grew in three steps: nine columns at version 5, 17 at 14, 20 at 16 and all 21 at 25. Each added
// column is nullable, and SQLite needs that when ALTER TABLE adds a column without a default to a
// table. The step_samples and zone_samples columns date from 5 although they sit near the end.
constexpr HistoryColumn polarActivitySummaryColumns[] = {
    {"id", "INTEGER", "NOT NULL", 5, stillHeld},
    {"date", "INTEGER", "NOT NULL", 5, stillHeld},
    {"created", "INTEGER", "NOT NULL", 5, stillHeld},
    {"calories", "INTEGER", "NOT NULL", 5, stillHeld},
    {"active_calories", "INTEGER", "NOT NULL", 5, stillHeld},
    {"duration", "TEXT", "NOT NULL", 5, stillHeld},
    {"active_steps", "INTEGER", "NOT NULL", 5, stillHeld},
    {"inactivity_alert_count", "INTEGER", "NULL", 14, stillHeld},
    {"sedentary_time_seconds", "INTEGER", "NULL", 14, stillHeld},
    {"non_wear_time_seconds", "INTEGER", "NULL", 14, stillHeld},
    {"light_activity_time_seconds", "INTEGER", "NULL", 14, stillHeld},
    {"moderate_activity_time_seconds", "INTEGER", "NULL", 14, stillHeld},
    {"high_activity_time_seconds", "INTEGER", "NULL", 14, stillHeld},
    {"average_met_minutes", "INTEGER", "NULL", 14, stillHeld},
    {"equivalent_walking_distance_meters", "INTEGER", "NULL", 14, stillHeld},
    {"average_heart_rate", "INTEGER", "NULL", 16, stillHeld},
    {"max_heart_rate", "INTEGER", "NULL", 16, stillHeld},
    {"min_heart_rate", "INTEGER", "NULL", 16, stillHeld},
    {"step_samples", "TEXT", "NOT NULL", 5, stillHeld},
    {"zone_samples", "TEXT", "NOT NULL", 5, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, stillHeld},
};

// Here id is INTEGER, unlike the TEXT ids elsewhere in this group. In an ordinary SQLite table a
// sole INTEGER primary key is the rowid itself, so it needs no separate index and can't hold text.
constexpr HistoryConstraint polarActivitySummaryConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Twelve required columns from version 5, and a thirteenth, device_id, from 25. Its REFERENCES
// clause is checked by SQLite only on connections that turn foreign keys on, and a NULL device_id
// passes that check.
constexpr HistoryColumn polarCardioLoadEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, stillHeld},
    {"date", "INTEGER", "NOT NULL", 5, stillHeld},
    {"cardio_load_status", "TEXT", "NOT NULL", 5, stillHeld},
    {"cardio_load", "REAL", "NOT NULL", 5, stillHeld},
    {"strain", "REAL", "NOT NULL", 5, stillHeld},
    {"tolerance", "REAL", "NOT NULL", 5, stillHeld},
    {"cardio_load_ratio", "REAL", "NOT NULL", 5, stillHeld},
    {"very_low_level", "REAL", "NOT NULL", 5, stillHeld},
    {"low_level", "REAL", "NOT NULL", 5, stillHeld},
    {"medium_level", "REAL", "NOT NULL", 5, stillHeld},
    {"high_level", "REAL", "NOT NULL", 5, stillHeld},
    {"very_high_level", "REAL", "NOT NULL", 5, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, stillHeld},
};

constexpr HistoryConstraint polarCardioLoadEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Temperature and blood oxygen readings share this one table. Only id and date are required, so a
// row can fill the columns of one kind and leave the other kind NULL; code that reads it must
// expect NULL in the rest. The source_device_id is plain TEXT with no link to devices(id).
constexpr HistoryColumn polarSensingEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, stillHeld},
    {"date", "INTEGER", "NOT NULL", 5, stillHeld},
    {"source_device_id", "TEXT", "NULL", 5, stillHeld},
    {"measurement_type", "TEXT", "NULL", 5, stillHeld},
    {"sensor_location", "TEXT", "NULL", 5, stillHeld},
    {"start_time", "INTEGER", "NULL", 5, stillHeld},
    {"end_time", "INTEGER", "NULL", 5, stillHeld},
    {"modified_time", "INTEGER", "NULL", 5, stillHeld},
    {"temperature_celsius", "REAL", "NULL", 5, stillHeld},
    {"recording_time_delta_milliseconds", "INTEGER", "NULL", 5, stillHeld},
    {"sleep_time_skin_temperature_celsius", "REAL", "NULL", 5, stillHeld},
    {"deviation_from_baseline_celsius", "REAL", "NULL", 5, stillHeld},
    {"test_status", "TEXT", "NULL", 5, stillHeld},
    {"blood_oxygen_percent", "INTEGER", "NULL", 5, stillHeld},
    {"spo2_class", "TEXT", "NULL", 5, stillHeld},
    {"spo2_value_deviation_from_baseline", "TEXT", "NULL", 5, stillHeld},
    {"spo2_quality_average_percent", "INTEGER", "NULL", 5, stillHeld},
    {"average_heart_rate_bpm", "INTEGER", "NULL", 5, stillHeld},
    {"heart_rate_variability_ms", "INTEGER", "NULL", 5, stillHeld},
    {"spo2_hrv_deviation_from_baseline", "TEXT", "NULL", 5, stillHeld},
    {"altitude_meters", "INTEGER", "NULL", 5, stillHeld},
};

constexpr HistoryConstraint polarSensingEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Each entry pairs a columns array with the constraints array of the same table. Both are plain
// names of matching types, so swapping in another table's array would still compile and describe
// the wrong table. A column's range has to lie within its table's range; all eight tables start at
// 5, and no column starts earlier. The devices table that several columns reference is not part of
// this group.
constexpr HistoryTable kOuraPolarTables[] = {
    {"oura_sleeps", 5, stillHeld, ouraSleepsColumns, ouraSleepsConstraints},
    {"polar_sleeps", 5, stillHeld, polarSleepsColumns, polarSleepsConstraints},
    {"oura_activity_summary",
     5,
     stillHeld,
     ouraActivitySummaryColumns,
     ouraActivitySummaryConstraints},
    {"oura_stress_entities",
     5,
     stillHeld,
     ouraStressEntitiesColumns,
     ouraStressEntitiesConstraints},
    {"oura_sensing_entities",
     5,
     stillHeld,
     ouraSensingEntitiesColumns,
     ouraSensingEntitiesConstraints},
    {"polar_activity_summary",
     5,
     stillHeld,
     polarActivitySummaryColumns,
     polarActivitySummaryConstraints},
    {"polar_cardio_load_entities",
     5,
     stillHeld,
     polarCardioLoadEntitiesColumns,
     polarCardioLoadEntitiesConstraints},
    {"polar_sensing_entities",
     5,
     stillHeld,
     polarSensingEntitiesColumns,
     polarSensingEntitiesConstraints},
};
} // namespace

// The arrays above sit in an unnamed namespace, so this function is the way other source files
// reach them.
std::span<const HistoryTable> ouraPolarTables()
{
    // The array converts to a span that takes its length, 8, from the array type, so a new table
    // entry is counted without further edits. Nothing is copied, and the view stays valid for the
    // whole run because the array has static storage.
    return kOuraPolarTables;
}

} // namespace tavrolo::database::schema_history
