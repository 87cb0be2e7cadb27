#pragma once

#include "features/user_themes/tavrolo_theme.h"

#include <optional>

namespace tavrolo::user_themes {

/// Where screens read the active user colour theme: the notifier registered in the service
/// registry. Screens that show it follow the notifier's changed().
struct TavroloThemeProvider
{
    /// The registered notifier's active theme; none when no notifier is registered or no theme
    /// is active.
    [[nodiscard]] static std::optional<TavroloTheme> of();
};

} // namespace tavrolo::user_themes
