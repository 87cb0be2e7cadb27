#include "ui_kit/charts/chart_canvas.h"

#include "ui_kit/chart_core/chart_label_layout.h"
#include "ui_kit/charts/chart_canvas_painter.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace tavrolo::charts {

using chart_core::ChartTouchEventKind;

namespace {

constexpr double panStartDistance = 4.0;
constexpr double axisLabelFontSize = 11.0;

ChartCanvasStyle canvasStyle()
{
    const auto &theme = kit::ThemeService::current();
    ChartCanvasStyle style;
    style.labelColor = theme.kit.colors.mutedForeground;
    style.gridColor = theme.kit.colors.border;
    style.gridColor.setAlphaF(0.6);
    style.labelFont = ChartCanvas::labelFont();
    return style;
}

} // namespace

QFont ChartCanvas::labelFont()
{
    QFont font = kit::ThemeService::current().app.text.bodySmall.font();
    font.setPointSizeF(axisLabelFontSize);
    return font;
}

ChartCanvas::ChartCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chartCanvas"));
    setMouseTracking(true);
    m_transition.setDuration(transitionMs);
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    m_transition.setEasingCurve(QEasingCurve::Linear);
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = chart_core::interpolateCanvasData(m_from, m_target, value.toDouble());
        redraw();
    });
    // The labels and grid take the theme's colours.
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, &ChartCanvas::redraw);
    }
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        report(ChartTouchEventKind::LongPress, m_pressPosition);
    });
}

void ChartCanvas::setData(chart_core::ChartCanvasData data)
{
    const bool moving = m_transition.state() == QAbstractAnimation::Running;
    // Without a way from the drawn state (a first fill, another count of spots) every step of
    // a transition would draw the new data again, the whole chart each time.
    if (!chart_core::canMoveBetween(moving ? m_shown : m_target, data)) {
        showData(std::move(data));
        return;
    }
    m_transition.stop();
    m_from = moving ? std::move(m_shown) : std::move(m_target);
    m_target = std::move(data);
    m_shown = chart_core::interpolateCanvasData(m_from, m_target, 0.0);
    m_transition.start();
    redraw();
}

void ChartCanvas::showData(chart_core::ChartCanvasData data)
{
    // Without a transition the target is what is drawn: a long series is not copied twice.
    m_transition.stop();
    m_target = std::move(data);
    m_shown = {};
    m_from = {};
    redraw();
}

const chart_core::ChartCanvasData &ChartCanvas::shown() const
{
    return m_transition.state() == QAbstractAnimation::Running ? m_shown : m_target;
}

void ChartCanvas::redraw()
{
    m_cache = QImage();
    update();
}

chart_core::ChartAxisTitles ChartCanvas::fittedTitles() const
{
    const auto &drawn = shown();
    const QFontMetricsF metrics(labelFont());
    return chart_core::fittedChartTitles(
        drawn.titles,
        size(),
        drawn.padding,
        drawn.minY,
        drawn.maxY,
        [&metrics](const QString &text) { return kit::tabularTextWidth(metrics, text); });
}

chart_core::ChartCanvasFrame ChartCanvas::frame() const
{
    const auto &drawn = shown();
    return {.plot = chart_core::chartPlotRect(size(), fittedTitles(), drawn.padding),
            .minX = drawn.minX,
            .maxX = drawn.maxX,
            .minY = drawn.minY,
            .maxY = drawn.maxY,
            .invertedY = drawn.invertedY};
}

chart_core::ChartTouchResponse ChartCanvas::hitTest(QPointF position) const
{
    const auto current = frame();
    return {.touchedSpots = chart_core::touchedSpotsAlongX(
                shown().lineSeries, current, position, touchSpotThreshold),
            .touchedRod =
                chart_core::touchedRod(shown().barGroups, current, position, touchRodMargin)};
}

void ChartCanvas::paintEvent(QPaintEvent * /*event*/)
{
    // A hover repaints the overlays over the chart; the chart below them comes from the cache
    // instead of drawing every spot again.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (m_cache.size() != pixels) {
        // Premultiplied, the raster engine's own format: any other takes its slow generic
        // blending for every fill of the chart and again when the cache is drawn.
        m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(ratio);
        m_cache.fill(Qt::transparent);
        QPainter cachePainter(&m_cache);
        ChartCanvasStyle style = canvasStyle();
        style.canvasSize = size();
        paintChartCanvas(cachePainter, shown(), frame(), style, fittedTitles());
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_cache);
}

void ChartCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    if (!m_pressed) {
        report(ChartTouchEventKind::PointerHover, position);
        return;
    }
    if (!m_panning && (position - m_pressPosition).manhattanLength() >= panStartDistance) {
        m_panning = true;
        m_longPress.stop();
        report(ChartTouchEventKind::PanStart, position);
        return;
    }
    if (m_panning)
        report(ChartTouchEventKind::PanUpdate, position);
}

void ChartCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        report(ChartTouchEventKind::SecondaryTap, event->position());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_panning = false;
    m_pressPosition = event->position();
    m_longPress.start();
    report(ChartTouchEventKind::TapDown, event->position());
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    m_longPress.stop();
    report(m_panning ? ChartTouchEventKind::PanEnd : ChartTouchEventKind::TapUp, event->position());
    m_panning = false;
}

void ChartCanvas::leaveEvent(QEvent * /*event*/)
{
    m_longPress.stop();
    report(ChartTouchEventKind::PointerExit, mapFromGlobal(QCursor::pos()));
}

void ChartCanvas::report(ChartTouchEventKind kind, QPointF position)
{
    if (!m_callback)
        return;
    // The callback may replace the data or the callback itself; it gets its own copy.
    const ChartCanvasCallback callback = m_callback;
    callback({.kind = kind, .localPosition = position}, hitTest(position));
}

} // namespace tavrolo::charts
