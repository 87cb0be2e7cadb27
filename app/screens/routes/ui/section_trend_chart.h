#pragma once

#include "screens/routes/ui/section_trend_model.h"
#include "ui_kit/charts/charts_fwd.h"

#include <QColor>
#include <QWidget>

class QLabel;

namespace tavrolo::routes {

/// The efforts of a section over their numbers: times on the left axis and, when known, heart
/// rates on the right, two canvas layers sharing one plot and x scale, with a hover line and
/// card that rest on the last touched effort.
class SectionTrendChart final : public QWidget
{
    Q_OBJECT

public:
    SectionTrendChart(std::vector<TrendPoint> durations,
                      std::vector<TrendPoint> heartRates,
                      QColor seriesColor,
                      QWidget *parent = nullptr);
    ~SectionTrendChart() override;

    /// New points keep the hover and refresh its x values.
    void setPoints(std::vector<TrendPoint> durations, std::vector<TrendPoint> heartRates);

    [[nodiscard]] chart_core::ChartHoverController &hoverController() const { return *m_hover; }

    [[nodiscard]] const std::vector<charts::ChartCanvas *> &layers() const { return m_layers; }

    [[nodiscard]] charts::ChartTrackballOverlay *trackball() const { return m_trackball; }

    [[nodiscard]] std::optional<chart_core::ChartTooltipData> tooltipLines() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild(bool animate);
    void syncX();

    std::vector<TrendPoint> m_durations;
    std::vector<TrendPoint> m_heartRates;
    QColor m_color;
    chart_core::ChartHoverController *m_hover;
    std::vector<charts::ChartCanvas *> m_layers;
    charts::ChartTrackballOverlay *m_trackball;
    QLabel *m_axisTitle;
};

} // namespace tavrolo::routes
