/*
 * Checks that opening a file of an older schema version brings it to version 45 with its rows
 * kept, and what remains of the file when an upgrade fails or is refused. The tests prepare a file
 * with testing::buildFileAt or RawFile, open it through TavroloDatabase, then read the result over
 * a separate raw connection. NewFileSchema records the schema of a brand-new file as the yardstick
 * for upgraded ones. A TempAppFolder must be alive whenever a database is opened, because it
 * decides where the file lies.
 */
#include "data/database/schema_upgrade.h"

#include "data/database/database_errors.h"
#include "data/database/schema_entities.h"
#include "data/database/tavrolo_database.h"
#include "old_schema_file.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace tavrolo::database {
namespace {

using tavrolo::testing::awaitTask;
using testing::RawFile;

// TavroloDatabase is given no path by these tests, so raw connections have to build the same one
// from the folder and the database's own file name.
QString databasePath(const tavrolo::testing::TempAppFolder &folder)
{
    return folder.filePath(TavroloDatabase::databaseFileName());
}

// Opens the file through the database object, as the application does.
void openWithDatabase()
{
    // Waiting for a trivial query makes a failed opening surface here as an exception, which the
    // refusal and retry tests rely on. The database is destroyed on return, so callers can then
    // open the file raw.
    TavroloDatabase database;
    awaitTask(database.customSelect(QStringLiteral("SELECT 1")));
}

using ColumnShape = std::tuple<QString, QString, std::int64_t, QString, std::int64_t>;

// Column order is left out: an upgrade appends added columns at the end.
std::set<ColumnShape> shapeOf(RawFile &file, const QString &table)
{
    // The key position is part of the shape, so a column that moved within or out of the primary
    // key counts as a difference even if its name and type are unchanged.
    std::set<ColumnShape> shape;
    for (const RawFile::Row &row :
         file.rows(QStringLiteral("SELECT * FROM pragma_table_info(?)"), {table})) {
        // A column without a default reports NULL, which becomes an empty string here. The two
        // cannot be confused, because a default of empty text is reported with its quotes.
        const SqlValue &defaultValue = row.at(QStringLiteral("dflt_value"));
        shape.emplace(std::get<QString>(row.at(QStringLiteral("name"))),
                      std::get<QString>(row.at(QStringLiteral("type"))),
                      std::get<std::int64_t>(row.at(QStringLiteral("notnull"))),
                      std::holds_alternative<QString>(defaultValue)
                          ? std::get<QString>(defaultValue)
                          : QString(),
                      std::get<std::int64_t>(row.at(QStringLiteral("pk"))));
    }
    return shape;
}

std::set<QString> asSet(const std::vector<QString> &names)
{
    return {names.begin(), names.end()};
}

bool contains(const std::vector<QString> &names, const char *name)
{
    return std::find(names.begin(), names.end(), QLatin1String(name)) != names.end();
}

// Records the tables, indexes and column shapes of a newly created file before the test body runs.
// The folder is local to SetUp and gone afterwards, so a test can set up a folder of its own while
// the recorded sets stay available.
class NewFileSchema : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tavrolo::testing::TempAppFolder folder;
        openWithDatabase();
        // Declared after the folder, so the raw connection is closed before the folder is
        // destroyed.
        RawFile file(databasePath(folder));
        m_tables = asSet(file.schemaNames(QStringLiteral("table")));
        m_indexes = asSet(file.schemaNames(QStringLiteral("index")));
        for (const QString &table : m_tables)
            m_shapes[table] = shapeOf(file, table);
    }

    std::set<QString> m_tables;
    std::set<QString> m_indexes;
    std::map<QString, std::set<ColumnShape>> m_shapes;
};

TEST_F(NewFileSchema, HoldsTheCurrentTablesAndIndexesAndNothingOfOlderFiles)
{
    // Entities without columns are indexes, so the loop sorts the names into two sets. The three
    // names given here are not among the declared entities and have to be listed by hand.
    std::set<QString> tables;
    std::set<QString> indexes{QStringLiteral("idx_zone_definitions_revision_id"),
                              QStringLiteral("idx_capacity_revisions_revision_id"),
                              QStringLiteral("idx_training_sessions_zone_revision_id")};
    for (const SchemaEntity &entity : currentSchemaEntities())
        (entity.columns.empty() ? indexes : tables).insert(entity.name);
    // The fixed counts catch an entity that is added to or lost from the declarations, which would
    // change both sides of the set comparison alike. Of the 15 indexes, 12 are declared and 3 are
    // the revision indexes above.
    EXPECT_EQ(m_tables.size(), 50u);
    EXPECT_EQ(m_tables, tables);
    EXPECT_EQ(m_indexes.size(), 15u);
    EXPECT_EQ(m_indexes, indexes);
}

TEST(SchemaSetUp, ANewFileStoresFortyFiveAndReopeningWritesNothing)
{
    tavrolo::testing::TempAppFolder folder;
    // The commit hook runs on whichever thread commits, hence the atomic. The hook receives only a
    // raw pointer; the copy of the shared pointer captured in options keeps the counter alive for
    // as long as the callback exists.
    auto commits = std::make_shared<std::atomic<int>>(0);
    DatabaseOptions options;
    options.onConnectionOpened = [commits](sqlite3 *handle) {
        sqlite3_commit_hook(
            handle,
            [](void *count) {
                ++*static_cast<std::atomic<int> *>(count);
                // Zero lets the commit go ahead; any other value would make SQLite turn it into a
                // rollback.
                return 0;
            },
            commits.get());
    };
    {
        TavroloDatabase database(options);
        awaitTask(database.customSelect(QStringLiteral("SELECT 1")));
    }
    // Shows that the hook is really attached. Without this, the zero expected after reopening
    // would also hold for a hook that is not called.
    EXPECT_GT(commits->load(), 0);
    EXPECT_EQ(RawFile(databasePath(folder)).userVersion(), 45);
    // Counting starts again, so that only commits made by the second opening and its read are
    // seen.
    commits->store(0);
    {
        TavroloDatabase database(options);
        awaitTask(database.customSelect(QStringLiteral("SELECT * FROM devices")));
    }
    EXPECT_EQ(commits->load(), 0);
    // A new file starts with a user_version of 0, so a copy made by mistake would carry that
    // number in its name.
    EXPECT_FALSE(QFile::exists(preUpgradeCopyPath(databasePath(folder), 0)));
}

// A file of each version with a step of its own: built from that version's schema with one
// row per table, upgraded, then compared with a new file.
class UpgradeFrom : public NewFileSchema, public ::testing::WithParamInterface<int>
{};

// The base SetUp has already recorded the new-file schema in another folder. buildFileAt returns
// the rows it wrote, by table and column, and these are compared with what the upgraded file
// holds.
TEST_P(UpgradeFrom, EndsWithTheNewFileSchemaAndKeepsTheRows)
{
    const int version = GetParam();
    tavrolo::testing::TempAppFolder folder;
    const auto filled = testing::buildFileAt(databasePath(folder), version);
    openWithDatabase();

    RawFile file(databasePath(folder));
    EXPECT_EQ(file.userVersion(), 45);
    std::set<QString> expectedTables = m_tables;
    std::set<QString> expectedIndexes = m_indexes;
    // Upgrades leave some old tables and indexes in place, depending on where the file started.
    // From 11 all the extras below are expected; from 12 all but routes; from 34 only
    // sync_records, its index and pending_session_overrides; from 41 none.
    if (version <= 11)
        expectedTables.insert(QStringLiteral("routes"));
    if (version <= 40) {
        expectedTables.insert(QStringLiteral("sync_records"));
        expectedTables.insert(QStringLiteral("pending_session_overrides"));
        expectedIndexes.insert(QStringLiteral("idx_sync_records_domain_key"));
    }
    if (version <= 33) {
        expectedIndexes.insert(QStringLiteral("idx_power_best_efforts_session_id"));
        expectedIndexes.insert(QStringLiteral("idx_power_best_efforts_sport_duration_start"));
    }
    EXPECT_EQ(asSet(file.schemaNames(QStringLiteral("table"))), expectedTables);
    EXPECT_EQ(asSet(file.schemaNames(QStringLiteral("index"))), expectedIndexes);
    // Goes through the tables of a new file only, so the leftover tables of older versions, which
    // have no counterpart there, are not compared.
    for (const auto &[table, shape] : m_shapes) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(shapeOf(file, table), shape);
    }

    const SchemaSnapshot current(45);
    for (const auto &[table, row] : filled) {
        SCOPED_TRACE(table.toStdString());
        // Just these two old tables may disappear in an upgrade. Their rows have nowhere to be
        // looked up, so the comparison moves on to the next table.
        if (!expectedTables.count(table)) {
            EXPECT_TRUE(table == QLatin1String("apple_health_workouts")
                        || table == QLatin1String("generic_period_entities"));
            continue;
        }
        // SQLite cannot bind a table name as a parameter, so it is put into the text.
        const auto stored = file.rows(QStringLiteral("SELECT * FROM %1").arg(table));
        ASSERT_EQ(stored.size(), 1u);
        for (const auto &[column, value] : stored.front()) {
            // A column that existed before must still hold the value written by buildFileAt.
            // Columns missing from that row came with a later step and are judged by their
            // definition instead.
            const auto before = row.find(column);
            if (before != row.end()) {
                EXPECT_EQ(value, before->second) << column.toStdString();
                continue;
            }
            // Added by a step: NULL, or the column's default.
            const QString definition = current.table(table).column(column).definition;
            if (!definition.contains(QLatin1String("DEFAULT"))) {
                EXPECT_EQ(value, SqlValue{}) << column.toStdString();
            }
        }
    }
    // The copy is named after the version the file started from, however many steps ran after
    // that.
    EXPECT_TRUE(QFile::exists(preUpgradeCopyPath(databasePath(folder), version)));
}

// The values include both sides of the limits used in the test: 11 and 12, 33 and 34, 40 and 41. A
// new step needs its starting version added here.
INSTANTIATE_TEST_SUITE_P(
    SteppedVersions,
    UpgradeFrom,
    ::testing::Values(
        4, 7, 11, 12, 19, 20, 22, 23, 24, 25, 26, 27, 28, 32, 33, 34, 38, 39, 40, 41, 43, 44));

TEST(SchemaSetUp, VersionsWithoutStepsAreRefusedAndLeftAsTheyAre)
{
    struct Case
    {
        int version;
        const char *message;
    };

    // Covers a negative version, two low ones without a step, and 46, one above the current
    // version, which is refused with a message about downgrading.
    const Case cases[] = {
        {-1, "Unknown migration from -1"},
        {1, "Unknown migration from 1"},
        {3, "Unknown migration from 3"},
        {46,
         "runMigrationSteps was asked to downgrade from versions 46 to 45. Migration steps can "
         "only upgrade. This might happen if users downgrade app versions."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        tavrolo::testing::TempAppFolder folder;
        {
            RawFile file(databasePath(folder));
            // This single table makes any change visible: a refused opening that had created or
            // dropped tables would alter the list checked at the end.
            file.exec(QStringLiteral("CREATE TABLE kept (id TEXT)"));
            file.exec(QStringLiteral("PRAGMA user_version = %1").arg(c.version));
        }
        try {
            openWithDatabase();
            // ADD_FAILURE records the failure without throwing, so the catch block is reached only
            // by errors from the opening itself.
            ADD_FAILURE() << "opened";
        } catch (const std::exception &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        RawFile file(databasePath(folder));
        EXPECT_EQ(file.userVersion(), c.version);
        EXPECT_EQ(file.schemaNames(QStringLiteral("table")),
                  std::vector<QString>{QStringLiteral("kept")});
    }
}

// The step into 28 adds vo2_max to training_sessions, then to training_session_sessions,
// which here already has it: the step fails as a whole and a later opening redoes it.
TEST(SchemaSetUp, AFailedStepLeavesThePreviousVersionAndTheNextOpeningRetries)
{
    tavrolo::testing::TempAppFolder folder;
    // Starting at 26 puts one successful step, into 27, before the one that fails, which shows
    // that finished steps are kept.
    testing::buildFileAt(databasePath(folder), 26);
    // SQLite refuses to add a column whose name is already taken, so this one makes the second
    // ALTER of the step fail. The temporary RawFile closes at the end of the statement, before the
    // database opens.
    RawFile(databasePath(folder))
        .exec(QStringLiteral("ALTER TABLE training_session_sessions ADD COLUMN vo2_max REAL"));
    EXPECT_THROW(openWithDatabase(), DatabaseException);
    {
        RawFile file(databasePath(folder));
        // The step into 27 is stored, while the step into 28 has left no version number behind.
        EXPECT_EQ(file.userVersion(), 27);
        const auto columns = file.columnNames(QStringLiteral("training_sessions"));
        // The column was added to training_sessions before the error came, so its absence shows
        // that the whole step was rolled back.
        EXPECT_EQ(std::count(columns.begin(), columns.end(), QStringLiteral("vo2_max")), 0);
        EXPECT_FALSE(contains(file.schemaNames(QStringLiteral("table")), "intervals_sleeps"));
        // Removes the obstacle, so that the next opening can go on from 27 and run the step into
        // 28 from its beginning.
        file.exec(QStringLiteral("ALTER TABLE training_session_sessions DROP COLUMN vo2_max"));
    }
    openWithDatabase();
    EXPECT_EQ(RawFile(databasePath(folder)).userVersion(), 45);
}

// Added columns stand after the ones a table had, in the order the steps added them.
TEST(SchemaSetUp, AVersionFourSessionTableEndsWithTheAddedColumnsInStepOrder)
{
    tavrolo::testing::TempAppFolder folder;
    testing::buildFileAt(databasePath(folder), 4);
    openWithDatabase();
    const std::vector<QString> columns =
        RawFile(databasePath(folder)).columnNames(QStringLiteral("training_sessions"));
    // The order matters here, unlike in shapeOf: a step that is moved, or whose columns are
    // reordered, changes this list.
    const std::vector<QString> appended{"polar_cardio_load",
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
                                        "start_time_utc_offset",
                                        "exercise_load",
                                        "primary_benefit",
                                        "anaerobic_training_effect",
                                        "aerobic_training_effect",
                                        "day",
                                        "vo2_max",
                                        "hr_pace_factor",
                                        "hr_power_factor",
                                        "decoupling",
                                        "running_economy",
                                        "strides_total",
                                        "stride_length_average",
                                        "zone_revision_id",
                                        "name"};
    // The 61 columns are the 26 of version 4 and the 35 appended ones. The check has to stop the
    // test on a mismatch, because the next line steps back 35 places from the end.
    ASSERT_EQ(columns.size(), 61u);
    EXPECT_EQ(std::vector<QString>(columns.end() - static_cast<std::ptrdiff_t>(appended.size()),
                                   columns.end()),
              appended);
}

TEST(SchemaSetUp, VitalsThatAlreadyHaveADeviceColumnPassTheSteps)
{
    tavrolo::testing::TempAppFolder folder;
    testing::buildFileAt(databasePath(folder), 33);
    // The statement succeeds only because the table at version 33 lacks the column. A later step
    // that added it without looking first would fail on the duplicate name, as the step into 28
    // does in the retry test.
    RawFile(databasePath(folder))
        .exec(QStringLiteral("ALTER TABLE apple_health_vitals ADD COLUMN device_id INTEGER NULL "
                             "REFERENCES devices(id)"));
    openWithDatabase();
    RawFile file(databasePath(folder));
    EXPECT_EQ(file.userVersion(), 45);
    const auto columns = file.columnNames(QStringLiteral("apple_health_vitals"));
    EXPECT_EQ(std::count(columns.begin(), columns.end(), QStringLiteral("device_id")), 1);
}

// Prepares a version 41 file whose template_tags holds repeated pairs of template and tag, plus an
// index and a trigger that a rebuild must carry over. The folder is a member, so the file lasts
// through the test body, where the upgrade takes place.
class TemplateTagsRebuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::buildFileAt(databasePath(m_folder), 41);
        RawFile file(databasePath(m_folder));
        // Removes the row written by buildFileAt, so that only the rows below count. Its row in
        // abstract_tags stays and provides the tag 'k' they refer to.
        file.exec(QStringLiteral("DELETE FROM template_tags"));
        file.exec(QStringLiteral("INSERT INTO abstract_tags VALUES ('a2', 'c', NULL, 'i', 'red')"));
        // The pair (t1, k) occurs three times, in r1, r2 and r4, and the pair (t1, a2) once, in
        // r3. After the upgrade only r1 and r3 should be left.
        for (const char *row : {"('r1', 't1', 'k', 1)",
                                "('r2', 't1', 'k', 2)",
                                "('r3', 't1', 'a2', 3)",
                                "('r4', 't1', 'k', 4)"})
            file.exec(QStringLiteral("INSERT INTO template_tags VALUES ") + QLatin1String(row));
        // SQLite drops a table's indexes and triggers together with the table, so these two
        // survive a rebuild only if it creates them again.
        file.exec(QStringLiteral(
            "CREATE INDEX idx_template_tags_template ON template_tags (template_id)"));
        file.exec(QStringLiteral("CREATE TRIGGER template_tags_touch AFTER INSERT ON template_tags "
                                 "BEGIN SELECT 1; END"));
    }

    tavrolo::testing::TempAppFolder m_folder;
};

// Reads the setting through a session of the database. The setting belongs to a connection and is
// not stored in the file, so a RawFile could only report its own.
struct ForeignKeysSetting
{
    std::int64_t operator()(Session &session) const
    {
        return std::get<std::int64_t>(
            session.select(QStringLiteral("PRAGMA foreign_keys")).front().values().front());
    }
};

TEST_F(TemplateTagsRebuild, KeepsTheOldestOfEachPairAndGainsTheUniqueKey)
{
    TavroloDatabase database;
    const ForeignKeysSetting setting;
    // Running the transaction also waits for the upgrade. The result 1 means that foreign keys are
    // enforced on the connection once the table has been rebuilt.
    EXPECT_EQ(awaitTask(database.transaction(setting)), 1);
    RawFile file(databasePath(m_folder));
    std::vector<QString> ids;
    for (const auto &row : file.rows(QStringLiteral("SELECT id FROM template_tags ORDER BY id")))
        ids.push_back(std::get<QString>(row.at(QStringLiteral("id"))));
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("r1"), QStringLiteral("r3")}));
    // The id r5 is unused and the tag exists, so the refusal comes from the repeated pair (t1, k).
    EXPECT_THROW(file.exec(QStringLiteral("INSERT INTO template_tags VALUES ('r5', 't1', 'k', 5)")),
                 std::runtime_error);
    const auto indexes = file.schemaNames(QStringLiteral("index"));
    EXPECT_NE(
        std::find(indexes.begin(), indexes.end(), QStringLiteral("idx_template_tags_template")),
        indexes.end());
    EXPECT_EQ(file.schemaNames(QStringLiteral("trigger")),
              std::vector<QString>{QStringLiteral("template_tags_touch")});
    // The rebuild must not leave its working table behind.
    EXPECT_FALSE(contains(file.schemaNames(QStringLiteral("table")), "tmp_for_copy_template_tags"));
}

// One stale row must not lock the user out of the whole file: the rows that point at a
// missing tag go, counted in the log, and the upgrade completes with everything else.
TEST_F(TemplateTagsRebuild, RemovesRowsThatReferToMissingTagsAndCompletes)
{
    {
        RawFile file(databasePath(m_folder));
        // The two rows use different templates, so neither is a repeated pair; they can go only
        // because the tag 'gone' does not exist. The raw connection must not enforce foreign keys,
        // or these inserts would fail.
        file.exec(QStringLiteral("INSERT INTO template_tags VALUES ('r9', 't2', 'gone', 9)"));
        file.exec(QStringLiteral("INSERT INTO template_tags VALUES ('r8', 't3', 'gone', 8)"));
    }
    // Has to exist before the database opens, because the warning is written during the upgrade.
    tavrolo::testing::LogCapture log;
    TavroloDatabase database;
    const ForeignKeysSetting setting;
    EXPECT_EQ(awaitTask(database.transaction(setting)), 1);
    database.close();

    RawFile file(databasePath(m_folder));
    EXPECT_EQ(file.userVersion(), 45);
    std::vector<QString> ids;
    for (const auto &row : file.rows(QStringLiteral("SELECT id FROM template_tags ORDER BY id")))
        ids.push_back(std::get<QString>(row.at(QStringLiteral("id"))));
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("r1"), QStringLiteral("r3")}));
    // Both tags are still there, the one from buildFileAt and a2: the clean-up removes the
    // referring rows and leaves the tags alone.
    EXPECT_EQ(file.rows(QStringLiteral("SELECT * FROM abstract_tags")).size(), 2u);
    EXPECT_TRUE(file.rows(QStringLiteral("PRAGMA foreign_key_check")).empty());
    // The count of 2 stands for r8 and r9. The repeated rows r2 and r4 disappear as well but are
    // not part of this number.
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("[TavroloDatabase] Removed 2 rows of template_tags "
                                             "that referred to missing rows")));
}

TEST(SchemaSetUp, TheFileIsCopiedAsideBeforeTheFirstStep)
{
    tavrolo::testing::TempAppFolder folder;
    testing::buildFileAt(databasePath(folder), 19);
    openWithDatabase();
    // No partial copy may remain under the .part name once the upgrade has succeeded.
    EXPECT_FALSE(QFile::exists(preUpgradeCopyPath(databasePath(folder), 19) + ".part"));
    RawFile copy(preUpgradeCopyPath(databasePath(folder), 19));
    // Version 19 in the copy shows that it was taken before any step had changed the file; the row
    // counts show that it holds the data and not just the schema.
    EXPECT_EQ(copy.userVersion(), 19);
    EXPECT_EQ(copy.rows(QStringLiteral("SELECT * FROM tags")).size(), 1u);
    EXPECT_EQ(copy.rows(QStringLiteral("SELECT * FROM template_tags")).size(), 1u);
}

} // namespace
} // namespace tavrolo::database
