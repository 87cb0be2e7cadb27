#pragma once

#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::chart_core {
class ChartHoverController;
struct ChartCanvasFrame;
} // namespace tavrolo::chart_core

namespace tavrolo::charts {

/// Where the plot sits in the overlay: the x values at its edges and the axis areas beside it.
struct ChartTrackballFrame
{
    double minX = 0.0;
    double maxX = 0.0;
    double leftInset = 0.0;
    double rightInset = 0.0;
    double bottomInset = 0.0;
};

/// The frame of an overlay of `overlay` size over a canvas laid out as `canvas`: the canvas's
/// x range and the room beside its plot.
[[nodiscard]] ChartTrackballFrame trackballFrameOf(const QSize &overlay,
                                                   const chart_core::ChartCanvasFrame &canvas);

/// The hover of a chart drawn over it: a line at the hovered x and beside it the tooltip card.
/// Laid over the chart at its full size, it lets every pointer event through and repaints on
/// each change of the hover controller (which must outlive it).
class ChartTrackballOverlay final : public QWidget
{
    Q_OBJECT

public:
    using TooltipBuilder = std::function<std::optional<chart_core::ChartTooltipData>()>;

    ChartTrackballOverlay(chart_core::ChartHoverController &controller, QWidget *parent = nullptr);

    void setFrame(const ChartTrackballFrame &frame);
    /// Fixed content; a builder wins over it.
    void setTooltip(std::optional<chart_core::ChartTooltipData> tooltip);
    /// Asked for the content at every repaint.
    void setTooltipBuilder(TooltipBuilder builder);

    /// The line's x, none when no line is drawn.
    [[nodiscard]] std::optional<double> lineX() const;
    /// The card's box, none when no card is drawn.
    [[nodiscard]] std::optional<QRectF> cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] std::optional<chart_core::ChartTooltipData> content() const;
    [[nodiscard]] QRectF cardRectAt(double lineX, const chart_core::ChartTooltipData &shown) const;

    chart_core::ChartHoverController &m_controller;
    ChartTrackballFrame m_frame{};
    std::optional<chart_core::ChartTooltipData> m_tooltip{};
    TooltipBuilder m_builder{};
};

} // namespace tavrolo::charts
