/*
 * Checks that legacy data is imported once for each key, also after failures and with overlapping
 * calls. An importer first asks for its marker, then whether there is legacy data, then reads it
 * and writes rows and marker to the database. The fake legacy store counts checks and reads, can
 * hold a check at a gate and can make the import throw after its first row. Tests compare these
 * counts with the rows and markers found in the two tables, which the fixture creates with plain
 * SQL.
 */
#include "data/storage/legacy_storage_importer.h"

#include "qt_printers.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <QPromise>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace tavrolo::storage {
namespace {

using database::ResultRows;
using database::Session;
using database::SqlValue;
using tavrolo::testing::awaitTask;

const QString key = u"dashboards-json-to-sqlite-v1"_qs;

// A marker table of the same shape as "local_storage_migrations" and one data table, written
// with plain statements so that the test does not depend on the table layer's declarations.
const QString createMarkers = u"CREATE TABLE IF NOT EXISTS local_storage_migrations ("
                              u"migration_key TEXT NOT NULL PRIMARY KEY, "
                              u"completed_at INTEGER NOT NULL)"_qs;
// The name column has no unique constraint, so a second import would show as repeated rows instead
// of being swallowed.
const QString createItems = u"CREATE TABLE IF NOT EXISTS legacy_items (name TEXT NOT NULL)"_qs;

ImportMarkers sqlMarkers()
{
    ImportMarkers markers;
    // The row's presence alone counts as marked; completed_at is not looked at.
    markers.isMarked = [](Session &session, const QString &migrationKey) {
        return !session
                    .select(u"SELECT 1 FROM local_storage_migrations WHERE migration_key = ?"_qs,
                            {SqlValue(migrationKey)})
                    .empty();
    };
    // The key is the primary key, so marking it a second time leaves the first row and its time as
    // they are.
    markers.insertOrIgnore =
        [](Session &session, const QString &migrationKey, const common::DateTime &completedAt) {
            session.execute(u"INSERT OR IGNORE INTO local_storage_migrations (migration_key, "
                            u"completed_at) VALUES (?, ?)"_qs,
                            {SqlValue(migrationKey), SqlValue(completedAt.secondsSinceEpoch())});
        };
    return markers;
}

/// The legacy store: names, a failure after the first imported row, and a gate that holds
/// every legacy-data check until it opens.
struct LegacyStore
{
    QStringList items{u"d1"_qs, u"d2"_qs};
    int reads = 0;
    // Raised before the gate is awaited, so a test can see that a check has begun while it is
    // still held.
    int checks = 0;
    // The import step holds its own pointer to this flag, so a test can switch the failure on or
    // off after the importer was built.
    std::shared_ptr<std::atomic<bool>> failAfterFirstRow =
        std::make_shared<std::atomic<bool>>(false);
    // Null means that checks do not wait.
    std::shared_ptr<QPromise<void>> gate;

    static QCoro::Task<bool> hasData(LegacyStore *store)
    {
        ++store->checks;
        if (store->gate) {
            // A named future lives in the coroutine's frame and so lasts while the coroutine is
            // suspended.
            const QFuture<void> open = store->gate->future();
            co_await open;
        }
        // Looked up after the gate opens, so the answer reflects the items at that time.
        co_return !store->items.isEmpty();
    }

    static QCoro::Task<QStringList> read(LegacyStore *store)
    {
        ++store->reads;
        co_return QStringList(store->items);
    }
};

// Both arguments are taken by value: the coroutine's frame then owns the database pointer and the
// text for as long as the query runs.
QCoro::Task<ResultRows> select(std::shared_ptr<database::TavroloDatabase> database, QString sql)
{
    auto task = database->customSelect(std::move(sql));
    co_return co_await std::move(task);
}

class LegacyStorageImporterTest : public ::testing::Test
{
protected:
    // Both tables must exist before an importer runs, since its first step queries the markers.
    void SetUp() override
    {
        awaitTask(m_database->customStatement(createMarkers));
        awaitTask(m_database->customStatement(createItems));
    }

    LegacyStorageImporter<QStringList> makeImporter()
    {
        // The steps point into the fixture, so changes to m_store reach importers that already
        // exist.
        LegacyStore *legacy = &m_store;
        LegacyStorageImporter<QStringList>::Steps steps;
        steps.hasLegacyData = [legacy] { return LegacyStore::hasData(legacy); };
        steps.readLegacy = [legacy] { return LegacyStore::read(legacy); };
        steps.importLegacy = [fail = m_store.failAfterFirstRow](Session &session,
                                                                const QStringList &items) {
            for (const QString &item : items) {
                session.execute(u"INSERT INTO legacy_items (name) VALUES (?)"_qs, {SqlValue(item)});
                // Checked after the insert, so at the time of the exception one row has been
                // written and has to be undone.
                if (*fail) {
                    throw std::runtime_error("disk I/O error");
                }
            }
        };
        return LegacyStorageImporter<QStringList>(m_database, sqlMarkers(), key, std::move(steps));
    }

    QStringList importedNames()
    {
        QStringList names;
        // The order by rowid gives the names in the order they were inserted.
        for (const auto &row :
             awaitTask(select(m_database, u"SELECT name FROM legacy_items ORDER BY rowid"_qs))) {
            names << std::get<QString>(row.value(u"name"_qs));
        }
        return names;
    }

    int markerCount()
    {
        return static_cast<int>(
            awaitTask(select(m_database, u"SELECT completed_at FROM local_storage_migrations"_qs))
                .size());
    }

    tavrolo::testing::TempAppFolder m_app;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    LegacyStore m_store;
};

TEST_F(LegacyStorageImporterTest, FirstUseImportsAndMarksThenOnlyTheMarkerIsAsked)
{
    auto importer = makeImporter();
    awaitTask(importer.ensureImported());
    EXPECT_EQ(importedNames(), (QStringList{u"d1"_qs, u"d2"_qs}));
    EXPECT_EQ(markerCount(), 1);

    awaitTask(importer.ensureImported());
    // Still 1 after the second call: the marker ended that call before the legacy store was read.
    EXPECT_EQ(m_store.reads, 1);
    EXPECT_EQ(importedNames(), (QStringList{u"d1"_qs, u"d2"_qs}));
}

TEST_F(LegacyStorageImporterTest, WithoutLegacyDataNothingIsMarkedUntilDataAppears)
{
    m_store.items.clear();
    auto importer = makeImporter();
    awaitTask(importer.ensureImported());
    EXPECT_EQ(markerCount(), 0);
    // Without legacy data the run stops at the check and does not go on to read.
    EXPECT_EQ(m_store.reads, 0);

    // The same importer is used again, so an earlier empty result must not be remembered as done.
    m_store.items = {u"late"_qs};
    awaitTask(importer.ensureImported());
    EXPECT_EQ(importedNames(), QStringList{u"late"_qs});
    EXPECT_EQ(markerCount(), 1);
}

TEST_F(LegacyStorageImporterTest, FailedImportLeavesNeitherRowsNorMarkerAndIsTriedAgain)
{
    *m_store.failAfterFirstRow = true;
    auto importer = makeImporter();
    // The step's exception reaches the caller through the awaited task.
    EXPECT_THROW(awaitTask(importer.ensureImported()), std::runtime_error);
    // d1 had been inserted before the exception, so an empty table shows that the row was rolled
    // back.
    EXPECT_EQ(importedNames(), QStringList());
    EXPECT_EQ(markerCount(), 0);

    *m_store.failAfterFirstRow = false;
    // A failed run must not stick to the importer: the next call starts over and imports both
    // names.
    awaitTask(importer.ensureImported());
    EXPECT_EQ(importedNames(), (QStringList{u"d1"_qs, u"d2"_qs}));
    EXPECT_EQ(markerCount(), 1);
}

TEST_F(LegacyStorageImporterTest, SimultaneousCallsShareOneRun)
{
    // Holds the first run at its legacy check, so that the second call finds it unfinished.
    m_store.gate = std::make_shared<QPromise<void>>();
    m_store.gate->start();
    auto importer = makeImporter();
    auto first = importer.ensureImported();
    auto second = importer.ensureImported();
    m_store.gate->finish();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(m_store.reads, 1);
    // Had both calls imported, the list would be d1, d2, d1, d2.
    EXPECT_EQ(importedNames(), (QStringList{u"d1"_qs, u"d2"_qs}));
}

TEST_F(LegacyStorageImporterTest, TwoImportersOfOneKeyImportOnce)
{
    m_store.gate = std::make_shared<QPromise<void>>();
    m_store.gate->start();
    auto one = makeImporter();
    // Separate importers each make their own run, unlike two calls on one importer, so the
    // database has to settle which of them imports.
    auto other = makeImporter();
    auto first = one.ensureImported();
    auto second = other.ensureImported();
    // Both have found no marker before either imports.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_store.checks >= 2; }, 10'000));
    // Exactly one check for each importer, both still held at the gate.
    ASSERT_EQ(m_store.checks, 2);
    m_store.gate->finish();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    // Both get as far as reading the legacy data. The single set of rows below shows that the
    // later one finds the marker when it comes to import and leaves the table alone.
    EXPECT_EQ(m_store.reads, 2);
    EXPECT_EQ(importedNames(), (QStringList{u"d1"_qs, u"d2"_qs}));
    EXPECT_EQ(markerCount(), 1);
}

} // namespace
} // namespace tavrolo::storage
