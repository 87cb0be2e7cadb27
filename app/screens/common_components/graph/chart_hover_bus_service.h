#pragma once

#include "features/training/providers/chart_hover_bus.h"
#include "runtime/service_registry.h"

#include <QObject>

namespace tavrolo::graph {

/// The application's chart hover bus: the active chart's hovers are shown on every other chart
/// of the same axis kind. Forwarding runs as a queued call, so a chart is never moved from
/// inside another chart's notification, and hovers caused by the forwarding are not published
/// again. A chart whose hover controller throws is skipped. GUI thread only.
class ChartHoverBusService final : public QObject,
                                   public training_providers::ChartHoverBus,
                                   public runtime::Lifecycle
{
    Q_OBJECT

public:
    using QObject::QObject;

    void subscribe(training_providers::ChartSubscription subscription) override;
    void unsubscribe(const QString &chartId) override;
    void setActiveChart(const QString &chartId) override;
    void clearActiveChart(const QString &chartId) override;
    void publishHover(training_providers::ChartHoverEvent event) override;
    [[nodiscard]] training_providers::ChartSubscriptions subscribers() const override;

    [[nodiscard]] const std::optional<QString> &activeChartId() const { return m_activeChartId; }

    [[nodiscard]] bool isSyncing() const { return m_isSyncing; }

    /// Forgets every subscription and the active chart.
    void onClose() override;

private:
    void syncSubscribers(const training_providers::ChartHoverEvent &event);
    void hideAllExcept(const std::optional<QString> &chartId);

    training_providers::ChartSubscriptions m_subscriptions;
    std::optional<QString> m_activeChartId;
    bool m_isSyncing = false;
};

} // namespace tavrolo::graph
