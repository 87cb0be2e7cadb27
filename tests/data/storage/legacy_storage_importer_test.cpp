#include "data/storage/legacy_storage_importer.h"

#include "qt_printers.h"
#include "support/await_task.h"

#include <QPromise>
#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace tavrolo::storage {
namespace {

using tavrolo::testing::awaitTask;

/// The marker table and one data table in memory; a transaction restores both when its work
/// throws.
class InMemoryImportDatabase final : public LegacyImportDatabase
{
public:
    std::map<QString, common::DateTime> markers;
    QStringList rows;
    int markerQueries = 0;
    int transactions = 0;

    QCoro::Task<bool> hasImportMarker(QString migrationKey) override
    {
        ++markerQueries;
        co_return markers.contains(migrationKey);
    }

    QCoro::Task<void> insertImportMarker(QString migrationKey,
                                         common::DateTime completedAt) override
    {
        markers.try_emplace(migrationKey, completedAt);
        co_return;
    }

    QCoro::Task<void> transaction(std::function<QCoro::Task<void>()> work) override
    {
        ++transactions;
        const auto savedMarkers = markers;
        const auto savedRows = rows;
        std::exception_ptr failure;
        try {
            auto task = work();
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            markers = savedMarkers;
            rows = savedRows;
            std::rethrow_exception(failure);
        }
    }
};

/// The legacy store: a list of names, an optional failure half-way through the import and an
/// optional gate that holds every legacy-data check until it opens.
struct LegacyStore
{
    std::shared_ptr<InMemoryImportDatabase> database;
    QStringList items;
    int reads = 0;
    bool failAfterFirstRow = false;
    std::shared_ptr<QPromise<void>> gate;

    static QCoro::Task<bool> hasData(LegacyStore *store)
    {
        if (store->gate) {
            const QFuture<void> open = store->gate->future();
            co_await open;
        }
        co_return !store->items.isEmpty();
    }

    static QCoro::Task<QStringList> read(LegacyStore *store)
    {
        ++store->reads;
        co_return QStringList(store->items);
    }

    static QCoro::Task<void> import(LegacyStore *store, QStringList items)
    {
        for (const QString &item : items) {
            store->database->rows << item;
            if (store->failAfterFirstRow)
                throw std::runtime_error("disk I/O error");
        }
        co_return;
    }
};

const QString key = u"dashboards-json-to-sqlite-v1"_qs;

class LegacyStorageImporterTest : public ::testing::Test
{
protected:
    LegacyStorageImporter<QStringList> makeImporter()
    {
        LegacyStore *legacy = &store;
        LegacyStorageImporter<QStringList>::Steps steps;
        steps.hasLegacyData = [legacy] { return LegacyStore::hasData(legacy); };
        steps.readLegacy = [legacy] { return LegacyStore::read(legacy); };
        steps.importLegacy = [legacy](QStringList items) {
            return LegacyStore::import(legacy, std::move(items));
        };
        return LegacyStorageImporter<QStringList>(database, key, std::move(steps));
    }

    std::shared_ptr<InMemoryImportDatabase> database = std::make_shared<InMemoryImportDatabase>();
    LegacyStore store{.database = database, .items = {u"d1"_qs, u"d2"_qs}, .gate = nullptr};
};

TEST_F(LegacyStorageImporterTest, FirstUseImportsAndMarksThenOnlyTheMarkerIsAsked)
{
    auto importer = makeImporter();
    awaitTask(importer.ensureImported());
    EXPECT_EQ(database->rows, (QStringList{u"d1"_qs, u"d2"_qs}));
    ASSERT_TRUE(database->markers.contains(key));
    EXPECT_TRUE(database->markers.at(key).isUtc());

    const int queries = database->markerQueries;
    awaitTask(importer.ensureImported());
    EXPECT_EQ(database->markerQueries, queries + 1);
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(database->transactions, 1);
}

TEST_F(LegacyStorageImporterTest, WithoutLegacyDataNothingIsMarkedUntilDataAppears)
{
    store.items.clear();
    auto importer = makeImporter();
    awaitTask(importer.ensureImported());
    EXPECT_TRUE(database->markers.empty());
    EXPECT_EQ(store.reads, 0);

    store.items = {u"late"_qs};
    awaitTask(importer.ensureImported());
    EXPECT_EQ(database->rows, QStringList{u"late"_qs});
    EXPECT_TRUE(database->markers.contains(key));
}

TEST_F(LegacyStorageImporterTest, FailedImportLeavesNeitherRowsNorMarkerAndIsTriedAgain)
{
    store.failAfterFirstRow = true;
    auto importer = makeImporter();
    EXPECT_THROW(awaitTask(importer.ensureImported()), std::runtime_error);
    EXPECT_TRUE(database->rows.isEmpty());
    EXPECT_TRUE(database->markers.empty());

    store.failAfterFirstRow = false;
    awaitTask(importer.ensureImported());
    EXPECT_EQ(database->rows, (QStringList{u"d1"_qs, u"d2"_qs}));
    EXPECT_TRUE(database->markers.contains(key));
}

TEST_F(LegacyStorageImporterTest, SimultaneousCallsShareOneRun)
{
    store.gate = std::make_shared<QPromise<void>>();
    store.gate->start();
    auto importer = makeImporter();
    auto first = importer.ensureImported();
    auto second = importer.ensureImported();
    store.gate->finish();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(database->rows, (QStringList{u"d1"_qs, u"d2"_qs}));
}

TEST_F(LegacyStorageImporterTest, TwoImportersOfOneKeyImportOnce)
{
    store.gate = std::make_shared<QPromise<void>>();
    store.gate->start();
    auto one = makeImporter();
    auto other = makeImporter();
    auto first = one.ensureImported();
    auto second = other.ensureImported();
    store.gate->finish();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(database->rows, (QStringList{u"d1"_qs, u"d2"_qs}));
    EXPECT_EQ(database->markers.size(), 1u);
}

} // namespace
} // namespace tavrolo::storage
