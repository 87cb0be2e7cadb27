#pragma once

#include <functional>

namespace tavrolo::chart_core {
class ChartHoverController;
}

namespace tavrolo::charts {

/// How a night's chart hands its hover to the sleep screen, which keeps the night's charts in
/// step: the controller once made, each hover (x in epoch milliseconds), and the chart's end.
struct SleepChartHoverHooks
{
    std::function<void(chart_core::ChartHoverController &controller)> onControllerCreated{};
    std::function<void(double x, double y)> onHover{};
    /// Called before the controller goes.
    std::function<void()> onDispose{};
};

} // namespace tavrolo::charts
