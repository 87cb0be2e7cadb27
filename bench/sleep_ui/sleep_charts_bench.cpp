/*
 * Times the painting of sleep graphs and the tooltip's point lookup on generated data. Each paint
 * benchmark builds one series, turns it into canvas data through layerOf and hands that to
 * paintEach, which repaints it on every iteration. Series and layer are built before the timed
 * loop, so their cost stays out of the figure. The lookup benchmark calls nearestPointIndex
 * directly and needs no canvas.
 */
#include "bench/support/chart_canvas_frames.h"
#include "bench/support/qt_benchmark_main.h"
#include "screens/sleep/ui/sleep_chart_shaping.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tavrolo::chart_core::ChartCanvasData;
using tavrolo::sleep::SleepMultiSessionSeries;
using tavrolo::sleep_ui::SleepGraphRange;

constexpr QSize chartSize(1280, 400);

void paintEach(benchmark::State &state, const ChartCanvasData &data)
{
    QFont font;
    font.setPointSizeF(11);
    const tavrolo::charts::ChartCanvasStyle style{.gridColor = QColor(0, 0, 0, 30),
                                                  .labelColor = QColor(90, 90, 90),
                                                  .labelFont = font,
                                                  .canvasSize = chartSize};
    tavrolo::bench::paintCanvasEach(state, chartSize, data, style);
}

ChartCanvasData layerOf(const SleepMultiSessionSeries &series, bool hypnogram)
{
    const std::vector<SleepMultiSessionSeries> all{series};
    // A series that yields no x range gets a default-constructed one, so a layer is still built.
    const auto range = tavrolo::sleep_ui::multiNightXRange(all).value_or(SleepGraphRange{});
    return tavrolo::sleep_ui::multiNightLayer({all, range, hypnogram, true, false});
}

// A hypnogram of 50,000 minutes as a step line of the multi-night graph, its stage changing
// every few minutes.
void BM_PaintLongHypnogramSteps(benchmark::State &state)
{
    SleepMultiSessionSeries series{
        .label = QStringLiteral("Hypnogram"), .color = {0xFF3B82F6U}, .isStepLine = true};
    // Integer division moves the stage at multiples of 7 and 13, within 1 to 4: minute 20 gives 1
    // + (2 + 1) % 4 = 4, minute 21 gives 1 + (3 + 1) % 4 = 1. x is in seconds.
    for (int minute = 0; minute < 50'000; ++minute)
        series.points.push_back({minute * 60.0, 1.0 + (minute / 7 + minute / 13) % 4});
    paintEach(state, layerOf(series, true));
}

BENCHMARK(BM_PaintLongHypnogramSteps)->Unit(benchmark::kMillisecond);

// The same hypnogram's line alone: without the grid and the labels every chart has.
void BM_PaintLongHypnogramStepLine(benchmark::State &state)
{
    SleepMultiSessionSeries series{
        .label = QStringLiteral("Hypnogram"), .color = {0xFF3B82F6U}, .isStepLine = true};
    for (int minute = 0; minute < 50'000; ++minute)
        series.points.push_back({minute * 60.0, 1.0 + (minute / 7 + minute / 13) % 4});
    ChartCanvasData data = layerOf(series, true);
    // The plot rectangle is computed from the titles, so they are cleared before paintEach lays
    // the plot out.
    data.titles = {};
    data.showGrid = false;
    paintEach(state, data);
}

BENCHMARK(BM_PaintLongHypnogramStepLine)->Unit(benchmark::kMillisecond);

// Ten hours of one-second heart rate as a curved line of the multi-night graph.
void BM_PaintLongHeartRateCurve(benchmark::State &state)
{
    SleepMultiSessionSeries series{
        .label = QStringLiteral("Hr"), .color = {0xFFE53935U}, .isCurved = true};
    // The sine swings slowly between 46 and 58, and second % 5 adds a sawtooth of 0 to 4, so the
    // curve bends at every few points.
    for (int second = 0; second < 36'000; ++second)
        series.points.push_back(
            {static_cast<double>(second), 52 + 6 * std::sin(second / 600.0) + (second % 5)});
    paintEach(state, layerOf(series, false));
}

BENCHMARK(BM_PaintLongHeartRateCurve)->Unit(benchmark::kMillisecond);

// The tooltip's nearest point among 100,000.
void BM_NearestPointLookup(benchmark::State &state)
{
    std::vector<tavrolo::sleep::SleepMultiSessionPoint> points;
    for (int i = 0; i < 100'000; ++i)
        points.push_back({i * 1.5, 50.0});
    double x = 0;
    for (auto _ : state) {
        // Jumps keep successive lookups far apart: 18 of them reach 142,547.4 and the 19th wraps
        // to 466.7. The points end at 149,998.5, so x stays less than 1.5 past the last.
        x = std::fmod(x + 7'919.3, 150'000.0);
        benchmark::DoNotOptimize(tavrolo::sleep_ui::nearestPointIndex(points, x));
    }
}

BENCHMARK(BM_NearestPointLookup)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QGuiApplication>(argc, argv);
}
