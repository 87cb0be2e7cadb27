/*
 * Drives DuckDBService through opening, migrating, closing and reopening its store file, and
 * through plain and transactional work on a connection. Files from earlier schema versions are
 * made by seedFile, which applies the first few migrations at the path the service will use;
 * opening the service must then apply the rest and keep the stored rows. Results are judged by SQL
 * on the migrated file and by the captured log messages, which is why several tests clear the log
 * between setup and the step they check. Tests that build their own service assign it to m_service
 * before they call queryInt.
 */
#include "data/samplestore/duckdb_service.h"

#include "config/app_directory.h"
#include "data/samplestore/job_log.h"
#include "data/samplestore/migrations.h"
#include "data/samplestore/sample_store_error.h"
#include "sample_store_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <gmock/gmock.h>

namespace tavrolo::samplestore {
namespace {

using logging::LogLevel;
using tavrolo::testing::awaitTask;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class DuckDBServiceTest : public testing::SampleStoreTest
{
protected:
    /// Opens the store file directly, as an older build of the application left it.
    static void seedFile(std::span<const DuckDBMigration> migrations, const char *extraSql = "")
    {
        // DuckDB creates a missing database file but not its missing parent folders.
        QDir().mkpath(QFileInfo(config::sampleStoreFilePath()).absolutePath());
        // Database and connection are locals, so both are gone when seedFile returns and the
        // service can open the same file. The connection is declared later and is therefore
        // destroyed first.
        const Database database(config::sampleStoreFilePath());
        Connection connection(database);
        JobLog log;
        runMigrations(connection, log, migrations);
        // Runs after the migrations, so the statements can use the tables that the chosen
        // migrations create.
        connection.execute(extraSql);
    }
};

TEST_F(DuckDBServiceTest, NewFolderGetsTheFileAndEveryMigrationInOrder)
{
    const auto service = std::make_shared<DuckDBService>();
    EXPECT_FALSE(service->isInitialized());
    m_service = service;
    awaitTask(service->initialize());

    EXPECT_TRUE(service->isInitialized());
    EXPECT_TRUE(QFileInfo::exists(m_folder.filePath(QStringLiteral("tavrolo-duckdb.duckdb"))));
    EXPECT_EQ(queryInt("SELECT count(*) FROM schema_migrations"), 14);
    // Sorting by applied_at first makes this a check of the order in which the migrations ran;
    // version only settles equal timestamps. If 10 had been applied before 9, the joined text
    // would differ and the comparison would give 0.
    EXPECT_EQ(queryInt("SELECT string_agg(version::VARCHAR, '' ORDER BY applied_at, version) = "
                       "'1234567891011121314' FROM schema_migrations"),
              1);
    const QStringList info = messages(LogLevel::Info);
    // Has to stop the test on failure, because front() on an empty list is undefined.
    ASSERT_FALSE(info.isEmpty());
    EXPECT_EQ(info.front(), QStringLiteral("Running 14 DuckDB migrations (already applied: [])"));
    EXPECT_THAT(info,
                Contains(QStringLiteral("DuckDB schema updated (applied versions: [1, 2, 3, 4, 5, "
                                        "6, 7, 8, 9, 10, 11, 12, 13, 14])")));
    EXPECT_THAT(messages(LogLevel::Debug),
                Contains(QStringLiteral("Applying migration 1: create_all_tables")));
}

TEST_F(DuckDBServiceTest, FileWithFirstFiveMigrationsGetsOnlyTheRest)
{
    // Five of the 14 migrations are recorded in the file, which leaves the 9 named in the message
    // below.
    seedFile(builtInMigrations().first(5));
    clearLog();

    // Called for its effect: it brings up the service on the seeded file, and the messages checked
    // next come from that.
    store();

    // value(0) gives an empty string when nothing was logged, so the test then fails on the
    // comparison instead of reading past the end.
    EXPECT_EQ(messages(LogLevel::Info).value(0),
              QStringLiteral("Running 9 DuckDB migrations (already applied: [1, 2, 3, 4, 5])"));
    EXPECT_EQ(queryInt("SELECT count(*) FROM schema_migrations"), 14);
}

TEST_F(DuckDBServiceTest, OldFileWithTimestampIndexesIsMigrated)
{
    // DuckDB refuses many changes to a table while an index depends on it, so indexes found in an
    // old file have to be dropped before such a change. The count over duckdb_indexes() below has
    // no filter: an index left on any table would fail it.
    seedFile(builtInMigrations().first(3),
             "CREATE INDEX idx_training_time ON training_samples (timestamp);"
             "CREATE INDEX idx_hr_time ON hr_samples (timestamp);");

    store();

    EXPECT_EQ(queryInt("SELECT count(*) FROM schema_migrations"), 14);
    EXPECT_EQ(queryInt("SELECT count(*) FROM duckdb_indexes()"), 0);
    EXPECT_EQ(queryInt("SELECT count(*) FROM duckdb_columns() WHERE table_name = "
                       "'training_samples' AND column_name = 'right_pedal_smoothness'"),
              1);
}

TEST_F(DuckDBServiceTest, StoredTrainingSamplesSurviveTheMoveToATableWithoutKey)
{
    // The rows are inserted out of order and have NULLs in different columns, so a move that mixes
    // up columns or turns NULL into a value shows in the text compared below.
    seedFile(builtInMigrations().first(8),
             "INSERT INTO training_samples (duckdb_session_id, timestamp, hr, latitude, "
             "right_pedal_smoothness) VALUES (2, TIMESTAMP '2024-05-01 10:00:01', 140, 60.5, "
             "NULL), (1, TIMESTAMP '2024-05-01 10:00:00', 120, 60.25, 0.5), "
             "(2, TIMESTAMP '2024-05-01 10:00:00', NULL, NULL, 0.75);");

    store();

    EXPECT_EQ(queryInt("SELECT count(*) FROM schema_migrations"), 14);
    EXPECT_EQ(queryInt("SELECT count(*) FROM duckdb_constraints() WHERE table_name = "
                       "'training_samples' AND constraint_type = 'PRIMARY KEY'"),
              0);
    EXPECT_EQ(queryInt("SELECT count(*) FROM duckdb_columns() WHERE table_name = "
                       "'training_samples'"),
              25);
    // A primary key makes its columns NOT NULL by itself. Once the key is gone, that rule lasts
    // only if the new table declares it, here on two columns.
    EXPECT_EQ(queryInt("SELECT count(*) FROM duckdb_columns() WHERE table_name = "
                       "'training_samples' AND NOT is_nullable"),
              2);
    // concat_ws leaves out NULL arguments, so a row with missing values gives a shorter text:
    // session 2 at second 00 has neither hr nor latitude and reads 2/00/0.75. The ORDER BY makes
    // the result independent of how the rows lie in the table.
    EXPECT_EQ(
        queryInt("SELECT string_agg(concat_ws('/', duckdb_session_id, strftime(timestamp, '%S'), "
                 "hr, latitude, right_pedal_smoothness), ' ' ORDER BY duckdb_session_id, "
                 "timestamp) = '1/00/120/60.25/0.5 2/00/0.75 2/01/140/60.5' "
                 " FROM training_samples"),
        1);
}

TEST_F(DuckDBServiceTest, StoredRoutePointsSurviveTheMoveToATableWithoutKey)
{
    // The INSERT names no columns, so the values follow the column order of the table as it stands
    // after nine migrations. Route 'b' has no elevation and therefore reads b/0/61.0/25.0/0.0
    // below, with five parts where the points of 'a' have six.
    seedFile(builtInMigrations().first(9),
             "INSERT INTO route_points VALUES ('b', 0, 61.0, 25.0, NULL, 0.0), "
             "('a', 1, 60.5, 24.5, 12.5, 100.0), ('a', 0, 60.0, 24.0, 10.0, 0.0);");

    store();

    EXPECT_EQ(queryInt("SELECT count(*) FROM duckdb_constraints() WHERE table_name = "
                       "'route_points' AND constraint_type = 'PRIMARY KEY'"),
              0);
    EXPECT_EQ(queryInt("SELECT count(*) FROM duckdb_columns() WHERE table_name = "
                       "'route_points' AND NOT is_nullable"),
              4);
    EXPECT_EQ(queryInt("SELECT string_agg(concat_ws('/', route_id, sequence, latitude, longitude, "
                       "elevation, distance_from_start), ' ' ORDER BY route_id, sequence) = "
                       "'a/0/60.0/24.0/10.0/0.0 a/1/60.5/24.5/12.5/100.0 b/0/61.0/25.0/0.0' "
                       "FROM route_points"),
              1);
}

TEST_F(DuckDBServiceTest, ReopeningAMigratedFileRunsNoMigration)
{
    // The first service has to release the file before the second one opens it, and clearing the
    // log afterwards leaves only messages of the reopening.
    awaitTask(store()->close());
    clearLog();

    auto reopened = std::make_shared<DuckDBService>();
    m_service = reopened;
    awaitTask(reopened->initialize());

    // Only the line of the service itself; the runner says nothing.
    EXPECT_EQ(allMessages(),
              QStringList{QStringLiteral("DuckDB migrations OK at: ")
                          + m_folder.filePath(QStringLiteral("tavrolo-duckdb.duckdb"))});
}

// Migration 1 is skipped because it is recorded as applied, so the first one to run is 2, which
// fails. Seeding with first(0) applies no migration, yet the INSERT into schema_migrations works:
// the runner creates that table even for an empty list.
TEST_F(DuckDBServiceTest, FailedInitializeReleasesTheFileSoARetryCanOpenIt)
{
    // Version 1 is recorded, but hr_samples lacks the column that migration 2 alters.
    seedFile(builtInMigrations().first(0),
             "INSERT INTO schema_migrations (version, name) VALUES (1, 'create_all_tables');"
             "CREATE TABLE hr_samples (source UTINYINT);");
    clearLog();
    auto service = std::make_shared<DuckDBService>();

    EXPECT_THROW(awaitTask(service->initialize()), SampleStoreError);

    EXPECT_FALSE(service->isInitialized());
    EXPECT_THAT(messages(LogLevel::Error),
                Contains(QStringLiteral("Failed to apply migration 2: hr_samples_hr_nullable")));
    EXPECT_THAT(messages(LogLevel::Error), Contains(QStringLiteral("Failed to initialize DuckDB")));
    // The failed attempt holds nothing open: the file can be repaired and opened again.
    seedFile(builtInMigrations().first(0), "DROP TABLE hr_samples; DELETE FROM schema_migrations;");
    // The same object is used again on purpose: a service that remembered its first failure would
    // throw here too. With the record of version 1 deleted, all 14 migrations run.
    m_service = service;
    awaitTask(service->initialize());
    EXPECT_TRUE(service->isInitialized());
    EXPECT_EQ(queryInt("SELECT count(*) FROM schema_migrations"), 14);
}

TEST_F(DuckDBServiceTest, CallsAfterCloseFailWithDatabaseNotInitialized)
{
    const auto service = store();
    awaitTask(service->close());
    EXPECT_FALSE(service->isInitialized());
    clearLog();

    struct Case
    {
        const char *name;
        bool transaction;
        // Null when the case expects no message beyond the common one.
        const char *extraError;
    };

    const Case cases[] = {{"plain", false, nullptr},
                          {"transaction", true, "DuckDB getConnection failed"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the messages of the plain case could satisfy the checks of the transaction
        // case.
        clearLog();
        const auto body = [](Connection &connection) { connection.execute("SELECT 1"); };
        try {
            if (c.transaction) {
                awaitTask(service->executeInTransaction(body));
            } else {
                awaitTask(service->executeWithConnection(body));
            }
            // Reached only when the call did not throw. An exception of a type other than
            // SampleStoreStateError is not caught below and fails the test as well.
            ADD_FAILURE() << "expected a state error";
        } catch (const SampleStoreStateError &error) {
            EXPECT_STREQ(error.what(), "Database not initialized");
        }
        const QStringList errors = messages(LogLevel::Error);
        EXPECT_THAT(
            errors,
            Contains(QStringLiteral("Cannot establish connection - database not initialized")));
        if (c.extraError != nullptr) {
            EXPECT_THAT(errors, Contains(QString::fromUtf8(c.extraError)));
        }
    }
}

TEST_F(DuckDBServiceTest, FailedTransactionIsRolledBackAndTheNextOneCommits)
{
    execute("CREATE TABLE t (x INTEGER)");
    const auto service = store();

    // The first INSERT succeeds and the second fails, so there is real work to undo. Had the row
    // with 1 survived, the table would end with two rows and a sum of 3, not one row and a sum of
    // 2.
    EXPECT_THROW(awaitTask(service->executeInTransaction([](Connection &connection) {
                     connection.execute("INSERT INTO t VALUES (1)");
                     connection.execute("INSERT INTO missing_table VALUES (1)");
                 })),
                 SampleStoreError);
    EXPECT_THAT(messages(LogLevel::Error), Contains(QStringLiteral("DuckDB transaction failed")));

    awaitTask(service->executeInTransaction(
        [](Connection &connection) { connection.execute("INSERT INTO t VALUES (2)"); }));
    EXPECT_EQ(queryInt("SELECT count(*) FROM t"), 1);
    EXPECT_EQ(queryInt("SELECT sum(x) FROM t"), 2);
}

TEST_F(DuckDBServiceTest, OnlyCommittedTransactionsReachTheWriteListener)
{
    execute("CREATE TABLE t (x INTEGER)");
    const auto service = store();
    int commits = 0;
    service->setCommittedWriteListener([&commits] { ++commits; });

    // Work outside executeInTransaction does not notify the listener, and neither does the
    // transaction after it, which fails before it can commit; the counter is still 0 after both.
    awaitTask(service->executeWithConnection(
        [](Connection &connection) { return connection.query("SELECT 1").firstInt64(); }));
    EXPECT_THROW(awaitTask(service->executeInTransaction([](Connection &connection) {
                     connection.execute("INSERT INTO missing_table VALUES (1)");
                 })),
                 SampleStoreError);
    EXPECT_EQ(commits, 0);

    awaitTask(service->executeInTransaction(
        [](Connection &connection) { connection.execute("INSERT INTO t VALUES (2)"); }));
    // This transaction only reads, yet it counts: the listener is told of each commit, whether or
    // not rows changed. That makes two calls with the INSERT before it.
    EXPECT_EQ(awaitTask(service->executeInTransaction([](Connection &connection) {
                  return connection.query("SELECT count(*) FROM t").firstInt64();
              })),
              1);
    EXPECT_EQ(commits, 2);
}

TEST_F(DuckDBServiceTest, TransactionsSubmittedTogetherRunOneAfterTheOther)
{
    execute("CREATE TABLE t (x INTEGER)");
    const auto service = store();

    // Both transactions are submitted before either is awaited, so the order is up to the service.
    // The second must see all 50 rows; a smaller count would mean that it ran before the first had
    // committed.
    auto first = service->executeInTransaction([](Connection &connection) {
        for (int i = 0; i < 50; ++i)
            connection.execute("INSERT INTO t VALUES (1)");
    });
    auto second = service->executeInTransaction([](Connection &connection) {
        return connection.query("SELECT count(*) FROM t").firstInt64();
    });

    awaitTask(std::move(first));
    EXPECT_EQ(awaitTask(std::move(second)), 50);
}

TEST_F(DuckDBServiceTest, ConcurrentFirstCallersShareOneOpening)
{
    auto service = std::make_shared<DuckDBService>();
    m_service = service;

    // Neither call is awaited before the other is made, so the second must join the opening in
    // progress. A single "Running" line and a single "OK" line in the log show that the file was
    // opened and migrated once.
    auto a = service->initialize();
    auto b = service->initialize();
    awaitTask(std::move(a));
    awaitTask(std::move(b));

    EXPECT_TRUE(service->isInitialized());
    EXPECT_EQ(messages(LogLevel::Info).filter(QStringLiteral("Running ")).size(), 1);
    EXPECT_EQ(messages(LogLevel::Info).filter(QStringLiteral("DuckDB migrations OK at: ")).size(),
              1);
}

TEST_F(DuckDBServiceTest, CloseOnANeverOpenedServiceDoesNothing)
{
    // The second close shows that the call can be repeated. The log must stay empty, so closing a
    // service that holds nothing is not reported as an error.
    DuckDBService service;
    awaitTask(service.close());
    awaitTask(service.close());
    EXPECT_FALSE(service.isInitialized());
    EXPECT_TRUE(allMessages().isEmpty());
}

TEST_F(DuckDBServiceTest, DatabasePathCreatesTheMissingFolder)
{
    // Two folder levels are missing, so creating just the last one would not be enough. The path
    // is asked for without initialize, which means that the folder is made by getDatabasePath
    // itself.
    const QString folder = m_folder.filePath(QStringLiteral("nested/deeper"));
    config::setTavroloAppDirectoryOverride(folder);
    DuckDBService service;

    const QString path = awaitTask(service.getDatabasePath());

    EXPECT_EQ(path, QDir(folder).filePath(QStringLiteral("tavrolo-duckdb.duckdb")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
} // namespace tavrolo::samplestore
