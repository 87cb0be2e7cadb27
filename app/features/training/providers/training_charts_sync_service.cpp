/*
 * Translates one session's chart gestures into calls on the shared hover bus. Charts register with
 * an id and a controller, and the ids are kept here so that dispose can unsubscribe them. The bus
 * forwards a hover only while its source is the active chart, so a touch down has to come before
 * the hovers it should spread, and a touch up ends that. The bus is looked up in the registry on
 * each call, and without one the gestures do nothing.
 */
#include "features/training/providers/training_charts_sync_service.h"

#include "features/training/providers/chart_hover_bus.h"
#include "runtime/service_registry.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavrolo::training_providers {

namespace {

// Epoch milliseconds fit well inside this; anything beyond is no hovered point.
constexpr double maxEpochMilliseconds = 1e15;

// The division drops the part below a millisecond, so offsets are measured from the session start
// cut to whole milliseconds.
std::int64_t millisecondsSinceEpoch(const common::DateTime &time)
{
    return time.microsecondsSinceEpoch() / 1000;
}

} // namespace

TrainingChartsSyncService::TrainingChartsSyncService(runtime::ServiceRegistry &registry,
                                                     common::DateTime sessionStartTime,
                                                     common::DateTime sessionEndTime)
    : m_registry(registry)
    , m_sessionStartTime(sessionStartTime)
    , m_sessionEndTime(sessionEndTime)
{}

void TrainingChartsSyncService::addChartHoverController(
    const QString &chartId, std::shared_ptr<ChartHoverController> hoverController)
{
    // The id is recorded before the bus is looked for, so it is listed even when no subscription
    // follows. The check keeps a repeated registration from listing it twice.
    if (!m_registeredChartIds.contains(chartId)) {
        m_registeredChartIds.append(chartId);
    }
    // Without a bus (a details view shown outside the full application) charts stay on
    // their own.
    if (!m_registry.isRegistered<ChartHoverBus>()) {
        return;
    }
    m_registry.find<ChartHoverBus>()->subscribe(ChartSubscription{
        .chartId = chartId,
        .axisType = ChartAxisType::Elapsed,
        .hoverController = std::move(hoverController),
        .startTime = m_sessionStartTime,
        .endTime = m_sessionEndTime,
    });
}

void TrainingChartsSyncService::handleChartHover(const QString &chartId, double x, double y)
{
    // Finiteness and size are tested before the rounding because llround has no defined result for
    // NaN or for values outside the integer range.
    if (!std::isfinite(x) || std::abs(x) > maxEpochMilliseconds
        || !m_registry.isRegistered<ChartHoverBus>()) {
        return;
    }
    // llround rounds halves away from zero.
    const std::int64_t hovered = std::llround(x);
    // With a session start at 1,700,000,000,000 and x at 1,700,000,090,000.4, the offset is 90,000
    // ms. It is negative when x lies before the start.
    const std::chrono::milliseconds offset(hovered - millisecondsSinceEpoch(m_sessionStartTime));
    m_registry.find<ChartHoverBus>()->publishHover(ChartHoverEvent{
        .sourceChartId = chartId,
        .axisType = ChartAxisType::Elapsed,
        .x = offset,
        .y = y,
    });
}

void TrainingChartsSyncService::handleChartTouchDown(const QString &chartId)
{
    if (m_registry.isRegistered<ChartHoverBus>()) {
        m_registry.find<ChartHoverBus>()->setActiveChart(chartId);
    }
}

void TrainingChartsSyncService::handleChartTouchUp(const QString &chartId)
{
    if (m_registry.isRegistered<ChartHoverBus>()) {
        m_registry.find<ChartHoverBus>()->clearActiveChart(chartId);
    }
}

void TrainingChartsSyncService::dispose()
{
    if (m_registry.isRegistered<ChartHoverBus>()) {
        const auto bus = m_registry.find<ChartHoverBus>();
        for (const QString &chartId : std::as_const(m_registeredChartIds)) {
            bus->unsubscribe(chartId);
        }
    }
    // Emptying the list makes a second dispose a no-op on the bus until charts are added again.
    m_registeredChartIds.clear();
}

} // namespace tavrolo::training_providers
