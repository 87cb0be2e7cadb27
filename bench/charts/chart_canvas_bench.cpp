/*
 * Times two kinds of chart work: painting a line into an off-screen image, and looking up spots or
 * tags at an x position without painting. The painting cases share one helper and vary the spot
 * count, the dots and the filled area, so their figures can be compared. Lines, canvas data and
 * the tag index are built ahead of the timed loops, which leaves the painting or the query to be
 * measured.
 */
#include "bench/support/qt_benchmark_main.h"
#include "runtime/service_registry.h"
#include "ui_kit/chart_core/chart_canvas_geometry.h"
#include "ui_kit/chart_core/chart_tags.h"
#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/charts/chart_canvas_painter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tavrolo::chart_core::ChartCanvasData;
using tavrolo::chart_core::ChartCanvasFrame;
using tavrolo::chart_core::ChartLineSeries;
using tavrolo::chart_core::ChartSpot;
using tavrolo::widget_spec::Json;

// Values stay between 10 and 96: 50 plus or minus 40 from the sine, plus 0 to 6 from the
// remainder. That keeps them below the maxY of 100 the charts use, while the drop from 6 to 0
// every seven spots makes the line jagged.
std::vector<ChartSpot> wave(int count)
{
    std::vector<ChartSpot> spots;
    spots.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        spots.push_back({static_cast<double>(i), 50 + 40 * std::sin(i / 37.0) + (i % 7)});
    return spots;
}

// Spots are numbered from 0, so the last x is count - 1: 10,000 spots end at 9,999, on the right
// edge.
ChartCanvasFrame frameFor(int count)
{
    return {.plot = QRectF(0, 0, 1280, 400), .maxX = count - 1.0, .maxY = 100};
}

void paintLine(benchmark::State &state, int count, bool showDots = false, bool area = false)
{
    ChartLineSeries line{.spots = wave(count), .color = {0xFF3B82F6U}, .showDots = showDots};
    if (area)
        line.areaBelow = tavrolo::chart_core::ArgbColor{0x593B82F6U};
    // These limits repeat those of frameFor; change both together, or data and frame describe
    // different ranges.
    const ChartCanvasData data{.lineSeries = {line}, .maxX = count - 1.0, .maxY = 100};
    QImage image(1280, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clearing is part of the measured time. Without it the translucent area and the
        // antialiased edges would build up from one iteration to the next.
        image.fill(Qt::white);
        QPainter painter(&image);
        tavrolo::charts::paintChartCanvas(painter, data, frameFor(count), {});
    }
}

// 10k antialiased spots at 1280 × 400.
void BM_PaintTenThousandSpots(benchmark::State &state)
{
    paintLine(state, 10'000);
}

BENCHMARK(BM_PaintTenThousandSpots)->Unit(benchmark::kMillisecond);

// The same line with a dot on every spot.
void BM_PaintTenThousandDots(benchmark::State &state)
{
    paintLine(state, 10'000, true);
}

BENCHMARK(BM_PaintTenThousandDots)->Unit(benchmark::kMillisecond);

// A 36k-point line, thinned to the extremes per pixel column before it is drawn.
void BM_PaintDecimatedLine(benchmark::State &state)
{
    paintLine(state, 36'000);
}

BENCHMARK(BM_PaintDecimatedLine)->Unit(benchmark::kMillisecond);

// The 12-hour elevation profile's case: a 43,200-spot line over a faint area down to the axis.
void BM_PaintDenseArea(benchmark::State &state)
{
    paintLine(state, 43'200, false, true);
}

BENCHMARK(BM_PaintDenseArea)->Unit(benchmark::kMillisecond);

void BM_HoverHitTest(benchmark::State &state)
{
    std::vector<ChartLineSeries> lines(5, ChartLineSeries{.spots = wave(36'000)});
    const ChartCanvasFrame frame = frameFor(36'000);
    double x = 0;
    for (auto _ : state) {
        // The pointer jumps 97.3 pixels and wraps at 1280, so 1264.9 is followed by 82.2 and later
        // passes land on new positions.
        x = std::fmod(x + 97.3, 1280);
        benchmark::DoNotOptimize(
            tavrolo::chart_core::touchedSpotsAlongX(lines, frame, {x, 10}, 10));
    }
}

BENCHMARK(BM_HoverHitTest)->Unit(benchmark::kMicrosecond);

void BM_TagsAtX(benchmark::State &state)
{
    tavrolo::chart_core::TavroloVariableWithData series;
    const std::int64_t day = 86'400'000;
    // Four consecutive rows share a date, which gives 2,500 dates with four differently named tags
    // on each.
    for (int i = 0; i < 10'000; ++i) {
        series.data.push_back(tavrolo::chart_core::rowFromJson(
            Json{{"date", 1'700'000'000'000 + (i / 4) * day},
                 {"_tagObjects",
                  {Json{{"customName", "tag" + std::to_string(i % 13)}, {"color", "#FF0000"}}}}}));
    }
    const std::vector list{series};
    const tavrolo::chart_core::ChartTagIndex index(
        list, tavrolo::widget_spec::XAxisType::Date, std::nullopt);
    std::int64_t i = 0;
    // The remainder keeps the queried day within 0 to 2,499, so each lookup hits a date that has
    // tags.
    for (auto _ : state)
        benchmark::DoNotOptimize(index.tagsAt(Json(1'700'000'000'000 + (i++ % 2500) * day)));
}

BENCHMARK(BM_TagsAtX)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QGuiApplication>(argc, argv);
}
