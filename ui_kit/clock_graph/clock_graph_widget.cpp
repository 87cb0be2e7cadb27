/*
 * Shows the clock graph as a dial or a strip, with a scrollable legend and a pill for the time
 * under the pointer. relayout computes m_frame from the widget's size and the legend entries;
 * painting and pointer handling both read it, so it must be current before either. Pointer moves
 * set the hover members, while legend callbacks go through applyEmphasis, which also updates the
 * entries. Averages are derived afresh from the stored data whenever they are needed, so nothing
 * cached can go stale. State changes end in update(), and paintEvent draws from the members alone.
 */
#include "ui_kit/clock_graph/clock_graph_widget.h"

#include "ui_kit/clock_graph/circular_clock_geometry.h"
#include "ui_kit/clock_graph/circular_clock_painter.h"
#include "ui_kit/clock_graph/clock_angles.h"
#include "ui_kit/clock_graph/internal/clock_legend_entry.h"
#include "ui_kit/clock_graph/linear_clock_geometry.h"
#include "ui_kit/clock_graph/linear_clock_painter.h"
#include "ui_kit/kit/flow_positions.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace tavrolo::clock_graph {

namespace {

// Must equal the gap and padding that clockGraphFrame uses to measure the legend panel; otherwise
// the entries would not fill the measured area as planned.
constexpr double legendEntryGap = 8.0;
constexpr double legendPanelPadding = 4.0;

// Read on each paint, so a change of theme brightness shows at the next repaint.
QColor baseColorOfTheme()
{
    return kit::ThemeService::current().app.scheme.brightness == kit::Brightness::Dark ? Qt::white
                                                                                       : Qt::black;
}

} // namespace

// The panel is created without a parent because setWidget hands it to the scroll area, which then
// owns it.
ClockGraphWidget::ClockGraphWidget(QWidget *parent)
    : QWidget(parent)
    , m_legendScroll(new QScrollArea(this))
    , m_legendPanel(new QWidget)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    m_legendScroll->setFrameShape(QFrame::NoFrame);
    m_legendScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // relayout sets the panel's size itself, so the scroll area must not resize it.
    m_legendScroll->setWidgetResizable(false);
    m_legendScroll->setWidget(m_legendPanel);
    m_legendScroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the panel's background filling on.
    m_legendPanel->setAutoFillBackground(false);
    m_legendScroll->hide();

    const kit::Motion motion = kit::Motion::of(kit::MotionKind::ChartEntrance);
    m_entrance.setDuration(static_cast<int>(motion.duration.count()));
    m_entrance.setEasingCurve(motion.easing);
    m_entrance.setStartValue(0.0);
    m_entrance.setEndValue(1.0);
    connect(&m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_animationValue = value.toDouble();
        update();
    });
    // With a duration of zero the animation is not started and the graph is drawn complete at
    // once.
    if (motion.duration.count() == 0)
        m_animationValue = 1.0;
    else
        m_entrance.start();
}

// A repaint is enough here and in setData: the frame depends on the widget's size and the legend
// entries, not on configuration or data.
void ClockGraphWidget::setConfiguration(const ClockGraphConfiguration &configuration)
{
    m_configuration = configuration;
    update();
}

void ClockGraphWidget::setData(std::vector<ClockGraphItem> data)
{
    m_data = std::move(data);
    update();
}

void ClockGraphWidget::setLegendItems(std::vector<ClockGraphLegendItem> items)
{
    m_legendItems = std::move(items);
    rebuildLegend();
}

std::vector<ClockGraphItem> ClockGraphWidget::effectiveDataWithAverages() const
{
    return withAverages(m_data, m_configuration.showAverages);
}

// The strip needs at least one density curve. In linear mode without any, the dial is drawn
// instead, so painting, hovering and the pill all ask this function rather than the display mode.
bool ClockGraphWidget::drawsStrip() const
{
    return m_configuration.displayMode == ClockGraphDisplayMode::Linear
           && holdsKind<ClockGraphKDECurve>(effectiveDataWithAverages());
}

std::optional<QString> ClockGraphWidget::hoverPillText() const
{
    // Returns text only when a position is set as well, which lets paintPill dereference
    // m_hoverPosition.
    if (!m_hoverTime || !m_hoverPosition)
        return std::nullopt;
    return drawsStrip() ? formatStripHoverTime(*m_hoverTime)
                        : formatHoverTime(*m_hoverTime, m_configuration.clockFormat);
}

void ClockGraphWidget::rebuildLegend()
{
    // Deferred deletion keeps an entry alive until control is back in the event loop, so a rebuild
    // started from within one of its callbacks does not destroy it midway.
    for (auto *entry : m_entries)
        entry->deleteLater();
    m_entries.clear();
    for (const ClockGraphLegendItem &item : m_legendItems) {
        // The callbacks hold their own copy of the item, since m_legendItems can be replaced. Data
        // and configuration are read when a callback runs, so the average mark matches what is
        // shown then.
        auto *entry = new internal::ClockLegendEntry(
            item,
            {.entered =
                 [this, item] {
                     applyEmphasis(
                         emphasise(item,
                                   averageIndicatorFor(effectiveDataWithAverages(), item.variable),
                                   m_configuration.clockFormat,
                                   false));
                 },
             .left = [this] { applyEmphasis(clearUnpinned(m_emphasis)); },
             .tapped =
                 [this, item] {
                     applyEmphasis(toggleEmphasis(
                         m_emphasis,
                         item,
                         averageIndicatorFor(effectiveDataWithAverages(), item.variable),
                         m_configuration.clockFormat));
                 }},
            m_legendPanel);
        // A child added to a parent that is already visible stays hidden until shown.
        entry->show();
        m_entries.push_back(entry);
    }
    m_legendScroll->setVisible(!m_entries.empty());
    relayout();
}

// Runs whenever the size or the set of entries changes. It asks the entries for their sizes, has
// the frame computed from them and then wraps the entries within the legend's width.
void ClockGraphWidget::relayout()
{
    std::vector<QSizeF> sizes;
    for (auto *entry : m_entries)
        sizes.emplace_back(entry->sizeHint());
    m_frame = clockGraphFrame(QSizeF(size()), sizes);
    if (!m_entries.empty()) {
        m_legendScroll->setGeometry(m_frame.legend.toAlignedRect());
        const double innerWidth = m_frame.legend.width();
        const auto positions =
            kit::flowPositions(sizes, innerWidth, legendEntryGap, legendEntryGap);
        double bottom = 0.0;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            // An entry wider than the legend is narrowed to it, as there is no horizontal scroll
            // bar.
            const QSizeF entrySize(std::min(sizes[i].width(), innerWidth), sizes[i].height());
            m_entries[i]->setGeometry(
                QRectF(positions[i] + QPointF(0, legendPanelPadding), entrySize).toAlignedRect());
            bottom = std::max(bottom, positions[i].y() + sizes[i].height());
        }
        // The panel takes the full height of its content, even where the frame has cut the legend
        // shorter; the difference is what can be scrolled. Two rows of 20 with a gap of 8 end at
        // 48, so the panel is 56 high.
        m_legendPanel->resize(static_cast<int>(std::ceil(innerWidth)),
                              static_cast<int>(std::ceil(bottom + 2 * legendPanelPadding)));
    }
    update();
}

void ClockGraphWidget::refreshEntries()
{
    // An empty label equals no string, so without an emphasis every entry is switched off,
    // including one whose variable is empty.
    for (auto *entry : m_entries)
        entry->setEmphasised(m_emphasis.label == entry->item().variable);
}

void ClockGraphWidget::applyEmphasis(const LegendEmphasis &emphasis)
{
    // hoverDrawing calls this on every pointer move, so an unchanged emphasis must not cause work
    // or a repaint.
    if (emphasis == m_emphasis)
        return;
    m_emphasis = emphasis;
    refreshEntries();
    update();
}

void ClockGraphWidget::clearPointerHover()
{
    if (!m_hoverPosition && !m_hoverTime && !m_hoverAngle)
        return;
    m_hoverPosition.reset();
    m_hoverTime.reset();
    m_hoverAngle.reset();
    update();
}

// Takes the pointer relative to the drawing's top left. Legend previews end here, while a pinned
// emphasis stays.
void ClockGraphWidget::hoverDrawing(QPointF pointer)
{
    applyEmphasis(clearUnpinned(m_emphasis));
    const QSizeF canvas = m_frame.drawing.size();
    if (drawsStrip()) {
        const auto curves = itemsOfKind<ClockGraphKDECurve>(effectiveDataWithAverages());
        // Computed from the same canvas size that paintEvent passes on. The strip has a time but
        // no angle, so an angle left from the dial is dropped.
        const StripPlot plot = stripPlot(canvas);
        m_hoverPosition = pointer;
        m_hoverTime = xToTime(displayRangeOf(curves), pointer.x(), plot.left, plot.right);
        m_hoverAngle.reset();
        update();
        return;
    }
    // The drawing is square, so its corners lie off the dial and count as no hover.
    if (!isOnDial(canvas, pointer)) {
        clearPointerHover();
        return;
    }
    const DialGeometry dial = dialGeometry(canvas);
    const HoverReading reading = hoverAngleAndTime(
        m_configuration.clockFormat, pointer.x() - dial.centre.x(), pointer.y() - dial.centre.y());
    m_hoverPosition = pointer;
    m_hoverAngle = reading.angleDegrees;
    m_hoverTime = reading.time;
    update();
}

void ClockGraphWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    // Subtracting the top left matches the translation in paintEvent, so hover positions and
    // painted shapes share one coordinate system.
    if (m_frame.drawing.contains(position))
        hoverDrawing(position - m_frame.drawing.topLeft());
    else
        clearPointerHover();
}

void ClockGraphWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    clearPointerHover();
}

void ClockGraphWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ClockGraphWidget::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.translate(m_frame.drawing.topLeft());
    const QSizeF canvas = m_frame.drawing.size();
    const auto items = effectiveDataWithAverages();
    const QColor base = baseColorOfTheme();
    const std::optional<QColor> highlightColor =
        m_emphasis.color ? std::optional(QColor::fromRgba(m_emphasis.color->argb)) : std::nullopt;
    if (drawsStrip()) {
        // The time under the pointer takes precedence over the emphasised series' average time.
        // The dial instead receives the hover angle and the emphasis angle separately.
        paintLinearClock(painter,
                         canvas,
                         {.curves = itemsOfKind<ClockGraphKDECurve>(items),
                          .averages = itemsOfKind<ClockGraphAverageIndicator>(items),
                          .animationValue = m_animationValue,
                          .baseColor = base,
                          .hoverPosition = m_hoverPosition,
                          .highlightedLabel = m_emphasis.label,
                          .highlightTime = m_hoverTime ? m_hoverTime : m_emphasis.time,
                          .highlightColor = highlightColor});
    } else {
        paintCircularClock(painter,
                           canvas,
                           {.configuration = m_configuration,
                            .data = items,
                            .animationValue = m_animationValue,
                            .baseColor = base,
                            .hoverAngle = m_hoverAngle,
                            .highlightedLabel = m_emphasis.label,
                            .highlightAngle = m_emphasis.angle,
                            .highlightColor = highlightColor});
    }
    // Painted last so that it lies over the graph, and still within the translated coordinates.
    paintPill(painter);
}

void ClockGraphWidget::paintPill(QPainter &painter) const
{
    const auto text = hoverPillText();
    if (!text)
        return;
    const auto &scheme = kit::ThemeService::current().app.scheme;
    const bool strip = drawsStrip();
    QFont font =
        strip ? kit::interFont(12, 500) : kit::ThemeService::current().app.text.labelSmall.font();
    if (!strip)
        font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    // The extra 16 and 8 leave a margin of 8 at each side and 4 above and below, because the text
    // is centred in the box.
    const QRectF box(pillTopLeft(*m_hoverPosition),
                     QSizeF(metrics.horizontalAdvance(*text) + 16, metrics.height() + 8));
    QColor background = scheme.inverseSurface;
    if (!strip)
        background.setAlphaF(0.9F);
    QPainterPath pill;
    const double radius = strip ? 6 : 4;
    pill.addRoundedRect(box, radius, radius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(pill, background);
    painter.setFont(font);
    painter.setPen(scheme.onInverseSurface);
    painter.drawText(box, Qt::AlignCenter, *text);
}

} // namespace tavrolo::clock_graph
