#pragma once

#include "common/date_time.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tavrolo::training_providers {

class ChartHoverController;

/// Keeps the hover position of one shown session's charts in step through the chart hover
/// bus, on an axis of time elapsed since the session start.
class TrainingChartsSyncService final
{
public:
    TrainingChartsSyncService(runtime::ServiceRegistry &registry,
                              common::DateTime sessionStartTime,
                              common::DateTime sessionEndTime);

    [[nodiscard]] const common::DateTime &sessionStartTime() const { return m_sessionStartTime; }

    [[nodiscard]] const common::DateTime &sessionEndTime() const { return m_sessionEndTime; }

    /// Chart ids subscribed by this service, in first-registration order.
    [[nodiscard]] const QStringList &registeredChartIds() const { return m_registeredChartIds; }

    /// Subscribes a chart on the elapsed axis; a second call for the same id replaces it.
    void addChartHoverController(const QString &chartId,
                                 std::shared_ptr<ChartHoverController> hoverController);
    /// Publishes a hover at `x` (milliseconds since the epoch) as the offset from the
    /// session start.
    void handleChartHover(const QString &chartId, double x, double y);
    /// The pointer entered the chart: it becomes the bus's active chart.
    void handleChartTouchDown(const QString &chartId);
    /// The pointer left the chart: the active chart is cleared when it is this one.
    void handleChartTouchUp(const QString &chartId);
    /// Unsubscribes every registered chart.
    void dispose();

private:
    runtime::ServiceRegistry &m_registry;
    common::DateTime m_sessionStartTime;
    common::DateTime m_sessionEndTime;
    QStringList m_registeredChartIds;
};

} // namespace tavrolo::training_providers
