#include "data/database/schema_history.h"

// Garmin, Apple Health and Intervals health data.
// Each column with the schema versions that hold it; see schema_history.h.

namespace tavrolo::database::schema_history {

namespace {
constexpr HistoryColumn garminSleepsColumns[] = {
    {"summary_id", "TEXT", "NOT NULL", 6, 44},
    {"calendar_date", "TEXT", "NOT NULL", 6, 44},
    {"duration_in_seconds", "INTEGER", "NOT NULL", 6, 44},
    {"total_nap_duration_in_seconds", "INTEGER", "NOT NULL", 6, 44},
    {"start_time", "INTEGER", "NOT NULL", 6, 44},
    {"end_time", "INTEGER", "NOT NULL", 6, 44},
    {"start_time_offset_in_seconds", "INTEGER", "NOT NULL", 6, 44},
    {"unmeasurable_sleep_in_seconds", "INTEGER", "NOT NULL", 6, 44},
    {"deep_sleep_duration_in_seconds", "INTEGER", "NOT NULL", 6, 44},
    {"light_sleep_duration_in_seconds", "INTEGER", "NOT NULL", 6, 44},
    {"rem_sleep_in_seconds", "INTEGER", "NOT NULL", 6, 44},
    {"awake_duration_in_seconds", "INTEGER", "NOT NULL", 6, 44},
    {"sleep_levels_map", "TEXT", "NOT NULL", 6, 44},
    {"validation", "TEXT", "NOT NULL", 6, 44},
    {"time_offset_sleep_spo2", "TEXT", "NULL", 6, 44},
    {"time_offset_sleep_respiration", "TEXT", "NULL", 6, 44},
    {"hrv_average", "INTEGER", "NULL", 21, 44},
    {"hrv_min", "INTEGER", "NULL", 21, 44},
    {"hrv_max", "INTEGER", "NULL", 21, 44},
    {"hrv_samples", "TEXT", "NULL", 21, 22},
    {"stress_average", "INTEGER", "NULL", 21, 44},
    {"stress_min", "INTEGER", "NULL", 21, 44},
    {"stress_max", "INTEGER", "NULL", 21, 44},
    {"stress_samples", "TEXT", "NULL", 21, 22},
    {"heart_rate_samples", "TEXT", "NULL", 21, 22},
    {"overall_sleep_score_value", "INTEGER", "NULL", 6, 44},
    {"overall_sleep_score_qualifier", "TEXT", "NULL", 6, 44},
    {"sleep_score", "INTEGER", "NULL", 6, 44},
    {"sleep_score_duration", "TEXT", "NULL", 6, 44},
    {"sleep_score_stress", "TEXT", "NULL", 6, 44},
    {"sleep_score_awake_count", "TEXT", "NULL", 6, 44},
    {"sleep_score_rem_percentage", "TEXT", "NULL", 6, 44},
    {"sleep_score_restlessness", "TEXT", "NULL", 6, 44},
    {"sleep_score_light_percentage", "TEXT", "NULL", 6, 44},
    {"sleep_score_deep_percentage", "TEXT", "NULL", 6, 44},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 44},
};

constexpr HistoryConstraint garminSleepsConstraints[] = {
    {"PRIMARY KEY(summary_id)"},
};

constexpr HistoryColumn garminDailyActivityEntitiesColumns[] = {
    {"summary_id", "TEXT", "NOT NULL", 7, 44},
    {"day", "INTEGER", "NOT NULL", 7, 44},
    {"activity_type", "TEXT", "NOT NULL", 7, 44},
    {"active_kilocalories", "INTEGER", "NOT NULL", 7, 44},
    {"bmr_kilocalories", "INTEGER", "NOT NULL", 7, 44},
    {"steps", "INTEGER", "NOT NULL", 7, 44},
    {"steps_goal", "INTEGER", "NOT NULL", 7, 44},
    {"distance_in_meters", "REAL", "NOT NULL", 7, 44},
    {"duration_in_seconds", "INTEGER", "NOT NULL", 7, 44},
    {"active_time_in_seconds", "INTEGER", "NOT NULL", 7, 44},
    {"start_time_in_seconds", "INTEGER", "NOT NULL", 7, 44},
    {"start_time_offset_in_seconds", "INTEGER", "NOT NULL", 7, 44},
    {"moderate_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 7, 20},
    {"vigorous_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 7, 20},
    {"floors_climbed", "INTEGER", "NOT NULL", 7, 44},
    {"floors_climbed_goal", "INTEGER", "NOT NULL", 7, 44},
    {"min_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, 44},
    {"max_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, 44},
    {"average_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, 44},
    {"resting_heart_rate_in_beats_per_minute", "INTEGER", "NOT NULL", 7, 44},
    {"time_offset_heart_rate_samples", "TEXT", "NOT NULL", 7, 44},
    {"intensity_duration_goal_in_seconds", "INTEGER", "NOT NULL", 7, 44},
    {"average_stress_level", "INTEGER", "NOT NULL", 7, 44},
    {"max_stress_level", "INTEGER", "NOT NULL", 7, 44},
    {"moderate_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 21, 44},
    {"vigorous_intensity_duration_in_seconds", "INTEGER", "NOT NULL", 21, 44},
    {"stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, 44},
    {"rest_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, 44},
    {"activity_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, 44},
    {"low_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, 44},
    {"medium_stress_duration_in_seconds", "INTEGER", "NOT NULL", 7, 44},
    {"stress_qualifier", "TEXT", "NOT NULL", 7, 44},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 44},
};

constexpr HistoryConstraint garminDailyActivityEntitiesConstraints[] = {
    {"PRIMARY KEY(summary_id)"},
};

constexpr HistoryColumn garminStressEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 9, 44},
    {"date", "INTEGER", "NOT NULL", 9, 44},
    {"start_time", "INTEGER", "NOT NULL", 9, 44},
    {"start_time_offset_in_seconds", "INTEGER", "NOT NULL", 9, 44},
    {"time_offset_stress_level_values", "TEXT", "NOT NULL", 9, 44},
    {"time_offset_body_battery_values", "TEXT", "NOT NULL", 9, 44},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 44},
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
    {"id", "TEXT", "NOT NULL", 20, 44},
    {"bedtime_start", "INTEGER", "NOT NULL", 20, 44},
    {"bedtime_end", "INTEGER", "NOT NULL", 20, 44},
    {"day", "TEXT", "NOT NULL", 20, 44},
    {"total_sleep_duration", "INTEGER", "NOT NULL", 20, 44},
    {"rem_sleep_duration", "INTEGER", "NULL", 20, 44},
    {"deep_sleep_duration", "INTEGER", "NULL", 20, 44},
    {"light_sleep_duration", "INTEGER", "NULL", 20, 44},
    {"awake_duration", "INTEGER", "NULL", 20, 44},
    {"unrecognized_sleep_duration", "INTEGER", "NULL", 28, 44},
    {"time_in_bed", "INTEGER", "NOT NULL", 20, 44},
    {"sleep_efficiency", "REAL", "NULL", 20, 44},
    {"latency", "INTEGER", "NULL", 28, 44},
    {"rem_sleep_percentage", "REAL", "NULL", 28, 44},
    {"deep_sleep_percentage", "REAL", "NULL", 28, 44},
    {"light_sleep_percentage", "REAL", "NULL", 28, 44},
    {"awake_percentage", "REAL", "NULL", 28, 44},
    {"source_device_id", "TEXT", "NOT NULL", 20, 44},
    {"source_name", "TEXT", "NOT NULL", 20, 44},
    {"recording_method", "TEXT", "NOT NULL", 20, 44},
    {"hypnogram_json", "TEXT", "NULL", 20, 44},
    {"health_data_json", "TEXT", "NULL", 20, 44},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 44},
    {"heart_rate_avg", "INTEGER", "NULL", 31, 44},
    {"heart_rate_min", "INTEGER", "NULL", 31, 44},
    {"heart_rate_max", "INTEGER", "NULL", 31, 44},
    {"hrv_avg", "INTEGER", "NULL", 31, 44},
    {"hrv_min", "INTEGER", "NULL", 31, 44},
    {"hrv_max", "INTEGER", "NULL", 31, 44},
    {"breathing_rate_avg", "REAL", "NULL", 31, 44},
    {"breathing_rate_min", "REAL", "NULL", 31, 44},
    {"breathing_rate_max", "REAL", "NULL", 31, 44},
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
    {"id", "TEXT", "NOT NULL", 20, 44},
    {"timestamp", "INTEGER", "NOT NULL", 20, 44},
    {"data_type", "TEXT", "NOT NULL", 20, 44},
    {"value", "REAL", "NOT NULL", 20, 44},
    {"unit", "TEXT", "NOT NULL", 20, 44},
    {"source_device_id", "TEXT", "NOT NULL", 20, 44},
    {"source_name", "TEXT", "NOT NULL", 20, 44},
    {"recording_method", "TEXT", "NOT NULL", 20, 44},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 34, 44},
};

constexpr HistoryConstraint appleHealthVitalsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn appleHealthActivitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 20, 44},
    {"day", "TEXT", "NOT NULL", 20, 44},
    {"date", "INTEGER", "NOT NULL", 20, 44},
    {"steps", "INTEGER", "NULL", 20, 44},
    {"active_energy_burned", "REAL", "NULL", 20, 44},
    {"basal_energy_burned", "REAL", "NULL", 20, 44},
    {"distance_walking_running", "REAL", "NULL", 20, 44},
    {"flights_climbed", "INTEGER", "NULL", 20, 44},
    {"exercise_time", "INTEGER", "NULL", 20, 44},
    {"source_devices", "TEXT", "NOT NULL", 20, 44},
    {"source_name", "TEXT", "NULL", 22, 44},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 44},
};

constexpr HistoryConstraint appleHealthActivitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn intervalsStressesColumns[] = {
    {"id", "TEXT", "NOT NULL", 28, 44},
    {"date", "INTEGER", "NOT NULL", 28, 44},
    {"stress", "INTEGER", "NULL", 28, 44},
    {"fatigue", "INTEGER", "NULL", 28, 44},
    {"soreness", "INTEGER", "NULL", 28, 44},
    {"mood", "TEXT", "NULL", 28, 44},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     28,
     44},
};

constexpr HistoryConstraint intervalsStressesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn intervalsSensingEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 28, 44},
    {"date", "INTEGER", "NOT NULL", 28, 44},
    {"hrv", "REAL", "NULL", 28, 44},
    {"rhr", "REAL", "NULL", 28, 44},
    {"vo2max", "REAL", "NULL", 29, 44},
    {"hrv_sdnn", "REAL", "NULL", 29, 44},
    {"sp_o2", "REAL", "NULL", 29, 44},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     28,
     44},
};

constexpr HistoryConstraint intervalsSensingEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn intervalsSleepsColumns[] = {
    {"id", "TEXT", "NOT NULL", 28, 44},
    {"date", "INTEGER", "NOT NULL", 28, 44},
    {"sleep_secs", "INTEGER", "NULL", 28, 44},
    {"sleep_score", "REAL", "NULL", 28, 44},
    {"sleep_quality", "INTEGER", "NULL", 28, 44},
    {"avg_sleeping_h_r", "REAL", "NULL", 28, 44},
    {"readiness", "REAL", "NULL", 28, 44},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     28,
     44},
};

constexpr HistoryConstraint intervalsSleepsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn intervalsActivityMetricsColumns[] = {
    {"id", "TEXT", "NOT NULL", 29, 44},
    {"date", "INTEGER", "NOT NULL", 29, 44},
    {"steps", "INTEGER", "NULL", 29, 44},
    {"synced_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     29,
     44},
};

constexpr HistoryConstraint intervalsActivityMetricsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn appleHealthBodyMetricsColumns[] = {
    {"id", "TEXT", "NOT NULL", 37, 44},
    {"timestamp", "INTEGER", "NOT NULL", 37, 44},
    {"data_type", "TEXT", "NOT NULL", 37, 44},
    {"value", "REAL", "NOT NULL", 37, 44},
    {"unit", "TEXT", "NOT NULL", 37, 44},
    {"source_device_id", "TEXT", "NOT NULL", 37, 44},
    {"source_name", "TEXT", "NOT NULL", 37, 44},
    {"recording_method", "TEXT", "NOT NULL", 37, 44},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 37, 44},
};

constexpr HistoryConstraint appleHealthBodyMetricsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryTable kGarminAppleIntervalsTables[] = {
    {"garmin_sleeps", 6, 44, garminSleepsColumns, garminSleepsConstraints},
    {"garmin_daily_activity_entities",
     7,
     44,
     garminDailyActivityEntitiesColumns,
     garminDailyActivityEntitiesConstraints},
    {"garmin_stress_entities", 9, 44, garminStressEntitiesColumns, garminStressEntitiesConstraints},
    {"generic_period_entities",
     13,
     22,
     genericPeriodEntitiesColumns,
     genericPeriodEntitiesConstraints},
    {"apple_health_sleeps", 20, 44, appleHealthSleepsColumns, appleHealthSleepsConstraints},
    {"apple_health_workouts", 20, 26, appleHealthWorkoutsColumns, appleHealthWorkoutsConstraints},
    {"apple_health_vitals", 20, 44, appleHealthVitalsColumns, appleHealthVitalsConstraints},
    {"apple_health_activities",
     20,
     44,
     appleHealthActivitiesColumns,
     appleHealthActivitiesConstraints},
    {"intervals_stresses", 28, 44, intervalsStressesColumns, intervalsStressesConstraints},
    {"intervals_sensing_entities",
     28,
     44,
     intervalsSensingEntitiesColumns,
     intervalsSensingEntitiesConstraints},
    {"intervals_sleeps", 28, 44, intervalsSleepsColumns, intervalsSleepsConstraints},
    {"intervals_activity_metrics",
     29,
     44,
     intervalsActivityMetricsColumns,
     intervalsActivityMetricsConstraints},
    {"apple_health_body_metrics",
     37,
     44,
     appleHealthBodyMetricsColumns,
     appleHealthBodyMetricsConstraints},
};
} // namespace

std::span<const HistoryTable> garminAppleIntervalsTables()
{
    return kGarminAppleIntervalsTables;
}

} // namespace tavrolo::database::schema_history
