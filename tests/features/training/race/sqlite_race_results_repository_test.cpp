/*
 * Tests storing race results in the database and following them through a watch. Writes and
 * deletes are tasks that each test awaits, while the watch gets its lists through the event loop,
 * so reading means waiting until a list has arrived. The fixture's repository and the one made by
 * the registry share one database object, which lets a test write through one and read through the
 * other.
 */
#include "features/training/race/sqlite_race_results_repository.h"

#include "data/database/race_results_table.h"
#include "data/database/tavrolo_database.h"
#include "features/training/race/race_registration.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tavrolo::race {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;
using namespace std::chrono_literals;

// Fills the optional values too, so that a later upsert without them can show that they are
// cleared. The 900 ms are there to show what happens to part of a second.
RaceResult fullResult()
{
    RaceResult result;
    result.id = QStringLiteral("r1");
    result.name = QStringLiteral("Helsinki City Run");
    result.distanceMeters = 21097.5;
    result.time = 2h + 59min + 59s + 900ms;
    result.date = DateTime::fromSecondsSinceEpoch(1'747'000'000);
    result.overallRank = 120;
    result.ageGroupRank = 12;
    result.fieldSize = 5000;
    result.linkedSessionId = QStringLiteral("session-7");
    result.source = RaceResultSource::AutoDetected;
    result.createdAt = DateTime::fromSecondsSinceEpoch(1'747'100'000);
    return result;
}

class SqliteRaceResultsRepositoryTest : public ::testing::Test
{
protected:
    /// Runs the event loop until the watch holds a list of `count` results.
    static std::vector<RaceResult> waitForCount(RaceResultsWatch &watch, std::size_t count)
    {
        // An arrived empty list and no list yet are different states, so a count of 0 still waits
        // for the first list. After 10 seconds the check fails but the function goes on, which is
        // why callers test the size again before indexing.
        EXPECT_TRUE(QTest::qWaitFor(
            [&watch, count] { return watch.results() && watch.results()->size() == count; },
            10'000));
        return watch.results().value_or(std::vector<RaceResult>{});
    }

    std::vector<RaceResult> storedResults()
    {
        // Each call opens a new watch and takes its first list, so it must come after the writes
        // have been awaited.
        const auto watch = m_repository.watchAll();
        EXPECT_TRUE(QTest::qWaitFor([&watch] { return watch->results().has_value(); }, 10'000));
        return watch->results().value_or(std::vector<RaceResult>{});
    }

    // Declared first, so it is constructed before the database and destroyed after it and the
    // repository.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    SqliteRaceResultsRepository m_repository{m_database};
};

TEST_F(SqliteRaceResultsRepositoryTest, AResultReadsBackWithItsTimeInWholeSeconds)
{
    awaitTask(m_repository.upsert(fullResult()));

    RaceResult expected = fullResult();
    // The fraction is cut off, not rounded: 2:59:59.9 is stored as 10799 s, whereas rounding would
    // make it 10800 s, a full three hours.
    expected.time = 2h + 59min + 59s;
    EXPECT_EQ(storedResults(), std::vector<RaceResult>{expected});
    EXPECT_EQ(SqliteRaceResultsRepository::toRow(fullResult()).timeSeconds, 10799);
}

TEST_F(SqliteRaceResultsRepositoryTest, UpsertReplacesEveryValueAndClearsAbsentOnes)
{
    awaitTask(m_repository.upsert(fullResult()));
    // Has the same id but no name, ranks, field size or linked session. Equality with the single
    // stored result then proves that nothing of the first version is left.
    RaceResult replacement;
    replacement.id = QStringLiteral("r1");
    replacement.distanceMeters = 10000;
    replacement.time = 40min;
    replacement.date = DateTime::fromSecondsSinceEpoch(1'750'000'000);
    replacement.createdAt = DateTime::fromSecondsSinceEpoch(1'750'000'100);
    awaitTask(m_repository.upsert(replacement));

    EXPECT_EQ(storedResults(), std::vector<RaceResult>{replacement});
}

TEST_F(SqliteRaceResultsRepositoryTest, TheWatchFollowsWritesNewestRaceFirst)
{
    const auto watch = m_repository.watchAll();
    // Waiting for the empty list first makes sure that the watch was running before the writes, so
    // the later lists show that it follows them.
    EXPECT_TRUE(waitForCount(*watch, 0).empty());

    RaceResult older = fullResult();
    older.id = QStringLiteral("older");
    older.date = DateTime::fromSecondsSinceEpoch(1'700'000'000);
    older.time = 3h;
    RaceResult newer = fullResult();
    newer.id = QStringLiteral("newer");
    newer.date = DateTime::fromSecondsSinceEpoch(1'760'000'000);
    newer.time = 1h;

    awaitTask(m_repository.upsert(older));
    awaitTask(m_repository.upsert(newer));
    // The older race was stored first but must come second, as the race date decides the order.
    std::vector<RaceResult> list = waitForCount(*watch, 2);
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].id, QStringLiteral("newer"));
    EXPECT_EQ(list[1].id, QStringLiteral("older"));

    awaitTask(m_repository.deleteResult(QStringLiteral("newer")));
    list = waitForCount(*watch, 1);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].id, QStringLiteral("older"));
}

TEST_F(SqliteRaceResultsRepositoryTest, DeletingAMissingIdIsNoError)
{
    // The stored row makes the check stronger: deleting an unknown id must neither throw nor
    // remove something else.
    awaitTask(m_repository.upsert(fullResult()));
    awaitTask(m_repository.deleteResult(QStringLiteral("no such id")));
    EXPECT_EQ(storedResults().size(), 1U);
}

TEST_F(SqliteRaceResultsRepositoryTest, StorageErrorsReachTheCaller)
{
    // With the database closed, the failure has to pass through the task and come out of the
    // await, for a delete as well as an upsert.
    m_database->close();
    EXPECT_ANY_THROW(awaitTask(m_repository.upsert(fullResult())));
    EXPECT_ANY_THROW(awaitTask(m_repository.deleteResult(QStringLiteral("r1"))));
}

TEST_F(SqliteRaceResultsRepositoryTest, TheRegistryCreatesTheRepositoryOverItsDatabase)
{
    runtime::ServiceRegistry registry;
    registerRaceServices(registry);
    // The database is added after the race services, so the repository must not need it until
    // `find` asks for one.
    registry.put<database::TavroloDatabase>(m_database);
    const auto repository = registry.find<RaceResultsRepository>();
    ASSERT_NE(repository, nullptr);
    // A second lookup must return the same object, not another repository.
    EXPECT_EQ(registry.find<RaceResultsRepository>(), repository);
    awaitTask(repository->upsert(fullResult()));
    // Read through the fixture's repository, which shows that the new one writes to the same
    // database.
    EXPECT_EQ(storedResults().size(), 1U);
}

} // namespace
} // namespace tavrolo::race
