#pragma once

#include "screens/home/dashboard_widget/session_samples_series.h"
#include "ui_kit/chart_core/chart_canvas_data.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace tavrolo::charts {
class ChartCanvas;
}

namespace tavrolo::home {

/// The line chart's data of one variable: a 1.5-px line per session with points, dashed mean
/// lines when asked, left labels on rounded value steps and bottom clock labels from 70 px up.
/// None when no session has points of the variable.
[[nodiscard]] std::optional<chart_core::ChartCanvasData>
sessionSamplesChartData(const std::vector<SessionSamplesSeries> &series,
                        const QString &variable,
                        bool showAverages,
                        QSizeF chartSize,
                        QColor primary,
                        QColor onSurface);

/// One variable of the sessions on the shared line chart, with its title when given and a
/// tooltip of the lines near the pointer.
class SessionSamplesChart final : public QWidget
{
    Q_OBJECT

public:
    SessionSamplesChart(std::vector<SessionSamplesSeries> series,
                        QString variable,
                        bool showAverages,
                        std::optional<QString> title,
                        QWidget *parent = nullptr);

    [[nodiscard]] charts::ChartCanvas *canvas() const { return m_canvas; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();
    void showTooltip(const chart_core::ChartTouchEvent &event,
                     const chart_core::ChartTouchResponse &response);

    std::vector<SessionSamplesSeries> m_series;
    QString m_variable;
    bool m_showAverages;
    charts::ChartCanvas *m_canvas;
    QLabel *m_tooltip;
};

} // namespace tavrolo::home
