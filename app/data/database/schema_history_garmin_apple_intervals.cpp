/*
 * Records as constant data which columns and constraints the Garmin, Apple Health and Intervals
 * tables had in each schema version. The column and constraint arrays feed one table array at the
 * end, which garminAppleIntervalsTables() exposes and findTable() searches together with the other
 * groups. A version's table is obtained by keeping the entries whose range, both ends included,
 * contains that version, in the order written. Entries that have ended stay in place because older
 * versions still need them, and an entry's position matters as much as its text.
 */
#include "data/database/schema_history.h"

// Garmin, Apple Health and Intervals health data.
// Each column with the schema versions that hold it; see schema_history.h.

namespace tavrolo::database::schema_history {

namespace {
// Four shapes come out of this list: 26 columns in versions 6 to 20, 35 in 21 and 22, 32 in 23 and
// 24, and 33 from 25 on. The nine columns added in 21 stand in the middle, before the overall
// score, and three of them, the sample texts, end with 22. Moving a line to group it with others
// of its version would change the column order of the versions that hold it.
constexpr HistoryColumn garminSleepsColumns[] = {
    {"summary_id", "TEXT", "NOT NULL", 6, stillHeld},
    {"calendar_date", "TEXT", "NOT NULL", 6, stillHeld},
    {"duration_in_seconds", "INTEGER", "NOT NULL", 6, stillHeld},
    {"total_nap_duration_in_seconds", "INTEGER", "NOT NULL", 6, stillHeld},
    {"start_time", "INTEGER", "NOT NULL", 6, stillHeld},
    {"end_time", "INTEGER", "NOT NULL", 6, stillHeld},
    {"start_time_offset_in_seconds", "INTEGER", "NOT NULL", 6, stillHeld},
    {"unmeasurable_sleep_in_seconds", "INTEGER", "NOT NULL", 6, stillHeld},
    {"deep_sleep_duration_in_seconds", "INTEGER", "NOT NULL", 6, stillHeld},
    {"light_sleep_duration_in_seconds", "INTEGER", "NOT NULL", 6, stillHeld},
    {"rem_sleep_in_seconds", "INTEGER", "NOT NULL", 6, stillHeld},
    {"awake_duration_in_seconds", "INTEGER", "NOT NULL", 6, stillHeld},
    {"sleep_levels_map", "TEXT", "NOT NULL", 6, stillHeld},
    {"validation", "TEXT", "NOT NULL", 6, stillHeld},
    {"time_offset_sleep_spo2", "TEXT", "NULL", 6, stillHeld},
    {"time_offset_sleep_respiration", "TEXT", "NULL", 6, stillHeld},
    {"hrv_average", "INTEGER", "NULL", 21, stillHeld},
    {"hrv_min", "INTEGER", "NULL", 21, stillHeld},
    {"hrv_max", "INTEGER", "NULL", 21, stillHeld},
    {"hrv_samples", "TEXT", "NULL", 21, 22},
    {"stress_average", "INTEGER", "NULL", 21, stillHeld},
    {"stress_min", "INTEGER", "NULL", 21, stillHeld},
    {"stress_max", "INTEGER", "NULL", 21, stillHeld},
    {"stress_samples", "TEXT", "NULL", 21, 22},
    {"heart_rate_samples", "TEXT", "NULL", 21, 22},
    {"overall_sleep_score_value", "INTEGER", "NULL", 6, stillHeld},
    {"overall_sleep_score_qualifier", "TEXT", "NULL", 6, stillHeld},
    {"sleep_score", "INTEGER", "NULL", 6, stillHeld},
    {"sleep_score_duration", "TEXT", "NULL", 6, stillHeld},
    {"sleep_score_stress", "TEXT", "NULL", 6, stillHeld},
    {"sleep_score_awake_count", "TEXT", "NULL", 6, stillHeld},
    {"sleep_score_rem_percentage", "TEXT", "NULL", 6, stillHeld},
    {"sleep_score_restlessness", "TEXT", "NULL", 6, stillHeld},
    {"sleep_score_light_percentage", "TEXT", "NULL", 6, stillHeld},
    {"sleep_score_deep_percentage", "TEXT", "NULL", 6, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, stillHeld},
};

// Without versions of its own the constraint takes the defaults 0 to 1000, so the table's range
// alone decides where it applies. It names a column that is present from the table's first
// version, as a key has to.
constexpr HistoryConstraint garminSleepsConstraints[] = {
    {"PRIMARY KEY(summary_id)"},
};

// The moderate and vigorous intensity columns appear twice because they moved. Up to version 20
// they follow start_time_offset_in_seconds; from 21 on they follow max_stress_level. The ranges 7
// to 20 and 21 onwards must stay adjacent: an overlap would give a version the same column twice,
// a gap would lose it. The move leaves the count at 30 columns for versions 7 to 24, and device_id
// makes it 31 from 25 on.
constexpr HistoryColumn garminDailyActivityEntitiesColumns[] = {
    {"summary_id", "TEXT", "NOT NULL", 7, stillHeld},
    {"day", "INTEGER", "NOT NULL", 7, stillHeld},
    {"activity_type", "TEXT", "NOT NULL", 7, stillHeld},
    {"active_kilocalories", "INTEGER", "NOT NULL", 7, stillHeld},
    {"bmr_kilocalories", "INTEGER", "NOT NULL", 7, stillHeld},
    {"steps", "INTEGER", "NOT NULL", 7, stillHeld},
    {"steps_goal", "INTEGER", "NOT NULL", 7, stillHeld},
    {"distance_in_meters", "REAL", "NOT NULL", 7, stillHeld},
    {"duration_in_seconds", "INTEGER", "NOT NULL", 7, stillHeld},
    {"active_time_in_seconds", "INTEGER", "NOT NULL", 7, stillHeld},
    {"start_time_in_seconds", "INTEGER", "NOT NULL", 7, stillHeld},
    {"start_time_offset_in_seconds", "INTEGER", "NOT NULL", 7, stillHeld},
    {"moderate_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 7, 20},
    {"vigorous_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 7, 20},
    {"floors_climbed", "INTEGER", "NOT NULL", 7, stillHeld},
    {"floors_climbed_goal", "INTEGER", "NOT NULL", 7, stillHeld},
    {"min_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, stillHeld},
    {"max_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, stillHeld},
    {"average_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, stillHeld},
    {"resting_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, stillHeld},
    {"time_offset_heart_rate_samples", "TEXT", "NOT NULL", 7, stillHeld},
    {"intensity_duration_goal_in_seconds", "INTEGER", "NOT NULL", 7, stillHeld},
    {"average_stress_level", "INTEGER", "NOT NULL", 7, stillHeld},
    {"max_stress_level", "INTEGER", "NOT NULL", 7, stillHeld},
    {"moderate_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 21, stillHeld},
    {"vigorous_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 21, stillHeld},
    {"stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, stillHeld},
    {"rest_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, stillHeld},
    {"activity_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, stillHeld},
    {"low_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, stillHeld},
    {"medium_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, stillHeld},
    {"stress_qualifier", "TEXT", "NOT NULL", 7, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, stillHeld},
};

constexpr HistoryConstraint garminDailyActivityEntitiesConstraints[] = {
    {"PRIMARY KEY(summary_id)"},
};

// Six columns from version 9 and a seventh, device_id, from 25. That is earlier than
// newerNotationVersion (28), yet the reference is written here in the newer form, without a space
// before the parenthesis.
constexpr HistoryColumn garminStressEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 9, stillHeld},
    {"date", "INTEGER", "NOT NULL", 9, stillHeld},
    {"start_time", "INTEGER", "NOT NULL", 9, stillHeld},
    {"start_time_offset_in_seconds", "INTEGER", "NOT NULL", 9, stillHeld},
    {"time_offset_stress_level_values", "TEXT", "NOT NULL", 9, stillHeld},
    {"time_offset_body_battery_values", "TEXT", "NOT NULL", 9, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, stillHeld},
};

constexpr HistoryConstraint garminStressEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Existed only in versions 13 to 22. The last version is a literal 22 rather than stillHeld, so
// raising the newest version doesn't bring the table back. The column ranges equal the table's own
// range in the list below, and both have to be changed together.
constexpr HistoryColumn genericPeriodEntitiesColumns[] = {
    {"timestamp", "INTEGER", "NOT NULL", 13, 22},
    {"value", "REAL", "NOT NULL", 13, 22},
    {"type", "INTEGER", "NOT NULL", 13, 22},
    {"integration", "INTEGER", "NOT NULL", 13, 22},
};

// A key over three columns: rows may share a timestamp as long as type or integration differs, and
// value is not part of the key. The order in the text, type first and timestamp last, differs from
// the column order and is part of the recorded definition.
constexpr HistoryConstraint genericPeriodEntitiesConstraints[] = {
    {"PRIMARY KEY(type, integration, timestamp)"},
};

// Grows in three steps: 16 columns from version 20, 17 from 25 with device_id, 23 from 28 and 32
// from 31. The six of version 28 are set between older columns, for example
// unrecognized_sleep_duration right after awake_duration, while the nine heart rate, HRV and
// breathing columns of 31 come last. The later columns are all nullable, so a row stored before
// them can hold NULL there.
constexpr HistoryColumn appleHealthSleepsColumns[] = {
    {"id", "TEXT", "NOT NULL", 20, stillHeld},
    {"bedtime_start", "INTEGER", "NOT NULL", 20, stillHeld},
    {"bedtime_end", "INTEGER", "NOT NULL", 20, stillHeld},
    {"day", "TEXT", "NOT NULL", 20, stillHeld},
    {"total_sleep_duration", "INTEGER", "NOT NULL", 20, stillHeld},
    {"rem_sleep_duration", "INTEGER", "NULL", 20, stillHeld},
    {"deep_sleep_duration", "INTEGER", "NULL", 20, stillHeld},
    {"light_sleep_duration", "INTEGER", "NULL", 20, stillHeld},
    {"awake_duration", "INTEGER", "NULL", 20, stillHeld},
    {"unrecognized_sleep_duration", "INTEGER", "NULL", 28, stillHeld},
    {"time_in_bed", "INTEGER", "NOT NULL", 20, stillHeld},
    {"sleep_efficiency", "REAL", "NULL", 20, stillHeld},
    {"latency", "INTEGER", "NULL", 28, stillHeld},
    {"rem_sleep_percentage", "REAL", "NULL", 28, stillHeld},
    {"deep_sleep_percentage", "REAL", "NULL", 28, stillHeld},
    {"light_sleep_percentage", "REAL", "NULL", 28, stillHeld},
    {"awake_percentage", "REAL", "NULL", 28, stillHeld},
    {"source_device_id", "TEXT", "NOT NULL", 20, stillHeld},
    {"source_name", "TEXT", "NOT NULL", 20, stillHeld},
    {"recording_method", "TEXT", "NOT NULL", 20, stillHeld},
    {"hypnogram_json", "TEXT", "NULL", 20, stillHeld},
    {"health_data_json", "TEXT", "NULL", 20, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, stillHeld},
    {"heart_rate_avg", "INTEGER", "NULL", 31, stillHeld},
    {"heart_rate_min", "INTEGER", "NULL", 31, stillHeld},
    {"heart_rate_max", "INTEGER", "NULL", 31, stillHeld},
    {"hrv_avg", "INTEGER", "NULL", 31, stillHeld},
    {"hrv_min", "INTEGER", "NULL", 31, stillHeld},
    {"hrv_max", "INTEGER", "NULL", 31, stillHeld},
    {"breathing_rate_avg", "REAL", "NULL", 31, stillHeld},
    {"breathing_rate_min", "REAL", "NULL", 31, stillHeld},
    {"breathing_rate_max", "REAL", "NULL", 31, stillHeld},
};

constexpr HistoryConstraint appleHealthSleepsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// The table ends with version 26, so its columns do too. It never had a device_id column, although
// other Apple Health tables gained one in version 25.
constexpr HistoryColumn appleHealthWorkoutsColumns[] = {
    {"id", "TEXT", "NOT NULL", 20, 26},
    {"start_time", "INTEGER", "NOT NULL", 20, 26},
    {"end_time", "INTEGER", "NOT NULL", 20, 26},
    {"duration", "INTEGER", "NOT NULL", 20, 26},
    {"type", "TEXT", "NOT NULL", 20, 26},
    {"total_energy_burned", "INTEGER", "NULL", 20, 26},
    {"total_distance", "INTEGER", "NULL", 20, 26},
    {"avg_heart_rate", "INTEGER", "NULL", 20, 26},
    {"max_heart_rate", "INTEGER", "NULL", 20, 26},
    {"min_heart_rate", "INTEGER", "NULL", 20, 26},
    {"source_device_id", "TEXT", "NOT NULL", 20, 26},
    {"source_name", "TEXT", "NOT NULL", 20, 26},
    {"recording_method", "TEXT", "NOT NULL", 20, 26},
    {"workout_data_json", "TEXT", "NULL", 20, 26},
    {"original_workout_type", "TEXT", "NOT NULL", 20, 26},
};

constexpr HistoryConstraint appleHealthWorkoutsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Eight columns from version 20; device_id joins only in 34, later than the 25 of the sleeps and
// activities tables. Copying the version from a neighbouring table would therefore put the column
// into nine versions that lacked it.
constexpr HistoryColumn appleHealthVitalsColumns[] = {
    {"id", "TEXT", "NOT NULL", 20, stillHeld},
    {"timestamp", "INTEGER", "NOT NULL", 20, stillHeld},
    {"data_type", "TEXT", "NOT NULL", 20, stillHeld},
    {"value", "REAL", "NOT NULL", 20, stillHeld},
    {"unit", "TEXT", "NOT NULL", 20, stillHeld},
    {"source_device_id", "TEXT", "NOT NULL", 20, stillHeld},
    {"source_name", "TEXT", "NOT NULL", 20, stillHeld},
    {"recording_method", "TEXT", "NOT NULL", 20, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 34, stillHeld},
};

constexpr HistoryConstraint appleHealthVitalsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Ten columns in versions 20 and 21, eleven from 22 with source_name, twelve from 25 with
// device_id. The day is held as text and the date as an integer, both required, whereas the
// measured values may be NULL.
constexpr HistoryColumn appleHealthActivitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 20, stillHeld},
    {"day", "TEXT", "NOT NULL", 20, stillHeld},
    {"date", "INTEGER", "NOT NULL", 20, stillHeld},
    {"steps", "INTEGER", "NULL", 20, stillHeld},
    {"active_energy_burned", "REAL", "NULL", 20, stillHeld},
    {"basal_energy_burned", "REAL", "NULL", 20, stillHeld},
    {"distance_walking_running", "REAL", "NULL", 20, stillHeld},
    {"flights_climbed", "INTEGER", "NULL", 20, stillHeld},
    {"exercise_time", "INTEGER", "NULL", 20, stillHeld},
    {"source_devices", "TEXT", "NOT NULL", 20, stillHeld},
    {"source_name", "TEXT", "NULL", 22, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, stillHeld},
};

constexpr HistoryConstraint appleHealthActivitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// The default of synced_at fills in the time of the insert when a statement leaves the column out.
// strftime('%s', ...) yields seconds since 1970 as text and the cast makes them an integer:
// 1970-01-02 00:00:00 gives '86400', stored as 86400. SQLite requires the outer parentheses around
// an expression used as a default, so they are part of the definition.
constexpr HistoryColumn intervalsStressesColumns[] = {
    {"id", "TEXT", "NOT NULL", 28, stillHeld},
    {"date", "INTEGER", "NOT NULL", 28, stillHeld},
    {"stress", "INTEGER", "NULL", 28, stillHeld},
    {"fatigue", "INTEGER", "NULL", 28, stillHeld},
    {"soreness", "INTEGER", "NULL", 28, stillHeld},
    {"mood", "TEXT", "NULL", 28, stillHeld},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     28,
     stillHeld},
};

constexpr HistoryConstraint intervalsStressesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Version 28 has five columns; 29 adds vo2max, hrv_sdnn and sp_o2 for eight. The additions stand
// before synced_at, so in version 28 synced_at directly follows rhr.
constexpr HistoryColumn intervalsSensingEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 28, stillHeld},
    {"date", "INTEGER", "NOT NULL", 28, stillHeld},
    {"hrv", "REAL", "NULL", 28, stillHeld},
    {"rhr", "REAL", "NULL", 28, stillHeld},
    {"vo2max", "REAL", "NULL", 29, stillHeld},
    {"hrv_sdnn", "REAL", "NULL", 29, stillHeld},
    {"sp_o2", "REAL", "NULL", 29, stillHeld},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     28,
     stillHeld},
};

constexpr HistoryConstraint intervalsSensingEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// All eight columns date from version 28. Names such as avg_sleeping_h_r are the column names in
// the database itself, so tidying the spelling here would describe a different column.
constexpr HistoryColumn intervalsSleepsColumns[] = {
    {"id", "TEXT", "NOT NULL", 28, stillHeld},
    {"date", "INTEGER", "NOT NULL", 28, stillHeld},
    {"sleep_secs", "INTEGER", "NULL", 28, stillHeld},
    {"sleep_score", "REAL", "NULL", 28, stillHeld},
    {"sleep_quality", "INTEGER", "NULL", 28, stillHeld},
    {"avg_sleeping_h_r", "REAL", "NULL", 28, stillHeld},
    {"readiness", "REAL", "NULL", 28, stillHeld},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     28,
     stillHeld},
};

constexpr HistoryConstraint intervalsSleepsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Starts with version 29, one later than the other three Intervals tables, so a version 28
// snapshot must not contain it.
constexpr HistoryColumn intervalsActivityMetricsColumns[] = {
    {"id", "TEXT", "NOT NULL", 29, stillHeld},
    {"date", "INTEGER", "NOT NULL", 29, stillHeld},
    {"steps", "INTEGER", "NULL", 29, stillHeld},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     29,
     stillHeld},
};

constexpr HistoryConstraint intervalsActivityMetricsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Has the same columns in the same order as apple_health_vitals, but all of them, device_id
// included, start with the table in version 37. No version of this table lacks the device
// reference.
constexpr HistoryColumn appleHealthBodyMetricsColumns[] = {
    {"id", "TEXT", "NOT NULL", 37, stillHeld},
    {"timestamp", "INTEGER", "NOT NULL", 37, stillHeld},
    {"data_type", "TEXT", "NOT NULL", 37, stillHeld},
    {"value", "REAL", "NOT NULL", 37, stillHeld},
    {"unit", "TEXT", "NOT NULL", 37, stillHeld},
    {"source_device_id", "TEXT", "NOT NULL", 37, stillHeld},
    {"source_name", "TEXT", "NOT NULL", 37, stillHeld},
    {"recording_method", "TEXT", "NOT NULL", 37, stillHeld},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 37, stillHeld},
};

constexpr HistoryConstraint appleHealthBodyMetricsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Joins each table's name and version range to its two arrays, which the spans view without
// copying. The range has to cover those of the columns: garmin_sleeps starts at 6, like its oldest
// columns. The order here doesn't decide the order in a snapshot; that comes from tableOrder(),
// where the Intervals tables precede garmin_daily_activity_entities. A new table therefore needs
// an entry in both places, under the same name.
constexpr HistoryTable kGarminAppleIntervalsTables[] = {
    {"garmin_sleeps", 6, stillHeld, garminSleepsColumns, garminSleepsConstraints},
    {"garmin_daily_activity_entities",
     7,
     stillHeld,
     garminDailyActivityEntitiesColumns,
     garminDailyActivityEntitiesConstraints},
    {"garmin_stress_entities",
     9,
     stillHeld,
     garminStressEntitiesColumns,
     garminStressEntitiesConstraints},
    {"generic_period_entities",
     13,
     22,
     genericPeriodEntitiesColumns,
     genericPeriodEntitiesConstraints},
    {"apple_health_sleeps", 20, stillHeld, appleHealthSleepsColumns, appleHealthSleepsConstraints},
    {"apple_health_workouts", 20, 26, appleHealthWorkoutsColumns, appleHealthWorkoutsConstraints},
    {"apple_health_vitals", 20, stillHeld, appleHealthVitalsColumns, appleHealthVitalsConstraints},
    {"apple_health_activities",
     20,
     stillHeld,
     appleHealthActivitiesColumns,
     appleHealthActivitiesConstraints},
    {"intervals_stresses", 28, stillHeld, intervalsStressesColumns, intervalsStressesConstraints},
    {"intervals_sensing_entities",
     28,
     stillHeld,
     intervalsSensingEntitiesColumns,
     intervalsSensingEntitiesConstraints},
    {"intervals_sleeps", 28, stillHeld, intervalsSleepsColumns, intervalsSleepsConstraints},
    {"intervals_activity_metrics",
     29,
     stillHeld,
     intervalsActivityMetricsColumns,
     intervalsActivityMetricsConstraints},
    {"apple_health_body_metrics",
     37,
     stillHeld,
     appleHealthBodyMetricsColumns,
     appleHealthBodyMetricsConstraints},
};
} // namespace

// The last of the four groups findTable() goes through, so a name also used in an earlier group
// would hide the entry here.
std::span<const HistoryTable> garminAppleIntervalsTables()
{
    // The array has static lifetime, which keeps pointers to its entries, such as those from
    // findTable(), valid for the whole run.
    return kGarminAppleIntervalsTables;
}

} // namespace tavrolo::database::schema_history
