/*
 * Draws the visible variables over one another in a single plot, as a pile of
 * transparent-by-position canvases sharing one area and x range, with a trackball overlay on top.
 * A settings change runs rebuild, which works out the series and matches the number of canvases to
 * the layer plan, then calls layOut; a resize or theme change needs only layOut, which sends fresh
 * data to the canvases. Touches on the canvases go to a shared hover controller and to
 * reportTouch, which passes them to the sync service and the time callback.
 */
#include "screens/training/charts/training_multi_value_single_graph.h"

#include "features/training/providers/chart_hover_bus.h"
#include "features/training/providers/training_charts_sync_service.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_controller_adapter.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/prepared_session_chart.h"
#include "screens/training/charts/threshold_line.h"
#include "screens/training/charts/touched_spot_report.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>

#include <cmath>

namespace tavrolo::training_charts {

namespace {

// Height kept free below the plot: a widget 400 pixels high leaves 380 for the canvases on desktop
// and 392 on mobile.
constexpr int mobileBottomStrip = 8;
constexpr int desktopBottomStrip = 20;

ArgbColor argbOf(const QColor &color)
{
    return {static_cast<std::uint32_t>(color.rgba())};
}

} // namespace

// The hover controller's x values are read from m_inputs, because the parameter has been moved
// from by then; m_inputs therefore has to be declared ahead of m_hover in the class.
TrainingMultiValueSingleGraph::TrainingMultiValueSingleGraph(MultiValueChartInputs inputs,
                                                             GraphSettingsNotifier &settings,
                                                             runtime::ServiceRegistry &registry,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_settings(&settings)
    , m_registry(registry)
    , m_hover(new chart_core::ChartHoverController(chartXValues(m_inputs), this))
    , m_emptyLabel(new QLabel(QStringLiteral("Select metrics to display"), this))
{
    setObjectName(QStringLiteral("TrainingMultiValueSingleGraph"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setTextFormat(Qt::PlainText);
    if (syncsHover()) {
        m_inputs.chartsSyncService->addChartHoverController(
            *m_inputs.syncChartId, std::make_shared<graph::ChartHoverControllerAdapter>(m_hover));
    }
    connect(&settings, &GraphSettingsNotifier::changed, this, [this] { rebuild(); });
    // The bands and the grid take the theme's colours.
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { layOut(); });
    }
    rebuild();
}

TrainingMultiValueSingleGraph::~TrainingMultiValueSingleGraph()
{
    // Leaves the hover bus by chart id, whether or not a sync service was given. The registry is
    // used here, so it must outlive the graph.
    if (m_inputs.syncChartId && m_registry.isRegistered<training_providers::ChartHoverBus>()) {
        m_registry.find<training_providers::ChartHoverBus>()->unsubscribe(*m_inputs.syncChartId);
    }
}

// Bottom layer first. The list is a copy, but the graph owns the canvases and a later rebuild may
// delete those at the end.
std::vector<charts::ChartCanvas *> TrainingMultiValueSingleGraph::layers() const
{
    return m_layers;
}

void TrainingMultiValueSingleGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// For the sync service, the pointer entering the graph counts as a touch down and leaving it as a
// touch up, with no button involved.
void TrainingMultiValueSingleGraph::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (syncsHover()) {
        m_inputs.chartsSyncService->handleChartTouchDown(*m_inputs.syncChartId);
    }
}

void TrainingMultiValueSingleGraph::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (syncsHover()) {
        m_inputs.chartsSyncService->handleChartTouchUp(*m_inputs.syncChartId);
    }
}

// Both the service and the id are needed; callers dereference them right after this check.
bool TrainingMultiValueSingleGraph::syncsHover() const
{
    return m_inputs.chartsSyncService && m_inputs.syncChartId;
}

// Keeps m_configs and m_layers in step: layOut plans the layers again from the same configs and
// indexes m_layers by plan, so a change of the configs without this step could run past the end of
// the list.
void TrainingMultiValueSingleGraph::rebuild()
{
    m_configs = chartSeriesConfigs(m_inputs, m_inputs.visibleVariables, m_inputs.variableAxisSides);
    const std::size_t layerCount = m_configs.empty() ? 0 : planLayers(m_configs).size();
    // Existing canvases are reused and only the difference is deleted or created at the end: going
    // from 3 layers to 1 deletes the last two and keeps SingleGraphLayer0.
    while (m_layers.size() > layerCount) {
        delete m_layers.back();
        m_layers.pop_back();
    }
    while (m_layers.size() < layerCount) {
        auto *canvas = new charts::ChartCanvas(this);
        canvas->setObjectName(QStringLiteral("SingleGraphLayer%1").arg(m_layers.size()));
        m_layers.push_back(canvas);
    }
    // Made once. The tooltip builder reads m_configs through `this` at each call, so it follows
    // later rebuilds without being set again.
    if (!m_trackball) {
        m_trackball = new charts::ChartTrackballOverlay(*m_hover, this);
        m_trackball->setTooltipBuilder(
            [this] { return tooltipAt(m_configs, m_hover->hoveredX(), m_inputs.startTime); });
    }
    m_emptyLabel->setVisible(m_configs.empty());
    m_trackball->setVisible(!m_configs.empty());
    layOut();
}

void TrainingMultiValueSingleGraph::layOut()
{
    const int strip = m_inputs.isMobile ? mobileBottomStrip : desktopBottomStrip;
    const QRect area(0, 0, width(), std::max(0, height() - strip));
    m_emptyLabel->setGeometry(rect());
    // Without series there is no x range to work out and no layer to fill; the label, sized above,
    // is all that shows.
    if (m_configs.empty()) {
        return;
    }
    const auto [minX, maxX] = chartXRange(m_inputs.xRange.get(), m_configs);
    const auto plans = planLayers(m_configs);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        charts::ChartCanvas &canvas = *m_layers[i];
        canvas.setGeometry(area);
        // Each layer gets the same x range and a right inset worked out from all the configs, not
        // just its own, so that points at the same time line up across the layers.
        auto data = layerCanvasData(m_configs, plans[i], layerInputs(plans[i], minX, maxX));
        // The bottom layer alone draws the grid; otherwise upper layers would draw it again over
        // the curves below them.
        data.showGrid = i == 0;
        // Has to come before showData, which is given the data by move, because the series are
        // read from it here.
        connectTouch(canvas, data);
        canvas.showData(std::move(data));
        canvas.raise();
    }
    m_trackball->setGeometry(area);
    m_trackball->setFrame({.minX = minX,
                           .maxX = maxX,
                           .leftInset = leftAxisSize,
                           .rightInset = rightInset(m_configs),
                           .bottomInset = bottomAxisSize});
    // Raised after the canvases, each of which has just been raised in plan order, so the
    // trackball ends up above them all.
    m_trackball->raise();
}

LayerInputs
TrainingMultiValueSingleGraph::layerInputs(const LayerPlan &plan, double minX, double maxX)
{
    const auto &colors = kit::ThemeService::current().app.scheme;
    return {.width = static_cast<double>(width()),
            .minX = minX,
            .maxX = maxX,
            .isMobile = m_inputs.isMobile,
            .startTime = m_inputs.startTime,
            .rightInset = rightInset(m_configs),
            .bands = layerBands(plan),
            .extraLines = layerLines(plan),
            .gridColor = argbOf(colors.outlineVariant)};
}

// Joins the zone bands of this layer's own variables with the time bands, which depend on the
// inputs alone and so are the same for each layer. Once the settings notifier is gone the zone
// bands are left out and the time bands remain.
std::optional<BandSet> TrainingMultiValueSingleGraph::layerBands(const LayerPlan &plan) const
{
    std::vector<ChartHorizontalBand> zoneBands;
    for (const std::size_t index : plan.configIndices) {
        const QString &key = m_configs[index].name;
        auto bands = m_settings ? variableZoneBands(m_inputs.details.get(), *m_settings, key)
                                : std::vector<ChartHorizontalBand>{};
        zoneBands.insert(zoneBands.end(), bands.begin(), bands.end());
    }
    const auto &primary = kit::ThemeService::current().app.scheme.primary;
    const TimeBandInputs timeInputs{.primary = argbOf(primary),
                                    .lapColors = m_inputs.lapColors,
                                    .selectionStart = m_inputs.selectionStart,
                                    .selectionEnd = m_inputs.selectionEnd,
                                    .trimStart = m_inputs.trimStart,
                                    .trimEnd = m_inputs.trimEnd};
    return mergeVerticalAndHorizontal(std::move(zoneBands),
                                      plotBands(timeInputs, m_inputs.session));
}

// Collects the thresholds of this layer's variables only, so a line is drawn in the canvas that
// holds its variable. Empty when thresholds are switched off or the settings are gone.
std::vector<chart_core::ChartHorizontalLine>
TrainingMultiValueSingleGraph::layerLines(const LayerPlan &plan)
{
    if (!m_settings || !m_settings->showThresholdLines()) {
        return {};
    }
    std::vector<ThresholdLine> lines;
    for (const std::size_t index : plan.configIndices) {
        const auto own = m_settings->getThresholdsForVariable(m_configs[index].name);
        lines.insert(lines.end(), own.begin(), own.end());
    }
    return buildThresholdHorizontalLines(lines);
}

void TrainingMultiValueSingleGraph::connectTouch(charts::ChartCanvas &canvas,
                                                 const chart_core::ChartCanvasData &data)
{
    reportTouchedSpots(
        canvas, m_hover, data.lineSeries, [this](double x, double y) { reportTouch(x, y); });
}

void TrainingMultiValueSingleGraph::reportTouch(double x, double y)
{
    if (syncsHover()) {
        m_inputs.chartsSyncService->handleChartHover(*m_inputs.syncChartId, x, y);
    }
    // x is a time in milliseconds since the epoch. NaN and infinity have no meaningful rounding,
    // so they are kept from the callback, though the sync service above gets x unchecked. For
    // example, 1500.6 rounds to 1501 ms and is then turned into local time.
    if (m_inputs.onCurrentTimeChanged && std::isfinite(x)) {
        m_inputs.onCurrentTimeChanged(
            common::DateTime::fromMillisecondsSinceEpoch(std::llround(x), true).toLocal());
    }
}

} // namespace tavrolo::training_charts
