/*
 * Draws a route's elevation profile on a child chart canvas and turns taps on it into distances.
 * The constructor and setOptions both store the options and then call apply, which derives the
 * spots, sizes the widget and builds the chart data. The spots stay in a member because tap
 * handling and the size hint read them later, so they must be rebuilt whenever the options change.
 */
#include "screens/routes/ui/route_elevation_graph.h"

#include "ui_kit/charts/chart_canvas.h"

#include <QResizeEvent>

namespace tavrolo::routes {

namespace {

constexpr std::uint32_t curveBlue = 0xFF3B82F6;
constexpr std::uint32_t fillBlue = 0x403B82F6;

} // namespace

RouteElevationGraph::RouteElevationGraph(RouteElevationGraphOptions options, QWidget *parent)
    : QWidget(parent)
    , m_canvas(new charts::ChartCanvas(this))
{
    setObjectName(QStringLiteral("routeElevationGraph"));
    m_canvas->setTouchCallback(
        [this](const chart_core::ChartTouchEvent &event, const chart_core::ChartTouchResponse &) {
            // Options are read at tap time, so a handler set later through setOptions works
            // without registering this callback again.
            if (event.kind != chart_core::ChartTouchEventKind::TapUp || !m_options.enableTap
                || !m_options.onTap || m_spots.empty())
                return;
            m_options.onTap(
                routeElevationTapDistance(m_spots, event.localPosition.x(), m_canvas->width()));
        });
    m_options = std::move(options);
    // Nothing is on show yet, so the first profile goes in without a transition.
    apply(false);
}

void RouteElevationGraph::setOptions(RouteElevationGraphOptions options)
{
    m_options = std::move(options);
    apply(true);
}

QSize RouteElevationGraph::sizeHint() const
{
    return {480, m_spots.empty() ? 0 : m_options.height};
}

void RouteElevationGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
}

void RouteElevationGraph::apply(bool animate)
{
    m_spots = routeElevationSpots(m_options.points);
    // Without spots the widget collapses to zero height and returns before touching the canvas
    // data, so front() and back() below are never called on an empty vector.
    setFixedHeight(m_spots.empty() ? 0 : m_options.height);
    m_canvas->setVisible(!m_spots.empty());
    if (m_spots.empty())
        return;
    chart_core::ChartCanvasData data;
    data.lineSeries.push_back({.spots = m_spots,
                               .color = {curveBlue},
                               .width = 2.0,
                               .curved = true,
                               .preventCurveOvershooting = true,
                               .areaBelow = widget_spec::ArgbColor{fillBlue}});
    const ElevationYRange yRange = routeElevationYRange(m_spots);
    // The range relies on route order: the first spot is the nearest to the start and the last the
    // farthest.
    data.minX = m_spots.front().x;
    data.maxX = m_spots.back().x;
    // A route of one distance still needs a range to draw in.
    if (data.maxX <= data.minX)
        data.maxX = data.minX + 1e-6;
    data.minY = yRange.min;
    data.maxY = yRange.max;
    data.showGrid = false;
    data.rangeAnnotations.vertical = routeElevationBands(
        m_options.sectionBands, m_options.selectedStartKm, m_options.selectedEndKm);
    if (animate)
        m_canvas->setData(std::move(data));
    else
        m_canvas->showData(std::move(data));
}

} // namespace tavrolo::routes
