#include "ui_kit/chart_core/chart_axis_scale.h"
#include "ui_kit/chart_core/chart_hover_controller.h"

#include <benchmark/benchmark.h>

namespace {

using tavrolo::chart_core::ChartAxisScale;
using tavrolo::chart_core::ChartHoverController;
using tavrolo::chart_core::ChartLineSeries;
using tavrolo::chart_core::ChartSeriesBundle;
using tavrolo::chart_core::ChartSpot;

constexpr int seriesCount = 5;
constexpr int spotsPerSeries = 36'000;
// Ten hours of one-second samples, in epoch milliseconds.
constexpr double firstSampleMillis = 1.7e12;
constexpr double sampleMillis = 1000.0;

std::vector<double> sampleXs()
{
    std::vector<double> xs;
    xs.reserve(spotsPerSeries);
    for (int i = 0; i < spotsPerSeries; ++i)
        xs.push_back(firstSampleMillis + i * sampleMillis);
    return xs;
}

// Each series pauses (a gap) every 600 samples, as a recording does at a stop.
std::vector<ChartLineSeries> sampleSeries()
{
    std::vector<ChartLineSeries> series(seriesCount);
    for (int s = 0; s < seriesCount; ++s) {
        series[s].spots.reserve(spotsPerSeries);
        for (int i = 0; i < spotsPerSeries; ++i) {
            const bool pause = i % 600 == 599;
            series[s].spots.push_back(pause ? ChartSpot::gap()
                                            : ChartSpot{firstSampleMillis + i * sampleMillis,
                                                        100.0 + (i * (s + 3)) % 97});
        }
    }
    return series;
}

// One pointer move: the nearest x and the indicator of every series. Target 0.1 ms.
void BM_HoverMove(benchmark::State &state)
{
    ChartHoverController controller(sampleXs());
    const std::vector<ChartLineSeries> series = sampleSeries();
    int step = 0;
    for (auto _ : state) {
        // Walk across the chart in uneven steps so that no two moves hit the same spot.
        step = (step + 7919) % spotsPerSeries;
        controller.showAtX(firstSampleMillis + step * sampleMillis + 300.0);
        controller.updateIndicatorsForBars(series);
        benchmark::DoNotOptimize(controller.indicatorIndices());
    }
}

BENCHMARK(BM_HoverMove)->Unit(benchmark::kMicrosecond);

// The axis ranges and ticks of the same five series on a minute axis. Target 2 ms.
void BM_AxisScaleCompute(benchmark::State &state)
{
    const std::vector<ChartSeriesBundle> bundles{ChartSeriesBundle{.lineSeries = sampleSeries()}};
    const tavrolo::chart_core::ChartScaleOptions options{
        .startYAxisFromZero = true, .xAxisType = tavrolo::widget_spec::XAxisType::Minute};
    for (auto _ : state) {
        auto config = ChartAxisScale::compute(bundles, options);
        benchmark::DoNotOptimize(config);
    }
}

BENCHMARK(BM_AxisScaleCompute)->Unit(benchmark::kMillisecond);

} // namespace
