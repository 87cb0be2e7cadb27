#pragma once

#include "features/training/charts/chart_rows.h"
#include "features/training/charts/multi_value_graph_x_range.h"
#include "features/training/charts/single_chart_model.h"
#include "features/training/model/training_session.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::chart_core {
class ChartHoverController;
}

namespace tavrolo::charts {
class ChartCanvas;
class ChartTrackballOverlay;
} // namespace tavrolo::charts

namespace tavrolo::training_providers {
class TrainingChartsSyncService;
}

namespace tavrolo::training_charts {

class GraphSettingsNotifier;
class SessionDetailsSource;

/// What one single multi-value chart shows; fixed for the chart's lifetime.
struct SingleGraphInputs
{
    std::shared_ptr<const ChartRows> rows{};
    /// The first row's time: the zero of every elapsed text.
    common::DateTime startTime{};
    training::TrainingSession session;
    std::vector<ArgbColor> lapColors{};
    QStringList visibleVariables{};
    /// Left where a variable has no entry.
    QHash<QString, YAxisSide> variableAxisSides{};
    std::optional<common::DateTime> selectionStart{};
    std::optional<common::DateTime> selectionEnd{};
    std::optional<common::DateTime> trimStart{};
    std::optional<common::DateTime> trimEnd{};
    std::function<void(const common::DateTime &)> onCurrentTimeChanged{};
    std::shared_ptr<const SessionDetailsSource> details{};
    /// The graph's zoom; the points' span when none.
    std::shared_ptr<const MultiValueGraphXRange> xRange{};
    bool isMobile = false;
    std::shared_ptr<training_providers::TrainingChartsSyncService> chartsSyncService{};
    /// The chart's id on the hover bus; hovers are shared only with a sync service and an id.
    std::optional<QString> syncChartId{};
};

/// All visible variables of a session over one time axis: one chart layer per axis side in
/// use, the bands and threshold lines of its variables behind and over the lines, and the
/// hover line with its card on top. A hover repaints only that top layer.
class TrainingMultiValueSingleGraph final : public QWidget
{
    Q_OBJECT

public:
    /// The settings must outlive the chart or be destroyed with it.
    TrainingMultiValueSingleGraph(SingleGraphInputs inputs,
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

    SingleGraphInputs m_inputs;
    QPointer<GraphSettingsNotifier> m_settings;
    runtime::ServiceRegistry &m_registry;
    chart_core::ChartHoverController *m_hover = nullptr;
    std::vector<SeriesConfig> m_configs;
    std::vector<charts::ChartCanvas *> m_layers;
    charts::ChartTrackballOverlay *m_trackball = nullptr;
    QLabel *m_emptyLabel = nullptr;
};

} // namespace tavrolo::training_charts
