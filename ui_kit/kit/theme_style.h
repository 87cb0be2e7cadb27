#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace tavrolo::kit {

struct ThemeTokens;
struct TextStyle;

/// A colour as a style-sheet value, alpha included.
[[nodiscard]] QString cssColor(const QColor &color);

/// The family, size, weight and colour of the style as style-sheet declarations.
[[nodiscard]] QString cssFont(const TextStyle &style);

/// The application palette of a theme.
[[nodiscard]] QPalette buildPalette(const ThemeTokens &tokens);

/// The application style sheet of a theme: tooltips, inputs and the toolkit-style push buttons,
/// whose family is chosen by their "variant" property (text, filled, elevated, outlined).
[[nodiscard]] QString buildStyleSheet(const ThemeTokens &tokens);

} // namespace tavrolo::kit
