/*
 * Draws one variable as its own chart row and ties its hover to the other charts through the sync
 * service. The constructor builds the series once and then either creates a canvas with a
 * trackball or, without a series, a plain label. Later changes (size, theme, bands, settings) all
 * go through layOut(), which waits until the row is visible. Pointer events and touched spots
 * travel the other way, to the sync service and to the owner's time callback.
 */
#include "screens/training/charts/metric_chart_row.h"

#include "features/training/providers/chart_hover_bus.h"
#include "features/training/providers/training_charts_sync_service.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_controller_adapter.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/prepared_session_chart.h"
#include "screens/training/charts/stacked_chart_model.h"
#include "screens/training/charts/threshold_line.h"
#include "screens/training/charts/touched_spot_report.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace tavrolo::training_charts {

namespace {

constexpr int rowHeaderHeight = 16;
constexpr int rowDotSize = 8;
constexpr int rowDotGap = 6;

ArgbColor rowArgbOf(const QColor &color)
{
    return {static_cast<std::uint32_t>(color.rgba())};
}

kit::TextStyle rowHeaderStyle()
{
    auto style = kit::ThemeService::current().app.text.labelMedium.withWeight(700);
    style.letterSpacing = 0.2;
    return style;
}

} // namespace

// Members are initialised in the order the class declares them. The chart id and the hover
// controller read m_variable and m_inputs, not the parameters already moved from, so those two
// must stay declared first.
MetricChartRow::MetricChartRow(QString variable,
                               std::shared_ptr<const MultiValueChartInputs> inputs,
                               GraphSettingsNotifier &settings,
                               runtime::ServiceRegistry &registry,
                               QWidget *parent)
    : QWidget(parent)
    , m_variable(std::move(variable))
    , m_inputs(std::move(inputs))
    , m_settings(&settings)
    , m_registry(registry)
    , m_chartId(stackedRowChartId(m_inputs->syncChartId, m_variable))
    , m_hover(new chart_core::ChartHoverController(chartXValues(*m_inputs), this))
{
    setObjectName(QStringLiteral("metricChartRow_") + m_variable);
    m_series = chartSeriesConfigs(*m_inputs, {m_variable}, {});
    // Done before the check for an empty series, so a row that shows just its label is registered
    // as well.
    if (syncsHover()) {
        m_inputs->chartsSyncService->addChartHoverController(
            *m_chartId, std::make_shared<graph::ChartHoverControllerAdapter>(m_hover));
    }
    // The bands, grid and header take the theme's colours.
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { layOut(); });
    }
    if (m_series.empty()) {
        m_emptyLabel = new QLabel(m_variable, this);
        m_emptyLabel->setAlignment(Qt::AlignCenter);
        m_emptyLabel->setTextFormat(Qt::PlainText);
        m_emptyLabel->setFont(kit::ThemeService::current().app.text.labelSmall.font());
        // The canvas and trackball stay null from here on. layOut() and paintEvent() test
        // m_emptyLabel before they go further, and callers of canvas() must expect null.
        return;
    }
    m_canvas = new charts::ChartCanvas(this);
    reportTouchedSpots(*m_canvas,
                       m_hover,
                       {{.spots = m_series.front().spots}},
                       [this](double x, double y) { reportTouch(x, y); });
    m_trackball = new charts::ChartTrackballOverlay(*m_hover, this);
    m_trackball->setTooltipBuilder(
        [this] { return tooltipAt(m_series, m_hover->hoveredX(), m_inputs->startTime); });
}

MetricChartRow::~MetricChartRow()
{
    // The registry is a plain reference and must still be alive here, but the bus may already have
    // been unregistered, in which case there is nothing to leave.
    if (m_chartId && m_registry.isRegistered<training_providers::ChartHoverBus>()) {
        m_registry.find<training_providers::ChartHoverBus>()->unsubscribe(*m_chartId);
    }
}

bool MetricChartRow::syncsHover() const
{
    // Both parts are needed: the callers dereference the service and the optional id straight
    // after this test.
    return m_inputs->chartsSyncService && m_chartId;
}

void MetricChartRow::refresh(const std::optional<BandSet> &plotBands)
{
    // Stored before layOut(), which may return early for a hidden row; the next show then uses the
    // latest bands.
    m_plotBands = plotBands;
    layOut();
}

void MetricChartRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

QRect MetricChartRow::chartRect() const
{
    const auto spacing = stackedRowSpacing(m_inputs->isMobile);
    const int top = rowHeaderHeight + spacing.headerGap;
    // The height is held at zero for a row too short for its header. With a header gap of 4 and a
    // bottom strip of 10, a row 120 high gets a chart from y 20 with height 90.
    return {0, top, width(), std::max(0, height() - top - spacing.bottomStrip)};
}

void MetricChartRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt marks the widget visible before it sends this event, so layOut() passes its visibility
    // test now. Without a pending request the earlier layout still holds.
    if (m_layOutPending) {
        layOut();
    }
}

void MetricChartRow::layOut()
{
    // A long series' canvas data is built once it can be seen, not at each size on the way.
    if (!isVisible()) {
        m_layOutPending = true;
        return;
    }
    m_layOutPending = false;
    if (m_emptyLabel) {
        m_emptyLabel->setGeometry(rect());
        return;
    }
    const QRect area = chartRect();
    const auto [minX, maxX] = chartXRange(m_inputs->xRange.get(), m_series);
    std::vector<chart_core::ChartHorizontalLine> lines;
    std::vector<ChartHorizontalBand> zoneBands;
    // The guarded pointer turns null once the notifier is destroyed; the row is then laid out
    // without threshold lines and zone bands.
    if (m_settings) {
        if (m_settings->showThresholdLines()) {
            lines = buildThresholdHorizontalLines(m_settings->getThresholdsForVariable(m_variable));
        }
        zoneBands = variableZoneBands(m_inputs->details.get(), *m_settings, m_variable);
    }
    const auto &colors = kit::ThemeService::current().app.scheme;
    m_canvas->setGeometry(area);
    // Taking the front of the series is valid because a row without series has its label and
    // returned above.
    m_canvas->showData(stackedRowCanvasData(
        m_series.front(),
        {.width = static_cast<double>(area.width()),
         .minX = minX,
         .maxX = maxX,
         .startTime = m_inputs->startTime,
         .bands = mergeVerticalAndHorizontal(std::move(zoneBands), m_plotBands),
         .extraLines = std::move(lines),
         .gridColor = rowArgbOf(colors.outlineVariant)}));
    m_trackball->setGeometry(area);
    // The insets are the row's fixed axis sizes and the x range is the one given to the canvas; if
    // either differed, the hover line would stand beside the spot it marks.
    m_trackball->setFrame({.minX = minX,
                           .maxX = maxX,
                           .leftInset = stackedLeftAxisSize,
                           .rightInset = 0,
                           .bottomInset = stackedBottomAxisSize});
    m_trackball->raise();
    // The header is painted by the row itself and not by the canvas, so it needs its own repaint
    // to pick up new theme colours.
    update();
}

void MetricChartRow::paintEvent(QPaintEvent *)
{
    if (m_emptyLabel) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dot(QRgb(variableColor(m_variable).argb));
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    // Centres the dot in the header: (16 - 8) / 2 puts its top at 4. The text then starts at x 14,
    // the dot's 8 plus the gap of 6.
    painter.drawEllipse(QRectF(0, (rowHeaderHeight - rowDotSize) / 2.0, rowDotSize, rowDotSize));
    const auto style = rowHeaderStyle();
    QFont font = style.font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    painter.setFont(font);
    painter.setPen(kit::ThemeService::current().app.scheme.onSurface);
    painter.drawText(
        QRect(rowDotSize + rowDotGap, 0, width() - rowDotSize - rowDotGap, rowHeaderHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        m_variable.toUpper());
}

void MetricChartRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (syncsHover()) {
        // Entering with the pointer counts as a touch down and leaving as a touch up, so the sync
        // service learns which row the hover comes from.
        m_inputs->chartsSyncService->handleChartTouchDown(*m_chartId);
    }
}

void MetricChartRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (syncsHover()) {
        m_inputs->chartsSyncService->handleChartTouchUp(*m_chartId);
    }
}

void MetricChartRow::reportTouch(double x, double y)
{
    if (syncsHover()) {
        m_inputs->chartsSyncService->handleChartHover(*m_chartId, x, y);
    }
    // The finite test must come before llround, whose result is unspecified for NaN or infinity.
    // The x value is epoch milliseconds, rounded to a whole one: 1500.6 becomes 1501.
    if (m_inputs->onCurrentTimeChanged && std::isfinite(x)) {
        m_inputs->onCurrentTimeChanged(
            common::DateTime::fromMillisecondsSinceEpoch(std::llround(x), true).toLocal());
    }
}

} // namespace tavrolo::training_charts
