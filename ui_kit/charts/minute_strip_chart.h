#pragma once

#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"
#include "ui_kit/charts/charts_fwd.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::charts {

/// What a strip of one bar per minute draws and does.
struct MinuteStripContent
{
    /// Each bar's minute in epoch milliseconds, one minute apart: the hover's unit.
    std::vector<double> times{};
    /// The bars (x = index) and labels at a width.
    std::function<chart_core::ChartCanvasData(double width)> canvasData{};
    /// The card of the bar nearest to the hover, none without one.
    std::function<std::optional<chart_core::ChartTooltipData>(std::optional<int> index)> tooltip{};
    /// Called after the hover moved to a touched bar.
    std::function<void(int index)> onTouched{};
    /// The pointer leaving, a tap ending or a pan ending hides the hover.
    bool hideOnRelease = true;
};

/// A chart of one short bar per minute (a night's stages, a day's activity classes) with the
/// trackball line and card at the hovered minute. The hover is kept in epoch milliseconds and
/// the trackball's range reaches half a minute beyond the first and last bars, so the line
/// stands on the hovered bar.
class MinuteStripChart final : public QWidget
{
    Q_OBJECT

public:
    explicit MinuteStripChart(MinuteStripContent content, QWidget *parent = nullptr);

    [[nodiscard]] chart_core::ChartHoverController &hoverController() const { return *m_hover; }

    [[nodiscard]] ChartCanvas &canvas() const { return *m_canvas; }

    [[nodiscard]] ChartTrackballOverlay &trackball() const { return *m_trackball; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onTouch(int kind, std::optional<int> touchedGroup);

    MinuteStripContent m_content;
    chart_core::ChartHoverController *m_hover;
    ChartCanvas *m_canvas;
    ChartTrackballOverlay *m_trackball;
};

} // namespace tavrolo::charts
