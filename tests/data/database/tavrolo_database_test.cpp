/*
 * Drives a TavroloDatabase on real SQLite files in a temporary app folder and checks opening,
 * routing, notification, migration and refusal of work. The fixture supplies the folder and a
 * connection probe, whose hook runs on new handles when a test passes probedOptions(). Queries
 * return coroutine tasks; awaitTask turns one into a plain result or rethrows its exception, so
 * the assertions stay sequential. Selects go to one of four reader connections, while transactions
 * and writes go to a single writer. The file is opened by the first query, so tests that need a
 * damaged, older or missing file prepare it before that query.
 */
#include "data/database/tavrolo_database.h"

#include "data/database/database_errors.h"
#include "data/database/devices_table.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "test_connection_probe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <future>
#include <thread>

namespace tavrolo::database {
namespace {

using tavrolo::testing::awaitTask;

// Takes the SQL by value so that the coroutine frame owns it across suspension; a reference could
// outlive the caller's temporary. The database is held by reference and has to outlive the task.
// The result is the number of rows returned, not a value in them, so "SELECT 1" gives 1 and an
// empty table gives 0.
QCoro::Task<int> countRows(TavroloDatabase &database, QString sql)
{
    const ResultRows rows = co_await database.customSelect(std::move(sql));
    co_return static_cast<int>(rows.size());
}

class TavroloDatabaseTest : public ::testing::Test
{
protected:
    // The hook captures the raw probe pointer. That holds because the probe belongs to the
    // fixture, whose members are destroyed after the locals of a test body, including the database
    // that calls the hook.
    DatabaseOptions probedOptions()
    {
        DatabaseOptions options;
        options.onConnectionOpened = [probe = m_probe.get()](sqlite3 *handle) {
            probe->install(handle);
        };
        return options;
    }

    tavrolo::testing::TempAppFolder m_folder;
    std::unique_ptr<testing::ConnectionProbe> m_probe =
        std::make_unique<testing::ConnectionProbe>();
};

TEST_F(TavroloDatabaseTest, MakingTheObjectTouchesNoFileTheFirstQueryCreatesFolderAndFile)
{
    const QString folder = m_folder.filePath(QStringLiteral("nested/app"));
    // Neither level of "nested/app" exists yet, so the open has to create the whole path and not
    // just the last folder.
    config::setTavroloAppDirectoryOverride(folder);
    TavroloDatabase database;
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(awaitTask(countRows(database, QStringLiteral("SELECT 1"))), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("tavrolo.sqlite"))));
    const ResultRows version =
        awaitTask(database.customSelect(QStringLiteral("PRAGMA user_version")));
    // 45 is the current schema version; the upgrade test further down expects the same number as
    // its target.
    EXPECT_EQ(version.front().value(QStringLiteral("user_version")), SqlValue{std::int64_t{45}});
}

TEST_F(TavroloDatabaseTest, EveryHandleHasTheConnectionSettings)
{
    TavroloDatabase database(probedOptions());
    awaitTask(countRows(database, QStringLiteral("SELECT 1")));
    // An answered select does not promise that all five connections have run the hook, so the
    // count is polled for up to ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_probe->pragmas().size() == 5; }, 10'000));
    const std::vector<QString> pragmas = m_probe->pragmas();
    ASSERT_EQ(pragmas.size(), 5u);
    // SQLite reports these settings as numbers: synchronous=1 is NORMAL, temp_store=2 is MEMORY,
    // and mmap_size is 256 * 1024 * 1024 bytes. A negative cache_size counts KiB instead of pages,
    // so -10000 is about 10 MB whatever the page size. The text ends at "readonly=" so that the
    // role's digit can be appended.
    const QString settings =
        QStringLiteral("journal_mode=wal synchronous=1 foreign_keys=1 mmap_size=268435456 "
                       "temp_store=2 cache_size=-10000 busy_timeout=5000 readonly=");
    // The writer opens first; the four readers cannot write.
    EXPECT_EQ(pragmas.front(), settings + u'0');
    for (std::size_t reader = 1; reader < pragmas.size(); ++reader)
        EXPECT_EQ(pragmas[reader], settings + u'1');
}

TEST_F(TavroloDatabaseTest, AWriteSentToAReaderIsRefusedAndWritesNothing)
{
    TavroloDatabase database;
    try {
        (void)awaitTask(database.customSelect(
            QStringLiteral("INSERT INTO devices (serial_number, manufacturer, product, "
                           "device_type) VALUES ('s', 'm', 'p', 'watch')")));
        // ADD_FAILURE records the failure without leaving the test, so the row count below is
        // checked in either case.
        ADD_FAILURE() << "a reader wrote";
    } catch (const DatabaseException &error) {
        // SQLite's extended result codes keep the primary code in the low byte. The mask lets a
        // more specific read-only code match as well.
        EXPECT_EQ(error.code() & 0xFF, SQLITE_READONLY) << error.what();
    }
    EXPECT_EQ(awaitTask(countRows(database, QStringLiteral("SELECT * FROM devices"))), 0);
}

// A second window (or process) has its own writer on the same file: a write that meets the
// other's open transaction waits for it instead of failing with "database is locked".
TEST_F(TavroloDatabaseTest, TwoObjectsWritingAtOnceBothLand)
{
    TavroloDatabase first;
    TavroloDatabase second;
    // Both objects are opened first, so the contention below is between two writes and not between
    // a write and the set-up of the schema.
    EXPECT_EQ(awaitTask(countRows(first, QStringLiteral("SELECT 1"))), 1);
    EXPECT_EQ(awaitTask(countRows(second, QStringLiteral("SELECT 1"))), 1);
    // The shared pointer keeps the transaction lambda copyable, which a captured std::promise,
    // being move-only, would not.
    auto holding = std::make_shared<std::promise<void>>();
    std::future<void> held = holding->get_future();
    auto slow = first.transaction([holding](Session &session) {
        // The insert has to come before set_value(): once it has run, the transaction holds
        // SQLite's write lock, so the second object is sure to meet it.
        session.insert(DevicesCompanion::insert(
            QStringLiteral("1"), QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("t")));
        holding->set_value();
        // 300 ms is long enough for the other write to run into the lock and far below the busy
        // timeout of 5000 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    // This blocks the calling thread without running an event loop. It returns only because the
    // transaction has already started and its body runs on another thread.
    held.wait();
    auto quick = second.insert(DevicesCompanion::insert(
        QStringLiteral("2"), QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("t")));
    EXPECT_NO_THROW(awaitTask(std::move(slow)));
    EXPECT_NO_THROW((void)awaitTask(std::move(quick)));
    EXPECT_EQ(awaitTask(countRows(first, QStringLiteral("SELECT * FROM devices"))), 2);
}

// The data version stays while nothing is committed (reads included) and changes with every
// commit, whichever connection made it: this object's writer, another object's, a handle of
// its own on the file.
TEST_F(TavroloDatabaseTest, TheDataVersionChangesWithEveryCommitOfAnyConnection)
{
    TavroloDatabase database;
    TavroloDatabase other;
    std::int64_t serial = 0;
    // Gives a new serial number on each call, so the inserts of the different writers stay
    // distinct rows.
    const auto device = [&serial] {
        ++serial;
        return DevicesCompanion::insert(
            QString::number(serial), QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("t"));
    };
    // The lambda returns void because ASSERT_EQ needs that. A failed ASSERT_EQ leaves only the
    // lambda, not the test around it.
    const auto ownHandle = [&] {
        sqlite3 *handle = nullptr;
        // Without SQLITE_OPEN_CREATE the open fails if the file is missing, so this handle cannot
        // quietly start a database of its own somewhere else.
        ASSERT_EQ(sqlite3_open_v2(TavroloDatabase::databaseFilePath().toUtf8().constData(),
                                  &handle,
                                  SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        // A raw handle has no busy timeout by default and would fail at once on a lock held by one
        // of the two objects.
        sqlite3_busy_timeout(handle, 5000);
        EXPECT_EQ(sqlite3_exec(handle,
                               "INSERT INTO devices (serial_number, manufacturer, product, "
                               "device_type) VALUES ('own', 'm', 'p', 't')",
                               nullptr,
                               nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(handle);
    };

    const struct
    {
        const char *writer;
        std::function<void()> write;
    } cases[] = {
        {"this object's writer", [&] { (void)awaitTask(database.insert(device())); }},
        {"another object's writer", [&] { (void)awaitTask(other.insert(device())); }},
        {"a handle of its own", ownHandle},
    };

    // The baseline is taken once and carried from case to case, so a commit that went unnoticed in
    // one case is not hidden by a fresh reading in the next.
    std::int64_t version = awaitTask(database.dataVersion());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.writer);
        (void)awaitTask(countRows(database, QStringLiteral("SELECT * FROM devices")));
        EXPECT_EQ(awaitTask(database.dataVersion()), version);
        c.write();
        const std::int64_t after = awaitTask(database.dataVersion());
        // Only a difference is required. The number has no promised direction or step, so callers
        // should compare for equality and not for order.
        EXPECT_NE(after, version);
        version = after;
    }
    database.close();
    EXPECT_THROW((void)awaitTask(database.dataVersion()), DatabaseStateError);
}

TEST_F(TavroloDatabaseTest, AFifthSelectWaitsForAFreeReader)
{
    TavroloDatabase database(probedOptions());
    std::vector<QCoro::Task<int>> selects;
    // The tasks start when they are created, not when they are awaited. All five selects are
    // therefore under way before the first wait, and each one that gets a reader blocks it inside
    // test_gate().
    for (int i = 0; i < 5; ++i)
        selects.push_back(countRows(database, QStringLiteral("SELECT test_gate()")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_probe->running() == 4; }, 10'000));
    // The pause gives a fifth select time to start wrongly. Without it the check below could pass
    // merely because it ran too early.
    QTest::qWait(100);
    EXPECT_EQ(m_probe->started(), 4);
    // One permit lets one gate return, which frees one reader for the waiting select: started goes
    // from 4 to 5.
    m_probe->release(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_probe->started() == 5; }, 10'000));
    EXPECT_EQ(m_probe->started(), 5);
    // With the earlier permit this makes five for five selects. A gate left without one would
    // block its reader thread and the await below would not finish.
    m_probe->release(4);
    for (auto &select : selects)
        EXPECT_EQ(awaitTask(std::move(select)), 1);
}

TEST_F(TavroloDatabaseTest, FailingSelectsFreeTheirReaders)
{
    TavroloDatabase database;
    // Six failures are more than the four readers. If a failed select kept its reader, the fifth
    // one would find none and wait forever.
    for (int i = 0; i < 6; ++i)
        EXPECT_THROW(awaitTask(countRows(database, QStringLiteral("SELECT * FROM no_such_table"))),
                     DatabaseException);
    EXPECT_EQ(awaitTask(countRows(database, QStringLiteral("SELECT 1"))), 1);
}

// A copy of a large result on the GUI thread is what the thread handoff must not cost.
struct CopyCounted
{
    // Shared by an object and its copies, so a copy made anywhere on the way is still visible in
    // the object that arrives. A move hands the counter on without counting.
    std::shared_ptr<int> copies = std::make_shared<int>(0);
    CopyCounted() = default;

    CopyCounted(const CopyCounted &other)
        : copies(other.copies)
    {
        ++*copies;
    }

    CopyCounted(CopyCounted &&) = default;
    // Deleted so that code which copy-assigns the result does not compile, instead of escaping the
    // count.
    CopyCounted &operator=(const CopyCounted &) = delete;
    CopyCounted &operator=(CopyCounted &&) = default;
};

TEST_F(TavroloDatabaseTest, AResultReachesTheCallerWithoutACopyAndAFailureStillThrows)
{
    TavroloDatabase database;
    // The same callable goes through both paths: read() runs it on a reader, transaction() on the
    // writer.
    const auto read = [](Session &) { return CopyCounted{}; };
    const CopyCounted fromReader = awaitTask(database.read(read));
    EXPECT_EQ(*fromReader.copies, 0);
    const CopyCounted fromWriter = awaitTask(database.transaction(read));
    EXPECT_EQ(*fromWriter.copies, 0);

    // The return type is spelled out because a body that only throws would be deduced as void and
    // would no longer be a read of a CopyCounted.
    const auto failing = [](Session &) -> CopyCounted { throw std::runtime_error("read failed"); };
    EXPECT_THROW(awaitTask(database.read(failing)), std::runtime_error);
}

TEST_F(TavroloDatabaseTest, ASelectWithReturningRunsOnTheWriter)
{
    TavroloDatabase database(probedOptions());
    const ResultRows plain =
        awaitTask(database.customSelect(QStringLiteral("SELECT test_on_writer() AS w")));
    EXPECT_EQ(plain.front().value(QStringLiteral("w")), SqlValue{std::int64_t{0}});
    // The third argument names the table and the kind of change. A select that declares updates is
    // sent to the writer; the plain select above, without them, ran on a reader and gave 0.
    const ResultRows returning = awaitTask(database.customSelect(
        QStringLiteral("INSERT INTO devices (serial_number, manufacturer, product, device_type) "
                       "VALUES (?, ?, ?, ?) RETURNING id, test_on_writer() AS w"),
        {QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("watch")},
        {{QStringLiteral("devices"), UpdateKind::Insert}}));
    EXPECT_EQ(returning.front().value(QStringLiteral("w")), SqlValue{std::int64_t{1}});
    EXPECT_EQ(returning.front().value(QStringLiteral("id")), SqlValue{std::int64_t{1}});
}

// Inserts two rows in one transaction and then optionally throws. The throw comes after both
// inserts, so there is something to roll back.
QCoro::Task<void> insertTwoDevices(TavroloDatabase &database, bool thenFail)
{
    auto body = [thenFail](Session &session) {
        session.insert(DevicesCompanion::insert(
            QStringLiteral("1"), QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("t")));
        session.insert(DevicesCompanion::insert(
            QStringLiteral("2"), QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("t")));
        if (thenFail)
            throw std::runtime_error("body failed");
    };
    co_await database.transaction(std::move(body));
}

TEST_F(TavroloDatabaseTest, WatchersHearOncePerCommittedWriteAndNeverOfARolledBackOne)
{
    TavroloDatabase database;
    QSignalSpy spy(&database, &TavroloDatabase::tablesUpdated);
    awaitTask(insertTwoDevices(database, false));
    ASSERT_EQ(spy.count(), 1);
    // The two inserts have the same table and kind and collapse into one entry of the set, sent
    // once for the whole commit.
    EXPECT_EQ(spy.at(0).at(0).value<TableUpdates>(),
              (TableUpdates{{QStringLiteral("devices"), UpdateKind::Insert}}));

    EXPECT_THROW(awaitTask(insertTwoDevices(database, true)), std::runtime_error);
    // Gives a late notification time to arrive; checking at once could miss a signal still queued
    // in the event loop.
    QTest::qWait(20);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(awaitTask(countRows(database, QStringLiteral("SELECT * FROM devices"))), 2);

    awaitTask(database.deleteWhere(DevicesTable{}, equals(&DeviceEntity::id, std::int64_t{1})));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<TableUpdates>(),
              (TableUpdates{{QStringLiteral("devices"), UpdateKind::Delete}}));
    // A delete that matches nothing changed nothing.
    awaitTask(database.deleteWhere(DevicesTable{}, equals(&DeviceEntity::id, std::int64_t{99})));
    QTest::qWait(20);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(TavroloDatabaseTest, ForeignKeysAreEnforcedOnHandWrittenStatements)
{
    TavroloDatabase database;
    // The child table exists only here. It gives the hand-written statements a foreign key to
    // break from either side.
    awaitTask(database.customStatement(
        QStringLiteral("CREATE TABLE child (device_id INTEGER NOT NULL REFERENCES devices (id))")));
    const std::int64_t id = awaitTask(database.insert(DevicesCompanion::insert(
        QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("t"))));
    awaitTask(database.customStatement(QStringLiteral("INSERT INTO child VALUES (?)"), {id}));
    // The child row still points at the device, so the delete is refused. The insert after it
    // fails the other way round, since no device has id 77.
    EXPECT_THROW(awaitTask(database.customStatement(QStringLiteral("DELETE FROM devices"))),
                 DatabaseException);
    EXPECT_THROW(
        awaitTask(database.customStatement(QStringLiteral("INSERT INTO child VALUES (77)"))),
        DatabaseException);
}

TEST_F(TavroloDatabaseTest, HandWrittenSqlTakesOneStatement)
{
    TavroloDatabase database;
    EXPECT_THROW(awaitTask(database.customStatement(
                     QStringLiteral("DELETE FROM devices; DROP TABLE devices"))),
                 DatabaseException);
    // The table was empty from the start, so the 0 says little about the DELETE. What counts is
    // that the select succeeds: after a DROP it would throw.
    EXPECT_EQ(awaitTask(countRows(database, QStringLiteral("SELECT * FROM devices"))), 0);
}

TEST_F(TavroloDatabaseTest, AnUnwritableFileFailsEveryQueryWithTheSameError)
{
    // A folder where the file should be cannot be opened for writing, also for root.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("tavrolo.sqlite")));
    TavroloDatabase database;
    const QString expected =
        QStringLiteral("Cannot access database file at ")
        + m_folder.filePath(QStringLiteral("tavrolo.sqlite"))
        + QStringLiteral(
            ". Please check app permissions or choose a different location in settings.");
    // The second attempt shows that a failed open does not leave the object half usable or with a
    // vaguer message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            awaitTask(countRows(database, QStringLiteral("SELECT 1")));
            FAIL() << "opened";
        } catch (const DatabaseException &error) {
            EXPECT_EQ(QString::fromStdString(error.what()), expected);
        }
    }
}

TEST_F(TavroloDatabaseTest, ADamagedFileIsUnavailableToEveryLaterCallAndStaysAsItWas)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *reason;
    };

    // SQLite itself takes an empty file for a new database, so the empty case needs a check of its
    // own, and it has its own reason text. The 8192 bytes of 'x' lack SQLite's file header.
    for (const Case &c : {Case{"garbage", QByteArray(8192, 'x'), "file is not a database"},
                          Case{"empty", QByteArray(), "the database file is empty"}}) {
        SCOPED_TRACE(c.name);
        const QString path = TavroloDatabase::databaseFilePath();
        QFile file(path);
        // Truncating discards the bytes of the previous case, since both cases use the same path.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        TavroloDatabase database;
        const QString expected =
            QStringLiteral("The training database could not be opened (%1): %2")
                .arg(QFileInfo(path).absoluteFilePath(), QString::fromUtf8(c.reason));
        try {
            awaitTask(database.openAndCheck());
            FAIL() << "opened";
        } catch (const DatabaseUnavailableError &error) {
            EXPECT_EQ(QString::fromStdString(error.what()), expected);
        }
        try {
            // CREATE TABLE would write to the file if the writer could still be reached after the
            // failed check. It has to fail with the first call's error instead.
            awaitTask(database.customStatement(QStringLiteral("CREATE TABLE t (x INTEGER)")));
            FAIL() << "wrote";
        } catch (const DatabaseUnavailableError &error) {
            EXPECT_EQ(QString::fromStdString(error.what()), expected);
        }
        // The connections are given up before the file is read back, so the comparison sees the
        // final bytes.
        database.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes);
        file.close();
    }
}

TEST_F(TavroloDatabaseTest, AFailedSchemaSetUpIsKeptAndNotRetried)
{
    int attempts = 0;
    DatabaseOptions options;
    // The counter is captured by reference, so it shows how often set-up really ran, across the
    // copies of the options.
    options.migration.onCreate = [&attempts](Session &) {
        ++attempts;
        throw DatabaseException(QStringLiteral("set-up failed"));
    };
    TavroloDatabase database(options);
    EXPECT_THROW(awaitTask(countRows(database, QStringLiteral("SELECT 1"))), DatabaseException);
    // The first query was a select and this is a statement, so the kept failure has to reach both
    // kinds of call. The count stays at 1.
    EXPECT_THROW(awaitTask(database.customStatement(QStringLiteral("SELECT 1"))),
                 DatabaseException);
    EXPECT_EQ(attempts, 1);
}

TEST_F(TavroloDatabaseTest, ClosedObjectRefusesWorkAndANewOneFindsTheCurrentVersion)
{
    int creations = 0;
    DatabaseOptions options;
    options.migration.onCreate = [&creations](Session &session) {
        ++creations;
        // Delegates to the default set-up so that the tables really exist; the wrapper only
        // counts.
        TavroloDatabase::defaultMigration().onCreate(session);
    };
    {
        TavroloDatabase database(options);
        awaitTask(database.insert(DevicesCompanion::insert(
            QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("t"))));
        database.close();
        try {
            awaitTask(countRows(database, QStringLiteral("SELECT 1")));
            FAIL() << "closed database answered";
        } catch (const DatabaseStateError &error) {
            EXPECT_STREQ(error.what(),
                         "Can't re-open a database after closing it. Please create a new database "
                         "connection and open that instead.");
        }
    }
    // Opens the file left by the closed object. One row shows that the data survived, and
    // creations staying at 1 shows that the stored version kept onCreate from running again.
    TavroloDatabase reopened(options);
    EXPECT_EQ(awaitTask(countRows(reopened, QStringLiteral("SELECT * FROM devices"))), 1);
    EXPECT_EQ(creations, 1);
}

TEST_F(TavroloDatabaseTest, AnOlderStoredVersionIsLeftToTheUpgradeSteps)
{
    {
        TavroloDatabase database;
        // The first statement creates the file at version 45 and then lowers the stored number to
        // 44. The end of the block destroys the object, so the next one reads the older version.
        awaitTask(database.customStatement(QStringLiteral("PRAGMA user_version = 44")));
    }
    std::vector<std::pair<int, int>> steps;
    DatabaseOptions options;
    // Records the pair instead of changing tables, so the comparison below shows one call, from 44
    // to 45.
    options.migration.onUpgrade = [&steps](Session &, int from, int to) {
        steps.emplace_back(from, to);
    };
    TavroloDatabase database(options);
    awaitTask(countRows(database, QStringLiteral("SELECT 1")));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{44, 45}}));

    TavroloDatabase withoutSteps;
    awaitTask(withoutSteps.customStatement(QStringLiteral("PRAGMA user_version = 7")));
    withoutSteps.close();
    // With the default options a stored version of 7 makes the first query throw; the file is not
    // treated as new.
    TavroloDatabase refusing;
    EXPECT_THROW(awaitTask(countRows(refusing, QStringLiteral("SELECT 1"))), DatabaseException);
}

} // namespace
} // namespace tavrolo::database
