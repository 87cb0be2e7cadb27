// Lane dashboards at a size users reach: deriving the lanes of 60 widgets, and resizing a
// 40-card dashboard across widths that change its columns and lane width.
#include "runtime/service_registry.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/lanes/lane_dashboard_view.h"
#include "ui_kit/lanes/lanes_from_widgets.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <array>

namespace {

using tavrolo::widget_spec::Json;
using tavrolo::widget_spec::TavroloWidgetSpecV2;

/// Widgets over four lanes of three sections, full and half, of several views.
std::vector<TavroloWidgetSpecV2> makeWidgets(int count)
{
    static constexpr std::array views = {"chart", "statCard", "table", "note", "sessionMap"};
    std::vector<TavroloWidgetSpecV2> widgets;
    for (int i = 0; i < count; ++i) {
        widgets.push_back(*TavroloWidgetSpecV2::fromMap(Json{
            {"version", 2},
            {"id", QStringLiteral("w%1").arg(i).toStdString()},
            {"presentation", {{"view", views[static_cast<std::size_t>(i) % views.size()]}}},
            {"layout",
             {{"x", i % 4}, {"y", (i / 4) % 3}, {"z", i / 12}, {"width", i % 3 == 0 ? 2 : 4}}}}));
    }
    return widgets;
}

void BM_BuildLanesOfSixtyWidgets(benchmark::State &state)
{
    const auto widgets = makeWidgets(60);
    const tavrolo::lanes::EmptyLaneIndices emptyLanes{7};
    const tavrolo::lanes::EmptySectionsByLane emptySections{{0, {5}}, {7, {0}}};
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrolo::lanes::buildLanes(widgets, emptyLanes, emptySections));
}

BENCHMARK(BM_BuildLanesOfSixtyWidgets)->Unit(benchmark::kMicrosecond);

/// One resize of a shown 40-card dashboard, laid out; widths cycle through one, two and three
/// columns and through lane widths within a column count.
void BM_ResizeFortyCardDashboard(benchmark::State &state)
{
    tavrolo::lanes::LaneDashboardView view({.widgetBuilder = [](QWidget *, const auto &spec) {
        return static_cast<QWidget *>(new QLabel(spec.id()));
    }});
    view.setState({.widgets = makeWidgets(40), .isEditing = state.range(0) != 0});
    view.resize(1600, 900);
    view.show();
    QApplication::processEvents();
    const int made = view.cardsMade();
    static constexpr std::array widths = {1600, 1500, 1200, 1100, 900, 1000, 1550, 700};
    std::size_t next = 0;
    for (auto _ : state) {
        view.resize(widths[next++ % widths.size()], 900);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (view.cardsMade() != made)
        state.SkipWithError("a resize made a card anew");
}

BENCHMARK(BM_ResizeFortyCardDashboard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(
        std::make_shared<tavrolo::kit::ThemeService>(false));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
