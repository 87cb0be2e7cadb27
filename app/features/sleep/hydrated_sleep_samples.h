#pragma once

#include "data/samplestore/sleep/sleep_sample_types.h"
#include "features/sleep/sleep_sample_map.h"

#include <functional>
#include <memory>

namespace tavrolo::sleep {

/// The series a provider mapper works with.
struct HydratedSleepSamples
{
    IntSamples hrSamples{};
    IntSamples hrvSamples{};
    RealSamples breathingSamples{};
    Hypnogram sleepPhaseSamples{};
    IntSamples spo2Samples{};
    IntSamples stressSamples{};
    RealSamples movementSamples{};

    /// The sample store's series of a night, shared (read as local date-times).
    [[nodiscard]] static HydratedSleepSamples
    fromDuckDb(std::shared_ptr<const samplestore::SleepSamplesData> samples);

    /// Whether some series has an entry.
    [[nodiscard]] bool isNotEmpty() const;
};

/// Whether all seven series of the store's night are empty.
[[nodiscard]] bool isEmpty(const samplestore::SleepSamplesData &samples);

/// The store's series when it holds any series of the night, else what `fallback` gives (called
/// only then).
[[nodiscard]] HydratedSleepSamples
hydrateSleepSamples(const std::shared_ptr<const samplestore::SleepSamplesData> &samples,
                    const std::function<HydratedSleepSamples()> &fallback);

} // namespace tavrolo::sleep
