// The stored form of the Oura and Polar health tables: exact CREATE statements, insert rules,
// JSON key counts and their place in the schema. These are a file format.
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sensing_entities_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/oura_stress_entities_table.h"
#include "data/database/polar_activity_summary_table.h"
#include "data/database/polar_cardio_load_entities_table.h"
#include "data/database/polar_sensing_entities_table.h"
#include "data/database/polar_sleeps_table.h"
#include "data/database/schema_entities.h"
#include "data/database/tavrolo_database.h"
#include "schema_checks.h"
#include "table_test_values.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::database {
namespace {

using test_values::CreateCase;

// Pairs the statement each table really produces with its expected table name, key column and
// column clauses. The clauses stand in stored order, so a new column has to be added here at the
// same place as in the table. Keys differ between tables: polar_sleeps is keyed by date and
// oura_sensing_entities by timestamp, while the other six use id, which is an INTEGER in
// polar_activity_summary and TEXT elsewhere.
const std::vector<CreateCase> &createCases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each clause spells out NULL or NOT NULL, and a flag such as low_battery_alert is an
    // INTEGER with a CHECK that admits only 0 and 1. Where device_id is an INTEGER it is nullable
    // and refers to devices; in polar_sleeps it is required TEXT without a reference. Similar
    // names don't imply one type: day is TEXT in oura_sleeps but INTEGER in oura_activity_summary.
    static const std::vector<CreateCase> cases{
        {Table<OuraSleeps>::createTableStatement(),
         "oura_sleeps",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("average_breath" REAL NOT NULL)",
             R"("average_heart_rate" REAL NOT NULL)",
             R"("min_heart_rate" REAL NULL)",
             R"("max_heart_rate" REAL NULL)",
             R"("average_hrv" INTEGER NULL)",
             R"("min_hrv" INTEGER NULL)",
             R"("max_hrv" INTEGER NULL)",
             R"("awake_time" INTEGER NOT NULL)",
             R"("bedtime_end" INTEGER NOT NULL)",
             R"("bedtime_start" INTEGER NOT NULL)",
             R"("day" TEXT NOT NULL)",
             R"("deep_sleep_duration" INTEGER NOT NULL)",
             R"("efficiency" INTEGER NOT NULL)",
             R"("latency" INTEGER NOT NULL)",
             R"("light_sleep_duration" INTEGER NOT NULL)",
             R"("low_battery_alert" INTEGER NOT NULL CHECK ("low_battery_alert" IN (0, 1)))",
             R"("lowest_heart_rate" INTEGER NULL)",
             R"("period" INTEGER NULL)",
             R"("readiness_score" INTEGER NULL)",
             R"("readiness_score_activity_balance" INTEGER NULL)",
             R"("readiness_score_body_temperature" INTEGER NULL)",
             R"("readiness_score_hrv_balance" INTEGER NULL)",
             R"("readiness_score_previous_day_activity" INTEGER NULL)",
             R"("readiness_score_previous_night" INTEGER NULL)",
             R"("readiness_score_recovery_index" INTEGER NULL)",
             R"("readiness_score_resting_heart_rate" INTEGER NULL)",
             R"("readiness_score_sleep_balance" INTEGER NULL)",
             R"("sleep_score" INTEGER NULL)",
             R"("sleep_score_deep_sleep" INTEGER NULL)",
             R"("sleep_score_efficiency" INTEGER NULL)",
             R"("sleep_score_latency" INTEGER NULL)",
             R"("sleep_score_rem_sleep" INTEGER NULL)",
             R"("sleep_score_restfulness" INTEGER NULL)",
             R"("sleep_score_timing" INTEGER NULL)",
             R"("sleep_score_total_sleep" INTEGER NULL)",
             R"("temperature_deviation" REAL NULL)",
             R"("temperature_trend_deviation" REAL NULL)",
             R"("readiness_score_delta" INTEGER NULL)",
             R"("rem_sleep_duration" INTEGER NOT NULL)",
             R"("restless_periods" INTEGER NOT NULL)",
             R"("sleep_phase5_min" TEXT NOT NULL)",
             R"("sleep_score_delta" INTEGER NULL)",
             R"("time_in_bed" INTEGER NOT NULL)",
             R"("total_sleep_duration" INTEGER NOT NULL)",
             R"("type" TEXT NOT NULL)",
             R"("device_id" INTEGER NULL REFERENCES devices (id))",
         }},
        {Table<PolarSleeps>::createTableStatement(),
         "polar_sleeps",
         "date",
         {
             R"("date" TEXT NOT NULL)",
             R"("start_time" INTEGER NOT NULL)",
             R"("end_time" INTEGER NOT NULL)",
             R"("device_id" TEXT NOT NULL)",
             R"("continuity" REAL NOT NULL)",
             R"("continuity_class" INTEGER NOT NULL)",
             R"("light_sleep" INTEGER NOT NULL)",
             R"("deep_sleep" INTEGER NOT NULL)",
             R"("rem_sleep" INTEGER NOT NULL)",
             R"("unrecognized_sleep" INTEGER NOT NULL)",
             R"("sleep_score" INTEGER NOT NULL)",
             R"("total_interruption_duration" INTEGER NOT NULL)",
             R"("short_interruption_duration" INTEGER NOT NULL)",
             R"("long_interruption_duration" INTEGER NOT NULL)",
             R"("sleep_charde" INTEGER NOT NULL)",
             R"("sleep_goal" INTEGER NOT NULL)",
             R"("sleep_rating" INTEGER NULL)",
             R"("sleep_cycles" INTEGER NULL)",
             R"("group_duration_score" REAL NULL)",
             R"("group_solidity_score" REAL NULL)",
             R"("group_regeneration_score" REAL NULL)",
             R"("hypnogram" TEXT NULL)",
             R"("heart_rate_avg" INTEGER NULL)",
             R"("heart_rate_min" INTEGER NULL)",
             R"("heart_rate_max" INTEGER NULL)",
             R"("beat_to_beat_avg" INTEGER NULL)",
             R"("beat_to_beat_min" INTEGER NULL)",
             R"("beat_to_beat_max" INTEGER NULL)",
             R"("hrv_avg" INTEGER NULL)",
             R"("hrv_min" INTEGER NULL)",
             R"("hrv_max" INTEGER NULL)",
             R"("breathing_rate_avg" REAL NULL)",
             R"("breathing_rate_min" REAL NULL)",
             R"("breathing_rate_max" REAL NULL)",
             R"("nightly_recharge_status" INTEGER NULL)",
             R"("ans_charge" REAL NULL)",
             R"("ans_charge_status" INTEGER NULL)",
         }},
        {Table<OuraActivitySummary>::createTableStatement(),
         "oura_activity_summary",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("sedentary_met_minutes" INTEGER NOT NULL)",
             R"("resting_time" INTEGER NOT NULL)",
             R"("non_wear_time" INTEGER NOT NULL)",
             R"("meters_to_target" INTEGER NOT NULL)",
             R"("medium_activity_time" INTEGER NOT NULL)",
             R"("medium_activity_met_minutes" INTEGER NOT NULL)",
             R"("high_activity_met_minutes" INTEGER NOT NULL)",
             R"("high_activity_time" INTEGER NOT NULL)",
             R"("low_activity_time" INTEGER NOT NULL)",
             R"("low_activity_met_minutes" INTEGER NOT NULL)",
             R"("inactivity_alerts" INTEGER NOT NULL)",
             R"("equivalent_walking_distance_meters" INTEGER NOT NULL)",
             R"("target_meters" INTEGER NOT NULL)",
             R"("average_met_minutes" REAL NOT NULL)",
             R"("score" INTEGER NOT NULL)",
             R"("steps" INTEGER NOT NULL)",
             R"("active_calories" INTEGER NOT NULL)",
             R"("target_calories" INTEGER NOT NULL)",
             R"("total_calories" INTEGER NOT NULL)",
             R"("sedentary_time" INTEGER NOT NULL)",
             R"("contribution_meet_daily_targets" INTEGER NOT NULL)",
             R"("contribution_move_every_hour" INTEGER NOT NULL)",
             R"("contribution_recovery_time" INTEGER NOT NULL)",
             R"("contribution_stay_active" INTEGER NOT NULL)",
             R"("contribution_training_frequency" INTEGER NOT NULL)",
             R"("contribution_training_volume" INTEGER NOT NULL)",
             R"("average_heart_rate" INTEGER NULL)",
             R"("max_heart_rate" INTEGER NULL)",
             R"("min_heart_rate" INTEGER NULL)",
             R"("class5min" TEXT NOT NULL)",
             R"("met_samples" TEXT NOT NULL)",
             R"("met_sample_interval" REAL NOT NULL)",
             R"("met_sample_time_stamp" INTEGER NOT NULL)",
             R"("day" INTEGER NOT NULL)",
             R"("device_id" INTEGER NULL REFERENCES devices (id))",
         }},
        {Table<OuraStressEntities>::createTableStatement(),
         "oura_stress_entities",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("date" INTEGER NOT NULL)",
             R"("stress_high" REAL NOT NULL)",
             R"("recovery_high" REAL NOT NULL)",
             R"("day_summary" TEXT NOT NULL)",
             R"("contributor_sleep_recovery" REAL NOT NULL)",
             R"("contributor_daytime_recovery" REAL NOT NULL)",
             R"("stress" REAL NOT NULL)",
             R"("level" TEXT NOT NULL)",
             R"("device_id" INTEGER NULL REFERENCES devices (id))",
         }},
        {Table<OuraSensingEntities>::createTableStatement(),
         "oura_sensing_entities",
         "timestamp",
         {
             R"("date" INTEGER NOT NULL)",
             R"("timestamp" INTEGER NULL)",
             R"("cardiovascular_age" REAL NULL)",
             R"("vo2_max" REAL NULL)",
             R"("spo2_percentage" REAL NULL)",
             R"("breathing_disturbance_index" REAL NULL)",
         }},
        {Table<PolarActivitySummary>::createTableStatement(),
         "polar_activity_summary",
         "id",
         {
             R"("id" INTEGER NOT NULL)",
             R"("date" INTEGER NOT NULL)",
             R"("created" INTEGER NOT NULL)",
             R"("calories" INTEGER NOT NULL)",
             R"("active_calories" INTEGER NOT NULL)",
             R"("duration" TEXT NOT NULL)",
             R"("active_steps" INTEGER NOT NULL)",
             R"("inactivity_alert_count" INTEGER NULL)",
             R"("sedentary_time_seconds" INTEGER NULL)",
             R"("non_wear_time_seconds" INTEGER NULL)",
             R"("light_activity_time_seconds" INTEGER NULL)",
             R"("moderate_activity_time_seconds" INTEGER NULL)",
             R"("high_activity_time_seconds" INTEGER NULL)",
             R"("average_met_minutes" INTEGER NULL)",
             R"("equivalent_walking_distance_meters" INTEGER NULL)",
             R"("average_heart_rate" INTEGER NULL)",
             R"("max_heart_rate" INTEGER NULL)",
             R"("min_heart_rate" INTEGER NULL)",
             R"("step_samples" TEXT NOT NULL)",
             R"("zone_samples" TEXT NOT NULL)",
             R"("device_id" INTEGER NULL REFERENCES devices (id))",
         }},
        {Table<PolarCardioLoadEntities>::createTableStatement(),
         "polar_cardio_load_entities",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("date" INTEGER NOT NULL)",
             R"("cardio_load_status" TEXT NOT NULL)",
             R"("cardio_load" REAL NOT NULL)",
             R"("strain" REAL NOT NULL)",
             R"("tolerance" REAL NOT NULL)",
             R"("cardio_load_ratio" REAL NOT NULL)",
             R"("very_low_level" REAL NOT NULL)",
             R"("low_level" REAL NOT NULL)",
             R"("medium_level" REAL NOT NULL)",
             R"("high_level" REAL NOT NULL)",
             R"("very_high_level" REAL NOT NULL)",
             R"("device_id" INTEGER NULL REFERENCES devices (id))",
         }},
        {Table<PolarSensingEntities>::createTableStatement(),
         "polar_sensing_entities",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("date" INTEGER NOT NULL)",
             R"("source_device_id" TEXT NULL)",
             R"("measurement_type" TEXT NULL)",
             R"("sensor_location" TEXT NULL)",
             R"("start_time" INTEGER NULL)",
             R"("end_time" INTEGER NULL)",
             R"("modified_time" INTEGER NULL)",
             R"("temperature_celsius" REAL NULL)",
             R"("recording_time_delta_milliseconds" INTEGER NULL)",
             R"("sleep_time_skin_temperature_celsius" REAL NULL)",
             R"("deviation_from_baseline_celsius" REAL NULL)",
             R"("test_status" TEXT NULL)",
             R"("blood_oxygen_percent" INTEGER NULL)",
             R"("spo2_class" TEXT NULL)",
             R"("spo2_value_deviation_from_baseline" TEXT NULL)",
             R"("spo2_quality_average_percent" INTEGER NULL)",
             R"("average_heart_rate_bpm" INTEGER NULL)",
             R"("heart_rate_variability_ms" INTEGER NULL)",
             R"("spo2_hrv_deviation_from_baseline" TEXT NULL)",
             R"("altitude_meters" INTEGER NULL)",
         }},
    };
    return cases;
}

// Files already on disk keep the columns they were created with, so a changed type, name or
// position here means that new files no longer match old ones. Treat a failure as a change of
// format, not as text to be updated in passing.
TEST(HealthTablesFormat, CreateStatementsDeclareEveryColumnInStoredOrder)
{
    schema_checks::expectEachStatement(createCases());
}

// The figures measured from one table definition, kept together so that a test can set them
// against literal numbers.
struct ShapeCase
{
    // Points at the name held by the table definition and doesn't own it; it serves as the label
    // in failure messages.
    const char *table;
    // Usually the number of NOT NULL columns. A key that the database can assign is the exception,
    // as in polar_activity_summary.
    std::size_t requiredOnInsert;
    std::size_t jsonKeys;
    // False only for polar_activity_summary among these tables. Its required INTEGER key already
    // is SQLite's row number, so a separate value would name the same thing twice. The nullable
    // INTEGER key of oura_sensing_entities doesn't have this effect, and text keys leave the row
    // number separate.
    bool companionHasRowid;
};

// Derives the figures from the definition alone, without opening a database. It works for a type D
// that satisfies TableDefinition and whose Row can be built empty, since an empty row is turned
// into JSON to count its keys.
template<TableDefinition D>
ShapeCase shapeOf()
{
    const auto infos = columnInfos<D>();
    // count_if returns a signed number. The cast gives it the type of the field, which the braces
    // in the return need because they don't allow a narrowing conversion.
    const auto required = static_cast<std::size_t>(std::count_if(
        infos.begin(), infos.end(), [](const ColumnInfo &info) { return info.requiredOnInsert; }));
    // An empty row is enough for counting because null values keep their keys. For
    // oura_stress_entities that gives 10 keys for 10 columns, even though device_id is empty.
    return {D::tableName, required, toJson(typename D::Row{}).size(), hasRowIdValue<D>()};
}

// Ties three rules to the columns listed above: what an insert must supply, how many keys the JSON
// form has, and whether a companion can carry a rowid. A new column changes the key count, and a
// required one normally changes the insert count too.
TEST(HealthTablesFormat, InsertRulesJsonKeysAndRowidFollowTheKeys)
{
    struct Case
    {
        // Filled by shapeOf, while the three fields below hold the numbers written out by hand.
        ShapeCase actual;
        std::size_t requiredOnInsert;
        std::size_t jsonKeys;
        bool companionHasRowid;
    };

    // The JSON count equals the column count in each case. The insert count follows from the NOT
    // NULL columns: oura_sleeps has 18 of them among its 47, and oura_sensing_entities requires
    // only its date because its key is nullable. In polar_activity_summary nine columns are NOT
    // NULL but only 8 are required, since the INTEGER key id can be assigned by SQLite when it is
    // left out.
    const std::vector<Case> cases{
        {shapeOf<OuraSleeps>(), 18, 47, true},
        {shapeOf<PolarSleeps>(), 16, 37, true},
        {shapeOf<OuraActivitySummary>(), 32, 36, true},
        {shapeOf<PolarActivitySummary>(), 8, 21, false},
        {shapeOf<PolarCardioLoadEntities>(), 12, 13, true},
        {shapeOf<OuraStressEntities>(), 9, 10, true},
        {shapeOf<OuraSensingEntities>(), 1, 6, true},
        {shapeOf<PolarSensingEntities>(), 2, 21, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.actual.table);
        // EXPECT rather than ASSERT lets the remaining figures and tables be checked after a
        // mismatch, so one run shows everything that moved.
        EXPECT_EQ(c.actual.requiredOnInsert, c.requiredOnInsert);
        EXPECT_EQ(c.actual.jsonKeys, c.jsonKeys);
        EXPECT_EQ(c.actual.companionHasRowid, c.companionHasRowid);
    }
    // For these two tables the primary key is the only declared key, so rows may agree in their
    // other columns. Two Polar records of one day are told apart by id alone.
    EXPECT_TRUE(OuraSleepsTable::uniqueKeys().empty());
    EXPECT_TRUE(PolarSensingEntitiesTable::uniqueKeys().empty());
}

// Checks that the tables and indexes are really registered in the schema, which correct CREATE
// statements alone don't show.
TEST(HealthTablesFormat, SchemaListsTheTablesInOrderAndTheirTwoIndexes)
{
    // The expected relative order within the whole schema. It isn't alphabetical and isn't the
    // order of the cases above: here the stress and sensing tables come before
    // polar_activity_summary, just as there, but polar_sleeps stands between two Oura tables.
    const std::vector<QString> healthTables{
        QStringLiteral("oura_sleeps"),
        QStringLiteral("polar_sleeps"),
        QStringLiteral("oura_activity_summary"),
        QStringLiteral("oura_stress_entities"),
        QStringLiteral("oura_sensing_entities"),
        QStringLiteral("polar_activity_summary"),
        QStringLiteral("polar_cardio_load_entities"),
        QStringLiteral("polar_sensing_entities"),
    };
    // Collected in schema order and never sorted, since the order itself is what gets compared.
    std::vector<QString> listed;
    std::vector<QString> statements;
    for (const SchemaEntity &entity : currentSchemaEntities()) {
        // Other tables may stand before, between or after these eight; they are skipped and don't
        // affect the result. A health table that is registered twice is added twice and makes the
        // comparison fail.
        if (std::find(healthTables.begin(), healthTables.end(), entity.name) != healthTables.end())
            listed.push_back(entity.name);
        // An entity without columns isn't a table, so its statement is kept as a candidate for the
        // index check. Filtering this way leaves table statements out of the search.
        if (entity.columns.empty())
            statements.push_back(entity.createStatement);
    }
    // Equal vectors mean that each of the eight names occurs exactly once and in this order. A
    // missing table shortens the list, and a moved one changes it.
    EXPECT_EQ(listed, healthTables);
    // The column order inside an index matters: with type first and bedtime_end second, SQLite can
    // narrow a search to one type and then to a span of end times, but a search by bedtime_end
    // alone gains little from it. The texts must match in full, without quotes around names and
    // without IF NOT EXISTS, unlike the table statements.
    for (const char *index :
         {"CREATE INDEX idx_oura_sleeps_type_bedtime_end ON oura_sleeps (type, bedtime_end)",
          "CREATE INDEX idx_polar_sleeps_start_time ON polar_sleeps (start_time)"}) {
        SCOPED_TRACE(index);
        // Only presence is checked, not position or number, so adding another index to the schema
        // doesn't break this test. Changing the name or the columns of either one does.
        EXPECT_NE(std::find(statements.begin(), statements.end(), QString::fromLatin1(index)),
                  statements.end());
    }
}

} // namespace
} // namespace tavrolo::database
