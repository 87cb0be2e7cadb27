#pragma once

#ifndef Q_MOC_RUN
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/service_registry.h"
#endif

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::chart_core {
class ChartHoverController;
class ChartInspectController;
} // namespace tavrolo::chart_core

namespace tavrolo::training_providers {
class ChartHoverBus;
}

namespace tavrolo::dashboard_cards {
class CardHoverScope;
}

namespace tavrolo::graph {

class GraphWidgetStateNotifier;
class GraphWithDataQuery;
class GraphWithDataQueryController;

/// How a dashboard shows a graph card.
struct GraphDashboardCardOptions
{
    /// The tag the controller is found or made under; none: the widget id.
    std::optional<QString> controllerTag{};
    /// The home dashboards' cards follow the chart hover bus and publish their hovers to it.
    bool followHoverBus = false;
    /// The home dashboard's editor; offered in the empty state only without a controller tag.
    std::function<void()> onEditWidget{};
    /// Where the chart's hover goes instead of the bus: its hover controller once made, and
    /// each hovered point (x in epoch milliseconds).
    std::function<void(chart_core::ChartHoverController &)> onHoverControllerCreated{};
    std::function<void(double x, double y)> onHover{};
};

/// The content of a dashboard graph card: finds or makes the widget's graph controller, reads
/// it through its own adapter, keeps the chart's inspect mode where the card frame finds it,
/// and shows the graph view. The chart's decorations follow the pointer over the card.
class GraphDashboardCard final : public QWidget
{
    Q_OBJECT

public:
    GraphDashboardCard(widget_spec::TavroloWidgetSpecV2 spec,
                       GraphDashboardCardOptions options,
                       runtime::ServiceRegistry &registry,
                       QWidget *parent = nullptr);
    ~GraphDashboardCard() override;

    [[nodiscard]] GraphWithDataQuery &view() const { return *m_view; }

    [[nodiscard]] GraphWidgetStateNotifier &adapter() const { return *m_adapter; }

    [[nodiscard]] chart_core::ChartInspectController &inspectController() const
    {
        return *m_inspect;
    }

    /// The tag under which the chart subscribes to the hover bus: the widget id.
    [[nodiscard]] const QString &chartId() const { return m_chartId; }

protected:
    bool event(QEvent *event) override;

private:
    void followCardHover();
    void applyCardHovered();

    QString m_chartId;
    std::shared_ptr<training_providers::ChartHoverBus> m_hoverBus;
    std::unique_ptr<GraphWidgetStateNotifier> m_adapter;
    chart_core::ChartInspectController *m_inspect;
    GraphWithDataQuery *m_view = nullptr;
    QPointer<dashboard_cards::CardHoverScope> m_hoverScope;
};

} // namespace tavrolo::graph
