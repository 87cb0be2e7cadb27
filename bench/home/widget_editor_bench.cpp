// The widget editor per keystroke: an editor hands over a whole widget definition, which is
// copied and compared by value, and the preview takes it without fetching; a burst of 50
// keystrokes 30 ms apart ends in one fetch (counted as "fetches").
#include "bench/support/qt_benchmark_main.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_with_data_query_controller.h"
#include "screens/home/widget_add/add_edit_widget_controller.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

namespace spec = tavrolo::widget_spec;
using spec::TavroloWidgetSpecV2;

// Metrics and chart series are matched by key, m0 to m9, so both lists are filled in the same
// pass.
TavroloWidgetSpecV2 tenSeriesChart()
{
    spec::MetricsQueryData query;
    spec::ChartPresentation chart;
    for (int i = 0; i < 10; ++i) {
        const QString key = QStringLiteral("m%1").arg(i);
        query.metrics.push_back({.key = key,
                                 .metric = QStringLiteral("training.metric_%1").arg(i),
                                 .name = QStringLiteral("Metric %1").arg(i)});
        chart.series.push_back({.key = key, .position = i});
    }
    return TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("preview_chart"),
                                           .title = QStringLiteral("Ten series"),
                                           .data = query,
                                           .presentation = chart});
}

void BM_KeystrokeCopyAndCompare(benchmark::State &state)
{
    const TavroloWidgetSpecV2 shown = tenSeriesChart();
    int key = 0;
    for (auto _ : state) {
        // The title always gains a digit, 1 to 9 and then 0, so the copy never equals the shown
        // widget and its length stays the same from one iteration to the next.
        const TavroloWidgetSpecV2 typed =
            shown.copyWith({.title = QStringLiteral("Ten series %1").arg(++key % 10)});
        benchmark::DoNotOptimize(typed == shown);
    }
}

BENCHMARK(BM_KeystrokeCopyAndCompare)->Unit(benchmark::kMicrosecond);

// Counts a fetch when the body runs and answers with no rows. The counter is held by pointer and
// must outlive the task.
QCoro::Task<tavrolo::metric_query::Rows> countedQuery(int *count)
{
    ++*count;
    co_return tavrolo::metric_query::Rows{};
}

void BM_KeystrokeIntoPreview(benchmark::State &state)
{
    using namespace tavrolo;
    runtime::ServiceRegistry registry;
    auto clock = std::make_shared<runtime::ManualClock>();
    // The same manual clock is installed as the shared one and handed to the editor, so time moves
    // only when the loop advances it and no iteration really waits.
    runtime::Clock::setShared(clock);
    int fetches = 0;
    const auto factory = [&fetches](const TavroloWidgetSpecV2 &widget,
                                    const QString &tag,
                                    runtime::ServiceRegistry &services)
        -> std::shared_ptr<widget_controllers::AbstractTavroloWidgetController> {
        // Registers under the tag the editor passes in, not under the widget's own id.
        return widget_controllers::getOrCreateWidgetController<graph::GraphWithDataQueryController>(
            tag,
            [&] {
                return std::make_shared<graph::GraphWithDataQueryController>(
                    widget,
                    services,
                    graph::GraphQueryServices{
                        .query = [&fetches](auto) { return countedQuery(&fetches); },
                        .processSeries = {}});
            },
            services);
    };
    home_widget_add::AddEditWidgetController editor(
        {.initialWidget = tenSeriesChart().copyWith({.id = QStringLiteral("chart")})},
        {.registry = &registry, .clock = clock, .controllerFactory = factory});
    // Lets work queued by the construction run now; the counter is cleared below, so fetches made
    // up to then are not counted.
    QCoreApplication::processEvents();
    const TavroloWidgetSpecV2 shown = editor.currentWidget();
    int key = 0;
    int bursts = 0;
    fetches = 0;
    for (auto _ : state) {
        // Fifty strokes cover 50 * 30 = 1,500 ms of manual time. The key is not reset between
        // bursts (1 to 50, then 51 to 100), so no title repeats and every stroke is a real change.
        for (int stroke = 0; stroke < 50; ++stroke) {
            editor.onWidgetChanged(
                shown.copyWith({.title = QStringLiteral("Ten series %1").arg(++key)}));
            clock->advance(std::chrono::milliseconds(30));
        }
        // With the last stroke's 30 ms this makes 230 ms without typing, enough for the delayed
        // fetch to fall due; the event pass then lets it run inside the same burst.
        clock->advance(std::chrono::milliseconds(200));
        QCoreApplication::processEvents();
        ++bursts;
    }
    // An average per burst: 20 fetches over 20 bursts give 1, while a fetch on every stroke would
    // give 50.
    state.counters["fetches"] = benchmark::Counter(static_cast<double>(fetches) / bursts);
    // Items are keystrokes, so the reported rate is per stroke and not per burst.
    state.SetItemsProcessed(static_cast<std::int64_t>(50) * bursts);
    // The editor closes and its queued work runs while the controllers still exist; then the
    // controllers go. The shared clock is withdrawn last, so all of this still runs on manual
    // time.
    editor.close();
    QCoreApplication::processEvents();
    registry.deleteAll();
    runtime::Clock::setShared(nullptr);
}

BENCHMARK(BM_KeystrokeIntoPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
