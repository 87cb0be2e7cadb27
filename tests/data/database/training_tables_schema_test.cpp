/*
 * Holds a new database's on-disk schema to text and numbers written out by hand. The first test
 * compares each table class's generated CREATE TABLE statement with a literal put together from
 * the column fragments defined first, which are shared where tables store the same run of columns.
 * The later tests check the metadata the classes give to code that builds or reads SQL: keys,
 * column counts, aliases, enum indexes and column kinds. The checks call static functions or
 * compare plain values, so no database is opened and the tests may run in any order.
 */
#include "data/database/capacity_estimates_table.h"
#include "data/database/capacity_revisions_table.h"
#include "data/database/power_best_efforts_table.h"
#include "data/database/race_results_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_session_devices_table.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"
#include "data/database/zone_definitions_table.h"
#include "data/database/zone_revisions_table.h"
#include "schema_checks.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using schema_checks::expectEachText;
using schema_checks::TextCase;

// The figures every level of a recording (session, sub-session, lap) stores about itself, in
// stored order; a lap stores its average cadence before them, the others between them.
const QLatin1String distanceAndClimbColumns(R"("total_distance" REAL NULL, )"
                                            R"("pace_average" REAL NULL, )"
                                            R"("altitude_average" REAL NULL, )"
                                            R"("altitude_max" REAL NULL, )"
                                            R"("altitude_min" REAL NULL, )"
                                            R"("ascent_total" REAL NULL, )"
                                            R"("descent_total" REAL NULL, )");
// Kept as a fragment of its own because its place differs between tables. As in the other
// fragments, the text ends in a comma and a space, so another column or a key clause has to follow
// it directly.
const QLatin1String averageCadenceColumn(R"("cadence_average" REAL NULL, )");
// Ten columns whose names are deliberately not made uniform: speed_avg stands beside power_average
// and hr_average. The names are part of the compared text, so tidying one here breaks the match
// with the generated statement.
const QLatin1String peakAndStepColumns(R"("cadence_max" REAL NULL, )"
                                       R"("speed_max" REAL NULL, )"
                                       R"("speed_avg" REAL NULL, )"
                                       R"("power_average" REAL NULL, )"
                                       R"("power_max" REAL NULL, )"
                                       R"("steps_total" INTEGER NULL, )"
                                       R"("strides_total" INTEGER NULL, )"
                                       R"("stride_length_average" REAL NULL, )"
                                       R"("hr_average" INTEGER NULL, )"
                                       R"("hr_max" INTEGER NULL, )");
// Seven, one and ten columns, so 18 in all, in the order used by sessions and sub-sessions. Laps
// need the single cadence column first and therefore join the fragments themselves. The parts are
// views of literals, while this joined text needs storage of its own, hence the QString. It has to
// stay below the three parts it is built from.
const QString summaryFigureColumns =
    distanceAndClimbColumns + averageCadenceColumn + peakAndStepColumns;

// The training effect a session and each of its sub-sessions store, in stored order.
const QLatin1String trainingEffectColumns(R"("exercise_load" REAL NULL, )"
                                          R"("primary_benefit" TEXT NULL, )"
                                          R"("anaerobic_training_effect" REAL NULL, )"
                                          R"("aerobic_training_effect" REAL NULL, )"
                                          R"("vo2_max" REAL NULL, )");

// The CREATE TABLE text is the file format of a new database: names, order, types,
// nullability, defaults, constraints and keys exactly as other readers of the file expect.
TEST(TrainingTablesSchema, CreateStatementsAreTheFileFormat)
{
    // Each entry pairs a generated statement with its expected text. The foreign keys differ on
    // purpose: deleting a session removes its device rows and best efforts, but only sets
    // session_id to null in capacity estimates. Zone definitions and capacity revisions name their
    // zone revision with no delete action, so those rows must go before the revision can. The
    // session_id of sub-sessions and laps, and a race result's linked_session_id, carry no
    // REFERENCES clause, so the database itself does not check them.
    const std::vector<TextCase> cases{
        {TrainingSessionsTable::createTableStatement(),
         QLatin1String(R"(CREATE TABLE IF NOT EXISTS "training_sessions" ()"
                       R"("id" TEXT NOT NULL, )"
                       R"("type" TEXT NOT NULL, )"
                       R"("integration" TEXT NOT NULL, )"
                       R"("day" TEXT NULL, )"
                       R"("start_time" INTEGER NULL, )"
                       R"("start_time_utc_offset" INTEGER NULL, )"
                       R"("end_time" INTEGER NULL, )"
                       R"("name" TEXT NULL, )"
                       R"("notes" TEXT NULL, )"
                       R"("trigger_method" TEXT NULL, )"
                       R"("duration_seconds" INTEGER NULL, )"
                       R"("calories_total" INTEGER NULL, )")
             + summaryFigureColumns
             + QLatin1String(R"("device_id" INTEGER NOT NULL REFERENCES devices (id), )"
                             R"("polar_cardio_load" REAL NULL, )"
                             R"("polar_muscle_load" REAL NULL, )"
                             R"("polar_perceived_load" REAL NULL, )"
                             R"("polar_rpe" INTEGER NULL, )"
                             R"("polar_cardio_load_interpretation" TEXT NULL, )"
                             R"("polar_muscle_load_interpretation" TEXT NULL, )"
                             R"("polar_perceived_load_interpretation" TEXT NULL, )"
                             R"("user_rpe" TEXT NULL, )")
             + trainingEffectColumns
             + QLatin1String(R"("protein_percentage" REAL NULL, )"
                             R"("fat_percentage" REAL NULL, )"
                             R"("carbs_percentage" REAL NULL, )"
                             R"("running_index" INTEGER NULL, )"
                             R"("hr_pace_factor" REAL NULL, )"
                             R"("hr_power_factor" REAL NULL, )"
                             R"("decoupling" REAL NULL, )"
                             R"("running_economy" REAL NULL, )"
                             R"("hr_zone1" INTEGER NULL, )"
                             R"("hr_zone2" INTEGER NULL, )"
                             R"("hr_zone3" INTEGER NULL, )"
                             R"("hr_zone4" INTEGER NULL, )"
                             R"("hr_zone5" INTEGER NULL, )"
                             R"("hr_zone6" INTEGER NULL, )"
                             R"("hr_zone7" INTEGER NULL, )"
                             R"("hr_zone8" INTEGER NULL, )"
                             R"("zone_revision_id" TEXT NULL REFERENCES zone_revisions (id), )"
                             R"(PRIMARY KEY ("id"));)")},
        {TrainingSessionSessionsTable::createTableStatement(),
         QLatin1String(R"(CREATE TABLE IF NOT EXISTS "training_session_sessions" ()"
                       R"("id" TEXT NOT NULL, )"
                       R"("session_id" TEXT NOT NULL, )"
                       R"("type" TEXT NOT NULL, )"
                       R"("start_time" INTEGER NULL, )"
                       R"("end_time" INTEGER NULL, )"
                       R"("notes" TEXT NULL, )"
                       R"("trigger_method" TEXT NULL, )"
                       R"("duration_seconds" INTEGER NULL, )"
                       R"("calories_total" INTEGER NULL, )")
             + summaryFigureColumns + trainingEffectColumns
             + QLatin1String(R"(PRIMARY KEY ("id"));)")},
        {TrainingSessionLapsTable::createTableStatement(),
         QLatin1String(R"(CREATE TABLE IF NOT EXISTS "training_session_laps" ()"
                       R"("id" TEXT NOT NULL, )"
                       R"("session_id" TEXT NOT NULL, )"
                       R"("sub_session_id" TEXT NOT NULL, )"
                       R"("start_time" INTEGER NULL, )"
                       R"("end_time" INTEGER NULL, )"
                       R"("type" TEXT NULL, )"
                       R"("notes" TEXT NULL, )"
                       R"("trigger_method" TEXT NULL, )"
                       R"("duration_seconds" INTEGER NULL, )"
                       R"("calories_total" INTEGER NULL, )")
             + averageCadenceColumn + distanceAndClimbColumns + peakAndStepColumns
             + QLatin1String(R"(PRIMARY KEY ("id"));)")},
        {TrainingSessionDevicesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "training_session_devices" ()"
         R"("session_id" TEXT NOT NULL REFERENCES training_sessions (id) ON DELETE CASCADE, )"
         R"("device_id" INTEGER NOT NULL REFERENCES devices (id), )"
         R"("device_role" TEXT NOT NULL, )"
         R"("source_device_name" TEXT NULL, )"
         R"("source_device_serial" TEXT NULL, )"
         R"(PRIMARY KEY ("session_id", "device_id"));)"},
        {ZoneRevisionsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "zone_revisions" ()"
         R"("id" TEXT NOT NULL, )"
         R"("name" TEXT NOT NULL, )"
         R"("sport" INTEGER NOT NULL, )"
         R"("zone_type" INTEGER NOT NULL, )"
         R"("start_date" INTEGER NOT NULL, )"
         R"("end_date" INTEGER NULL, )"
         R"("created_at" INTEGER NOT NULL, )"
         R"("is_default" INTEGER NOT NULL DEFAULT 0 CHECK ("is_default" IN (0, 1)), )"
         R"(PRIMARY KEY ("id"));)"},
        {ZoneDefinitionsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "zone_definitions" ()"
         R"("id" TEXT NOT NULL, )"
         R"("zone_revision_id" TEXT NOT NULL REFERENCES zone_revisions (id), )"
         R"("zone_index" INTEGER NOT NULL, )"
         R"("name" TEXT NOT NULL, )"
         R"("intensity_level" INTEGER NOT NULL, )"
         R"("lower_bound" REAL NOT NULL, )"
         R"("upper_bound" REAL NOT NULL, )"
         R"("color" INTEGER NULL, )"
         R"(PRIMARY KEY ("id"));)"},
        {CapacityRevisionsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "capacity_revisions" ()"
         R"("id" TEXT NOT NULL, )"
         R"("zone_revision_id" TEXT NOT NULL REFERENCES zone_revisions (id), )"
         R"("capacity_type" INTEGER NOT NULL, )"
         R"("value" REAL NOT NULL, )"
         R"("effective_date" INTEGER NOT NULL, )"
         R"(PRIMARY KEY ("id"));)"},
        {CapacityEstimatesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "capacity_estimates" ()"
         R"("id" TEXT NOT NULL, )"
         R"("metric_type" TEXT NOT NULL, )"
         R"("value" REAL NOT NULL, )"
         R"("source" TEXT NOT NULL, )"
         R"("session_id" TEXT NULL REFERENCES training_sessions (id) ON DELETE SET NULL, )"
         R"("recorded_at" INTEGER NOT NULL, )"
         R"("created_at" INTEGER NOT NULL )"
         R"(DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
         R"(PRIMARY KEY ("id"));)"},
        {PowerBestEffortsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "power_best_efforts" ()"
         R"("id" TEXT NOT NULL, )"
         R"("session_id" TEXT NOT NULL REFERENCES training_sessions (id) ON DELETE CASCADE, )"
         R"("sport_type" TEXT NOT NULL, )"
         R"("duration_seconds" INTEGER NOT NULL, )"
         R"("avg_power_w" REAL NOT NULL, )"
         R"("effort_start_at" INTEGER NOT NULL, )"
         R"("session_start_at" INTEGER NOT NULL, )"
         R"("created_at" INTEGER NOT NULL )"
         R"(DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
         R"(PRIMARY KEY ("id"), )"
         R"(UNIQUE ("session_id", "sport_type", "duration_seconds"));)"},
        {RaceResultsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "race_results" ()"
         R"("id" TEXT NOT NULL, )"
         R"("name" TEXT NULL, )"
         R"("distance_meters" REAL NOT NULL, )"
         R"("time_seconds" INTEGER NOT NULL, )"
         R"("date" INTEGER NOT NULL, )"
         R"("overall_rank" INTEGER NULL, )"
         R"("age_group_rank" INTEGER NULL, )"
         R"("field_size" INTEGER NULL, )"
         R"("linked_session_id" TEXT NULL, )"
         R"("source" INTEGER NOT NULL, )"
         R"("created_at" INTEGER NOT NULL, )"
         R"(PRIMARY KEY ("id"));)"},
    };
    expectEachText(cases);
}

// Compares the key lists as vectors, so the order of the columns inside a key counts as well as
// their names. The lists have to agree with the PRIMARY KEY and UNIQUE clauses in the statements
// above.
TEST(TrainingTablesSchema, KeysAndNames)
{
    using Names = std::vector<QString>;
    const Names id{QStringLiteral("id")};
    // The only composite primary key among these tables: a device can be linked to a session once,
    // whatever its role, because device_role is not part of the key.
    EXPECT_EQ(TrainingSessionDevicesTable::primaryKey(),
              (Names{QStringLiteral("session_id"), QStringLiteral("device_id")}));
    EXPECT_EQ(PowerBestEffortsTable::primaryKey(), id);
    // The outer list holds keys and the inner one the columns of a key, so this is one key of
    // three columns and not three keys. A session can thus hold one best effort per sport and
    // duration: a second 300-second running effort for the same session conflicts even under a new
    // id.
    EXPECT_EQ(PowerBestEffortsTable::uniqueKeys(),
              (std::vector<Names>{{QStringLiteral("session_id"),
                                   QStringLiteral("sport_type"),
                                   QStringLiteral("duration_seconds")}}));
    // An empty list means that the primary key is the only uniqueness rule. Two race results with
    // the same name, date and time can both be stored as long as their ids differ.
    EXPECT_TRUE(TrainingSessionsTable::uniqueKeys().empty());
    EXPECT_TRUE(RaceResultsTable::uniqueKeys().empty());
    // The count follows from the statement: 12 leading columns, 18 summary figures, 9 from
    // device_id to user_rpe, 5 for training effect and 17 from protein_percentage to
    // zone_revision_id make 61. A column added to the table changes both this number and the text
    // above.
    EXPECT_EQ(TrainingSessionsTable::columns().size(), 61u);
    // 9 leading columns, 18 summary figures and 5 for training effect.
    EXPECT_EQ(TrainingSessionSessionsTable::columns().size(), 32u);
    // 10 leading columns and the same 18 figures in lap order; laps store no training effect.
    EXPECT_EQ(TrainingSessionLapsTable::columns().size(), 28u);

    const TrainingSessionLapsTable laps;
    EXPECT_EQ(laps.aliasedName(), QStringLiteral("training_session_laps"));
    // SQLite calls the row that an upsert failed to insert "excluded", so a table needs to be
    // addressable under that name. The alias changes what columns are qualified with, while the
    // actual name still tells which table is meant.
    const TrainingSessionLapsTable excluded = laps.createAlias(QStringLiteral("excluded"));
    EXPECT_EQ(excluded.aliasedName(), QStringLiteral("excluded"));
    EXPECT_EQ(excluded.actualTableName(), QStringLiteral("training_session_laps"));
    // Equality takes the alias into account. Otherwise two uses of one table in a single statement
    // could not be told apart.
    EXPECT_FALSE(excluded == laps);
}

// The index of each value is what the file stores: the order may never change.
TEST(TrainingTablesSchema, StoredEnumIndexesAndTexts)
{
    // Holds plain numbers and texts, so that values of several unrelated enum types fit into one
    // table.
    struct Case
    {
        std::int64_t index;
        QString text;
        // Written by hand and not derived from the enum, because a computed expectation would move
        // along with a reordered enumerator.
        std::int64_t expectedIndex;
        const char *expectedText;
    };

    // Generic because the text has to be looked up while the value still has its enum type; after
    // the cast to an integer the type is lost. For CapacityTypeEntity::Ftpa it yields index 2 and
    // the text "CapacityTypeEntity.ftpa", next to the expected pair passed in.
    const auto of = [](auto value, std::int64_t expectedIndex, const char *expectedText) {
        return Case{
            static_cast<std::int64_t>(value), storedEnumText(value), expectedIndex, expectedText};
    };
    // A new enumerator goes after the existing ones and gets an entry here. Put between Running
    // and Cycling, it would turn Cycling into 2, and rows already stored with 1 would read back as
    // the new sport.
    const std::vector<Case> cases{
        of(SportTypeEntity::Running, 0, "SportTypeEntity.running"),
        of(SportTypeEntity::Cycling, 1, "SportTypeEntity.cycling"),
        of(SportTypeEntity::Swimming, 2, "SportTypeEntity.swimming"),
        of(SportTypeEntity::Other, 3, "SportTypeEntity.other"),
        of(ZoneTypeEntity::HeartRate, 0, "ZoneTypeEntity.heartRate"),
        of(ZoneTypeEntity::Power, 1, "ZoneTypeEntity.power"),
        of(ZoneTypeEntity::Pace, 2, "ZoneTypeEntity.pace"),
        of(ZoneTypeEntity::Cadence, 3, "ZoneTypeEntity.cadence"),
        of(IntensityLevelEntity::Low, 0, "IntensityLevelEntity.low"),
        of(IntensityLevelEntity::Moderate, 1, "IntensityLevelEntity.moderate"),
        of(IntensityLevelEntity::High, 2, "IntensityLevelEntity.high"),
        of(IntensityLevelEntity::Max, 3, "IntensityLevelEntity.max"),
        of(CapacityTypeEntity::HrMax, 0, "CapacityTypeEntity.hrMax"),
        of(CapacityTypeEntity::Ftp, 1, "CapacityTypeEntity.ftp"),
        of(CapacityTypeEntity::Ftpa, 2, "CapacityTypeEntity.ftpa"),
        of(RaceResultSourceEntity::Manual, 0, "RaceResultSourceEntity.manual"),
        of(RaceResultSourceEntity::AutoDetected, 1, "RaceResultSourceEntity.autoDetected"),
        of(SessionLinkType::Automatic, 0, "SessionLinkType.automatic"),
        of(SessionLinkType::Manual, 1, "SessionLinkType.manual"),
    };
    for (const Case &c : cases) {
        // The checks below share their source lines between all entries, so the trace is what
        // names the failing one.
        SCOPED_TRACE(c.expectedText);
        // The two checks catch different changes: moving an enumerator breaks the index, while
        // renaming its stored text breaks only the second.
        EXPECT_EQ(c.index, c.expectedIndex);
        EXPECT_EQ(c.text, QString::fromLatin1(c.expectedText));
    }
}

// Raw SQL readers of sessions pick the type they read a column in by its SQL name.
TEST(TrainingTablesSchema, ColumnKindByName)
{
    // The kind cannot be taken from the SQL type: start_time and hr_zone3 are both INTEGER
    // columns, yet one is read as a date and the other as a number. Nor does the name follow a
    // pattern, since user_rpe is text while polar_rpe is an integer. A name the table does not
    // have falls back to text and is not an error, which lets a raw query return computed columns.
    const std::vector<std::pair<const char *, ValueKind>> cases{
        {"start_time", ValueKind::DateTime},
        {"user_rpe", ValueKind::Text},
        {"hr_zone3", ValueKind::Integer},
        {"total_distance", ValueKind::Real},
        {"device_id", ValueKind::Integer},
        {"no_such_column", ValueKind::Text},
        {"", ValueKind::Text},
    };
    for (const auto &[name, kind] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TrainingSessionsTable::columnKind(QString::fromLatin1(name)), kind);
    }
    // Both columns are INTEGER in the file as well. Only the kind tells a reader to turn 0 or 1
    // into a bool, and an index into an enumerator.
    EXPECT_EQ(ZoneRevisionsTable::columnKind(u"is_default"), ValueKind::Boolean);
    EXPECT_EQ(ZoneRevisionsTable::columnKind(u"sport"), ValueKind::StoredEnum);
}

} // namespace
} // namespace tavrolo::database
