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
    {"id", "TEXT", "NOT NULL", 5, 44},
    {"abstract_tag_id", "TEXT", "NOT NULL", 5, 44},
    {"start_time", "INTEGER", "NOT NULL", 5, 44},
    {"end_time", "INTEGER", "NOT NULL", 5, 44},
    {"start_day", "INTEGER", "NOT NULL", 5, 44},
    {"end_day", "INTEGER", "NOT NULL", 5, 44},
    {"session_id", "TEXT", "NULL", 10, 44},
    {"comment", "TEXT", "NULL", 5, 44},
    {"integration", "TEXT", "NOT NULL", 5, 44},
};

constexpr HistoryConstraint tagsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn abstractTagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, 44},
    {"tag_type_code", "TEXT", "NOT NULL", 5, 44},
    {"custom_name", "TEXT", "NULL", 5, 44},
    {"integration", "TEXT", "NOT NULL", 5, 44},
    {"color", "TEXT", "NOT NULL", 5, 44},
};

constexpr HistoryConstraint abstractTagsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn customMetricManualInputValuesColumns[] = {
    {"id", "TEXT", "NOT NULL", 11, 44},
    {"datetime", "INTEGER", "NOT NULL", 11, 44},
    {"metric_name", "TEXT", "NOT NULL", 11, 44},
    {"type", "TEXT", "NOT NULL", 11, 44},
    {"value", "TEXT", "NOT NULL", 11, 44},
    {"training_session_id", "TEXT", "NULL", 11, 44},
};

constexpr HistoryConstraint customMetricManualInputValuesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn sessionLinksColumns[] = {
    {"id", "TEXT", "NOT NULL", 18, 44},
    {"planned_session_id", "TEXT", "NOT NULL", 18, 44},
    {"training_session_id", "TEXT", "NOT NULL", 18, 44},
    {"link_type", "INTEGER", "NOT NULL", 18, 44},
    {"created_date", "INTEGER", "NOT NULL", 18, 44},
    {"notes", "TEXT", "NULL", 18, 44},
};

constexpr HistoryConstraint sessionLinksConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn templateTagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 19, 44},
    {"template_id", "TEXT", "NOT NULL", 19, 44},
    {"abstract_tag_id", "TEXT", "NOT NULL REFERENCES abstract_tags(id)", 19, 44},
    {"created_date", "INTEGER", "NOT NULL", 19, 44},
};

constexpr HistoryConstraint templateTagsConstraints[] = {
    {"PRIMARY KEY(id)"},
    {"UNIQUE(template_id, abstract_tag_id)", 42, 44},
};

constexpr HistoryColumn savedRoutesColumns[] = {
    {"id", "TEXT", "NOT NULL", 32, 44},
    {"name", "TEXT", "NOT NULL", 32, 44},
    {"sport_type", "TEXT", "NOT NULL", 32, 44},
    {"source_session_id", "TEXT", "NULL", 32, 44},
    {"route_hash", "TEXT", "NOT NULL", 32, 44},
    {"total_distance", "REAL", "NULL", 32, 44},
    {"elevation_gain", "REAL", "NULL", 32, 44},
    {"elevation_loss", "REAL", "NULL", 32, 44},
    {"start_lat", "REAL", "NULL", 32, 44},
    {"start_lon", "REAL", "NULL", 32, 44},
    {"end_lat", "REAL", "NULL", 32, 44},
    {"end_lon", "REAL", "NULL", 32, 44},
    {"garmin_course_id", "TEXT", "NULL", 32, 44},
    {"created_at", "INTEGER", "NOT NULL", 32, 44},
    {"updated_at", "INTEGER", "NOT NULL", 32, 44},
};

constexpr HistoryConstraint savedRoutesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn routeSectionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 32, 44},
    {"route_id", "TEXT", "NOT NULL REFERENCES saved_routes(id)", 32, 44},
    {"name", "TEXT", "NOT NULL", 32, 44},
    {"start_index", "INTEGER", "NOT NULL", 32, 44},
    {"end_index", "INTEGER", "NOT NULL", 32, 44},
    {"start_lat", "REAL", "NOT NULL", 32, 44},
    {"start_lon", "REAL", "NOT NULL", 32, 44},
    {"end_lat", "REAL", "NOT NULL", 32, 44},
    {"end_lon", "REAL", "NOT NULL", 32, 44},
    {"distance", "REAL", "NULL", 32, 44},
    {"elevation_gain", "REAL", "NULL", 32, 44},
    {"sort_order", "INTEGER", "NOT NULL DEFAULT 0", 32, 44},
    {"created_at", "INTEGER", "NOT NULL", 32, 44},
};

constexpr HistoryConstraint routeSectionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn sectionEffortsColumns[] = {
    {"id", "TEXT", "NOT NULL", 32, 44},
    {"section_id", "TEXT", "NOT NULL REFERENCES route_sections(id)", 32, 44},
    {"session_id", "TEXT", "NOT NULL", 32, 44},
    {"start_time", "INTEGER", "NULL", 32, 44},
    {"end_time", "INTEGER", "NULL", 32, 44},
    {"duration_seconds", "INTEGER", "NULL", 32, 44},
    {"pace_average", "REAL", "NULL", 32, 44},
    {"speed_average", "REAL", "NULL", 32, 44},
    {"hr_average", "INTEGER", "NULL", 32, 44},
    {"hr_max", "INTEGER", "NULL", 32, 44},
    {"power_average", "REAL", "NULL", 32, 44},
    {"cadence_average", "REAL", "NULL", 32, 44},
    {"is_personal_best",
     "INTEGER",
     "NOT NULL DEFAULT 0 CHECK (is_personal_best IN (0, 1))",
     32,
     44},
    {"pr_rank", "INTEGER", "NULL", 32, 44},
    {"created_at", "INTEGER", "NOT NULL", 32, 44},
};

constexpr HistoryConstraint sectionEffortsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn routeSessionMatchesColumns[] = {
    {"route_id", "TEXT", "NOT NULL REFERENCES saved_routes(id)", 32, 44},
    {"session_id", "TEXT", "NOT NULL", 32, 44},
    {"similarity_score", "REAL", "NULL", 32, 44},
    {"matched_at", "INTEGER", "NOT NULL", 32, 44},
};

constexpr HistoryConstraint routeSessionMatchesConstraints[] = {
    {"PRIMARY KEY(route_id, session_id)"},
};

constexpr HistoryColumn trainingSessionTemplatesColumns[] = {
    {"id", "TEXT", "NOT NULL", 42, 44},
    {"title", "TEXT", "NOT NULL", 42, 44},
    {"description", "TEXT", "NULL", 42, 44},
    {"workout_type", "TEXT", "NOT NULL", 42, 44},
    {"total_time_planned", "REAL", "NULL", 42, 44},
    {"distance_planned", "REAL", "NULL", 42, 44},
    {"tss_planned", "REAL", "NULL", 42, 44},
    {"if_planned", "REAL", "NULL", 42, 44},
    {"calories_planned", "REAL", "NULL", 42, 44},
    {"energy_planned", "REAL", "NULL", 42, 44},
    {"elevation_gain_planned", "REAL", "NULL", 42, 44},
    {"structure_json", "TEXT", "NOT NULL", 42, 44},
    {"structure_display_unit", "TEXT", "NOT NULL DEFAULT 'meter'", 42, 44},
    {"created_date", "INTEGER", "NOT NULL", 42, 44},
    {"modified_date", "INTEGER", "NULL", 42, 44},
    {"garmin_workout_id", "TEXT", "NULL", 42, 44},
    {"integration_source", "TEXT", "NULL", 42, 44},
    {"integration_external_id", "TEXT", "NULL", 42, 44},
    {"integration_json", "TEXT", "NULL", 42, 44},
    {"file_version", "TEXT", "NULL", 42, 44},
    {"updated_at", "INTEGER", "NULL", 42, 44},
    {"created_at", "INTEGER", "NULL", 42, 44},
};

constexpr HistoryConstraint trainingSessionTemplatesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn localStorageMigrationsColumns[] = {
    {"migration_key", "TEXT", "NOT NULL", 42, 44},
    {"completed_at", "INTEGER", "NOT NULL", 42, 44},
};

constexpr HistoryConstraint localStorageMigrationsConstraints[] = {
    {"PRIMARY KEY(migration_key)"},
};

constexpr HistoryColumn customMetricDefinitionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, 44},
    {"name", "TEXT", "NOT NULL", 43, 44},
    {"expression", "TEXT", "NOT NULL", 43, 44},
    {"filters_json", "TEXT", "NOT NULL", 43, 44},
    {"variables_json", "TEXT", "NULL", 43, 44},
    {"type", "TEXT", "NOT NULL", 43, 44},
    {"value_type", "TEXT", "NULL", 43, 44},
    {"script_id", "TEXT", "NULL", 43, 44},
    {"file_version", "TEXT", "NULL", 43, 44},
    {"updated_at", "INTEGER", "NULL", 43, 44},
    {"created_at", "INTEGER", "NULL", 43, 44},
};

constexpr HistoryConstraint customMetricDefinitionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn savedFiltersColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, 44},
    {"name", "TEXT", "NOT NULL", 43, 44},
    {"filters_json", "TEXT", "NOT NULL", 43, 44},
    {"file_version", "TEXT", "NULL", 43, 44},
    {"updated_at", "INTEGER", "NULL", 43, 44},
    {"created_at", "INTEGER", "NULL", 43, 44},
};

constexpr HistoryConstraint savedFiltersConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn plannedTrainingSessionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, 44},
    {"template_id", "TEXT", "NOT NULL", 43, 44},
    {"scheduled_date", "INTEGER", "NOT NULL", 43, 44},
    {"status", "TEXT", "NOT NULL DEFAULT 'scheduled'", 43, 44},
    {"notes", "TEXT", "NULL", 43, 44},
    {"completed_date", "INTEGER", "NULL", 43, 44},
    {"created_date", "INTEGER", "NOT NULL", 43, 44},
    {"modified_date", "INTEGER", "NULL", 43, 44},
    {"garmin_schedule_id", "TEXT", "NULL", 43, 44},
    {"integration_source", "TEXT", "NULL", 43, 44},
    {"integration_external_id", "TEXT", "NULL", 43, 44},
    {"integration_json", "TEXT", "NULL", 43, 44},
    {"training_block_id", "TEXT", "NULL", 43, 44},
    {"file_version", "TEXT", "NULL", 43, 44},
    {"updated_at", "INTEGER", "NULL", 43, 44},
    {"created_at", "INTEGER", "NULL", 43, 44},
};

constexpr HistoryConstraint plannedTrainingSessionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn plannedSessionTagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, 44},
    {"planned_session_id", "TEXT", "NOT NULL", 43, 44},
    {"abstract_tag_id", "TEXT", "NOT NULL REFERENCES abstract_tags(id)", 43, 44},
    {"created_date", "INTEGER", "NOT NULL", 43, 44},
};

constexpr HistoryConstraint plannedSessionTagsConstraints[] = {
    {"PRIMARY KEY(id)"},
    {"UNIQUE(planned_session_id, abstract_tag_id)"},
};

constexpr HistoryColumn dashboardsColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, 44},
    {"name", "TEXT", "NOT NULL", 44, 44},
    {"layout_type", "TEXT", "NOT NULL", 44, 44},
    {"widgets_json", "TEXT", "NOT NULL", 44, 44},
    {"is_public", "INTEGER", "NOT NULL DEFAULT 0 CHECK (is_public IN (0, 1))", 44, 44},
    {"file_version", "TEXT", "NULL", 44, 44},
    {"updated_at", "INTEGER", "NULL", 44, 44},
    {"created_at", "INTEGER", "NULL", 44, 44},
};

constexpr HistoryConstraint dashboardsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn savedMetricViewsColumns[] = {
    {"name", "TEXT", "NOT NULL", 44, 44},
    {"graphs_json", "TEXT", "NOT NULL", 44, 44},
    {"filters_json", "TEXT", "NOT NULL", 44, 44},
    {"time_range_json", "TEXT", "NULL", 44, 44},
    {"created_at", "INTEGER", "NOT NULL", 44, 44},
    {"updated_at", "INTEGER", "NOT NULL", 44, 44},
};

constexpr HistoryConstraint savedMetricViewsConstraints[] = {
    {"PRIMARY KEY(name)"},
};

constexpr HistoryColumn routePlansColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, 44},
    {"route_id", "TEXT", "NOT NULL", 44, 44},
    {"route_name", "TEXT", "NOT NULL", 44, 44},
    {"title", "TEXT", "NOT NULL", 44, 44},
    {"start_date", "INTEGER", "NOT NULL", 44, 44},
    {"duration_days", "INTEGER", "NOT NULL", 44, 44},
    {"sessions_per_day", "INTEGER", "NOT NULL", 44, 44},
    {"rest_day_every", "INTEGER", "NOT NULL", 44, 44},
    {"focus", "TEXT", "NOT NULL", 44, 44},
    {"created_at", "INTEGER", "NOT NULL", 44, 44},
    {"updated_at", "INTEGER", "NOT NULL", 44, 44},
};

constexpr HistoryConstraint routePlansConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn athleteSettingsColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, 44},
    {"heart_rate_zones_json", "TEXT", "NOT NULL", 44, 44},
    {"pace_zones_json", "TEXT", "NOT NULL", 44, 44},
    {"power_zones_json", "TEXT", "NOT NULL", 44, 44},
    {"max_heart_rate", "INTEGER", "NOT NULL", 44, 44},
    {"ftp", "INTEGER", "NOT NULL", 44, 44},
    {"weight_kg", "REAL", "NOT NULL", 44, 44},
    {"speed_unit", "TEXT", "NOT NULL", 44, 44},
    {"session_specific_heart_rate_zones_json", "TEXT", "NOT NULL", 44, 44},
    {"session_specific_pace_zones_json", "TEXT", "NOT NULL", 44, 44},
    {"session_specific_power_zones_json", "TEXT", "NOT NULL", 44, 44},
    {"onboarding_completed", "INTEGER", "NOT NULL CHECK (onboarding_completed IN (0, 1))", 44, 44},
    {"acute_load_metric", "TEXT", "NULL", 44, 44},
    {"chronic_load_metric", "TEXT", "NULL", 44, 44},
    {"ftpa", "INTEGER", "NULL", 44, 44},
    {"lthr", "INTEGER", "NULL", 44, 44},
    {"vo2max", "REAL", "NULL", 44, 44},
    {"gender", "TEXT", "NOT NULL", 44, 44},
    {"height_cm", "REAL", "NULL", 44, 44},
    {"resting_heart_rate", "INTEGER", "NULL", 44, 44},
    {"birth_year", "INTEGER", "NULL", 44, 44},
    {"file_version", "TEXT", "NULL", 44, 44},
    {"updated_at", "INTEGER", "NULL", 44, 44},
    {"created_at", "INTEGER", "NULL", 44, 44},
};

constexpr HistoryConstraint athleteSettingsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn planningSettingsColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, 44},
    {"garmin_export_enabled",
     "INTEGER",
     "NOT NULL CHECK (garmin_export_enabled IN (0, 1))",
     44,
     44},
    {"garmin_api_export_enabled",
     "INTEGER",
     "NOT NULL CHECK (garmin_api_export_enabled IN (0, 1))",
     44,
     44},
    {"intervals_planned_session_sync_enabled",
     "INTEGER",
     "NOT NULL CHECK (intervals_planned_session_sync_enabled IN (0, 1))",
     44,
     44},
    {"apple_watch_auto_export_enabled",
     "INTEGER",
     "NOT NULL CHECK (apple_watch_auto_export_enabled IN (0, 1))",
     44,
     44},
    {"updated_at", "INTEGER", "NULL", 44, 44},
    {"created_at", "INTEGER", "NULL", 44, 44},
};

constexpr HistoryConstraint planningSettingsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryTable kPlanningTables[] = {
    {"routes", 5, 11, routesColumns, std::span<const HistoryConstraint>{}},
    {"tags", 5, 44, tagsColumns, tagsConstraints},
    {"abstract_tags", 5, 44, abstractTagsColumns, abstractTagsConstraints},
    {"custom_metric_manual_input_values",
     11,
     44,
     customMetricManualInputValuesColumns,
     customMetricManualInputValuesConstraints},
    {"session_links", 18, 44, sessionLinksColumns, sessionLinksConstraints},
    {"template_tags", 19, 44, templateTagsColumns, templateTagsConstraints},
    {"saved_routes", 32, 44, savedRoutesColumns, savedRoutesConstraints},
    {"route_sections", 32, 44, routeSectionsColumns, routeSectionsConstraints},
    {"section_efforts", 32, 44, sectionEffortsColumns, sectionEffortsConstraints},
    {"route_session_matches", 32, 44, routeSessionMatchesColumns, routeSessionMatchesConstraints},
    {"training_session_templates",
     42,
     44,
     trainingSessionTemplatesColumns,
     trainingSessionTemplatesConstraints},
    {"local_storage_migrations",
     42,
     44,
     localStorageMigrationsColumns,
     localStorageMigrationsConstraints},
    {"custom_metric_definitions",
     43,
     44,
     customMetricDefinitionsColumns,
     customMetricDefinitionsConstraints},
    {"saved_filters", 43, 44, savedFiltersColumns, savedFiltersConstraints},
    {"planned_training_sessions",
     43,
     44,
     plannedTrainingSessionsColumns,
     plannedTrainingSessionsConstraints},
    {"planned_session_tags", 43, 44, plannedSessionTagsColumns, plannedSessionTagsConstraints},
    {"dashboards", 44, 44, dashboardsColumns, dashboardsConstraints},
    {"saved_metric_views", 44, 44, savedMetricViewsColumns, savedMetricViewsConstraints},
    {"route_plans", 44, 44, routePlansColumns, routePlansConstraints},
    {"athlete_settings", 44, 44, athleteSettingsColumns, athleteSettingsConstraints},
    {"planning_settings", 44, 44, planningSettingsColumns, planningSettingsConstraints},
};
} // namespace

std::span<const HistoryTable> planningTables()
{
    return kPlanningTables;
}

} // namespace tavrolo::database::schema_history
