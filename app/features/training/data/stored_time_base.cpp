/*
 * Undoes the shift that a session read from storage carries on its times, either on a full copy of
 * the session or only on its outer span. withStoredTimes works from the inside out: laps with
 * their series, then sub-sessions, then the session, each by copying the fields, changing them and
 * constructing a new object. storedSessionSpan builds no new session and subtracts the shift from
 * the minimum and maximum it finds. Both read storedTimeShiftSeconds, where zero means there is
 * nothing to undo.
 */
#include "features/training/data/stored_time_base.h"

#include "common/sample_channels.h"
#include "features/training/data/lap_series.h"
#include "features/training/data/session_lap_model_mapper.h"
#include "features/training/model/training_session.h"

#include <algorithm>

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
    // A series reached by neither this visitor nor the two lists below would keep its shifted keys
    // while the lap's own start and end move.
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
    // The shift is undone by applying its negative: a session stored with 7200 has its times moved
    // by -7200 seconds.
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
    // With the shift cleared, a second call returns early instead of moving the times back again,
    // and storedSessionSpan subtracts nothing from the result.
    return TrainingSession(std::move(f));
}

StoredSpan storedSessionSpan(const TrainingSession &session)
{
    std::int64_t start = session.startTime().microsecondsSinceEpoch();
    std::int64_t end = session.endTime().microsecondsSinceEpoch();
    const auto widen = [&start, &end](const common::DateTime &from, const common::DateTime &to) {
        start = std::min(start, from.microsecondsSinceEpoch());
        end = std::max(end, to.microsecondsSinceEpoch());
    };
    for (const TrainingSubSession &subSession : session.sessions()) {
        widen(subSession.startTime(), subSession.endTime());
        for (const Lap &lap : subSession.laps()) {
            widen(lap.startTime(), lap.endTime());
        }
    }
    // A session read from storage carries its times moved by its UTC offset; the samples in
    // the store are keyed by the instants.
    const std::int64_t shift = session.fields().storedTimeShiftSeconds * 1'000'000;
    // One subtraction at the end is enough because the same shift applies to the whole session: a
    // start of 7,205,000,000 with a shift of 7200 s gives 5,000,000.
    return {start - shift, end - shift};
}

} // namespace tavrolo::training
