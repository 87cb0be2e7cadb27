/*
 * Measures and paints a tooltip as a stack of horizontal bands: title, entries, footer and tags.
 * Both public functions build the same band list from the content and the current theme, one to
 * add up sizes and the other to draw from top to bottom. Nothing is kept between the two calls, so
 * the box to paint should be the size measured for the same content under the same theme. Each
 * band carries its own drawing closure with copies of what it needs.
 */
#include "ui_kit/charts/chart_tooltip_card.h"

#include "ui_kit/charts/internal/qcolor_of.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <vector>

namespace tavrolo::charts {

using chart_core::ChartTooltipCardStyle;
using chart_core::ChartTooltipData;
using internal::qColorOf;

namespace {

constexpr double maxCardWidth = 300.0;
constexpr double minStandardWidth = 110.0;
constexpr double entryIconSize = 12.0;
constexpr double swatchSize = 10.0;

// One horizontal band of the card: its height above the next, its natural width, its drawing.
struct CardBand
{
    double gapAbove = 0.0;
    double height = 0.0;
    double width = 0.0;
    // Receives the card's full inner width, which can be more or less than the band's natural
    // width, and the band's own height without the gap.
    std::function<void(QPainter &, const QRectF &)> paint{};
};

// The theme's looks of one card style.
struct CardLook
{
    QMarginsF padding;
    double radius;
    double minWidth;
    QColor fill;
    QColor border;
    double borderWidth;
    QColor shadow;
    double shadowDy;
};

// Read from the theme at each call, so measuring and painting get the same padding as long as the
// style is the same.
CardLook lookOf(ChartTooltipCardStyle style)
{
    const auto &app = kit::ThemeService::current().app;
    if (style == ChartTooltipCardStyle::PlainText)
        return {{10, 8, 10, 8},
                6,
                0,
                kit::withOpacityScaled(app.card.background, 0.95),
                app.scheme.outlineVariant,
                1.0,
                QColor(0, 0, 0, 38),
                2};
    return {{10, 10, 10, 10},
            8,
            minStandardWidth,
            kit::withOpacityScaled(app.scheme.surfaceContainerHigh, 0.96),
            kit::withOpacityScaled(app.scheme.outlineVariant, 0.7),
            0.8,
            QColor(0, 0, 0, 36),
            3};
}

void paintText(QPainter &painter,
               const QRectF &box,
               const kit::TextStyle &style,
               const QString &text,
               QColor color)
{
    painter.setFont(style.font());
    painter.setPen(color);
    // The extra 0.5 keeps a text whose box is exactly its measured width from being elided through
    // rounding.
    const QString shown =
        QFontMetricsF(style.font()).elidedText(text, Qt::ElideRight, box.width() + 0.5);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

CardBand textBand(double gap, const kit::TextStyle &style, const QString &text, QColor color)
{
    const QFontMetricsF metrics(style.font());
    return {gap,
            metrics.height(),
            metrics.horizontalAdvance(text),
            [style, text, color](QPainter &p, const QRectF &box) {
                paintText(p, box, style, text, color);
            }};
}

// One row of mark, label, value and optional secondary value. When space is short only the label
// gives way, since the value is what the reader came for.
CardBand entryBand(const chart_core::ChartTooltipEntry &entry)
{
    const auto &text = kit::ThemeService::current().app.text;
    const kit::TextStyle labelStyle = text.labelSmall;
    const kit::TextStyle valueStyle = text.labelMedium.withWeight(700);
    const QColor onSurface = kit::ThemeService::current().app.scheme.onSurface;
    const QFontMetricsF labelMetrics(labelStyle.font());
    const QFontMetricsF valueMetrics(valueStyle.font());
    const QString secondary =
        entry.secondaryValue ? QStringLiteral("/ ") + *entry.secondaryValue : QString();
    const double valueWidth = valueMetrics.horizontalAdvance(entry.value);
    const double secondaryWidth =
        secondary.isEmpty() ? 0.0 : 4 + labelMetrics.horizontalAdvance(secondary);
    // Everything but the label: the mark, 6 after it, 8 before the value, and the values. A value
    // 40 wide without a secondary one makes 66, so a label 50 wide asks for 116.
    const double fixed = entryIconSize + 6 + 8 + valueWidth + secondaryWidth;
    const double height = std::max({valueMetrics.height(), labelMetrics.height(), entryIconSize});
    return {
        4,
        height,
        fixed + labelMetrics.horizontalAdvance(entry.label),
        [=](QPainter &p, const QRectF &box) {
            const QColor color = qColorOf(entry.color);
            const QRectF mark(
                box.left(), box.center().y() - entryIconSize / 2, entryIconSize, entryIconSize);
            if (entry.icon) {
                kit::paintIcon(p, kit::Icon{entry.icon->codePoint}, mark, entryIconSize, color);
            } else {
                QPainterPath square;
                square.addRoundedRect(
                    QRectF(mark.center() - QPointF(swatchSize / 2, swatchSize / 2),
                           QSizeF(swatchSize, swatchSize)),
                    2,
                    2);
                p.fillPath(square, color);
            }
            // In a box 100 wide the example above leaves 34 for the label, which is elided; the
            // value then starts at 12 + 6 + 34 + 8 = 60 and ends at 100. In a box narrower than
            // the fixed part the label gets no width.
            const double labelWidth = std::max(0.0, box.width() - fixed);
            double x = mark.right() + 6;
            paintText(
                p, {x, box.top(), labelWidth, box.height()}, labelStyle, entry.label, onSurface);
            // Advances by the label's real width when it fits, so the value follows the label
            // directly and is not pushed to the right edge of a wide card.
            x += std::min(labelWidth, labelMetrics.horizontalAdvance(entry.label)) + 8;
            paintText(p,
                      {x, box.top(), valueWidth + 1, box.height()},
                      valueStyle,
                      entry.value,
                      onSurface);
            if (!secondary.isEmpty())
                paintText(p,
                          {x + valueWidth + 4, box.top(), secondaryWidth, box.height()},
                          labelStyle,
                          secondary,
                          onSurface);
        }};
}

CardBand footerBand(const chart_core::ChartTooltipFooter &footer)
{
    const auto &app = kit::ThemeService::current().app;
    const kit::TextStyle style = app.text.labelMedium.withWeight(700);
    const QFontMetricsF metrics(style.font());
    const double iconWidth = footer.icon ? entryIconSize + 4 : 0.0;
    const QColor divider = app.scheme.outlineVariant;
    // The 7 in the height is the room for the divider and the space under it; the drawing starts
    // its text row at the same offset, so both numbers must change together.
    return {6,
            7 + metrics.height(),
            iconWidth + metrics.horizontalAdvance(footer.text),
            [=](QPainter &p, const QRectF &box) {
                p.fillRect(QRectF(box.left(), box.top(), box.width(), 0.6), divider);
                const QRectF row(box.left(), box.top() + 7, box.width(), metrics.height());
                const QColor color = qColorOf(footer.color);
                if (footer.icon)
                    kit::paintIcon(p,
                                   kit::Icon{footer.icon->codePoint},
                                   {row.left(), row.top(), entryIconSize, row.height()},
                                   entryIconSize,
                                   color);
                paintText(p, row.adjusted(iconWidth, 0, 0, 0), style, footer.text, color);
            }};
}

// The chips wrap within the card's inner width; the band's height is that of all runs.
CardBand
tagsBand(const std::vector<chart_core::ChartTooltipTag> &tags, bool plain, double innerWidth)
{
    const auto &app = kit::ThemeService::current().app;
    const kit::TextStyle style =
        (plain ? app.text.bodySmall : app.text.labelSmall.withSize(12)).withWeight(500);
    const QFontMetricsF metrics(style.font());
    const double padX = plain ? 6 : 7;
    const double chipHeight = metrics.height() + 4;
    std::vector<QRectF> chips;
    double x = 0, y = 0, widest = 0;
    for (const auto &tag : tags) {
        // A tag wider than the card gets a chip of the full inner width, and its label is elided
        // when painted.
        const double width = std::min(innerWidth, metrics.horizontalAdvance(tag.label) + 2 * padX);
        // For an inner width of 280 and chips of 120, 100 and 90, the second starts at 124 and
        // ends at 224; the third would end at 318, so it opens a new run.
        if (x > 0 && x + width > innerWidth) {
            x = 0;
            y += chipHeight + 4;
        }
        chips.emplace_back(x, y, width, chipHeight);
        // The widest run decides the band's width, 224 in that example. When the card shrinks to
        // it, painting wraps at 224 instead of 280 and still breaks at the same chip, so the
        // measured height holds.
        widest = std::max(widest, x + width);
        x += width + 4;
    }
    // Here y is the top of the last run, so adding one chip height covers all runs: two runs of
    // chips 20 high give 24 + 20 = 44.
    return {8, y + chipHeight, widest, [=](QPainter &p, const QRectF &box) {
                for (std::size_t i = 0; i < tags.size(); ++i) {
                    const QColor color = qColorOf(tags[i].color);
                    // Chip positions were computed from the band's own origin and are moved to
                    // where the band was placed.
                    const QRectF chip = chips[i].translated(box.topLeft());
                    QPainterPath shape;
                    shape.addRoundedRect(
                        chip.adjusted(0.5, 0.5, -0.5, -0.5), plain ? 4 : 6, plain ? 4 : 6);
                    p.fillPath(shape, kit::withOpacityScaled(color, plain ? 0.2 : 0.14));
                    p.strokePath(shape,
                                 QPen(plain ? color : kit::withOpacityScaled(color, 0.45), 1));
                    paintText(p,
                              chip.adjusted(padX, 0, -padX, 0),
                              style,
                              tags[i].label,
                              app.scheme.onSurface);
                }
            }};
}

// Decides the order of the bands and their looks. The plain style writes each entry and the footer
// as a line of text, without icons, secondary values or entry colours. The inner width matters to
// the tags alone, as the other bands report their natural width and elide when drawn.
std::vector<CardBand> bandsOf(const ChartTooltipData &content, double innerWidth)
{
    const auto &app = kit::ThemeService::current().app;
    const bool plain = content.cardStyle == ChartTooltipCardStyle::PlainText;
    std::vector<CardBand> bands;
    if (content.title && !content.title->isEmpty()) {
        const kit::TextStyle style =
            plain ? app.text.bodyMedium.withWeight(700) : app.text.labelMedium.withWeight(600);
        bands.push_back(textBand(0, style, *content.title, app.scheme.onSurface));
    }
    for (const auto &entry : content.entries) {
        // The number of bands so far picks the gap: 2 above the second band, which sets the first
        // entry off from a title, and none above later entries.
        if (plain)
            bands.push_back(textBand(bands.empty() ? 0 : (bands.size() == 1 ? 2 : 0),
                                     app.text.bodySmall,
                                     entry.label + QStringLiteral(": ") + entry.value,
                                     app.scheme.onSurface));
        else
            bands.push_back(entryBand(entry));
    }
    if (content.footer) {
        if (plain)
            bands.push_back(textBand(4,
                                     app.text.bodySmall.withWeight(700),
                                     content.footer->text,
                                     qColorOf(content.footer->color)));
        else
            bands.push_back(footerBand(*content.footer));
    }
    if (!content.tags.empty())
        bands.push_back(tagsBand(content.tags, plain, innerWidth));
    // Whichever band comes first starts right at the padding; a card with tags alone would
    // otherwise begin 8 lower.
    if (!bands.empty())
        bands.front().gapAbove = 0;
    return bands;
}

} // namespace

QSizeF chartTooltipCardSize(const ChartTooltipData &content, double maxWidth)
{
    const CardLook look = lookOf(content.cardStyle);
    const double widest = std::min(maxCardWidth, maxWidth);
    // Stays at 0 when the allowed width is smaller than the padding, so the tags are not wrapped
    // to a negative width.
    const double innerMax = std::max(0.0, widest - look.padding.left() - look.padding.right());
    double width = 0, height = 0;
    for (const CardBand &band : bandsOf(content, innerMax)) {
        width = std::max(width, band.width);
        height += band.gapAbove + band.height;
    }
    // The lower bound is capped too, because std::clamp needs it to be no greater than the upper
    // one. With 80 allowed, a standard card has both bounds at 80 rather than a minimum of 110.
    width = std::clamp(width + look.padding.left() + look.padding.right(),
                       std::min(look.minWidth, widest),
                       widest);
    return {std::ceil(width), std::ceil(height + look.padding.top() + look.padding.bottom())};
}

void paintChartTooltipCard(QPainter &painter, const QRectF &box, const ChartTooltipData &content)
{
    const CardLook look = lookOf(content.cardStyle);
    // The bands change font and pen freely; the caller gets its painter state back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
    // The shadow is the card's own shape moved down without blur, so it has to be painted before
    // the fill that covers most of it.
    painter.fillPath(shape.translated(0, look.shadowDy), look.shadow);
    painter.fillPath(shape, look.fill);
    painter.strokePath(shape, QPen(look.border, look.borderWidth));
    const QRectF inner = box.marginsRemoved(look.padding);
    double y = inner.top();
    // Gaps and heights are added in the same way as in chartTooltipCardSize, so the last band ends
    // at the bottom padding of a box with the measured size.
    for (const CardBand &band : bandsOf(content, inner.width())) {
        y += band.gapAbove;
        band.paint(painter, {inner.left(), y, inner.width(), band.height});
        y += band.height;
    }
    painter.restore();
}

} // namespace tavrolo::charts
