// 28 days of Oura heart rate every 5 seconds (483,840 samples), as the Oura leg stores them:
// converted from the proxy's entries on a worker, then written in one upsert, in a file-backed
// store, through the leg's own storing step. The UI thread's longest stall while it runs shows that
// the work happens off it.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/period/hr_samples.h"
#include "features/activity/sync/continuous_hr_sync.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using namespace tavrolo;
using common::DateTime;

constexpr int days = 28;
constexpr int samplesPerDay = 24 * 60 * 60 / 5;

std::vector<nlohmann::ordered_json> ouraEntries()
{
    std::vector<nlohmann::ordered_json> entries;
    entries.reserve(static_cast<std::size_t>(days * samplesPerDay));
    const DateTime first = DateTime::utc(2024, 3, 1);
    for (int i = 0; i < days * samplesPerDay; ++i) {
        const DateTime time = first.add(std::chrono::seconds(5LL * i));
        entries.push_back({{"timestamp", time.toIso8601String().toStdString()},
                           {"bpm", 50 + i % 70},
                           {"source", "awake"}});
    }
    return entries;
}

void storeOuraHeartRate(benchmark::State &state)
{
    QTemporaryDir folder;
    config::setTavroloAppDirectoryOverride(folder.path());
    auto store = std::make_shared<samplestore::DuckDBService>();
    bench::blockingWait(store->initialize());
    const auto entries = ouraEntries();
    const auto save = activity_sync::saveContinuousHrData(store);

    // The longest time between two turns of the UI thread's event loop.
    qint64 longestStall = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.restart());
    });

    std::size_t stored = 0;
    for (auto _ : state) {
        // The leg gets the entries from the answer it decoded: the copy is not the leg's work.
        state.PauseTiming();
        auto answer = entries;
        state.ResumeTiming();
        sinceTick.start();
        ticker.start();
        bench::blockingWait(activity_sync::storeOuraHeartRate(save, std::move(answer)));
        ticker.stop();
    }
    stored = bench::blockingWait(samplestore::getHrSamplesForRange(store,
                                                                   DateTime::utc(2024, 2, 1),
                                                                   DateTime::utc(2024, 4, 1),
                                                                   QStringLiteral("oura")))
                 .size();
    state.counters["samples"] = static_cast<double>(stored);
    state.counters["longestUiStallMs"] = static_cast<double>(longestStall);
    bench::blockingWait(store->close());
    config::setTavroloAppDirectoryOverride({});
}

BENCHMARK(storeOuraHeartRate)
    ->Name("ContinuousHr/oura/28days-5s")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
