#pragma once

#include "core/widget_spec/model_read_error.h"

#include <cstddef>

namespace tavrolo::widget_spec {

/// Value equality of JSON values: numbers compare by value whatever their kind (5 equals 5.0)
/// and maps compare by their entries whatever their order.
[[nodiscard]] bool jsonEquals(const Json &a, const Json &b);

/// A hash consistent with jsonEquals.
[[nodiscard]] std::size_t jsonHash(const Json &value);

[[nodiscard]] inline std::size_t hashCombine(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace tavrolo::widget_spec
