#pragma once

#include "screens/training/charts/window_statistics.h"

#include <vector>

class QWidget;

namespace tavrolo::training_charts {

/// The statistics as a wrapping row of items, 24 apart with lines 16 apart: the value in bold
/// with its unit beside it, small and dimmed, and the label below.
[[nodiscard]] QWidget *makeStatisticsFlow(const std::vector<WindowStatistic> &statistics,
                                          QWidget *parent = nullptr);

} // namespace tavrolo::training_charts
