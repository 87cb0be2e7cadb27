#pragma once

#include "runtime/runtime_fwd.h"
#include "ui_kit/charts/sleep_chart_hover_hooks.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace tavrolo::chart_core {
class ChartHoverController;
}

namespace tavrolo::sleep_ui {

/// The charts of a night; each is known to the hover bus by its prefix and the night's id.
enum class SleepChartKind { Hypnogram, HeartRate, Hrv, Breathing };

/// "sleep_hypnogram", "hr_chart", "hrv_chart" or "breathing_chart" followed by the night's id.
[[nodiscard]] QString sleepChartId(SleepChartKind kind, const QString &nightId);

/// Links the charts of a night through the registered chart hover bus on the date-time axis:
/// the chart under the pointer is the active one, and its hovers show the same instant on the
/// others. Holds nothing of its own, so the charts of every night share one. Does nothing while
/// no bus is registered.
class SleepChartsController final : public std::enable_shared_from_this<SleepChartsController>
{
public:
    explicit SleepChartsController(runtime::ServiceRegistry &registry);

    /// The pointer entered the chart.
    void handleChartTouchDown(const QString &chartId);
    /// The pointer left the chart.
    void handleChartTouchUp(const QString &chartId);
    /// Subscribes the chart's hover controller, replacing an earlier one of the id.
    void addChartHoverController(const QString &chartId,
                                 chart_core::ChartHoverController &controller);
    /// The chart was hovered at x (epoch milliseconds) and y.
    void handleChartHover(const QString &chartId, double x, double y);
    /// Ends the chart's subscription.
    void removeChart(const QString &chartId);

    /// The three hooks a chart view of the id is handed; they keep this controller alive.
    [[nodiscard]] charts::SleepChartHoverHooks hoverHooks(const QString &chartId);

    /// Calls handleChartTouchDown when the pointer enters the widget and handleChartTouchUp
    /// when it leaves, for as long as the widget lives.
    void watchPointer(QWidget *region, const QString &chartId);

private:
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::sleep_ui
