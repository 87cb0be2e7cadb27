#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tavrolo::common {

/// Whole seconds (fraction dropped) as H:MM:SS, filled with zeros on the left to 8
/// characters ("07:05:03"); "0" for a value that is not a finite number.
[[nodiscard]] QString sleepDurationInReadableFormat(double seconds);

namespace detail {
// QMap iterators give the value with value(), std::map iterators with ->second.
template<typename Iterator>
[[nodiscard]] const auto &sampleValue(const Iterator &it)
{
    if constexpr (requires { it.value(); }) {
        return it.value();
    } else {
        return it->second;
    }
}
} // namespace detail

/// The largest value of a map of time to whole number (std::map or QMap); none for an empty
/// map.
template<typename Map>
[[nodiscard]] std::optional<typename Map::mapped_type> maxIntSample(const Map &samples)
{
    std::optional<typename Map::mapped_type> largest;
    for (auto it = samples.begin(); it != samples.end(); ++it) {
        if (!largest || detail::sampleValue(it) > *largest) {
            largest = detail::sampleValue(it);
        }
    }
    return largest;
}

/// The summing step of the average of whole-number samples.
[[nodiscard]] constexpr std::int64_t addIntSamples(std::int64_t sum, std::int64_t sample)
{
    return sum + sample;
}

} // namespace tavrolo::common
