#pragma once

#include "screens/planning/ui/template_preview_data.h"
#include "ui_kit/charts/charts_fwd.h"

#include <QWidget>

namespace tavrolo::charts {
class ChartBoxLabelOverlay;
}

namespace tavrolo::planning_ui {

/// Draws a template's preview data on the chart canvas: the stepped target line with its
/// dashed range, the phase and zone bands, the value labels on the line and a trackball whose
/// card names the hovered step and its target.
class TemplatePreviewChart final : public QWidget
{
    Q_OBJECT

public:
    explicit TemplatePreviewChart(TemplateChartData data, QWidget *parent = nullptr);
    ~TemplatePreviewChart() override;

    /// New data moves over the canvas's transition; the hover snaps to the new times.
    void setData(TemplateChartData data);

    [[nodiscard]] const TemplateChartData &data() const { return m_data; }

    [[nodiscard]] chart_core::ChartHoverController &hoverController() const { return *m_hover; }

    [[nodiscard]] charts::ChartCanvas *canvas() const { return m_canvas; }

    [[nodiscard]] charts::ChartTrackballOverlay *trackball() const { return m_trackball; }

    [[nodiscard]] charts::ChartBoxLabelOverlay *labels() const { return m_labels; }

    /// Room above the chart for the value axis's title and below it for the time axis's.
    static constexpr int axisTitleHeight = 18;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild(bool animate);
    void showHover();
    void placeOverlays();
    [[nodiscard]] QRect chartArea() const;

    TemplateChartData m_data;
    chart_core::ChartCanvasData m_canvasData;
    chart_core::ChartHoverController *m_hover;
    charts::ChartCanvas *m_canvas;
    charts::ChartTrackballOverlay *m_trackball;
    charts::ChartBoxLabelOverlay *m_labels;
};

} // namespace tavrolo::planning_ui
