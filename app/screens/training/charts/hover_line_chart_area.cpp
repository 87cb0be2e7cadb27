/*
 * Joins a canvas, a hover controller and a trackball overlay into one chart whose content comes
 * from the owner's hooks. A resize, a theme change or a call from the owner rebuilds the data,
 * reconnects the touches and shows the lines. A hover change takes the shorter path: it puts fresh
 * indicators on a copy of the stored data and updates the card, without asking the owner for data
 * again.
 */
#include "screens/training/charts/hover_line_chart_area.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/kit/theme_service.h"

#include <QPointer>

namespace tavrolo::training_charts {

widget_spec::ArgbColor hoverChartGridColor()
{
    QColor color = kit::ThemeService::current().app.scheme.outlineVariant;
    color.setAlphaF(0.2F);
    return {static_cast<std::uint32_t>(color.rgba())};
}

HoverLineChartArea::HoverLineChartArea(HoverLineChartHooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
    , m_hover(new chart_core::ChartHoverController({}, this))
    , m_canvas(new charts::ChartCanvas(this))
    , m_trackball(new charts::ChartTrackballOverlay(*m_hover, this))
{
    // The tooltip and buildData hooks are called without a check, so the owner has to set both;
    // fallbackX may stay empty.
    m_trackball->setTooltipBuilder([this] { return m_hooks.tooltip(m_hover->hoveredX()); });
    connect(m_hover, &chart_core::ChartHoverController::changed, this, [this] {
        showLines();
        m_trackball->update();
    });
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { rebuild(); });
    }
    connectTouches();
}

HoverLineChartArea::~HoverLineChartArea()
{
    // The child controller is deleted by the base class destructor, when m_hooks and m_data are
    // already gone. Cutting the connection here keeps a late changed() from running showLines() on
    // them.
    disconnect(m_hover, nullptr, this, nullptr);
}

void HoverLineChartArea::setXValues(std::vector<double> xValues)
{
    m_hover->updateXValues(std::move(xValues));
}

void HoverLineChartArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void HoverLineChartArea::rebuild()
{
    const QRect area(QPoint(0, 0), size());
    m_canvas->setGeometry(area);
    m_trackball->setGeometry(area);
    // Keeps the card and hover line above the canvas, which is its sibling.
    m_trackball->raise();
    m_data = m_hooks.buildData(QSizeF(size()));
    // The touch callback is built from m_data.lineSeries, so it has to be made again once the data
    // is replaced.
    connectTouches();
    showLines();
}

void HoverLineChartArea::showLines()
{
    // Works on a copy so that m_data stays free of indicators; otherwise marks from earlier hovers
    // would be carried into the next one.
    chart_core::ChartCanvasData data = m_data;
    data.lineSeries = chart_core::ChartTouchAdapter::applyIndicators(data.lineSeries, *m_hover);
    m_canvas->showData(std::move(data));
    const QRectF plot = m_canvas->frame().plot;
    // Insets are distances from the widget's edges: a plot from 40 to 390 in a width of 400 gives
    // 40 on the left and 10 on the right.
    m_trackball->setFrame({.minX = m_data.minX,
                           .maxX = m_data.maxX,
                           .leftInset = plot.left(),
                           .rightInset = width() - plot.right(),
                           .bottomInset = height() - plot.bottom()});
}

void HoverLineChartArea::connectTouches()
{
    chart_core::ChartLineTouchOptions options;
    if (m_hooks.fallbackX) {
        options.resolveFallbackX =
            [self = QPointer<HoverLineChartArea>(this)](QPointF at) -> std::optional<double> {
            // The callback is handed to the canvas and may be held there, so it checks that the
            // area still exists before using it.
            if (!self) {
                return std::nullopt;
            }
            const auto x = self->m_hooks.fallbackX(at, QSizeF(self->size()));
            // The hook's x is moved to the nearest known x value, so the fallback too lands on a
            // sample.
            return x ? self->m_hover->nearestXValue(*x) : std::nullopt;
        };
    }
    m_canvas->setTouchCallback(
        chart_core::ChartTouchAdapter::lineTouchData(m_hover, m_data.lineSeries, std::move(options))
            .touchCallback);
}

} // namespace tavrolo::training_charts
