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
// QMap iterators give the value with value(), std::map iterators with ->second; a value()
// that answers by value is kept by value.
template<typename Iterator>
[[nodiscard]] decltype(auto) sampleValue(const Iterator &it)
{
    if constexpr (requires { it.value(); }) {
        return it.value();
    } else {
        return it->second;
    }
}
} // namespace detail

/// The largest value of a map of time to whole number (std::map, QMap or any map whose
/// iterators have value()); none for an empty map.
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

/// The smallest value of a map of time to whole number; none for an empty map.
template<typename Map>
[[nodiscard]] std::optional<typename Map::mapped_type> minIntSample(const Map &samples)
{
    std::optional<typename Map::mapped_type> smallest;
    for (auto it = samples.begin(); it != samples.end(); ++it) {
        if (!smallest || detail::sampleValue(it) < *smallest) {
            smallest = detail::sampleValue(it);
        }
    }
    return smallest;
}

/// The mean of a map of time to whole number, rounded to the nearest whole number with halves
/// away from zero; none for an empty map.
template<typename Map>
[[nodiscard]] std::optional<typename Map::mapped_type> averageIntSample(const Map &samples)
{
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (auto it = samples.begin(); it != samples.end(); ++it) {
        sum += static_cast<std::int64_t>(detail::sampleValue(it));
        ++count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    // The sum is exact; only the division meets rounding.
    const std::int64_t whole = sum / count;
    const std::int64_t rest = sum % count;
    std::int64_t rounded = whole;
    if (2 * (rest < 0 ? -rest : rest) >= count) {
        rounded += sum < 0 ? -1 : 1;
    }
    return static_cast<typename Map::mapped_type>(rounded);
}

/// The mean of a map of time to real; none for an empty map.
template<typename Map>
[[nodiscard]] std::optional<double> averageDoubleSample(const Map &samples)
{
    double sum = 0.0;
    std::int64_t count = 0;
    for (auto it = samples.begin(); it != samples.end(); ++it) {
        sum += static_cast<double>(detail::sampleValue(it));
        ++count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    return sum / static_cast<double>(count);
}

/// The largest value of a map of time to real; none for an empty map. Of two values that do
/// not compare (NaN), the later one wins.
template<typename Map>
[[nodiscard]] std::optional<double> maxDoubleSample(const Map &samples)
{
    std::optional<double> largest;
    for (auto it = samples.begin(); it != samples.end(); ++it) {
        const double value = detail::sampleValue(it);
        if (!largest || !(value < *largest)) {
            largest = value;
        }
    }
    return largest;
}

/// The smallest value of a map of time to real; none for an empty map. Of two values that do
/// not compare (NaN), the later one wins.
template<typename Map>
[[nodiscard]] std::optional<double> minDoubleSample(const Map &samples)
{
    std::optional<double> smallest;
    for (auto it = samples.begin(); it != samples.end(); ++it) {
        const double value = detail::sampleValue(it);
        if (!smallest || !(value > *smallest)) {
            smallest = value;
        }
    }
    return smallest;
}

/// The summing step of the average of whole-number samples.
[[nodiscard]] constexpr std::int64_t addIntSamples(std::int64_t sum, std::int64_t sample)
{
    return sum + sample;
}

} // namespace tavrolo::common
