#pragma once

#include <QPalette>
#include <QString>

namespace tavrolo::kit {

struct ThemeTokens;

/// The application palette of a theme.
[[nodiscard]] QPalette buildPalette(const ThemeTokens &tokens);

/// The application style sheet of a theme: tooltips, inputs and the toolkit-style push buttons,
/// whose family is chosen by their "variant" property (text, filled, elevated, outlined).
[[nodiscard]] QString buildStyleSheet(const ThemeTokens &tokens);

} // namespace tavrolo::kit
