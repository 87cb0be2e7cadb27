/*
 * Stacks up to two chart canvases over the same area, with an axis title and a hover overlay on
 * top. The constructor, setPoints() and resizeEvent() all end in rebuild(), which fits the number
 * of canvases to the data, fills them and places title and overlay by the first canvas's frame. A
 * touch on a canvas moves the shared hover controller, whose signal repaints the overlay, and the
 * overlay gets its text from tooltipLines(). After the durations change, syncX() has to run so
 * that the hover knows the new x values.
 */
#include "screens/routes/ui/section_trend_chart.h"

#include "screens/routes/ui/route_ui_parts.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>

namespace tavrolo::routes {

namespace {

chart_core::ArgbColor argbOf(const QColor &color)
{
    return {static_cast<std::uint32_t>(color.rgba())};
}

} // namespace

// Members are initialised in the order of their declaration, so m_hover has to stay declared
// before m_trackball, which is built from *m_hover. This widget owns its children as their Qt
// parent.
SectionTrendChart::SectionTrendChart(std::vector<TrendPoint> durations,
                                     std::vector<TrendPoint> heartRates,
                                     QColor seriesColor,
                                     QWidget *parent)
    : QWidget(parent)
    , m_durations(std::move(durations))
    , m_heartRates(std::move(heartRates))
    , m_color(std::move(seriesColor))
    , m_hover(new chart_core::ChartHoverController({}, this))
    , m_trackball(new charts::ChartTrackballOverlay(*m_hover, this))
    , m_axisTitle(styledLabel(
          QStringLiteral("Effort #"), kit::ThemeService::current().app.text.bodySmall, 0.7, this))
{
    setObjectName(QStringLiteral("sectionTrendChart"));
    m_axisTitle->setAlignment(Qt::AlignCenter);
    m_trackball->setTooltipBuilder([this] { return tooltipLines(); });
    connect(m_hover, &chart_core::ChartHoverController::changed, m_trackball, [this] {
        m_trackball->update();
    });
    syncX();
    rebuild(false);
}

SectionTrendChart::~SectionTrendChart() = default;

void SectionTrendChart::setPoints(std::vector<TrendPoint> durations,
                                  std::vector<TrendPoint> heartRates)
{
    m_durations = std::move(durations);
    m_heartRates = std::move(heartRates);
    syncX();
    rebuild(true);
}

std::optional<chart_core::ChartTooltipData> SectionTrendChart::tooltipLines() const
{
    // Worked out from the current points at each call, so a hover kept across setPoints() shows
    // the new values.
    return trendTooltip(m_durations, m_heartRates, m_hover->hoveredX(), argbOf(m_color));
}

void SectionTrendChart::resizeEvent(QResizeEvent *event)
{
    // Canvas geometry, title and overlay all depend on the size. The points are the same as
    // before, so nothing is animated.
    QWidget::resizeEvent(event);
    rebuild(false);
}

void SectionTrendChart::paintEvent(QPaintEvent * /*event*/)
{
    if (m_durations.empty() || m_layers.empty())
        return;
    // The border around the shared plot, under the layers' transparent backgrounds.
    QPainter painter(this);
    painter.setPen(QPen(
        kit::withOpacityScaled(kit::ThemeService::current().app.scheme.outlineVariant, 0.8), 1.0));
    // The frame is in the canvas's coordinates, which are also this widget's, because rebuild()
    // gives each canvas the full rect().
    painter.drawRect(m_layers.front()->frame().plot.adjusted(0.5, 0.5, -0.5, -0.5));
}

void SectionTrendChart::syncX()
{
    std::vector<double> xs;
    for (const TrendPoint &point : m_durations)
        xs.push_back(point.x);
    m_hover->updateXValues(std::move(xs));
}

void SectionTrendChart::rebuild(bool animate)
{
    const bool withHeartRate = !m_heartRates.empty();
    // The durations decide whether there is a chart at all: heart rates alone give no layer,
    // durations alone one, both two.
    const std::size_t layerCount = m_durations.empty() ? 0 : (withHeartRate ? 2 : 1);
    // Canvases that are still needed are kept, and only the surplus is deleted or the shortfall
    // made. Position gives the role: index 0 holds the durations, index 1 the heart rates.
    while (m_layers.size() > layerCount) {
        delete m_layers.back();
        m_layers.pop_back();
    }
    while (m_layers.size() < layerCount) {
        auto *canvas = new charts::ChartCanvas(this);
        canvas->setObjectName(QStringLiteral("trendLayer%1").arg(m_layers.size()));
        // A child created after its parent became visible stays hidden until it is shown
        // explicitly.
        canvas->show();
        m_layers.push_back(canvas);
    }
    m_axisTitle->setVisible(layerCount > 0);
    m_trackball->setVisible(layerCount > 0);
    if (layerCount == 0)
        return;
    const auto &theme = kit::ThemeService::current().app;
    const TrendLook look{.seriesColor = argbOf(m_color),
                         .textColor = argbOf(theme.text.bodySmall.color)};
    std::vector<chart_core::ChartCanvasData> data{
        trendDurationLayer(m_durations, withHeartRate, look)};
    // The heart rates get the x range of the durations, so that an effort has the same x position
    // in both layers.
    if (withHeartRate)
        data.push_back(trendHeartRateLayer(m_heartRates, trendXRange(m_durations), look));
    const QRect area = rect();
    for (std::size_t i = 0; i < layerCount; ++i) {
        charts::ChartCanvas &canvas = *m_layers[i];
        canvas.setGeometry(area);
        // Only the first layer draws the grid: two grids on two y scales would not line up.
        data[i].showGrid = i == 0;
        // Near a point of either layer the hover moves to it; elsewhere it stays.
        canvas.setTouchCallback([hover = m_hover](const chart_core::ChartTouchEvent &,
                                                  const chart_core::ChartTouchResponse &response) {
            if (!response.touchedSpots.empty())
                hover->showAtX(response.touchedSpots.front().spot.x);
        });
        if (animate)
            canvas.setData(std::move(data[i]));
        else
            canvas.showData(std::move(data[i]));
        // Raised in turn, the heart-rate canvas ends up above the durations; the overlay is raised
        // after the loop to stay above both.
        canvas.raise();
    }
    // Read after geometry and data are set, since the plot depends on them. The layers' paddings
    // make both plots equal, so the first stands for both.
    const chart_core::ChartCanvasFrame frame = m_layers.front()->frame();
    m_axisTitle->setGeometry(static_cast<int>(frame.plot.left()),
                             height() - static_cast<int>(trendAxisTitle),
                             static_cast<int>(frame.plot.width()),
                             static_cast<int>(trendAxisTitle));
    m_trackball->setGeometry(area);
    m_trackball->setFrame(charts::trackballFrameOf(area.size(), frame));
    m_trackball->raise();
    update();
}

} // namespace tavrolo::routes
