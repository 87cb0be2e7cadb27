/*
 * Draws a session's altitude as a filled area and keeps one pill label in step with hovering.
 * Touches on the canvas go through touched(), which places the label, informs the sync service and
 * reports the time. Hovers set on m_hover from outside arrive through hoverChanged(), which only
 * moves or removes the label. Both rely on m_chartSize and m_range to turn a spot into a pixel, so
 * layOut() must have run before a label can be placed.
 */
#include "screens/training/charts/elevation_profile_graph.h"

#include "features/training/providers/chart_hover_bus.h"
#include "features/training/providers/training_charts_sync_service.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_controller_adapter.h"
#include "screens/training/charts/single_chart_model.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_pill_value_label.h"
#include "ui_kit/kit/theme_service.h"

#include <cmath>

namespace tavrolo::training_charts {

ElevationProfileGraph::ElevationProfileGraph(ElevationProfileInputs inputs,
                                             runtime::ServiceRegistry &registry,
                                             QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_registry(registry)
    , m_hover(new chart_core::ChartHoverController({}, this))
{
    setObjectName(QStringLiteral("elevationProfile"));
    connect(m_hover, &chart_core::ChartHoverController::changed, this, [this] { hoverChanged(); });
    // The controller is registered even if the session turns out to have no spots; hoverChanged()
    // then ignores whatever arrives.
    if (m_inputs.chartsSyncService) {
        m_inputs.chartsSyncService->addChartHoverController(
            m_inputs.syncChartId, std::make_shared<graph::ChartHoverControllerAdapter>(m_hover));
    }
    m_spots = m_inputs.spots ? *m_inputs.spots : elevationProfileSpots(m_inputs.session);
    if (m_spots.empty()) {
        // Without spots the graph takes no height and m_canvas stays null, which layOut() checks
        // because resize events still come.
        setFixedHeight(0);
        return;
    }
    setFixedHeight(m_inputs.height);
    m_range = elevationRange(m_spots);
    std::vector<double> xs;
    xs.reserve(m_spots.size());
    for (const auto &spot : m_spots) {
        xs.push_back(spot.x);
    }
    m_hover->updateXValues(std::move(xs));
    m_canvas = new charts::ChartCanvas(this);
    m_canvas->setTouchCallback([this](const chart_core::ChartTouchEvent &event,
                                      const chart_core::ChartTouchResponse &response) {
        // Leaving reports the cursor's last place, which may lie over a spot.
        if (event.kind == chart_core::ChartTouchEventKind::PointerExit
            || response.touchedSpots.empty()) {
            clearHover();
            return;
        }
        const auto &spot = response.touchedSpots.front().spot;
        touched(spot.x, spot.y);
    });
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { layOut(); });
    }
}

ElevationProfileGraph::~ElevationProfileGraph()
{
    // The bus is looked up at destruction because it may no longer be registered. This is also why
    // the registry has to outlive the graph.
    if (m_registry.isRegistered<training_providers::ChartHoverBus>()) {
        m_registry.find<training_providers::ChartHoverBus>()->unsubscribe(m_inputs.syncChartId);
    }
    // m_hover is a child and is deleted only after this destructor body, when the members are
    // already gone. Cutting the connection keeps a late changed() from reaching hoverChanged().
    disconnect(m_hover, nullptr, this, nullptr);
}

QSize ElevationProfileGraph::sizeHint() const
{
    return {480, m_spots.empty() ? 0 : m_inputs.height};
}

std::optional<QString> ElevationProfileGraph::labelText() const
{
    // Both values are needed: showLabel() can store an altitude without a pixel, and then no pill
    // is shown.
    if (!m_hoverPixel || !m_hoverAltitude) {
        return std::nullopt;
    }
    return altitudeLabel(*m_hoverAltitude);
}

std::optional<QPointF> ElevationProfileGraph::labelPixel() const
{
    return m_hoverAltitude ? m_hoverPixel : std::nullopt;
}

void ElevationProfileGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void ElevationProfileGraph::layOut()
{
    if (!m_canvas) {
        return;
    }
    m_chartSize = QSizeF(size());
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    const auto fill = elevationFillColor(dark);
    chart_core::ChartCanvasData data;
    data.lineSeries.push_back({.spots = m_spots,
                               .color = fill,
                               .width = 0.0,
                               .curved = static_cast<double>(m_spots.size()) <= width(),
                               .preventCurveOvershooting = true,
                               .areaBelow = fill});
    data.minX = m_range.minX;
    data.maxX = m_range.maxX;
    data.minY = m_range.minY;
    data.maxY = m_range.maxY;
    data.showGrid = false;
    m_canvas->setGeometry(rect());
    m_canvas->showData(std::move(data));
}

void ElevationProfileGraph::touched(double x, double y)
{
    // Moving the controller can run hoverChanged() first, so showLabel() follows it and the
    // touched spot decides where the label ends up.
    m_hover->showAtX(x);
    showLabel(pixelForSpot(m_chartSize, {x, y}, m_range), y);
    if (m_inputs.chartsSyncService) {
        m_inputs.chartsSyncService->handleChartHover(m_inputs.syncChartId, x, y);
    }
    // x is milliseconds since the epoch. The finite test guards llround, which has no defined
    // result for NaN or infinity.
    if (m_inputs.onCurrentTimeChanged && std::isfinite(x)) {
        m_inputs.onCurrentTimeChanged(
            common::DateTime::fromMillisecondsSinceEpoch(std::llround(x), true).toLocal());
    }
}

void ElevationProfileGraph::hoverChanged()
{
    const auto x = m_hover->hoveredX();
    // A shown label stays when another chart's hover ends.
    if (!x || m_spots.empty() || m_chartSize.isEmpty()) {
        return;
    }
    // Under the pointer the own touches place the label.
    if (m_pointerInside && m_inputs.chartsSyncService) {
        return;
    }
    // The other chart's hover lies outside this profile.
    if (m_hover->clamped()) {
        m_hoverPixel.reset();
        m_hoverAltitude.reset();
        delete m_label;
        return;
    }
    const chart_core::ChartSpot *spot = nearestSpot(m_spots, *x);
    showLabel(pixelForSpot(m_chartSize, *spot, m_range), spot->y);
}

void ElevationProfileGraph::clearHover()
{
    // Leaving can get here twice, from the canvas's exit event and from leaveEvent(). The early
    // return keeps the empty time from being reported again.
    if (!m_hoverPixel && !m_hoverAltitude) {
        return;
    }
    m_hoverPixel.reset();
    m_hoverAltitude.reset();
    delete m_label;
    if (m_inputs.onCurrentTimeChanged) {
        m_inputs.onCurrentTimeChanged(std::nullopt);
    }
}

void ElevationProfileGraph::showLabel(std::optional<QPointF> pixel, double altitude)
{
    m_hoverPixel = pixel;
    m_hoverAltitude = altitude;
    // The pill is rebuilt for each position. Deleting it clears the QPointer, so m_label is null
    // when there is no pixel to point at.
    delete m_label;
    if (!pixel) {
        return;
    }
    m_label = new charts::ChartPillValueLabel(altitudeLabel(altitude), this);
    m_label->setObjectName(QStringLiteral("elevationLabel"));
    m_label->resize(m_label->sizeHint());
    m_label->move(pillLabelOrigin(*pixel).toPoint());
    m_label->show();
    m_label->raise();
}

void ElevationProfileGraph::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Set before the service is told, so a hover change raised during that call already counts as
    // happening under the pointer.
    m_pointerInside = true;
    if (m_inputs.chartsSyncService) {
        m_inputs.chartsSyncService->handleChartTouchDown(m_inputs.syncChartId);
    }
}

void ElevationProfileGraph::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_pointerInside = false;
    if (m_inputs.chartsSyncService) {
        m_inputs.chartsSyncService->handleChartTouchUp(m_inputs.syncChartId);
    }
    // Comes after the touch-up call, so a label placed during that call is removed as well.
    clearHover();
}

} // namespace tavrolo::training_charts
