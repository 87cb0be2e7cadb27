/*
 * Holds the ordered list of schema upgrade operations as plain data and executes no SQL itself.
 * Small helpers build the common kinds of operation, three functions list the steps for
 * consecutive version ranges, and buildSteps joins them into one vector that upgradeSteps hands
 * out as a span. An entry's number is the version it starts from, so the entry 4 leads to version
 * 5. Operations hold bare character pointers that they do not own, so the names and SQL given to
 * them must live as long as the list, as string literals do.
 */
#include "data/database/upgrade_steps.h"

#include "data/database/session_summary_columns.h"

#include <iterator>

namespace tavrolo::database {

namespace {
using Kind = UpgradeOperationKind;

// The names say only which columns to add; their types and defaults come from the snapshot of the
// step's target version, so each name must exist there. The list is taken by value and moved on,
// which lets a shared constant list be passed for several tables.
UpgradeOperation add(const char *table, std::vector<const char *> columns)
{
    return {Kind::AddColumns, table, std::move(columns)};
}

UpgradeOperation create(std::vector<const char *> tables)
{
    // The fields are filled by position: kind, table, names, sql. Here the names are tables rather
    // than columns, so the table stays null.
    return {Kind::CreateTables, nullptr, std::move(tables)};
}

// For SQL that a snapshot cannot supply. The pointer is stored, not the text, so pass a literal or
// another string of static lifetime, never the buffer of a temporary.
UpgradeOperation statement(const char *sql)
{
    return {Kind::Statement, nullptr, {}, sql};
}

// Files that had Apple Health vitals from an interim release may already hold the column.
UpgradeOperation vitalsDeviceIdIfMissing()
{
    // Used by the steps from 33 and from 34. A file at 33 passes both, and the second finds the
    // column already there; a file that starts at 34 passes only the second. A plain add would
    // fail on the repeated column.
    return {Kind::AddColumnIfMissing, "apple_health_vitals", {"device_id"}};
}

// Shared by the step from 38, which names the entries one by one as 0, 1 and 2, and by
// zoneRevisionIndexStatements, which returns the whole array. A fourth entry would therefore reach
// the callers of that function but not the step, unless the step is extended too. IF NOT EXISTS
// lets the statements run again on a file that already has the indexes.
const char *const zoneRevisionIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idx_zone_definitions_revision_id ON zone_definitions "
    "(zone_revision_id)",
    "CREATE INDEX IF NOT EXISTS idx_capacity_revisions_revision_id ON capacity_revisions "
    "(zone_revision_id)",
    "CREATE INDEX IF NOT EXISTS idx_training_sessions_zone_revision_id ON training_sessions "
    "(zone_revision_id)",
};

// Versions 4 to 21: the columns and tables of the first releases.
std::vector<UpgradeStep> stepsTo21()
{
    // The step from 7 gives the same four columns to the sessions and to their sub-sessions, so
    // one list keeps the two tables alike.
    const std::vector<const char *> sessionEffects{
        "exercise_load", "primary_benefit", "anaerobic_training_effect", "aerobic_training_effect"};
    // Fits the two daily activity tables of the step from 15. The sleep tables spell or choose
    // their columns differently, such as heart_rate_min in polar_sleeps, and list them separately.
    const std::vector<const char *> heartRateRange{
        "average_heart_rate", "max_heart_rate", "min_heart_rate"};
    // Some of what is made here is removed by later steps: generic_period_entities from 12,
    // rr_samples from 11 and the three sample columns from 20 go again at 22, and
    // apple_health_workouts from 19 goes at 26. These entries still matter, because a file that
    // starts at version 4 passes through each version in turn and the later drops expect to find
    // the columns. Of the nine garmin_sleeps columns added at 20, six summary values remain after
    // 22.
    return {
        {4,
         {add("training_sessions",
              {"polar_cardio_load",
               "polar_muscle_load",
               "polar_perceived_load",
               "polar_rpe",
               "polar_cardio_load_interpretation",
               "polar_muscle_load_interpretation",
               "polar_perceived_load_interpretation",
               "user_rpe",
               "protein_percentage",
               "fat_percentage",
               "carbs_percentage",
               "running_index",
               "hr_zone1",
               "hr_zone2",
               "hr_zone3",
               "hr_zone4",
               "hr_zone5",
               "hr_zone6",
               "hr_zone7",
               "hr_zone8",
               "start_time_utc_offset"})}},
        {5, {create({"garmin_sleeps"})}},
        {6, {create({"garmin_daily_activity_entities"})}},
        {7,
         {add("training_sessions", sessionEffects),
          add("training_session_sessions", sessionEffects)}},
        {8, {create({"garmin_stress_entities"})}},
        {9, {add("tags", {"session_id"})}},
        {10, {create({"custom_metric_manual_input_values"})}},
        // `routes` leaves the schema here but stays in the file with its rows.
        {11, {add("training_session_laps", {"rr_samples"})}},
        {12, {create({"generic_period_entities"})}},
        {13,
         {add("polar_activity_summary",
              {"inactivity_alert_count",
               "sedentary_time_seconds",
               "non_wear_time_seconds",
               "light_activity_time_seconds",
               "moderate_activity_time_seconds",
               "high_activity_time_seconds",
               "average_met_minutes",
               "equivalent_walking_distance_meters"})}},
        {14,
         {add("polar_sleeps",
              {"heart_rate_min",
               "heart_rate_max",
               "beat_to_beat_min",
               "beat_to_beat_max",
               "hrv_min",
               "hrv_max",
               "breathing_rate_min",
               "breathing_rate_max"})}},
        {15,
         {add("polar_activity_summary", heartRateRange),
          add("oura_activity_summary", heartRateRange)}},
        {16, {add("oura_sleeps", {"min_heart_rate", "max_heart_rate", "min_hrv", "max_hrv"})}},
        {17, {create({"session_links"})}},
        {18, {create({"template_tags"})}},
        {19,
         {create({"apple_health_sleeps",
                  "apple_health_workouts",
                  "apple_health_vitals",
                  "apple_health_activities"})}},
        {20,
         {add("garmin_sleeps",
              {"hrv_average",
               "hrv_min",
               "hrv_max",
               "hrv_samples",
               "stress_average",
               "stress_min",
               "stress_max",
               "stress_samples",
               "heart_rate_samples"})}},
        {21, {add("apple_health_activities", {"source_name"})}},
    };
}

// Versions 22 to 32: the sample series leave for the sample store, the devices and the routes.
std::vector<UpgradeStep> stepsTo32()
{
    // The names come from the session summary's own column mapping instead of literals, so all
    // three tables of the step from 32 receive the names that the mapping gives for these two
    // members.
    const std::vector<const char *> strides{
        common::sessionSummarySqlName(&StoredSessionSummary::stridesTotal),
        common::sessionSummarySqlName(&StoredSessionSummary::strideLengthAverage)};
    // Two of the steps use SQL without an existence check. CREATE TABLE at 25 fails if
    // training_session_devices is already there, and DROP TABLE at 26 fails if
    // apple_health_workouts is not, which the step from 19 has created. The key of
    // training_session_devices is the pair of session and device, so a device appears once per
    // session, with a single role. At 24, apple_health_vitals is not among the tables given
    // device_id; it receives the column through the check at 33 and 34.
    return {
        // Sample series move to the columnar sample store.
        {22,
         {{Kind::DropTableIfExists, "generic_period_entities"},
          {Kind::DropColumns,
           "training_session_laps",
           {"altitude_samples",
            "position_samples",
            "distance_samples",
            "speed_samples",
            "cadence_samples",
            "power_samples",
            "hr_samples",
            "rr_samples"}},
          {Kind::DropColumns,
           "garmin_sleeps",
           {"hrv_samples", "stress_samples", "heart_rate_samples"}},
          {Kind::DropColumns,
           "polar_sleeps",
           {"heart_rate_samples", "hrv_samples", "breathing_samples"}},
          {Kind::DropColumns,
           "oura_sleeps",
           {"heart_rate",
            "heart_rate_start",
            "heart_rate_interval",
            "hrv",
            "hrv_start",
            "hrv_interval",
            "movement30_sec"}}}},
        {23, {add("training_sessions", {"day"})}},
        {24,
         {add("garmin_sleeps", {"device_id"}),
          add("oura_sleeps", {"device_id"}),
          add("apple_health_sleeps", {"device_id"}),
          add("oura_activity_summary", {"device_id"}),
          add("polar_activity_summary", {"device_id"}),
          add("garmin_daily_activity_entities", {"device_id"}),
          add("apple_health_activities", {"device_id"}),
          add("garmin_stress_entities", {"device_id"}),
          add("oura_stress_entities", {"device_id"}),
          add("polar_cardio_load_entities", {"device_id"}),
          add("devices", {"manufacturer_id"})}},
        {25,
         {statement("CREATE TABLE training_session_devices ( session_id TEXT NOT NULL "
                    "REFERENCES training_sessions(id) ON DELETE CASCADE, device_id INTEGER NOT "
                    "NULL REFERENCES devices(id), device_role TEXT NOT NULL, source_device_name "
                    "TEXT NULL, source_device_serial TEXT NULL, PRIMARY KEY (session_id, "
                    "device_id) )")}},
        {26, {statement("DROP TABLE apple_health_workouts")}},
        {27,
         {add("training_sessions", {"vo2_max"}),
          add("training_session_sessions", {"vo2_max"}),
          add("apple_health_sleeps",
              {"latency",
               "rem_sleep_percentage",
               "deep_sleep_percentage",
               "light_sleep_percentage",
               "awake_percentage",
               "unrecognized_sleep_duration"}),
          create({"intervals_sleeps", "intervals_stresses", "intervals_sensing_entities"})}},
        {28,
         {add("intervals_sensing_entities", {"vo2max", "hrv_sdnn", "sp_o2"}),
          create({"intervals_activity_metrics"})}},
        {29,
         {add("training_sessions",
              {"hr_pace_factor", "hr_power_factor", "decoupling", "running_economy"})}},
        {30,
         {add("apple_health_sleeps",
              {"heart_rate_avg",
               "heart_rate_min",
               "heart_rate_max",
               "hrv_avg",
               "hrv_min",
               "hrv_max",
               "breathing_rate_avg",
               "breathing_rate_min",
               "breathing_rate_max"})}},
        {31,
         {create({"saved_routes", "route_sections", "section_efforts", "route_session_matches"})}},
        {32,
         {add("training_sessions", strides),
          add("training_session_sessions", strides),
          add("training_session_laps", strides)}},
    };
}

// Versions 33 to 44: best efforts, zone revisions, sync records, templates and the tables of
// the dashboards and settings.
std::vector<UpgradeStep> stepsTo44()
{
    // Order within a step matters. At 38 the zone tables and the zone_revision_id column must
    // exist before the three indexes that name them. At 41 the DELETE must precede the rebuild,
    // since copying duplicate pairs into a table with the unique key would fail: if rows 3, 7 and
    // 9 hold the same template and tag, MIN(rowid) is 3, and rows 7 and 9 go. At 44 the first
    // index is partial: it holds only sessions with a vo2_max, so SQLite can use it only for
    // queries whose condition excludes NULL.
    return {
        {33,
         {vitalsDeviceIdIfMissing(),
          create({"power_best_efforts"}),
          statement("CREATE INDEX IF NOT EXISTS idx_power_best_efforts_session_id ON "
                    "power_best_efforts (session_id)"),
          statement("CREATE INDEX IF NOT EXISTS idx_power_best_efforts_sport_duration_start ON "
                    "power_best_efforts (sport_type, duration_seconds, session_start_at)")}},
        {34, {vitalsDeviceIdIfMissing()}},
        {35, {create({"capacity_estimates"})}},
        {36, {create({"apple_health_body_metrics"})}},
        {37, {create({"race_results"})}},
        {38,
         {create({"zone_revisions", "zone_definitions", "capacity_revisions"}),
          add("training_sessions", {"zone_revision_id"}),
          statement(zoneRevisionIndexes[0]),
          statement(zoneRevisionIndexes[1]),
          statement(zoneRevisionIndexes[2])}},
        {39, {{Kind::CreateSnapshotIndexes}}},
        {40,
         {add("training_sessions", {"name"}),
          statement("CREATE TABLE IF NOT EXISTS sync_records ( sync_id TEXT NOT NULL PRIMARY "
                    "KEY, domain TEXT NOT NULL, local_key TEXT NOT NULL, deleted INTEGER NOT "
                    "NULL DEFAULT 0, content_hash TEXT NOT NULL, updated_at TEXT NOT NULL )"),
          statement("CREATE INDEX IF NOT EXISTS idx_sync_records_domain_key ON "
                    "sync_records(domain, local_key)"),
          statement("CREATE TABLE IF NOT EXISTS pending_session_overrides ( local_key TEXT NOT "
                    "NULL PRIMARY KEY, overrides_sync_id TEXT NOT NULL, overrides_json TEXT NOT "
                    "NULL )")}},
        // The unique key of template_tags: duplicates go first, the oldest row of a pair
        // stays.
        {41,
         {create({"training_session_templates", "local_storage_migrations"}),
          statement("DELETE FROM template_tags WHERE rowid NOT IN ( SELECT MIN(rowid) FROM "
                    "template_tags GROUP BY template_id, abstract_tag_id )"),
          {Kind::RebuildTable, "template_tags"}}},
        {42,
         {create({"custom_metric_definitions",
                  "saved_filters",
                  "planned_training_sessions",
                  "planned_session_tags"})}},
        {43,
         {create({"dashboards",
                  "saved_metric_views",
                  "route_plans",
                  "athlete_settings",
                  "planning_settings"})}},
        // Indexes for a save's reads: the latest sessions with a VO2max, and a session's
        // sub-session and lap rows.
        {44,
         {statement("CREATE INDEX IF NOT EXISTS idx_training_sessions_recent_vo2_max ON "
                    "training_sessions (start_time) WHERE vo2_max IS NOT NULL"),
          statement("CREATE INDEX IF NOT EXISTS idx_training_session_sessions_session_id ON "
                    "training_session_sessions (session_id)"),
          statement("CREATE INDEX IF NOT EXISTS idx_training_session_laps_session_id ON "
                    "training_session_laps (session_id)")}},
    };
}

std::vector<UpgradeStep> buildSteps()
{
    std::vector<UpgradeStep> steps;
    // The parts must stay in this order, as they are joined without sorting: 18 steps from 4 to
    // 21, 11 from 22 to 32 and 12 from 33 to 44, which gives 41 entries with no gap. A new part
    // has to be added to this list to take effect.
    for (std::vector<UpgradeStep> (*part)() : {stepsTo21, stepsTo32, stepsTo44}) {
        std::vector<UpgradeStep> more = part();
        // Moving the elements hands over their operation vectors instead of copying them; `more`
        // is discarded right after.
        steps.insert(steps.end(),
                     std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
    }
    return steps;
}
} // namespace

std::span<const char *const> zoneRevisionIndexStatements()
{
    return zoneRevisionIndexes;
}

std::span<const UpgradeStep> upgradeSteps()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // for callers. Initialisation of a local static is thread-safe, and nothing changes the list
    // afterwards.
    static const std::vector<UpgradeStep> steps = buildSteps();
    return steps;
}

} // namespace tavrolo::database
