#include "features/training/load/daily_effort_aggregator.h"

#include <benchmark/benchmark.h>

namespace {

using tavrolo::load::DailyEffortAggregator;
using tavrolo::load::DatedValues;

// Ten years of daily efforts, one session on most days and a rest day every week.
DatedValues tenYears()
{
    DatedValues efforts;
    const tavrolo::common::DateTime first = tavrolo::common::DateTime::local(2015, 1, 1, 18);
    for (int day = 0; day < 3650; ++day) {
        if (day % 7 != 6) {
            efforts[first.addCalendarDays(day)] = 40.0 + (day * 37) % 90;
        }
    }
    return efforts;
}

void loadModelOverTenYears(benchmark::State &state)
{
    const DatedValues efforts = tenYears();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DailyEffortAggregator::calculateTrainingLoad(efforts));
    }
}

BENCHMARK(loadModelOverTenYears)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
