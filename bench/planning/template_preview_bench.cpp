#include "bench/support/qt_benchmark_main.h"
#include "features/planning/ui/template_preview_chart.h"
#include "features/planning/ui/template_preview_data.h"
#include "runtime/service_registry.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tavrolo::planning;
using namespace tavrolo::planning_ui;

WorkoutStepPtr timed(QString name, double seconds, IntensityTarget target, IntensityClass kind)
{
    return std::make_shared<const WorkoutStep>(WorkoutStep{.intensityClass = kind,
                                                           .name = std::move(name),
                                                           .length = {LengthUnit::second, seconds},
                                                           .intensityTarget = target});
}

// Two hours: 20 min warm-up, 8 × (6 min hard, 3 min easy), 28 min steady, 20 min cool-down.
std::vector<WorkoutStepPtr> twoHourTemplate()
{
    const auto intervals = std::make_shared<const WorkoutStep>(WorkoutStep{
        .name = QStringLiteral("8 x 6 min"),
        .length = {LengthUnit::repetition, 1},
        .type = StepType::repetition,
        .steps = std::vector{timed(QStringLiteral("Hard"),
                                   360,
                                   IntensityTarget{IntensityUnit::heartRate, 0, 165, 175},
                                   IntensityClass::active),
                             timed(QStringLiteral("Easy"),
                                   180,
                                   IntensityTarget{IntensityUnit::heartRateZone, 1},
                                   IntensityClass::rest)},
        .repeatCondition = RepeatCondition::stepCount(8)});
    return {timed(QStringLiteral("Warm up"),
                  1200,
                  IntensityTarget{IntensityUnit::percentOfThresholdHr, 70},
                  IntensityClass::warmUp),
            intervals,
            timed(QStringLiteral("Steady"),
                  1680,
                  IntensityTarget{IntensityUnit::heartRate, 150},
                  IntensityClass::active),
            timed(QStringLiteral("Cool down"),
                  1200,
                  IntensityTarget{IntensityUnit::heartRateZone, 0},
                  IntensityClass::coolDown)};
}

// The whole chart data of the template: points, bands, range, line spots and value labels.
void BM_TwoHourPreviewData(benchmark::State &state)
{
    const auto steps = twoHourTemplate();
    const auto athlete = tavrolo::settings::AthleteSettings::defaultSettings();
    for (auto _ : state) {
        const auto data = templateChartData(steps, {}, &athlete, WorkoutType::bike);
        auto canvas = templateCanvasData(data, {});
        auto labels = templateIntensityLabels(data, 800, 260);
        benchmark::DoNotOptimize(canvas);
        benchmark::DoNotOptimize(labels);
    }
}

BENCHMARK(BM_TwoHourPreviewData)->Unit(benchmark::kMillisecond);

// One paint of the preview chart at the session page's size.
void BM_TwoHourPreviewPaint(benchmark::State &state)
{
    tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(
        std::make_shared<tavrolo::kit::ThemeService>(false));
    const auto athlete = tavrolo::settings::AthleteSettings::defaultSettings();
    TemplatePreviewChart chart(
        templateChartData(twoHourTemplate(), {}, &athlete, WorkoutType::bike));
    chart.resize(900, 290);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A resize drops the canvas's painted cache, so every round paints anew.
        chart.resize(state.iterations() % 2 == 0 ? 900 : 901, 290);
        chart.render(&image);
    }
}

BENCHMARK(BM_TwoHourPreviewPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
