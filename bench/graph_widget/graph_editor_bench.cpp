#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_editor/graph_widget_editor.h"
#include "ui_kit/kit/theme_service.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using tavrolo::graph::GraphWidgetEditor;
using tavrolo::widget_spec::TavroloWidgetSpecV2;

constexpr int editorSeriesCount = 10;

TavroloWidgetSpecV2 tenSeriesChart()
{
    tavrolo::widget_spec::MetricsQueryData query;
    tavrolo::widget_spec::ChartPresentation chart;
    chart.xAxisType = tavrolo::widget_spec::XAxisType::Week;
    for (int i = 0; i < editorSeriesCount; ++i) {
        const QString key = QStringLiteral("series%1").arg(i);
        query.metrics.push_back({.key = key, .metric = QStringLiteral("sleep.score"), .name = key});
        chart.series.push_back({.key = key, .position = i});
    }
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("bench-editor"), .data = query, .presentation = chart});
}

/// The editor of a ten-series chart, shown as the add and edit dialog shows it, with a host that
/// hands every emitted widget definition straight back.
struct ShownEditor
{
    ShownEditor()
    {
        tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(
            std::make_shared<tavrolo::kit::ThemeService>(false));
        editor = std::make_unique<GraphWidgetEditor>(
            tenSeriesChart(),
            [this](const TavroloWidgetSpecV2 &next) {
                ++emitted;
                editor->setSpec(next);
            },
            GraphWidgetEditor::Options{.splitGraphMetricsForNarrowLayout = true},
            registry);
        editor->resize(1200, 900);
        editor->show();
    }

    ~ShownEditor()
    {
        editor.reset();
        tavrolo::runtime::ServiceRegistry::instance().remove<tavrolo::kit::ThemeService>();
    }

    tavrolo::runtime::ServiceRegistry registry;
    std::unique_ptr<GraphWidgetEditor> editor;
    int emitted = 0;
};

// One editor change with ten series: the legend switch, from the callback through the emitted
// widget definition to the re-synced display options and series rows. Target 16 ms.
void BM_GraphEditorChangeWithTenSeries(benchmark::State &state)
{
    ShownEditor shown;
    auto &controller = shown.editor->controller();
    bool legend = true;
    for (auto _ : state) {
        legend = !legend;
        controller.setConfig(controller.config().copyWith({.showLegend = legend}));
    }
    benchmark::DoNotOptimize(shown.emitted);
}

BENCHMARK(BM_GraphEditorChangeWithTenSeries)->Unit(benchmark::kMillisecond);

} // namespace
