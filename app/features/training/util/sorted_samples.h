#pragma once

#include "common/date_time.h"
#include "features/training/model/time_series.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

namespace tavrolo::training {

/// The kept entries of a sample series as parallel arrays in ascending time.
template<typename V>
struct SortedSamples
{
    std::vector<std::int64_t> micros;
    std::vector<V> values;
    std::vector<bool> utc;

    [[nodiscard]] std::size_t size() const { return micros.size(); }

    [[nodiscard]] common::DateTime timeAt(std::size_t index) const
    {
        return common::DateTime::fromMicrosecondsSinceEpoch(micros[index], utc[index]);
    }
};

/// The entries whose value `keep` accepts, sorted by time (series built in time order, the
/// usual case, are only copied).
template<typename V, typename Keep>
SortedSamples<V> sortedSamples(const TimeSeries<V> &series, Keep keep)
{
    std::vector<std::size_t> order(series.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto micros = series.micros();
    if (!series.isAscending()) {
        std::stable_sort(order.begin(), order.end(), [&micros](std::size_t a, std::size_t b) {
            return micros[a] < micros[b];
        });
    }
    SortedSamples<V> sorted;
    sorted.micros.reserve(order.size());
    sorted.values.reserve(order.size());
    sorted.utc.reserve(order.size());
    for (const std::size_t index : order) {
        const V &value = series.valueAt(index);
        if (!keep(value)) {
            continue;
        }
        sorted.micros.push_back(micros[index]);
        sorted.values.push_back(value);
        sorted.utc.push_back(series.timeAt(index).isUtc());
    }
    return sorted;
}

template<typename V>
SortedSamples<V> sortedSamples(const TimeSeries<V> &series)
{
    return sortedSamples(series, [](const V &) { return true; });
}

/// Calls `use(micros, values, timeAt)` over the entries `keep` accepts, in ascending time. A
/// series in time order whose every value is kept (a recording's, the usual case) is read in
/// place; any other goes through a sorted copy.
template<typename V, typename Keep, typename Use>
auto withSamplesInTimeOrder(const TimeSeries<V> &series, Keep keep, Use use)
{
    const std::span<const V> values = series.values();
    if (series.isAscending() && std::all_of(values.begin(), values.end(), keep)) {
        return use(series.micros(), values, [&series](std::size_t i) { return series.timeAt(i); });
    }
    const auto sorted = sortedSamples(series, keep);
    return use(std::span<const std::int64_t>(sorted.micros),
               std::span<const V>(sorted.values),
               [&sorted](std::size_t i) { return sorted.timeAt(i); });
}

} // namespace tavrolo::training
