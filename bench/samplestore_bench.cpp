// Bulk writing and reading of the sample store, file-backed, each write committed.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/samplestore/activity/activity_samples_reader.h"
#include "data/samplestore/activity/activity_samples_writer.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/migrations.h"
#include "data/samplestore/sleep/sleep_samples_reader.h"
#include "data/samplestore/training/training_load_repository.h"
#include "data/samplestore/training/training_samples_reader.h"
#include "data/samplestore/training/training_samples_writer.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace {

using namespace tavrolo;
using samplestore::TrainingColumn;

using tavrolo::bench::blockingWait;

/// A store in a temporary application folder, opened once per benchmark.
class BenchStore final
{
public:
    // The folder and the service object already exist when this body runs, as both are member
    // initialisers. The override has to be set before initialize(), so that the store is opened in
    // the temporary folder and not in the user's own application folder.
    BenchStore()
    {
        config::setTavroloAppDirectoryOverride(m_dir.path());
        blockingWait(service->initialize());
    }

    // Teardown runs in reverse: close the store, then drop the process-wide override. The members
    // go after this body, so the store is closed before m_dir deletes the folder with its file.
    ~BenchStore()
    {
        blockingWait(service->close());
        config::setTavroloAppDirectoryOverride({});
    }

    // A copy would share the service, and its destructor would close the store and clear the
    // override while the first object still uses them.
    BenchStore(const BenchStore &) = delete;
    BenchStore &operator=(const BenchStore &) = delete;

    // The job captures only the pointer, so the text must stay valid until the job has run.
    // Blocking here ensures that, even for a c_str() of a caller's local string.
    void execute(const char *sql)
    {
        blockingWait(service->executeWithConnection(
            [sql](samplestore::Connection &connection) { connection.execute(sql); }));
    }

    // Declared before the service so that it is destroyed after it.
    QTemporaryDir m_dir;
    std::shared_ptr<samplestore::DuckDBService> service =
        std::make_shared<samplestore::DuckDBService>();
};

/// A 1 Hz recording with every column filled.
samplestore::TrainingSessionSamples recording(int seconds)
{
    samplestore::LapSamples lap;
    const auto start = common::DateTime::utc(2025, 3, 1, 8);
    for (int second = 0; second < seconds; ++second) {
        const auto time = start.add(std::chrono::seconds(second));
        // Casting the index to the enum relies on the TrainingColumn values running from 0 to
        // trainingColumnCount - 1 without gaps.
        for (std::size_t column = 0; column < samplestore::trainingColumnCount; ++column) {
            // A slow sine of amplitude 20 around 50 plus the column index: column 0 starts at 50,
            // is near 70 at second 157 and completes a cycle in about 628 seconds. The column
            // offset keeps the columns from being identical.
            lap.add(static_cast<TrainingColumn>(column),
                    time,
                    50.0 + static_cast<double>(column) + std::sin(second * 0.01) * 20.0);
        }
    }
    return {QStringLiteral("session"), {lap}};
}

// Each save is timed until its rows are in "training_samples": the empty job after it has the
// staged rows merged first, as any reader of the samples would.
void writeRecording(benchmark::State &state)
{
    BenchStore store;
    // Built once outside the timed loop. The session id is the same in each round, so only the
    // first save meets an empty store; later ones save a session that is already there.
    const samplestore::TrainingSessionSamples session = recording(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        blockingWait(samplestore::saveTrainingSessionSamplesToDuckDB(store.service, session));
        store.execute("SELECT 1");
    }
    // An item is one second of the recording with all its columns, not one value: a 3-hour save
    // counts 10,800 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The store works on threads of its own while this one waits, so wall-clock time is what decides
// the iteration count and the item rate.
BENCHMARK(writeRecording)
    ->Name("WriteSession/3h")
    ->Arg(3 * 3600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(writeRecording)
    ->Name("WriteSession/24h")
    ->Arg(24 * 3600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// 300 one-hour sessions at 1 Hz, one a day, with a cumulative effort score.
constexpr const char *fillStore = R"sql(
INSERT INTO session_mapping SELECT s + 1, 'session-' || s FROM range(300) r(s);
INSERT INTO training_samples (duckdb_session_id, timestamp, hr, altitude, latitude, longitude,
                              distance, speed, cadence, power, effort_score)
SELECT s + 1,
       TIMESTAMP '2024-06-01 07:00:00' + to_days(s::INTEGER) + to_seconds(t),
       120 + t % 40, 100 + t % 7, 60.1 + t * 1e-5, 24.9 + t * 1e-5,
       t * 3.1, 3.1, 85, 200 + t % 50, t / 36.0
FROM range(300) a(s), range(3600) b(t);
)sql";

void readOneSession(benchmark::State &state)
{
    // The library may call this function several times while it settles the iteration count. Each
    // call opens a new store and inserts 300 * 3600 = 1,080,000 rows before the timed loop starts.
    BenchStore store;
    store.execute(fillStore);
    using samplestore::SampleColumn;
    // Seven entries for the eight columns in the benchmark's name, as a position is a latitude and
    // a longitude. The effort score is filled but not requested.
    const std::set<SampleColumn> columns = {SampleColumn::Hr,
                                            SampleColumn::Altitude,
                                            SampleColumn::Position,
                                            SampleColumn::Distance,
                                            SampleColumn::Speed,
                                            SampleColumn::Cadence,
                                            SampleColumn::Power};
    for (auto _ : state) {
        // The id must be one that fillStore makes. 'session-150' lies in the middle of the
        // history, so the read has to pick 3,600 rows out of 1,080,000.
        const auto result = blockingWait(samplestore::getSessionSamplesFromDuckDB(
            store.service, {QStringLiteral("session-150")}, columns));
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK(readOneSession)
    ->Name("ReadSession/8columns/300sessions")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// Args: sessions (one a day from 1 June 2024), days read, first day read after 1 June. The
/// effort buckets are filled from the samples, as the upgrade of an existing store does.
void dailyEfforts(benchmark::State &state)
{
    BenchStore store;
    const auto days = static_cast<int>(state.range(0));
    // Replaces both places that count sessions, the mapping and the samples, which must agree. The
    // closing parenthesis in the pattern keeps range(3600), the seconds of a session, as it is.
    // For 3650 sessions the result inserts 13,140,000 rows.
    const std::string fill = std::regex_replace(std::string(fillStore),
                                                std::regex("range\\(300\\)"),
                                                "range(" + std::to_string(days) + ")");
    store.execute(fill.c_str());
    // Has to follow the insert, since it derives the buckets from the sample rows present when it
    // runs.
    store.execute(samplestore::fillEffortBucketsSql);
    const samplestore::TrainingLoadRepository repository(store.service);
    // For {300, 180, 92} the window starts on 1 September 2024 and its end is 28 February 2025.
    // Days 92 to 272 lie within the 300 filled ones, so the window has sessions throughout.
    const auto start =
        common::DateTime::local(2024, 6, 1).addCalendarDays(static_cast<int>(state.range(2)));
    const auto end = start.addCalendarDays(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const auto efforts = blockingWait(repository.getDailyEfforts(start, end));
        benchmark::DoNotOptimize(efforts);
    }
}

BENCHMARK(dailyEfforts)
    ->Name("DailyEfforts/180days")
    ->Args({300, 180, 92})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(dailyEfforts)
    ->Name("DailyEfforts/10years")
    ->Args({3650, 3650, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// A year of nights: 5-minute heart rate, HRV and phases plus 30-second movement, 8 hours each.
constexpr const char *fillNights = R"sql(
INSERT INTO sleep_mapping SELECT n + 1, 1, 'night-' || n FROM range(365) r(n);
INSERT INTO sleep_samples (duckdb_sleep_id, timestamp, hr, hrv, sleep_phase, movement)
SELECT n + 1, TIMESTAMP '2024-06-01 21:00:00' + to_days(n::INTEGER) + to_seconds(t * 30),
       CASE WHEN t % 10 = 0 THEN 50 + t % 20 END, CASE WHEN t % 10 = 0 THEN 40 END,
       CASE WHEN t % 10 = 0 THEN 1 + t % 4 END, t % 4
FROM range(365) a(n), range(960) b(t);
)sql";

void readNight(benchmark::State &state)
{
    BenchStore store;
    store.execute(fillNights);
    // Must name a night that fillNights inserts: n = 200 gives 'night-200', with 960 of the
    // 350,400 rows.
    const samplestore::SleepSampleKey key{QStringLiteral("oura"), QStringLiteral("night-200")};
    for (auto _ : state) {
        const auto night = blockingWait(samplestore::getSleepSamplesFromDuckDB(store.service, key));
        benchmark::DoNotOptimize(night);
    }
}

BENCHMARK(readNight)->Name("ReadNight/365nights")->Unit(benchmark::kMillisecond)->UseRealTime();

/// One Garmin day of heart rate every 15 s: 5,760 rows. Another `shift` changes every value.
QString garminDay(int shift = 0)
{
    // Builds a JSON object from second of the day to heart rate, with keys 0 to 86385. Values stay
    // within 60 to 99: second 15 gives 75 with shift 0 and 76 with shift 1. Shifts that differ by
    // a multiple of 40 give the same text.
    QStringList entries;
    for (int second = 0; second < 86'400; second += 15)
        entries << QStringLiteral("\"%1\": %2").arg(second).arg(60 + (second + shift) % 40);
    return u'{' + entries.join(u',') + u'}';
}

/// Saves of one day whose every value changes from one save to the next (a re-synced day).
void rewriteActivityDay(benchmark::State &state)
{
    BenchStore store;
    // Both versions share id, start and offset, so the second replaces the first's values instead
    // of adding a day. They are built here to keep the text generation out of the timing.
    const std::array<samplestore::GarminActivitySeries, 2> versions = {
        samplestore::GarminActivitySeries{QStringLiteral("day"), garminDay(0), 1'740'780'000, 7200},
        samplestore::GarminActivitySeries{
            QStringLiteral("day"), garminDay(1), 1'740'780'000, 7200}};
    // Alternates the versions 0, 1, 0, 1, so a save does not repeat the values stored by the one
    // before it. The first save of each call goes into an empty store.
    std::size_t save = 0;
    for (auto _ : state)
        blockingWait(samplestore::saveGarminActivitySamples(store.service, versions[save++ % 2]));
}

BENCHMARK(rewriteActivityDay)
    ->Name("WriteActivityDay/5760rows/changed")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// Saves of a day never stored before (a first sync), into a store of earlier days.
void writeNewActivityDay(benchmark::State &state)
{
    BenchStore store;
    // One text serves all the days; only the id and the start differ between rounds. The store
    // keeps the earlier days, so it grows by one day per iteration and later rounds write into a
    // larger store.
    const QString text = garminDay();
    int day = 0;
    for (auto _ : state) {
        blockingWait(samplestore::saveGarminActivitySamples(
            store.service,
            {QStringLiteral("day-%1").arg(day), text, 1'740'780'000 + day * 86'400, 7200}));
        ++day;
    }
}

BENCHMARK(writeNewActivityDay)
    ->Name("WriteActivityDay/5760rows/new")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void readActivityDay(benchmark::State &state)
{
    BenchStore store;
    // Saved once, before the timing. The read below asks by date and source name, not by the id
    // "day" used here.
    blockingWait(samplestore::saveGarminActivitySamples(
        store.service, {QStringLiteral("day"), garminDay(), 1'740'780'000, 7200}));
    const std::vector<common::DateTime> days = {common::DateTime::local(2025, 3, 1)};
    for (auto _ : state) {
        const auto result = blockingWait(samplestore::getMultipleActivitySamplesFromDuckDB(
            store.service, days, QStringLiteral("garmin")));
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK(readActivityDay)
    ->Name("ReadActivityDay/5760rows")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

// The BENCHMARK macros register their functions during static initialisation, before main runs, so
// a new benchmark needs no change here.
int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
