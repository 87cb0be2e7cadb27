#pragma once

#include "core/widget_spec/argb_color.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"
#include "ui_kit/charts/charts_fwd.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::training_charts {

/// The horizontal grid lines of the session charts: the divider colour at opacity 0.2.
[[nodiscard]] widget_spec::ArgbColor hoverChartGridColor();

/// What a hover line chart asks of its owner.
struct HoverLineChartHooks
{
    /// The lines, ranges and titles for the area's size.
    std::function<chart_core::ChartCanvasData(QSizeF size)> buildData;
    std::function<std::optional<chart_core::ChartTooltipData>(std::optional<double> hoveredX)>
        tooltip;
    /// The x under a pointer that is over no spot; none leaves the hover as it is.
    std::function<std::optional<double>(QPointF position, QSizeF size)> fallbackX{};
};

/// A line chart on the chart canvas with its own hover: the pointer snaps to the controller's
/// x values, each line marks its spot there, and the trackball card shows the hooks' tooltip.
class HoverLineChartArea final : public QWidget
{
    Q_OBJECT

public:
    explicit HoverLineChartArea(HoverLineChartHooks hooks, QWidget *parent = nullptr);
    ~HoverLineChartArea() override;

    [[nodiscard]] chart_core::ChartHoverController &hoverController() const { return *m_hover; }

    [[nodiscard]] charts::ChartCanvas *canvas() const { return m_canvas; }

    [[nodiscard]] charts::ChartTrackballOverlay *trackball() const { return m_trackball; }

    /// Where the hover may snap to.
    void setXValues(std::vector<double> xValues);
    /// Builds the data again (after a theme change or new data).
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showLines();
    void connectTouches();

    HoverLineChartHooks m_hooks;
    chart_core::ChartHoverController *m_hover;
    charts::ChartCanvas *m_canvas;
    charts::ChartTrackballOverlay *m_trackball;
    chart_core::ChartCanvasData m_data;
};

} // namespace tavrolo::training_charts
