/*
 * Turns block state and theme tokens into plain values, colours and sizes, without touching a
 * widget. The functions share no state, so a block may call them once and keep the result, as the
 * tag chip does, or on each paint, as the card does.
 */
#include "ui_kit/kit/blocks/block_rules.h"

#include "ui_kit/kit_core/color_utils.h"

namespace tavrolo::kit {

namespace {
constexpr QRgb kFallbackTagColor = 0xFF3B82F6;
} // namespace

QString toString(TavroloNoticeSeverity severity)
{
    // Indexed by the enumerator's value, so the order must match the enum: Info is 2 and picks
    // "info".
    static const char *const names[] = {"error", "warning", "info", "success"};
    return QStringLiteral("TavroloNoticeSeverity.")
           + QLatin1String(names[static_cast<int>(severity)]);
}

CardBorder cardBorder(const CardState &state, const ThemeTokens &tokens)
{
    QColor color = tokens.kit.colors.border;
    // Tested before the hover, so a selected card keeps the primary colour under the pointer.
    if (state.selected)
        color = tokens.app.scheme.primary;
    else if (state.hoverHighlight && state.hovered)
        color = tokens.app.scheme.outlineVariant;
    return {color, state.mobileSize ? 2.0 : 1.0};
}

TagChipLook tagChipLook(const QString &colorText, double scale, bool removable)
{
    // At scale 1.5, b is 12: the padding is 10.8 by 4.8, the gap 4.2 and the remove glyph 19.2.
    const double b = 8 * scale;
    const auto parsed = kit_core::parseColor(colorText);
    TagChipLook look;
    look.color = QColor::fromRgba(parsed ? parsed->argb : kFallbackTagColor);
    look.padding = QMarginsF(0.9 * b, 0.4 * b, 0.9 * b, 0.4 * b);
    look.fontSize = 11.5 * scale;
    if (removable) {
        look.removeGap = 0.35 * b;
        look.removeGlyphSize = 1.6 * b;
    }
    return look;
}

EmptyStateLook emptyStateLook(bool compact)
{
    if (compact)
        return {28, 8, 8, 16, 320, QMarginsF(24, 16, 24, 16)};
    return {48, 24, 16, 32, 480, QMarginsF(32, 32, 32, 32)};
}

QColor
rowIndicatorColor(const std::optional<QColor> &own, bool suggested, const ThemeTokens &tokens)
{
    if (own)
        return *own;
    QColor color = tokens.app.scheme.onSurface;
    color.setAlphaF(suggested ? 0.45F : 0.85F);
    return color;
}

} // namespace tavrolo::kit
