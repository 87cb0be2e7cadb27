#pragma once

#include "ui_kit/kit/theme_service.h"

// The theme test the composer's painted parts share.
namespace tavrolo::agent_chat::internal {

[[nodiscard]] inline bool isDarkTheme()
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark;
}

} // namespace tavrolo::agent_chat::internal
