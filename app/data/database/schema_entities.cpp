/*
 * Builds the list of tables and indexes that make up the current schema. Each table entry is
 * derived at compile time from its definition type, so the table headers remain the one source for
 * column names, types and keys, while the indexes are written out by hand as SQL.
 * currentSchemaEntities() first lays down the tables and then appends those indexes whose table is
 * among them. The list is built anew on each call and handed to the caller; the only shared data
 * is the constant index array.
 */
#include "data/database/schema_entities.h"

#include "data/database/abstract_tags_table.h"
#include "data/database/apple_health_activities_table.h"
#include "data/database/apple_health_measurement.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/athlete_settings_table.h"
#include "data/database/capacity_estimates_table.h"
#include "data/database/capacity_revisions_table.h"
#include "data/database/custom_metric_definitions_table.h"
#include "data/database/custom_metric_manual_input_values_table.h"
#include "data/database/dashboards_table.h"
#include "data/database/devices_table.h"
#include "data/database/garmin_daily_activity_entities_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/garmin_stress_entities_table.h"
#include "data/database/intervals_activity_metrics_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/intervals_stresses_table.h"
#include "data/database/local_storage_migrations_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sensing_entities_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/oura_stress_entities_table.h"
#include "data/database/planned_session_tags_table.h"
#include "data/database/planned_training_sessions_table.h"
#include "data/database/planning_settings_table.h"
#include "data/database/polar_activity_summary_table.h"
#include "data/database/polar_cardio_load_entities_table.h"
#include "data/database/polar_sensing_entities_table.h"
#include "data/database/polar_sleeps_table.h"
#include "data/database/power_best_efforts_table.h"
#include "data/database/race_results_table.h"
#include "data/database/route_plans_table.h"
#include "data/database/route_sections_table.h"
#include "data/database/route_session_matches_table.h"
#include "data/database/saved_filters_table.h"
#include "data/database/saved_metric_views_table.h"
#include "data/database/saved_routes_table.h"
#include "data/database/section_efforts_table.h"
#include "data/database/session_links_table.h"
#include "data/database/tags_table.h"
#include "data/database/template_tags_table.h"
#include "data/database/training_session_devices_table.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"
#include "data/database/training_templates_table.h"
#include "data/database/zone_definitions_table.h"
#include "data/database/zone_revisions_table.h"

#include <array>

namespace tavrolo::database {

namespace {
// Turns a table definition into a schema entry. Nothing is registered at run time: a definition
// takes part only when currentSchemaEntities() names it as a template argument, so including its
// header alone does not add the table.
template<TableDefinition D>
SchemaEntity tableEntity()
{
    // The values follow the member order of SchemaEntity: name, statement, columns, key. For
    // SavedFilterEntities the name is "saved_filters" and the key list is built from its
    // primaryKey, which holds "id".
    return {QString::fromLatin1(D::tableName),
            createTableSql<D>(),
            columnInfos<D>(),
            keyColumnNames<D>(D::primaryKey)};
}

// An index as plain C strings, which lets the whole array be a compile-time constant; the QString
// values are made only when an entry is added to the schema.
struct IndexDeclaration
{
    // Must be the name used inside the statement, since the schema entry carries both and nothing
    // here derives one from the other.
    const char *name;
    // The table the index is on, kept apart from the statement so that the table check is a simple
    // name comparison and needs no SQL parsing. It has to match the definition's tableName
    // exactly, including case; otherwise the index is left out without an error.
    const char *table;
    // Complete SQL, passed on unchanged. The same statements stand in declaredIndexes of
    // schema_history.cpp with their versions, so a change here belongs there too, or the newest
    // snapshot and the current schema would differ.
    const char *statement;
};

// The declared indexes, in creation order.
constexpr std::array indexDeclarations{
    IndexDeclaration{
        "idx_oura_sleeps_type_bedtime_end",
        "oura_sleeps",
        "CREATE INDEX idx_oura_sleeps_type_bedtime_end ON oura_sleeps (type, bedtime_end)"},
    IndexDeclaration{
        "idx_training_sessions_start_time",
        "training_sessions",
        "CREATE INDEX idx_training_sessions_start_time ON training_sessions (start_time)"},
    IndexDeclaration{"idx_polar_sleeps_start_time",
                     "polar_sleeps",
                     "CREATE INDEX idx_polar_sleeps_start_time ON polar_sleeps (start_time)"},
    IndexDeclaration{
        "idx_garmin_sleeps_calendar_date",
        "garmin_sleeps",
        "CREATE INDEX idx_garmin_sleeps_calendar_date ON garmin_sleeps (calendar_date)"},
    IndexDeclaration{
        "idx_apple_health_sleeps_bedtime_end",
        "apple_health_sleeps",
        "CREATE INDEX idx_apple_health_sleeps_bedtime_end ON apple_health_sleeps (bedtime_end)"},
    IndexDeclaration{
        "idx_route_sections_route_sort",
        "route_sections",
        "CREATE INDEX idx_route_sections_route_sort ON route_sections (route_id, sort_order)"},
    IndexDeclaration{"idx_section_efforts_section_id",
                     "section_efforts",
                     "CREATE INDEX idx_section_efforts_section_id ON section_efforts (section_id)"},
    IndexDeclaration{"idx_section_efforts_session_id",
                     "section_efforts",
                     "CREATE INDEX idx_section_efforts_session_id ON section_efforts (session_id)"},
    IndexDeclaration{
        "idx_route_session_matches_session_id",
        "route_session_matches",
        "CREATE INDEX idx_route_session_matches_session_id ON route_session_matches (session_id)"},
    // A save's VO2max estimate reads the latest sessions that carry one.
    IndexDeclaration{"idx_training_sessions_recent_vo2_max",
                     "training_sessions",
                     "CREATE INDEX idx_training_sessions_recent_vo2_max ON training_sessions "
                     "(start_time) WHERE vo2_max IS NOT NULL"},
    // A re-save and a delete find a session's sub-session and lap rows.
    IndexDeclaration{"idx_training_session_sessions_session_id",
                     "training_session_sessions",
                     "CREATE INDEX idx_training_session_sessions_session_id ON "
                     "training_session_sessions (session_id)"},
    IndexDeclaration{"idx_training_session_laps_session_id",
                     "training_session_laps",
                     "CREATE INDEX idx_training_session_laps_session_id ON training_session_laps "
                     "(session_id)"},
};
} // namespace

// Works in two passes over one vector: the initializer list fills in the tables, then the loop
// appends indexes behind them. Tables have to come first because CREATE INDEX needs its table to
// exist. The result is returned by value, so a caller may change its copy without affecting later
// calls.
std::vector<SchemaEntity> currentSchemaEntities()
{
    // Registration order. A new table adds one line here, at its place in that order.
    std::vector<SchemaEntity> entities{
        tableEntity<Devices>(),
        tableEntity<OuraSleeps>(),
        tableEntity<ZoneRevisions>(),
        tableEntity<TrainingSessions>(),
        tableEntity<TrainingSessionSessions>(),
        tableEntity<TrainingSessionLaps>(),
        tableEntity<TrainingSessionDevices>(),
        tableEntity<PolarSleeps>(),
        tableEntity<GarminSleeps>(),
        tableEntity<AppleHealthSleeps>(),
        tableEntity<AppleHealthVitals>(),
        tableEntity<AppleHealthActivities>(),
        tableEntity<OuraActivitySummary>(),
        tableEntity<Tags>(),
        tableEntity<AbstractTags>(),
        tableEntity<OuraStressEntities>(),
        tableEntity<OuraSensingEntities>(),
        tableEntity<PolarActivitySummary>(),
        tableEntity<PolarCardioLoadEntities>(),
        tableEntity<PolarSensingEntities>(),
        tableEntity<IntervalsStresses>(),
        tableEntity<IntervalsSensingEntities>(),
        tableEntity<IntervalsSleeps>(),
        tableEntity<IntervalsActivityMetrics>(),
        tableEntity<GarminDailyActivityEntities>(),
        tableEntity<GarminStressEntities>(),
        tableEntity<CustomMetricManualInputValues>(),
        tableEntity<CustomMetricEntities>(),
        tableEntity<SavedFilterEntities>(),
        tableEntity<DashboardEntities>(),
        tableEntity<SavedMetricViewEntities>(),
        tableEntity<RoutePlanEntities>(),
        tableEntity<AthleteSettingsEntities>(),
        tableEntity<PlanningSettingsEntities>(),
        tableEntity<SessionLinks>(),
        tableEntity<PlannedTrainingSessionEntities>(),
        tableEntity<PlannedSessionTags>(),
        tableEntity<TemplateTags>(),
        tableEntity<TrainingTemplateEntities>(),
        tableEntity<LocalStorageMigrations>(),
        tableEntity<SavedRoutes>(),
        tableEntity<RouteSections>(),
        tableEntity<SectionEfforts>(),
        tableEntity<RouteSessionMatches>(),
        tableEntity<PowerBestEfforts>(),
        tableEntity<CapacityEstimates>(),
        tableEntity<AppleHealthBodyMetrics>(),
        tableEntity<RaceResults>(),
        tableEntity<ZoneDefinitions>(),
        tableEntity<CapacityRevisions>(),
    };
    // An index belongs to the schema once its table does.
    const std::size_t tableCount = entities.size();
    // Keeps the order of indexDeclarations. With the 50 tables above, tableCount stays 50 while
    // the vector grows, so the first index added lands at position 50, the next at 51.
    for (const IndexDeclaration &index : indexDeclarations) {
        // Wraps the C string without copying it; comparing a QString with it needs no temporary
        // QString for each table.
        const auto table = QLatin1String(index.table);
        // Searches only the first tableCount entries, so an index already appended can't be taken
        // for a table. The iterators are fetched again in every round because push_back may
        // reallocate the vector and invalidate earlier ones.
        const bool hasTable =
            std::any_of(entities.begin(),
                        entities.begin() + static_cast<std::ptrdiff_t>(tableCount),
                        [&](const SchemaEntity &entity) { return entity.name == table; });
        // An index without its table is skipped rather than reported, since running its statement
        // would fail. Only name and statement are given, so columns and primaryKey take their
        // empty defaults.
        if (hasTable)
            entities.push_back(
                {QString::fromLatin1(index.name), QString::fromLatin1(index.statement)});
    }
    // Callers must keep this order when they run the statements.
    return entities;
}

} // namespace tavrolo::database
