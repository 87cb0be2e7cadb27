/*
 * Draws a set of series on one or more stacked canvases with a chip legend below, and links the
 * chart's hover with the outside. The series come from an override or, without one, from the
 * provider each time they are needed. rebuild() handles changed series and ends in layOut(), which
 * a resize calls directly. Pointer hover goes from the canvases to the controller and out through
 * reportHover(); an instant from outside enters through showTime() and is not reported back.
 */
#include "screens/training/charts/training_multi_session_graph_body.h"

#include "screens/training/charts/chip_legend.h"
#include "screens/training/charts/hover_line_chart_area.h"
#include "screens/training/charts/multi_session_body_model.h"
#include "screens/training/charts/training_multi_session_graph_provider.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"

#include <QLabel>

namespace tavrolo::training_charts {

namespace {

constexpr int legendGap = 8;

std::vector<LegendChip> legendChips(const std::vector<TrainingMultiSessionFlSeries> &series)
{
    std::vector<LegendChip> chips;
    for (const auto &each : series) {
        chips.push_back({.mark = ChipMark::Circle,
                         .color = each.color,
                         .label = each.name,
                         .markSize = {12, 12}});
    }
    return chips;
}

} // namespace

TrainingMultiSessionGraphBody::TrainingMultiSessionGraphBody(
    const TrainingMultiSessionGraphProvider &provider,
    std::optional<std::vector<TrainingMultiSessionFlSeries>> seriesOverride,
    QWidget *parent)
    : QWidget(parent)
    , m_provider(provider)
    , m_override(std::move(seriesOverride))
    , m_hover(new chart_core::ChartHoverController({}, this))
    , m_noData(new QLabel(QStringLiteral("No data available for selected variables."), this))
    , m_chartArea(new QWidget(this))
    , m_trackball(new charts::ChartTrackballOverlay(*m_hover, m_chartArea))
{
    m_noData->setAlignment(Qt::AlignCenter);
    m_trackball->setTooltipBuilder([this] {
        return multiSessionTooltip(series(), m_hover->hoveredX(), m_provider.xAxisMode());
    });
    // Repaints the hover line for every change, whoever caused it; whether the change is also
    // reported is decided in reportHover().
    connect(m_hover, &chart_core::ChartHoverController::changed, this, [this] {
        m_trackball->update();
        reportHover();
    });
    rebuild();
}

// The controller is a child and is deleted by the base class, after m_hooks and m_override are
// gone. Cutting the connection here keeps a late signal from running the lambda on destroyed
// members.
TrainingMultiSessionGraphBody::~TrainingMultiSessionGraphBody()
{
    disconnect(m_hover, nullptr, this, nullptr);
}

// An override that is set but empty still wins over the provider.
const std::vector<TrainingMultiSessionFlSeries> &TrainingMultiSessionGraphBody::series() const
{
    return m_override ? *m_override : m_provider.chartSeries();
}

void TrainingMultiSessionGraphBody::setSeriesOverride(
    std::optional<std::vector<TrainingMultiSessionFlSeries>> series)
{
    m_override = std::move(series);
    rebuild();
}

// The legend is replaced rather than updated and has to exist before layOut(), which measures it.
// Series without any x extent count as no data: the label is shown, and the chart area is hidden
// together with any canvases left from before.
void TrainingMultiSessionGraphBody::rebuild()
{
    m_hover->updateXValues(multiSessionXValues(series()));
    delete m_legend;
    m_legend = nullptr;
    if (!series().empty()) {
        m_legend = new ChipLegend(legendChips(series()),
                                  {.spacing = 12.0, .runSpacing = 4.0, .gap = 4.0, .centred = true},
                                  this);
        m_legend->show();
    }
    const bool hasData = multiSessionXExtents(series()).has_value();
    m_noData->setVisible(!hasData);
    m_chartArea->setVisible(hasData);
    if (m_legend)
        m_legend->setVisible(hasData);
    layOut(true);
}

void TrainingMultiSessionGraphBody::reportHover()
{
    const auto x = m_hover->hoveredX();
    // Changes made by showTime() are skipped, as are those that leave no hovered x.
    if (m_applyingTime || !x || !m_hooks.onHover)
        return;
    if (const auto sample = multiSessionHoveredSample(series(), *x))
        m_hooks.onHover(sample->first, sample->second);
}

void TrainingMultiSessionGraphBody::showTime(const common::DateTime &time)
{
    const auto x = m_provider.xOfTime(time);
    if (!x)
        return;
    // While the flag is set, reportHover() returns early. Without it an instant taken from
    // elsewhere would be sent back as if the pointer had hovered here.
    m_applyingTime = true;
    m_hover->showAtX(*x);
    m_applyingTime = false;
}

// Tells the listener that the hover ended; the hover line itself is not touched here.
void TrainingMultiSessionGraphBody::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_hooks.onHoverEnd)
        m_hooks.onHoverEnd();
}

void TrainingMultiSessionGraphBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut(false);
}

void TrainingMultiSessionGraphBody::layOut(bool animate)
{
    m_noData->setGeometry(rect());
    const auto extents = multiSessionXExtents(series());
    if (!extents)
        return;
    const int legendHeight = m_legend ? m_legend->heightForWidth(width()) : 0;
    // With a height of 300 and a legend of 20, the chart gets 300 - (20 + 8) = 272 and the legend
    // starts at 280. In a very low widget the chart shrinks to 0 instead of going negative.
    const int chartHeight = std::max(0, height() - (m_legend ? legendHeight + legendGap : 0));
    m_chartArea->setGeometry(0, 0, width(), chartHeight);
    if (m_legend)
        m_legend->setGeometry(0, chartHeight + legendGap, width(), legendHeight);

    // Judged by all variables selected in the provider, not by this body's own series.
    const bool hasRight =
        multiSessionHasRightAxis(m_provider.selectedVariables(), m_provider.variableAxisSides());
    const auto layers = multiSessionLayers(series(), hasRight);
    // Existing canvases are reused, and only the difference in number is deleted or created.
    while (m_layers.size() > layers.size()) {
        delete m_layers.back();
        m_layers.pop_back();
    }
    while (m_layers.size() < layers.size())
        m_layers.push_back(new charts::ChartCanvas(m_chartArea));
    const MultiSessionLayerInputs inputs{.width = static_cast<double>(width()),
                                         .minX = extents->first,
                                         .maxX = extents->second,
                                         .mode = m_provider.xAxisMode(),
                                         .gridColor = hoverChartGridColor(),
                                         .twoAxis = layers.size() > 1};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        auto data = multiSessionLayerData(layers[i], inputs);
        // The touch callback is built from the line series before the data is moved into the
        // canvas, so these steps cannot be swapped.
        charts::ChartCanvas &canvas = *m_layers[i];
        // The top layer takes the pointer; each layer snaps the one hover to its own lines.
        canvas.setTouchCallback(
            chart_core::ChartTouchAdapter::lineTouchData(m_hover, data.lineSeries, {})
                .touchCallback);
        canvas.setObjectName(QStringLiteral("MultiSessionLayer%1").arg(i));
        canvas.setGeometry(m_chartArea->rect());
        // Changed series go through setData(), while a resize shows its result at once.
        if (animate)
            canvas.setData(std::move(data));
        else
            canvas.showData(std::move(data));
        canvas.show();
        canvas.raise();
    }
    m_trackball->setGeometry(m_chartArea->rect());
    // The hover line spans the plot the layers share.
    const chart_core::ChartCanvasData &shown = m_layers.front()->data();
    const QRectF plot =
        chart_core::chartPlotRect(QSizeF(m_chartArea->size()), shown.titles, shown.padding);
    // The frame takes insets, not edges: with an area 600 wide and a plot from 40 to 560, left and
    // right are both 40.
    m_trackball->setFrame({.minX = extents->first,
                           .maxX = extents->second,
                           .leftInset = plot.left(),
                           .rightInset = m_chartArea->width() - plot.right(),
                           .bottomInset = m_chartArea->height() - plot.bottom()});
    m_trackball->raise();
}

} // namespace tavrolo::training_charts
