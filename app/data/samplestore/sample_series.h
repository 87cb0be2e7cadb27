#pragma once

#include "common/date_time.h"

#include <cstdint>
#include <vector>

namespace tavrolo::samplestore {

/// A columnar time series: ascending UTC times (µs since the epoch) and one value per time.
template<typename T>
struct SampleSeries
{
    std::vector<std::int64_t> timesUs;
    std::vector<T> values;

    [[nodiscard]] bool empty() const { return timesUs.empty(); }

    [[nodiscard]] std::size_t size() const { return timesUs.size(); }

    [[nodiscard]] common::DateTime timeAt(std::size_t index) const
    {
        return common::DateTime::fromMicrosecondsSinceEpoch(timesUs[index], true);
    }

    /// The same instant seen in the local zone.
    [[nodiscard]] common::DateTime localTimeAt(std::size_t index) const
    {
        return common::DateTime::fromMicrosecondsSinceEpoch(timesUs[index], false);
    }

    void append(std::int64_t timeUs, T value)
    {
        timesUs.push_back(timeUs);
        values.push_back(value);
    }

    bool operator==(const SampleSeries &) const = default;
};

} // namespace tavrolo::samplestore
