/*
 * Paints the box of a chip and derives the fills, borders and label styles that small tag chips
 * share. The static helpers hold no state: they build plain values from the theme tokens or colour
 * passed in, and a ChipDecoration they return is drawn by paintChipDecoration.
 */
#include "screens/common_components/display_blocks/tag_chip_style.h"

#include "ui_kit/kit/painting.h"
#include "ui_kit/kit_core/domain_color_mapping.h"

#include <QPainter>

namespace tavrolo::display_blocks {
namespace {

constexpr double tagChipRadius = 4;
constexpr double tagChipLabelSize = 11;

} // namespace

void paintChipDecoration(QPainter &painter, const QRectF &box, const ChipDecoration &decoration)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the outline, so the box shrinks by half the border on each side to
    // keep it inside: a 0.8 border insets by 0.4. Without a border the fill reaches the full box.
    const double inset = decoration.borderWidth / 2;
    // A QPen of width 0 still draws a one-pixel line, so a borderless chip needs NoPen.
    painter.setPen(decoration.borderWidth > 0 ? QPen(decoration.border, decoration.borderWidth)
                                              : QPen(Qt::NoPen));
    painter.setBrush(decoration.fill);
    painter.drawRoundedRect(
        box.adjusted(inset, inset, -inset, -inset), decoration.radius, decoration.radius);
    painter.restore();
}

kit::TextStyle TavroloTagChipStyle::labelStyle(const kit::ThemeTokens &tokens,
                                               const QColor &color,
                                               double sizeMultiplier)
{
    return tokens.app.text.labelSmall.withColor(color).withWeight(600).withSize(tagChipLabelSize
                                                                                * sizeMultiplier);
}

ChipDecoration TavroloTagChipStyle::decorationForColor(const QColor &color)
{
    // The border fields keep their defaults, width 0 and transparent, so only the fill is drawn.
    return {.fill = kit::withOpacityScaled(color, 0.12), .radius = tagChipRadius};
}

QColor TavroloTagChipStyle::textColorForVariable(const kit::ThemeTokens &tokens,
                                                 QStringView variable)
{
    const widget_spec::ArgbColor color =
        kit_core::getColorForVariable(variable, tokens.brightness());
    return QColor::fromRgba(color.argb);
}

ChipDecoration TavroloTagChipStyle::addAffordanceDecoration(const kit::ThemeTokens &tokens)
{
    return {
        .border = tokens.app.scheme.outlineVariant, .borderWidth = 0.8, .radius = tagChipRadius};
}

kit::TextStyle TavroloTagChipStyle::addAffordanceLabelStyle(const kit::ThemeTokens &tokens)
{
    return tokens.app.text.labelSmall
        .withColor(kit::withOpacityScaled(tokens.app.scheme.onSurface, 0.7))
        .withWeight(600)
        .withSize(10);
}

} // namespace tavrolo::display_blocks
