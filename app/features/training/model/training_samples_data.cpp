/*
 * Cuts or tests all nine series of a session together, each on its own terms, so after a cut one
 * series may be empty while another still has samples.
 */
#include "features/training/model/training_samples_data.h"

namespace tavrolo::training {

// A start later than the end gives nine empty series. A time-ordered series that lies wholly
// inside the range comes back as it is, sharing its storage, so no samples are copied for it.
TrainingSamplesData TrainingSamplesData::filterByTimeRange(const common::DateTime &start,
                                                           const common::DateTime &end) const
{
    const TrainingSamplesDataFields &f = m_fields;
    return TrainingSamplesData(TrainingSamplesDataFields{
        .hrSamples = filterSeriesByTimeRange(f.hrSamples, start, end),
        .altitudeSamples = filterSeriesByTimeRange(f.altitudeSamples, start, end),
        .positionSamples = filterSeriesByTimeRange(f.positionSamples, start, end),
        .distanceSamples = filterSeriesByTimeRange(f.distanceSamples, start, end),
        .speedSamples = filterSeriesByTimeRange(f.speedSamples, start, end),
        .stepSamples = filterSeriesByTimeRange(f.stepSamples, start, end),
        .activeEnergySamples = filterSeriesByTimeRange(f.activeEnergySamples, start, end),
        .cadenceSamples = filterSeriesByTimeRange(f.cadenceSamples, start, end),
        .powerSamples = filterSeriesByTimeRange(f.powerSamples, start, end),
    });
}

// A single sample in one series is enough to make this false.
bool TrainingSamplesData::isEmpty() const
{
    const TrainingSamplesDataFields &f = m_fields;
    return f.hrSamples.isEmpty() && f.altitudeSamples.isEmpty() && f.positionSamples.isEmpty()
           && f.distanceSamples.isEmpty() && f.speedSamples.isEmpty() && f.stepSamples.isEmpty()
           && f.activeEnergySamples.isEmpty() && f.cadenceSamples.isEmpty()
           && f.powerSamples.isEmpty();
}

} // namespace tavrolo::training
