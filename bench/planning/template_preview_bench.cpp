#include "bench/support/qt_benchmark_main.h"
#include "runtime/service_registry.h"
#include "screens/planning/ui/template_preview_chart.h"
#include "screens/planning/ui/template_preview_data.h"
#include "tests/features/planning/workout_step_builders.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tavrolo::planning;
using namespace tavrolo::planning_ui;

// Two hours: 20 min warm-up, 8 × (6 min hard, 3 min easy), 28 min steady, 20 min cool-down.
std::vector<WorkoutStepPtr> twoHourTemplate()
{
    return tavrolo::planning::testing::heartRateIntervals({.warmUpSeconds = 1200,
                                                           .repeats = 8,
                                                           .hardSeconds = 360,
                                                           .recoverySeconds = 180,
                                                           .recoveryName = QStringLiteral("Easy"),
                                                           .steadySeconds = 1680,
                                                           .coolDownSeconds = 1200});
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
