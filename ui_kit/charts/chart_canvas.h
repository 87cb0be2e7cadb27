#pragma once

#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_canvas_geometry.h"

#include <QFont>
#include <QImage>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace tavrolo::charts {

using ChartCanvasCallback = std::function<void(const chart_core::ChartTouchEvent &,
                                               const chart_core::ChartTouchResponse &)>;

/// The painted chart every chart of the product draws with: a line layer with fills or a bar
/// layer, tick labels on the sides, a subtle grid, 150 ms linear changes between data, and one
/// callback for hover, exit, taps, pans, long and secondary presses.
class ChartCanvas final : public QWidget
{
    Q_OBJECT

public:
    /// A spot is touched when its x lies this close to the pointer, in pixels.
    static constexpr double touchSpotThreshold = 10.0;
    /// A rod is touched within this margin around it, in pixels.
    static constexpr double touchRodMargin = 4.0;
    static constexpr int transitionMs = 150;
    static constexpr int longPressMs = 500;

    explicit ChartCanvas(QWidget *parent = nullptr);

    /// The font of the tick labels in the current theme, for measuring them.
    [[nodiscard]] static QFont labelFont();

    /// Moves from the data shown to the new data over the transition.
    void setData(chart_core::ChartCanvasData data);
    /// Shows the data at once, ending a transition on the way.
    void showData(chart_core::ChartCanvasData data);

    [[nodiscard]] const chart_core::ChartCanvasData &data() const { return m_target; }

    void setTouchCallback(ChartCanvasCallback callback) { m_callback = std::move(callback); }

    /// The plot and ranges of the data as they are drawn now.
    [[nodiscard]] chart_core::ChartCanvasFrame frame() const;
    /// What lies under a position in the widget.
    [[nodiscard]] chart_core::ChartTouchResponse hitTest(QPointF position) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void report(chart_core::ChartTouchEventKind kind, QPointF position);
    /// Drops the painted cache and repaints.
    void redraw();
    /// The data drawn now: the transition's step while it runs, else the target.
    [[nodiscard]] const chart_core::ChartCanvasData &shown() const;
    /// The shown titles with room for their widest y labels at this size.
    [[nodiscard]] chart_core::ChartAxisTitles fittedTitles() const;

    chart_core::ChartCanvasData m_from;
    chart_core::ChartCanvasData m_target;
    chart_core::ChartCanvasData m_shown;
    QVariantAnimation m_transition;
    QTimer m_longPress;
    QPointF m_pressPosition;
    bool m_pressed = false;
    bool m_panning = false;
    ChartCanvasCallback m_callback;
    /// The chart as last painted; empty when the data, size or theme changed since.
    QImage m_cache;
};

} // namespace tavrolo::charts
