#pragma once

#include "ui_kit/kit/theme_tokens.h"

namespace tavrolo::kit::internal {

/// Fills every colour role of the scheme with a tone step of its seed colour: the hue of the
/// seed (turned for the tertiary, fixed red for the error roles), a share of its saturation,
/// and the tone as lightness. Roles a theme lists are set over this afterwards.
void fillSeededRoles(AppColorScheme &scheme);

} // namespace tavrolo::kit::internal
