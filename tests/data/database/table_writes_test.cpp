/*
 * Runs the generic insert, upsert, replace and select operations against a database file that has
 * the sample table added to its schema. Each test writes through the database object, waits for
 * the returned task and reads the rows back. Together they show which rules validation enforces
 * before a write, which ones SQLite enforces during it, and how stored values turn back into
 * entities.
 */
#include "data/database/tavrolo_database.h"
#include "sample_table.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// The generic writes against a real file, on a table with a composite key, a unique key,
// defaults and every kind of column.
class TableWritesTest : public ::testing::Test
{
protected:
    // Builds the normal schema first, then adds the two extra tables. The notes table is the
    // parent that the note column of samples refers to, so a note naming no row there can be
    // refused.
    static DatabaseOptions withSamples()
    {
        DatabaseOptions options;
        options.migration.onCreate = [](Session &session) {
            TavroloDatabase::defaultMigration().onCreate(session);
            session.executeScript(QStringLiteral("CREATE TABLE notes (id TEXT PRIMARY KEY)"));
            session.executeScript(SamplesTable::createTableStatement());
        };
        return options;
    }

    // The time lies 0.75 s past a whole second, so the loss of the fraction in storage is visible.
    // All rows from here share recordedAt and zoneType, so two of them with different keys still
    // collide on the unique key.
    static SampleEntity row(const char *id, std::int64_t position)
    {
        SampleEntity sample;
        sample.id = QString::fromLatin1(id);
        sample.position = position;
        sample.value = 1.5;
        sample.recordedAt = DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'750'000);
        sample.zoneType = ZoneTypeEntity::Power;
        sample.label = QStringLiteral("first");
        return sample;
    }

    // Runs a new select on each call, so it reflects the writes awaited before it; sorting by
    // position keeps indexes into the result stable.
    std::vector<SampleEntity> all()
    {
        return awaitTask(m_database.select(SamplesTable(),
                                           Query{.orderBy = {orderBy(&SampleEntity::position)}}));
    }

    tavrolo::testing::TempAppFolder m_folder;
    // Must stay declared after m_folder: members are built in order and destroyed in reverse, so
    // the folder exists before the database and outlives it.
    TavroloDatabase m_database{withSamples()};
};

TEST_F(TableWritesTest, ARowInsertsItsNonNullFieldsAndDefaultsFillTheRest)
{
    awaitTask(m_database.insert(row("a", 1)));
    const std::vector<SampleEntity> rows = all();
    ASSERT_EQ(rows.size(), 1u);
    // Whole seconds, as a local date-time; the stored row differs from the written one only there.
    EXPECT_EQ(rows[0].recordedAt, DateTime::fromSecondsSinceEpoch(1'700'000'000));
    EXPECT_FALSE(rows[0].recordedAt.isUtc());
    EXPECT_TRUE(rows[0].syncedAt.has_value());
    EXPECT_FALSE(rows[0].isDefault);
    // syncedAt was null and so left out of the insert, letting the column default fill in the
    // current time. That value cannot be predicted, so it is copied from the stored row before
    // comparing.
    SampleEntity expected = row("a", 1);
    expected.recordedAt = rows[0].recordedAt;
    expected.syncedAt = rows[0].syncedAt;
    EXPECT_EQ(rows[0], expected);
}

TEST_F(TableWritesTest, UpsertReplaceAndIgnoreOnTheCompositeKey)
{
    awaitTask(m_database.insert(row("a", 1)));
    SampleEntity changed = row("a", 1);
    changed.label = QStringLiteral("second");
    awaitTask(m_database.upsert(changed));
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(all()[0].label, QStringLiteral("second"));

    // Created after the first two writes, so it counts signals from the ignored insert alone. That
    // insert changes no row, hence no update is announced.
    QSignalSpy spy(&m_database, &TavroloDatabase::tablesUpdated);
    awaitTask(m_database.insert(row("a", 1), InsertMode::InsertOrIgnore));
    EXPECT_EQ(all()[0].label, QStringLiteral("second"));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_THROW(awaitTask(m_database.insert(row("a", 1))), DatabaseException);

    // Unlike insert, replace writes null fields as null. syncedAt therefore ends up empty instead
    // of getting its default again.
    SampleEntity cleared = changed;
    cleared.value = std::nullopt;
    cleared.syncedAt = std::nullopt;
    EXPECT_TRUE(awaitTask(m_database.replace(cleared)));
    EXPECT_FALSE(all()[0].value.has_value());
    EXPECT_FALSE(all()[0].syncedAt.has_value());
    // Replace does not create rows: with no row under this key it reports false.
    EXPECT_FALSE(awaitTask(m_database.replace(row("missing", 9))));
}

TEST_F(TableWritesTest, DatabaseConstraintsRefuseWhatValidationLetsThrough)
{
    // A missing stored enum is not reported by validation; NOT NULL refuses it.
    SamplesCompanion withoutEnum;
    withoutEnum.set(&SampleEntity::id, QStringLiteral("a"))
        .set(&SampleEntity::position, 1)
        .set(&SampleEntity::recordedAt, DateTime::fromSecondsSinceEpoch(5));
    EXPECT_THROW(awaitTask(m_database.insert(withoutEnum)), DatabaseException);
    // Validation does not look into other tables, so it is the foreign key that refuses this note.
    SampleEntity unknownNote = row("a", 1);
    unknownNote.note = QStringLiteral("no such note");
    EXPECT_THROW(awaitTask(m_database.insert(unknownNote)), DatabaseException);
    awaitTask(m_database.insert(row("a", 1)));
    EXPECT_THROW(awaitTask(m_database.insert(row("b", 2))), DatabaseException); // unique key
    EXPECT_EQ(all().size(), 1u);
}

TEST_F(TableWritesTest, AStoredEnumReadsBackAsTheValueAtItsIndex)
{
    // Raw SQL gets past the entity checks and can store 7, which is no index of the enum. The
    // differing recorded_at values, 0 and 1, keep the rows apart on the unique key.
    awaitTask(m_database.customStatement(QStringLiteral(
        "INSERT INTO samples (id, position, recorded_at, zone_type) VALUES ('a', 1, 0, 2), "
        "('b', 2, 1, 7)")));
    // The filter keeps the bad row b out of the result, so row a maps normally. The unfiltered
    // select at the end reads both and fails as a whole instead of skipping b.
    const auto pace = awaitTask(m_database.selectFirst(
        SamplesTable(), Query{.where = equals(&SampleEntity::id, QStringLiteral("a"))}));
    ASSERT_TRUE(pace.has_value());
    EXPECT_EQ(pace->zoneType, ZoneTypeEntity::Pace);
    EXPECT_EQ(pace->label, QStringLiteral("it's"));
    EXPECT_THROW(awaitTask(m_database.select(SamplesTable())), DatabaseException);
}

TEST_F(TableWritesTest, RowsReadUnderAPrefixFromAJoin)
{
    awaitTask(m_database.insert(row("a", 1)));
    // The extra column named id holds 1 and acts as a decoy: mapping under prefix s has to take
    // the prefixed id. The left join keeps the row even though its note is null.
    const ResultRows rows = awaitTask(m_database.customSelect(
        QStringLiteral("SELECT ") + prefixedColumns<Samples>(QStringLiteral("s"))
        + QStringLiteral(", 1 AS id FROM samples LEFT JOIN notes ON notes.id = samples.note")));
    ASSERT_EQ(rows.size(), 1u);
    const SampleEntity mapped = SamplesTable::map(rows[0], QStringLiteral("s"));
    EXPECT_EQ(mapped.id, QStringLiteral("a"));
    EXPECT_EQ(mapped.position, 1);
}

} // namespace
} // namespace tavrolo::database
