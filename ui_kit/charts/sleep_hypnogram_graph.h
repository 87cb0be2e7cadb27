#pragma once

#include "ui_kit/chart_core/sleep_chart_data.h"
#include "ui_kit/charts/sleep_chart_hover_hooks.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;

namespace tavrolo::charts {

class MinuteStripChart;

/// A night's stages minute by minute as short bars at the stages' levels, with the stage
/// names on the left, times below and the trackball card of the hovered minute; the hover is
/// handed to the sleep screen through the hooks (the controller on creation, its end when the
/// chart goes). Without points the empty text stands centred.
class SleepHypnogramGraphView final : public QWidget
{
    Q_OBJECT

public:
    explicit SleepHypnogramGraphView(QWidget *parent = nullptr);
    ~SleepHypnogramGraphView() override;

    void setData(std::vector<chart_core::SleepHypnogramDataPoint> points,
                 chart_core::SleepStageLabels labels,
                 const QString &emptyText,
                 SleepChartHoverHooks hooks = {});

    /// None while the empty text is shown.
    [[nodiscard]] MinuteStripChart *chart() const { return m_chart; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void dropChart();

    QLabel *m_empty;
    QPointer<MinuteStripChart> m_chart{};
    SleepChartHoverHooks m_hooks{};
};

} // namespace tavrolo::charts
