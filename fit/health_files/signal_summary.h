#pragma once

#include "fit/health_files/timed_samples.h"

#include <cstdint>
#include <optional>

namespace tavrolo::health_files {

/// What one signal extractor gathered in a time window: the samples and their statistics,
/// each empty when nothing was accepted.
struct SignalSummary
{
    TimedSamples<std::int64_t> samples;
    std::optional<std::int64_t> average;
    std::optional<std::int64_t> min;
    std::optional<std::int64_t> max;

    bool operator==(const SignalSummary &) const = default;
};

} // namespace tavrolo::health_files
