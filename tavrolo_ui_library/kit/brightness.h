#pragma once

namespace tavrolo::kit {

/// Whether a theme is light or dark.
enum class Brightness { Light, Dark };

} // namespace tavrolo::kit
