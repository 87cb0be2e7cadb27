#pragma once

#include "common/date_time.h"
#include "features/training/model/time_series.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace tavrolo::training::testing {

/// A series of the given (time, value) samples, each time turned into a date by `timeOf`.
template<typename V, typename TimeOf>
TimeSeries<V> seriesOf(std::initializer_list<std::pair<std::int64_t, V>> samples, TimeOf timeOf)
{
    typename TimeSeries<V>::Builder builder;
    for (const auto &[time, value] : samples) {
        builder.insert(timeOf(time), value);
    }
    return std::move(builder).build();
}

} // namespace tavrolo::training::testing
