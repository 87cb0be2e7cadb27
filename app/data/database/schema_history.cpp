/*
 * Holds the table order and the declared indexes of the schema's past versions, and looks up a
 * table's history by name. The order list only names tables and the versions a place applies to;
 * their columns and constraints come from four groups defined elsewhere, which findTable()
 * searches. Version ranges include both ends, so the two places of oura_sleeps (0 to 24 and 25 on)
 * meet without overlap: version 24 lists it before devices, version 25 after.
 */
#include "data/database/schema_history.h"

#include <array>
#include <cstring>

namespace tavrolo::database::schema_history {

namespace {
// Up to version 24 `oura_sleeps` stood before `devices`; from 25 on the snapshots follow the
// registration order of the current schema, with the tables of earlier versions at their
// old places.
constexpr ListedTable order[] = {
    {"routes"},
    {"oura_sleeps", 0, 24},
    {"devices"},
    {"oura_sleeps", 25},
    {"zone_revisions"},
    {"training_sessions"},
    {"training_session_sessions"},
    {"training_session_laps"},
    {"training_session_devices"},
    {"polar_sleeps"},
    {"garmin_sleeps"},
    {"apple_health_sleeps"},
    {"apple_health_workouts"},
    {"apple_health_vitals"},
    {"apple_health_activities"},
    {"oura_activity_summary"},
    {"tags"},
    {"abstract_tags"},
    {"oura_stress_entities"},
    {"oura_sensing_entities"},
    {"polar_activity_summary"},
    {"polar_cardio_load_entities"},
    {"polar_sensing_entities"},
    {"intervals_stresses"},
    {"intervals_sensing_entities"},
    {"intervals_sleeps"},
    {"intervals_activity_metrics"},
    {"garmin_daily_activity_entities"},
    {"garmin_stress_entities"},
    {"custom_metric_manual_input_values"},
    {"generic_period_entities"},
    {"custom_metric_definitions"},
    {"saved_filters"},
    {"dashboards"},
    {"saved_metric_views"},
    {"route_plans"},
    {"athlete_settings"},
    {"planning_settings"},
    {"session_links"},
    {"planned_training_sessions"},
    {"planned_session_tags"},
    {"template_tags"},
    {"training_session_templates"},
    {"local_storage_migrations"},
    {"saved_routes"},
    {"route_sections"},
    {"section_efforts"},
    {"route_session_matches"},
    {"power_best_efforts"},
    {"capacity_estimates"},
    {"apple_health_body_metrics"},
    {"race_results"},
    {"zone_definitions"},
    {"capacity_revisions"},
};

// Nine indexes start at version 40 and three at 45: a version 39 snapshot has none, 40 to 44 have
// nine and 45 has twelve. The order matches indexDeclarations in schema_entities.cpp. An index
// that is dropped or changed should keep its entry with a fixed last version, because older
// snapshots still need the old statement.
constexpr HistoryIndex declaredIndexes[] = {
    {"idx_oura_sleeps_type_bedtime_end",
     "CREATE INDEX idx_oura_sleeps_type_bedtime_end ON oura_sleeps (type, bedtime_end)",
     40,
     stillHeld},
    {"idx_training_sessions_start_time",
     "CREATE INDEX idx_training_sessions_start_time ON training_sessions (start_time)",
     40,
     stillHeld},
    {"idx_polar_sleeps_start_time",
     "CREATE INDEX idx_polar_sleeps_start_time ON polar_sleeps (start_time)",
     40,
     stillHeld},
    {"idx_garmin_sleeps_calendar_date",
     "CREATE INDEX idx_garmin_sleeps_calendar_date ON garmin_sleeps (calendar_date)",
     40,
     stillHeld},
    {"idx_apple_health_sleeps_bedtime_end",
     "CREATE INDEX idx_apple_health_sleeps_bedtime_end ON apple_health_sleeps (bedtime_end)",
     40,
     stillHeld},
    {"idx_route_sections_route_sort",
     "CREATE INDEX idx_route_sections_route_sort ON route_sections (route_id, sort_order)",
     40,
     stillHeld},
    {"idx_section_efforts_section_id",
     "CREATE INDEX idx_section_efforts_section_id ON section_efforts (section_id)",
     40,
     stillHeld},
    {"idx_section_efforts_session_id",
     "CREATE INDEX idx_section_efforts_session_id ON section_efforts (session_id)",
     40,
     stillHeld},
    {"idx_route_session_matches_session_id",
     "CREATE INDEX idx_route_session_matches_session_id ON route_session_matches (session_id)",
     40,
     stillHeld},
    {"idx_training_sessions_recent_vo2_max",
     "CREATE INDEX idx_training_sessions_recent_vo2_max ON training_sessions (start_time) "
     "WHERE vo2_max IS NOT NULL",
     45,
     stillHeld},
    {"idx_training_session_sessions_session_id",
     "CREATE INDEX idx_training_session_sessions_session_id ON training_session_sessions "
     "(session_id)",
     45,
     stillHeld},
    {"idx_training_session_laps_session_id",
     "CREATE INDEX idx_training_session_laps_session_id ON training_session_laps (session_id)",
     45,
     stillHeld},
};
} // namespace

std::span<const ListedTable> tableOrder()
{
    // The span views a constant with static lifetime, so callers may keep it.
    return order;
}

std::span<const HistoryIndex> indexes()
{
    return declaredIndexes;
}

// Compares names exactly, including case, and takes no version: the caller checks firstVersion and
// lastVersion of the result. The name must not be null, as strcmp reads it.
const HistoryTable *findTable(const char *name)
{
    // The array copies spans, not tables. The returned pointer therefore refers to the group's own
    // entry and doesn't dangle when this local array goes away.
    const std::array groups{
        trainingTables(), planningTables(), ouraPolarTables(), garminAppleIntervalsTables()};
    // The first match wins, so a table name should occur in one group only.
    for (const auto &group : groups) {
        for (const HistoryTable &table : group) {
            if (std::strcmp(table.name, name) == 0)
                return &table;
        }
    }
    // Reached when no group has the name, so callers must test the result before using it.
    return nullptr;
}

} // namespace tavrolo::database::schema_history
