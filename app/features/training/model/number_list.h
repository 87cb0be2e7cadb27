#pragma once

#include <cstdint>
#include <span>
#include <variant>

namespace tavrolo::training {

/// An element of a list that mixes integers and reals, each kept as the kind it was.
using Number = std::variant<std::int64_t, double>;

/// The smallest element that is neither zero, NaN nor infinite, returned as the element itself
/// (an integer stays an integer); of equal values the later one. The real 0.0 when there is
/// none, including for an empty list. Negative values take part.
[[nodiscard]] Number getMinNonZeroForNumberList(std::span<const Number> values);
[[nodiscard]] double getMinNonZeroForNumberList(std::span<const double> values);

} // namespace tavrolo::training
