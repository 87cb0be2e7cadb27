/*
 * Connects the charts of a night to the shared ChartHoverBus, each under a text id from
 * sleepChartId. hoverHooks bundles the callbacks that follow a chart's life: subscribe its hover
 * controller when it is created, publish hover positions, unsubscribe on disposal. watchPointer
 * adds an event filter that reports the pointer's entry and exit, which set and clear the active
 * chart. The bus is looked up in the registry on each call, and without one the call does nothing.
 */
#include "screens/sleep/ui/sleep_charts_controller.h"

#include "features/training/providers/chart_hover_bus.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_controller_adapter.h"

#include <QEvent>
#include <QWidget>

#include <cmath>

namespace tavrolo::sleep_ui {

using training_providers::ChartAxisType;
using training_providers::ChartHoverBus;

namespace {

// The pointer's entry and exit of a chart's region, told to the controller.
class PointerRegionFilter final : public QObject
{
public:
    // The parent deletes the filter. Until then the shared pointer keeps the controller alive, so
    // an event that arrives late still finds it.
    PointerRegionFilter(std::shared_ptr<SleepChartsController> controller,
                        QString chartId,
                        QObject *parent)
        : QObject(parent)
        , m_controller(std::move(controller))
        , m_chartId(std::move(chartId))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter)
            m_controller->handleChartTouchDown(m_chartId);
        else if (event->type() == QEvent::Leave)
            m_controller->handleChartTouchUp(m_chartId);
        // The base class returns false, so the event goes on to the watched widget and its own
        // handling is not cut off.
        return QObject::eventFilter(watched, event);
    }

private:
    std::shared_ptr<SleepChartsController> m_controller;
    QString m_chartId;
};

} // namespace

// The prefix keeps the charts of one night apart on the bus: night "7" gives "hr_chart7" and
// "hrv_chart7". Subscribing, publishing and unsubscribing have to use the same id.
QString sleepChartId(SleepChartKind kind, const QString &nightId)
{
    switch (kind) {
    case SleepChartKind::Hypnogram:
        return QStringLiteral("sleep_hypnogram") + nightId;
    case SleepChartKind::HeartRate:
        return QStringLiteral("hr_chart") + nightId;
    case SleepChartKind::Hrv:
        return QStringLiteral("hrv_chart") + nightId;
    case SleepChartKind::Breathing:
        break;
    }
    return QStringLiteral("breathing_chart") + nightId;
}

// Only a reference is kept, so the registry has to outlive the controller, including the time that
// hooks and pointer filters still share ownership of it.
SleepChartsController::SleepChartsController(runtime::ServiceRegistry &registry)
    : m_registry(registry)
{}

void SleepChartsController::handleChartTouchDown(const QString &chartId)
{
    if (const auto bus = m_registry.tryFind<ChartHoverBus>())
        bus->setActiveChart(chartId);
}

void SleepChartsController::handleChartTouchUp(const QString &chartId)
{
    if (const auto bus = m_registry.tryFind<ChartHoverBus>())
        bus->clearActiveChart(chartId);
}

void SleepChartsController::addChartHoverController(const QString &chartId,
                                                    chart_core::ChartHoverController &controller)
{
    // The shared pointer owns the adapter, but the hover controller goes in as a bare address. It
    // therefore has to stay alive until removeChart is called for this id.
    if (const auto bus = m_registry.tryFind<ChartHoverBus>())
        bus->subscribe(
            {.chartId = chartId,
             .axisType = ChartAxisType::DateTime,
             .hoverController = std::make_shared<graph::ChartHoverControllerAdapter>(&controller),
             .startTime = std::nullopt,
             .endTime = std::nullopt});
}

void SleepChartsController::handleChartHover(const QString &chartId, double x, double y)
{
    // Rounding a NaN or an infinity with llround has no defined result, so such a position is not
    // published.
    if (!std::isfinite(x))
        return;
    // The chart's x is milliseconds since the epoch, rounded to a whole one and turned into a
    // local time, matching the DateTime axis type used when subscribing.
    if (const auto bus = m_registry.tryFind<ChartHoverBus>())
        bus->publishHover(
            {.sourceChartId = chartId,
             .axisType = ChartAxisType::DateTime,
             .x = common::DateTime::fromMillisecondsSinceEpoch(std::llround(x)).toLocal(),
             .y = y});
}

void SleepChartsController::removeChart(const QString &chartId)
{
    if (const auto bus = m_registry.tryFind<ChartHoverBus>())
        bus->unsubscribe(chartId);
}

charts::SleepChartHoverHooks SleepChartsController::hoverHooks(const QString &chartId)
{
    // Needs a controller that a shared_ptr already owns; otherwise shared_from_this throws. The
    // callbacks hold this pointer and a copy of the id, so they stay usable after the caller has
    // let go of both.
    const std::shared_ptr<SleepChartsController> self = shared_from_this();
    return {
        .onControllerCreated =
            [self, chartId](chart_core::ChartHoverController &controller) {
                self->addChartHoverController(chartId, controller);
            },
        .onHover = [self, chartId](double x, double y) { self->handleChartHover(chartId, x, y); },
        .onDispose = [self, chartId] { self->removeChart(chartId); }};
}

void SleepChartsController::watchPointer(QWidget *region, const QString &chartId)
{
    region->setAttribute(Qt::WA_Hover);
    // The region is the filter's parent and deletes it. Each call installs a further filter, so
    // call this once per region, or each entry and exit is reported more than once.
    region->installEventFilter(new PointerRegionFilter(shared_from_this(), chartId, region));
}

} // namespace tavrolo::sleep_ui
