/*
 * Tests the markers that record finished imports, kept as rows of the local-storage migrations
 * table. Small function objects run on a Session inside the database's read and transaction calls,
 * and awaitTask waits for each task, so a test reads as a plain sequence of steps. The database
 * tests set a marker, ask for it and try to store it twice. The last test opens no database and
 * checks the JSON, text and validation forms of a row.
 */
#include "data/database/import_markers.h"

#include "data/database/database_errors.h"
#include "data/database/local_storage_migrations_table.h"
#include "data/database/tavrolo_database.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

struct IsMarked
{
    QString key;

    bool operator()(Session &session) const { return isImportMarked(session, key); }
};

struct Mark
{
    QString key;
    DateTime completedAt;

    void operator()(Session &session) const { insertImportMarker(session, key, completedAt); }
};

class ImportMarkersTest : public ::testing::Test
{
protected:
    bool isMarked(const char *key)
    {
        return awaitTask(m_database.read(IsMarked{QString::fromLatin1(key)}));
    }

    void mark(const char *key, DateTime completedAt)
    {
        awaitTask(m_database.transaction(Mark{QString::fromLatin1(key), completedAt}));
    }

    // Declared before m_database, so the folder is constructed first and destroyed last. Swapping
    // the two members would reverse that.
    tavrolo::testing::TempAppFolder m_folder;
    TavroloDatabase m_database;
};

TEST_F(ImportMarkersTest, ANewFileHasNoMarkerAndAMarkerNamesOnlyItsKey)
{
    EXPECT_TRUE(awaitTask(m_database.select(LocalStorageMigrationsTable{})).empty());
    EXPECT_FALSE(isMarked(import_keys::dashboards));
    mark(import_keys::dashboards, DateTime::now().toUtc());
    EXPECT_TRUE(isMarked(import_keys::dashboards));
    EXPECT_FALSE(isMarked(import_keys::savedViews));
    // A key cut off before any version number has no marker either, so the lookup has to compare
    // the whole key and not a prefix.
    EXPECT_FALSE(isMarked("dashboards-json-to-sqlite-v"));
}

TEST_F(ImportMarkersTest, ASecondMarkerKeepsTheFirstCompletionTimeWithoutMilliseconds)
{
    // The time lies 999 ms after a whole second. The column keeps whole seconds, so
    // 1'700'000'000'999 ms comes back as 1'700'000'000 s, which is the microsecond value expected
    // below. The second call must neither throw nor replace that time.
    mark(import_keys::routePlans, DateTime::fromMillisecondsSinceEpoch(1'700'000'000'999, true));
    mark(import_keys::routePlans, DateTime::fromMillisecondsSinceEpoch(1'800'000'000'000, true));
    const auto rows = awaitTask(m_database.select(LocalStorageMigrationsTable{}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].migrationKey, QString::fromLatin1(import_keys::routePlans));
    EXPECT_EQ(rows[0].completedAt.microsecondsSinceEpoch(), 1'700'000'000'000'000);

    // A plain insert of the same key is refused by the key; the stored row stays.
    EXPECT_THROW(awaitTask(m_database.insert(LocalStorageMigrationsCompanion::insert(
                     QString::fromLatin1(import_keys::routePlans), DateTime::now()))),
                 DatabaseException);
    EXPECT_EQ(awaitTask(m_database.select(LocalStorageMigrationsTable{})).size(), 1u);
}

TEST(LocalStorageMigrationForms, JsonTextAndValidation)
{
    const LocalStorageMigration row{QStringLiteral("custom-metrics-json-to-sqlite-v1"),
                                    DateTime::fromSecondsSinceEpoch(1'700'000'000, true)};
    // JSON carries the time in milliseconds: 1'700'000'000 s becomes 1700000000000.
    const nlohmann::ordered_json json = toJson(row);
    EXPECT_EQ(json.dump(),
              R"({"migrationKey":"custom-metrics-json-to-sqlite-v1","completedAt":1700000000000})");
    EXPECT_TRUE(toString(row).startsWith(
        QStringLiteral("LocalStorageMigration(migrationKey: custom-metrics-json-to-sqlite-v1, "
                       "completedAt: ")));
    const auto companion =
        LocalStorageMigrationsCompanion::insert(row.migrationKey, row.completedAt);
    EXPECT_TRUE(toString(companion).endsWith(QStringLiteral(", rowid: Value.absent())")));
    EXPECT_FALSE(companion.rowid().isPresent());

    // Validation reports fields by their member names, such as migrationKey, while primaryKey()
    // gives the column name, migration_key.
    const VerificationContext empty =
        LocalStorageMigrationsTable::validateIntegrity(LocalStorageMigrationsCompanion(), true);
    ASSERT_EQ(empty.failures.size(), 2u);
    EXPECT_EQ(empty.failures[0].first, QStringLiteral("migrationKey"));
    EXPECT_EQ(empty.failures[1].first, QStringLiteral("completedAt"));
    EXPECT_EQ(LocalStorageMigrationsTable::primaryKey(),
              std::vector<QString>{QStringLiteral("migration_key")});
}

} // namespace
} // namespace tavrolo::database
