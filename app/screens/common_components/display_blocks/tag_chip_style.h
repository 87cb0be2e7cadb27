#pragma once

#include "ui_kit/kit/theme_tokens.h"

#include <QColor>
#include <QRectF>
#include <QStringView>

class QPainter;

namespace tavrolo::display_blocks {

/// The box of a chip: fill, border and corner radius.
struct ChipDecoration
{
    QColor fill{Qt::transparent};
    QColor border{Qt::transparent};
    double borderWidth = 0;
    double radius = 0;

    bool operator==(const ChipDecoration &) const = default;
};

void paintChipDecoration(QPainter &painter, const QRectF &box, const ChipDecoration &decoration);

/// The one look of the small tag-like chips of filters, columns and metrics.
class TavroloTagChipStyle final
{
public:
    /// The small label style in the colour, weight 600, 11 × `sizeMultiplier` large.
    [[nodiscard]] static kit::TextStyle
    labelStyle(const kit::ThemeTokens &tokens, const QColor &color, double sizeMultiplier = 1.0);
    /// Corner radius 4, filled with the colour at 12 %.
    [[nodiscard]] static ChipDecoration decorationForColor(const QColor &color);
    /// The colour of the variable's domain under the theme's brightness.
    [[nodiscard]] static QColor textColorForVariable(const kit::ThemeTokens &tokens,
                                                     QStringView variable);
    /// The "add" chip: no fill, a 0.8-wide outline-variant border, corner radius 4.
    [[nodiscard]] static ChipDecoration addAffordanceDecoration(const kit::ThemeTokens &tokens);
    /// The "add" chip's label: on-surface at 70 %, weight 600, 10 large.
    [[nodiscard]] static kit::TextStyle addAffordanceLabelStyle(const kit::ThemeTokens &tokens);
};

} // namespace tavrolo::display_blocks
