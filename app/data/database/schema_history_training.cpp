#include "data/database/schema_history.h"

// Training sessions, devices, best efforts, capacities, race results and zones.
// Each column with the schema versions that hold it; see schema_history.h.

namespace tavrolo::database::schema_history {

namespace {
constexpr HistoryColumn devicesColumns[] = {
    {"id", "INTEGER", "NOT NULL PRIMARY KEY AUTOINCREMENT", 5, 45},
    {"serial_number", "TEXT", "NOT NULL", 5, 45},
    {"manufacturer_id", "TEXT", "NULL", 25, 45},
    {"manufacturer", "TEXT", "NOT NULL", 5, 45},
    {"product", "TEXT", "NOT NULL", 5, 45},
    {"device_type", "TEXT", "NOT NULL", 5, 45},
};

constexpr HistoryColumn trainingSessionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 45},
    {"type", "TEXT", "NOT NULL", 5, 45},
    {"integration", "TEXT", "NOT NULL", 5, 45},
    {"day", "TEXT", "NULL", 24, 45},
    {"start_time", "INTEGER", "NULL", 5, 45},
    {"start_time_utc_offset", "INTEGER", "NULL", 5, 45},
    {"end_time", "INTEGER", "NULL", 5, 45},
    {"name", "TEXT", "NULL", 41, 45},
    {"notes", "TEXT", "NULL", 5, 45},
    {"trigger_method", "TEXT", "NULL", 5, 45},
    {"duration_seconds", "INTEGER", "NULL", 5, 45},
    {"calories_total", "INTEGER", "NULL", 5, 45},
    {"total_distance", "REAL", "NULL", 5, 45},
    {"pace_average", "REAL", "NULL", 5, 45},
    {"altitude_average", "REAL", "NULL", 5, 45},
    {"altitude_max", "REAL", "NULL", 5, 45},
    {"altitude_min", "REAL", "NULL", 5, 45},
    {"ascent_total", "REAL", "NULL", 5, 45},
    {"descent_total", "REAL", "NULL", 5, 45},
    {"cadence_average", "REAL", "NULL", 5, 45},
    {"cadence_max", "REAL", "NULL", 5, 45},
    {"speed_max", "REAL", "NULL", 5, 45},
    {"speed_avg", "REAL", "NULL", 5, 45},
    {"power_average", "REAL", "NULL", 5, 45},
    {"power_max", "REAL", "NULL", 5, 45},
    {"steps_total", "INTEGER", "NULL", 5, 45},
    {"strides_total", "INTEGER", "NULL", 33, 45},
    {"stride_length_average", "REAL", "NULL", 33, 45},
    {"hr_average", "INTEGER", "NULL", 5, 45},
    {"hr_max", "INTEGER", "NULL", 5, 45},
    {"device_id", "INTEGER", "NOT NULL REFERENCES devices(id)", 5, 45},
    {"polar_cardio_load", "REAL", "NULL", 5, 45},
    {"polar_muscle_load", "REAL", "NULL", 5, 45},
    {"polar_perceived_load", "REAL", "NULL", 5, 45},
    {"polar_rpe", "INTEGER", "NULL", 5, 45},
    {"polar_cardio_load_interpretation", "TEXT", "NULL", 5, 45},
    {"polar_muscle_load_interpretation", "TEXT", "NULL", 5, 45},
    {"polar_perceived_load_interpretation", "TEXT", "NULL", 5, 45},
    {"user_rpe", "TEXT", "NULL", 5, 45},
    {"exercise_load", "REAL", "NULL", 8, 45},
    {"primary_benefit", "TEXT", "NULL", 8, 45},
    {"anaerobic_training_effect", "REAL", "NULL", 8, 45},
    {"aerobic_training_effect", "REAL", "NULL", 8, 45},
    {"vo2_max", "REAL", "NULL", 28, 45},
    {"protein_percentage", "REAL", "NULL", 5, 45},
    {"fat_percentage", "REAL", "NULL", 5, 45},
    {"carbs_percentage", "REAL", "NULL", 5, 45},
    {"running_index", "INTEGER", "NULL", 5, 45},
    {"hr_pace_factor", "REAL", "NULL", 30, 45},
    {"hr_power_factor", "REAL", "NULL", 30, 45},
    {"decoupling", "REAL", "NULL", 30, 45},
    {"running_economy", "REAL", "NULL", 30, 45},
    {"hr_zone1", "INTEGER", "NULL", 5, 45},
    {"hr_zone2", "INTEGER", "NULL", 5, 45},
    {"hr_zone3", "INTEGER", "NULL", 5, 45},
    {"hr_zone4", "INTEGER", "NULL", 5, 45},
    {"hr_zone5", "INTEGER", "NULL", 5, 45},
    {"hr_zone6", "INTEGER", "NULL", 5, 45},
    {"hr_zone7", "INTEGER", "NULL", 5, 45},
    {"hr_zone8", "INTEGER", "NULL", 5, 45},
    {"zone_revision_id", "TEXT", "NULL REFERENCES zone_revisions(id)", 39, 45},
};

constexpr HistoryConstraint trainingSessionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn trainingSessionSessionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 45},
    {"session_id", "TEXT", "NOT NULL", 5, 45},
    {"type", "TEXT", "NOT NULL", 5, 45},
    {"start_time", "INTEGER", "NULL", 5, 45},
    {"end_time", "INTEGER", "NULL", 5, 45},
    {"notes", "TEXT", "NULL", 5, 45},
    {"trigger_method", "TEXT", "NULL", 5, 45},
    {"duration_seconds", "INTEGER", "NULL", 5, 45},
    {"calories_total", "INTEGER", "NULL", 5, 45},
    {"total_distance", "REAL", "NULL", 5, 45},
    {"pace_average", "REAL", "NULL", 5, 45},
    {"altitude_average", "REAL", "NULL", 5, 45},
    {"altitude_max", "REAL", "NULL", 5, 45},
    {"altitude_min", "REAL", "NULL", 5, 45},
    {"ascent_total", "REAL", "NULL", 5, 45},
    {"descent_total", "REAL", "NULL", 5, 45},
    {"cadence_average", "REAL", "NULL", 5, 45},
    {"cadence_max", "REAL", "NULL", 5, 45},
    {"speed_max", "REAL", "NULL", 5, 45},
    {"speed_avg", "REAL", "NULL", 5, 45},
    {"power_average", "REAL", "NULL", 5, 45},
    {"power_max", "REAL", "NULL", 5, 45},
    {"steps_total", "INTEGER", "NULL", 5, 45},
    {"strides_total", "INTEGER", "NULL", 33, 45},
    {"stride_length_average", "REAL", "NULL", 33, 45},
    {"hr_average", "INTEGER", "NULL", 5, 45},
    {"hr_max", "INTEGER", "NULL", 5, 45},
    {"exercise_load", "REAL", "NULL", 8, 45},
    {"primary_benefit", "TEXT", "NULL", 8, 45},
    {"anaerobic_training_effect", "REAL", "NULL", 8, 45},
    {"aerobic_training_effect", "REAL", "NULL", 8, 45},
    {"vo2_max", "REAL", "NULL", 28, 45},
};

constexpr HistoryConstraint trainingSessionSessionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn trainingSessionLapsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 45},
    {"session_id", "TEXT", "NOT NULL", 5, 45},
    {"sub_session_id", "TEXT", "NOT NULL", 5, 45},
    {"altitude_samples", "TEXT", "NULL", 5, 22},
    {"position_samples", "TEXT", "NULL", 5, 22},
    {"distance_samples", "TEXT", "NULL", 5, 22},
    {"speed_samples", "TEXT", "NULL", 5, 22},
    {"cadence_samples", "TEXT", "NULL", 5, 22},
    {"power_samples", "TEXT", "NULL", 5, 22},
    {"hr_samples", "TEXT", "NULL", 5, 22},
    {"rr_samples", "TEXT", "NULL", 12, 22},
    {"start_time", "INTEGER", "NULL", 5, 45},
    {"end_time", "INTEGER", "NULL", 5, 45},
    {"type", "TEXT", "NULL", 5, 45},
    {"notes", "TEXT", "NULL", 5, 45},
    {"trigger_method", "TEXT", "NULL", 5, 45},
    {"duration_seconds", "INTEGER", "NULL", 5, 45},
    {"calories_total", "INTEGER", "NULL", 5, 45},
    {"cadence_average", "REAL", "NULL", 5, 45},
    {"total_distance", "REAL", "NULL", 5, 45},
    {"pace_average", "REAL", "NULL", 5, 45},
    {"altitude_average", "REAL", "NULL", 5, 45},
    {"altitude_max", "REAL", "NULL", 5, 45},
    {"altitude_min", "REAL", "NULL", 5, 45},
    {"ascent_total", "REAL", "NULL", 5, 45},
    {"descent_total", "REAL", "NULL", 5, 45},
    {"cadence_max", "REAL", "NULL", 5, 45},
    {"speed_max", "REAL", "NULL", 5, 45},
    {"speed_avg", "REAL", "NULL", 5, 45},
    {"power_average", "REAL", "NULL", 5, 45},
    {"power_max", "REAL", "NULL", 5, 45},
    {"steps_total", "INTEGER", "NULL", 5, 45},
    {"strides_total", "INTEGER", "NULL", 33, 45},
    {"stride_length_average", "REAL", "NULL", 33, 45},
    {"hr_average", "INTEGER", "NULL", 5, 45},
    {"hr_max", "INTEGER", "NULL", 5, 45},
};

constexpr HistoryConstraint trainingSessionLapsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn trainingSessionDevicesColumns[] = {
    {"session_id", "TEXT", "NOT NULL REFERENCES training_sessions(id)ON DELETE CASCADE", 26, 45},
    {"device_id", "INTEGER", "NOT NULL REFERENCES devices(id)", 26, 45},
    {"device_role", "TEXT", "NOT NULL", 26, 45},
    {"source_device_name", "TEXT", "NULL", 26, 45},
    {"source_device_serial", "TEXT", "NULL", 26, 45},
};

constexpr HistoryConstraint trainingSessionDevicesConstraints[] = {
    {"PRIMARY KEY(session_id, device_id)"},
};

constexpr HistoryColumn powerBestEffortsColumns[] = {
    {"id", "TEXT", "NOT NULL", 34, 45},
    {"session_id", "TEXT", "NOT NULL REFERENCES training_sessions(id)ON DELETE CASCADE", 34, 45},
    {"sport_type", "TEXT", "NOT NULL", 34, 45},
    {"duration_seconds", "INTEGER", "NOT NULL", 34, 45},
    {"avg_power_w", "REAL", "NOT NULL", 34, 45},
    {"effort_start_at", "INTEGER", "NOT NULL", 34, 45},
    {"session_start_at", "INTEGER", "NOT NULL", 34, 45},
    {"created_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     34,
     45},
};

constexpr HistoryConstraint powerBestEffortsConstraints[] = {
    {"PRIMARY KEY(id)"},
    {"UNIQUE(session_id, sport_type, duration_seconds)"},
};

constexpr HistoryColumn capacityEstimatesColumns[] = {
    {"id", "TEXT", "NOT NULL", 36, 45},
    {"metric_type", "TEXT", "NOT NULL", 36, 45},
    {"value", "REAL", "NOT NULL", 36, 45},
    {"source", "TEXT", "NOT NULL", 36, 45},
    {"session_id", "TEXT", "NULL REFERENCES training_sessions(id) ON DELETE SET NULL", 36, 45},
    {"recorded_at", "INTEGER", "NOT NULL", 36, 45},
    {"created_at",
     "INTEGER",
     "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))",
     36,
     45},
};

constexpr HistoryConstraint capacityEstimatesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn raceResultsColumns[] = {
    {"id", "TEXT", "NOT NULL", 38, 45},
    {"name", "TEXT", "NULL", 38, 45},
    {"distance_meters", "REAL", "NOT NULL", 38, 45},
    {"time_seconds", "INTEGER", "NOT NULL", 38, 45},
    {"date", "INTEGER", "NOT NULL", 38, 45},
    {"overall_rank", "INTEGER", "NULL", 38, 45},
    {"age_group_rank", "INTEGER", "NULL", 38, 45},
    {"field_size", "INTEGER", "NULL", 38, 45},
    {"linked_session_id", "TEXT", "NULL", 38, 45},
    {"source", "INTEGER", "NOT NULL", 38, 45},
    {"created_at", "INTEGER", "NOT NULL", 38, 45},
};

constexpr HistoryConstraint raceResultsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn zoneRevisionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 39, 45},
    {"name", "TEXT", "NOT NULL", 39, 45},
    {"sport", "INTEGER", "NOT NULL", 39, 45},
    {"zone_type", "INTEGER", "NOT NULL", 39, 45},
    {"start_date", "INTEGER", "NOT NULL", 39, 45},
    {"end_date", "INTEGER", "NULL", 39, 45},
    {"created_at", "INTEGER", "NOT NULL", 39, 45},
    {"is_default", "INTEGER", "NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1))", 39, 45},
};

constexpr HistoryConstraint zoneRevisionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn zoneDefinitionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 39, 45},
    {"zone_revision_id", "TEXT", "NOT NULL REFERENCES zone_revisions(id)", 39, 45},
    {"zone_index", "INTEGER", "NOT NULL", 39, 45},
    {"name", "TEXT", "NOT NULL", 39, 45},
    {"intensity_level", "INTEGER", "NOT NULL", 39, 45},
    {"lower_bound", "REAL", "NOT NULL", 39, 45},
    {"upper_bound", "REAL", "NOT NULL", 39, 45},
    {"color", "INTEGER", "NULL", 39, 45},
};

constexpr HistoryConstraint zoneDefinitionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn capacityRevisionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 39, 45},
    {"zone_revision_id", "TEXT", "NOT NULL REFERENCES zone_revisions(id)", 39, 45},
    {"capacity_type", "INTEGER", "NOT NULL", 39, 45},
    {"value", "REAL", "NOT NULL", 39, 45},
    {"effective_date", "INTEGER", "NOT NULL", 39, 45},
};

constexpr HistoryConstraint capacityRevisionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryTable kTrainingTables[] = {
    {"devices", 5, 45, devicesColumns, std::span<const HistoryConstraint>{}},
    {"training_sessions", 5, 45, trainingSessionsColumns, trainingSessionsConstraints},
    {"training_session_sessions",
     5,
     45,
     trainingSessionSessionsColumns,
     trainingSessionSessionsConstraints},
    {"training_session_laps", 5, 45, trainingSessionLapsColumns, trainingSessionLapsConstraints},
    {"training_session_devices",
     26,
     45,
     trainingSessionDevicesColumns,
     trainingSessionDevicesConstraints},
    {"power_best_efforts", 34, 45, powerBestEffortsColumns, powerBestEffortsConstraints},
    {"capacity_estimates", 36, 45, capacityEstimatesColumns, capacityEstimatesConstraints},
    {"race_results", 38, 45, raceResultsColumns, raceResultsConstraints},
    {"zone_revisions", 39, 45, zoneRevisionsColumns, zoneRevisionsConstraints},
    {"zone_definitions", 39, 45, zoneDefinitionsColumns, zoneDefinitionsConstraints},
    {"capacity_revisions", 39, 45, capacityRevisionsColumns, capacityRevisionsConstraints},
};
} // namespace

std::span<const HistoryTable> trainingTables()
{
    return kTrainingTables;
}

} // namespace tavrolo::database::schema_history
