#pragma once

#include <QPointF>

#include <functional>
#include <optional>

namespace tavrolo::chart_core {

class ChartHoverController;
class ChartInspectController;

/// The plot of a chart as the inspect gestures map positions on it.
struct ChartInspectPlot
{
    double width = 0.0;
    double minX = 0.0;
    double maxX = 0.0;
    double leftInset = 0.0;
    double rightInset = 0.0;

    /// The chart x under a local x, clamped to the plot; none when the x range is empty.
    [[nodiscard]] std::optional<double> domainXFromLocal(double localX) const;
    /// Two chart x values fall in one slot when they differ by at most a millionth of the range.
    [[nodiscard]] bool isSameSlot(double a, double b) const;
};

/// What the inspect gestures drive besides the two controllers (both must outlive them).
struct ChartInspectGestureHooks
{
    /// The nearest chart x to an x; none keeps the x.
    std::function<std::optional<double>(double)> snapX{};
    /// Told every x the gestures apply.
    std::function<void(double)> onX{};
    /// Opens the chart's context menu at a global position; none opens no menu.
    std::function<void(QPointF globalPosition)> openMenu{};
    /// The light impact before a menu and the selection click after a tap; no-ops by default.
    std::function<void()> impact{};
    std::function<void()> selectionClick{};
};

/// The touch gestures of the inspect mode: a long press or a tap activates it and highlights the
/// x under the finger, a pan scrubs while active, a second tap on the highlighted slot and a long
/// press over a highlight open the context menu.
class ChartInspectGestures final
{
public:
    ChartInspectGestures(ChartInspectController &inspect,
                         ChartHoverController &hover,
                         ChartInspectGestureHooks hooks);

    void setPlot(const ChartInspectPlot &plot) { m_plot = plot; }

    void tapDown(QPointF local, QPointF global);
    void tap();
    void longPressStart(QPointF local, QPointF global);
    /// Pan start and update alike; ignored unless active.
    void pan(QPointF local);

private:
    double applyX(double x);

    ChartInspectController &m_inspect;
    ChartHoverController &m_hover;
    ChartInspectGestureHooks m_hooks;
    ChartInspectPlot m_plot{};
    std::optional<QPointF> m_tapLocal{};
    std::optional<QPointF> m_tapGlobal{};
};

} // namespace tavrolo::chart_core
