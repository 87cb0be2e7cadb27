/*
 * Pins down how the planning and tag tables describe themselves, without opening a database. The
 * tests call static functions of the table classes, or build entities and companions in memory,
 * and compare the results with literal text and counts. For the longer lists, pairs of actual and
 * expected text go to expectEachText, and failedFields turns a validation result into
 * comma-separated field names. Adding a column to one of these tables therefore touches several
 * places here: the CREATE TABLE text, the column count where one is checked and, if the column is
 * required, the list of required fields.
 */
#include "data/database/abstract_tags_table.h"
#include "data/database/athlete_settings_table.h"
#include "data/database/planned_session_tags_table.h"
#include "data/database/planned_training_sessions_table.h"
#include "data/database/planning_settings_table.h"
#include "data/database/session_links_table.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/template_tags_table.h"
#include "data/database/training_templates_table.h"
#include "schema_checks.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using common::DateTime;
using schema_checks::expectEachText;
using schema_checks::failedFields;
using schema_checks::TextCase;

// The CREATE TABLE text is the file format of a new database: names, order, types,
// nullability, defaults, constraints and keys exactly as other readers of the file expect.
TEST(PlanningTablesSchema, CreateStatementsAreTheFileFormat)
{
    // The expected text is built from adjacent raw strings, which the compiler joins with nothing
    // in between. A space before a closing )" is therefore part of the statement. Where a piece
    // ends in ()" the first parenthesis belongs to the SQL and the second closes the literal.
    const std::vector<TextCase> cases{
        {TagsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "tags" ("id" TEXT NOT NULL, )"
         R"("abstract_tag_id" TEXT NOT NULL, "start_time" INTEGER NOT NULL, )"
         R"("end_time" INTEGER NOT NULL, "start_day" INTEGER NOT NULL, )"
         R"("end_day" INTEGER NOT NULL, "session_id" TEXT NULL, "comment" TEXT NULL, )"
         R"("integration" TEXT NOT NULL, PRIMARY KEY ("id"));)"},
        {AbstractTagsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "abstract_tags" ("id" TEXT NOT NULL, )"
         R"("tag_type_code" TEXT NOT NULL, "custom_name" TEXT NULL, )"
         R"("integration" TEXT NOT NULL, "color" TEXT NOT NULL, PRIMARY KEY ("id"));)"},
        {TemplateTagsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "template_tags" ("id" TEXT NOT NULL, )"
         R"("template_id" TEXT NOT NULL, )"
         R"("abstract_tag_id" TEXT NOT NULL REFERENCES abstract_tags (id), )"
         R"("created_date" INTEGER NOT NULL, PRIMARY KEY ("id"), )"
         R"(UNIQUE ("template_id", "abstract_tag_id"));)"},
        {PlannedSessionTagsTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "planned_session_tags" ("id" TEXT NOT NULL, )"
         R"("planned_session_id" TEXT NOT NULL, )"
         R"("abstract_tag_id" TEXT NOT NULL REFERENCES abstract_tags (id), )"
         R"("created_date" INTEGER NOT NULL, PRIMARY KEY ("id"), )"
         R"(UNIQUE ("planned_session_id", "abstract_tag_id"));)"},
        {TrainingTemplateEntitiesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "training_session_templates" ()"
         R"("id" TEXT NOT NULL, "title" TEXT NOT NULL, "description" TEXT NULL, )"
         R"("workout_type" TEXT NOT NULL, "total_time_planned" REAL NULL, )"
         R"("distance_planned" REAL NULL, "tss_planned" REAL NULL, "if_planned" REAL NULL, )"
         R"("calories_planned" REAL NULL, "energy_planned" REAL NULL, )"
         R"("elevation_gain_planned" REAL NULL, "structure_json" TEXT NOT NULL, )"
         R"("structure_display_unit" TEXT NOT NULL DEFAULT 'meter', )"
         R"("created_date" INTEGER NOT NULL, "modified_date" INTEGER NULL, )"
         R"("garmin_workout_id" TEXT NULL, "integration_source" TEXT NULL, )"
         R"("integration_external_id" TEXT NULL, "integration_json" TEXT NULL, )"
         R"("file_version" TEXT NULL, "updated_at" INTEGER NULL, "created_at" INTEGER NULL, )"
         R"(PRIMARY KEY ("id"));)"},
        {PlannedTrainingSessionEntitiesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "planned_training_sessions" ()"
         R"("id" TEXT NOT NULL, "template_id" TEXT NOT NULL, )"
         R"("scheduled_date" INTEGER NOT NULL, "status" TEXT NOT NULL DEFAULT 'scheduled', )"
         R"("notes" TEXT NULL, "completed_date" INTEGER NULL, "created_date" INTEGER NOT NULL, )"
         R"("modified_date" INTEGER NULL, "garmin_schedule_id" TEXT NULL, )"
         R"("integration_source" TEXT NULL, "integration_external_id" TEXT NULL, )"
         R"("integration_json" TEXT NULL, "training_block_id" TEXT NULL, )"
         R"("file_version" TEXT NULL, "updated_at" INTEGER NULL, "created_at" INTEGER NULL, )"
         R"(PRIMARY KEY ("id"));)"},
        {SessionLinksTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "session_links" ("id" TEXT NOT NULL, )"
         R"("planned_session_id" TEXT NOT NULL, "training_session_id" TEXT NOT NULL, )"
         R"("link_type" INTEGER NOT NULL, "created_date" INTEGER NOT NULL, )"
         R"("notes" TEXT NULL, PRIMARY KEY ("id"));)"},
        {AthleteSettingsEntitiesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "athlete_settings" ("id" TEXT NOT NULL, )"
         R"("heart_rate_zones_json" TEXT NOT NULL, "pace_zones_json" TEXT NOT NULL, )"
         R"("power_zones_json" TEXT NOT NULL, "max_heart_rate" INTEGER NOT NULL, )"
         R"("ftp" INTEGER NOT NULL, "weight_kg" REAL NOT NULL, "speed_unit" TEXT NOT NULL, )"
         R"("session_specific_heart_rate_zones_json" TEXT NOT NULL, )"
         R"("session_specific_pace_zones_json" TEXT NOT NULL, )"
         R"("session_specific_power_zones_json" TEXT NOT NULL, )"
         R"("onboarding_completed" INTEGER NOT NULL )"
         R"(CHECK ("onboarding_completed" IN (0, 1)), )"
         R"("acute_load_metric" TEXT NULL, "chronic_load_metric" TEXT NULL, )"
         R"("ftpa" INTEGER NULL, "lthr" INTEGER NULL, "vo2max" REAL NULL, )"
         R"("gender" TEXT NOT NULL, "height_cm" REAL NULL, "resting_heart_rate" INTEGER NULL, )"
         R"("birth_year" INTEGER NULL, "file_version" TEXT NULL, "updated_at" INTEGER NULL, )"
         R"("created_at" INTEGER NULL, PRIMARY KEY ("id"));)"},
        {PlanningSettingsEntitiesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "planning_settings" ("id" TEXT NOT NULL, )"
         R"("garmin_export_enabled" INTEGER NOT NULL )"
         R"(CHECK ("garmin_export_enabled" IN (0, 1)), )"
         R"("garmin_api_export_enabled" INTEGER NOT NULL )"
         R"(CHECK ("garmin_api_export_enabled" IN (0, 1)), )"
         R"("intervals_planned_session_sync_enabled" INTEGER NOT NULL )"
         R"(CHECK ("intervals_planned_session_sync_enabled" IN (0, 1)), )"
         R"("apple_watch_auto_export_enabled" INTEGER NOT NULL )"
         R"(CHECK ("apple_watch_auto_export_enabled" IN (0, 1)), )"
         R"("updated_at" INTEGER NULL, "created_at" INTEGER NULL, PRIMARY KEY ("id"));)"},
    };
    // The texts also fix what SQLite enforces. abstract_tag_id is a foreign key in the two link
    // tables but a plain column in tags, the CHECK clauses appear only on the settings switches,
    // and the only defaults are those of structure_display_unit and status.
    expectEachText(cases);
}

TEST(PlanningTablesSchema, UniqueKeysOfTheLinkTablesOnly)
{
    using Names = std::vector<QString>;
    // The pair is unique, not each column alone. A tag "a" may sit on templates "t1" and "t2", but
    // a second row with "t1" and "a" is refused, even under a new id.
    EXPECT_EQ(
        TemplateTagsTable::uniqueKeys(),
        (std::vector<Names>{{QStringLiteral("template_id"), QStringLiteral("abstract_tag_id")}}));
    EXPECT_EQ(PlannedSessionTagsTable::uniqueKeys(),
              (std::vector<Names>{
                  {QStringLiteral("planned_session_id"), QStringLiteral("abstract_tag_id")}}));
    EXPECT_TRUE(TagsTable::uniqueKeys().empty());
    EXPECT_TRUE(AbstractTagsTable::uniqueKeys().empty());
    EXPECT_TRUE(TrainingTemplateEntitiesTable::uniqueKeys().empty());
    // Without a unique key here, several links may join the same planned and training session, as
    // long as their ids differ.
    EXPECT_TRUE(SessionLinksTable::uniqueKeys().empty());
    // The counts match the columns in the CREATE TABLE texts above. The rowid that companions also
    // carry is not one of them.
    EXPECT_EQ(TrainingTemplateEntitiesTable::columns().size(), 22u);
    EXPECT_EQ(PlannedTrainingSessionEntitiesTable::columns().size(), 16u);
    EXPECT_EQ(AthleteSettingsEntitiesTable::columns().size(), 24u);
    EXPECT_EQ(PlanningSettingsEntitiesTable::columns().size(), 7u);
}

// What an insert must carry: validation names exactly these fields when they are absent.
TEST(PlanningTablesSchema, AnEmptyInsertNamesEveryRequiredField)
{
    // The flag true asks for the rules of an insert, where absent required fields count as
    // failures. A field is listed when its column is NOT NULL and has no default. The templates
    // have six NOT NULL columns, and structure_display_unit has a default, so five names remain.
    // In the same way, status is missing from the planned session's list.
    const std::vector<TextCase> cases{
        {failedFields(TagsTable::validateIntegrity(TagsCompanion(), true)),
         "id,abstractTagId,startTime,endTime,startDay,endDay,integration"},
        {failedFields(AbstractTagsTable::validateIntegrity(AbstractTagsCompanion(), true)),
         "id,tagTypeCode,integration,color"},
        {failedFields(TemplateTagsTable::validateIntegrity(TemplateTagsCompanion(), true)),
         "id,templateId,abstractTagId,createdDate"},
        {failedFields(
             PlannedSessionTagsTable::validateIntegrity(PlannedSessionTagsCompanion(), true)),
         "id,plannedSessionId,abstractTagId,createdDate"},
        {failedFields(TrainingTemplateEntitiesTable::validateIntegrity(
             TrainingTemplateEntitiesCompanion(), true)),
         "id,title,workoutType,structureJson,createdDate"},
        {failedFields(PlannedTrainingSessionEntitiesTable::validateIntegrity(
             PlannedTrainingSessionEntitiesCompanion(), true)),
         "id,templateId,scheduledDate,createdDate"},
        // The stored enum `linkType` is left to the column's NOT NULL.
        {failedFields(SessionLinksTable::validateIntegrity(SessionLinksCompanion(), true)),
         "id,plannedSessionId,trainingSessionId,createdDate"},
        {failedFields(AthleteSettingsEntitiesTable::validateIntegrity(
             AthleteSettingsEntitiesCompanion(), true)),
         "id,heartRateZonesJson,paceZonesJson,powerZonesJson,maxHeartRate,ftp,weightKg,"
         "speedUnit,sessionSpecificHeartRateZonesJson,sessionSpecificPaceZonesJson,"
         "sessionSpecificPowerZonesJson,onboardingCompleted,gender"},
        {failedFields(PlanningSettingsEntitiesTable::validateIntegrity(
             PlanningSettingsEntitiesCompanion(), true)),
         "id,garminExportEnabled,garminApiExportEnabled,intervalsPlannedSessionSyncEnabled,"
         "appleWatchAutoExportEnabled"},
    };
    // The names are compared as one joined text, so their order counts too. They follow the column
    // order of the table, which is why gender comes after onboardingCompleted.
    expectEachText(cases);
}

TEST(PlanningTablesSchema, ARowWithoutOptionalValuesWritesOnlyItsRequiredColumns)
{
    // Only the fields behind NOT NULL columns are set, so the rest stay null and show how each
    // output form treats a missing value.
    TrainingTemplateEntity templateRow;
    templateRow.id = QStringLiteral("t1");
    templateRow.title = QStringLiteral("Threshold");
    templateRow.workoutType = QStringLiteral("run");
    templateRow.structureJson = QStringLiteral("[]");
    templateRow.structureDisplayUnit = QStringLiteral("meter");
    templateRow.createdDate = DateTime::fromSecondsSinceEpoch(60);
    QStringList names;
    // With true as second argument, toColumns leaves out null values, so 6 of the 22 columns
    // remain. An insert made from these lets SQLite store NULL for the others.
    for (const auto &[name, value] : toColumns(templateRow, true))
        names << name;
    // structure_display_unit is listed although the column has a default: an entity writes the
    // value it holds, while the companion's insert form leaves that column to SQLite.
    EXPECT_EQ(
        names.join(u','),
        QStringLiteral("id,title,workout_type,structure_json,structure_display_unit,created_date"));

    // JSON goes the other way: a missing value stays in the object as an explicit null, so all 22
    // keys are present and a reader can count on finding them.
    const auto json = toJson(templateRow);
    ASSERT_TRUE(json.contains("totalTimePlanned"));
    EXPECT_TRUE(json["totalTimePlanned"].is_null());
    EXPECT_TRUE(json["elevationGainPlanned"].is_null());
    EXPECT_EQ(json.size(), 22u);
}

TEST(PlanningTablesSchema, ASessionLinkStoresItsKindByIndexAndPrintsItByName)
{
    const SessionLinkEntity link{.id = QStringLiteral("l1"),
                                 .plannedSessionId = QStringLiteral("p1"),
                                 .trainingSessionId = QStringLiteral("s1"),
                                 .linkType = SessionLinkType::Manual,
                                 .createdDate = DateTime::fromSecondsSinceEpoch(2, true),
                                 .notes = std::nullopt};
    // Six columns less the null notes makes five. The order is that of the table, so link_type
    // follows the three ids and has index 3.
    const ColumnMap columns = toColumns(link, true);
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[3].first, QStringLiteral("link_type"));
    // The stored number is the enumerator's index, so Manual is 1. Reordering SessionLinkType, or
    // putting a new kind in front, would change the meaning of rows already in files.
    EXPECT_EQ(columns[3].second, SqlValue{std::int64_t{1}});
    // JSON uses the same number as the database; only the text form below prints the name.
    EXPECT_EQ(toJson(link)["linkType"], 1);
    EXPECT_TRUE(toString(link).contains(QStringLiteral("linkType: SessionLinkType.manual")));
    EXPECT_TRUE(toString(SessionLinksCompanion::insert(link))
                    .startsWith(QStringLiteral("SessionLinksCompanion(id: Value(l1), ")));
    // notes is nullable, so the insert form leaves it out instead of writing null. The rowid is
    // absent too, which leaves its choice to SQLite.
    EXPECT_TRUE(toString(SessionLinksCompanion::insert(link))
                    .endsWith(QStringLiteral("notes: Value.absent(), rowid: Value.absent())")));
}

TEST(PlanningTablesSchema, SettingsCompanionsAlwaysAddressTheDefaultRow)
{
    PlanningSettingsEntity settings;
    // An id other than "default" must not get through, because a second row would break the rule
    // that each settings table holds just one.
    settings.id = QStringLiteral("other");
    settings.garminExportEnabled = true;
    const auto insert = PlanningSettingsEntitiesCompanion::insert(settings);
    // The three switches that are false are still written out, since their columns are NOT NULL
    // without a default and an insert lacking them would fail validation. The two nullable times
    // are left absent.
    EXPECT_EQ(toString(insert),
              QStringLiteral("PlanningSettingsEntitiesCompanion(id: Value(default), "
                             "garminExportEnabled: Value(true), garminApiExportEnabled: "
                             "Value(false), intervalsPlannedSessionSyncEnabled: Value(false), "
                             "appleWatchAutoExportEnabled: Value(false), updatedAt: "
                             "Value.absent(), createdAt: Value.absent(), rowid: Value.absent())"));
    // The whole-row form replaces the id as well, so an upsert with it reaches the same row as the
    // insert form.
    const auto whole = PlanningSettingsEntitiesCompanion::wholeRow(settings);
    EXPECT_EQ(whole.get(&PlanningSettingsEntity::id).get(), QStringLiteral("default"));
    // Here lies the difference between the forms: createdAt is null in the entity, yet present in
    // the companion. An upsert thus writes null over a stored time, where an absent value would
    // not be written at all.
    EXPECT_TRUE(whole.get(&PlanningSettingsEntity::createdAt).isPresent());
    // Even an entity made with no values gets the id, so it comes from the companion and not from
    // the caller.
    EXPECT_EQ(AthleteSettingsEntitiesCompanion::insert({}).get(&AthleteSettingsEntity::id).get(),
              QStringLiteral("default"));
}

} // namespace
} // namespace tavrolo::database
