/*
 * Takes raw series through four steps: processing in a coroutine, preparation, layout for the
 * current size, and canvas data. New data enter at reprocess, a theme change at prepare with the
 * series already processed, a resize at relayout and a hover change at repaintChart, so each
 * reruns just the later steps. The hover controller is the shared state: touches, the right click
 * and the inspect layer work through it, and the canvas, trackball, tooltip and menu read it. The
 * touch callbacks hold copies of their settings, so connectTouches rebuilds them whenever one is
 * set anew.
 */
#include "ui_kit/charts/basic_graph_widget.h"

#include "runtime/tasks.h"
#include "ui_kit/chart_core/basic_graph_tooltip.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_inspect_banner.h"
#include "ui_kit/charts/chart_inspect_gesture_layer.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/charts/chart_value_label_painter.h"
#include "ui_kit/charts/correlation_overlay.h"
#include "ui_kit/kit/adaptive_series_color.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tavrolo::charts {

using chart_core::ArgbColor;
using chart_core::ChartTouchAdapter;
using chart_core::TavroloVariableWithData;

namespace {

constexpr int emptyIconSize = 48;
constexpr int emptyIconGap = 8;
// Where a menu without a position opens: the chart's middle, this far down.
constexpr double menuFallbackHeightFraction = 0.35;

ArgbColor adaptToBrightness(ArgbColor color, widget_spec::Brightness brightness)
{
    return {kit::adaptSeriesColorToBrightness(QColor::fromRgba(color.argb), brightness).rgba()};
}

ArgbColor argbOf(const QColor &color)
{
    return {color.rgba()};
}

// The theme's tokens are read at the time of the call, so colours prepared with this context go
// stale on a theme change. That is why the constructor's themeChanged handler prepares again.
chart_core::ChartSeriesBuildContext buildContext(const BasicGraphThemeHooks &hooks)
{
    const auto &tokens = kit::ThemeService::current();
    return {.brightness = tokens.brightness(),
            .adaptColor = &adaptToBrightness,
            .themeColorForMetric = hooks.colorForMetric,
            .labelColors = {.surface = argbOf(tokens.app.scheme.surface),
                            .onSurface = argbOf(tokens.app.scheme.onSurface)},
            .valueLabelPainter = ChartValueLabelDotPainter::factory()};
}

// The text label is made by the caller, but adding it to the column makes the page its parent; the
// page in turn gets its parent from the stacked layout it is added to.
QWidget *makeEmptyPage(QLabel *text)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setSpacing(emptyIconGap);
    auto *icon = new kit::TavroloIconSvg(kit::TavroloSvgVariant::Bike);
    icon->setFixedSize(emptyIconSize, emptyIconSize);
    column->addStretch();
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(text);
    column->addStretch();
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    return page;
}

// Every series through the processor, the large ones on the pool. Only the newest run of a
// chart that is still there (isNewest) hands its result over.
QCoro::Task<void> processSeries(std::function<bool()> isNewest,
                                std::function<void(std::vector<TavroloVariableWithData>)> done,
                                runtime::WorkerPool *pool,
                                chart_core::GraphConfiguration configuration,
                                std::vector<TavroloVariableWithData> series)
{
    std::vector<TavroloVariableWithData> processed;
    processed.reserve(series.size());
    // One series at a time, so the result keeps the input order. The loop refers into the
    // coroutine's own copy of the series, which lives across each co_await even if the widget's
    // m_series is replaced meanwhile.
    for (const TavroloVariableWithData &one : series) {
        if (one.data.empty()) {
            processed.push_back(chart_core::processedWithoutRows(one));
            continue;
        }
        auto result = co_await chart_core::processVariableDataInBackground(
            pool, chart_core::basicGraphProcessingInput(configuration, one));
        // Asked again after each wait, since a newer run may have started or the chart may be gone
        // by then; leaving here also spares the remaining series.
        if (!isNewest())
            co_return;
        processed.push_back(chart_core::keptProcessedSeries(one, std::move(result)));
    }
    done(std::move(processed));
}

} // namespace

BasicGraphWidget::BasicGraphWidget(QWidget *parent)
    : QWidget(parent)
    , m_hover(new chart_core::ChartHoverController({}, this))
    , m_pages(new QStackedLayout(this))
    , m_emptyText(new QLabel)
    , m_canvas(new ChartCanvas)
    , m_trackball(new ChartTrackballOverlay(*m_hover, this))
{
    setObjectName(QStringLiteral("basicGraph"));
    m_emptyText->setObjectName(QStringLiteral("basicGraphEmptyText"));
    // The order of the two addWidget calls matters: prepare switches to page 0 for the empty text
    // and to page 1 for the canvas.
    m_pages->addWidget(makeEmptyPage(m_emptyText));
    m_pages->addWidget(m_canvas);
    m_canvas->installEventFilter(this);
    connect(m_hover, &chart_core::ChartHoverController::changed, this, [this] { repaintChart(); });
    m_trackball->setTooltipBuilder([this] { return tooltip(); });
    if (const auto theme = kit::ThemeService::registered()) {
        // The processed series are reused, so a theme change costs no new processing. prepare
        // takes them by value, which copies them before m_preparation, where they come from, is
        // overwritten.
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            prepare(m_preparation.processedSeries);
        });
    }
    // Brings the pages, touches and overlays into a matching state before the first setData.
    prepare({});
}

BasicGraphWidget::~BasicGraphWidget() = default;

// Handles just the right press on the canvas, within the plot's width, with a menu builder set and
// no inspect controller wired; other events go on to the base class. Returning true keeps the
// handled press from the canvas.
bool BasicGraphWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_canvas || event->type() != QEvent::MouseButtonPress || m_wiredInspect
        || !m_features.contextMenuBuilder)
        return QWidget::eventFilter(watched, event);
    const auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() != Qt::RightButton)
        return QWidget::eventFilter(watched, event);
    const chart_core::ChartCanvasFrame frame = m_canvas->frame();
    const double pixel = press->position().x();
    if (pixel < frame.plot.left() || pixel > frame.plot.right())
        return QWidget::eventFilter(watched, event);
    const double x = frame.pixelToX(pixel);
    // The hover moves first because openContextMenuAtHighlight takes its rows from hoveredX(). The
    // x snaps to the nearest known value and stays as clicked when there is none.
    m_hover->showAtX(m_hover->nearestXValue(x).value_or(x));
    runtime::fireAndForget(openContextMenuAtHighlight(press->globalPosition()),
                           QStringLiteral("chart context menu"));
    return true;
}

void BasicGraphWidget::setData(chart_core::GraphConfiguration configuration,
                               std::vector<TavroloVariableWithData> series,
                               std::optional<common::DateTime> rangeStart,
                               std::optional<common::DateTime> rangeEnd)
{
    m_configuration = std::move(configuration);
    m_series = std::move(series);
    m_rangeStart = rangeStart;
    m_rangeEnd = rangeEnd;
    // After the configuration is stored, since that decides whether the correlation card shows.
    // The card changes at once, while the series appear when reprocess hands them to prepare.
    wireCorrelation();
    reprocess();
}

void BasicGraphWidget::setThemeHooks(BasicGraphThemeHooks hooks)
{
    m_themeHooks = std::move(hooks);
    prepare(m_preparation.processedSeries);
}

void BasicGraphWidget::setCallbacks(BasicGraphCallbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    // The touch callbacks carry copies of the host's functions, so they must be built again to
    // pick up the new ones.
    connectTouches();
}

void BasicGraphWidget::setInteractionMode(chart_core::ChartTouchInteractionMode mode)
{
    m_interactionMode = mode;
    connectTouches();
}

void BasicGraphWidget::setFeatures(BasicGraphFeatures features)
{
    m_features = std::move(features);
    // Comes first: touchMode() depends on the controller wired here, and placeTrackball gives a
    // newly made gesture layer its geometry and plot.
    wireInspect();
    connectTouches();
    placeTrackball();
}

void BasicGraphWidget::setCorrelationData(std::optional<chart_core::CorrelationDisplayData> data)
{
    m_correlation = std::move(data);
    wireCorrelation();
}

CorrelationOverlay *BasicGraphWidget::correlationOverlay() const
{
    return m_correlationOverlay;
}

void BasicGraphWidget::wireCorrelation()
{
    if (!chart_core::showsCorrelationOverlay(
            m_configuration.showCorrelations, m_configuration.correlationMode, m_correlation)) {
        // Deleting through the QPointer resets it to null, so correlationOverlay() reports none
        // and a later call makes a new card.
        delete m_correlationOverlay.data();
        return;
    }
    if (!m_correlationOverlay)
        m_correlationOverlay = new CorrelationOverlay(this);
    m_correlationOverlay->setData(*m_correlation);
    placeTrackball();
}

chart_core::ChartInspectController *BasicGraphWidget::inspectController() const
{
    return m_wiredInspect;
}

// Picks the controller to use (none with the feature off, else the host's, else the chart's own)
// and rebuilds the gesture layer and banner when that choice changes.
void BasicGraphWidget::wireInspect()
{
    chart_core::ChartInspectController *wanted = nullptr;
    if (m_features.mobileInspect) {
        wanted = m_features.inspectController;
        if (!wanted && !m_ownInspect)
            m_ownInspect = new chart_core::ChartInspectController(this);
        if (!wanted)
            wanted = m_ownInspect;
    }
    // Nothing to do when the choice is unchanged and, if there is a controller, its layer still
    // exists. Calling setFeatures again with the same controller thus leaves a running inspection
    // alone.
    if (wanted == m_wiredInspect && (!wanted || m_gestureLayer))
        return;
    if (m_wiredInspect)
        disconnect(m_wiredInspect, nullptr, this, nullptr);
    // The layer and banner were built on the old controller, so they go before the chart's own
    // controller may be deleted below.
    delete m_gestureLayer.data();
    delete m_banner.data();
    if (m_ownInspect && wanted != m_ownInspect)
        delete m_ownInspect.data();
    m_wiredInspect = wanted;
    if (!wanted)
        return;
    connect(wanted, &chart_core::ChartInspectController::changed, this, [this] {
        onInspectModeChanged();
    });
    // The callbacks that reach into the chart check this pointer first, and read m_callbacks when
    // they run, so a later setCallbacks needs no new layer. The layer reports just an x, hence the
    // y of 0.0.
    QPointer<BasicGraphWidget> self(this);
    m_gestureLayer = new ChartInspectGestureLayer(
        *wanted,
        *m_hover,
        {.snapX = [hover = m_hover](double x) { return hover->nearestXValue(x); },
         .onX =
             [self](double x) {
                 if (self && self->m_callbacks.onHover)
                     self->m_callbacks.onHover(x, 0.0);
             },
         .openMenu =
             [self](QPointF global) {
                 if (self)
                     runtime::fireAndForget(self->openContextMenuAtHighlight(global),
                                            QStringLiteral("chart context menu"));
             }},
        this);
    m_banner = new ChartInspectBanner(*wanted, *m_hover, m_features.inspectLabel, this);
    m_gestureLayer->show();
}

void BasicGraphWidget::onInspectModeChanged()
{
    // Maps the inspect mode to the touch callbacks: the host hears onTouchDown when the controller
    // is active after a change, and onTouchUp otherwise.
    const auto &callback = m_wiredInspect && m_wiredInspect->isActive() ? m_callbacks.onTouchDown
                                                                        : m_callbacks.onTouchUp;
    if (callback)
        callback();
}

QCoro::Task<void>
BasicGraphWidget::openContextMenuAtHighlight(std::optional<QPointF> globalPosition)
{
    // A copy, so that a setFeatures call during the wait below can't destroy the function while
    // its coroutine still runs.
    const BasicGraphMenuBuilder builder = m_features.contextMenuBuilder;
    if (!builder || !m_preparation.xValueMapper)
        co_return;
    auto data = chart_core::buildContextMenuDataAtHighlightX(
        m_preparation, m_configuration.xAxis, m_hover->hoveredX());
    if (!data || !isVisible())
        co_return;
    // The chart may be deleted while the builder works. From the co_await on, the code goes
    // through self and touches no member before checking it.
    QPointer<BasicGraphWidget> self(this);
    std::vector<kit::TavroloMenuItem> items = co_await builder(std::move(*data));
    if (!self || !self->isVisible() || items.empty())
        co_return;
    const QPointF global = globalPosition.value_or(self->mapToGlobal(
        QPointF(self->width() / 2.0, self->height() * menuFallbackHeightFraction)));
    QWidget *overlay = kit::OverlayHost::of(self);
    if (!overlay)
        co_return;
    // The menu position is given as distances from the overlay's four edges. In an overlay of 800
    // by 600, a point at (300, 200) gives left 300, top 200, right 500 and bottom 400.
    const QPointF at = overlay->mapFromGlobal(global);
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
    auto shown = kit::showTavroloContextMenu(
        self,
        std::move(items),
        {.position = kit::MenuPosition{.left = at.x(),
                                       .top = at.y(),
                                       .right = overlay->width() - at.x(),
                                       .bottom = overlay->height() - at.y()},
         .mobilePresentation = kit::MobileMenuPresentation::Anchored});
    co_await std::move(shown);
}

chart_core::ChartCanvasFrame BasicGraphWidget::plotFrame() const
{
    return m_canvas->frame();
}

std::optional<chart_core::ChartTooltipData> BasicGraphWidget::tooltip() const
{
    if (m_preparation.emptyMessage)
        return std::nullopt;
    // Taken once and captured by value, so every colour of one tooltip is adapted to the same
    // brightness.
    const widget_spec::Brightness brightness = kit::ThemeService::current().brightness();
    return chart_core::buildBasicGraphTooltip(
        m_preparation,
        m_configuration,
        {.tags = m_tags ? &*m_tags : nullptr,
         .dateFormat = m_themeHooks.dateFormat,
         .adaptColor =
             [brightness](ArgbColor color) { return adaptToBrightness(color, brightness); }},
        m_hover->hoveredX());
}

// Aligns the overlays with the plot as the canvas frames it now, so it has to run after the canvas
// gets new data or a new size.
void BasicGraphWidget::placeTrackball()
{
    m_trackball->setGeometry(rect());
    m_trackball->raise();
    const chart_core::ChartCanvasFrame frame = plotFrame();
    // The frame is in canvas coordinates and the overlays cover the whole widget, hence the shift.
    // In a widget 400 wide with the plot ending at 390, the right inset is 10.
    const QRectF plot = frame.plot.translated(m_canvas->pos());
    m_trackball->setFrame({.minX = frame.minX,
                           .maxX = frame.maxX,
                           .leftInset = plot.left(),
                           .rightInset = width() - plot.right(),
                           .bottomInset = height() - plot.bottom()});
    m_trackball->setVisible(!m_preparation.emptyMessage);
    // Raised after the trackball, so the layer lies above it and gets the touches; both hide while
    // the empty text shows.
    if (m_gestureLayer) {
        m_gestureLayer->setGeometry(rect());
        m_gestureLayer->raise();
        m_gestureLayer->setPlot({.width = static_cast<double>(width()),
                                 .minX = frame.minX,
                                 .maxX = frame.maxX,
                                 .leftInset = plot.left(),
                                 .rightInset = width() - plot.right()});
        m_gestureLayer->setVisible(!m_preparation.emptyMessage);
    }
    // The banner takes its taps even where the correlation card lies under it.
    if (m_correlationOverlay)
        m_correlationOverlay->raise();
    if (m_banner)
        m_banner->setRightInset(width() - plot.right());
}

void BasicGraphWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Switched off for this one relayout, so the chart follows the new size at once instead of
    // moving there; the host's setting is put back afterwards.
    const bool animate = std::exchange(m_animate, false);
    relayout();
    m_animate = animate;
}

void BasicGraphWidget::reprocess()
{
    // Each run remembers its own number. If setData is called twice quickly, the runs get numbers
    // n and n + 1, and the result of run n is dropped because m_generation has moved on.
    const std::uint64_t generation = ++m_generation;
    QPointer<BasicGraphWidget> self(this);
    runtime::fireAndForget(
        processSeries([self, generation] { return self && self->m_generation == generation; },
                      [self, generation](std::vector<TavroloVariableWithData> processed) {
                          // Needed besides the check in processSeries, which is made only after a
                          // wait and so is never reached when all series are without rows.
                          if (!self || self->m_generation != generation)
                              return;
                          self->prepare(std::move(processed));
                      },
                      m_pool,
                      m_configuration,
                      m_series),
        QStringLiteral("chart series processing"));
}

// Rebuilds all that depends on the processed series, the configuration or the theme. m_preparation
// is replaced first, because the steps after it read it.
void BasicGraphWidget::prepare(std::vector<TavroloVariableWithData> processed)
{
    m_preparation = chart_core::prepareBasicGraph(std::move(processed),
                                                  {.configuration = m_configuration,
                                                   .rangeStart = m_rangeStart,
                                                   .rangeEnd = m_rangeEnd,
                                                   .buildContext = buildContext(m_themeHooks)});
    m_hover->updateXValues(m_preparation.hoverXValues);
    // Cleared first, so that no tags of earlier rows remain when the configuration no longer shows
    // them; tooltip() then passes a null pointer.
    m_tags.reset();
    if (m_configuration.showTags)
        m_tags.emplace(m_series, m_configuration.xAxisType, m_configuration.xAxis);
    if (m_preparation.emptyMessage) {
        m_emptyText->setText(*m_preparation.emptyMessage);
        const kit::TextStyle &style = kit::ThemeService::current().app.text.titleSmall;
        m_emptyText->setFont(style.font());
        QPalette palette = m_emptyText->palette();
        palette.setColor(QPalette::WindowText, style.color);
        m_emptyText->setPalette(palette);
        m_pages->setCurrentIndex(0);
    } else {
        m_pages->setCurrentIndex(1);
    }
    // The touch callbacks were built from the previous line series and bar groups.
    connectTouches();
    // Not made redundant by the call at the end of relayout: that one returns early when there is
    // a message, and the trackball and gesture layer must still be hidden then.
    placeTrackball();
    relayout();
    // Last, so that receivers find the preparation, layout and overlays already up to date.
    emit prepared();
}

void BasicGraphWidget::relayout()
{
    if (m_preparation.emptyMessage)
        return;
    // Measured in the canvas's own label font, so the space laid out for the labels fits what is
    // drawn. The lambda below refers to this local and serves just the layout call.
    const QFontMetricsF metrics(ChartCanvas::labelFont());
    m_layout = chart_core::layoutBasicGraph(
        m_preparation,
        size(),
        {.measureText = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); },
         .dateFormat = m_themeHooks.dateFormat});
    auto data = chart_core::basicGraphCanvasData(m_preparation, m_layout, *m_hover);
    // setData lets the canvas move to the new data, showData puts them there at once.
    if (m_animate)
        m_canvas->setData(std::move(data));
    else
        m_canvas->showData(std::move(data));
    placeTrackball();
}

// Reuses m_layout, as a hover change alters neither sizes nor labels; only the canvas data are
// built again with the current hover.
void BasicGraphWidget::repaintChart()
{
    if (!m_preparation.emptyMessage) {
        m_canvas->showData(chart_core::basicGraphCanvasData(m_preparation, m_layout, *m_hover));
        placeTrackball();
    }
}

chart_core::ChartTouchInteractionMode BasicGraphWidget::touchMode() const
{
    // A wired controller overrides the mode the host has set, and that mode applies again once the
    // inspect feature is off.
    return m_wiredInspect ? chart_core::ChartTouchInteractionMode::MobileInspect
                          : m_interactionMode;
}

void BasicGraphWidget::connectTouches()
{
    // Gives the adapter an x for a position between spots or rods, and none left or right of the
    // plot. It holds the canvas weakly and reads the frame on each call, so it follows resizes.
    const auto fallbackX =
        [canvas = QPointer<ChartCanvas>(m_canvas)](QPointF position) -> std::optional<double> {
        if (!canvas)
            return std::nullopt;
        const chart_core::ChartCanvasFrame frame = canvas->frame();
        if (position.x() < frame.plot.left() || position.x() > frame.plot.right())
            return std::nullopt;
        return frame.pixelToX(position.x());
    };
    const auto onHover = m_callbacks.onHover;
    // Lines take precedence: in a chart with both lines and bars, onHover reports line spots and
    // no rods.
    if (!m_preparation.lines.lineSeries.empty()) {
        chart_core::ChartLineTouchOptions options{
            .interactionMode = touchMode(),
            .onTouch =
                [onHover](const chart_core::ChartTouchEvent &,
                          const chart_core::ChartTouchResponse &response) {
                    // A touch can meet several series at the same place; the host hears of the
                    // first spot alone.
                    if (onHover && !response.touchedSpots.empty())
                        onHover(response.touchedSpots.front().spot.x,
                                response.touchedSpots.front().spot.y);
                },
            .onTouchDown = m_callbacks.onTouchDown,
            .onTouchUp = m_callbacks.onTouchUp,
            .resolveFallbackX = fallbackX};
        for (const auto &meta : m_preparation.lines.metas)
            options.seriesNames.push_back(meta.displayName);
        m_canvas->setTouchCallback(ChartTouchAdapter::lineTouchData(
                                       m_hover, m_preparation.lines.lineSeries, std::move(options))
                                       .touchCallback);
        return;
    }
    // The x of each bar group by its index, copied into the callback to turn a touched group back
    // into a chart x. With groups at 10, 20 and 30, touching a rod of group 2 reports x 30 and the
    // rod's toY.
    std::vector<double> groupXs;
    for (const chart_core::ChartBarGroup &group : m_preparation.bars.barGroups)
        groupXs.push_back(static_cast<double>(group.x));
    m_canvas->setTouchCallback(ChartTouchAdapter::barTouchData(
        m_hover,
        groupXs,
        {.interactionMode = touchMode(),
         .onTouch =
             [onHover, groupXs](const chart_core::ChartTouchEvent &,
                                const chart_core::ChartTouchResponse &response) {
                 if (!onHover || !response.touchedRod)
                     return;
                 // A negative index becomes a huge std::size_t, so the single comparison below
                 // turns away both ends of the range.
                 const auto group = static_cast<std::size_t>(response.touchedRod->groupIndex);
                 if (group < groupXs.size())
                     onHover(groupXs[group], response.touchedRod->rod.toY);
             },
         .onTouchDown = m_callbacks.onTouchDown,
         .onTouchUp = m_callbacks.onTouchUp,
         .resolveFallbackX = fallbackX}));
}

} // namespace tavrolo::charts
