#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/multidata/graph_card_actions.h"
#include "screens/common_components/graph/multidata/graph_card_list.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QVBoxLayout;

namespace tavrolo::charts {
class GraphEmptyState;
class MultiTypeGraphWidget;
} // namespace tavrolo::charts

namespace tavrolo::kit {
class SurfaceOutcome;
class WrapRow;
} // namespace tavrolo::kit

namespace tavrolo::graph {

class DataGraphWithControlButtonsMobile;
class GraphVariableList;
class GraphWithControlButtonsController;

/// The interactive graph card of the metrics page: the chart options, the actions (add to
/// dashboard, correlations, full screen, graph filters, back to the page's range, more), the
/// graph's filter chips, the chart and its collapsible metrics list. It keeps nothing but its
/// controller: every change goes to the owner, which builds it again through setInputs. In a
/// window narrower than 850 logical pixels it shows its narrow form instead, with the same
/// inputs, controller and callbacks.
class DataGraphWithControlButtons final : public QWidget
{
    Q_OBJECT

public:
    DataGraphWithControlButtons(std::shared_ptr<GraphWithControlButtonsController> controller,
                                GraphCardInputs inputs,
                                GraphCardCallbacks callbacks,
                                runtime::ServiceRegistry &registry,
                                QWidget *parent = nullptr);
    ~DataGraphWithControlButtons() override;

    /// The owner's new inputs after it stored a change.
    void setInputs(GraphCardInputs inputs);

    [[nodiscard]] GraphCardActions &actions() { return m_actions; }

    /// The control with the object name within the card (options, actions, chips, header).
    template<typename T>
    [[nodiscard]] T *control(const QString &name) const
    {
        return findChild<T *>(name);
    }

    [[nodiscard]] charts::MultiTypeGraphWidget *chart() const { return m_chart; }

    [[nodiscard]] charts::GraphEmptyState *emptyState() const { return m_empty; }

    /// The metrics list while expanded, else null.
    [[nodiscard]] GraphVariableList *variableList() const;

    void showMoreMenu();
    /// Asks before removing; only a confirmed removal reaches the owner.
    QCoro::Task<void> confirmRemoveGraph();
    void showFullScreenGraph();
    void toggleFilterPopover();

    /// The open filter popover, else null.
    [[nodiscard]] QWidget *filterPopover() const;

    /// The narrow form while the window is narrow, else null.
    [[nodiscard]] DataGraphWithControlButtonsMobile *mobileForm() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void syncForm();
    void sync();
    void rebuildOptionsRow();
    void rebuildActionsRow();
    void rebuildChips();
    void rebuildMetricsHeader();
    void syncChart();
    [[nodiscard]] QWidget *makeChartOrEmpty(QWidget *parent) const;
    [[nodiscard]] QWidget *makeFilterPopover();

    std::shared_ptr<GraphWithControlButtonsController> m_controller;
    std::shared_ptr<runtime::WorkerPool> m_pool;
    GraphCardActions m_actions;
    runtime::ServiceRegistry &m_registry;
    CardVariableListSlot m_list;
    QVBoxLayout *m_body;
    QWidget *m_wideCard = nullptr;
    DataGraphWithControlButtonsMobile *m_mobile = nullptr;
    QWidget *m_optionsRow = nullptr;
    QWidget *m_actionsRow = nullptr;
    QWidget *m_chips = nullptr;
    QWidget *m_chartArea;
    charts::MultiTypeGraphWidget *m_chart;
    charts::GraphEmptyState *m_empty;
    QWidget *m_metricsHeader = nullptr;
    QPointer<QWidget> m_popover;
    std::shared_ptr<kit::SurfaceOutcome> m_popoverOutcome;
    bool m_builtCorrelations = false;
};

} // namespace tavrolo::graph
