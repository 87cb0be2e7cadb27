#pragma once

#include <cstdint>
#include <span>
#include <variant>

namespace tavrolo::common {

/// An element of a list that mixes integers and reals, each kept as the kind it was.
using Number = std::variant<std::int64_t, double>;

/// The smallest element that is neither zero, NaN nor infinite, returned as the element itself
/// (an integer stays an integer); of equal values the later one. The real 0.0 when there is
/// none, including for an empty list. Negative values take part.
[[nodiscard]] Number getMinNonZeroForNumberList(std::span<const Number> values);
[[nodiscard]] double getMinNonZeroForNumberList(std::span<const double> values);

// The list statistics below skip NaN and infinite values, so that one bad sample cannot spoil
// a whole average or extreme; a list without a finite value gives 0.

/// The mean of the finite values.
[[nodiscard]] double getAverageForNumberList(std::span<const Number> values);
[[nodiscard]] double getAverageForNumberList(std::span<const double> values);
[[nodiscard]] double getAverageForNumberList(std::span<const std::int64_t> values);

/// The largest finite value as the element itself (an integer stays an integer); the real 0.0
/// when there is none.
[[nodiscard]] Number getMaxForNumberList(std::span<const Number> values);
[[nodiscard]] double getMaxForNumberList(std::span<const double> values);
[[nodiscard]] std::int64_t getMaxForNumberList(std::span<const std::int64_t> values);

/// The smallest finite value as the element itself; the real 0.0 when there is none.
[[nodiscard]] Number getMinForNumberList(std::span<const Number> values);
[[nodiscard]] double getMinForNumberList(std::span<const double> values);
[[nodiscard]] std::int64_t getMinForNumberList(std::span<const std::int64_t> values);

} // namespace tavrolo::common
