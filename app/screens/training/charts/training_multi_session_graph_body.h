#pragma once

#include "screens/training/charts/multi_session_fl_series.h"
#include "ui_kit/charts/charts_fwd.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace tavrolo::training_charts {

class ChipLegend;
class TrainingMultiSessionGraphProvider;

/// What the workbench hears of the hover: the session and sample instant under it, and its end.
struct MultiSessionHoverHooks
{
    std::function<void(const QString &sessionId, const common::DateTime &time)> onHover{};
    std::function<void()> onHoverEnd{};
};

/// One chart of the multi-session graph: its series on a left and, when used, a right axis,
/// a legend below and its own hover line and tooltip.
class TrainingMultiSessionGraphBody final : public QWidget
{
    Q_OBJECT

public:
    /// Draws `seriesOverride` when given, else the provider's one-chart series.
    TrainingMultiSessionGraphBody(
        const TrainingMultiSessionGraphProvider &provider,
        std::optional<std::vector<TrainingMultiSessionFlSeries>> seriesOverride,
        QWidget *parent = nullptr);
    ~TrainingMultiSessionGraphBody() override;

    [[nodiscard]] const std::vector<TrainingMultiSessionFlSeries> &series() const;

    [[nodiscard]] chart_core::ChartHoverController &hoverController() const { return *m_hover; }

    [[nodiscard]] const std::vector<charts::ChartCanvas *> &layers() const { return m_layers; }

    void setHoverHooks(MultiSessionHoverHooks hooks) { m_hooks = std::move(hooks); }

    /// Moves the hover line to the instant (from elsewhere, such as the map); reports nothing.
    void showTime(const common::DateTime &time);

    /// Takes new series (the widget was updated) and lays the chart out again.
    void setSeriesOverride(std::optional<std::vector<TrainingMultiSessionFlSeries>> series);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void rebuild();
    void layOut(bool animate);
    void reportHover();

    const TrainingMultiSessionGraphProvider &m_provider;
    std::optional<std::vector<TrainingMultiSessionFlSeries>> m_override;
    MultiSessionHoverHooks m_hooks;
    bool m_applyingTime = false;
    chart_core::ChartHoverController *m_hover;
    QLabel *m_noData;
    QWidget *m_chartArea;
    ChipLegend *m_legend = nullptr;
    std::vector<charts::ChartCanvas *> m_layers;
    charts::ChartTrackballOverlay *m_trackball;
};

} // namespace tavrolo::training_charts
