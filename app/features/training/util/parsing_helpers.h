#pragma once

// Reductions of the numbers that a selector picks from each element of a list, used by the
// activity file parsers to total laps and sub-sessions. Unlike the number-list statistics they
// do not skip NaN or infinite values, and an empty list gives 0 without calling the selector.

#include "features/training/model/lap.h"

#include <functional>
#include <span>
#include <type_traits>

namespace tavrolo::training {

/// The selected numbers added in list order, in the selector's number type.
template<typename T, typename Selector>
[[nodiscard]] auto sum(std::span<const T> items, Selector selector)
{
    using Value = std::decay_t<std::invoke_result_t<Selector, const T &>>;
    Value total{};
    for (const T &item : items) {
        total += selector(item);
    }
    return total;
}

/// The largest selected number: of two, the first when it is greater, else the second.
template<typename T, typename Selector>
[[nodiscard]] auto findHighest(std::span<const T> items, Selector selector)
{
    using Value = std::decay_t<std::invoke_result_t<Selector, const T &>>;
    if (items.empty()) {
        return Value{};
    }
    Value highest = selector(items.front());
    for (const T &item : items.subspan(1)) {
        const Value value = selector(item);
        highest = highest > value ? highest : value;
    }
    return highest;
}

/// The sum of the selected numbers divided by the number of elements.
template<typename T, typename Selector>
[[nodiscard]] double calcAverage(std::span<const T> items, Selector selector)
{
    if (items.empty()) {
        return 0.0;
    }
    return static_cast<double>(sum(items, selector)) / static_cast<double>(items.size());
}

template<typename Selector>
[[nodiscard]] auto sumFromLaps(std::span<const Lap> laps, Selector selector)
{
    return sum(laps, selector);
}

using LapNumberSelector = std::function<double(const Lap &)>;

[[nodiscard]] double findHighestFromLaps(std::span<const Lap> laps,
                                         const LapNumberSelector &selector);
[[nodiscard]] double calcAverageFromLaps(std::span<const Lap> laps,
                                         const LapNumberSelector &selector);

} // namespace tavrolo::training
