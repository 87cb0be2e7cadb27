#pragma once

// Scrolling a list view a page at a time, each step painted as the screen would show it.
#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace tavrolo::bench {

/// One frame per iteration: the view scrolled on by a page (back to the top past its end) and
/// its viewport painted.
inline void scrollAPageEach(benchmark::State &state, QAbstractScrollArea &view)
{
    QScrollBar *bar = view.verticalScrollBar();
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        frame.fill(Qt::white);
        QPainter painter(&frame);
        view.viewport()->render(&painter);
    }
}

} // namespace tavrolo::bench
