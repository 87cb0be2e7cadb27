/*
 * Times the painting of three charts from synthetic timelines: sampled curves, a hypnogram and a
 * day of activity classes. Each case builds its points from one fixed start time, lets chart_core
 * turn them into canvas data and passes the result to a common paint helper. The conversion runs
 * once per call of a benchmark function, before the helper receives the state.
 */
#include "bench/support/chart_canvas_frames.h"
#include "bench/support/qt_benchmark_main.h"
#include "ui_kit/chart_core/activity_class_chart_data.h"
#include "ui_kit/chart_core/sleep_chart_data.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tavrolo::chart_core::ChartCanvasData;
using tavrolo::common::DateTime;

// The conversions take their width from here and the painting its size, so the data is prepared
// for the width it is drawn at.
constexpr QSize chartSize(1280, 400);
// A start at 22:00 puts midnight two hours into each timeline.
const DateTime nightStart = DateTime::local(2024, 6, 3, 22, 0);

void paintEach(benchmark::State &state, const ChartCanvasData &data)
{
    tavrolo::bench::paintCanvasEach(state, chartSize, data);
}

// Eight hours of one-second samples of heart rate, HRV and breathing.
void BM_PaintSleepSampleBody(benchmark::State &state)
{
    std::vector<tavrolo::chart_core::SleepSampleSeries> series;
    for (int s = 0; s < 3; ++s) {
        tavrolo::chart_core::SleepSampleSeries one{.kind = QStringLiteral("hr"),
                                                   .color = {0xFF3B82F6U + 0x1020U * s}};
        // The three series cover 42 to 64, 52 to 74 and 62 to 84, so neighbouring curves overlap.
        for (int second = 0; second < 28'800; ++second)
            one.points.push_back({nightStart.add(std::chrono::seconds(second)),
                                  50 + 10 * s + 8 * std::sin(second / 300.0) + (second % 7)});
        series.push_back(std::move(one));
    }
    paintEach(state, tavrolo::chart_core::sleepSampleChart(series, chartSize.width()).canvas);
}

BENCHMARK(BM_PaintSleepSampleBody)->Unit(benchmark::kMillisecond);

// A twelve-hour night of minute bars.
void BM_PaintHypnogram(benchmark::State &state)
{
    std::vector<std::pair<DateTime, tavrolo::chart_core::SleepStage>> timeline;
    // The stage changes every seven minutes and cycles through four values: minute 21 gives 3 and
    // minute 28 is back at 0. The cast relies on 0 to 3 being stages.
    for (int minute = 0; minute < 720; minute += 7)
        timeline.emplace_back(nightStart.add(std::chrono::minutes(minute)),
                              static_cast<tavrolo::chart_core::SleepStage>((minute / 7) % 4));
    // The loop's last entry is at minute 714, so this one carries the timeline on to the last
    // minute of the twelve hours.
    timeline.emplace_back(nightStart.add(std::chrono::minutes(719)),
                          tavrolo::chart_core::SleepStage::Awake);
    const auto points = tavrolo::chart_core::sleepHypnogramPointsFromTimeline(timeline);
    paintEach(state,
              tavrolo::chart_core::hypnogramCanvasData(points,
                                                       {.awake = QStringLiteral("Awake"),
                                                        .rem = QStringLiteral("REM"),
                                                        .light = QStringLiteral("Light"),
                                                        .deep = QStringLiteral("Deep")},
                                                       chartSize.width()));
}

BENCHMARK(BM_PaintHypnogram)->Unit(benchmark::kMillisecond);

// A whole day of minute bars.
void BM_PaintActivityClassDay(benchmark::State &state)
{
    std::vector<std::pair<DateTime, int>> timeline;
    // Entries come every five minutes and run through classes 0 to 5, so the pattern repeats each
    // half hour.
    for (int minute = 0; minute < 1'440; minute += 5)
        timeline.emplace_back(nightStart.add(std::chrono::minutes(minute)), (minute / 5) % 6);
    // The loop ends at minute 1,435 with class 5; this entry extends the day to its last minute
    // and adds one more change of class.
    timeline.emplace_back(nightStart.add(std::chrono::minutes(1'439)), 1);
    const auto points = tavrolo::chart_core::activityClassPointsFromTimeline(timeline);
    paintEach(state, tavrolo::chart_core::activityClassCanvasData(points, chartSize.width()));
}

BENCHMARK(BM_PaintActivityClassDay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QGuiApplication>(argc, argv);
}
