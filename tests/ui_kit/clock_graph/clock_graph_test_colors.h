/*
 * Holds two opaque ARGB colours that the clock graph tests share.
 */
#pragma once

#include "core/widget_spec/argb_color.h"

namespace tavrolo::clock_graph::test_colors {

inline constexpr widget_spec::ArgbColor blue{0xFF3B82F6U};
inline constexpr widget_spec::ArgbColor red{0xFFEF4444U};

} // namespace tavrolo::clock_graph::test_colors
