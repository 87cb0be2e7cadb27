// Relational store throughput: a 1,000-lap insert in one transaction, point selects through
// the reader pool, and four long selects in parallel against one.
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/devices_table.h"
#include "data/database/tavrolo_database.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace tavrolo::database {

// Declared ahead because the row type names its table definition and the definition names its row
// type.
struct BenchLaps;

/// Shaped like a lap row: a text key, a session reference, times and a few measurements.
struct BenchLap
{
    using Definition = BenchLaps;

    QString id;
    QString sessionId;
    common::DateTime startTime;
    common::DateTime endTime;
    double distance = 0;
    std::optional<double> averageSpeed;
    std::optional<std::int64_t> averageHeartRate;
    std::optional<std::int64_t> averagePower;
    bool isAutoLap = false;
};

// Describes the table to the store: each entry of `columns` ties a BenchLap member to its SQL
// column name and its camel-case name. A member added to BenchLap also needs an entry here to be
// part of the table.
struct BenchLaps
{
    using Row = BenchLap;
    static constexpr const char *tableName = "bench_laps";
    static constexpr const char *rowClassName = "BenchLap";
    static constexpr const char *companionClassName = "BenchLapsCompanion";
    static constexpr auto columns = std::tuple{
        column(&BenchLap::id, "id", "id"),
        column(&BenchLap::sessionId, "session_id", "sessionId"),
        column(&BenchLap::startTime, "start_time", "startTime"),
        column(&BenchLap::endTime, "end_time", "endTime"),
        column(&BenchLap::distance, "distance", "distance"),
        column(&BenchLap::averageSpeed, "average_speed", "averageSpeed"),
        column(&BenchLap::averageHeartRate, "average_heart_rate", "averageHeartRate"),
        column(&BenchLap::averagePower, "average_power", "averagePower"),
        column(&BenchLap::isAutoLap,
               "is_auto_lap",
               "isAutoLap",
               {.defaultValue = ColumnDefault::of(false)}),
    };
    // The id is the key, so laps of different rounds must not share one; makeLaps() puts the round
    // number into it.
    static constexpr Key primaryKey{{"id"}};
};

namespace {

// Stores the value before raising the flag, so the waiting loop in run() never sees `done` with an
// unset result. Both references point into run(), which stays on the stack until then.
QCoro::Task<void> capture(QCoro::Task<int> task, int &result, bool &done)
{
    result = co_await std::move(task);
    done = true;
}

// Lets a plain benchmark function wait for a coroutine: the task is started through capture() and
// the event loop is turned in short steps until it reports back.
int run(QCoro::Task<int> task)
{
    int result = 0;
    bool done = false;
    auto runner = capture(std::move(task), result, done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return result;
}

// A database in a temporary application folder of its own, with the bench_laps table added to the
// application's tables.
class BenchDatabase
{
public:
    BenchDatabase()
    {
        DatabaseOptions options;
        // This hook takes the place of the default one, so it calls the default first to create
        // the regular tables and then adds the bench table in the same step.
        options.migration.onCreate = [](Session &session) {
            TavroloDatabase::defaultMigration().onCreate(session);
            session.executeScript(Table<BenchLaps>::createTableStatement());
        };
        m_database = std::make_unique<TavroloDatabase>(options);
    }

    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    TavroloDatabase &get() { return *m_database; }

private:
    // Declared before the database so that the folder is there when the database is made and
    // outlives it on destruction.
    tavrolo::testing::TempAppFolder m_folder;
    std::unique_ptr<TavroloDatabase> m_database;
};

// Lap `i` starts `i` minutes after a fixed moment and lasts one minute. For round 2, lap 3 has the
// id "r2-lap3", belongs to "session-2", runs from minute 3 to minute 4 and covers 1003.0. The
// average power is left unset, so rows include an empty optional.
std::vector<BenchLap> makeLaps(int count, int round)
{
    std::vector<BenchLap> laps;
    const auto start = common::DateTime::fromSecondsSinceEpoch(1'700'000'000);
    for (int i = 0; i < count; ++i) {
        BenchLap lap;
        lap.id = QStringLiteral("r%1-lap%2").arg(round).arg(i);
        lap.sessionId = QStringLiteral("session-%1").arg(round);
        lap.startTime = start.add(std::chrono::minutes(i));
        lap.endTime = start.add(std::chrono::minutes(i + 1));
        lap.distance = 1000.0 + i;
        lap.averageSpeed = 3.2;
        lap.averageHeartRate = 150;
        laps.push_back(std::move(lap));
    }
    return laps;
}

// The work of one transaction. It owns its rows, so they stay valid for as long as the callable
// does, wherever the transaction runs it.
struct InsertLaps
{
    std::vector<BenchLap> laps;

    int operator()(Session &session) const
    {
        for (const BenchLap &lap : laps)
            session.insert(lap);
        return static_cast<int>(laps.size());
    }
};

// The laps are taken by value so that they live in the coroutine's frame; the database is a
// reference and must outlive the task.
QCoro::Task<int> insertLaps(TavroloDatabase &database, std::vector<BenchLap> laps)
{
    // A named functor: see README.md on aggregate temporaries in co_await with g++ 12.
    InsertLaps insert{std::move(laps)};
    co_return co_await database.transaction(std::move(insert));
}

// Building the laps is kept off the clock. One database serves every round and is not emptied, so
// `round` must keep rising to give new keys, and later rounds insert into a larger table.
void BM_InsertThousandLapsInOneTransaction(benchmark::State &state)
{
    BenchDatabase database;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<BenchLap> laps = makeLaps(1000, round++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(run(insertLaps(database.get(), std::move(laps))));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_InsertThousandLapsInOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

Query deviceById(std::int64_t id)
{
    return Query{.where = equals(&DeviceEntity::id, id)};
}

// Awaits one select after the other, so this measures the latency of single lookups rather than
// parallel reading. The ids cycle through 1 to 100: `i` = 0 asks for 1, 99 for 100, and 100 for 1
// again. The result counts the lookups that found a row.
QCoro::Task<int> pointSelects(TavroloDatabase &database, int count)
{
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const auto row = co_await database.selectFirst(DevicesTable{}, deviceById(1 + i % 100));
        found += row.has_value() ? 1 : 0;
    }
    co_return found;
}

// Setup for the point selects. Each insert is awaited before the next one starts, and the first
// field differs from row to row.
QCoro::Task<int> insertDevices(TavroloDatabase &database, int count)
{
    for (int i = 0; i < count; ++i) {
        co_await database.insert(DevicesCompanion::insert(
            QString::number(i), QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("watch")));
    }
    co_return count;
}

void BM_TenThousandPointSelects(benchmark::State &state)
{
    BenchDatabase database;
    run(insertDevices(database.get(), 100));
    for (auto _ : state)
        benchmark::DoNotOptimize(run(pointSelects(database.get(), 10'000)));
    state.SetItemsProcessed(state.iterations() * 10'000);
}

BENCHMARK(BM_TenThousandPointSelects)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the same query `parallel` times at once. The query counts from 1 to 2,000,000 and sums the
// numbers without reading a table, so its cost is computation and not disk access.
QCoro::Task<int> longSelects(TavroloDatabase &database, int parallel)
{
    const QString sql =
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                       "WHERE x < 2000000) SELECT sum(x) AS total FROM n");
    // All queries are started before the first is awaited; awaiting inside the starting loop would
    // run them one by one and hide the effect of several readers.
    std::vector<QCoro::Task<ResultRows>> running;
    for (int i = 0; i < parallel; ++i)
        running.push_back(database.customSelect(sql));
    int answered = 0;
    for (auto &task : running) {
        co_await std::move(task);
        ++answered;
    }
    co_return answered;
}

// With four readers the wall time of 4 stays close to that of 1.
void BM_LongSelectsInParallel(benchmark::State &state)
{
    BenchDatabase database;
    // The argument comes from the registration below: 1 for the baseline, 4 for the parallel case.
    const int parallel = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(run(longSelects(database.get(), parallel)));
}

BENCHMARK(BM_LongSelectsInParallel)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tavrolo::database

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
