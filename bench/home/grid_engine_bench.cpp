// The grid dashboard: the layout of 60 cards at a width (columns, slot height, items, their
// rectangles and the cards near the view), and one frame of a drag (the placement the pointer
// asks for, shrunk to fit among the others, and the repaint of the edit grid with its drop
// highlight).
#include "bench/support/qt_benchmark_main.h"
#include "features/home/grid_engine.h"
#include "screens/home/ui/dashboard_grid_canvas.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using tavrolo::home::DashboardGridCanvas;
using tavrolo::home::GridEngine;
using tavrolo::home::GridGeometry;
using tavrolo::home::GridPlacement;
using tavrolo::widget_spec::TavroloWidgetSpecV2;
using tavrolo::widget_spec::WidgetLayout;

constexpr double gridWidth = 1280;

// 60 cards of mixed sizes packed row by row across 11 columns, with charts among them.
std::vector<TavroloWidgetSpecV2> sixtyCards()
{
    const int widths[] = {4, 3, 2, 2};
    std::vector<TavroloWidgetSpecV2> widgets;
    int row = 0;
    while (widgets.size() < 60) {
        int column = 0;
        for (const int width : widths) {
            if (widgets.size() == 60)
                break;
            auto widget = TavroloWidgetSpecV2{}.copyWith(
                {.id = QString::number(widgets.size()),
                 .layout = WidgetLayout{.x = column, .y = row, .width = width, .height = 2}});
            if (widgets.size() % 7 == 0)
                widget =
                    widget.copyWith({.presentation = tavrolo::widget_spec::ChartPresentation{}});
            widgets.push_back(std::move(widget));
            column += width;
        }
        row += 2;
    }
    return widgets;
}

void gridLayoutOfSixty(benchmark::State &state)
{
    const auto widgets = sixtyCards();
    double sink = 0;
    for (auto _ : state) {
        GridEngine engine;
        const int columns = engine.columnsForWidth(gridWidth);
        engine.syncItems(widgets, columns);
        const GridGeometry geometry{.width = gridWidth,
                                    .columns = columns,
                                    .slotHeight =
                                        GridEngine::calculateSlotHeight(widgets, gridWidth)};
        for (const auto &item : engine.items())
            sink += geometry.rectOf(item.place).width();
        sink += geometry.contentHeight(engine.items());
        sink += static_cast<double>(engine.itemsNear(geometry, 0, 800).size());
    }
    benchmark::DoNotOptimize(sink);
}

BENCHMARK(gridLayoutOfSixty)->Unit(benchmark::kMicrosecond);

void gridDragFrame(benchmark::State &state)
{
    const auto widgets = sixtyCards();
    GridEngine engine;
    const int columns = engine.columnsForWidth(gridWidth);
    engine.syncItems(widgets, columns);
    const GridGeometry geometry{.width = gridWidth, .columns = columns, .slotHeight = 110};
    DashboardGridCanvas canvas;
    canvas.resize(static_cast<int>(gridWidth), 800);
    canvas.setGeometryRules(geometry, engine.items());
    canvas.setEditing(true);
    QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    const GridPlacement start = engine.items()[3].place;
    int step = 0;
    for (auto _ : state) {
        // The pointer wanders over the top rows, where it lands on other cards and free slots.
        const QPointF travel((step % 9) * 37.0, (step % 5) * 41.0);
        ++step;
        const auto target = tavrolo::home::draggedPlacement(start, {}, travel, geometry);
        const auto landed = engine.fitPlacement(QStringLiteral("3"), target);
        canvas.setDropHighlight(landed ? std::optional(geometry.rectOf(*landed)) : std::nullopt);
        frame.fill(Qt::white);
        canvas.render(&frame);
    }
}

BENCHMARK(gridDragFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
