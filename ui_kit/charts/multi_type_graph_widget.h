#pragma once

#include "ui_kit/chart_core/chart_frame_layout.h"
#include "ui_kit/charts/basic_graph_widget.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace tavrolo::charts {

class GraphEmptyState;
class GraphFloatingTitle;
class InlineGraphLegend;
class RichLegendWidget;

/// The one widget through which screens show a configured chart: the chart with as much
/// chrome as its height allows (a floating title, a one-line legend or the rich legend with
/// statistics), or a friendly empty state when no series has rows. The density and placement
/// are decided at each resize and preparation; a hover change only moves the chart, its card
/// and the title's opacity.
class MultiTypeGraphWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit MultiTypeGraphWidget(QWidget *parent = nullptr);
    ~MultiTypeGraphWidget() override;

    void setData(chart_core::GraphConfiguration configuration,
                 std::vector<chart_core::TavroloVariableWithData> series,
                 std::optional<common::DateTime> startDate = std::nullopt,
                 std::optional<common::DateTime> endDate = std::nullopt);
    /// Empty shows no title.
    void setTitle(const QString &title);
    void setAnimate(bool animate);
    void setCallbacks(BasicGraphCallbacks callbacks);
    void setFeatures(BasicGraphFeatures features);
    void setCorrelationData(std::optional<chart_core::CorrelationDisplayData> data);
    void setThemeHooks(BasicGraphThemeHooks hooks);
    /// The pool must outlive the widget.
    void setWorkerPool(runtime::WorkerPool *pool);
    /// Whether the dashboard card that holds the chart is hovered (the title is solid then).
    void setCardHovered(bool hovered);

    /// Lives as long as the widget, from its construction on.
    [[nodiscard]] chart_core::ChartHoverController &hoverController() const;

    [[nodiscard]] BasicGraphWidget &chart() const { return *m_chart; }

    [[nodiscard]] GraphFloatingTitle &floatingTitle() const { return *m_title; }

    [[nodiscard]] RichLegendWidget &richLegend() const { return *m_rich; }

    /// The one-line legend below the chart.
    [[nodiscard]] InlineGraphLegend &inlineLegend() const { return *m_inline; }

    [[nodiscard]] GraphEmptyState &emptyState() const { return *m_empty; }

    /// The empty state's message while it is shown, else none.
    [[nodiscard]] std::optional<QString> emptyMessage() const;

    /// The frame's decision at the current height.
    [[nodiscard]] const chart_core::ChartFramePlan &framePlan() const { return m_plan; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    /// Places the legend the plan asks for; returns the height left for the chart above it.
    [[nodiscard]] double placeLegends(double height);
    void placeTitle();

    BasicGraphWidget *m_chart;
    GraphFloatingTitle *m_title;
    InlineGraphLegend *m_inline;
    RichLegendWidget *m_rich;
    GraphEmptyState *m_empty;
    chart_core::GraphConfiguration m_configuration{};
    bool m_hasData = false;
    bool m_hasSeries = false;
    QString m_titleText{};
    chart_core::ChartFramePlan m_plan{};
    // The chart's preparation counts up at each new one; each legend keeps the count (and the
    // rich one its row limit) it was last given, so a resize places them without building
    // their entries again from every series' rows.
    quint64 m_preparation = 0;
    quint64 m_inlineShows = ~quint64{0};
    quint64 m_averageShows = ~quint64{0};
    quint64 m_richShows = ~quint64{0};
    std::optional<int> m_richRows{};
    widget_spec::GraphLegendStyle m_richStyle{};
};

} // namespace tavrolo::charts
