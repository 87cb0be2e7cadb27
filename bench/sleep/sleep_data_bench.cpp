// Reading ten years of stored nights: the metric rows of four providers, Garmin's heart-rate
// series for a range, and the sleep explorer's search rows. File-backed stores.
#include "bench/support/blocking_wait.h"
#include "bench/support/file_stores.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/polar_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sleep/sleep_samples_reader.h"
#include "data/samplestore/sleep/sleep_samples_writer.h"
#include "features/sleep/sleep_range_map.h"
#include "features/sleep/sleep_search.h"
#include "runtime/worker_pool.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tavrolo;
using common::DateTime;

constexpr int tenYearsOfNights = 3650;
// Eight hours of twelve slots each, 8 * 12 = 96, to fill the eight-hour nights stored below.
constexpr int fiveMinuteSlots = 96;

const DateTime firstEvening = DateTime::local(2015, 1, 1, 23, 0);

QString dayText(const DateTime &time)
{
    return time.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Writes one row per provider and night, 4 * 3650 = 14,600 rows, in a single transaction, so the
// set-up does not pay for a commit per row.
QCoro::Task<void> storeNights(std::shared_ptr<database::TavroloDatabase> database)
{
    const auto write = [](database::Session &session) {
        for (int i = 0; i < tenYearsOfNights; ++i) {
            const DateTime start = firstEvening.addCalendarDays(i);
            const DateTime end = start.add(std::chrono::hours(8));
            database::OuraSleep oura;
            oura.id = QStringLiteral("oura-") + QString::number(i);
            // A night is filed under the day it ends: the one starting 2015-01-01 at 23:00 ends at
            // 07:00 and gets "2015-01-02". The other three providers follow the same rule.
            oura.day = dayText(end);
            oura.type = QStringLiteral("long_sleep");
            oura.bedtimeStart = start;
            oura.bedtimeEnd = end;
            oura.averageHeartRate = 52.5;
            oura.totalSleepDuration = 26000;
            oura.deepSleepDuration = 5000;
            oura.remSleepDuration = 6000;
            oura.sleepScore = 80;
            session.insert(oura);

            database::PolarSleep polar;
            polar.date = dayText(end);
            polar.startTime = start;
            polar.endTime = end;
            polar.deviceId = QStringLiteral("A1B2");
            polar.deepSleep = 5000;
            polar.lightSleep = 14000;
            polar.remSleep = 6000;
            polar.sleepScore = 78;
            session.insert(polar);

            database::GarminSleep garmin;
            // The sample store names its Garmin series the same way, "garmin-" plus the night's
            // number. The two must stay alike, or a row no longer leads to its heart rate.
            garmin.summaryId = QStringLiteral("garmin-") + QString::number(i);
            garmin.calendarDate = dayText(end);
            garmin.startTime = start;
            garmin.endTime = end;
            garmin.durationInSeconds = 8 * 3600;
            garmin.deepSleepDurationInSeconds = 5000;
            garmin.remSleepInSeconds = 6000;
            garmin.sleepScore = 75;
            garmin.validation = QStringLiteral("AUTO_CONFIRMED");
            session.insert(garmin);

            database::AppleHealthSleep apple;
            apple.id = QStringLiteral("apple-") + QString::number(i);
            apple.day = dayText(end);
            apple.bedtimeStart = start;
            apple.bedtimeEnd = end;
            apple.totalSleepDuration = 25000;
            apple.timeInBed = 28800;
            apple.sourceName = QStringLiteral("Watch");
            apple.recordingMethod = QStringLiteral("automatic");
            apple.heartRateAvg = 55;
            session.insert(apple);
        }
    };
    co_await database->transaction(write);
}

// Every Garmin night's five-minute heart rate: the first night through the store's own write,
// the others copied from it a day apart (the many writes would take minutes).
QCoro::Task<void> storeGarminHeartRate(std::shared_ptr<samplestore::DuckDBService> store)
{
    // Builds a JSON object from seconds after the start to heart rate: {"0":48,"300":49, ...
    // ,"28500":55}. The last entry is slot 95, with 95 * 300 = 28,500 and 48 + 95 % 11 = 55.
    QString heartRate = QStringLiteral("{");
    for (int slot = 0; slot < fiveMinuteSlots; ++slot) {
        if (slot > 0)
            heartRate += u',';
        heartRate += QStringLiteral("\"%1\":%2").arg(slot * 300).arg(48 + slot % 11);
    }
    heartRate += u'}';
    samplestore::GarminSleepSeries series{
        .summaryId = QStringLiteral("garmin-0"), .heartRate = heartRate, .start = firstEvening};
    // Must finish before the copy runs, since both statements there select the rows of garmin-0
    // and would insert nothing without them.
    co_await samplestore::saveGarminSleepSamples(store, std::move(series));
    const auto copy = [](samplestore::Connection &connection) {
        // range leaves out its end, so i runs from 1 to 3649 and, with garmin-0, makes 3650
        // nights. The literal has to follow tenYearsOfNights if that changes. Each new id is the
        // first night's id plus i.
        connection.execute(
            "INSERT INTO sleep_mapping SELECT m.duckdb_sleep_id + i, m.source, 'garmin-' || i"
            " FROM sleep_mapping m, range(1, 3650) r(i) WHERE m.sqlite_sleep_id = 'garmin-0'");
        // Runs second because it joins the mappings just inserted. f is the first night and c each
        // other one, so its 96 slots become up to 96 * 3649 = 350,304 samples. 'garmin-' has seven
        // characters and substr counts from 1, so position 8 starts the number: garmin-42 gives 42
        // and shifts the timestamps by 42 days. No source is filtered, so every mapping in the
        // store must be named this way for the cast to work.
        connection.execute(
            "INSERT INTO sleep_samples (duckdb_sleep_id, timestamp, hr)"
            " SELECT c.duckdb_sleep_id, s.timestamp"
            " + to_days(CAST(substr(c.sqlite_sleep_id, 8) AS INTEGER)), s.hr"
            " FROM sleep_mapping f JOIN sleep_samples s ON s.duckdb_sleep_id = f.duckdb_sleep_id,"
            " sleep_mapping c WHERE f.sqlite_sleep_id = 'garmin-0'"
            " AND c.sqlite_sleep_id <> 'garmin-0'");
    };
    co_await store->executeInTransaction(copy);
}

/// Ten years of nights of the four providers, Garmin's with their heart-rate series.
struct StoredNights : bench::FileStores
{
    // The application's pool, which maps whole nights.
    std::shared_ptr<runtime::WorkerPool> pool = std::make_shared<runtime::WorkerPool>();

    // The base class's stores exist by the time this body runs. Both waits block, so a constructed
    // object already holds all its nights, and no benchmark has to wait for loading.
    StoredNights()
    {
        bench::blockingWait(storeNights(database));
        bench::blockingWait(storeGarminHeartRate(store));
    }

    [[nodiscard]] sleep::SleepServices services() const
    {
        return {.database = database, .sampleStore = store, .pool = pool};
    }
};

// Made once in main, inside the application and before the benchmarks run.
std::unique_ptr<StoredNights> stored;

// stored is null until main has it filled, so call this only from a running benchmark, not from a
// static initialiser.
const StoredNights &storedNights()
{
    return *stored;
}

// The range takes in every stored night: the first starts on 2015-01-01, and the last, i = 3649,
// starts on 2024-12-28 and ends the day after.
const DateTime rangeStart = DateTime::local(2015, 1, 1);
const DateTime rangeEnd = DateTime::local(2025, 1, 1);

// The six figures a sleep dashboard asks for most.
QStringList dashboardSleepFigures()
{
    // storeNights sets light sleep on the Polar rows alone and a weekday on none, so the list goes
    // beyond the columns that every provider fills.
    return {QStringLiteral("sleep.duration"),
            QStringLiteral("sleep.sleep_score"),
            QStringLiteral("sleep.deep_sleep_duration"),
            QStringLiteral("sleep.rem_sleep_duration"),
            QStringLiteral("sleep.light_sleep_duration"),
            QStringLiteral("sleep.weekday_number")};
}

// Reads the ten years' rows of one request per iteration; the row count of the last read.
std::size_t readTenYearsOfRows(benchmark::State &state, const sleep::SleepRangeMapOptions &options)
{
    const StoredNights &nights = storedNights();
    std::size_t rows = 0;
    for (auto _ : state) {
        // The wait is inside the timed loop, so a measurement covers the whole request, from
        // starting the task to having its rows in hand.
        const auto read = bench::blockingWait(
            sleep::getSleepForRangeMap(nights.services(), rangeStart, rangeEnd, options));
        rows = read.size();
        benchmark::DoNotOptimize(read.data());
    }
    return rows;
}

void rowsOfFourProviders(benchmark::State &state)
{
    // No integration is named here, whereas rowsOfOneProvider names one; otherwise the two
    // requests are the same and their times can be compared.
    const std::size_t rows = readTenYearsOfRows(state, {.variables = dashboardSleepFigures()});
    // A plain counter is reported as it stands, not divided by iterations. A changed row count
    // between two runs shows that their times are not for the same work.
    state.counters["rows"] = static_cast<double>(rows);
}

// Wall time is used because the calling thread's CPU time would leave out work done on the pool's
// threads while this one waits.
BENCHMARK(rowsOfFourProviders)
    ->Name("SleepRows/4providers/6variables/10years")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void garminHeartRateRows(benchmark::State &state)
{
    // The Garmin rows are stored without an average heart rate, so this figure has to come from
    // the series in the sample store. garminHeartRateRead times that store read on its own.
    const std::size_t rows =
        readTenYearsOfRows(state,
                           {.integration = QStringLiteral("garmin"),
                            .variables = {QStringLiteral("sleep.hr_average")}});
    state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(garminHeartRateRows)
    ->Name("SleepRows/garmin/hr_average/10years")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The one sample-store read of the heart-rate rows: every night's series, heart rate only.
void garminHeartRateRead(benchmark::State &state)
{
    const StoredNights &nights = storedNights();
    std::size_t samples = 0;
    for (auto _ : state) {
        // The keys are moved into the read, so each iteration needs a new list. Building its 3650
        // entries is part of the measured time.
        std::vector<samplestore::SleepSampleKey> keys;
        keys.reserve(tenYearsOfNights);
        for (int i = 0; i < tenYearsOfNights; ++i)
            keys.push_back(
                {QStringLiteral("garmin"), QStringLiteral("garmin-") + QString::number(i)});
        const auto read = bench::blockingWait(samplestore::getMultipleSleepSamplesFromDuckDB(
            nights.store, std::move(keys), {samplestore::SleepSampleColumn::Hr}));
        // Reset on each pass, so the counter holds the samples of the last read and not the sum
        // over all iterations.
        samples = 0;
        for (const samplestore::SleepSamplesEntry &entry : read)
            samples += entry.samples.hrSamples.size();
        benchmark::DoNotOptimize(read.data());
    }
    state.counters["samples"] = static_cast<double>(samples);
}

BENCHMARK(garminHeartRateRead)
    ->Name("GarminHeartRateRead/10years")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void searchRows(benchmark::State &state)
{
    const StoredNights &nights = storedNights();
    std::size_t results = 0;
    for (auto _ : state) {
        // Takes the relational database alone; neither the sample store nor the pool is handed to
        // this query.
        const auto read = bench::blockingWait(sleep::getSleepSearchResults(nights.database));
        results = read.size();
        benchmark::DoNotOptimize(read.data());
    }
    state.counters["results"] = static_cast<double>(results);
}

BENCHMARK(searchRows)
    ->Name("SleepSearchRows/4providers/10years")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

namespace {

// One provider's rows of the same request, to tell the providers' shares apart.
void rowsOfOneProvider(benchmark::State &state, const char *provider)
{
    // The returned row count is dropped here, so these runs report times without a rows counter.
    readTenYearsOfRows(
        state,
        {.integration = QString::fromLatin1(provider), .variables = dashboardSleepFigures()});
}

// The second argument only names the run, as in rowsOfOneProvider/oura. The string after it is
// what reaches the request as the integration.
BENCHMARK_CAPTURE(rowsOfOneProvider, oura, "oura")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rowsOfOneProvider, polar, "polar")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rowsOfOneProvider, garmin, "garmin")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(rowsOfOneProvider, apple_health, "apple_health")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // stored is handed over still empty; it must be filled before the first benchmark runs, since
    // storedNights dereferences it unchecked.
    return tavrolo::bench::runBenchmarksOver(argc, argv, stored);
}
