#pragma once

#include "ui_kit/chart_core/chart_inspect_gestures.h"

#include <QTimer>
#include <QWidget>

namespace tavrolo::charts {

/// Lies over a chart with the inspect mode and turns presses into its gestures: a press held for
/// the platform's press-and-hold interval is a long press, a press released where it started a
/// tap, a press that moves a pan.
class ChartInspectGestureLayer final : public QWidget
{
    Q_OBJECT

public:
    ChartInspectGestureLayer(chart_core::ChartInspectController &inspect,
                             chart_core::ChartHoverController &hover,
                             chart_core::ChartInspectGestureHooks hooks,
                             QWidget *parent = nullptr);

    void setPlot(const chart_core::ChartInspectPlot &plot) { m_gestures.setPlot(plot); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    chart_core::ChartInspectGestures m_gestures;
    QTimer m_longPress;
    QPointF m_pressLocal{};
    QPointF m_pressGlobal{};
    bool m_pressed = false;
    bool m_panning = false;
    bool m_longPressed = false;
};

} // namespace tavrolo::charts
