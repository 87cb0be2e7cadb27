#include "data/database/schema_history.h"

// Oura and Polar health data.
// Each column with the schema versions that hold it; see schema_history.h.

namespace tavrolo::database::schema_history {

namespace {
constexpr HistoryColumn ouraSleepsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 45},
    {"average_breath", "REAL", "NOT NULL", 5, 45},
    {"average_heart_rate", "REAL", "NOT NULL", 5, 45},
    {"min_heart_rate", "REAL", "NULL", 17, 45},
    {"max_heart_rate", "REAL", "NULL", 17, 45},
    {"average_hrv", "INTEGER", "NULL", 5, 45},
    {"min_hrv", "INTEGER", "NULL", 17, 45},
    {"max_hrv", "INTEGER", "NULL", 17, 45},
    {"awake_time", "INTEGER", "NOT NULL", 5, 45},
    {"bedtime_end", "INTEGER", "NOT NULL", 5, 45},
    {"bedtime_start", "INTEGER", "NOT NULL", 5, 45},
    {"day", "TEXT", "NOT NULL", 5, 45},
    {"deep_sleep_duration", "INTEGER", "NOT NULL", 5, 45},
    {"efficiency", "INTEGER", "NOT NULL", 5, 45},
    {"heart_rate_start", "INTEGER", "NULL", 5, 22},
    {"heart_rate", "TEXT", "NULL", 5, 22},
    {"heart_rate_interval", "REAL", "NULL", 5, 22},
    {"hrv", "TEXT", "NULL", 5, 22},
    {"hrv_start", "INTEGER", "NULL", 5, 22},
    {"hrv_interval", "REAL", "NULL", 5, 22},
    {"latency", "INTEGER", "NOT NULL", 5, 45},
    {"light_sleep_duration", "INTEGER", "NOT NULL", 5, 45},
    {"low_battery_alert", "INTEGER", "NOT NULL CHECK (low_battery_alert IN (0, 1))", 5, 45},
    {"lowest_heart_rate", "INTEGER", "NULL", 5, 45},
    {"movement30_sec", "TEXT", "NOT NULL", 5, 22},
    {"period", "INTEGER", "NULL", 5, 45},
    {"readiness_score", "INTEGER", "NULL", 5, 45},
    {"readiness_score_activity_balance", "INTEGER", "NULL", 5, 45},
    {"readiness_score_body_temperature", "INTEGER", "NULL", 5, 45},
    {"readiness_score_hrv_balance", "INTEGER", "NULL", 5, 45},
    {"readiness_score_previous_day_activity", "INTEGER", "NULL", 5, 45},
    {"readiness_score_previous_night", "INTEGER", "NULL", 5, 45},
    {"readiness_score_recovery_index", "INTEGER", "NULL", 5, 45},
    {"readiness_score_resting_heart_rate", "INTEGER", "NULL", 5, 45},
    {"readiness_score_sleep_balance", "INTEGER", "NULL", 5, 45},
    {"sleep_score", "INTEGER", "NULL", 5, 45},
    {"sleep_score_deep_sleep", "INTEGER", "NULL", 5, 45},
    {"sleep_score_efficiency", "INTEGER", "NULL", 5, 45},
    {"sleep_score_latency", "INTEGER", "NULL", 5, 45},
    {"sleep_score_rem_sleep", "INTEGER", "NULL", 5, 45},
    {"sleep_score_restfulness", "INTEGER", "NULL", 5, 45},
    {"sleep_score_timing", "INTEGER", "NULL", 5, 45},
    {"sleep_score_total_sleep", "INTEGER", "NULL", 5, 45},
    {"temperature_deviation", "REAL", "NULL", 5, 45},
    {"temperature_trend_deviation", "REAL", "NULL", 5, 45},
    {"readiness_score_delta", "INTEGER", "NULL", 5, 45},
    {"rem_sleep_duration", "INTEGER", "NOT NULL", 5, 45},
    {"restless_periods", "INTEGER", "NOT NULL", 5, 45},
    {"sleep_phase5_min", "TEXT", "NOT NULL", 5, 45},
    {"sleep_score_delta", "INTEGER", "NULL", 5, 45},
    {"time_in_bed", "INTEGER", "NOT NULL", 5, 45},
    {"total_sleep_duration", "INTEGER", "NOT NULL", 5, 45},
    {"type", "TEXT", "NOT NULL", 5, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 45},
};

constexpr HistoryConstraint ouraSleepsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn polarSleepsColumns[] = {
    {"date", "TEXT", "NOT NULL", 5, 45},
    {"start_time", "INTEGER", "NOT NULL", 5, 45},
    {"end_time", "INTEGER", "NOT NULL", 5, 45},
    {"device_id", "TEXT", "NOT NULL", 5, 45},
    {"continuity", "REAL", "NOT NULL", 5, 45},
    {"continuity_class", "INTEGER", "NOT NULL", 5, 45},
    {"light_sleep", "INTEGER", "NOT NULL", 5, 45},
    {"deep_sleep", "INTEGER", "NOT NULL", 5, 45},
    {"rem_sleep", "INTEGER", "NOT NULL", 5, 45},
    {"unrecognized_sleep", "INTEGER", "NOT NULL", 5, 45},
    {"sleep_score", "INTEGER", "NOT NULL", 5, 45},
    {"total_interruption_duration", "INTEGER", "NOT NULL", 5, 45},
    {"short_interruption_duration", "INTEGER", "NOT NULL", 5, 45},
    {"long_interruption_duration", "INTEGER", "NOT NULL", 5, 45},
    {"sleep_charde", "INTEGER", "NOT NULL", 5, 45},
    {"sleep_goal", "INTEGER", "NOT NULL", 5, 45},
    {"sleep_rating", "INTEGER", "NULL", 5, 45},
    {"sleep_cycles", "INTEGER", "NULL", 5, 45},
    {"group_duration_score", "REAL", "NULL", 5, 45},
    {"group_solidity_score", "REAL", "NULL", 5, 45},
    {"group_regeneration_score", "REAL", "NULL", 5, 45},
    {"hypnogram", "TEXT", "NULL", 5, 45},
    {"heart_rate_samples", "TEXT", "NULL", 5, 22},
    {"heart_rate_avg", "INTEGER", "NULL", 5, 45},
    {"heart_rate_min", "INTEGER", "NULL", 15, 45},
    {"heart_rate_max", "INTEGER", "NULL", 15, 45},
    {"beat_to_beat_avg", "INTEGER", "NULL", 5, 45},
    {"beat_to_beat_min", "INTEGER", "NULL", 15, 45},
    {"beat_to_beat_max", "INTEGER", "NULL", 15, 45},
    {"hrv_avg", "INTEGER", "NULL", 5, 45},
    {"hrv_min", "INTEGER", "NULL", 15, 45},
    {"hrv_max", "INTEGER", "NULL", 15, 45},
    {"breathing_rate_avg", "REAL", "NULL", 5, 45},
    {"breathing_rate_min", "REAL", "NULL", 15, 45},
    {"breathing_rate_max", "REAL", "NULL", 15, 45},
    {"nightly_recharge_status", "INTEGER", "NULL", 5, 45},
    {"ans_charge", "REAL", "NULL", 5, 45},
    {"ans_charge_status", "INTEGER", "NULL", 5, 45},
    {"hrv_samples", "TEXT", "NULL", 5, 22},
    {"breathing_samples", "TEXT", "NULL", 5, 22},
};

constexpr HistoryConstraint polarSleepsConstraints[] = {
    {"PRIMARY KEY(date)"},
};

constexpr HistoryColumn ouraActivitySummaryColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 45},
    {"sedentary_met_minutes", "INTEGER", "NOT NULL", 5, 45},
    {"resting_time", "INTEGER", "NOT NULL", 5, 45},
    {"non_wear_time", "INTEGER", "NOT NULL", 5, 45},
    {"meters_to_target", "INTEGER", "NOT NULL", 5, 45},
    {"medium_activity_time", "INTEGER", "NOT NULL", 5, 45},
    {"medium_activity_met_minutes", "INTEGER", "NOT NULL", 5, 45},
    {"high_activity_met_minutes", "INTEGER", "NOT NULL", 5, 45},
    {"high_activity_time", "INTEGER", "NOT NULL", 5, 45},
    {"low_activity_time", "INTEGER", "NOT NULL", 5, 45},
    {"low_activity_met_minutes", "INTEGER", "NOT NULL", 5, 45},
    {"inactivity_alerts", "INTEGER", "NOT NULL", 5, 45},
    {"equivalent_walking_distance_meters", "INTEGER", "NOT NULL", 5, 45},
    {"target_meters", "INTEGER", "NOT NULL", 5, 45},
    {"average_met_minutes", "REAL", "NOT NULL", 5, 45},
    {"score", "INTEGER", "NOT NULL", 5, 45},
    {"steps", "INTEGER", "NOT NULL", 5, 45},
    {"active_calories", "INTEGER", "NOT NULL", 5, 45},
    {"target_calories", "INTEGER", "NOT NULL", 5, 45},
    {"total_calories", "INTEGER", "NOT NULL", 5, 45},
    {"sedentary_time", "INTEGER", "NOT NULL", 5, 45},
    {"contribution_meet_daily_targets", "INTEGER", "NOT NULL", 5, 45},
    {"contribution_move_every_hour", "INTEGER", "NOT NULL", 5, 45},
    {"contribution_recovery_time", "INTEGER", "NOT NULL", 5, 45},
    {"contribution_stay_active", "INTEGER", "NOT NULL", 5, 45},
    {"contribution_training_frequency", "INTEGER", "NOT NULL", 5, 45},
    {"contribution_training_volume", "INTEGER", "NOT NULL", 5, 45},
    {"average_heart_rate", "INTEGER", "NULL", 16, 45},
    {"max_heart_rate", "INTEGER", "NULL", 16, 45},
    {"min_heart_rate", "INTEGER", "NULL", 16, 45},
    {"class5min", "TEXT", "NOT NULL", 5, 45},
    {"met_samples", "TEXT", "NOT NULL", 5, 45},
    {"met_sample_interval", "REAL", "NOT NULL", 5, 45},
    {"met_sample_time_stamp", "INTEGER", "NOT NULL", 5, 45},
    {"day", "INTEGER", "NOT NULL", 5, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 45},
};

constexpr HistoryConstraint ouraActivitySummaryConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn ouraStressEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 45},
    {"date", "INTEGER", "NOT NULL", 5, 45},
    {"stress_high", "REAL", "NOT NULL", 5, 45},
    {"recovery_high", "REAL", "NOT NULL", 5, 45},
    {"day_summary", "TEXT", "NOT NULL", 5, 45},
    {"contributor_sleep_recovery", "REAL", "NOT NULL", 5, 45},
    {"contributor_daytime_recovery", "REAL", "NOT NULL", 5, 45},
    {"stress", "REAL", "NOT NULL", 5, 45},
    {"level", "TEXT", "NOT NULL", 5, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 45},
};

constexpr HistoryConstraint ouraStressEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn ouraSensingEntitiesColumns[] = {
    {"date", "INTEGER", "NOT NULL", 5, 45},
    {"timestamp", "INTEGER", "NULL", 5, 45},
    {"cardiovascular_age", "REAL", "NULL", 5, 45},
    {"vo2_max", "REAL", "NULL", 5, 45},
    {"spo2_percentage", "REAL", "NULL", 5, 45},
    {"breathing_disturbance_index", "REAL", "NULL", 5, 45},
};

constexpr HistoryConstraint ouraSensingEntitiesConstraints[] = {
    {"PRIMARY KEY(timestamp)"},
};

constexpr HistoryColumn polarActivitySummaryColumns[] = {
    {"id", "INTEGER", "NOT NULL", 5, 45},
    {"date", "INTEGER", "NOT NULL", 5, 45},
    {"created", "INTEGER", "NOT NULL", 5, 45},
    {"calories", "INTEGER", "NOT NULL", 5, 45},
    {"active_calories", "INTEGER", "NOT NULL", 5, 45},
    {"duration", "TEXT", "NOT NULL", 5, 45},
    {"active_steps", "INTEGER", "NOT NULL", 5, 45},
    {"inactivity_alert_count", "INTEGER", "NULL", 14, 45},
    {"sedentary_time_seconds", "INTEGER", "NULL", 14, 45},
    {"non_wear_time_seconds", "INTEGER", "NULL", 14, 45},
    {"light_activity_time_seconds", "INTEGER", "NULL", 14, 45},
    {"moderate_activity_time_seconds", "INTEGER", "NULL", 14, 45},
    {"high_activity_time_seconds", "INTEGER", "NULL", 14, 45},
    {"average_met_minutes", "INTEGER", "NULL", 14, 45},
    {"equivalent_walking_distance_meters", "INTEGER", "NULL", 14, 45},
    {"average_heart_rate", "INTEGER", "NULL", 16, 45},
    {"max_heart_rate", "INTEGER", "NULL", 16, 45},
    {"min_heart_rate", "INTEGER", "NULL", 16, 45},
    {"step_samples", "TEXT", "NOT NULL", 5, 45},
    {"zone_samples", "TEXT", "NOT NULL", 5, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 45},
};

constexpr HistoryConstraint polarActivitySummaryConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn polarCardioLoadEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 45},
    {"date", "INTEGER", "NOT NULL", 5, 45},
    {"cardio_load_status", "TEXT", "NOT NULL", 5, 45},
    {"cardio_load", "REAL", "NOT NULL", 5, 45},
    {"strain", "REAL", "NOT NULL", 5, 45},
    {"tolerance", "REAL", "NOT NULL", 5, 45},
    {"cardio_load_ratio", "REAL", "NOT NULL", 5, 45},
    {"very_low_level", "REAL", "NOT NULL", 5, 45},
    {"low_level", "REAL", "NOT NULL", 5, 45},
    {"medium_level", "REAL", "NOT NULL", 5, 45},
    {"high_level", "REAL", "NOT NULL", 5, 45},
    {"very_high_level", "REAL", "NOT NULL", 5, 45},
    {"device_id", "INTEGER", "NULL REFERENCES devices(id)", 25, 45},
};

constexpr HistoryConstraint polarCardioLoadEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn polarSensingEntitiesColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 45},
    {"date", "INTEGER", "NOT NULL", 5, 45},
    {"source_device_id", "TEXT", "NULL", 5, 45},
    {"measurement_type", "TEXT", "NULL", 5, 45},
    {"sensor_location", "TEXT", "NULL", 5, 45},
    {"start_time", "INTEGER", "NULL", 5, 45},
    {"end_time", "INTEGER", "NULL", 5, 45},
    {"modified_time", "INTEGER", "NULL", 5, 45},
    {"temperature_celsius", "REAL", "NULL", 5, 45},
    {"recording_time_delta_milliseconds", "INTEGER", "NULL", 5, 45},
    {"sleep_time_skin_temperature_celsius", "REAL", "NULL", 5, 45},
    {"deviation_from_baseline_celsius", "REAL", "NULL", 5, 45},
    {"test_status", "TEXT", "NULL", 5, 45},
    {"blood_oxygen_percent", "INTEGER", "NULL", 5, 45},
    {"spo2_class", "TEXT", "NULL", 5, 45},
    {"spo2_value_deviation_from_baseline", "TEXT", "NULL", 5, 45},
    {"spo2_quality_average_percent", "INTEGER", "NULL", 5, 45},
    {"average_heart_rate_bpm", "INTEGER", "NULL", 5, 45},
    {"heart_rate_variability_ms", "INTEGER", "NULL", 5, 45},
    {"spo2_hrv_deviation_from_baseline", "TEXT", "NULL", 5, 45},
    {"altitude_meters", "INTEGER", "NULL", 5, 45},
};

constexpr HistoryConstraint polarSensingEntitiesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryTable kOuraPolarTables[] = {
    {"oura_sleeps", 5, 45, ouraSleepsColumns, ouraSleepsConstraints},
    {"polar_sleeps", 5, 45, polarSleepsColumns, polarSleepsConstraints},
    {"oura_activity_summary", 5, 45, ouraActivitySummaryColumns, ouraActivitySummaryConstraints},
    {"oura_stress_entities", 5, 45, ouraStressEntitiesColumns, ouraStressEntitiesConstraints},
    {"oura_sensing_entities", 5, 45, ouraSensingEntitiesColumns, ouraSensingEntitiesConstraints},
    {"polar_activity_summary", 5, 45, polarActivitySummaryColumns, polarActivitySummaryConstraints},
    {"polar_cardio_load_entities",
     5,
     45,
     polarCardioLoadEntitiesColumns,
     polarCardioLoadEntitiesConstraints},
    {"polar_sensing_entities", 5, 45, polarSensingEntitiesColumns, polarSensingEntitiesConstraints},
};
} // namespace

std::span<const HistoryTable> ouraPolarTables()
{
    return kOuraPolarTables;
}

} // namespace tavrolo::database::schema_history
