/*
 * Writes rows to the template, planned session, session link and settings tables of a database
 * file and compares what comes back. The row builders give filled entities, which the tests turn
 * into companions in one of two forms: insert leaves out nullable values and columns with a
 * default, while wholeRow writes each column. Plain SQL through execute brings the file into
 * states the tests do not reach through the typed calls, such as an unknown link kind. The last
 * test runs SaveSettingsRow in transactions to follow the creation and update times over several
 * saves.
 */
#include "data/database/athlete_settings_table.h"
#include "data/database/database_errors.h"
#include "data/database/planned_training_sessions_table.h"
#include "data/database/planning_settings_table.h"
#include "data/database/session_links_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_templates_table.h"
#include "database_file_fixture.h"
#include "support/await_task.h"
#include "table_test_values.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using test_values::at;

using common::DateTime;
using tavrolo::testing::awaitTask;

TrainingTemplateEntity templateRow(const char *id)
{
    TrainingTemplateEntity row;
    row.id = QString::fromLatin1(id);
    row.title = QStringLiteral("Threshold 3x10");
    row.workoutType = QStringLiteral("run");
    row.structureJson = QStringLiteral("[]");
    // Differs from the column default 'meter' on purpose: a test can then tell whether this value
    // was written or left out.
    row.structureDisplayUnit = QStringLiteral("mile");
    row.createdDate = at(0);
    return row;
}

PlannedTrainingSessionEntity plannedRow(const char *id)
{
    PlannedTrainingSessionEntity row;
    row.id = QString::fromLatin1(id);
    // No template with this id is inserted. The row is still accepted, because template_id is
    // declared without a reference to the templates table.
    row.templateId = QStringLiteral("deleted-template");
    row.scheduledDate = at(86'400);
    // Differs from the column default 'scheduled', for the same reason as the display unit above.
    row.status = QStringLiteral("completed");
    row.createdDate = at(0);
    return row;
}

// The session ids need no matching rows, since session_links declares no foreign keys. The notes
// are filled so that a test can see the insert form drop them.
SessionLinkEntity linkRow(const char *id, const char *plannedId)
{
    return {.id = QString::fromLatin1(id),
            .plannedSessionId = QString::fromLatin1(plannedId),
            .trainingSessionId = QStringLiteral("s1"),
            .linkType = SessionLinkType::Manual,
            .createdDate = at(5),
            .notes = QStringLiteral("Manually linked by user")};
}

// Fills the nullable lthr and vo2max as well as the required columns, so tests can tell a dropped
// value from one that was never set.
AthleteSettingsEntity athleteSettings()
{
    AthleteSettingsEntity row;
    row.heartRateZonesJson = QStringLiteral(R"([{"name":"Z1","min":0,"max":130}])");
    row.paceZonesJson = QStringLiteral("[]");
    row.powerZonesJson = QStringLiteral("[]");
    row.maxHeartRate = 190;
    row.ftp = 250;
    row.weightKg = 72.5;
    row.speedUnit = QStringLiteral("meters");
    row.sessionSpecificHeartRateZonesJson = QStringLiteral("{}");
    row.sessionSpecificPaceZonesJson = QStringLiteral("{}");
    row.sessionSpecificPowerZonesJson = QStringLiteral("{}");
    row.onboardingCompleted = true;
    row.lthr = 172;
    row.vo2max = 55.5;
    row.gender = QStringLiteral("female");
    return row;
}

// The other two switches keep the entity's initial value, which the JSON check further down shows
// to be false.
PlanningSettingsEntity switches(bool garminApi, bool intervals)
{
    PlanningSettingsEntity row;
    row.garminApiExportEnabled = garminApi;
    row.intervalsPlannedSessionSyncEnabled = intervals;
    return row;
}

using PlanningSettingsTablesTest = DatabaseFileTest;

TEST_F(PlanningSettingsTablesTest, LeftOutDisplayUnitAndStatusStoreTheirDefaults)
{
    // The insert form takes a whole row but leaves out columns that have a default, so "mile" and
    // "completed" never reach the file.
    awaitTask(m_database.insert(TrainingTemplateEntitiesCompanion::insert(templateRow("t1"))));
    awaitTask(m_database.insert(PlannedTrainingSessionEntitiesCompanion::insert(plannedRow("p1"))));

    const auto templates = awaitTask(m_database.select(TrainingTemplateEntitiesTable{}));
    ASSERT_EQ(templates.size(), 1u);
    TrainingTemplateEntity expectedTemplate = templateRow("t1");
    // SQLite filled in its own default, so "mile" went in and "meter" comes back; the other fields
    // must match unchanged.
    expectedTemplate.structureDisplayUnit = QStringLiteral("meter");
    EXPECT_EQ(templates.front(), expectedTemplate);

    const auto planned = awaitTask(m_database.select(PlannedTrainingSessionEntitiesTable{}));
    ASSERT_EQ(planned.size(), 1u);
    PlannedTrainingSessionEntity expectedPlanned = plannedRow("p1");
    expectedPlanned.status = QStringLiteral("scheduled");
    EXPECT_EQ(planned.front(), expectedPlanned);
}

TEST_F(PlanningSettingsTablesTest, AWholeRowUpsertRewritesEveryColumnOfATemplate)
{
    TrainingTemplateEntity first = templateRow("t1");
    first.description = QStringLiteral("Hills");
    first.integrationSource = QStringLiteral("intervals");
    first.integrationExternalId = QStringLiteral("42");
    awaitTask(m_database.upsert(TrainingTemplateEntitiesCompanion::wholeRow(first)));
    // The second row has no description or integration values. The upsert must store null over
    // "Hills", "intervals" and "42"; if it skipped empty values, the old ones would survive and
    // the comparison would fail.
    const TrainingTemplateEntity second = templateRow("t1");
    awaitTask(m_database.upsert(TrainingTemplateEntitiesCompanion::wholeRow(second)));
    const auto rows = awaitTask(m_database.select(TrainingTemplateEntitiesTable{}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front(), second);
}

TEST_F(PlanningSettingsTablesTest, SessionLinksKeepTheirKindAndAllowSeveralPerSession)
{
    awaitTask(m_database.insert(SessionLinksCompanion::insert(linkRow("l1", "p1"))));
    // Two links may name the same planned session p1, because only the id is a key.
    awaitTask(m_database.insert(linkRow("l2", "p1")));
    // The id l2 is taken, so the insert fails even though it names another planned session.
    EXPECT_THROW(awaitTask(m_database.insert(linkRow("l2", "p9"))), DatabaseException);

    // The kind is stored as a number: 0 reads back as Automatic, while the untouched l1 holds
    // Manual.
    execute("UPDATE session_links SET link_type = 0 WHERE id = 'l2'");
    // Without an ORDER BY, SQLite promises no row order, and the checks below rely on l1 coming
    // before l2.
    const auto rows = awaitTask(m_database.select(
        SessionLinksTable{}, Query{.orderBy = {orderBy(&SessionLinkEntity::id)}}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].linkType, SessionLinkType::Manual);
    // linkRow set notes, but the companion's insert form left this nullable value out.
    EXPECT_EQ(rows[0].notes, std::nullopt);
    EXPECT_EQ(rows[1].linkType, SessionLinkType::Automatic);
    EXPECT_EQ(toJson(rows[1])["linkType"], 0);
}

TEST_F(PlanningSettingsTablesTest, ALinkWithoutKindPassesValidationAndIsRefusedBySqlite)
{
    // Two absent values, two places of refusal. Validation does not look at linkType, so the
    // statement reaches SQLite and its NOT NULL raises DatabaseException. A missing
    // plannedSessionId is caught by validation and raises InvalidDataException.
    SessionLinksCompanion withoutKind = SessionLinksCompanion::insert(linkRow("l1", "p1"));
    withoutKind.unset(&SessionLinkEntity::linkType);
    EXPECT_TRUE(SessionLinksTable::validateIntegrity(withoutKind, true).isValid());
    EXPECT_THROW(awaitTask(m_database.insert(withoutKind)), DatabaseException);

    SessionLinksCompanion withoutPlanned = SessionLinksCompanion::insert(linkRow("l1", "p1"));
    withoutPlanned.unset(&SessionLinkEntity::plannedSessionId);
    const VerificationContext context = SessionLinksTable::validateIntegrity(withoutPlanned, true);
    ASSERT_EQ(context.failures.size(), 1u);
    EXPECT_EQ(context.failures.front().first, QStringLiteral("plannedSessionId"));
    EXPECT_THROW(awaitTask(m_database.insert(withoutPlanned)), InvalidDataException);
    // Neither refused insert left a row behind.
    EXPECT_EQ(count("session_links"), 0);
}

TEST_F(PlanningSettingsTablesTest, AStoredKindOutsideTheEnumFailsTheRead)
{
    awaitTask(m_database.insert(linkRow("l1", "p1")));
    // The column has no CHECK, so SQLite stores 2 without complaint, and the error appears only
    // when the row is turned back into an entity.
    execute("UPDATE session_links SET link_type = 2");
    EXPECT_THROW(awaitTask(m_database.select(SessionLinksTable{})), DatabaseException);
}

TEST_F(PlanningSettingsTablesTest, TheSettingsInsertFormsWriteTheOneDefaultRow)
{
    AthleteSettingsEntity settings = athleteSettings();
    // The insert form replaces this id with "default". That is why the second insert below hits
    // the primary key and the stored row does not carry this text.
    settings.id = QStringLiteral("ignored");
    awaitTask(m_database.insert(AthleteSettingsEntitiesCompanion::insert(settings)));
    EXPECT_THROW(awaitTask(m_database.insert(AthleteSettingsEntitiesCompanion::insert(settings))),
                 DatabaseException);
    settings.ftp = 265;
    // The same companion form as an upsert updates the one row instead of failing, so ftp changes
    // from 250 to 265.
    awaitTask(m_database.upsert(AthleteSettingsEntitiesCompanion::insert(settings)));

    const auto rows = awaitTask(m_database.select(AthleteSettingsEntitiesTable{}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().id, QStringLiteral("default"));
    EXPECT_EQ(rows.front().ftp, 265);
    // The insert form leaves the nullable values out.
    EXPECT_EQ(rows.front().lthr, std::nullopt);
    EXPECT_EQ(rows.front().sessionSpecificPowerZonesJson, QStringLiteral("{}"));

    const PlanningSettingsEntity garminApi = switches(true, false);
    awaitTask(m_database.insert(PlanningSettingsEntitiesCompanion::insert(garminApi)));
    // Fails for the same reason as with the athlete settings: both inserts address the id
    // "default".
    EXPECT_THROW(awaitTask(m_database.insert(PlanningSettingsEntitiesCompanion::insert(garminApi))),
                 DatabaseException);
    const auto planning = awaitTask(m_database.selectFirst(PlanningSettingsEntitiesTable{}));
    ASSERT_TRUE(planning.has_value());
    EXPECT_EQ(planning->id, QStringLiteral("default"));
    // A plain insert stamps no times; that is done by SaveSettingsRow, tested below.
    EXPECT_FALSE(planning->updatedAt.has_value());
    EXPECT_EQ(toJson(*planning).dump(),
              R"({"id":"default","garminExportEnabled":false,"garminApiExportEnabled":true,)"
              R"("intervalsPlannedSessionSyncEnabled":false,"appleWatchAutoExportEnabled":false,)"
              R"("updatedAt":null,"createdAt":null})");
}

TEST_F(PlanningSettingsTablesTest, ASwitchOtherThanZeroOrOneIsRefused)
{
    // The row must exist first, because an UPDATE that matches no rows checks no constraint and
    // would not throw. A default-made entity is enough, as its switches are valid values.
    awaitTask(m_database.insert(PlanningSettingsEntitiesCompanion::insert({})));
    EXPECT_THROW(execute("UPDATE planning_settings SET garmin_export_enabled = 2"),
                 DatabaseException);
    EXPECT_THROW(execute("UPDATE planning_settings SET apple_watch_auto_export_enabled = -1"),
                 DatabaseException);
}

// A save keeps the first creation time and stamps every save; the settings' own creation
// time wins over the stored one.
TEST_F(PlanningSettingsTablesTest, SavesKeepTheFirstCreationTime)
{
    struct Step
    {
        // Shown by SCOPED_TRACE, so a failure inside the loop tells which step it belongs to.
        const char *name;
        std::optional<DateTime> ownCreatedAt;
        DateTime now;
        DateTime expectedCreatedAt;
    };

    // The steps share one stored row, so their order matters: the second needs the 100 left by the
    // first, and the fourth needs the 50 left by the third.
    const std::vector<Step> steps{
        {"first save stamps now", std::nullopt, at(100), at(100)},
        {"later save keeps the stored time", std::nullopt, at(200), at(100)},
        {"the settings' own time wins", at(50), at(300), at(50)},
        {"which is kept from then on", std::nullopt, at(400), at(50)},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        AthleteSettingsEntity settings = athleteSettings();
        // Without a value here, the save has to look up the creation time in the stored row, or
        // use the current save time when there is no row yet.
        settings.createdAt = step.ownCreatedAt;
        settings.lthr = std::nullopt;
        const AthleteSettingsEntity written = awaitTask(
            m_database.transaction(SaveSettingsRow<AthleteSettingsEntities>{settings, step.now}));
        const auto rows = awaitTask(m_database.select(AthleteSettingsEntitiesTable{}));
        ASSERT_EQ(rows.size(), 1u);
        // The save returns the entity it wrote, and this comparison shows that it equals the
        // stored row, including the id and both times.
        EXPECT_EQ(rows.front(), written);
        EXPECT_EQ(rows.front().id, QStringLiteral("default"));
        EXPECT_EQ(rows.front().createdAt, step.expectedCreatedAt);
        EXPECT_EQ(rows.front().updatedAt, step.now);
        // Every column is written: a value the settings no longer have is cleared.
        EXPECT_EQ(rows.front().lthr, std::nullopt);
        EXPECT_EQ(rows.front().vo2max, 55.5);
    }

    // The same save template works on the other settings table. That table has no row yet and the
    // settings bring no time, so the creation time is the save time, 500.
    awaitTask(m_database.transaction(
        SaveSettingsRow<PlanningSettingsEntities>{switches(false, true), at(500)}));
    const auto planning = awaitTask(m_database.selectFirst(PlanningSettingsEntitiesTable{}));
    ASSERT_TRUE(planning.has_value());
    EXPECT_EQ(planning->createdAt, at(500));
    EXPECT_TRUE(planning->intervalsPlannedSessionSyncEnabled);
}

} // namespace
} // namespace tavrolo::database
