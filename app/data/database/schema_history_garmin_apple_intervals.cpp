#include "data/database/schema_history.h"

// Garmin, Apple Health and Intervals health data.
// Each column with the schema versions that hold it; see schema_history.h.

namespace tavrolo::database::schema_history {

namespace {
constexpr HistoryColumn garminSleepsColumns[] = {
    {"summary_id", "TEXT", "NOT NULL", 6, 45},
    {"calendar_date", "TEXT", "NOT NULL", 6, 45},
    {"duration_in_seconds", "INTEGER", "NOT NULL", 6, 45},
    {"total_nap_duration_in_seconds", "INTEGER", "NOT NULL", 6, 45},
    {"start_time", "INTEGER", "NOT NULL", 6, 45},
    {"end_time", "INTEGER", "NOT NULL", 6, 45},
    {"start_time_offset_in_seconds", "INTEGER", "NOT NULL", 6, 45},
    {"unmeasurable_sleep_in_seconds", "INTEGER", "NOT NULL", 6, 45},
    {"deep_sleep_duration_in_seconds", "INTEGER", "NOT NULL", 6, 45},
    {"light_sleep_duration_in_seconds", "INTEGER", "NOT NULL", 6, 45},
    {"rem_sleep_in_seconds", "INTEGER", "NOT NULL", 6, 45},
    {"awake_duration_in_seconds", "INTEGER", "NOT NULL", 6, 45},
    {"sleep_levels_map", "TEXT", "NOT NULL", 6, 45},
    {"validation", "TEXT", "NOT NULL", 6, 45},
    {"time_offset_sleep_spo2", "TEXT", "NULL", 6, 45},
    {"time_offset_sleep_respiration", "TEXT", "NULL", 6, 45},
    {"hrv_average", "INTEGER", "NULL", 21, 45},
    {"hrv_min", "INTEGER", "NULL", 21, 45},
    {"hrv_max", "INTEGER", "NULL", 21, 45},
    {"hrv_samples", "TEXT", "NULL", 21, 22},
    {"stress_average", "INTEGER", "NULL", 21, 45},
    {"stress_min", "INTEGER", "NULL", 21, 45},
    {"stress_max", "INTEGER", "NULL", 21, 45},
    {"stress_samples", "TEXT", "NULL", 21, 22},
    {"heart_rate_samples", "TEXT", "NULL", 21, 22},
    {"overall_sleep_score_value", "INTEGER", "NULL", 6, 45},
    {"overall_sleep_score_qualifier", "TEXT", "NULL", 6, 45},
    {"sleep_score", "INTEGER", "NULL", 6, 45},
    {"sleep_score_duration", "TEXT", "NULL", 6, 45},
    {"sleep_score_stress", "TEXT", "NULL", 6, 45},
    {"sleep_score_awake_count", "TEXT", "NULL", 6, 45},
    {"sleep_score_rem_percentage", "TEXT", "NULL", 6, 45},
    {"sleep_score_restlessness", "TEXT", "NULL", 6, 45},
    {"sleep_score_light_percentage", "TEXT", "NULL", 6, 45},
    {"sleep_score_deep_percentage", "TEXT", "NULL", 6, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 45},
};

constexpr HistoryConstraint garminSleepsConstraints[] = {
    {"PRIMARY KEY(summary_id)"},
};

constexpr HistoryColumn garminDailyActivityEntitiesColumns[] = {
    {"summary_id", "TEXT", "NOT NULL", 7, 45},
    {"day", "INTEGER", "NOT NULL", 7, 45},
    {"activity_type", "TEXT", "NOT NULL", 7, 45},
    {"active_kilocalories", "INTEGER", "NOT NULL", 7, 45},
    {"bmr_kilocalories", "INTEGER", "NOT NULL", 7, 45},
    {"steps", "INTEGER", "NOT NULL", 7, 45},
    {"steps_goal", "INTEGER", "NOT NULL", 7, 45},
    {"distance_in_meters", "REAL", "NOT NULL", 7, 45},
    {"duration_in_seconds", "INTEGER", "NOT NULL", 7, 45},
    {"active_time_in_seconds", "INTEGER", "NOT NULL", 7, 45},
    {"start_time_in_seconds", "INTEGER", "NOT NULL", 7, 45},
    {"start_time_offset_in_seconds", "INTEGER", "NOT NULL", 7, 45},
    {"moderate_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 7, 20},
    {"vigorous_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 7, 20},
    {"floors_climbed", "INTEGER", "NOT NULL", 7, 45},
    {"floors_climbed_goal", "INTEGER", "NOT NULL", 7, 45},
    {"min_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, 45},
    {"max_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, 45},
    {"average_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, 45},
    {"resting_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, 45},
    {"time_offset_heart_rate_samples", "TEXT", "NOT NULL", 7, 45},
    {"intensity_duration_goal_in_seconds", "INTEGER", "NOT NULL", 7, 45},
    {"average_stress_level", "INTEGER", "NOT NULL", 7, 45},
    {"max_stress_level", "INTEGER", "NOT NULL", 7, 45},
    {"moderate_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 21, 45},
    {"vigorous_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 21, 45},
    {"stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, 45},
    {"rest_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, 45},
    {"activity_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, 45},
    {"low_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, 45},
    {"medium_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, 45},
    {"stress_qualifier", "TEXT", "NOT NULL", 7, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 45},
};

constexpr HistoryConstraint garminDailyActivityEntitiesConstraints[] = {
    {"PRIMARY KEY(summary_id)"},
};

constexpr HistoryColumn garminStressEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 9, 45},
    {"date", "INTEGER", "NOT NULL", 9, 45},
    {"start_time", "INTEGER", "NOT NULL", 9, 45},
    {"start_time_offset_in_seconds", "INTEGER", "NOT NULL", 9, 45},
    {"time_offset_stress_level_values", "TEXT", "NOT NULL", 9, 45},
    {"time_offset_body_battery_values", "TEXT", "NOT NULL", 9, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 45},
};

constexpr HistoryConstraint garminStressEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn genericPeriodEntitiesColumns[] = {
    {"timestamp", "INTEGER", "NOT NULL", 13, 22},
    {"value", "REAL", "NOT NULL", 13, 22},
    {"type", "INTEGER", "NOT NULL", 13, 22},
    {"integration", "INTEGER", "NOT NULL", 13, 22},
};

constexpr HistoryConstraint genericPeriodEntitiesConstraints[] = {
    {"PRIMARY KEY(type, integration, timestamp)"},
};

constexpr HistoryColumn appleHealthSleepsColumns[] = {
    {"id", "TEXT", "NOT NULL", 20, 45},
    {"bedtime_start", "INTEGER", "NOT NULL", 20, 45},
    {"bedtime_end", "INTEGER", "NOT NULL", 20, 45},
    {"day", "TEXT", "NOT NULL", 20, 45},
    {"total_sleep_duration", "INTEGER", "NOT NULL", 20, 45},
    {"rem_sleep_duration", "INTEGER", "NULL", 20, 45},
    {"deep_sleep_duration", "INTEGER", "NULL", 20, 45},
    {"light_sleep_duration", "INTEGER", "NULL", 20, 45},
    {"awake_duration", "INTEGER", "NULL", 20, 45},
    {"unrecognized_sleep_duration", "INTEGER", "NULL", 28, 45},
    {"time_in_bed", "INTEGER", "NOT NULL", 20, 45},
    {"sleep_efficiency", "REAL", "NULL", 20, 45},
    {"latency", "INTEGER", "NULL", 28, 45},
    {"rem_sleep_percentage", "REAL", "NULL", 28, 45},
    {"deep_sleep_percentage", "REAL", "NULL", 28, 45},
    {"light_sleep_percentage", "REAL", "NULL", 28, 45},
    {"awake_percentage", "REAL", "NULL", 28, 45},
    {"source_device_id", "TEXT", "NOT NULL", 20, 45},
    {"source_name", "TEXT", "NOT NULL", 20, 45},
    {"recording_method", "TEXT", "NOT NULL", 20, 45},
    {"hypnogram_json", "TEXT", "NULL", 20, 45},
    {"health_data_json", "TEXT", "NULL", 20, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 45},
    {"heart_rate_avg", "INTEGER", "NULL", 31, 45},
    {"heart_rate_min", "INTEGER", "NULL", 31, 45},
    {"heart_rate_max", "INTEGER", "NULL", 31, 45},
    {"hrv_avg", "INTEGER", "NULL", 31, 45},
    {"hrv_min", "INTEGER", "NULL", 31, 45},
    {"hrv_max", "INTEGER", "NULL", 31, 45},
    {"breathing_rate_avg", "REAL", "NULL", 31, 45},
    {"breathing_rate_min", "REAL", "NULL", 31, 45},
    {"breathing_rate_max", "REAL", "NULL", 31, 45},
};

constexpr HistoryConstraint appleHealthSleepsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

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

constexpr HistoryColumn appleHealthVitalsColumns[] = {
    {"id", "TEXT", "NOT NULL", 20, 45},
    {"timestamp", "INTEGER", "NOT NULL", 20, 45},
    {"data_type", "TEXT", "NOT NULL", 20, 45},
    {"value", "REAL", "NOT NULL", 20, 45},
    {"unit", "TEXT", "NOT NULL", 20, 45},
    {"source_device_id", "TEXT", "NOT NULL", 20, 45},
    {"source_name", "TEXT", "NOT NULL", 20, 45},
    {"recording_method", "TEXT", "NOT NULL", 20, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 34, 45},
};

constexpr HistoryConstraint appleHealthVitalsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn appleHealthActivitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 20, 45},
    {"day", "TEXT", "NOT NULL", 20, 45},
    {"date", "INTEGER", "NOT NULL", 20, 45},
    {"steps", "INTEGER", "NULL", 20, 45},
    {"active_energy_burned", "REAL", "NULL", 20, 45},
    {"basal_energy_burned", "REAL", "NULL", 20, 45},
    {"distance_walking_running", "REAL", "NULL", 20, 45},
    {"flights_climbed", "INTEGER", "NULL", 20, 45},
    {"exercise_time", "INTEGER", "NULL", 20, 45},
    {"source_devices", "TEXT", "NOT NULL", 20, 45},
    {"source_name", "TEXT", "NULL", 22, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 45},
};

constexpr HistoryConstraint appleHealthActivitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn intervalsStressesColumns[] = {
    {"id", "TEXT", "NOT NULL", 28, 45},
    {"date", "INTEGER", "NOT NULL", 28, 45},
    {"stress", "INTEGER", "NULL", 28, 45},
    {"fatigue", "INTEGER", "NULL", 28, 45},
    {"soreness", "INTEGER", "NULL", 28, 45},
    {"mood", "TEXT", "NULL", 28, 45},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     28,
     45},
};

constexpr HistoryConstraint intervalsStressesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn intervalsSensingEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 28, 45},
    {"date", "INTEGER", "NOT NULL", 28, 45},
    {"hrv", "REAL", "NULL", 28, 45},
    {"rhr", "REAL", "NULL", 28, 45},
    {"vo2max", "REAL", "NULL", 29, 45},
    {"hrv_sdnn", "REAL", "NULL", 29, 45},
    {"sp_o2", "REAL", "NULL", 29, 45},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     28,
     45},
};

constexpr HistoryConstraint intervalsSensingEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn intervalsSleepsColumns[] = {
    {"id", "TEXT", "NOT NULL", 28, 45},
    {"date", "INTEGER", "NOT NULL", 28, 45},
    {"sleep_secs", "INTEGER", "NULL", 28, 45},
    {"sleep_score", "REAL", "NULL", 28, 45},
    {"sleep_quality", "INTEGER", "NULL", 28, 45},
    {"avg_sleeping_h_r", "REAL", "NULL", 28, 45},
    {"readiness", "REAL", "NULL", 28, 45},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     28,
     45},
};

constexpr HistoryConstraint intervalsSleepsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn intervalsActivityMetricsColumns[] = {
    {"id", "TEXT", "NOT NULL", 29, 45},
    {"date", "INTEGER", "NOT NULL", 29, 45},
    {"steps", "INTEGER", "NULL", 29, 45},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     29,
     45},
};

constexpr HistoryConstraint intervalsActivityMetricsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn appleHealthBodyMetricsColumns[] = {
    {"id", "TEXT", "NOT NULL", 37, 45},
    {"timestamp", "INTEGER", "NOT NULL", 37, 45},
    {"data_type", "TEXT", "NOT NULL", 37, 45},
    {"value", "REAL", "NOT NULL", 37, 45},
    {"unit", "TEXT", "NOT NULL", 37, 45},
    {"source_device_id", "TEXT", "NOT NULL", 37, 45},
    {"source_name", "TEXT", "NOT NULL", 37, 45},
    {"recording_method", "TEXT", "NOT NULL", 37, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 37, 45},
};

constexpr HistoryConstraint appleHealthBodyMetricsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryTable kGarminAppleIntervalsTables[] = {
    {"garmin_sleeps", 6, 45, garminSleepsColumns, garminSleepsConstraints},
    {"garmin_daily_activity_entities",
     7,
     45,
     garminDailyActivityEntitiesColumns,
     garminDailyActivityEntitiesConstraints},
    {"garmin_stress_entities", 9, 45, garminStressEntitiesColumns, garminStressEntitiesConstraints},
    {"generic_period_entities",
     13,
     22,
     genericPeriodEntitiesColumns,
     genericPeriodEntitiesConstraints},
    {"apple_health_sleeps", 20, 45, appleHealthSleepsColumns, appleHealthSleepsConstraints},
    {"apple_health_workouts", 20, 26, appleHealthWorkoutsColumns, appleHealthWorkoutsConstraints},
    {"apple_health_vitals", 20, 45, appleHealthVitalsColumns, appleHealthVitalsConstraints},
    {"apple_health_activities",
     20,
     45,
     appleHealthActivitiesColumns,
     appleHealthActivitiesConstraints},
    {"intervals_stresses", 28, 45, intervalsStressesColumns, intervalsStressesConstraints},
    {"intervals_sensing_entities",
     28,
     45,
     intervalsSensingEntitiesColumns,
     intervalsSensingEntitiesConstraints},
    {"intervals_sleeps", 28, 45, intervalsSleepsColumns, intervalsSleepsConstraints},
    {"intervals_activity_metrics",
     29,
     45,
     intervalsActivityMetricsColumns,
     intervalsActivityMetricsConstraints},
    {"apple_health_body_metrics",
     37,
     45,
     appleHealthBodyMetricsColumns,
     appleHealthBodyMetricsConstraints},
};
} // namespace

std::span<const HistoryTable> garminAppleIntervalsTables()
{
    return kGarminAppleIntervalsTables;
}

} // namespace tavrolo::database::schema_history
