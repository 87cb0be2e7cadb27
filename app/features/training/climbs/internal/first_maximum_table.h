#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace tavrolo::climbs::internal {

/// Range-maximum queries in constant time after an O(n log n) build (a sparse table).
class FirstMaximumTable final
{
public:
    explicit FirstMaximumTable(std::span<const double> values);

    /// The index of the highest value in [from, to), the earliest of equal ones; `from` when
    /// the range is empty.
    [[nodiscard]] std::size_t indexOfFirstMaximum(std::size_t from, std::size_t to) const;

private:
    [[nodiscard]] std::size_t better(std::size_t a, std::size_t b) const;

    std::span<const double> m_values;
    /// m_levels[k][i]: the first maximum of [i, i + 2^k).
    std::vector<std::vector<std::size_t>> m_levels;
};

} // namespace tavrolo::climbs::internal
