#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/charts/multi_value_chart_inputs.h"
#include "screens/training/charts/single_chart_model.h"
#include "ui_kit/charts/charts_fwd.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace tavrolo::training_providers {
class TrainingChartsSyncService;
}

namespace tavrolo::training_charts {

class GraphSettingsNotifier;
class SessionDetailsSource;

/// All visible variables of a session over one time axis: one chart layer per axis side in
/// use, the bands and threshold lines of its variables behind and over the lines, and the
/// hover line with its card on top. A hover repaints only that top layer.
class TrainingMultiValueSingleGraph final : public QWidget
{
    Q_OBJECT

public:
    /// The settings must outlive the chart or be destroyed with it.
    TrainingMultiValueSingleGraph(MultiValueChartInputs inputs,
                                  GraphSettingsNotifier &settings,
                                  runtime::ServiceRegistry &registry,
                                  QWidget *parent = nullptr);
    ~TrainingMultiValueSingleGraph() override;

    [[nodiscard]] chart_core::ChartHoverController &hoverController() { return *m_hover; }

    /// The chart layers, bottom first; empty while nothing is drawn.
    [[nodiscard]] std::vector<charts::ChartCanvas *> layers() const;

    [[nodiscard]] charts::ChartTrackballOverlay *trackball() const { return m_trackball; }

    /// The series drawn, both sides, in order.
    [[nodiscard]] const std::vector<SeriesConfig> &seriesConfigs() const { return m_configs; }

    [[nodiscard]] QSize sizeHint() const override { return {640, 280}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void rebuild();
    void layOut();
    [[nodiscard]] LayerInputs layerInputs(const LayerPlan &plan, double minX, double maxX);
    [[nodiscard]] std::optional<BandSet> layerBands(const LayerPlan &plan) const;
    [[nodiscard]] std::vector<chart_core::ChartHorizontalLine> layerLines(const LayerPlan &plan);
    void connectTouch(charts::ChartCanvas &canvas, const chart_core::ChartCanvasData &data);
    void reportTouch(double x, double y);
    [[nodiscard]] bool syncsHover() const;

    MultiValueChartInputs m_inputs;
    QPointer<GraphSettingsNotifier> m_settings;
    runtime::ServiceRegistry &m_registry;
    chart_core::ChartHoverController *m_hover = nullptr;
    std::vector<SeriesConfig> m_configs;
    std::vector<charts::ChartCanvas *> m_layers;
    charts::ChartTrackballOverlay *m_trackball = nullptr;
    QLabel *m_emptyLabel = nullptr;
};

} // namespace tavrolo::training_charts
