/*
 * Checks the stored description of the schema at versions 5 to 45. Some tests compare counts,
 * names and text taken from a SchemaSnapshot directly. Others run its CREATE statements in
 * in-memory SQLite databases and ask SQLite what was created, which allows a comparison with the
 * current declarations whatever the notation. List order matters throughout: it is compared as it
 * stands, and it is also the order in which the statements are run.
 */
#include "data/database/schema_snapshot.h"

#include "data/database/schema_entities.h"
#include "old_schema_file.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using testing::RawFile;

// Keeps the list order and includes indexes as well as tables.
std::vector<QString> entityNames(const SchemaSnapshot &snapshot)
{
    std::vector<QString> names;
    for (const SnapshotEntity &entity : snapshot.entities())
        names.push_back(entity.name);
    return names;
}

TEST(SchemaSnapshot, EachVersionListsItsTablesAndIndexes)
{
    // Pairs of a version and its number of entities, tables and indexes together. The number can
    // also fall, as from 19 at version 11 to 18 at version 12, so a later version does not simply
    // extend an earlier one.
    const std::vector<std::pair<int, std::size_t>> cases{
        {5, 15},  {6, 16},  {7, 17},  {8, 17},  {9, 18},  {11, 19}, {12, 18}, {13, 19}, {17, 19},
        {18, 20}, {19, 21}, {20, 25}, {22, 25}, {23, 24}, {25, 24}, {26, 25}, {27, 24}, {28, 27},
        {29, 28}, {31, 28}, {32, 32}, {33, 32}, {34, 33}, {35, 33}, {36, 34}, {37, 35}, {38, 36},
        {39, 39}, {40, 48}, {41, 48}, {42, 50}, {43, 54}, {44, 59}, {45, 62}};
    for (const auto &[version, count] : cases) {
        SCOPED_TRACE(version);
        EXPECT_EQ(SchemaSnapshot(version).entities().size(), count);
    }
}

TEST(SchemaSnapshot, ColumnCountsFollowTheTableHistories)
{
    struct Case
    {
        const char *table;
        int version;
        std::size_t columns;
    };

    // Many tables appear at several versions to pin where their columns change. Columns are
    // dropped as well as added: training_session_laps has 34 at version 12, 26 at version 23 and
    // 28 at version 44.
    const Case cases[] = {
        {"training_sessions", 5, 47},
        {"training_sessions", 8, 51},
        {"training_sessions", 24, 52},
        {"training_sessions", 28, 53},
        {"training_sessions", 30, 57},
        {"training_sessions", 33, 59},
        {"training_sessions", 39, 60},
        {"training_sessions", 44, 61},
        {"training_session_sessions", 7, 25},
        {"training_session_sessions", 27, 29},
        {"training_session_sessions", 28, 30},
        {"training_session_sessions", 44, 32},
        {"training_session_laps", 11, 33},
        {"training_session_laps", 12, 34},
        {"training_session_laps", 23, 26},
        {"training_session_laps", 44, 28},
        {"devices", 24, 5},
        {"devices", 25, 6},
        {"oura_sleeps", 16, 49},
        {"oura_sleeps", 17, 53},
        {"oura_sleeps", 24, 46},
        {"oura_sleeps", 44, 47},
        {"polar_sleeps", 14, 32},
        {"polar_sleeps", 15, 40},
        {"polar_sleeps", 23, 37},
        {"polar_activity_summary", 13, 9},
        {"polar_activity_summary", 14, 17},
        {"polar_activity_summary", 16, 20},
        {"polar_activity_summary", 25, 21},
        {"oura_activity_summary", 16, 35},
        {"garmin_sleeps", 6, 26},
        {"garmin_sleeps", 21, 35},
        {"garmin_sleeps", 23, 32},
        {"garmin_sleeps", 44, 33},
        {"apple_health_sleeps", 20, 16},
        {"apple_health_sleeps", 44, 32},
        {"apple_health_vitals", 33, 8},
        {"apple_health_vitals", 34, 9},
        {"intervals_sensing_entities", 28, 5},
        {"intervals_sensing_entities", 29, 8},
        {"tags", 9, 8},
        {"tags", 10, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " at " + std::to_string(c.version));
        EXPECT_EQ(SchemaSnapshot(c.version).table(QString::fromLatin1(c.table)).columns().size(),
                  c.columns);
    }
}

TEST(SchemaSnapshot, ListOrderMovesDevicesAtTwentyFive)
{
    const std::vector<QString> five{"routes",
                                    "oura_sleeps",
                                    "devices",
                                    "training_sessions",
                                    "training_session_sessions",
                                    "training_session_laps",
                                    "polar_sleeps",
                                    "oura_activity_summary",
                                    "tags",
                                    "abstract_tags",
                                    "oura_stress_entities",
                                    "oura_sensing_entities",
                                    "polar_activity_summary",
                                    "polar_cardio_load_entities",
                                    "polar_sensing_entities"};
    EXPECT_EQ(entityNames(SchemaSnapshot(5)), five);
    const std::vector<QString> head24 = entityNames(SchemaSnapshot(24));
    EXPECT_EQ(head24[0], QStringLiteral("oura_sleeps"));
    const std::vector<QString> list25 = entityNames(SchemaSnapshot(25));
    EXPECT_EQ(list25[0], QStringLiteral("devices"));
    EXPECT_EQ(list25[1], QStringLiteral("oura_sleeps"));
    const auto sleeps =
        std::find(list25.begin(), list25.end(), QStringLiteral("apple_health_sleeps"));
    // Ends the test when the table is missing, since the next line steps on from this iterator and
    // must not start at the end.
    ASSERT_NE(sleeps, list25.end());
    EXPECT_EQ(*(sleeps + 1), QStringLiteral("apple_health_workouts"));
    EXPECT_FALSE(SchemaSnapshot(12).hasTable(QStringLiteral("routes")));
}

// Version 45 is the schema a new file gets: same tables and indexes, in the same order.
TEST(SchemaSnapshot, VersionFortyFiveListsTheCurrentSchema)
{
    std::vector<QString> current;
    std::vector<QString> currentIndexes;
    for (const SchemaEntity &entity : currentSchemaEntities()) {
        current.push_back(entity.name);
        // An entity without columns is an index. Its CREATE text is collected here, because the
        // comparison by table columns further down passes indexes over.
        if (entity.columns.empty())
            currentIndexes.push_back(entity.createStatement);
    }
    EXPECT_EQ(entityNames(SchemaSnapshot(45)), current);
    std::vector<QString> snapshotIndexes;
    // Held in a named object so that it lives through the loop; a temporary inside the range
    // expression could be destroyed before the first step.
    const SchemaSnapshot listed(45);
    for (const SnapshotEntity &entity : listed.entities()) {
        if (entity.isIndex)
            snapshotIndexes.push_back(entity.createStatement);
    }
    EXPECT_EQ(snapshotIndexes, currentIndexes);
}

std::vector<RawFile::Row> describe(RawFile &file, const QString &table)
{
    auto rows = file.rows(QStringLiteral("SELECT * FROM pragma_table_info(?)"), {table});
    for (RawFile::Row &row :
         file.rows(QStringLiteral("SELECT \"table\", \"from\", \"to\", on_delete FROM "
                                  "pragma_foreign_key_list(?)"),
                   {table}))
        rows.push_back(row);
    return rows;
}

// Written to SQLite, the version-45 definitions and the current declarations give the same
// columns, types, nullability, defaults, keys and references.
TEST(SchemaSnapshot, VersionFortyFiveTablesMatchTheDeclarations)
{
    // Each :memory: connection has a database of its own, so the two sets of equally named tables
    // do not meet.
    RawFile declared(QStringLiteral(":memory:"));
    RawFile snapshot(QStringLiteral(":memory:"));
    for (const SchemaEntity &entity : currentSchemaEntities())
        declared.exec(entity.createStatement);
    const SchemaSnapshot listed(45);
    for (const SnapshotEntity &entity : listed.entities())
        snapshot.exec(entity.createStatement);
    for (const SchemaEntity &entity : currentSchemaEntities()) {
        // Indexes have no columns to describe; their statements are compared as text in the test
        // above.
        if (entity.columns.empty())
            continue;
        SCOPED_TRACE(entity.name.toStdString());
        EXPECT_EQ(describe(snapshot, entity.name), describe(declared, entity.name));
    }
}

// Every version's list is valid SQL and creates exactly the listed entities.
TEST(SchemaSnapshot, EveryVersionCreatesCleanly)
{
    for (int version = 5; version <= 45; ++version) {
        SCOPED_TRACE(version);
        // A new database for each version keeps tables of the previous one from being counted or
        // from hiding a failed creation behind IF NOT EXISTS.
        RawFile file(QStringLiteral(":memory:"));
        const SchemaSnapshot listed(version);
        // Statements run in list order, so an index must be listed after its table. A failure
        // prints the statement and ends the whole test, not just this version.
        for (const SnapshotEntity &entity : listed.entities())
            ASSERT_NO_THROW(file.exec(entity.createStatement))
                << entity.createStatement.toStdString();
        std::vector<QString> expected = entityNames(SchemaSnapshot(version));
        // SQLite is asked for tables and indexes separately, which loses the list order, so both
        // sides are sorted. This test therefore checks which entities exist, not their order.
        std::sort(expected.begin(), expected.end());
        std::vector<QString> created = file.schemaNames(QStringLiteral("table"));
        const std::vector<QString> indexes = file.schemaNames(QStringLiteral("index"));
        created.insert(created.end(), indexes.begin(), indexes.end());
        std::sort(created.begin(), created.end());
        EXPECT_EQ(created, expected);
    }
}

// The older notation differs in text only: quoted check names and "REFERENCES t (id)".
TEST(SchemaSnapshot, OlderAndNewerNotationWriteTheSameTable)
{
    // The notation changes between versions 27 and 28, and oura_sleeps has both a CHECK and a
    // reference to show it.
    const QString older = SchemaSnapshot(27).table(QStringLiteral("oura_sleeps")).createStatement();
    const QString newer = SchemaSnapshot(28).table(QStringLiteral("oura_sleeps")).createStatement();
    EXPECT_TRUE(older.contains(QStringLiteral("CHECK (\"low_battery_alert\" IN (0, 1))")));
    EXPECT_TRUE(older.contains(QStringLiteral("NULL REFERENCES devices (id)")));
    EXPECT_TRUE(newer.contains(QStringLiteral("NOT NULL CHECK (low_battery_alert IN (0, 1))")));
    EXPECT_TRUE(newer.contains(QStringLiteral("NULL REFERENCES devices(id)")));
    RawFile first(QStringLiteral(":memory:"));
    RawFile second(QStringLiteral(":memory:"));
    first.exec(older);
    second.exec(newer);
    // Column and reference rows must agree although the texts differ. The CHECK is not part of
    // these rows, so the text checks above are what covers it.
    EXPECT_EQ(describe(first, QStringLiteral("oura_sleeps")),
              describe(second, QStringLiteral("oura_sleeps")));
    EXPECT_EQ(
        SchemaSnapshot(40).table(QStringLiteral("devices")).column(QStringLiteral("id")).sql(),
        QStringLiteral("\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"));
}

TEST(SchemaSnapshot, TablesAreBuiltOnceAndAnswerOnlyTheirColumns)
{
    const SchemaSnapshot snapshot(27);
    // The reference points into the snapshot, so the snapshot has to stay alive while it is used.
    const SnapshotTable &sessions = snapshot.table(QStringLiteral("training_session_sessions"));
    // Equal addresses show that the second call returns the table already built and not a fresh
    // one.
    EXPECT_EQ(&sessions, &snapshot.table(QStringLiteral("training_session_sessions")));
    // The column vo2_max arrives at version 28, so asking for it at 27 throws instead of returning
    // an empty column. The cast to void discards the result on purpose.
    EXPECT_THROW((void)sessions.column(QStringLiteral("vo2_max")), std::out_of_range);
    EXPECT_EQ(SchemaSnapshot(28)
                  .table(QStringLiteral("training_session_sessions"))
                  .column(QStringLiteral("vo2_max"))
                  .sql(),
              QStringLiteral("\"vo2_max\" REAL NULL"));
    EXPECT_THROW((void)snapshot.table(QStringLiteral("power_best_efforts")), std::out_of_range);
    // Versions 4 and 46 lie just outside the supported range, and the constructor itself refuses
    // them.
    EXPECT_THROW(SchemaSnapshot(4), std::out_of_range);
    EXPECT_THROW(SchemaSnapshot(46), std::out_of_range);
}

// Copies the names out, since the snapshot they come from ends with this function.
std::vector<QString> columnNames(int version, const char *table)
{
    const SchemaSnapshot snapshot(version);
    std::vector<QString> names;
    for (const SnapshotColumn &column : snapshot.table(QString::fromLatin1(table)).columns())
        names.push_back(column.name);
    return names;
}

TEST(SchemaSnapshot, ColumnsThatMovedStandAtTheirPlaceOfEachVersion)
{
    const std::vector<QString> at20 = columnNames(20, "garmin_daily_activity_entities");
    const std::vector<QString> at21 = columnNames(21, "garmin_daily_activity_entities");
    // Both versions have 30 columns, so a count alone would miss the move of the moderate
    // intensity column from index 12 to index 22. The size is asserted first because the lines
    // below index into the lists.
    ASSERT_EQ(at20.size(), 30u);
    ASSERT_EQ(at21.size(), 30u);
    EXPECT_EQ(at20[12], QStringLiteral("moderate_intensity_duration_in_seconds"));
    EXPECT_EQ(at21[12], QStringLiteral("floors_climbed"));
    EXPECT_EQ(at21[22], QStringLiteral("moderate_intensity_duration_in_seconds"));
    EXPECT_EQ(columnNames(10, "tags")[6], QStringLiteral("session_id"));
}

TEST(SchemaSnapshot, ACopyKeepsColumnsAndConstraints)
{
    // Version 42 is the first with the UNIQUE constraint on template_tags; version 41 has one
    // constraint, not two.
    const SchemaSnapshot snapshot(42);
    const SnapshotTable &tags = snapshot.table(QStringLiteral("template_tags"));
    // The copy differs in its table name, while columns and constraints carry over, so rows moved
    // into it stay under the same key and uniqueness rules.
    const SnapshotTable copy = tags.copiedAs(QStringLiteral("tmp_for_copy_template_tags"));
    EXPECT_EQ(copy.columns().size(), 4u);
    EXPECT_EQ(copy.constraints(),
              (std::vector<QString>{QStringLiteral("PRIMARY KEY(id)"),
                                    QStringLiteral("UNIQUE(template_id, abstract_tag_id)")}));
    EXPECT_EQ(SchemaSnapshot(41).table(QStringLiteral("template_tags")).constraints().size(), 1u);
    EXPECT_TRUE(copy.createStatement().startsWith(
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"tmp_for_copy_template_tags\" (")));
}

} // namespace
} // namespace tavrolo::database
