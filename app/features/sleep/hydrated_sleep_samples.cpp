/*
 * Gives sleep mappers one set of series, taken from the sample store or from a fallback.
 * hydrateSleepSamples() makes the choice for the night as a whole, and fromDuckDb() then wraps the
 * store's series without copying them. An absent night and a night with seven empty series are
 * treated alike.
 */
#include "features/sleep/hydrated_sleep_samples.h"

namespace tavrolo::sleep {

namespace {
// A series of the night's bundle, sharing the bundle.
template<typename T>
SampleMap<T> shared(const std::shared_ptr<const samplestore::SleepSamplesData> &owner,
                    const samplestore::SampleSeries<T> &series)
{
    if (series.empty())
        return {};
    // The shared_ptr points at one series but shares ownership of the whole bundle, so the series
    // cannot be freed while this pointer is held. An empty series returned earlier and holds no
    // bundle.
    return SampleMap<T>(std::shared_ptr<const samplestore::SampleSeries<T>>(owner, &series));
}
} // namespace

HydratedSleepSamples
HydratedSleepSamples::fromDuckDb(std::shared_ptr<const samplestore::SleepSamplesData> samples)
{
    if (!samples)
        return {};
    return {.hrSamples = shared(samples, samples->hrSamples),
            .hrvSamples = shared(samples, samples->hrvSamples),
            .breathingSamples = shared(samples, samples->breathingSamples),
            .sleepPhaseSamples = shared(samples, samples->sleepPhaseSamples),
            .spo2Samples = shared(samples, samples->spo2Samples),
            .stressSamples = shared(samples, samples->stressSamples),
            .movementSamples = shared(samples, samples->movementSamples)};
}

bool HydratedSleepSamples::isNotEmpty() const
{
    return !hrSamples.empty() || !hrvSamples.empty() || !breathingSamples.empty()
           || !sleepPhaseSamples.empty() || !spo2Samples.empty() || !stressSamples.empty()
           || !movementSamples.empty();
}

bool isEmpty(const samplestore::SleepSamplesData &samples)
{
    return samples.hrSamples.empty() && samples.hrvSamples.empty()
           && samples.breathingSamples.empty() && samples.sleepPhaseSamples.empty()
           && samples.spo2Samples.empty() && samples.stressSamples.empty()
           && samples.movementSamples.empty();
}

HydratedSleepSamples
hydrateSleepSamples(const std::shared_ptr<const samplestore::SleepSamplesData> &samples,
                    const std::function<HydratedSleepSamples()> &fallback)
{
    // One filled series is enough to skip the fallback: a night with only hrSamples comes back
    // with the other six empty, not topped up.
    if (samples && !isEmpty(*samples))
        return HydratedSleepSamples::fromDuckDb(samples);
    // Calling an empty std::function would throw, so without a fallback the result is an empty
    // set.
    return fallback ? fallback() : HydratedSleepSamples{};
}

} // namespace tavrolo::sleep
