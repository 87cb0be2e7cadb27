/*
 * Draws a vertical line at the hovered x of a chart and, beside it, a tooltip card. The hover
 * controller supplies the x and announces each change, which schedules a repaint; the frame set by
 * the owner supplies the plot's value range and insets. Painting and the public queries take the
 * line from the same conversion and the card box from the same helper, so a query answers with the
 * geometry that is painted. Line and card are decided separately: without a line there is no card,
 * but a line can stand alone.
 */
#include "ui_kit/charts/chart_trackball_overlay.h"

#include "ui_kit/chart_core/chart_canvas_geometry.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/trackball_card_layout.h"
#include "ui_kit/charts/chart_tooltip_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>

namespace tavrolo::charts {

ChartTrackballOverlay::ChartTrackballOverlay(chart_core::ChartHoverController &controller,
                                             QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("chartTrackballOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The overlay is the context object, so the connection ends when the overlay is destroyed.
    connect(&controller, &chart_core::ChartHoverController::changed, this, [this] { update(); });
}

ChartTrackballFrame trackballFrameOf(const QSize &overlay,
                                     const chart_core::ChartCanvasFrame &canvas)
{
    // Turns edge positions into distances from the overlay's edges. For an overlay of 400 by 300
    // and a plot with left 40, right 380 and bottom 270, the insets are 40, 20 and 30.
    return {.minX = canvas.minX,
            .maxX = canvas.maxX,
            .leftInset = canvas.plot.left(),
            .rightInset = overlay.width() - canvas.plot.right(),
            .bottomInset = overlay.height() - canvas.plot.bottom()};
}

void ChartTrackballOverlay::setFrame(const ChartTrackballFrame &frame)
{
    m_frame = frame;
    update();
}

void ChartTrackballOverlay::setTooltip(std::optional<chart_core::ChartTooltipData> tooltip)
{
    m_tooltip = std::move(tooltip);
    update();
}

void ChartTrackballOverlay::setTooltipBuilder(TooltipBuilder builder)
{
    m_builder = std::move(builder);
    update();
}

std::optional<double> ChartTrackballOverlay::lineX() const
{
    // The insets narrow the width to the plot, and minX and maxX are the values at the plot's two
    // edges, so a stale frame would put the line at the wrong place.
    return chart_core::TrackballCardLayout::lineXFor(width(),
                                                     m_controller.hoveredX(),
                                                     m_frame.minX,
                                                     m_frame.maxX,
                                                     m_frame.leftInset,
                                                     m_frame.rightInset);
}

std::optional<chart_core::ChartTooltipData> ChartTrackballOverlay::content() const
{
    // A clamped hover keeps its line but gets no card, since paintEvent draws the line before it
    // asks for content.
    if (m_controller.clamped())
        return std::nullopt;
    auto shown = m_builder ? m_builder() : m_tooltip;
    // Empty content counts as none, so that no blank card appears.
    if (shown && shown->isEmpty())
        return std::nullopt;
    return shown;
}

std::optional<QRectF> ChartTrackballOverlay::cardRect() const
{
    const auto x = lineX();
    // Content is asked for only when there is a line, which spares the builder a call whose result
    // would be dropped.
    const auto shown = x ? content() : std::nullopt;
    if (!shown)
        return std::nullopt;
    return cardRectAt(*x, *shown);
}

QRectF ChartTrackballOverlay::cardRectAt(double lineX,
                                         const chart_core::ChartTooltipData &shown) const
{
    const chart_core::TrackballCardLayout layout{.anchorX = lineX,
                                                 .leftInset = m_frame.leftInset,
                                                 .rightInset = m_frame.rightInset,
                                                 .bottomInset = m_frame.bottomInset};
    // The width limit goes into the measurement, while the height is cut afterwards: a card
    // measured 240 high under a limit of 200 becomes 200. The position is computed last because it
    // needs the final size.
    const QSizeF limit = layout.maxCardSize(size());
    QSizeF card = chartTooltipCardSize(shown, limit.width());
    card.setHeight(std::min(card.height(), limit.height()));
    return QRectF(layout.cardPosition(size(), card), card);
}

void ChartTrackballOverlay::paintEvent(QPaintEvent *)
{
    const auto x = lineX();
    if (!x)
        return;
    QPainter painter(this);
    // The line is a filled strip one unit wide that ends at the plot's bottom. The lower bound of
    // 0 keeps the height from going negative when the widget is shorter than the inset.
    painter.fillRect(QRectF(*x, 0, 1, std::max(0.0, height() - m_frame.bottomInset)),
                     kit::ThemeService::current().app.scheme.primary);
    // One content value serves both measuring and drawing, so the box fits the text even if the
    // builder would answer differently next time.
    if (const auto shown = content())
        paintChartTooltipCard(painter, cardRectAt(*x, *shown), *shown);
}

} // namespace tavrolo::charts
