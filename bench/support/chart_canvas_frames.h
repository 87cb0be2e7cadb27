#pragma once

// Painting one chart canvas per iteration, its plot laid out as the canvas lays it out.
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_canvas_geometry.h"
#include "ui_kit/charts/chart_canvas_painter.h"

#include <QImage>
#include <QPainter>
#include <QSize>

#include <benchmark/benchmark.h>

namespace tavrolo::bench {

/// The plot inside the room of the data's labels, over the data's ranges.
inline chart_core::ChartCanvasFrame canvasFrameOf(QSize size,
                                                  const chart_core::ChartCanvasData &data)
{
    return {.plot = chart_core::chartPlotRect(size, data.titles, data.padding),
            .minX = data.minX,
            .maxX = data.maxX,
            .minY = data.minY,
            .maxY = data.maxY};
}

/// Each iteration paints the data whole into an image of the size.
inline void paintCanvasEach(benchmark::State &state,
                            QSize size,
                            const chart_core::ChartCanvasData &data,
                            const charts::ChartCanvasStyle &style = {})
{
    const chart_core::ChartCanvasFrame frame = canvasFrameOf(size, data);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        charts::paintChartCanvas(painter, data, frame, style);
    }
}

} // namespace tavrolo::bench
