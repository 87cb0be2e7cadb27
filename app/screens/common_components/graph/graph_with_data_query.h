#pragma once

#ifndef Q_MOC_RUN
#include "runtime/service_registry.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"
#include "ui_kit/chart_core/graph_configuration.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"
#endif

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;

namespace tavrolo::chart_core {
class ChartHoverController;
} // namespace tavrolo::chart_core

namespace tavrolo::charts {
class MultiTypeGraphWidget;
}

namespace tavrolo::graph {

class GraphWidgetStateNotifier;
class MobileGraphStatsFrame;

/// The chart is built afresh when this changes, else only updated: the configuration's id,
/// the y-axis start, the legend, the period comparison and its fill, the difference series and
/// the correlations.
[[nodiscard]] QString graphChartIdentityKey(const chart_core::GraphConfiguration &config);

/// What the graph card's view shows, by precedence: loading, error, data, empty.
enum class GraphViewState { Loading, Error, Chart, Empty };

[[nodiscard]] GraphViewState graphViewState(bool isLoading, bool hasError, bool hasData);

/// The side of the empty state's picture: 40 % of the height, kept within 40..80.
[[nodiscard]] double graphEmptyPictureSide(double availableHeight);

/// What a graph card's view is given besides its state: the card's title and the chart's
/// interaction hooks, handed to the chart as they are.
struct GraphWithDataQueryInputs
{
    /// The tag of the controller the view observes when it is given no adapter.
    QString widgetId;
    /// None shows no title (the widget hides its header).
    std::optional<QString> title{};
    std::function<void()> onChartTouchDown{};
    std::function<void()> onChartTouchUp{};
    /// Called with each chart the view builds; the controller lives as long as that chart.
    std::function<void(chart_core::ChartHoverController &)> onHoverControllerCreated{};
    std::function<void(double x, double y)> onHover{};
    /// The card's inspect mode; it outlives the view.
    QPointer<chart_core::ChartInspectController> inspectController{};
    bool useMobileInspect = false;
    /// Shown as "Edit widget" in the empty state when given.
    std::function<void()> onEditWidget{};
};

/// The view of a dashboard graph card over its adapter: a spinner, the error, the chart with
/// the statistics table, or the empty state with an optional edit button. Without an adapter
/// it follows the graph controller registered under the widget id, else shows that the state
/// is unavailable.
class GraphWithDataQuery final : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto unavailableText = "Graph state unavailable.";

    /// The adapter, when given, outlives the view.
    GraphWithDataQuery(GraphWithDataQueryInputs inputs,
                       GraphWidgetStateNotifier *adapter,
                       runtime::ServiceRegistry &registry,
                       QWidget *parent = nullptr);
    ~GraphWithDataQuery() override;

    /// "No data for this period. …" in the active language.
    [[nodiscard]] static QString emptyText();

    /// What the empty state, and a chart without any point, say from now on, in place of
    /// emptyText() and the chart's own message; none puts those back.
    void setEmptyText(const std::optional<QString> &text);

    /// Whether the view shows that there is nothing to chart: the empty state, or a chart
    /// whose series hold no point.
    [[nodiscard]] bool showsNoData() const;

    [[nodiscard]] GraphViewState state() const { return m_state; }

    /// The text of the shown error or empty state; empty while loading or charting.
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] charts::MultiTypeGraphWidget *chart() const { return m_chart; }

    [[nodiscard]] MobileGraphStatsFrame *statsFrame() const { return m_frame; }

    /// How many times the chart was built afresh.
    [[nodiscard]] int chartBuilds() const { return m_chartBuilds; }

signals:
    /// The view has followed its adapter (its state() may be another one).
    void synced();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void syncChart();
    void buildChart();

    GraphWithDataQueryInputs m_inputs;
    /// The services the chart's menu reads; outlives the view.
    runtime::ServiceRegistry *m_registry;
    /// Made over a registered controller when no adapter is given.
    std::unique_ptr<GraphWidgetStateNotifier> m_ownAdapter;
    QPointer<GraphWidgetStateNotifier> m_adapter;
    QStackedLayout *m_pages;
    QLabel *m_errorText;
    QLabel *m_emptyText;
    QWidget *m_emptyPicture;
    QWidget *m_chartPage;
    MobileGraphStatsFrame *m_frame = nullptr;
    charts::MultiTypeGraphWidget *m_chart = nullptr;
    QString m_identityKey;
    GraphViewState m_state = GraphViewState::Loading;
    std::optional<QString> m_emptyTextInstead;
    int m_chartBuilds = 0;
};

} // namespace tavrolo::graph
