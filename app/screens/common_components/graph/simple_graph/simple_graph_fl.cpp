/*
 * Builds a chart widget from a series: an optional title above a canvas, with a hover overlay on
 * top. The constructor works out the scale once and shows only a message when there is none.
 * Otherwise it fills the hover controller, lays the chart out and then connects touches, in that
 * order. Each resize runs the layout again, which rebuilds the canvas data for the new width and
 * passes the resulting plot frame to the overlay.
 */
#include "screens/common_components/graph/simple_graph/simple_graph_fl.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::graph {

namespace {

constexpr int titleGap = 8;

// QColor::rgba packs the channels as 0xAARRGGBB, so opaque red becomes 0xffff0000.
widget_spec::ArgbColor argbOf(const QColor &color)
{
    return {static_cast<std::uint32_t>(color.rgba())};
}

} // namespace

// The label has no parent yet: the caller takes ownership, usually by adding it to a layout.
QWidget *makeSimpleGraphMessage(const QString &text, double height)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("simpleGraphMessage"));
    // Plain text keeps Qt from reading markup in the message as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFixedHeight(static_cast<int>(std::lround(height)));
    const kit::TextStyle &style = kit::ThemeService::current().app.text.bodyMedium;
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

// m_scale is computed from m_inputs after the move, so m_inputs must stay declared before it in
// the class.
SimpleGraphFl::SimpleGraphFl(SimpleGraphInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_scale(simpleGraphScale(m_inputs.data, m_inputs.graphType))
    , m_hover(new chart_core::ChartHoverController({}, this))
{
    setObjectName(QStringLiteral("simpleGraphFl"));
    // Calling an empty std::function throws, so a host that gives no formatter gets the plain text
    // one.
    if (!m_inputs.xLabelFormatter)
        m_inputs.xLabelFormatter = simpleGraphPlainText;
    setFixedHeight(static_cast<int>(std::lround(m_inputs.height)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // On this path the chart area, canvas and trackball stay null, so canvas() and trackball()
    // return null and relayout has to check before using them.
    if (!m_scale) {
        column->addWidget(
            makeSimpleGraphMessage(QStringLiteral("No data to display"), m_inputs.height));
        return;
    }
    if (!m_inputs.title.isEmpty()) {
        auto *title = new QLabel(m_inputs.title);
        title->setObjectName(QStringLiteral("simpleGraphTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setAlignment(Qt::AlignCenter);
        const kit::TextStyle &style = kit::ThemeService::current().app.text.labelLarge;
        title->setFont(style.font());
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, style.color);
        title->setPalette(palette);
        column->addWidget(title);
        column->addSpacing(titleGap);
    }
    // The canvas and the overlay share this area without a layout, because they must overlap;
    // relayout sets their geometry.
    m_chartArea = new QWidget;
    m_canvas = new charts::ChartCanvas(m_chartArea);
    m_trackball = new charts::ChartTrackballOverlay(*m_hover, m_chartArea);
    m_trackball->setTooltipBuilder([this] { return tooltipLines(); });
    column->addWidget(m_chartArea, 1);
    std::vector<double> xs;
    // A point's x on the chart is its index in the list. With values at points 0 and 2 but none at
    // 1, the controller gets 0 and 2, so the gap keeps its place.
    for (std::size_t i = 0; i < m_inputs.data.list().size(); ++i) {
        if (m_inputs.data.list()[i].y)
            xs.push_back(static_cast<double>(i));
    }
    m_hover->updateXValues(std::move(xs));
    // The trackball is the connection's context, so Qt drops the connection when the overlay is
    // destroyed.
    connect(m_hover, &chart_core::ChartHoverController::changed, m_trackball, [this] {
        m_trackball->update();
    });
    // Must come before connectTouches, which reads the line series from the canvas data set here.
    relayout(false);
    connectTouches();
}

SimpleGraphFl::~SimpleGraphFl() = default;

std::optional<chart_core::ChartTooltipData> SimpleGraphFl::tooltipLines() const
{
    return simpleGraphTooltip(
        m_inputs.data, m_inputs.graphType, m_inputs.xLabelFormatter, m_hover->hoveredX());
}

// Qt lets the layout handle the resize before this handler runs, so m_chartArea already has its
// new size.
void SimpleGraphFl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout(false);
}

void SimpleGraphFl::relayout(bool animate)
{
    if (!m_scale || !m_chartArea)
        return;
    const QRect area(QPoint(0, 0), m_chartArea->size());
    m_canvas->setGeometry(area);
    m_trackball->setGeometry(area);
    m_trackball->raise();
    const QFont font = charts::ChartCanvas::labelFont();
    // Cached widths hold for one font only; a changed label font empties the cache before anything
    // is measured.
    if (font != m_labelWidthsFont) {
        m_labelWidths.clear();
        m_labelWidthsFont = font;
    }
    const QFontMetricsF metrics(font);
    auto data = simpleGraphCanvasData(
        m_inputs.data,
        m_inputs.graphType,
        *m_scale,
        m_inputs.xLabelFormatter,
        area.width(),
        {.gridColor = argbOf(kit::ThemeService::current().app.scheme.outlineVariant),
         .measureText = [this, &metrics](const QString &text) {
             // Each label text is measured once and then found in the cache. The lambda holds
             // metrics by reference, so it must not be kept beyond this call.
             auto known = m_labelWidths.constFind(text);
             if (known == m_labelWidths.constEnd())
                 known = m_labelWidths.insert(text, metrics.horizontalAdvance(text));
             return *known;
         }});
    if (animate)
        m_canvas->setData(std::move(data));
    else
        m_canvas->showData(std::move(data));
    // Read only after the canvas has its new geometry and data, so that the overlay lines up with
    // the plot. The insets are distances from the area's edges: an area 300 wide with its plot
    // from 40 to 290 gives 40 on the left and 10 on the right.
    const chart_core::ChartCanvasFrame frame = m_canvas->frame();
    m_trackball->setFrame({.minX = frame.minX,
                           .maxX = frame.maxX,
                           .leftInset = frame.plot.left(),
                           .rightInset = area.width() - frame.plot.right(),
                           .bottomInset = area.height() - frame.plot.bottom()});
}

void SimpleGraphFl::connectTouches()
{
    // Turns a pixel position into a chart x, or none over the axis margins beside the plot. The
    // QPointer covers a callback that runs after the canvas is gone.
    const auto fallbackX =
        [canvas = QPointer<charts::ChartCanvas>(m_canvas)](QPointF at) -> std::optional<double> {
        if (!canvas)
            return std::nullopt;
        const chart_core::ChartCanvasFrame frame = canvas->frame();
        if (at.x() < frame.plot.left() || at.x() > frame.plot.right())
            return std::nullopt;
        return frame.pixelToX(at.x());
    };
    using chart_core::ChartTouchAdapter;
    if (m_inputs.graphType == SimpleGraphType::Line) {
        m_canvas->setTouchCallback(ChartTouchAdapter::lineTouchData(m_hover,
                                                                    m_canvas->data().lineSeries,
                                                                    {.resolveFallbackX = fallbackX})
                                       .touchCallback);
        return;
    }
    // The same indexes the hover controller got in the constructor; both loops must skip the
    // points without a value alike.
    std::vector<double> groupXs;
    for (std::size_t i = 0; i < m_inputs.data.list().size(); ++i) {
        if (m_inputs.data.list()[i].y)
            groupXs.push_back(static_cast<double>(i));
    }
    m_canvas->setTouchCallback(ChartTouchAdapter::barTouchData(
        m_hover, std::move(groupXs), {.resolveFallbackX = fallbackX}));
}

} // namespace tavrolo::graph
