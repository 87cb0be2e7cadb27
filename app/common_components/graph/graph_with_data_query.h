#pragma once

#ifndef Q_MOC_RUN
#include "tavrolo_ui_library/chart_core/graph_configuration.h"
#include "tavrolo_ui_library/widget_spec/tavrolo_variable_with_data.h"
#endif

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;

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

/// The view of a dashboard graph card over its adapter: a spinner, the error, the chart with
/// the statistics table, or the empty state with an optional edit button.
class GraphWithDataQuery final : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto emptyText =
        "No data for this period. Try a different date range or edit the widget.";
    static constexpr auto unavailableText = "Graph state unavailable.";

    /// Without an adapter the view shows that the state is unavailable.
    GraphWithDataQuery(GraphWidgetStateNotifier *adapter,
                       QString title,
                       std::function<void()> onEditWidget = {},
                       QWidget *parent = nullptr);

    [[nodiscard]] GraphViewState state() const { return m_state; }

    /// The text of the shown error or empty state; empty while loading or charting.
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] charts::MultiTypeGraphWidget *chart() const { return m_chart; }

    /// How many times the chart was built afresh.
    [[nodiscard]] int chartBuilds() const { return m_chartBuilds; }

private:
    void sync();
    void syncChart();

    QPointer<GraphWidgetStateNotifier> m_adapter;
    QString m_title;
    QStackedLayout *m_pages;
    QLabel *m_errorText;
    QLabel *m_emptyText;
    QWidget *m_chartPage;
    MobileGraphStatsFrame *m_frame = nullptr;
    charts::MultiTypeGraphWidget *m_chart = nullptr;
    QString m_identityKey;
    GraphViewState m_state = GraphViewState::Loading;
    int m_chartBuilds = 0;
};

} // namespace tavrolo::graph
