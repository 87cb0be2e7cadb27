/*
 * Draws several sample series as lines under a hover overlay that shares one controller with them.
 * New series or a new size go through rebuild, which recomputes the chart for the width, refreshes
 * the controller's x values and installs a new touch callback. A hover change goes only through
 * repaintLines, which adds the indicators to the stored chart and realigns the overlay.
 */
#include "ui_kit/charts/sleep_multi_type_graph_body.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"

namespace tavrolo::charts {

using chart_core::SleepSampleSeries;

namespace {

constexpr QSize preferredBodySize(400, 240);

} // namespace

SleepMultiTypeGraphBody::SleepMultiTypeGraphBody(SleepChartHoverHooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
    , m_hover(new chart_core::ChartHoverController({}, this))
    , m_canvas(new ChartCanvas(this))
    , m_trackball(new ChartTrackballOverlay(*m_hover, this))
{
    setObjectName(QStringLiteral("sleepMultiTypeBody"));
    connect(m_hover, &chart_core::ChartHoverController::changed, this, [this] { repaintLines(); });
    // Reads the series and the hovered x each time it runs, so it need not be set again when the
    // series change.
    m_trackball->setTooltipBuilder(
        [this] { return chart_core::sleepSampleTooltip(m_series, m_hover->hoveredX()); });
    // The receiver gets the controller before any series is set, and before rebuild first fills in
    // its x values.
    if (m_hooks.onControllerCreated)
        m_hooks.onControllerCreated(*m_hover);
    rebuild();
}

SleepMultiTypeGraphBody::~SleepMultiTypeGraphBody()
{
    // The controller is a child object, deleted only after this body has run, so it is still alive
    // during the call.
    if (m_hooks.onDispose)
        m_hooks.onDispose();
}

void SleepMultiTypeGraphBody::setSeries(std::vector<SleepSampleSeries> series)
{
    // Empty series go before anything is stored, so an empty m_series is all sizeHint needs to
    // report no room.
    std::erase_if(series, [](const SleepSampleSeries &one) { return one.points.empty(); });
    m_series = std::move(series);
    rebuild();
    updateGeometry();
}

QSize SleepMultiTypeGraphBody::sizeHint() const
{
    return m_series.empty() ? QSize(0, 0) : preferredBodySize;
}

void SleepMultiTypeGraphBody::rebuild()
{
    m_chart = chart_core::sleepSampleChart(m_series, width());
    // m_chart is assigned first because a change signal from the controller leads to repaintLines,
    // which reads it.
    m_hover->updateXValues(m_chart.xValues);
    const bool shown = !m_chart.canvas.lineSeries.empty();
    m_canvas->setVisible(shown);
    m_trackball->setVisible(shown);
    if (!shown)
        return;
    m_canvas->setGeometry(rect());
    m_trackball->setGeometry(rect());
    m_trackball->raise();
    const auto onHover = m_hooks.onHover;
    // Built from the lines of this very rebuild, so it has to be replaced whenever the chart is
    // recomputed.
    m_canvas->setTouchCallback(chart_core::ChartTouchAdapter::lineTouchData(
                                   m_hover,
                                   m_chart.canvas.lineSeries,
                                   {.onTouch =
                                        [onHover](const chart_core::ChartTouchEvent &,
                                                  const chart_core::ChartTouchResponse &response) {
                                            // When several lines are touched, only the first spot
                                            // is passed on; a touch without spots reports nothing.
                                            if (onHover && !response.touchedSpots.empty())
                                                onHover(response.touchedSpots.front().spot.x,
                                                        response.touchedSpots.front().spot.y);
                                        }})
                                   .touchCallback);
    repaintLines();
}

void SleepMultiTypeGraphBody::repaintLines()
{
    if (m_chart.canvas.lineSeries.empty())
        return;
    // Works on a copy, so the indicators of one hover do not pile up in the stored chart.
    chart_core::ChartCanvasData data = m_chart.canvas;
    data.lineSeries = chart_core::ChartTouchAdapter::applyIndicators(data.lineSeries, *m_hover);
    m_canvas->showData(std::move(data));
    // Read after showData, so the insets match the data just handed over. In a body 400 wide, a
    // plot from 40 to 390 gives a left inset of 40 and a right inset of 10.
    const QRectF plot = m_canvas->frame().plot;
    m_trackball->setFrame({.minX = m_chart.canvas.minX,
                           .maxX = m_chart.canvas.maxX,
                           .leftInset = plot.left(),
                           .rightInset = width() - plot.right(),
                           .bottomInset = height() - plot.bottom()});
}

void SleepMultiTypeGraphBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The chart data is computed for a width, so moving the children alone would leave it
    // outdated.
    rebuild();
}

} // namespace tavrolo::charts
