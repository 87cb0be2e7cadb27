#include "data/database/schema_history.h"

// Tags, templates, planning, routes, dashboards, custom metrics and settings.
// Each column with the schema versions that hold it; see schema_history.h.

namespace tavrolo::database::schema_history {

namespace {
constexpr HistoryColumn routesColumns[] = {
    {"id", "INTEGER", "NOT NULL PRIMARY KEY AUTOINCREMENT", 5, 11},
    {"name", "TEXT", "NOT NULL", 5, 11},
    {"time", "TEXT", "NOT NULL", 5, 11},
    {"type", "TEXT", "NOT NULL", 5, 11},
    {"track_points", "TEXT", "NOT NULL", 5, 11},
};

constexpr HistoryColumn tagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 45},
    {"abstract_tag_id", "TEXT", "NOT NULL", 5, 45},
    {"start_time", "INTEGER", "NOT NULL", 5, 45},
    {"end_time", "INTEGER", "NOT NULL", 5, 45},
    {"start_day", "INTEGER", "NOT NULL", 5, 45},
    {"end_day", "INTEGER", "NOT NULL", 5, 45},
    {"session_id", "TEXT", "NULL", 10, 45},
    {"comment", "TEXT", "NULL", 5, 45},
    {"integration", "TEXT", "NOT NULL", 5, 45},
};

constexpr HistoryConstraint tagsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn abstractTagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 45},
    {"tag_type_code", "TEXT", "NOT NULL", 5, 45},
    {"custom_name", "TEXT", "NULL", 5, 45},
    {"integration", "TEXT", "NOT NULL", 5, 45},
    {"color", "TEXT", "NOT NULL", 5, 45},
};

constexpr HistoryConstraint abstractTagsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn customMetricManualInputValuesColumns[] = {
    {"id", "TEXT", "NOT NULL", 11, 45},
    {"datetime", "INTEGER", "NOT NULL", 11, 45},
    {"metric_name", "TEXT", "NOT NULL", 11, 45},
    {"type", "TEXT", "NOT NULL", 11, 45},
    {"value", "TEXT", "NOT NULL", 11, 45},
    {"training_session_id", "TEXT", "NULL", 11, 45},
};

constexpr HistoryConstraint customMetricManualInputValuesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn sessionLinksColumns[] = {
    {"id", "TEXT", "NOT NULL", 18, 45},
    {"planned_session_id", "TEXT", "NOT NULL", 18, 45},
    {"training_session_id", "TEXT", "NOT NULL", 18, 45},
    {"link_type", "INTEGER", "NOT NULL", 18, 45},
    {"created_date", "INTEGER", "NOT NULL", 18, 45},
    {"notes", "TEXT", "NULL", 18, 45},
};

constexpr HistoryConstraint sessionLinksConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn templateTagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 19, 45},
    {"template_id", "TEXT", "NOT NULL", 19, 45},
    {"abstract_tag_id", "TEXT", "NOT NULL REFERENCES abstract_tags(id)", 19, 45},
    {"created_date", "INTEGER", "NOT NULL", 19, 45},
};

constexpr HistoryConstraint templateTagsConstraints[] = {
    {"PRIMARY KEY(id)"},
    {"UNIQUE(template_id, abstract_tag_id)", 42, 45},
};

constexpr HistoryColumn savedRoutesColumns[] = {
    {"id", "TEXT", "NOT NULL", 32, 45},
    {"name", "TEXT", "NOT NULL", 32, 45},
    {"sport_type", "TEXT", "NOT NULL", 32, 45},
    {"source_session_id", "TEXT", "NULL", 32, 45},
    {"route_hash", "TEXT", "NOT NULL", 32, 45},
    {"total_distance", "REAL", "NULL", 32, 45},
    {"elevation_gain", "REAL", "NULL", 32, 45},
    {"elevation_loss", "REAL", "NULL", 32, 45},
    {"start_lat", "REAL", "NULL", 32, 45},
    {"start_lon", "REAL", "NULL", 32, 45},
    {"end_lat", "REAL", "NULL", 32, 45},
    {"end_lon", "REAL", "NULL", 32, 45},
    {"garmin_course_id", "TEXT", "NULL", 32, 45},
    {"created_at", "INTEGER", "NOT NULL", 32, 45},
    {"updated_at", "INTEGER", "NOT NULL", 32, 45},
};

constexpr HistoryConstraint savedRoutesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn routeSectionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 32, 45},
    {"route_id", "TEXT", "NOT NULL REFERENCES saved_routes(id)", 32, 45},
    {"name", "TEXT", "NOT NULL", 32, 45},
    {"start_index", "INTEGER", "NOT NULL", 32, 45},
    {"end_index", "INTEGER", "NOT NULL", 32, 45},
    {"start_lat", "REAL", "NOT NULL", 32, 45},
    {"start_lon", "REAL", "NOT NULL", 32, 45},
    {"end_lat", "REAL", "NOT NULL", 32, 45},
    {"end_lon", "REAL", "NOT NULL", 32, 45},
    {"distance", "REAL", "NULL", 32, 45},
    {"elevation_gain", "REAL", "NULL", 32, 45},
    {"sort_order", "INTEGER", "NOT NULL DEFAULT 0", 32, 45},
    {"created_at", "INTEGER", "NOT NULL", 32, 45},
};

constexpr HistoryConstraint routeSectionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn sectionEffortsColumns[] = {
    {"id", "TEXT", "NOT NULL", 32, 45},
    {"section_id", "TEXT", "NOT NULL REFERENCES route_sections(id)", 32, 45},
    {"session_id", "TEXT", "NOT NULL", 32, 45},
    {"start_time", "INTEGER", "NULL", 32, 45},
    {"end_time", "INTEGER", "NULL", 32, 45},
    {"duration_seconds", "INTEGER", "NULL", 32, 45},
    {"pace_average", "REAL", "NULL", 32, 45},
    {"speed_average", "REAL", "NULL", 32, 45},
    {"hr_average", "INTEGER", "NULL", 32, 45},
    {"hr_max", "INTEGER", "NULL", 32, 45},
    {"power_average", "REAL", "NULL", 32, 45},
    {"cadence_average", "REAL", "NULL", 32, 45},
    {"is_personal_best",
     "INTEGER",
     "NOT NULL DEFAULT 0 CHECK (is_personal_best IN (0, 1))",
     32,
     45},
    {"pr_rank", "INTEGER", "NULL", 32, 45},
    {"created_at", "INTEGER", "NOT NULL", 32, 45},
};

constexpr HistoryConstraint sectionEffortsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn routeSessionMatchesColumns[] = {
    {"route_id", "TEXT", "NOT NULL REFERENCES saved_routes(id)", 32, 45},
    {"session_id", "TEXT", "NOT NULL", 32, 45},
    {"similarity_score", "REAL", "NULL", 32, 45},
    {"matched_at", "INTEGER", "NOT NULL", 32, 45},
};

constexpr HistoryConstraint routeSessionMatchesConstraints[] = {
    {"PRIMARY KEY(route_id, session_id)"},
};

constexpr HistoryColumn trainingSessionTemplatesColumns[] = {
    {"id", "TEXT", "NOT NULL", 42, 45},
    {"title", "TEXT", "NOT NULL", 42, 45},
    {"description", "TEXT", "NULL", 42, 45},
    {"workout_type", "TEXT", "NOT NULL", 42, 45},
    {"total_time_planned", "REAL", "NULL", 42, 45},
    {"distance_planned", "REAL", "NULL", 42, 45},
    {"tss_planned", "REAL", "NULL", 42, 45},
    {"if_planned", "REAL", "NULL", 42, 45},
    {"calories_planned", "REAL", "NULL", 42, 45},
    {"energy_planned", "REAL", "NULL", 42, 45},
    {"elevation_gain_planned", "REAL", "NULL", 42, 45},
    {"structure_json", "TEXT", "NOT NULL", 42, 45},
    {"structure_display_unit", "TEXT", "NOT NULL DEFAULT 'meter'", 42, 45},
    {"created_date", "INTEGER", "NOT NULL", 42, 45},
    {"modified_date", "INTEGER", "NULL", 42, 45},
    {"garmin_workout_id", "TEXT", "NULL", 42, 45},
    {"integration_source", "TEXT", "NULL", 42, 45},
    {"integration_external_id", "TEXT", "NULL", 42, 45},
    {"integration_json", "TEXT", "NULL", 42, 45},
    {"file_version", "TEXT", "NULL", 42, 45},
    {"updated_at", "INTEGER", "NULL", 42, 45},
    {"created_at", "INTEGER", "NULL", 42, 45},
};

constexpr HistoryConstraint trainingSessionTemplatesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn localStorageMigrationsColumns[] = {
    {"migration_key", "TEXT", "NOT NULL", 42, 45},
    {"completed_at", "INTEGER", "NOT NULL", 42, 45},
};

constexpr HistoryConstraint localStorageMigrationsConstraints[] = {
    {"PRIMARY KEY(migration_key)"},
};

constexpr HistoryColumn customMetricDefinitionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, 45},
    {"name", "TEXT", "NOT NULL", 43, 45},
    {"expression", "TEXT", "NOT NULL", 43, 45},
    {"filters_json", "TEXT", "NOT NULL", 43, 45},
    {"variables_json", "TEXT", "NULL", 43, 45},
    {"type", "TEXT", "NOT NULL", 43, 45},
    {"value_type", "TEXT", "NULL", 43, 45},
    {"script_id", "TEXT", "NULL", 43, 45},
    {"file_version", "TEXT", "NULL", 43, 45},
    {"updated_at", "INTEGER", "NULL", 43, 45},
    {"created_at", "INTEGER", "NULL", 43, 45},
};

constexpr HistoryConstraint customMetricDefinitionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn savedFiltersColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, 45},
    {"name", "TEXT", "NOT NULL", 43, 45},
    {"filters_json", "TEXT", "NOT NULL", 43, 45},
    {"file_version", "TEXT", "NULL", 43, 45},
    {"updated_at", "INTEGER", "NULL", 43, 45},
    {"created_at", "INTEGER", "NULL", 43, 45},
};

constexpr HistoryConstraint savedFiltersConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn plannedTrainingSessionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, 45},
    {"template_id", "TEXT", "NOT NULL", 43, 45},
    {"scheduled_date", "INTEGER", "NOT NULL", 43, 45},
    {"status", "TEXT", "NOT NULL DEFAULT 'scheduled'", 43, 45},
    {"notes", "TEXT", "NULL", 43, 45},
    {"completed_date", "INTEGER", "NULL", 43, 45},
    {"created_date", "INTEGER", "NOT NULL", 43, 45},
    {"modified_date", "INTEGER", "NULL", 43, 45},
    {"garmin_schedule_id", "TEXT", "NULL", 43, 45},
    {"integration_source", "TEXT", "NULL", 43, 45},
    {"integration_external_id", "TEXT", "NULL", 43, 45},
    {"integration_json", "TEXT", "NULL", 43, 45},
    {"training_block_id", "TEXT", "NULL", 43, 45},
    {"file_version", "TEXT", "NULL", 43, 45},
    {"updated_at", "INTEGER", "NULL", 43, 45},
    {"created_at", "INTEGER", "NULL", 43, 45},
};

constexpr HistoryConstraint plannedTrainingSessionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn plannedSessionTagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, 45},
    {"planned_session_id", "TEXT", "NOT NULL", 43, 45},
    {"abstract_tag_id", "TEXT", "NOT NULL REFERENCES abstract_tags(id)", 43, 45},
    {"created_date", "INTEGER", "NOT NULL", 43, 45},
};

constexpr HistoryConstraint plannedSessionTagsConstraints[] = {
    {"PRIMARY KEY(id)"},
    {"UNIQUE(planned_session_id, abstract_tag_id)"},
};

constexpr HistoryColumn dashboardsColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, 45},
    {"name", "TEXT", "NOT NULL", 44, 45},
    {"layout_type", "TEXT", "NOT NULL", 44, 45},
    {"widgets_json", "TEXT", "NOT NULL", 44, 45},
    {"is_public", "INTEGER", "NOT NULL DEFAULT 0 CHECK (is_public IN (0, 1))", 44, 45},
    {"file_version", "TEXT", "NULL", 44, 45},
    {"updated_at", "INTEGER", "NULL", 44, 45},
    {"created_at", "INTEGER", "NULL", 44, 45},
};

constexpr HistoryConstraint dashboardsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn savedMetricViewsColumns[] = {
    {"name", "TEXT", "NOT NULL", 44, 45},
    {"graphs_json", "TEXT", "NOT NULL", 44, 45},
    {"filters_json", "TEXT", "NOT NULL", 44, 45},
    {"time_range_json", "TEXT", "NULL", 44, 45},
    {"created_at", "INTEGER", "NOT NULL", 44, 45},
    {"updated_at", "INTEGER", "NOT NULL", 44, 45},
};

constexpr HistoryConstraint savedMetricViewsConstraints[] = {
    {"PRIMARY KEY(name)"},
};

constexpr HistoryColumn routePlansColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, 45},
    {"route_id", "TEXT", "NOT NULL", 44, 45},
    {"route_name", "TEXT", "NOT NULL", 44, 45},
    {"title", "TEXT", "NOT NULL", 44, 45},
    {"start_date", "INTEGER", "NOT NULL", 44, 45},
    {"duration_days", "INTEGER", "NOT NULL", 44, 45},
    {"sessions_per_day", "INTEGER", "NOT NULL", 44, 45},
    {"rest_day_every", "INTEGER", "NOT NULL", 44, 45},
    {"focus", "TEXT", "NOT NULL", 44, 45},
    {"created_at", "INTEGER", "NOT NULL", 44, 45},
    {"updated_at", "INTEGER", "NOT NULL", 44, 45},
};

constexpr HistoryConstraint routePlansConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn athleteSettingsColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, 45},
    {"heart_rate_zones_json", "TEXT", "NOT NULL", 44, 45},
    {"pace_zones_json", "TEXT", "NOT NULL", 44, 45},
    {"power_zones_json", "TEXT", "NOT NULL", 44, 45},
    {"max_heart_rate", "INTEGER", "NOT NULL", 44, 45},
    {"ftp", "INTEGER", "NOT NULL", 44, 45},
    {"weight_kg", "REAL", "NOT NULL", 44, 45},
    {"speed_unit", "TEXT", "NOT NULL", 44, 45},
    {"session_specific_heart_rate_zones_json", "TEXT", "NOT NULL", 44, 45},
    {"session_specific_pace_zones_json", "TEXT", "NOT NULL", 44, 45},
    {"session_specific_power_zones_json", "TEXT", "NOT NULL", 44, 45},
    {"onboarding_completed", "INTEGER", "NOT NULL CHECK (onboarding_completed IN (0, 1))", 44, 45},
    {"acute_load_metric", "TEXT", "NULL", 44, 45},
    {"chronic_load_metric", "TEXT", "NULL", 44, 45},
    {"ftpa", "INTEGER", "NULL", 44, 45},
    {"lthr", "INTEGER", "NULL", 44, 45},
    {"vo2max", "REAL", "NULL", 44, 45},
    {"gender", "TEXT", "NOT NULL", 44, 45},
    {"height_cm", "REAL", "NULL", 44, 45},
    {"resting_heart_rate", "INTEGER", "NULL", 44, 45},
    {"birth_year", "INTEGER", "NULL", 44, 45},
    {"file_version", "TEXT", "NULL", 44, 45},
    {"updated_at", "INTEGER", "NULL", 44, 45},
    {"created_at", "INTEGER", "NULL", 44, 45},
};

constexpr HistoryConstraint athleteSettingsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn planningSettingsColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, 45},
    {"garmin_export_enabled",
     "INTEGER",
     "NOT NULL CHECK (garmin_export_enabled IN (0, 1))",
     44,
     45},
    {"garmin_api_export_enabled",
     "INTEGER",
     "NOT NULL CHECK (garmin_api_export_enabled IN (0, 1))",
     44,
     45},
    {"intervals_planned_session_sync_enabled",
     "INTEGER",
     "NOT NULL CHECK (intervals_planned_session_sync_enabled IN (0, 1))",
     44,
     45},
    {"apple_watch_auto_export_enabled",
     "INTEGER",
     "NOT NULL CHECK (apple_watch_auto_export_enabled IN (0, 1))",
     44,
     45},
    {"updated_at", "INTEGER", "NULL", 44, 45},
    {"created_at", "INTEGER", "NULL", 44, 45},
};

constexpr HistoryConstraint planningSettingsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryTable kPlanningTables[] = {
    {"routes", 5, 11, routesColumns, std::span<const HistoryConstraint>{}},
    {"tags", 5, 45, tagsColumns, tagsConstraints},
    {"abstract_tags", 5, 45, abstractTagsColumns, abstractTagsConstraints},
    {"custom_metric_manual_input_values",
     11,
     45,
     customMetricManualInputValuesColumns,
     customMetricManualInputValuesConstraints},
    {"session_links", 18, 45, sessionLinksColumns, sessionLinksConstraints},
    {"template_tags", 19, 45, templateTagsColumns, templateTagsConstraints},
    {"saved_routes", 32, 45, savedRoutesColumns, savedRoutesConstraints},
    {"route_sections", 32, 45, routeSectionsColumns, routeSectionsConstraints},
    {"section_efforts", 32, 45, sectionEffortsColumns, sectionEffortsConstraints},
    {"route_session_matches", 32, 45, routeSessionMatchesColumns, routeSessionMatchesConstraints},
    {"training_session_templates",
     42,
     45,
     trainingSessionTemplatesColumns,
     trainingSessionTemplatesConstraints},
    {"local_storage_migrations",
     42,
     45,
     localStorageMigrationsColumns,
     localStorageMigrationsConstraints},
    {"custom_metric_definitions",
     43,
     45,
     customMetricDefinitionsColumns,
     customMetricDefinitionsConstraints},
    {"saved_filters", 43, 45, savedFiltersColumns, savedFiltersConstraints},
    {"planned_training_sessions",
     43,
     45,
     plannedTrainingSessionsColumns,
     plannedTrainingSessionsConstraints},
    {"planned_session_tags", 43, 45, plannedSessionTagsColumns, plannedSessionTagsConstraints},
    {"dashboards", 44, 45, dashboardsColumns, dashboardsConstraints},
    {"saved_metric_views", 44, 45, savedMetricViewsColumns, savedMetricViewsConstraints},
    {"route_plans", 44, 45, routePlansColumns, routePlansConstraints},
    {"athlete_settings", 44, 45, athleteSettingsColumns, athleteSettingsConstraints},
    {"planning_settings", 44, 45, planningSettingsColumns, planningSettingsConstraints},
};
} // namespace

std::span<const HistoryTable> planningTables()
{
    return kPlanningTables;
}

} // namespace tavrolo::database::schema_history
