// Mapping stored nights into the sleep record, and the series of the multi-night graph.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "features/sleep/sleep_mappers.h"
#include "features/sleep/sleep_multi_session_graph_provider.h"
#include "runtime/worker_pool.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace tavrolo;
using common::DateTime;

constexpr int tenYearsOfNights = 3650;
// Eight hours in five-minute steps.
constexpr int fiveMinuteSlots = 96;

// Builds one row per night from the night's number alone, so both Oura mapping benchmarks work on
// the same input.
std::vector<database::OuraSleep> ouraNights()
{
    std::vector<database::OuraSleep> rows;
    rows.reserve(tenYearsOfNights);
    const DateTime first = DateTime::local(2015, 1, 1, 23, 0);
    for (int i = 0; i < tenYearsOfNights; ++i) {
        database::OuraSleep row;
        row.id = QStringLiteral("night-") + QString::number(i);
        row.type = QStringLiteral("long_sleep");
        row.bedtimeStart = first.addCalendarDays(i);
        row.bedtimeEnd = row.bedtimeStart.add(std::chrono::hours(8));
        row.day = row.bedtimeEnd.date().toString(QStringLiteral("yyyy-MM-dd"));
        row.averageHeartRate = 52.5;
        row.totalSleepDuration = 26000;
        QString phases;
        // One character from '1' to '4' per slot. Night 0 repeats "1432" and night 1 "2143", so
        // the phase changes at every slot and neighbouring nights differ.
        for (int slot = 0; slot < fiveMinuteSlots; ++slot)
            phases.append(QChar(u'1' + (slot * 7 + i) % 4));
        row.sleepPhase5Min = phases;
        rows.push_back(row);
    }
    return rows;
}

// Each night's five-minute heart-rate, HRV and breathing series as the sample store gives them.
std::vector<std::shared_ptr<const samplestore::SleepSamplesData>>
storeSeries(const std::vector<database::OuraSleep> &rows)
{
    // Entry i belongs to rows[i]; the caller pairs the two by index, so neither order nor length
    // may change.
    std::vector<std::shared_ptr<const samplestore::SleepSamplesData>> series;
    series.reserve(rows.size());
    for (const database::OuraSleep &row : rows) {
        auto data = std::make_shared<samplestore::SleepSamplesData>();
        const std::int64_t start = row.bedtimeStart.microsecondsSinceEpoch();
        for (int slot = 0; slot < fiveMinuteSlots; ++slot) {
            // Times are in microseconds, and 300'000'000 of them make five minutes. The slot is
            // widened first because a 32-bit product would overflow from slot 8 on, at
            // 2,400,000,000.
            const std::int64_t time = start + std::int64_t{slot} * 300'000'000;
            data->hrSamples.append(time, 50 + slot % 9);
            data->hrvSamples.append(time, 40 + slot % 30);
            data->breathingSamples.append(time, 14.0 + (slot % 5) * 0.1);
            // slot % 4 keeps the cast within 0 to 3, so SleepPhase must have meanings for those
            // four values.
            data->sleepPhaseSamples.append(time, static_cast<samplestore::SleepPhase>(slot % 4));
        }
        series.push_back(std::move(data));
    }
    return series;
}

void mapOuraNightsFromPhaseText(benchmark::State &state)
{
    // Rows and pool are made once, before the loop, so neither building the nights nor starting
    // the pool counts towards the mapping time.
    const std::vector<database::OuraSleep> rows = ouraNights();
    const auto pool = std::make_shared<runtime::WorkerPool>();
    for (auto _ : state) {
        const auto nights = bench::blockingWait(sleep::sleepsFromOura(pool, rows));
        benchmark::DoNotOptimize(nights.data());
    }
}

BENCHMARK(mapOuraNightsFromPhaseText)
    ->Name("MapOuraNights/3650/PhaseTextOnPool")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void mapOuraNightsWithStoreSeries(benchmark::State &state)
{
    const std::vector<database::OuraSleep> rows = ouraNights();
    const auto series = storeSeries(rows);
    for (auto _ : state) {
        std::vector<sleep::Sleep> nights;
        nights.reserve(rows.size());
        // Maps the nights one after another on this thread, each with its ready-made series, in
        // contrast to the pool run above, which is given no series.
        for (std::size_t i = 0; i < rows.size(); ++i)
            nights.push_back(sleep::sleepFromOura(rows[i], series[i]));
        benchmark::DoNotOptimize(nights.data());
    }
}

BENCHMARK(mapOuraNightsWithStoreSeries)
    ->Name("MapOuraNights/3650/StoreSeriesOneThread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Makes one row per night, with the heart-rate series nested in it as a row of its own, from
// timestamp text to value.
std::vector<metric_query::Row> multiNightRows(int nights, int samples)
{
    std::vector<metric_query::Row> rows;
    const DateTime first = DateTime::local(2024, 3, 1, 23, 0);
    for (int n = 0; n < nights; ++n) {
        const DateTime start = first.addCalendarDays(n);
        metric_query::Row heartRate;
        heartRate.reserve(samples);
        // Samples are one second apart, so 30,000 of them span 8 hours 20 minutes and no key
        // repeats within a night. The night number shifts the values: sample 18 of night 3 gives
        // 50 + 21 % 20 = 51.
        for (int i = 0; i < samples; ++i)
            heartRate.append(
                QString::number(start.millisecondsSinceEpoch() + std::int64_t{i} * 1000),
                50 + (i + n) % 20);
        metric_query::Row night;
        night.set(QStringLiteral("oura.sleep.id"), QString::number(n));
        night.set(QStringLiteral("oura.sleep.integration"), QStringLiteral("oura"));
        night.set(QStringLiteral("oura.sleep.start_time"), start.millisecondsSinceEpoch());
        night.set(QStringLiteral("oura.sleep.hr_samples"), heartRate);
        rows.push_back(std::move(night));
    }
    return rows;
}

void multiNightSeries(benchmark::State &state)
{
    // Ten nights of 30,000 samples, 300,000 in all, built outside the timed loop. The benchmark's
    // registered name repeats these sizes and has to change with them.
    const std::vector<metric_query::Row> nights = multiNightRows(10, 30'000);
    for (auto _ : state) {
        // A new provider per iteration makes initialize start from nothing each time, so no pass
        // can reuse the series of the one before.
        sleep::SleepMultiSessionGraphProvider provider;
        provider.initialize(nights);
        benchmark::DoNotOptimize(provider.chartSeries().data());
    }
}

BENCHMARK(multiNightSeries)
    ->Name("MultiNightSeries/10x30000")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Nothing is loaded up front here: each benchmark builds its own input before its loop.
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
