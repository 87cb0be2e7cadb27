/*
 * Holds, as constant data, the layouts of 21 tables for tags, plans, routes, dashboards, metrics
 * and settings, and hands them out through planningTables(). Column arrays and constraint arrays
 * come first, then one array joins them to table names and version ranges. That last array runs in
 * order of starting version, from 5 to 44, and places a referenced table before the tables that
 * point to it. The data is fixed at compile time, and no code here touches a database.
 */
#include "data/database/schema_history.h"

// Tags, templates, planning, routes, dashboards, custom metrics and settings.
// Each column with the schema versions that hold it; see schema_history.h.

namespace tavrolo::database::schema_history {

namespace {
// The key is written inside the id column because SQLite accepts AUTOINCREMENT only directly after
// an inline INTEGER PRIMARY KEY. A PRIMARY KEY(id) row in a constraints array would declare the
// key twice, so this table has none. Each column closes at 11 together with the table.
constexpr HistoryColumn routesColumns[] = {
    {"id", "INTEGER", "NOT NULL PRIMARY KEY AUTOINCREMENT", 5, 11},
    {"name", "TEXT", "NOT NULL", 5, 11},
    {"time", "TEXT", "NOT NULL", 5, 11},
    {"type", "TEXT", "NOT NULL", 5, 11},
    {"track_points", "TEXT", "NOT NULL", 5, 11},
};

// Only session_id came later, at version 10, and it is nullable, so a tag need not belong to a
// session and older rows stay valid. The abstract_tag_id has no REFERENCES clause here, while
// template_tags and planned_session_tags declare one, so the database accepts a tag whose abstract
// tag does not exist.
constexpr HistoryColumn tagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, stillHeld},
    {"abstract_tag_id", "TEXT", "NOT NULL", 5, stillHeld},
    {"start_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"end_time", "INTEGER", "NOT NULL", 5, stillHeld},
    {"start_day", "INTEGER", "NOT NULL", 5, stillHeld},
    {"end_day", "INTEGER", "NOT NULL", 5, stillHeld},
    {"session_id", "TEXT", "NULL", 10, stillHeld},
    {"comment", "TEXT", "NULL", 5, stillHeld},
    {"integration", "TEXT", "NOT NULL", 5, stillHeld},
};

constexpr HistoryConstraint tagsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// This table is the target of foreign keys in template_tags and planned_session_tags. With foreign
// keys on, an abstract tag still used by either can't be deleted, since those clauses name no ON
// DELETE action.
constexpr HistoryColumn abstractTagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 5, stillHeld},
    {"tag_type_code", "TEXT", "NOT NULL", 5, stillHeld},
    {"custom_name", "TEXT", "NULL", 5, stillHeld},
    {"integration", "TEXT", "NOT NULL", 5, stillHeld},
    {"color", "TEXT", "NOT NULL", 5, stillHeld},
};

constexpr HistoryConstraint abstractTagsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// The value is stored as TEXT whatever the type column says, so a reader has to convert it. A NULL
// training_session_id lets a value stand on its own, tied only to its datetime.
constexpr HistoryColumn customMetricManualInputValuesColumns[] = {
    {"id", "TEXT", "NOT NULL", 11, stillHeld},
    {"datetime", "INTEGER", "NOT NULL", 11, stillHeld},
    {"metric_name", "TEXT", "NOT NULL", 11, stillHeld},
    {"type", "TEXT", "NOT NULL", 11, stillHeld},
    {"value", "TEXT", "NOT NULL", 11, stillHeld},
    {"training_session_id", "TEXT", "NULL", 11, stillHeld},
};

constexpr HistoryConstraint customMetricManualInputValuesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Links exist from version 18, but planned_training_sessions starts at 43. In the layouts between,
// no table in this group holds the planned side, and planned_session_id carries no REFERENCES
// clause at any version.
constexpr HistoryColumn sessionLinksColumns[] = {
    {"id", "TEXT", "NOT NULL", 18, stillHeld},
    {"planned_session_id", "TEXT", "NOT NULL", 18, stillHeld},
    {"training_session_id", "TEXT", "NOT NULL", 18, stillHeld},
    {"link_type", "INTEGER", "NOT NULL", 18, stillHeld},
    {"created_date", "INTEGER", "NOT NULL", 18, stillHeld},
    {"notes", "TEXT", "NULL", 18, stillHeld},
};

// Only id is unique. The same planned and training session may be linked more than once as far as
// the database is concerned.
constexpr HistoryConstraint sessionLinksConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// The table starts at 19, well before training_session_templates at 42, and template_id has no
// REFERENCES clause. Only the tag side is a declared foreign key.
constexpr HistoryColumn templateTagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 19, stillHeld},
    {"template_id", "TEXT", "NOT NULL", 19, stillHeld},
    {"abstract_tag_id", "TEXT", "NOT NULL REFERENCES abstract_tags(id)", 19, stillHeld},
    {"created_date", "INTEGER", "NOT NULL", 19, stillHeld},
};

// The pair rule has its own range: layouts 19 to 41 accept the same tag twice on one template, and
// from 42 the second row is rejected. SQLite can't add such a constraint with ALTER TABLE, so the
// table has to be rebuilt, and copying rows into the new one fails if duplicate pairs remain.
constexpr HistoryConstraint templateTagsConstraints[] = {
    {"PRIMARY KEY(id)"},
    {"UNIQUE(template_id, abstract_tag_id)", 42, stillHeld},
};

// Starts at 32, long after the older routes table closed at 11, so the layouts between have
// neither. The route_hash is required but not unique, so two saved routes may share one. Distances
// and end points are nullable, so a route can be stored without them.
constexpr HistoryColumn savedRoutesColumns[] = {
    {"id", "TEXT", "NOT NULL", 32, stillHeld},
    {"name", "TEXT", "NOT NULL", 32, stillHeld},
    {"sport_type", "TEXT", "NOT NULL", 32, stillHeld},
    {"source_session_id", "TEXT", "NULL", 32, stillHeld},
    {"route_hash", "TEXT", "NOT NULL", 32, stillHeld},
    {"total_distance", "REAL", "NULL", 32, stillHeld},
    {"elevation_gain", "REAL", "NULL", 32, stillHeld},
    {"elevation_loss", "REAL", "NULL", 32, stillHeld},
    {"start_lat", "REAL", "NULL", 32, stillHeld},
    {"start_lon", "REAL", "NULL", 32, stillHeld},
    {"end_lat", "REAL", "NULL", 32, stillHeld},
    {"end_lon", "REAL", "NULL", 32, stillHeld},
    {"garmin_course_id", "TEXT", "NULL", 32, stillHeld},
    {"created_at", "INTEGER", "NOT NULL", 32, stillHeld},
    {"updated_at", "INTEGER", "NOT NULL", 32, stillHeld},
};

constexpr HistoryConstraint savedRoutesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// A section must name a saved route and, unlike the route itself, must have all four coordinates.
// Leaving out sort_order gives 0, so sections inserted that way tie, and their order is then not
// defined by this column.
constexpr HistoryColumn routeSectionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 32, stillHeld},
    {"route_id", "TEXT", "NOT NULL REFERENCES saved_routes(id)", 32, stillHeld},
    {"name", "TEXT", "NOT NULL", 32, stillHeld},
    {"start_index", "INTEGER", "NOT NULL", 32, stillHeld},
    {"end_index", "INTEGER", "NOT NULL", 32, stillHeld},
    {"start_lat", "REAL", "NOT NULL", 32, stillHeld},
    {"start_lon", "REAL", "NOT NULL", 32, stillHeld},
    {"end_lat", "REAL", "NOT NULL", 32, stillHeld},
    {"end_lon", "REAL", "NOT NULL", 32, stillHeld},
    {"distance", "REAL", "NULL", 32, stillHeld},
    {"elevation_gain", "REAL", "NULL", 32, stillHeld},
    {"sort_order", "INTEGER", "NOT NULL DEFAULT 0", 32, stillHeld},
    {"created_at", "INTEGER", "NOT NULL", 32, stillHeld},
};

constexpr HistoryConstraint routeSectionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Last link of a chain from saved_routes through route_sections. With foreign keys on, rows go in
// from route to section to effort and come out in reverse, because no ON DELETE action is set. The
// is_personal_best flag defaults to 0 and can only be 0 or 1, but nothing stops several efforts of
// one section from having it set.
constexpr HistoryColumn sectionEffortsColumns[] = {
    {"id", "TEXT", "NOT NULL", 32, stillHeld},
    {"section_id", "TEXT", "NOT NULL REFERENCES route_sections(id)", 32, stillHeld},
    {"session_id", "TEXT", "NOT NULL", 32, stillHeld},
    {"start_time", "INTEGER", "NULL", 32, stillHeld},
    {"end_time", "INTEGER", "NULL", 32, stillHeld},
    {"duration_seconds", "INTEGER", "NULL", 32, stillHeld},
    {"pace_average", "REAL", "NULL", 32, stillHeld},
    {"speed_average", "REAL", "NULL", 32, stillHeld},
    {"hr_average", "INTEGER", "NULL", 32, stillHeld},
    {"hr_max", "INTEGER", "NULL", 32, stillHeld},
    {"power_average", "REAL", "NULL", 32, stillHeld},
    {"cadence_average", "REAL", "NULL", 32, stillHeld},
    {"is_personal_best",
     "INTEGER",
     "NOT NULL DEFAULT 0 CHECK (is_personal_best IN (0, 1))",
     32,
     stillHeld},
    {"pr_rank", "INTEGER", "NULL", 32, stillHeld},
    {"created_at", "INTEGER", "NOT NULL", 32, stillHeld},
};

constexpr HistoryConstraint sectionEffortsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn routeSessionMatchesColumns[] = {
    {"route_id", "TEXT", "NOT NULL REFERENCES saved_routes(id)", 32, stillHeld},
    {"session_id", "TEXT", "NOT NULL", 32, stillHeld},
    {"similarity_score", "REAL", "NULL", 32, stillHeld},
    {"matched_at", "INTEGER", "NOT NULL", 32, stillHeld},
};

// The pair is the key: one route can match many sessions and one session many routes, but storing
// (r1, s1) twice conflicts. Both columns are NOT NULL because SQLite would otherwise allow NULL
// inside a composite key.
constexpr HistoryConstraint routeSessionMatchesConstraints[] = {
    {"PRIMARY KEY(route_id, session_id)"},
};

// The inner quotes in DEFAULT 'meter' belong to the SQL text and make it a string literal. The
// default applies only when an insert leaves the column out; an explicit NULL is still refused.
// The required created_date and the nullable created_at are separate columns, so filling one
// doesn't fill the other.
constexpr HistoryColumn trainingSessionTemplatesColumns[] = {
    {"id", "TEXT", "NOT NULL", 42, stillHeld},
    {"title", "TEXT", "NOT NULL", 42, stillHeld},
    {"description", "TEXT", "NULL", 42, stillHeld},
    {"workout_type", "TEXT", "NOT NULL", 42, stillHeld},
    {"total_time_planned", "REAL", "NULL", 42, stillHeld},
    {"distance_planned", "REAL", "NULL", 42, stillHeld},
    {"tss_planned", "REAL", "NULL", 42, stillHeld},
    {"if_planned", "REAL", "NULL", 42, stillHeld},
    {"calories_planned", "REAL", "NULL", 42, stillHeld},
    {"energy_planned", "REAL", "NULL", 42, stillHeld},
    {"elevation_gain_planned", "REAL", "NULL", 42, stillHeld},
    {"structure_json", "TEXT", "NOT NULL", 42, stillHeld},
    {"structure_display_unit", "TEXT", "NOT NULL DEFAULT 'meter'", 42, stillHeld},
    {"created_date", "INTEGER", "NOT NULL", 42, stillHeld},
    {"modified_date", "INTEGER", "NULL", 42, stillHeld},
    {"garmin_workout_id", "TEXT", "NULL", 42, stillHeld},
    {"integration_source", "TEXT", "NULL", 42, stillHeld},
    {"integration_external_id", "TEXT", "NULL", 42, stillHeld},
    {"integration_json", "TEXT", "NULL", 42, stillHeld},
    {"file_version", "TEXT", "NULL", 42, stillHeld},
    {"updated_at", "INTEGER", "NULL", 42, stillHeld},
    {"created_at", "INTEGER", "NULL", 42, stillHeld},
};

constexpr HistoryConstraint trainingSessionTemplatesConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn localStorageMigrationsColumns[] = {
    {"migration_key", "TEXT", "NOT NULL", 42, stillHeld},
    {"completed_at", "INTEGER", "NOT NULL", 42, stillHeld},
};

// Keying on migration_key allows one completion record per key, so a plain insert for a key
// already recorded fails.
constexpr HistoryConstraint localStorageMigrationsConstraints[] = {
    {"PRIMARY KEY(migration_key)"},
};

// The expression is required even when script_id is set, so an insert has to give both in that
// case. Names are not unique; id alone tells definitions apart.
constexpr HistoryColumn customMetricDefinitionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, stillHeld},
    {"name", "TEXT", "NOT NULL", 43, stillHeld},
    {"expression", "TEXT", "NOT NULL", 43, stillHeld},
    {"filters_json", "TEXT", "NOT NULL", 43, stillHeld},
    {"variables_json", "TEXT", "NULL", 43, stillHeld},
    {"type", "TEXT", "NOT NULL", 43, stillHeld},
    {"value_type", "TEXT", "NULL", 43, stillHeld},
    {"script_id", "TEXT", "NULL", 43, stillHeld},
    {"file_version", "TEXT", "NULL", 43, stillHeld},
    {"updated_at", "INTEGER", "NULL", 43, stillHeld},
    {"created_at", "INTEGER", "NULL", 43, stillHeld},
};

constexpr HistoryConstraint customMetricDefinitionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn savedFiltersColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, stillHeld},
    {"name", "TEXT", "NOT NULL", 43, stillHeld},
    {"filters_json", "TEXT", "NOT NULL", 43, stillHeld},
    {"file_version", "TEXT", "NULL", 43, stillHeld},
    {"updated_at", "INTEGER", "NULL", 43, stillHeld},
    {"created_at", "INTEGER", "NULL", 43, stillHeld},
};

constexpr HistoryConstraint savedFiltersConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// An insert that omits status gets 'scheduled'. There is no CHECK on status and nothing ties it to
// completed_date, so the database accepts any text and any mix of the two. The template_id is
// required but has no REFERENCES clause, so deleting a template leaves its planned sessions in
// place.
constexpr HistoryColumn plannedTrainingSessionsColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, stillHeld},
    {"template_id", "TEXT", "NOT NULL", 43, stillHeld},
    {"scheduled_date", "INTEGER", "NOT NULL", 43, stillHeld},
    {"status", "TEXT", "NOT NULL DEFAULT 'scheduled'", 43, stillHeld},
    {"notes", "TEXT", "NULL", 43, stillHeld},
    {"completed_date", "INTEGER", "NULL", 43, stillHeld},
    {"created_date", "INTEGER", "NOT NULL", 43, stillHeld},
    {"modified_date", "INTEGER", "NULL", 43, stillHeld},
    {"garmin_schedule_id", "TEXT", "NULL", 43, stillHeld},
    {"integration_source", "TEXT", "NULL", 43, stillHeld},
    {"integration_external_id", "TEXT", "NULL", 43, stillHeld},
    {"integration_json", "TEXT", "NULL", 43, stillHeld},
    {"training_block_id", "TEXT", "NULL", 43, stillHeld},
    {"file_version", "TEXT", "NULL", 43, stillHeld},
    {"updated_at", "INTEGER", "NULL", 43, stillHeld},
    {"created_at", "INTEGER", "NULL", 43, stillHeld},
};

constexpr HistoryConstraint plannedTrainingSessionsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn plannedSessionTagsColumns[] = {
    {"id", "TEXT", "NOT NULL", 43, stillHeld},
    {"planned_session_id", "TEXT", "NOT NULL", 43, stillHeld},
    {"abstract_tag_id", "TEXT", "NOT NULL REFERENCES abstract_tags(id)", 43, stillHeld},
    {"created_date", "INTEGER", "NOT NULL", 43, stillHeld},
};

// Unlike the matching rule in template_tags, this one needs no versions of its own, as it came
// with the table at 43. One tag can appear once per planned session and still be used on many
// sessions.
constexpr HistoryConstraint plannedSessionTagsConstraints[] = {
    {"PRIMARY KEY(id)"},
    {"UNIQUE(planned_session_id, abstract_tag_id)"},
};

// A dashboard is private unless told otherwise: an omitted is_public becomes 0, and the CHECK
// refuses values other than 0 and 1.
constexpr HistoryColumn dashboardsColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, stillHeld},
    {"name", "TEXT", "NOT NULL", 44, stillHeld},
    {"layout_type", "TEXT", "NOT NULL", 44, stillHeld},
    {"widgets_json", "TEXT", "NOT NULL", 44, stillHeld},
    {"is_public", "INTEGER", "NOT NULL DEFAULT 0 CHECK (is_public IN (0, 1))", 44, stillHeld},
    {"file_version", "TEXT", "NULL", 44, stillHeld},
    {"updated_at", "INTEGER", "NULL", 44, stillHeld},
    {"created_at", "INTEGER", "NULL", 44, stillHeld},
};

constexpr HistoryConstraint dashboardsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

constexpr HistoryColumn savedMetricViewsColumns[] = {
    {"name", "TEXT", "NOT NULL", 44, stillHeld},
    {"graphs_json", "TEXT", "NOT NULL", 44, stillHeld},
    {"filters_json", "TEXT", "NOT NULL", 44, stillHeld},
    {"time_range_json", "TEXT", "NULL", 44, stillHeld},
    {"created_at", "INTEGER", "NOT NULL", 44, stillHeld},
    {"updated_at", "INTEGER", "NOT NULL", 44, stillHeld},
};

// The name is the key and there is no id, so two views can't share a name and renaming a view
// changes its identity. In saved_filters, by contrast, names may repeat.
constexpr HistoryConstraint savedMetricViewsConstraints[] = {
    {"PRIMARY KEY(name)"},
};

// The plan keeps route_name next to route_id, and route_id has no REFERENCES clause. Renaming or
// deleting the saved route therefore leaves the plan as it was.
constexpr HistoryColumn routePlansColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, stillHeld},
    {"route_id", "TEXT", "NOT NULL", 44, stillHeld},
    {"route_name", "TEXT", "NOT NULL", 44, stillHeld},
    {"title", "TEXT", "NOT NULL", 44, stillHeld},
    {"start_date", "INTEGER", "NOT NULL", 44, stillHeld},
    {"duration_days", "INTEGER", "NOT NULL", 44, stillHeld},
    {"sessions_per_day", "INTEGER", "NOT NULL", 44, stillHeld},
    {"rest_day_every", "INTEGER", "NOT NULL", 44, stillHeld},
    {"focus", "TEXT", "NOT NULL", 44, stillHeld},
    {"created_at", "INTEGER", "NOT NULL", 44, stillHeld},
    {"updated_at", "INTEGER", "NOT NULL", 44, stillHeld},
};

constexpr HistoryConstraint routePlansConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// Thirteen columns are required and have no default, so the first insert must supply all of them,
// including ftp, weight_kg and gender. The key is only id, so the table itself doesn't limit the
// settings to one row.
constexpr HistoryColumn athleteSettingsColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, stillHeld},
    {"heart_rate_zones_json", "TEXT", "NOT NULL", 44, stillHeld},
    {"pace_zones_json", "TEXT", "NOT NULL", 44, stillHeld},
    {"power_zones_json", "TEXT", "NOT NULL", 44, stillHeld},
    {"max_heart_rate", "INTEGER", "NOT NULL", 44, stillHeld},
    {"ftp", "INTEGER", "NOT NULL", 44, stillHeld},
    {"weight_kg", "REAL", "NOT NULL", 44, stillHeld},
    {"speed_unit", "TEXT", "NOT NULL", 44, stillHeld},
    {"session_specific_heart_rate_zones_json", "TEXT", "NOT NULL", 44, stillHeld},
    {"session_specific_pace_zones_json", "TEXT", "NOT NULL", 44, stillHeld},
    {"session_specific_power_zones_json", "TEXT", "NOT NULL", 44, stillHeld},
    {"onboarding_completed",
     "INTEGER",
     "NOT NULL CHECK (onboarding_completed IN (0, 1))",
     44,
     stillHeld},
    {"acute_load_metric", "TEXT", "NULL", 44, stillHeld},
    {"chronic_load_metric", "TEXT", "NULL", 44, stillHeld},
    {"ftpa", "INTEGER", "NULL", 44, stillHeld},
    {"lthr", "INTEGER", "NULL", 44, stillHeld},
    {"vo2max", "REAL", "NULL", 44, stillHeld},
    {"gender", "TEXT", "NOT NULL", 44, stillHeld},
    {"height_cm", "REAL", "NULL", 44, stillHeld},
    {"resting_heart_rate", "INTEGER", "NULL", 44, stillHeld},
    {"birth_year", "INTEGER", "NULL", 44, stillHeld},
    {"file_version", "TEXT", "NULL", 44, stillHeld},
    {"updated_at", "INTEGER", "NULL", 44, stillHeld},
    {"created_at", "INTEGER", "NULL", 44, stillHeld},
};

constexpr HistoryConstraint athleteSettingsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// The four flags need both parts of their constraint text. In SQL a CHECK that yields NULL counts
// as passed, so IN (0, 1) alone would let NULL through, and NOT NULL closes that gap. They have no
// DEFAULT, so each insert must state all four.
constexpr HistoryColumn planningSettingsColumns[] = {
    {"id", "TEXT", "NOT NULL", 44, stillHeld},
    {"garmin_export_enabled",
     "INTEGER",
     "NOT NULL CHECK (garmin_export_enabled IN (0, 1))",
     44,
     stillHeld},
    {"garmin_api_export_enabled",
     "INTEGER",
     "NOT NULL CHECK (garmin_api_export_enabled IN (0, 1))",
     44,
     stillHeld},
    {"intervals_planned_session_sync_enabled",
     "INTEGER",
     "NOT NULL CHECK (intervals_planned_session_sync_enabled IN (0, 1))",
     44,
     stillHeld},
    {"apple_watch_auto_export_enabled",
     "INTEGER",
     "NOT NULL CHECK (apple_watch_auto_export_enabled IN (0, 1))",
     44,
     stillHeld},
    {"updated_at", "INTEGER", "NULL", 44, stillHeld},
    {"created_at", "INTEGER", "NULL", 44, stillHeld},
};

constexpr HistoryConstraint planningSettingsConstraints[] = {
    {"PRIMARY KEY(id)"},
};

// A table belongs to a layout when the version falls in its range. At version 20 that leaves five:
// tags, abstract_tags, custom_metric_manual_input_values, session_links and template_tags, since
// routes has closed and saved_routes has not begun. The routes entry passes an empty span because
// its key is inline and C++ has no zero-length arrays. Keep referenced tables ahead of those that
// point to them, as saved_routes is ahead of route_sections.
constexpr HistoryTable kPlanningTables[] = {
    {"routes", 5, 11, routesColumns, std::span<const HistoryConstraint>{}},
    {"tags", 5, stillHeld, tagsColumns, tagsConstraints},
    {"abstract_tags", 5, stillHeld, abstractTagsColumns, abstractTagsConstraints},
    {"custom_metric_manual_input_values",
     11,
     stillHeld,
     customMetricManualInputValuesColumns,
     customMetricManualInputValuesConstraints},
    {"session_links", 18, stillHeld, sessionLinksColumns, sessionLinksConstraints},
    {"template_tags", 19, stillHeld, templateTagsColumns, templateTagsConstraints},
    {"saved_routes", 32, stillHeld, savedRoutesColumns, savedRoutesConstraints},
    {"route_sections", 32, stillHeld, routeSectionsColumns, routeSectionsConstraints},
    {"section_efforts", 32, stillHeld, sectionEffortsColumns, sectionEffortsConstraints},
    {"route_session_matches",
     32,
     stillHeld,
     routeSessionMatchesColumns,
     routeSessionMatchesConstraints},
    {"training_session_templates",
     42,
     stillHeld,
     trainingSessionTemplatesColumns,
     trainingSessionTemplatesConstraints},
    {"local_storage_migrations",
     42,
     stillHeld,
     localStorageMigrationsColumns,
     localStorageMigrationsConstraints},
    {"custom_metric_definitions",
     43,
     stillHeld,
     customMetricDefinitionsColumns,
     customMetricDefinitionsConstraints},
    {"saved_filters", 43, stillHeld, savedFiltersColumns, savedFiltersConstraints},
    {"planned_training_sessions",
     43,
     stillHeld,
     plannedTrainingSessionsColumns,
     plannedTrainingSessionsConstraints},
    {"planned_session_tags",
     43,
     stillHeld,
     plannedSessionTagsColumns,
     plannedSessionTagsConstraints},
    {"dashboards", 44, stillHeld, dashboardsColumns, dashboardsConstraints},
    {"saved_metric_views", 44, stillHeld, savedMetricViewsColumns, savedMetricViewsConstraints},
    {"route_plans", 44, stillHeld, routePlansColumns, routePlansConstraints},
    {"athlete_settings", 44, stillHeld, athleteSettingsColumns, athleteSettingsConstraints},
    {"planning_settings", 44, stillHeld, planningSettingsColumns, planningSettingsConstraints},
};
} // namespace

std::span<const HistoryTable> planningTables()
{
    // Returns a view of all 21 entries, including the closed routes table, so the caller has to
    // filter by version. The array has static storage, so the span never dangles.
    return kPlanningTables;
}

} // namespace tavrolo::database::schema_history
