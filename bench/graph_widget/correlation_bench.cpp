#include "screens/common_components/graph/correlation_calculator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using tavrolo::graph::SeriesPoints;
using tavrolo::widget_spec::Json;

constexpr int correlatedSeries = 20;
constexpr int pointsPerSeries = 20'000;

// 20 processed series of 20,000 daily points each, keyed by epoch milliseconds, every 50th
// value missing.
std::vector<SeriesPoints> processedSeries()
{
    constexpr double dayMillis = 86'400'000.0;
    std::vector<SeriesPoints> series;
    for (int s = 0; s < correlatedSeries; ++s) {
        tavrolo::widget_spec::TavroloVariable variable;
        variable.key = QStringLiteral("s%1").arg(s);
        variable.metric = variable.key;
        const std::string key = variable.key.toStdString();
        std::vector<Json> points;
        points.reserve(pointsPerSeries);
        for (int i = 0; i < pointsPerSeries; ++i) {
            Json point{{"date", 1.0e12 + i * dayMillis}};
            if (i % 50 != 49)
                point[key] = std::sin(i / (10.0 + s)) * (s + 1) + i % (s + 3);
            points.push_back(std::move(point));
        }
        series.emplace_back(std::move(variable), std::move(points));
    }
    return series;
}

// The graph's correlations: the series lined up on their dates, then every pair. Target 50 ms.
void BM_CorrelationsOfTwentySeries(benchmark::State &state)
{
    const std::vector<SeriesPoints> series = processedSeries();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavrolo::graph::calculateCorrelationMatrix(
            tavrolo::graph::prepareDataForCorrelation(series)));
    }
}

// The pairs alone, on values already lined up.
void BM_CorrelationMatrixOfTwentySeries(benchmark::State &state)
{
    const auto input = tavrolo::graph::prepareDataForCorrelation(processedSeries());
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrolo::graph::calculateCorrelationMatrix(input));
}

} // namespace

BENCHMARK(BM_CorrelationsOfTwentySeries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorrelationMatrixOfTwentySeries)->Unit(benchmark::kMillisecond);
