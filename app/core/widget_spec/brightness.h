#pragma once

namespace tavrolo::widget_spec {

/// The brightness of the theme's colour scheme, which picks between a colour's light and dark
/// variants.
enum class Brightness { Light, Dark };

} // namespace tavrolo::widget_spec
