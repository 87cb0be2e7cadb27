#pragma once

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/theme_service.h"

namespace tavrolo::custom_metrics_ui::internal {

inline const kit::ThemeTokens &tokens()
{
    return kit::ThemeService::current();
}

/// The list glyph of the metric and value buttons.
inline constexpr kit::Icon listIcon{0xE106};

} // namespace tavrolo::custom_metrics_ui::internal
