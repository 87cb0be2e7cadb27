/*
 * Times the circular clock graph in two parts: the density curves and averages computed from time
 * ranges, and the painting of points or arcs into a 400 × 400 image. One generator supplies
 * deterministic ranges for all cases. The painting cases turn them into clock items and share a
 * helper that holds the finished scene while it is painted repeatedly.
 */
#include "bench/support/qt_benchmark_main.h"
#include "ui_kit/clock_graph/circular_clock_painter.h"
#include "ui_kit/clock_graph/clock_graph_kde.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using tavrolo::clock_graph::ClockGraphItem;
using tavrolo::clock_graph::ClockGraphPoint;
using tavrolo::clock_graph::ClockGraphRange;
using tavrolo::common::DateTime;
using tavrolo::widget_spec::ArgbColor;
using tavrolo::widget_spec::ClockFormat;

// Labels and colors are parallel arrays: phaseRanges reads both with the same index from 0 to 2,
// so a new label needs a colour and a higher loop limit.
const QString labels[] = {QStringLiteral("Deep"), QStringLiteral("REM"), QStringLiteral("Light")};
constexpr ArgbColor colors[] = {{0xFF1D4ED8U}, {0xFF14B8A6U}, {0xFF93C5FDU}};

/// Nightly phases of one label: starts spread over the night, 20 to 90 minutes long.
std::vector<ClockGraphRange> phaseRanges(int perLabel)
{
    std::vector<ClockGraphRange> ranges;
    for (int label = 0; label < 3; ++label)
        for (int i = 0; i < perLabel; ++i) {
            // The offset is 0 to 479 minutes after 22:00, so starts fall between 22:00 and 05:59.
            // For i = 10 and label = 1 it is 370 + 53 = 423 minutes, or 05:03 the next morning.
            const DateTime start = DateTime::local(2024, 1, 1, 22, 0)
                                       .addCalendarDays(i % 365)
                                       .add(std::chrono::minutes((i * 37 + label * 53) % 480));
            // The remainder is 0 to 69, so the longest phase lasts 89 minutes.
            const DateTime end = start.add(std::chrono::minutes(20 + (i * 13) % 70));
            // A range wraps when it crosses midnight: 23:30 plus 40 minutes does, while one
            // starting at 01:00 does not.
            ranges.push_back({.time = start,
                              .endTime = end,
                              .wrapsAround = start.date() != end.date(),
                              .color = colors[label],
                              .label = labels[label]});
        }
    return ranges;
}

// Density curves and averages of 3 labels × 1,000 ranges, as the widget's controller and the
// widget compute them after a query.
void BM_DensityAndAverages(benchmark::State &state)
{
    const auto ranges = phaseRanges(1000);
    for (auto _ : state) {
        const auto curves =
            tavrolo::clock_graph::kde::calculateFromRanges(ranges, ClockFormat::Hour24);
        // The averages take ranges and curves in one list, and building that list is part of the
        // measured time.
        std::vector<ClockGraphItem> items(ranges.begin(), ranges.end());
        items.insert(items.end(), curves.begin(), curves.end());
        benchmark::DoNotOptimize(tavrolo::clock_graph::kde::calculateAverages(items));
    }
}

BENCHMARK(BM_DensityAndAverages)->Unit(benchmark::kMillisecond);

void paintClock(benchmark::State &state, std::vector<ClockGraphItem> items)
{
    const tavrolo::clock_graph::CircularClockScene scene{.data = std::move(items),
                                                         .baseColor = Qt::black};
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        tavrolo::clock_graph::paintCircularClock(painter, QSizeF(400, 400), scene);
    }
}

// 500 sleep start and end times as spokes, with their three average hands.
void BM_PaintCircularClockPoints(benchmark::State &state)
{
    std::vector<ClockGraphItem> items;
    for (const auto &range : phaseRanges(167))
        items.emplace_back(ClockGraphPoint{range.time, range.color, range.label});
    // 167 ranges per label make 501 points, so this drops the last one. The second argument would
    // be copied in only if the list were shorter than 500.
    items.resize(500, items.front());
    // The averages are computed once, before the first append, so the hands never feed into their
    // own calculation.
    for (auto &average : tavrolo::clock_graph::kde::calculateAverages(items))
        items.emplace_back(average);
    paintClock(state, std::move(items));
}

BENCHMARK(BM_PaintCircularClockPoints)->Unit(benchmark::kMillisecond);

// 500 sleep phases as arcs with their glow.
void BM_PaintCircularClockRanges(benchmark::State &state)
{
    const auto ranges = phaseRanges(167);
    // The end iterator needs at least 500 ranges. 167 per label gives 501, whereas 166 would give
    // 498 and run past the end.
    paintClock(state, std::vector<ClockGraphItem>(ranges.begin(), ranges.begin() + 500));
}

BENCHMARK(BM_PaintCircularClockRanges)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QGuiApplication>(argc, argv);
}
