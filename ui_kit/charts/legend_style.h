#pragma once

#include "core/widget_spec/argb_color.h"
#include "ui_kit/kit/text_style.h"

#include <QColor>

namespace tavrolo::charts {

/// The legends' texts and colours in the current theme.
struct LegendLook
{
    kit::TextStyle name{};
    /// The rich legend's statistic values.
    kit::TextStyle statistic{};
    /// Column titles, the "more" row and the inline values: the on-surface colour at 60 %.
    kit::TextStyle faint{};
    kit::TextStyle faintStatistic{};

    [[nodiscard]] static LegendLook current();
};

/// The series colour held within the current theme's lightness band.
[[nodiscard]] QColor legendSeriesColor(widget_spec::ArgbColor color);

} // namespace tavrolo::charts
