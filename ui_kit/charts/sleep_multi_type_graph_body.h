#pragma once

#include "ui_kit/chart_core/sleep_chart_data.h"
#include "ui_kit/charts/charts_fwd.h"
#include "ui_kit/charts/sleep_chart_hover_hooks.h"

#include <QWidget>

#include <vector>

namespace tavrolo::charts {

/// The lines of a night's sample series (heart rate, HRV, breathing, …) over clock time, with
/// the trackball card listing every series' nearest sample at the hovered time. Series without
/// samples are left out; with none left the body takes no room. The hover controller is made
/// with the body and handed to the sleep screen through the hooks.
class SleepMultiTypeGraphBody final : public QWidget
{
    Q_OBJECT

public:
    explicit SleepMultiTypeGraphBody(SleepChartHoverHooks hooks = {}, QWidget *parent = nullptr);
    ~SleepMultiTypeGraphBody() override;

    void setSeries(std::vector<chart_core::SleepSampleSeries> series);

    /// The series with samples.
    [[nodiscard]] const std::vector<chart_core::SleepSampleSeries> &series() const
    {
        return m_series;
    }

    [[nodiscard]] chart_core::ChartHoverController &hoverController() const { return *m_hover; }

    [[nodiscard]] ChartCanvas &canvas() const { return *m_canvas; }

    [[nodiscard]] ChartTrackballOverlay &trackball() const { return *m_trackball; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void repaintLines();

    SleepChartHoverHooks m_hooks;
    chart_core::ChartHoverController *m_hover;
    ChartCanvas *m_canvas;
    ChartTrackballOverlay *m_trackball;
    std::vector<chart_core::SleepSampleSeries> m_series{};
    chart_core::SleepSampleChart m_chart{};
};

} // namespace tavrolo::charts
