// The history's comparisons of 500 stored results: every result predicted from all the others
// and age-graded, as the race results dialog shows them; races at a mix of distances, and the
// worst case of all distances different.
#include "screens/training/race/ui/race_comparisons.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

using namespace tavrolo;

/// Ten years of races at a mix of distances, some run more than once.
std::vector<race::RaceResult> storedResults(int count)
{
    std::mt19937 random(7);
    const double distances[] = {1609.344, 5000, 10000, 16093.44, 21097.5, 42195, 7500, 15000};
    std::uniform_int_distribution<int> pick(0, 7);
    std::uniform_real_distribution<double> pace(3.2, 6.5);
    std::vector<race::RaceResult> results;
    for (int i = 0; i < count; ++i) {
        race::RaceResult result;
        result.id = QString::number(i);
        result.distanceMeters = distances[pick(random)];
        result.time = std::chrono::seconds(
            static_cast<std::int64_t>(result.distanceMeters / 1000.0 * pace(random) * 60.0));
        result.date = common::DateTime::local(2015 + i % 10, 1 + i % 12, 1 + i % 28, 9, 0);
        results.push_back(std::move(result));
    }
    return results;
}

void compareFiveHundredResults(benchmark::State &state)
{
    const auto results = storedResults(500);
    const race::RaceAthlete athlete{.birthYear = 1980, .isFemale = false};
    for (auto _ : state)
        benchmark::DoNotOptimize(race::compareRaceResults(results, athlete));
}

BENCHMARK(compareFiveHundredResults)->Unit(benchmark::kMillisecond);

// The worst case: no two results at the same distance, so each is predicted from all others.
void compareFiveHundredResultsAtDistinctDistances(benchmark::State &state)
{
    auto results = storedResults(500);
    for (std::size_t i = 0; i < results.size(); ++i)
        results[i].distanceMeters += static_cast<double>(i);
    const race::RaceAthlete athlete{.birthYear = 1980, .isFemale = false};
    for (auto _ : state)
        benchmark::DoNotOptimize(race::compareRaceResults(results, athlete));
}

BENCHMARK(compareFiveHundredResultsAtDistinctDistances)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
