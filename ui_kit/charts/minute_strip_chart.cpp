/*
 * Links a bar canvas and a trackball overlay through one hover controller that works in epoch
 * milliseconds. A touch on a bar is turned from its index into that bar's time, and the tooltip
 * goes back from the hovered time to the nearest index. Each resize rebuilds the canvas data for
 * the new width and then fits the trackball to the resulting plot.
 */
#include "ui_kit/charts/minute_strip_chart.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"

namespace tavrolo::charts {

using chart_core::ChartTouchEventKind;

namespace {

constexpr double halfMinuteMs = 30'000.0;

bool releases(ChartTouchEventKind kind)
{
    return kind == ChartTouchEventKind::PointerExit || kind == ChartTouchEventKind::TapUp
           || kind == ChartTouchEventKind::PanEnd;
}

} // namespace

// The content is moved into its member first, so the hover controller has to read the times from
// m_content; this relies on m_content being declared before m_hover.
MinuteStripChart::MinuteStripChart(MinuteStripContent content, QWidget *parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_hover(new chart_core::ChartHoverController(m_content.times, this))
    , m_canvas(new ChartCanvas(this))
    , m_trackball(new ChartTrackballOverlay(*m_hover, this))
{
    m_canvas->setTouchCallback([this](const chart_core::ChartTouchEvent &event,
                                      const chart_core::ChartTouchResponse &response) {
        onTouch(static_cast<int>(event.kind),
                response.touchedRod ? std::optional(response.touchedRod->groupIndex)
                                    : std::nullopt);
    });
    m_trackball->setTooltipBuilder([this]() -> std::optional<chart_core::ChartTooltipData> {
        const auto hovered = m_hover->hoveredX();
        if (!hovered || !m_content.tooltip)
            return std::nullopt;
        return m_content.tooltip(m_hover->nearestSpotIndex(*hovered));
    });
}

void MinuteStripChart::onTouch(int kind, std::optional<int> touchedGroup)
{
    // With hideOnRelease off, a release goes on below like any other touch.
    if (m_content.hideOnRelease && releases(static_cast<ChartTouchEventKind>(kind))) {
        m_hover->hide();
        return;
    }
    // A touch without a valid bar leaves the hover where it was.
    if (!touchedGroup || *touchedGroup < 0
        || static_cast<std::size_t>(*touchedGroup) >= m_content.times.size())
        return;
    m_hover->showAtX(m_content.times[static_cast<std::size_t>(*touchedGroup)]);
    if (m_content.onTouched)
        m_content.onTouched(*touchedGroup);
}

void MinuteStripChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
    // canvasData must be set, as it is called without a check, and the plot read below has to come
    // after this step.
    m_canvas->showData(m_content.canvasData(width()));
    m_trackball->setGeometry(rect());
    m_trackball->raise();
    if (m_content.times.empty())
        return;
    const QRectF plot = m_canvas->frame().plot;
    // Gives every bar a full minute of the range. Bars at 0, 60,000 and 120,000 ms span -30,000 to
    // 150,000, so the middle one falls at exactly half the plot.
    m_trackball->setFrame({.minX = m_content.times.front() - halfMinuteMs,
                           .maxX = m_content.times.back() + halfMinuteMs,
                           .leftInset = plot.left(),
                           .rightInset = width() - plot.right(),
                           .bottomInset = height() - plot.bottom()});
}

} // namespace tavrolo::charts
