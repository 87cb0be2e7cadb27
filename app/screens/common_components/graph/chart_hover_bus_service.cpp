/*
 * Passes the hover position of the active chart on to the other subscribed charts with the same
 * axis kind. A chart has to be made active before its events are accepted; each accepted event is
 * queued and later applied to the subscribers one by one. Changing or clearing the active chart
 * hides indicators right away, without the queue.
 */
#include "screens/common_components/graph/chart_hover_bus_service.h"

#include "screens/common_components/graph/apply_fl_chart_hover_event.h"

#include <algorithm>

namespace tavrolo::graph {

using training_providers::ChartHoverEvent;
using training_providers::ChartSubscription;
using training_providers::ChartSubscriptions;

void ChartHoverBusService::subscribe(ChartSubscription subscription)
{
    const auto existing =
        std::ranges::find(m_subscriptions, subscription.chartId, &ChartSubscription::chartId);
    // Chart ids stay unique: subscribing again replaces the entry in place, so new start and end
    // times take effect without a second entry.
    if (existing != m_subscriptions.end()) {
        *existing = std::move(subscription);
        return;
    }
    m_subscriptions.push_back(std::move(subscription));
}

void ChartHoverBusService::unsubscribe(const QString &chartId)
{
    std::erase_if(m_subscriptions, [&chartId](const auto &s) { return s.chartId == chartId; });
    // A chart that is gone must not stay active, or the bus would go on accepting events under its
    // id.
    if (m_activeChartId == chartId)
        m_activeChartId.reset();
}

void ChartHoverBusService::setActiveChart(const QString &chartId)
{
    m_activeChartId = chartId;
    hideAllExcept(chartId);
}

void ChartHoverBusService::clearActiveChart(const QString &chartId)
{
    if (m_activeChartId == chartId)
        m_activeChartId.reset();
    hideAllExcept(std::nullopt);
}

void ChartHoverBusService::publishHover(ChartHoverEvent event)
{
    // While indicators are being moved, a controller may publish a hover of its own; dropping it
    // keeps charts from triggering each other endlessly. With no active chart, every event is
    // dropped.
    if (m_isSyncing || m_activeChartId != event.sourceChartId)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, event = std::move(event)] {
            // The flag spans the whole pass. Exceptions from single charts are caught inside
            // syncSubscribers(), so they do not prevent the reset.
            m_isSyncing = true;
            syncSubscribers(event);
            m_isSyncing = false;
        },
        Qt::QueuedConnection);
}

ChartSubscriptions ChartHoverBusService::subscribers() const
{
    return m_subscriptions;
}

void ChartHoverBusService::onClose()
{
    m_subscriptions.clear();
    m_activeChartId.reset();
}

void ChartHoverBusService::syncSubscribers(const ChartHoverEvent &event)
{
    // A copy: a chart moved here may subscribe or unsubscribe charts.
    const ChartSubscriptions targets = m_subscriptions;
    for (const ChartSubscription &subscription : targets) {
        // The source already shows its own indicator. With a date-time source, a second date-time
        // chart moves while an elapsed chart is skipped, as is an entry without a controller.
        if (subscription.chartId == event.sourceChartId || subscription.axisType != event.axisType
            || !subscription.hoverController)
            continue;
        try {
            applyChartHoverEvent(
                *subscription.hoverController, event, subscription.startTime, subscription.endTime);
        } catch (...) { // NOLINT(bugprone-empty-catch): one broken chart must not stop the rest
        }
    }
}

void ChartHoverBusService::hideAllExcept(const std::optional<QString> &chartId)
{
    const ChartSubscriptions targets = m_subscriptions;
    for (const ChartSubscription &subscription : targets) {
        // An empty chartId equals no subscription's id, so clearActiveChart() hides every chart
        // that has a controller.
        if (subscription.chartId == chartId || !subscription.hoverController)
            continue;
        try {
            subscription.hoverController->hide();
        } catch (...) { // NOLINT(bugprone-empty-catch): one broken chart must not stop the rest
        }
    }
}

} // namespace tavrolo::graph
