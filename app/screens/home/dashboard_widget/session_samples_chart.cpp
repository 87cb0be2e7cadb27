/*
 * Turns one variable's samples from several sessions into lines on a shared canvas, with a tooltip
 * that follows the pointer. A free function builds the chart data from series, size and colours,
 * and the widget holds the series and calls it again on each resize, because the label steps
 * depend on the canvas size. Pointer events travel the other way, from the canvas through a
 * callback to the tooltip label. Series, variable and the averages flag are set in the constructor
 * and stay fixed afterwards.
 */
#include "screens/home/dashboard_widget/session_samples_chart.h"

#include "ui_kit/chart_core/chart_axis_scale.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavrolo::home {

namespace {

constexpr double leftLabelWidth = 36.0;
constexpr double bottomLabelHeight = 18.0;
// Below this canvas height the clock labels are dropped, so their 18 px go to the lines instead.
constexpr double bottomLabelsFrom = 70.0;

widget_spec::ArgbColor argb(const QColor &color)
{
    return widget_spec::ArgbColor{color.rgba()};
}

} // namespace

std::optional<chart_core::ChartCanvasData>
sessionSamplesChartData(const std::vector<SessionSamplesSeries> &series,
                        const QString &variable,
                        bool showAverages,
                        QSizeF chartSize,
                        QColor primary,
                        QColor onSurface)
{
    // This check comes first because the axis limits below read the range without testing it
    // again.
    const std::optional<SampleChartRange> range = sampleChartRange(series, variable);
    if (!range) {
        return std::nullopt;
    }
    chart_core::ChartCanvasData data;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const auto points = series[i].spotsOf(variable);
        if (points.empty()) {
            continue;
        }
        // The colour follows the session's index, counting skipped sessions too, so a session
        // keeps its colour whichever variable is drawn. With no points in session 0, session 1
        // still gets the colour of index 1.
        const QColor color = sessionSampleColor(i, primary, onSurface);
        chart_core::ChartLineSeries line{.color = argb(color), .width = 1.5};
        line.spots.reserve(points.size());
        for (const SamplePoint &point : points) {
            line.spots.push_back({point.x, point.y});
        }
        data.lineSeries.push_back(std::move(line));
        if (showAverages) {
            // The points are sorted by x, so front and back are the session's own ends and the
            // mean line spans just that stretch. The mean is taken over the reduced points, the
            // same ones the line shows. It adds a second entry, so positions in lineSeries do not
            // match session indexes when averages are on.
            const double mean = meanSampleValue(points);
            data.lineSeries.push_back({.spots = {{points.front().x, mean}, {points.back().x, mean}},
                                       .color = argb(kit::withOpacityScaled(color, 0.6)),
                                       .width = 1.0,
                                       .dashPattern = {4.0, 3.0}});
        }
    }
    data.minX = range->minX;
    data.maxX = range->maxX;
    data.minY = range->minY;
    data.maxY = range->maxY;
    const double height = chartSize.height();
    // One value label per 40 px of height and one time label per 70 px of width, but at least two
    // of each. A canvas of 350 x 110 px gives max(floor(2.75), 2) = 2 value labels and 5 time
    // labels. The lower bound also covers a canvas that has no size yet.
    const int valueLabels = std::max(static_cast<int>(std::floor(height / 40)), 2);
    const int timeLabels = std::max(static_cast<int>(std::floor(chartSize.width() / 70)), 2);
    data.titles.left = {
        .shown = true,
        .reservedSize = leftLabelWidth,
        .interval =
            chart_core::ChartAxisScale::roundedValueStep(valueLabels, range->maxY - range->minY),
        .includeMin = false,
        .includeMax = false,
        .labelBuilder = [variable](double value, const chart_core::ChartTitleMeta &) {
            // The variable is captured by value, as the builder is stored in the returned data and
            // can run after the caller's string is gone.
            return chart_core::ChartAxisLabel{.text = formatSampleAxisValue(variable, value)};
        }};
    if (height >= bottomLabelsFrom) {
        data.titles.bottom = {.shown = true,
                              .reservedSize = bottomLabelHeight,
                              .interval = chart_core::ChartAxisScale::clockTimeStep(
                                  timeLabels, range->maxX - range->minX),
                              .includeMin = false,
                              .includeMax = false,
                              .labelBuilder = [](double value, const chart_core::ChartTitleMeta &) {
                                  return chart_core::ChartAxisLabel{
                                      .text = formatSampleClock(value), .fitInside = true};
                              }};
    }
    data.gridStyle = {
        .vertical = false, .color = argb(kit::withOpacityScaled(onSurface, 0.08)), .width = 1.0};
    return data;
}

SessionSamplesChart::SessionSamplesChart(std::vector<SessionSamplesSeries> series,
                                         QString variable,
                                         bool showAverages,
                                         std::optional<QString> title,
                                         QWidget *parent)
    : QWidget(parent)
    , m_series(std::move(series))
    , m_variable(std::move(variable))
    , m_showAverages(showAverages)
    , m_canvas(new charts::ChartCanvas(this))
    , m_tooltip(new QLabel(this))
{
    // Reads the member, since the parameter of nearly the same name has already been moved from.
    setObjectName(QStringLiteral("session-samples-chart-") + m_variable);
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (title) {
        auto *label = new QLabel(*title, this);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QStringLiteral("session-samples-chart-title"));
        label->setFont(theme.text.labelSmall.withWeight(600).font());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kit::withOpacityScaled(theme.scheme.onSurface, 0.6));
        label->setPalette(palette);
        column->addWidget(label);
    }
    // The stretch of 1 gives the canvas the height the title leaves. The tooltip is not added to
    // the layout, so it floats over the canvas and takes no room.
    column->addWidget(m_canvas, 1);
    m_tooltip->hide();
    m_tooltip->setTextFormat(Qt::RichText);
    m_tooltip->setAlignment(Qt::AlignCenter);
    // Near the top edge the tooltip can lie under the pointer. Without this attribute it would
    // take the mouse events there, and the canvas would lose the pointer it is tracking.
    m_tooltip->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QColor background = theme.scheme.surfaceContainerHighest.isValid()
                                  ? theme.scheme.surfaceContainerHighest
                                  : theme.scheme.surface;
    m_tooltip->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px; padding: 4px 8px;")
                                 .arg(background.name(QColor::HexArgb)));
    m_canvas->setTouchCallback(
        [this](const auto &event, const auto &response) { showTooltip(event, response); });
}

void SessionSamplesChart::resizeEvent(QResizeEvent *event)
{
    // Qt passes a resize to the widget's layout before this handler runs, so the canvas already
    // has its new size when redraw reads it.
    QWidget::resizeEvent(event);
    redraw();
}

void SessionSamplesChart::redraw()
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto data = sessionSamplesChartData(m_series,
                                        m_variable,
                                        m_showAverages,
                                        m_canvas->size(),
                                        theme.scheme.primary,
                                        theme.scheme.onSurface);
    // Nothing to draw shows an empty chart; nothing is animated.
    m_canvas->setVisible(data.has_value());
    if (data) {
        m_canvas->showData(std::move(*data));
    }
}

void SessionSamplesChart::showTooltip(const chart_core::ChartTouchEvent &event,
                                      const chart_core::ChartTouchResponse &response)
{
    // Leaving the canvas and moving away from the lines end alike, with the tooltip hidden and its
    // old text left in place until the next touch replaces it.
    if (event.kind == chart_core::ChartTouchEventKind::PointerExit
        || response.touchedSpots.empty()) {
        m_tooltip->hide();
        return;
    }
    QStringList lines;
    for (const chart_core::ChartTouchedSpot &touched : response.touchedSpots) {
        const QColor color = QColor::fromRgba(touched.color.argb);
        // Only numbers and fixed texts reach this rich text.
        lines << QStringLiteral("<span style=\"color:%1; font-size:11px; font-weight:600\">%2"
                                "&nbsp;&nbsp;%3</span>")
                     .arg(color.name(QColor::HexArgb),
                          formatSampleClock(touched.spot.x),
                          formatSampleValue(m_variable, touched.spot.y).toHtmlEscaped());
    }
    m_tooltip->setText(lines.join(QStringLiteral("<br>")));
    // The size must fit the new text before the position is worked out, because both coordinates
    // depend on the tooltip's width and height.
    m_tooltip->adjustSize();
    // The event position is relative to the canvas, which starts below the title when there is
    // one, while the tooltip is placed in this widget's coordinates.
    const QPoint at = m_canvas->mapTo(this, event.localPosition.toPoint());
    const int x = std::clamp(at.x() - m_tooltip->width() / 2, 0, width() - m_tooltip->width());
    // Sits 12 px above the pointer and stops at the top edge: a pointer at y 30 with a tooltip 20
    // px high gives max(0, -2) = 0.
    const int y = std::max(0, at.y() - m_tooltip->height() - 12);
    m_tooltip->move(x, y);
    // The title label is created after the tooltip and therefore stacks above it until this call.
    m_tooltip->raise();
    m_tooltip->show();
}

} // namespace tavrolo::home
