// A restore never leaves the installation without a whole database: the restored file must
// open before the previous one goes, a fault after any file step ends in the old or the new
// files, and the sample store's log moves with its file.
#include "data/samplestore/training/staged_rows_file.h"
#include "restore_test_fixture.h"

#include <gmock/gmock.h>

namespace tavrolo::backups {
namespace {

using database::TavroloDatabase;
using logging::LogLevel;
using samplestore::DuckDBService;
using tavrolo::testing::awaitTask;
using ::testing::AnyOf;
using ::testing::Contains;
using testing::FailingMoveOperator;
using ::testing::IsEmpty;
using testing::RestoreTest;

const QString oldRows = QStringLiteral("old");
const QString newRows = QStringLiteral("new");

/// The marker rows of a relational database, "damaged" when its pages do not check out.
QCoro::Task<QString> relationalRows(std::shared_ptr<TavroloDatabase> database)
{
    const auto check = co_await database->customSelect(QStringLiteral("PRAGMA quick_check"));
    if (check.empty()
        || check.front().values().front() != database::SqlValue(QStringLiteral("ok"))) {
        co_return QStringLiteral("damaged");
    }
    const auto rows = co_await database->customSelect(
        QStringLiteral("SELECT group_concat(v, ',') AS v FROM (SELECT v FROM marker ORDER BY v)"));
    const database::SqlValue value = rows.front().value(QStringLiteral("v"));
    co_return std::holds_alternative<QString>(value) ? std::get<QString>(value) : QString();
}

QString sampleStoreRows(const std::shared_ptr<samplestore::AbstractDuckDbService> &store)
{
    return awaitTask(store->executeWithConnection([](samplestore::Connection &connection) {
        samplestore::QueryResult result =
            connection.query("SELECT string_agg(v, ',' ORDER BY v) FROM marker");
        const samplestore::DataChunk chunk = result.nextChunk();
        return chunk.isValid() && chunk.size() > 0 && !chunk.column(0).isNull(0)
                   ? QString::fromUtf8(std::string(chunk.column(0).textAt(0)))
                   : QString();
    }));
}

/// The rows of both stores as the next start finds them, each opened by the application's own
/// database object; "does not open" for one that fails.
std::pair<QString, QString> rowsAfterOpening()
{
    std::pair<QString, QString> rows{QStringLiteral("does not open"),
                                     QStringLiteral("does not open")};
    auto database = std::make_shared<TavroloDatabase>();
    try {
        rows.first = awaitTask(relationalRows(database));
    } catch (...) {
    }
    database->close();
    auto store = std::make_shared<DuckDBService>();
    try {
        awaitTask(store->initialize());
        rows.second = sampleStoreRows(store);
    } catch (...) {
    }
    awaitTask(store->close());
    return rows;
}

/// Leaves a row only in the sample store's log, as a process that died before its checkpoint.
void leaveRowInSampleStoreLog(const QString &path, const char *value)
{
    duckdb_database database = nullptr;
    duckdb_connection connection = nullptr;
    ASSERT_EQ(duckdb_open(QFile::encodeName(path).constData(), &database), DuckDBSuccess);
    ASSERT_EQ(duckdb_connect(database, &connection), DuckDBSuccess);
    const std::string insert = std::string("INSERT INTO marker VALUES ('") + value + "')";
    for (const std::string &sql : {std::string("PRAGMA disable_checkpoint_on_shutdown"),
                                   std::string("SET wal_autocheckpoint = '1TB'"),
                                   insert}) {
        duckdb_result result;
        EXPECT_EQ(duckdb_query(connection, sql.c_str(), &result), DuckDBSuccess)
            << duckdb_result_error(&result);
        duckdb_destroy_result(&result);
    }
    duckdb_disconnect(&connection);
    duckdb_close(&database);
}

TEST_F(RestoreTest, ARestoredFileThatDoesNotOpenGivesThePreviousFilesBackOnBothRoads)
{
    struct Road
    {
        const char *name;
        bool databasesOpen;
        bool reinitialize;
    };

    const Road roads[] = {{"settings: both open, left closed for a restart", true, false},
                          {"launch: nothing open yet", false, true}};
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        // It reads and its version is not newer than ours, but no upgrade starts from it.
        backup = makeBackup(3);
        if (!road.databasesOpen) {
            closeDatabases();
        }
        auto restoreCase = useCase();
        EXPECT_FALSE(awaitTask(restoreCase.call({backup, road.reinitialize})).isSuccess());
        EXPECT_THAT(log.messages(LogLevel::Error),
                    Contains(QStringLiteral("Restored SQLite database did not open")));
        // What was open is open again, over the previous files.
        EXPECT_EQ(registry.isRegistered<TavroloDatabase>(), road.databasesOpen);
        if (road.databasesOpen) {
            EXPECT_EQ(registeredMarkers(), std::pair(oldRows, oldRows));
        }
        closeDatabases();
        EXPECT_EQ(rowsAfterOpening(), std::pair(oldRows, oldRows));
        EXPECT_THAT(leftovers(), IsEmpty());
        EXPECT_FALSE(awaitTask(service.loadLastAppliedBackupMetadata()).has_value());
        startOver();
    }
}

// Every file step of a restore is followed once by a failure (the restore rolls back, then the
// process starts again) and once by the process dying on the spot.
TEST_F(RestoreTest, AFaultAfterAnyFileStepEndsInTheOldOrTheNewFilesWhole)
{
    int steps = 0;
    EXPECT_TRUE(restore(backup, {}, [&steps](RestoreStage stage) {
        steps += stage == RestoreStage::FileOperation ? 1 : 0;
        return false;
    }));
    EXPECT_GE(steps, 10);
    for (const bool dies : {false, true}) {
        for (int step = 1; step <= steps; ++step) {
            SCOPED_TRACE((dies ? "dies after step " : "fails after step ") + std::to_string(step));
            startOver();
            int seen = 0;
            (void)restore(backup, {}, [&seen, step, dies](RestoreStage stage) {
                if (stage != RestoreStage::FileOperation || ++seen != step) {
                    return false;
                }
                if (dies) {
                    return true;
                }
                throw FileSystemFailure(QStringLiteral("Injected failure after a file step"));
            });
            ASSERT_GE(seen, step) << "the restore ended before the step";
            // The next start settles the journal before it opens anything.
            closeDatabases();
            (void)recoverInterruptedRestore(app.path());
            const auto [relational, samples] = rowsAfterOpening();
            EXPECT_THAT(relational, AnyOf(oldRows, newRows));
            EXPECT_THAT(samples, AnyOf(oldRows, newRows));
            EXPECT_FALSE(RestoreJournal::exists(app.path()));
            EXPECT_THAT(QDir(app.path()).entryList({QStringLiteral("*.backup-*")}), IsEmpty());
        }
    }
}

TEST_F(RestoreTest, TheSampleStoreLogMovesWithItsFile)
{
    // At launch nothing is open yet, and the sample store's last row is still in its log.
    closeDatabases();
    leaveRowInSampleStoreLog(localDuckDb(), "old-log");
    ASSERT_TRUE(QFileInfo::exists(localDuckDb() + QStringLiteral(".wal")));
    EXPECT_TRUE(restore(backup));
    EXPECT_EQ(rowsAfterOpening(), std::pair(newRows, newRows));

    // A failed restore puts the previous file back together with its log.
    startOver();
    closeDatabases();
    leaveRowInSampleStoreLog(localDuckDb(), "old-log");
    EXPECT_FALSE(restore(backup, std::make_shared<FailingMoveOperator>(localSqlite())));
    EXPECT_EQ(rowsAfterOpening().second, QStringLiteral("old,old-log"));
    EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(RestoreTest, TheSampleStoresStagedRowsMoveWithItsFile)
{
    // Rows staged beside the store hold store ids of that file: a restored file must not find
    // them, and a failed restore must give them back.
    const QString staged = samplestore::StagedRowsFile::pathBeside(localDuckDb());
    const auto leaveStagedFile = [&] {
        closeDatabases();
        samplestore::StagedRowsFile file(staged);
        file.execute("CREATE TABLE probe (v INTEGER); INSERT INTO probe VALUES (7)");
    };
    leaveStagedFile();
    EXPECT_TRUE(restore(backup));
    EXPECT_EQ(rowsAfterOpening(), std::pair(newRows, newRows));
    EXPECT_EQ(samplestore::StagedRowsFile(staged).queryInt(
                  "SELECT count(*) FROM sqlite_master WHERE name = 'probe'"),
              0);

    startOver();
    leaveStagedFile();
    EXPECT_FALSE(restore(backup, std::make_shared<FailingMoveOperator>(localSqlite())));
    ASSERT_TRUE(QFileInfo::exists(staged));
    EXPECT_EQ(samplestore::StagedRowsFile(staged).queryInt("SELECT v FROM probe"), 7);
    EXPECT_THAT(leftovers(), IsEmpty());
}

} // namespace
} // namespace tavrolo::backups
