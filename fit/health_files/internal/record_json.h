#pragma once

#include "common/date_time.h"
#include "fit/health_files/timed_samples.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::health_files::internal {

/// The local ISO form without zone suffix: "2024-03-05T23:30:00.000".
[[nodiscard]] inline std::string isoText(const common::DateTime &time)
{
    return time.toLocal().toIso8601String().toStdString();
}

template<typename T>
[[nodiscard]] nlohmann::ordered_json optionalJson(const std::optional<T> &value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

/// An object from time text to value in the map's order; `convert` makes each value's JSON.
template<typename V, typename Convert>
[[nodiscard]] nlohmann::ordered_json samplesJson(const TimedSamples<V> &samples, Convert convert)
{
    auto object = nlohmann::ordered_json::object();
    for (const auto &[time, value] : samples.entries())
        object[isoText(time)] = convert(value);
    return object;
}

template<typename V>
[[nodiscard]] nlohmann::ordered_json samplesJson(const TimedSamples<V> &samples)
{
    return samplesJson(samples, [](const V &value) { return nlohmann::ordered_json(value); });
}

/// "yyyy-MM-dd HH:mm:ss.mmm", the form inside the records' text forms.
[[nodiscard]] inline QString shortText(const common::DateTime &time)
{
    return time.toLocal().toString().left(23);
}

} // namespace tavrolo::health_files::internal
