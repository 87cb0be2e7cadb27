#pragma once

#include "screens/common_components/graph/simple_graph/simple_graph_chart.h"
#include "ui_kit/charts/charts_fwd.h"

#include <QFont>
#include <QHash>
#include <QWidget>

class QLabel;

namespace tavrolo::graph {

struct SimpleGraphInputs
{
    SimpleGraphData data{};
    double height = 300.0;
    QString title{};
    SimpleGraphXFormatter xLabelFormatter{};
    SimpleGraphType graphType = SimpleGraphType::Bar;
};

/// A series as a small bar or line chart with axis labels and a hover card, on the product's
/// chart canvas with its own hover controller.
class SimpleGraphFl final : public QWidget
{
    Q_OBJECT

public:
    explicit SimpleGraphFl(SimpleGraphInputs inputs, QWidget *parent = nullptr);
    ~SimpleGraphFl() override;

    [[nodiscard]] chart_core::ChartHoverController &hoverController() const { return *m_hover; }

    [[nodiscard]] charts::ChartCanvas *canvas() const { return m_canvas; }

    [[nodiscard]] charts::ChartTrackballOverlay *trackball() const { return m_trackball; }

    [[nodiscard]] std::optional<chart_core::ChartTooltipData> tooltipLines() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout(bool animate);
    void connectTouches();

    SimpleGraphInputs m_inputs;
    std::optional<SimpleGraphScale> m_scale;
    /// The axis labels' widths by text: each resize lays the chart out again over the same
    /// labels, and a label's measure is its shaping.
    QHash<QString, double> m_labelWidths;
    QFont m_labelWidthsFont;
    chart_core::ChartHoverController *m_hover;
    QWidget *m_chartArea = nullptr;
    charts::ChartCanvas *m_canvas = nullptr;
    charts::ChartTrackballOverlay *m_trackball = nullptr;
};

/// A box of the height with a centred message.
[[nodiscard]] QWidget *makeSimpleGraphMessage(const QString &text, double height);

} // namespace tavrolo::graph
