#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/charts/multi_value_chart_inputs.h"
#include "screens/training/charts/plot_bands.h"
#include "screens/training/charts/single_chart_model.h"
#include "ui_kit/charts/charts_fwd.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace tavrolo::training_charts {

class GraphSettingsNotifier;

/// One row of the stacked charts: a header with the variable's dot and name, its line against
/// a left axis with its zone bands, the shared plot bands and its threshold lines, and its own
/// hover line and card, shared on the hover bus under its own id.
class MetricChartRow final : public QWidget
{
    Q_OBJECT

public:
    /// The inputs, settings and registry must outlive the row.
    MetricChartRow(QString variable,
                   std::shared_ptr<const MultiValueChartInputs> inputs,
                   GraphSettingsNotifier &settings,
                   runtime::ServiceRegistry &registry,
                   QWidget *parent = nullptr);
    ~MetricChartRow() override;

    [[nodiscard]] const QString &variable() const { return m_variable; }

    [[nodiscard]] const std::optional<QString> &chartId() const { return m_chartId; }

    [[nodiscard]] chart_core::ChartHoverController &hoverController() { return *m_hover; }

    /// None while the variable has no value (the row shows its key instead).
    [[nodiscard]] charts::ChartCanvas *canvas() const { return m_canvas; }

    [[nodiscard]] charts::ChartTrackballOverlay *trackball() const { return m_trackball; }

    /// Redraws the row with new plot bands and the settings' current bands and lines.
    void refresh(const std::optional<BandSet> &plotBands);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void layOut();
    void reportTouch(double x, double y);
    [[nodiscard]] bool syncsHover() const;
    [[nodiscard]] QRect chartRect() const;

    QString m_variable;
    std::shared_ptr<const MultiValueChartInputs> m_inputs;
    QPointer<GraphSettingsNotifier> m_settings;
    runtime::ServiceRegistry &m_registry;
    std::optional<QString> m_chartId;
    std::vector<SeriesConfig> m_series;
    std::optional<BandSet> m_plotBands;
    chart_core::ChartHoverController *m_hover;
    charts::ChartCanvas *m_canvas = nullptr;
    charts::ChartTrackballOverlay *m_trackball = nullptr;
    QLabel *m_emptyLabel = nullptr;
    /// Asked while hidden: laid out when shown, at its size then.
    bool m_layOutPending = false;
};

} // namespace tavrolo::training_charts
