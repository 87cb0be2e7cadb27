#pragma once

#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tavrolo::charts {

/// The size of the hover card of the content in the current theme, at most maxWidth wide.
[[nodiscard]] QSizeF chartTooltipCardSize(const chart_core::ChartTooltipData &content,
                                          double maxWidth);

/// Draws the card (standard or plain text) in the box chartTooltipCardSize gave.
void paintChartTooltipCard(QPainter &painter,
                           const QRectF &box,
                           const chart_core::ChartTooltipData &content);

} // namespace tavrolo::charts
