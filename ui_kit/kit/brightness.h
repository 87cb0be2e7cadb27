#pragma once

#include "core/widget_spec/brightness.h"

namespace tavrolo::kit {

/// Whether a theme is light or dark: the one brightness of the widget configuration model.
using Brightness = widget_spec::Brightness;

} // namespace tavrolo::kit
