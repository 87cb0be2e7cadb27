#pragma once

#include <span>

namespace tavrolo::common {

/// The first row of a lookup table whose `key` member holds `value`; `fallback` when none does.
template<typename Row, typename Key>
[[nodiscard]] constexpr const Row &
rowWithKey(std::span<const Row> rows, Key Row::*key, const Key &value, const Row &fallback)
{
    for (const Row &row : rows) {
        if (row.*key == value)
            return row;
    }
    return fallback;
}

} // namespace tavrolo::common
