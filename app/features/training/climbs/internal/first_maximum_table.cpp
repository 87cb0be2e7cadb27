/*
 * Answers range-maximum queries by precomputing the winner of every window whose width is a power
 * of two, then combining two such windows per query. The table only views the values, so the
 * caller must keep them alive and unchanged.
 */
#include "features/training/climbs/internal/first_maximum_table.h"

#include <bit>
#include <numeric>

namespace tavrolo::climbs::internal {

FirstMaximumTable::FirstMaximumTable(std::span<const double> values)
    : m_values(values)
{
    const std::size_t n = values.size();
    if (n == 0) {
        return;
    }
    m_levels.emplace_back(n);
    std::iota(m_levels[0].begin(), m_levels[0].end(), std::size_t{0});
    for (std::size_t width = 2; width <= n; width *= 2) {
        const auto &previous = m_levels.back();
        // Only windows that fit entirely get an entry: 5 values have 4 windows of width 2.
        std::vector<std::size_t> level(n - width + 1);
        for (std::size_t i = 0; i < level.size(); ++i) {
            level[i] = better(previous[i], previous[i + width / 2]);
        }
        m_levels.push_back(std::move(level));
    }
}

std::size_t FirstMaximumTable::better(std::size_t a, std::size_t b) const
{
    if (m_values[a] != m_values[b]) {
        return m_values[a] > m_values[b] ? a : b;
    }
    return std::min(a, b);
}

std::size_t FirstMaximumTable::indexOfFirstMaximum(std::size_t from, std::size_t to) const
{
    if (to > m_values.size()) {
        to = m_values.size();
    }
    if (from >= to) {
        return from;
    }
    const std::size_t width = std::bit_floor(to - from);
    const auto level = static_cast<std::size_t>(std::countr_zero(width));
    // The two windows may overlap, which cannot change a maximum: [2, 7) uses width 4 and compares
    // [2, 6) with [3, 7).
    return better(m_levels[level][from], m_levels[level][to - width]);
}

} // namespace tavrolo::climbs::internal
