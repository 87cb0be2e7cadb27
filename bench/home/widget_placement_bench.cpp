#include "features/home/widget_placement.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using tavrolo::home::findOptimalPositionForWidget;
using tavrolo::widget_spec::TavroloWidgetSpecV2;
using tavrolo::widget_spec::WidgetLayout;

constexpr int columnCount = 17;
constexpr int widgetCount = 100;

TavroloWidgetSpecV2 placed(int x, int y, int width, int height)
{
    return TavroloWidgetSpecV2{}.copyWith(
        {.layout = WidgetLayout{.x = x, .y = y, .width = width, .height = height}});
}

// A full dashboard: 100 widgets of mixed sizes packed row by row across 17 columns, with a
// one-column gap at the end of every band that a new 2-wide widget does not fit.
std::vector<TavroloWidgetSpecV2> packedDashboard()
{
    const int widths[] = {4, 3, 5, 4};
    std::vector<TavroloWidgetSpecV2> widgets;
    int row = 0;
    while (static_cast<int>(widgets.size()) < widgetCount) {
        int column = 0;
        for (int width : widths) {
            if (static_cast<int>(widgets.size()) == widgetCount)
                break;
            widgets.push_back(placed(column, row, width, 2));
            column += width;
        }
        row += 2;
    }
    return widgets;
}

// Placement of a new 2×2 widget on a 17-column grid of 100 widgets: every place of the 50
// packed rows is tried before the first free row. Target 0.5 ms.
void BM_PlacementScanFullDashboard(benchmark::State &state)
{
    const std::vector<TavroloWidgetSpecV2> existing = packedDashboard();
    const TavroloWidgetSpecV2 widget = placed(0, 0, 2, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(findOptimalPositionForWidget(widget, existing, columnCount));
}

// The worst scan: 100 full-width one-row widgets fill exactly the scanned rows.
void BM_PlacementScanFullWidthRows(benchmark::State &state)
{
    std::vector<TavroloWidgetSpecV2> existing;
    for (int row = 0; row < widgetCount; ++row)
        existing.push_back(placed(0, row, columnCount, 1));
    const TavroloWidgetSpecV2 widget = placed(0, 0, 1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(findOptimalPositionForWidget(widget, existing, columnCount));
}

} // namespace

BENCHMARK(BM_PlacementScanFullDashboard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlacementScanFullWidthRows)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
