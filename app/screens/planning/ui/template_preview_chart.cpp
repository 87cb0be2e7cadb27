/*
 * Keeps a template's chart in step with its data, its size, the theme and the pointer. Data,
 * resize and theme changes go through one rebuild, which derives the canvas data, hands it to the
 * canvas and then places the labels and the trackball by the plot rectangle the canvas reports. A
 * hover change takes a shorter path: it reuses the canvas data already built and only puts fresh
 * indicators on a copy of it.
 */
#include "screens/planning/ui/template_preview_chart.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/charts/chart_box_label_overlay.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QResizeEvent>

namespace tavrolo::planning_ui {
namespace {

widget_spec::ArgbColor previewGridColor()
{
    QColor color = kit::ThemeService::current().app.scheme.outlineVariant;
    color.setAlphaF(0.15F);
    return {static_cast<std::uint32_t>(color.rgba())};
}

std::vector<double> previewPointTimes(const TemplateChartData &data)
{
    std::vector<double> times;
    times.reserve(data.points.size());
    for (const auto &point : data.points)
        times.push_back(point.timeMinutes);
    return times;
}

} // namespace

// The hover controller is declared before the trackball, so it already exists when the trackball
// is given a reference to it.
TemplatePreviewChart::TemplatePreviewChart(TemplateChartData data, QWidget *parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_hover(new chart_core::ChartHoverController({}, this))
    , m_canvas(new charts::ChartCanvas(this))
    , m_trackball(new charts::ChartTrackballOverlay(*m_hover, this))
    , m_labels(new charts::ChartBoxLabelOverlay(this))
{
    // The builder reads m_data when it is called, so setData() needs no new builder.
    m_trackball->setTooltipBuilder([this]() -> std::optional<chart_core::ChartTooltipData> {
        return templateTooltip(m_data, m_hover->hoveredX());
    });
    connect(m_hover, &chart_core::ChartHoverController::changed, this, [this] {
        showHover();
        m_trackball->update();
    });
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { rebuild(false); });
    rebuild(false);
}

TemplatePreviewChart::~TemplatePreviewChart()
{
    // The controller is a child, deleted by the base class after m_canvasData is gone. A change
    // signalled in between would still reach showHover() and read a destroyed member.
    disconnect(m_hover, nullptr, this, nullptr);
}

void TemplatePreviewChart::setData(TemplateChartData data)
{
    m_data = std::move(data);
    rebuild(true);
}

void TemplatePreviewChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Geometry comes first: rebuild() takes the plot from the canvas, which must have its new size
    // by then.
    placeOverlays();
    rebuild(false);
}

QRect TemplatePreviewChart::chartArea() const
{
    return rect().adjusted(0, axisTitleHeight, 0, -axisTitleHeight);
}

void TemplatePreviewChart::paintEvent(QPaintEvent *)
{
    if (m_canvasData.lineSeries.empty())
        return;
    const auto &theme = kit::ThemeService::current().app;
    QPainter painter(this);
    painter.setFont(theme.text.bodySmall.font());
    painter.setPen(theme.scheme.onSurfaceVariant);
    const QRect area = chartArea();
    painter.drawText(
        QRect(0, 0, width(), axisTitleHeight), Qt::AlignLeft | Qt::AlignVCenter, m_data.axisTitle);
    // The canvas reports the plot in its own coordinates, while the painter works in the widget's,
    // hence the shift by the chart area's corner.
    const QRectF plot = m_canvas->frame().plot.translated(area.topLeft());
    painter.drawText(QRectF(plot.left(), area.bottom(), plot.width(), axisTitleHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Time"));
}

void TemplatePreviewChart::placeOverlays()
{
    const QRect area = chartArea();
    m_canvas->setGeometry(area);
    m_trackball->setGeometry(area);
    m_labels->setGeometry(area);
    m_trackball->raise();
    m_labels->raise();
}

void TemplatePreviewChart::rebuild(bool animate)
{
    // The controller gets the new times before the indicators are applied, since those are taken
    // from its state.
    m_hover->updateXValues(previewPointTimes(m_data));
    m_canvasData = templateCanvasData(m_data, previewGridColor(), chartArea().width());
    m_canvas->setTouchCallback(
        chart_core::ChartTouchAdapter::lineTouchData(m_hover, m_canvasData.lineSeries, {})
            .touchCallback);
    // Indicators go on a copy. m_canvasData stays without them, so showHover() can start from it
    // each time and no earlier indicator is left behind.
    chart_core::ChartCanvasData shown = m_canvasData;
    shown.lineSeries = chart_core::ChartTouchAdapter::applyIndicators(shown.lineSeries, *m_hover);
    if (animate)
        m_canvas->setData(std::move(shown));
    else
        m_canvas->showData(std::move(shown));

    // The labels sit on the line, so they are laid out over the plot rather than the widget.
    const QRectF plot = m_canvas->frame().plot;
    update();
    auto labels = m_canvasData.lineSeries.empty()
                      ? std::vector<charts::ChartBoxLabel>{}
                      : templateIntensityLabels(m_data, plot.width(), plot.height());
    for (auto &label : labels)
        label.topLeft += plot.topLeft();
    m_labels->setLabels(std::move(labels));
    m_trackball->setFrame({.minX = m_canvasData.minX,
                           .maxX = m_canvasData.maxX,
                           .leftInset = plot.left(),
                           .rightInset = width() - plot.right(),
                           .bottomInset = height() - plot.bottom()});
}

void TemplatePreviewChart::showHover()
{
    chart_core::ChartCanvasData shown = m_canvasData;
    shown.lineSeries = chart_core::ChartTouchAdapter::applyIndicators(shown.lineSeries, *m_hover);
    m_canvas->showData(std::move(shown));
}

} // namespace tavrolo::planning_ui
