#include "features/training/data/stored_time_base.h"

#include "common/sample_channels.h"
#include "features/training/data/lap_series.h"
#include "features/training/data/session_lap_model_mapper.h"
#include "features/training/model/training_session.h"

namespace tavrolo::training {

namespace {

template<typename Series, std::size_t N>
void shiftAll(LapFields &lap, const std::array<Series LapOptions::*, N> &members, std::int64_t by)
{
    for (const auto member : members) {
        lap.*member = convertSamplesToLocalTime(lap.*member, by);
    }
}

Lap shiftedLap(const Lap &lap, std::int64_t by)
{
    LapFields f = lap.fields();
    f.startTime = toLocalSessionTime(f.startTime, by);
    f.endTime = toLocalSessionTime(f.endTime, by);
    common::forEachSampleChannelSeries(f,
                                       [by](const common::SampleChannelDefinition &, auto &series) {
                                           series = convertSamplesToLocalTime(series, by);
                                       });
    shiftAll(f, unstoredRealLapSeries, by);
    shiftAll(f, unstoredIntLapSeries, by);
    return Lap(std::move(f));
}

} // namespace

TrainingSession withStoredTimes(const TrainingSession &session)
{
    const std::int64_t shift = session.fields().storedTimeShiftSeconds;
    if (shift == 0) {
        return session;
    }
    const std::int64_t by = -shift;
    TrainingSessionFields f = session.fields();
    f.startTime = toLocalSessionTime(f.startTime, by);
    f.endTime = toLocalSessionTime(f.endTime, by);
    for (TrainingSubSession &subSession : f.sessions) {
        TrainingSubSessionFields sub = subSession.fields();
        sub.startTime = toLocalSessionTime(sub.startTime, by);
        sub.endTime = toLocalSessionTime(sub.endTime, by);
        for (Lap &lap : sub.laps) {
            lap = shiftedLap(lap, by);
        }
        subSession = TrainingSubSession(std::move(sub));
    }
    // The calendar date stays: the read road set it from the local start, which is what the
    // stored day means.
    f.storedTimeShiftSeconds = 0;
    return TrainingSession(std::move(f));
}

} // namespace tavrolo::training
