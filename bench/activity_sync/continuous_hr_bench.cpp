// 28 days of Oura and of Polar 24/7 heart rate every 5 seconds (483,840 samples each), as their
// legs store them: read from the proxy's entries on a worker, then written in one upsert, in a
// file-backed store, through the leg's own storing step. The UI thread's longest stall while it
// runs shows that the work happens off it.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/period/hr_samples.h"
#include "features/activity/sync/continuous_hr_sync.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTime>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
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

// The Polar proxy's form: one entry per day with its "HH:mm:ss" samples.
std::vector<nlohmann::ordered_json> polarEntries()
{
    std::vector<nlohmann::ordered_json> entries;
    const QDate first(2024, 3, 1);
    for (int day = 0; day < days; ++day) {
        nlohmann::ordered_json samples = nlohmann::ordered_json::array();
        for (int i = 0; i < samplesPerDay; ++i) {
            const QString time = QTime(0, 0).addSecs(5 * i).toString(QStringLiteral("HH:mm:ss"));
            samples.push_back({{"sample_time", time.toStdString()}, {"heart_rate", 50 + i % 70}});
        }
        entries.push_back({{"date", first.addDays(day).toString(Qt::ISODate).toStdString()},
                           {"heart_rate_samples", std::move(samples)}});
    }
    return entries;
}

QCoro::Task<void> noAverages(std::optional<std::int64_t>,
                             std::optional<std::int64_t>,
                             std::optional<std::int64_t>,
                             DateTime)
{
    co_return;
}

// The longest time between two turns of the UI thread's event loop while `store` runs on
// copies of `entries`; the samples stored of `source` and that stall are the counters.
void measureStall(
    benchmark::State &state,
    const std::vector<nlohmann::ordered_json> &entries,
    const QString &source,
    const std::function<QCoro::Task<void>(activity_sync::SaveContinuousHrData,
                                          std::vector<nlohmann::ordered_json>)> &store)
{
    const tavrolo::testing::TempAppFolder folder;
    auto samples = std::make_shared<samplestore::DuckDBService>();
    bench::blockingWait(samples->initialize());
    const auto save = activity_sync::saveContinuousHrData(samples);

    qint64 longestStall = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.restart());
    });

    for (auto _ : state) {
        // The leg gets the entries from the answer it decoded: the copy is not the leg's work.
        state.PauseTiming();
        auto answer = entries;
        state.ResumeTiming();
        sinceTick.start();
        ticker.start();
        bench::blockingWait(store(save, std::move(answer)));
        ticker.stop();
    }
    const std::size_t stored =
        bench::blockingWait(
            samplestore::getHrSamplesForRange(
                samples, DateTime::utc(2024, 2, 1), DateTime::utc(2024, 4, 1), source))
            .size();
    state.counters["samples"] = static_cast<double>(stored);
    state.counters["longestUiStallMs"] = static_cast<double>(longestStall);
    bench::blockingWait(samples->close());
}

void storePolarHeartRate(benchmark::State &state)
{
    measureStall(
        state,
        polarEntries(),
        QStringLiteral("polar"),
        [](activity_sync::SaveContinuousHrData save, std::vector<nlohmann::ordered_json> entries) {
            return activity_sync::storePolarHeartRate(
                std::move(save), noAverages, std::move(entries));
        });
}

void storeOuraHeartRate(benchmark::State &state)
{
    measureStall(state, ouraEntries(), QStringLiteral("oura"), activity_sync::storeOuraHeartRate);
}

BENCHMARK(storeOuraHeartRate)
    ->Name("ContinuousHr/oura/28days-5s")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK(storePolarHeartRate)
    ->Name("ContinuousHr/polar/28days-5s")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
