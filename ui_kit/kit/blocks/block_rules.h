#pragma once

#include "ui_kit/kit/theme_tokens.h"

#include <QMarginsF>
#include <QString>

#include <optional>

namespace tavrolo::kit {

enum class TavroloNoticeSeverity { Error, Warning, Info, Success };

/// "TavroloNoticeSeverity." and the member name.
[[nodiscard]] QString toString(TavroloNoticeSeverity severity);

struct CardState
{
    bool selected = false;
    bool hoverHighlight = false;
    bool hovered = false;
    bool mobileSize = false; ///< the shell's phone-size test
};

struct CardBorder
{
    QColor color;
    double width = 1;
};

/// Primary when selected, outline-variant while a hover-highlighted card is hovered, the kit's
/// border otherwise; 2 wide on phone-size windows.
[[nodiscard]] CardBorder cardBorder(const CardState &state, const ThemeTokens &tokens);

/// Sizes of a squared tag chip at a scale.
struct TagChipLook
{
    QColor color;           ///< 0xFF3B82F6 when the colour text does not parse
    QMarginsF padding;      ///< 0.9 b horizontal, 0.4 b vertical for b = 8 × scale
    double fontSize = 11.5; ///< 11.5 × scale
    double removeGap = 0;   ///< 0.35 b, only with a remove control
    double removeGlyphSize = 0;
};

[[nodiscard]] TagChipLook tagChipLook(const QString &colorText, double scale, bool removable);

struct EmptyStateLook
{
    int iconSize, iconGap, messageGap, actionGap, defaultMaxWidth;
    QMarginsF padding;
};

[[nodiscard]] EmptyStateLook emptyStateLook(bool compact);

/// A data-table row marker's glyph colour: its own, else on-surface at 45 % when suggested and
/// 85 % when not.
[[nodiscard]] QColor
rowIndicatorColor(const std::optional<QColor> &own, bool suggested, const ThemeTokens &tokens);

} // namespace tavrolo::kit
