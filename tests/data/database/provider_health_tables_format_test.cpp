// The stored form of the Garmin, Apple Health and Intervals tables: exact CREATE statements,
// insert rules, names, text forms and their place in the schema. These are a file format.
#include "data/database/apple_health_activities_table.h"
#include "data/database/apple_health_measurement.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/database_errors.h"
#include "data/database/garmin_daily_activity_entities_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/garmin_stress_entities_table.h"
#include "data/database/intervals_activity_metrics_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/intervals_stresses_table.h"
#include "data/database/schema_entities.h"
#include "data/database/tavrolo_database.h"
#include "result_rows.h"
#include "schema_checks.h"
#include "table_test_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrolo::database {
namespace {

using test_values::CreateCase;

using test_values::names;

using common::DateTime;

// Shared by the Garmin and Apple Health tables. The link is nullable, so a row can be stored
// without a device, and for the same reason the column is not among those required on insert.
constexpr auto deviceIdDefinition = R"("device_id" INTEGER NULL REFERENCES devices (id))";
// Shared by the Intervals tables. In SQLite strftime('%s') yields the epoch seconds as text, so
// the cast is what makes the default an integer. Because of the default the column may be absent
// on insert, although it is NOT NULL.
constexpr auto syncedAtDefinition =
    R"("synced_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)))";

// One list serves both apple_health_vitals and apple_health_body_metrics, so a column changed here
// changes what is expected of both tables. The list is built on the first call and the returned
// reference stays valid for the rest of the run.
const std::vector<const char *> &measurementColumns()
{
    static const std::vector<const char *> columns{
        R"("id" TEXT NOT NULL)",
        R"("timestamp" INTEGER NOT NULL)",
        R"("data_type" TEXT NOT NULL)",
        R"("value" REAL NOT NULL)",
        R"("unit" TEXT NOT NULL)",
        R"("source_device_id" TEXT NOT NULL)",
        R"("source_name" TEXT NOT NULL)",
        R"("recording_method" TEXT NOT NULL)",
        deviceIdDefinition,
    };
    return columns;
}

// Each case pairs the statement a table generates with its expected name, key column and column
// definitions. The definitions are written out by hand rather than taken from the table classes,
// so a changed type, nullability or position shows up as a difference. The cases follow the order
// in which the schema registers these tables. As a function-local static the list is built when a
// test first asks for it, not while the program loads.
const std::vector<CreateCase> &providerCreateCases()
{
    static const std::vector<CreateCase> cases{
        {GarminSleepsTable::createTableStatement(),
         "garmin_sleeps",
         "summary_id",
         {
             R"("summary_id" TEXT NOT NULL)",
             R"("calendar_date" TEXT NOT NULL)",
             R"("duration_in_seconds" INTEGER NOT NULL)",
             R"("total_nap_duration_in_seconds" INTEGER NOT NULL)",
             R"("start_time" INTEGER NOT NULL)",
             R"("end_time" INTEGER NOT NULL)",
             R"("start_time_offset_in_seconds" INTEGER NOT NULL)",
             R"("unmeasurable_sleep_in_seconds" INTEGER NOT NULL)",
             R"("deep_sleep_duration_in_seconds" INTEGER NOT NULL)",
             R"("light_sleep_duration_in_seconds" INTEGER NOT NULL)",
             R"("rem_sleep_in_seconds" INTEGER NOT NULL)",
             R"("awake_duration_in_seconds" INTEGER NOT NULL)",
             R"("sleep_levels_map" TEXT NOT NULL)",
             R"("validation" TEXT NOT NULL)",
             R"("time_offset_sleep_spo2" TEXT NULL)",
             R"("time_offset_sleep_respiration" TEXT NULL)",
             R"("hrv_average" INTEGER NULL)",
             R"("hrv_min" INTEGER NULL)",
             R"("hrv_max" INTEGER NULL)",
             R"("stress_average" INTEGER NULL)",
             R"("stress_min" INTEGER NULL)",
             R"("stress_max" INTEGER NULL)",
             R"("overall_sleep_score_value" INTEGER NULL)",
             R"("overall_sleep_score_qualifier" TEXT NULL)",
             R"("sleep_score" INTEGER NULL)",
             R"("sleep_score_duration" TEXT NULL)",
             R"("sleep_score_stress" TEXT NULL)",
             R"("sleep_score_awake_count" TEXT NULL)",
             R"("sleep_score_rem_percentage" TEXT NULL)",
             R"("sleep_score_restlessness" TEXT NULL)",
             R"("sleep_score_light_percentage" TEXT NULL)",
             R"("sleep_score_deep_percentage" TEXT NULL)",
             deviceIdDefinition,
         }},
        {AppleHealthSleepsTable::createTableStatement(),
         "apple_health_sleeps",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("bedtime_start" INTEGER NOT NULL)",
             R"("bedtime_end" INTEGER NOT NULL)",
             R"("day" TEXT NOT NULL)",
             R"("total_sleep_duration" INTEGER NOT NULL)",
             R"("rem_sleep_duration" INTEGER NULL)",
             R"("deep_sleep_duration" INTEGER NULL)",
             R"("light_sleep_duration" INTEGER NULL)",
             R"("awake_duration" INTEGER NULL)",
             R"("unrecognized_sleep_duration" INTEGER NULL)",
             R"("time_in_bed" INTEGER NOT NULL)",
             R"("sleep_efficiency" REAL NULL)",
             R"("latency" INTEGER NULL)",
             R"("rem_sleep_percentage" REAL NULL)",
             R"("deep_sleep_percentage" REAL NULL)",
             R"("light_sleep_percentage" REAL NULL)",
             R"("awake_percentage" REAL NULL)",
             R"("source_device_id" TEXT NOT NULL)",
             R"("source_name" TEXT NOT NULL)",
             R"("recording_method" TEXT NOT NULL)",
             R"("hypnogram_json" TEXT NULL)",
             R"("health_data_json" TEXT NULL)",
             deviceIdDefinition,
             R"("heart_rate_avg" INTEGER NULL)",
             R"("heart_rate_min" INTEGER NULL)",
             R"("heart_rate_max" INTEGER NULL)",
             R"("hrv_avg" INTEGER NULL)",
             R"("hrv_min" INTEGER NULL)",
             R"("hrv_max" INTEGER NULL)",
             R"("breathing_rate_avg" REAL NULL)",
             R"("breathing_rate_min" REAL NULL)",
             R"("breathing_rate_max" REAL NULL)",
         }},
        {AppleHealthVitalsTable::createTableStatement(),
         "apple_health_vitals",
         "id",
         measurementColumns()},
        {AppleHealthActivitiesTable::createTableStatement(),
         "apple_health_activities",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("day" TEXT NOT NULL)",
             R"("date" INTEGER NOT NULL)",
             R"("steps" INTEGER NULL)",
             R"("active_energy_burned" REAL NULL)",
             R"("basal_energy_burned" REAL NULL)",
             R"("distance_walking_running" REAL NULL)",
             R"("flights_climbed" INTEGER NULL)",
             R"("exercise_time" INTEGER NULL)",
             R"("source_devices" TEXT NOT NULL)",
             R"("source_name" TEXT NULL)",
             deviceIdDefinition,
         }},
        {IntervalsStressesTable::createTableStatement(),
         "intervals_stresses",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("date" INTEGER NOT NULL)",
             R"("stress" INTEGER NULL)",
             R"("fatigue" INTEGER NULL)",
             R"("soreness" INTEGER NULL)",
             R"("mood" TEXT NULL)",
             syncedAtDefinition,
         }},
        {IntervalsSensingEntitiesTable::createTableStatement(),
         "intervals_sensing_entities",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("date" INTEGER NOT NULL)",
             R"("hrv" REAL NULL)",
             R"("rhr" REAL NULL)",
             R"("vo2max" REAL NULL)",
             R"("hrv_sdnn" REAL NULL)",
             R"("sp_o2" REAL NULL)",
             syncedAtDefinition,
         }},
        {IntervalsSleepsTable::createTableStatement(),
         "intervals_sleeps",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("date" INTEGER NOT NULL)",
             R"("sleep_secs" INTEGER NULL)",
             R"("sleep_score" REAL NULL)",
             R"("sleep_quality" INTEGER NULL)",
             R"("avg_sleeping_h_r" REAL NULL)",
             R"("readiness" REAL NULL)",
             syncedAtDefinition,
         }},
        {IntervalsActivityMetricsTable::createTableStatement(),
         "intervals_activity_metrics",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("date" INTEGER NOT NULL)",
             R"("steps" INTEGER NULL)",
             syncedAtDefinition,
         }},
        {GarminDailyActivityEntitiesTable::createTableStatement(),
         "garmin_daily_activity_entities",
         "summary_id",
         {
             R"("summary_id" TEXT NOT NULL)",
             R"("day" INTEGER NOT NULL)",
             R"("activity_type" TEXT NOT NULL)",
             R"("active_kilocalories" INTEGER NOT NULL)",
             R"("bmr_kilocalories" INTEGER NOT NULL)",
             R"("steps" INTEGER NOT NULL)",
             R"("steps_goal" INTEGER NOT NULL)",
             R"("distance_in_meters" REAL NOT NULL)",
             R"("duration_in_seconds" INTEGER NOT NULL)",
             R"("active_time_in_seconds" INTEGER NOT NULL)",
             R"("start_time_in_seconds" INTEGER NOT NULL)",
             R"("start_time_offset_in_seconds" INTEGER NOT NULL)",
             R"("floors_climbed" INTEGER NOT NULL)",
             R"("floors_climbed_goal" INTEGER NOT NULL)",
             R"("min_heart_rate_in_beats_per_minute" INTEGER NOT NULL)",
             R"("max_heart_rate_in_beats_per_minute" INTEGER NOT NULL)",
             R"("average_heart_rate_in_beats_per_minute" INTEGER NOT NULL)",
             R"("resting_heart_rate_in_beats_per_minute" INTEGER NOT NULL)",
             R"("time_offset_heart_rate_samples" TEXT NOT NULL)",
             R"("intensity_duration_goal_in_seconds" INTEGER NOT NULL)",
             R"("average_stress_level" INTEGER NOT NULL)",
             R"("max_stress_level" INTEGER NOT NULL)",
             R"("moderate_intensity_duration_in_seconds" INTEGER NOT NULL)",
             R"("vigorous_intensity_duration_in_seconds" INTEGER NOT NULL)",
             R"("stress_duration_in_seconds" INTEGER NOT NULL)",
             R"("rest_stress_duration_in_seconds" INTEGER NOT NULL)",
             R"("activity_stress_duration_in_seconds" INTEGER NOT NULL)",
             R"("low_stress_duration_in_seconds" INTEGER NOT NULL)",
             R"("medium_stress_duration_in_seconds" INTEGER NOT NULL)",
             R"("stress_qualifier" TEXT NOT NULL)",
             deviceIdDefinition,
         }},
        {GarminStressEntitiesTable::createTableStatement(),
         "garmin_stress_entities",
         "id",
         {
             R"("id" TEXT NOT NULL)",
             R"("date" INTEGER NOT NULL)",
             R"("start_time" INTEGER NOT NULL)",
             R"("start_time_offset_in_seconds" INTEGER NOT NULL)",
             R"("time_offset_stress_level_values" TEXT NOT NULL)",
             R"("time_offset_body_battery_values" TEXT NOT NULL)",
             deviceIdDefinition,
         }},
        {AppleHealthBodyMetricsTable::createTableStatement(),
         "apple_health_body_metrics",
         "id",
         measurementColumns()},
    };
    return cases;
}

TEST(ProviderHealthTablesFormat, CreateStatementsDeclareEveryColumnInStoredOrder)
{
    // The comparison covers order as well as content: two swapped column definitions fail even
    // when the set of columns is the same.
    schema_checks::expectEachStatement(providerCreateCases());
}

// What one table definition says about itself, gathered into plain values so that tables with
// different row types can stand in one list of cases.
struct ProviderShape
{
    const char *table;
    // Holds field names such as "startTime", not SQL names such as "start_time", in column order.
    std::vector<QString> requiredOnInsert;
    std::size_t jsonKeys;
    std::vector<QString> primaryKey;
    std::size_t uniqueKeys;
};

// Reads all values from the definition and its row type; no database is opened. The constraint
// limits it to types that satisfy TableDefinition.
template<TableDefinition D>
ProviderShape providerShapeOf()
{
    std::vector<QString> required;
    // Walking the columns in their declared order gives the list a fixed order, which the tests
    // rely on when they compare whole lists or look at the first and last entry.
    for (const ColumnInfo &info : columnInfos<D>()) {
        if (info.requiredOnInsert)
            required.push_back(info.fieldName);
    }
    return {D::tableName,
            required,
            toJson(typename D::Row{}).size(),
            Table<D>::primaryKey(),
            Table<D>::uniqueKeys().size()};
}

TEST(ProviderHealthTablesFormat, RequiredColumnsJsonKeysAndKeys)
{
    struct Case
    {
        ProviderShape actual;
        // An empty list means that the names are not compared for this table and only
        // requiredCount applies.
        std::vector<QString> requiredOnInsert;
        std::size_t requiredCount;
        std::size_t jsonKeys;
        const char *key;
    };

    // The numbers follow from the column lists above. garmin_sleeps has 33 columns, of which the
    // first 14 are NOT NULL, giving 14 and 33. intervals_sleeps has 8, but only id and date are
    // required: five columns are nullable and synced_at has a default.
    const std::vector<Case> cases{
        {providerShapeOf<GarminSleeps>(), {}, 14, 33, "summary_id"},
        {providerShapeOf<GarminDailyActivityEntities>(), {}, 30, 31, "summary_id"},
        {providerShapeOf<GarminStressEntities>(),
         names({"id",
                "date",
                "startTime",
                "startTimeOffsetInSeconds",
                "timeOffsetStressLevelValues",
                "timeOffsetBodyBatteryValues"}),
         6,
         7,
         "id"},
        {providerShapeOf<AppleHealthSleeps>(),
         names({"id",
                "bedtimeStart",
                "bedtimeEnd",
                "day",
                "totalSleepDuration",
                "timeInBed",
                "sourceDeviceId",
                "sourceName",
                "recordingMethod"}),
         9,
         32,
         "id"},
        {providerShapeOf<AppleHealthActivities>(),
         names({"id", "day", "date", "sourceDevices"}),
         4,
         12,
         "id"},
        {providerShapeOf<AppleHealthVitals>(),
         names({"id",
                "timestamp",
                "dataType",
                "value",
                "unit",
                "sourceDeviceId",
                "sourceName",
                "recordingMethod"}),
         8,
         9,
         "id"},
        {providerShapeOf<AppleHealthBodyMetrics>(), {}, 8, 9, "id"},
        {providerShapeOf<IntervalsSleeps>(), names({"id", "date"}), 2, 8, "id"},
        {providerShapeOf<IntervalsStresses>(), names({"id", "date"}), 2, 7, "id"},
        {providerShapeOf<IntervalsSensingEntities>(), names({"id", "date"}), 2, 8, "id"},
        {providerShapeOf<IntervalsActivityMetrics>(), names({"id", "date"}), 2, 4, "id"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.actual.table);
        EXPECT_EQ(c.actual.requiredOnInsert.size(), c.requiredCount);
        // Without this guard the cases that leave the names out would be compared with an empty
        // list and fail.
        if (!c.requiredOnInsert.empty()) {
            EXPECT_EQ(c.actual.requiredOnInsert, c.requiredOnInsert);
        }
        EXPECT_EQ(c.actual.jsonKeys, c.jsonKeys);
        EXPECT_EQ(c.actual.primaryKey, std::vector<QString>{QString::fromLatin1(c.key)});
        // None of these tables declares a unique key besides its primary key, so a second row is
        // told apart by the key column alone.
        EXPECT_EQ(c.actual.uniqueKeys, 0u);
    }
    // Every Garmin daily column but the device link is required; of the Garmin night, the
    // columns up to `validation`.
    const auto garminDaily = providerShapeOf<GarminDailyActivityEntities>().requiredOnInsert;
    // The names of these two tables are not listed in the cases. Their counts, 30 and 14, together
    // with the first and last name fix where the required columns begin and end.
    EXPECT_EQ(garminDaily.front(), QStringLiteral("summaryId"));
    EXPECT_EQ(garminDaily.back(), QStringLiteral("stressQualifier"));
    const auto garminNight = providerShapeOf<GarminSleeps>().requiredOnInsert;
    EXPECT_EQ(garminNight.front(), QStringLiteral("summaryId"));
    EXPECT_EQ(garminNight.back(), QStringLiteral("validation"));
}

TEST(ProviderHealthTablesFormat, SchemaRegistersTheTablesInOrderWithTheirTwoIndexes)
{
    // The expected order is that of registration, not alphabetical and not grouped by provider:
    // apple_health_body_metrics comes last, away from the other Apple Health tables.
    const std::vector<QString> tables{
        QStringLiteral("garmin_sleeps"),
        QStringLiteral("apple_health_sleeps"),
        QStringLiteral("apple_health_vitals"),
        QStringLiteral("apple_health_activities"),
        QStringLiteral("intervals_stresses"),
        QStringLiteral("intervals_sensing_entities"),
        QStringLiteral("intervals_sleeps"),
        QStringLiteral("intervals_activity_metrics"),
        QStringLiteral("garmin_daily_activity_entities"),
        QStringLiteral("garmin_stress_entities"),
        QStringLiteral("apple_health_body_metrics"),
    };
    const std::vector<SchemaEntity> entities = currentSchemaEntities();
    std::vector<QString> listed;
    std::vector<QString> indexes;
    // One pass fills both lists. Names are collected in schema order, so the comparison below
    // fails on a missing table, on one registered twice and on a changed order.
    for (const SchemaEntity &entity : entities) {
        if (std::find(tables.begin(), tables.end(), entity.name) != tables.end())
            listed.push_back(entity.name);
        // An entity without columns is taken for an index here, and its full statement is kept
        // because the check further down compares the text.
        if (entity.columns.empty())
            indexes.push_back(entity.createStatement);
    }
    EXPECT_EQ(listed, tables);

    // Gives the index of the first entity with that name. A name that is not found gives the
    // number of entities, one past the last valid index.
    const auto position = [&](const char *name) {
        return std::find_if(entities.begin(),
                            entities.end(),
                            [&](const SchemaEntity &e) { return e.name == QLatin1String(name); })
               - entities.begin();
    };
    // Neighbours in the registration order of the whole database.
    EXPECT_EQ(position("garmin_sleeps"), position("polar_sleeps") + 1);
    EXPECT_EQ(position("oura_activity_summary"), position("apple_health_activities") + 1);
    EXPECT_EQ(position("intervals_stresses"), position("polar_sensing_entities") + 1);
    EXPECT_EQ(position("custom_metric_manual_input_values"),
              position("garmin_stress_entities") + 1);
    // Together with the next check this fixes three entities in a row: capacity_estimates,
    // apple_health_body_metrics, race_results.
    EXPECT_EQ(position("apple_health_body_metrics"), position("capacity_estimates") + 1);
    EXPECT_EQ(position("race_results"), position("apple_health_body_metrics") + 1);

    // The loop runs over two statements, not three: the last two literals are adjacent and join
    // into one.
    for (const char *index :
         {"CREATE INDEX idx_garmin_sleeps_calendar_date ON garmin_sleeps (calendar_date)",
          "CREATE INDEX idx_apple_health_sleeps_bedtime_end ON apple_health_sleeps "
          "(bedtime_end)"}) {
        SCOPED_TRACE(index);
        // A count of exactly one rules out both a missing index and one registered twice, and the
        // whole text must match, column included.
        EXPECT_EQ(std::count(indexes.begin(), indexes.end(), QString::fromLatin1(index)), 1);
    }
}

// SQL names put "_" and the small letter for every capital; reports and JSON keep the field.
TEST(ProviderHealthTablesFormat, CapitalisedFieldsMapToUnderscoredColumns)
{
    struct Case
    {
        const char *field;
        QString sqlName;
        const char *expected;
    };

    // Returns an empty string when no column has that field name. It then differs from the
    // expected name, so a renamed field fails the case instead of being skipped.
    const auto sqlNameOf = [](const auto &columns, const char *field) {
        for (const ColumnInfo &info : columns) {
            if (info.fieldName == QLatin1String(field))
                return info.sqlName;
        }
        return QString();
    };
    // Consecutive capitals are split one by one: avgSleepingHR becomes avg_sleeping_h_r, not
    // avg_sleeping_hr. A digit gets no underscore, so spO2 becomes sp_o2, while Spo2 within a
    // longer name becomes spo2.
    const std::vector<Case> cases{
        {"avgSleepingHR",
         sqlNameOf(IntervalsSleepsTable::columns(), "avgSleepingHR"),
         "avg_sleeping_h_r"},
        {"spO2", sqlNameOf(IntervalsSensingEntitiesTable::columns(), "spO2"), "sp_o2"},
        {"hrvSdnn", sqlNameOf(IntervalsSensingEntitiesTable::columns(), "hrvSdnn"), "hrv_sdnn"},
        {"timeOffsetSleepSpo2",
         sqlNameOf(GarminSleepsTable::columns(), "timeOffsetSleepSpo2"),
         "time_offset_sleep_spo2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.sqlName, QLatin1String(c.expected));
    }

    IntervalsSleepEntity sleep;
    sleep.id = QStringLiteral("2024-05-02");
    sleep.avgSleepingHR = 48.5;
    // The same row is turned into both forms: the column map must use the SQL name and the JSON
    // the field name.
    const ColumnMap columns = toColumns(sleep, true);
    EXPECT_TRUE(std::any_of(columns.begin(), columns.end(), [](const auto &entry) {
        return entry.first == QStringLiteral("avg_sleeping_h_r");
    }));
    const nlohmann::ordered_json json = toJson(sleep);
    EXPECT_EQ(json["avgSleepingHR"], 48.5);
    // On a const JSON object operator[] needs a key that exists, so the absence of a key is asked
    // with contains.
    EXPECT_FALSE(json.contains("avg_sleeping_h_r"));

    // The map uses SQL names and holds two odd values: text for the REAL column sp_o2 and a null
    // for synced_at. Only the null is reported. The column check does not complain about the type,
    // and the default of synced_at helps only when the column is absent, not when it is present as
    // null. The failure names the field, syncedAt, and not the column.
    const ColumnMap refused{{QStringLiteral("id"), SqlValue{QStringLiteral("d")}},
                            {QStringLiteral("date"), SqlValue{std::int64_t{0}}},
                            {QStringLiteral("sp_o2"), SqlValue{QStringLiteral("x")}},
                            {QStringLiteral("synced_at"), SqlValue{}}};
    const VerificationContext context =
        IntervalsSensingEntitiesTable::validateColumns(refused, true);
    ASSERT_EQ(context.failures.size(), 1u);
    EXPECT_EQ(context.failures[0].first, QStringLiteral("syncedAt"));
    EXPECT_EQ(context.failures[0].second, QLatin1String(nullValueReason));
}

TEST(ProviderHealthTablesFormat, MissingColumnsAreReportedByFieldInColumnOrderOnInsertOnly)
{
    GarminDailyActivityEntitiesCompanion companion;
    // Two of the 30 required columns are set, which leaves 28 failures.
    companion.set(&GarminDailyActivity::day, DateTime::local(2024, 5, 2))
        .set(&GarminDailyActivity::activityType, QStringLiteral("DAILY_FIT"));
    const VerificationContext inserting =
        GarminDailyActivityEntitiesTable::validateIntegrity(companion, true);
    ASSERT_EQ(inserting.failures.size(), 28u);
    EXPECT_EQ(inserting.failures.front().first, QStringLiteral("summaryId"));
    // day and activityType are the second and third column, so the failure after summaryId is
    // already the fourth column.
    EXPECT_EQ(inserting.failures[1].first, QStringLiteral("activeKilocalories"));
    EXPECT_EQ(inserting.failures.back().first, QStringLiteral("stressQualifier"));
    for (const auto &[field, reason] : inserting.failures)
        EXPECT_EQ(reason, QLatin1String(missingValueReason)) << field.toStdString();
    // With false, as for an update, absent columns are no failure: a partial change needs to name
    // only what it changes.
    EXPECT_TRUE(GarminDailyActivityEntitiesTable::validateIntegrity(companion, false).isValid());

    // Section 1 to 1 is the second line of the message, where the first of the failures stands.
    // Failures are in column order, so this is summaryId.
    EXPECT_EQ(refusalMessage(toString(companion), inserting).section(u'\n', 1, 1),
              QStringLiteral("• summaryId: This value was required, but isn't present"));

    // Present NULLs in nullable columns are fine; `synced_at` and `device_id` are never missing.
    IntervalsSleepsCompanion intervals;
    intervals.set(&IntervalsSleepEntity::id, QStringLiteral("2024-05-02"))
        .set(&IntervalsSleepEntity::date, DateTime::local(2024, 5, 2))
        .set(&IntervalsSleepEntity::readiness, std::nullopt);
    EXPECT_TRUE(IntervalsSleepsTable::validateIntegrity(intervals, true).isValid());
    // Validation looks at whether a value is present and not null, not at what it contains, so a
    // companion made from a default-constructed row passes.
    GarminStressEntitiesCompanion stress =
        GarminStressEntitiesCompanion::insert(GarminStressEntity{});
    EXPECT_TRUE(GarminStressEntitiesTable::validateIntegrity(stress, true).isValid());
}

TEST(ProviderHealthTablesFormat, TextFormsNameTheClassesAndEveryField)
{
    GarminSleep sleep;
    sleep.summaryId = QStringLiteral("s1");
    const QString sleepText = toString(sleep);
    // The text begins with the name of the row class, GarminSleep, and not with that of the table.
    // Checking the beginning and the end fixes the class name and the first and last field without
    // spelling out all 33.
    EXPECT_TRUE(sleepText.startsWith(QStringLiteral("GarminSleep(summaryId: s1, calendarDate: ")));
    EXPECT_TRUE(sleepText.endsWith(QStringLiteral(", deviceId: null)")));

    AppleHealthSleep apple;
    apple.breathingRateMax = 16.0;
    const QString appleText = toString(apple);
    EXPECT_TRUE(appleText.startsWith(QStringLiteral("AppleHealthSleep(id: ")));
    // In this table deviceId is not the last column; the rates added behind it are, so the text
    // ends with breathingRateMax. A whole number in a REAL field keeps its decimal place: 16.0,
    // not 16.
    EXPECT_TRUE(appleText.endsWith(QStringLiteral(", breathingRateMax: 16.0)")));
    EXPECT_TRUE(toString(AppleHealthVital{}).startsWith(QStringLiteral("AppleHealthVital(id: ")));
    EXPECT_TRUE(toString(AppleHealthBodyMetric{}).endsWith(QStringLiteral("deviceId: null)")));
    EXPECT_TRUE(toString(AppleHealthActivity{}).endsWith(QStringLiteral("deviceId: null)")));

    IntervalsStressesCompanion stress;
    stress.set(&IntervalsStressEntity::id, QStringLiteral("2024-05-02"))
        .set(&IntervalsStressEntity::mood, std::nullopt);
    // The three states of a companion field look different: a set value, a value set to null, and
    // one that was never set. mood was set to null and prints Value(null), while stress was left
    // alone and prints Value.absent(). The text ends with a rowid entry, which is not one of the
    // seven declared columns.
    EXPECT_EQ(toString(stress),
              QStringLiteral("IntervalsStressesCompanion(id: Value(2024-05-02), date: "
                             "Value.absent(), stress: Value.absent(), fatigue: Value.absent(), "
                             "soreness: Value.absent(), mood: Value(null), syncedAt: "
                             "Value.absent(), rowid: Value.absent())"));
    EXPECT_TRUE(toString(GarminDailyActivityEntitiesCompanion())
                    .startsWith(QStringLiteral("GarminDailyActivityEntitiesCompanion(summaryId: "
                                               "Value.absent(), day: Value.absent(), ")));
    // An entity has no absent state, so an unset id prints as nothing between the colon and the
    // comma, unlike the companion's Value.absent().
    EXPECT_TRUE(toString(IntervalsActivityMetricsEntity{})
                    .startsWith(QStringLiteral("IntervalsActivityMetricsEntity(id: , date: ")));
}

TEST(ProviderHealthTablesFormat, RowColumnsLeaveOutNullsAndJsonKeepsEveryField)
{
    AppleHealthSleep night;
    night.id = QStringLiteral("n1");
    // The two bedtimes are given seconds and minutes so that a loss of precision in the JSON form
    // would show in the comparison below.
    night.bedtimeStart = DateTime::local(2024, 5, 1, 23, 15, 30);
    night.bedtimeEnd = DateTime::local(2024, 5, 2, 6, 45);
    const ColumnMap columns = toColumns(night, true);
    std::vector<QString> stored;
    for (const auto &[name, value] : columns)
        stored.push_back(name);
    // Only three fields were set, yet nine columns appear: a field that cannot be null has a
    // default value and is written. The other 23 of the 32 columns are null and are left out.
    EXPECT_EQ(stored,
              names({"id",
                     "bedtime_start",
                     "bedtime_end",
                     "day",
                     "total_sleep_duration",
                     "time_in_bed",
                     "source_device_id",
                     "source_name",
                     "recording_method"}));
    const nlohmann::ordered_json json = toJson(night);
    EXPECT_EQ(json.size(), 32u);
    // Times appear in JSON as milliseconds since the epoch.
    EXPECT_EQ(json["bedtimeStart"], night.bedtimeStart.millisecondsSinceEpoch());
    EXPECT_TRUE(json["hypnogramJson"].is_null());
    EXPECT_TRUE(json["breathingRateMax"].is_null());

    // The device link is the only nullable column of these rows.
    struct Case
    {
        const char *table;
        std::size_t withoutDevice;
        std::size_t withDevice;
    };

    // The argument serves only to deduce the row type; its value is ignored and a fresh row is
    // made. The columns are counted twice, before and after deviceId is set, so the two numbers
    // must differ by exactly one.
    const auto counts = []<TableRow Row>(const Row &) {
        Row row{};
        const std::size_t without = toColumns(row, true).size();
        row.deviceId = 1;
        return std::pair{without, toColumns(row, true).size()};
    };
    // The first half of each pair is written by hand and the second is measured. For
    // garmin_stress_entities six of the seven columns are NOT NULL, hence 6 without the device and
    // 7 with it.
    const std::vector<std::pair<Case, std::pair<std::size_t, std::size_t>>> cases{
        {{"garmin_daily_activity_entities", 30, 31}, counts(GarminDailyActivity{})},
        {{"garmin_stress_entities", 6, 7}, counts(GarminStressEntity{})},
        {{"apple_health_vitals", 8, 9}, counts(AppleHealthVital{})},
        {{"apple_health_body_metrics", 8, 9}, counts(AppleHealthBodyMetric{})},
    };
    for (const auto &[expected, actual] : cases) {
        SCOPED_TRACE(expected.table);
        EXPECT_EQ(actual.first, expected.withoutDevice);
        EXPECT_EQ(actual.second, expected.withDevice);
    }
    // This row has eight nullable columns out of twelve, so it does not fit the rule above. The
    // four left are id, day, date and sourceDevices.
    EXPECT_EQ(toColumns(AppleHealthActivity{}, true).size(), 4u);
    EXPECT_TRUE(toJson(GarminDailyActivity{})["deviceId"].is_null());
}

TEST(ProviderHealthTablesFormat, AReadOnlyMeasurementMapsUnderAPrefix)
{
    AppleHealthVital vital;
    vital.id = QStringLiteral("v1");
    vital.timestamp = DateTime::local(2024, 5, 2, 7, 30);
    vital.dataType = QStringLiteral("hrv_sdnn");
    vital.value = 41.5;
    vital.unit = QStringLiteral("ms");
    vital.sourceDeviceId = QStringLiteral("watch");
    vital.sourceName = QStringLiteral("Watch");
    vital.recordingMethod = QStringLiteral("automatic");

    QStringList prefixed;
    QStringList bare;
    std::vector<SqlValue> values;
    // Builds two rows from the same values, one with names such as "v.id" and one with plain "id".
    // Names and values are appended in step, because the result row pairs them by position.
    for (const auto &[name, value] : toColumns(vital, false)) {
        prefixed << QStringLiteral("v.") + name;
        bare << name;
        values.push_back(value);
    }
    const ResultRow underPrefix = resultRow(prefixed, values);
    const ResultRow underBareNames = resultRow(bare, values);
    // The prefix is passed without its dot. Both ways of reading must give back the original row,
    // including the deviceId that was never set.
    EXPECT_EQ(AppleHealthVitalsTable::map(underPrefix, QStringLiteral("v")), vital);
    EXPECT_EQ(AppleHealthVitalsTable::map(underBareNames), vital);
    // The row has "id" but no "v.id", so the mapping throws instead of falling back to the plain
    // name. The cast to void marks the result as deliberately unused.
    EXPECT_THROW((void)AppleHealthVitalsTable::map(underBareNames, QStringLiteral("v")),
                 DatabaseException);

    // Rows compare their doubles by value, and NaN is not equal to itself. A row holding NaN
    // therefore differs even from its own copy, so equality cannot be used to find such a row
    // again.
    AppleHealthVital notANumber = vital;
    notANumber.value = std::nan("");
    const AppleHealthVital copy = notANumber;
    EXPECT_FALSE(copy == notANumber);
    // Rows that are equal must have equal hashes, also when one of them was built by reading it
    // back.
    EXPECT_EQ(rowHash(vital),
              rowHash(AppleHealthVitalsTable::map(underPrefix, QStringLiteral("v"))));
}

} // namespace
} // namespace tavrolo::database
