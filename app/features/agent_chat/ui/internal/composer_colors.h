#pragma once

#include "tavrolo_ui_library/kit/theme_service.h"

#include <QColor>

// Colour helpers the composer's painted parts share.
namespace tavrolo::agent_chat::internal {

[[nodiscard]] inline QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

[[nodiscard]] inline bool isDarkTheme()
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark;
}

} // namespace tavrolo::agent_chat::internal
