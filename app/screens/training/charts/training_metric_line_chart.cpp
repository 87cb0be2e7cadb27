/*
 * Draws chart rows as one line per variable on stacked canvases, with a hover overlay above them
 * and an optional legend that the widget paints itself below. The constructor turns the rows into
 * series once and creates the child widgets; layOut() then gives each canvas its data and
 * geometry, again on every resize and theme change. A touched point travels from the canvas
 * callback through touched() to the one hover controller and on to the owner's callback. Without
 * any series a label stands in and neither canvases nor overlay are created.
 */
#include "screens/training/charts/training_metric_line_chart.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace tavrolo::training_charts {

namespace {

// legendSizes() reserves these widths and paintEvent() draws with them, so both have to use the
// same pair: the text starts 12 + 4 = 16 pixels into its box.
constexpr double chartLegendDot = 12.0;
constexpr double chartLegendDotGap = 4.0;

QFont chartLegendFont()
{
    return kit::ThemeService::current().app.text.labelSmall.font();
}

} // namespace

TrainingMetricLineChart::TrainingMetricLineChart(MetricLineChartInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_hover(new chart_core::ChartHoverController({}, this))
{
    setObjectName(QStringLiteral("TrainingMetricLineChart"));
    // A null rows pointer is treated like an empty table, so it ends at the label below instead of
    // being dereferenced.
    static const ChartRows noRows;
    const ChartRows &rows = m_inputs.rows ? *m_inputs.rows : noRows;
    m_hover->updateXValues(rowXValues(rows));
    m_configs = lineChartSeries(rows, m_inputs.series);
    if (m_configs.empty()) {
        m_emptyLabel = new QLabel(QStringLiteral("No data to display"), this);
        m_emptyLabel->setAlignment(Qt::AlignCenter);
        m_emptyLabel->setTextFormat(Qt::PlainText);
        return;
    }
    // One canvas per planned layer. layOut() plans again from the same unchanging configs and
    // indexes m_layers by the result, so the two counts have to match.
    for (std::size_t i = 0; i < planLayers(m_configs).size(); ++i) {
        m_layers.push_back(new charts::ChartCanvas(this));
    }
    m_trackball = new charts::ChartTrackballOverlay(*m_hover, this);
    m_trackball->setTooltipBuilder([this] {
        return tooltipAt(
            m_configs, m_hover->hoveredX(), m_inputs.startTime, m_inputs.formatTooltipValue);
    });
    // The legend's font and the grid colour come from the theme, so a change of theme needs a full
    // layout, not just a repaint.
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { layOut(); });
    }
}

void TrainingMetricLineChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Gives one size per config, in config order. A name 50 pixels wide takes 12 + 4 + 50 = 66, and
// the height never falls below the dot's.
std::vector<QSizeF> TrainingMetricLineChart::legendSizes() const
{
    const QFontMetricsF metrics(chartLegendFont());
    std::vector<QSizeF> sizes;
    for (const SeriesConfig &config : m_configs) {
        sizes.emplace_back(chartLegendDot + chartLegendDotGap
                               + metrics.horizontalAdvance(config.name),
                           std::max(chartLegendDot, metrics.height()));
    }
    return sizes;
}

void TrainingMetricLineChart::layOut()
{
    if (m_emptyLabel) {
        m_emptyLabel->setGeometry(rect());
        return;
    }
    // The legend is measured first because the canvases get only what it leaves: with a height of
    // 240 and a legend of 20 they are 220 high.
    m_legend = m_inputs.showLegend ? legendLayout(legendSizes(), width()) : LegendLayout{};
    const QRect area(0, 0, width(), std::max(0, height() - static_cast<int>(m_legend.height)));
    const auto [minX, maxX] = lineChartXRange(m_configs);
    const auto plans = planLayers(m_configs);
    const QColor grid = kit::ThemeService::current().app.scheme.outlineVariant;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        // All layers share the x range, width and right inset, so their plots line up; only the
        // bottom one draws the grid, which would otherwise be drawn over the lines beneath.
        auto data = lineLayerCanvasData(m_configs,
                                        plans[i],
                                        {.width = static_cast<double>(area.width()),
                                         .minX = minX,
                                         .maxX = maxX,
                                         .startTime = m_inputs.startTime,
                                         .rightInset = rightInset(m_configs),
                                         .gridColor = ArgbColor{grid.rgba()},
                                         .showGrid = i == 0});
        // The callback keeps its own copy of this layer's lines, taken before showData() below
        // moves the data away.
        m_layers[i]->setTouchCallback(
            [this, lines = data.lineSeries](const chart_core::ChartTouchEvent &event,
                                            const chart_core::ChartTouchResponse &response) {
                // Only events that touch a point move the hover; leaving keeps it.
                if (event.kind != chart_core::ChartTouchEventKind::PointerExit
                    && !response.touchedSpots.empty()) {
                    touched(response.touchedSpots.front().spot.x, lines);
                }
            });
        m_layers[i]->setGeometry(area);
        m_layers[i]->showData(std::move(data));
        m_layers[i]->raise();
    }
    m_trackball->setGeometry(area);
    m_trackball->setFrame({.minX = minX,
                           .maxX = maxX,
                           .leftInset = lineChartLeftAxisSize,
                           .rightInset = rightInset(m_configs),
                           .bottomInset = lineChartBottomAxisSize});
    m_trackball->raise();
    // The legend is painted by this widget, not by a child, so it needs its own repaint when the
    // theme changes without a resize.
    update();
}

void TrainingMetricLineChart::touched(double x,
                                      const std::vector<chart_core::ChartLineSeries> &lines)
{
    m_hover->showAtX(x);
    m_hover->updateIndicatorsForBars(lines);
    // The x values are milliseconds since the epoch, rounded to the nearest one. The finite check
    // comes first because llround() has no defined result for NaN or infinity.
    if (m_inputs.onCurrentTimeChanged && std::isfinite(x)) {
        m_inputs.onCurrentTimeChanged(
            common::DateTime::fromMillisecondsSinceEpoch(std::llround(x), true).toLocal());
    }
}

void TrainingMetricLineChart::paintEvent(QPaintEvent *)
{
    if (m_legend.positions.empty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chartLegendFont());
    const auto sizes = legendSizes();
    const double top = height() - m_legend.height;
    const QColor text = kit::ThemeService::current().app.scheme.onSurface;
    // Positions date from the last layOut() and are relative to the legend strip, hence the shift
    // by top. The second bound stops the loop if there are fewer positions than configs.
    for (std::size_t i = 0; i < m_configs.size() && i < m_legend.positions.size(); ++i) {
        const QRectF box(m_legend.positions[i] + QPointF(0, top), sizes[i]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(QRgb(m_configs[i].color.argb)));
        painter.drawEllipse(QRectF(
            box.left(), box.center().y() - chartLegendDot / 2, chartLegendDot, chartLegendDot));
        painter.setPen(text);
        painter.drawText(box.adjusted(chartLegendDot + chartLegendDotGap, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m_configs[i].name);
    }
}

} // namespace tavrolo::training_charts
