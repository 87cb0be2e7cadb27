/*
 * Cuts a session to a time range and rebuilds its figures from the bottom up. trimTrainingSession
 * orders the range, picks the sub-sessions to keep and passes each to trimSubSession, which picks
 * laps and passes each to trimLap, where samples are dropped. On the way back each level takes its
 * averages and maxima from the level below, while distance is read afresh from the cumulative
 * samples. Placement carries the new outer times down, so the first and last kept items at each
 * level line up with the ends of their parent.
 */
#include "features/training/session_trimmer/session_trimmer.h"

#include "features/training/model/number_list.h"
#include "features/training/model/training_session.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tavrolo::session_trimmer {

namespace {

using common::DateTime;
using training::Lap;
using training::TimeSeries;
using training::TrainingSession;
using training::TrainingSubSession;

// Both tests need start to be no later than end; trimTrainingSession swaps the ends if necessary
// before it builds one.
struct Range
{
    DateTime start;
    DateTime end;

    /// The item overlaps the range.
    [[nodiscard]] bool overlaps(const DateTime &itemStart, const DateTime &itemEnd) const
    {
        // Touching counts as overlap: with a range of 10:00 to 10:30, a lap that ends at exactly
        // 10:00 is kept, and so may end up with a single sample or none.
        return !(itemEnd < start) && !(end < itemStart);
    }

    [[nodiscard]] bool holds(const DateTime &time) const
    {
        return !(time < start) && !(end < time);
    }
};

// Kept samples retain their original times; nothing is shifted to the new start. A series with no
// sample in the range comes out empty.
template<typename V>
TimeSeries<V> cut(const TimeSeries<V> &series, const Range &range)
{
    typename TimeSeries<V>::Builder kept;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const DateTime time = series.timeAt(i);
        if (range.holds(time)) {
            kept.insert(time, series.valueAt(i));
        }
    }
    return std::move(kept).build();
}

/// The distance covered between the first and the last kept cumulative distance samples,
/// over several series in order; 0 when fewer than two finite values remain.
class CoveredDistance
{
public:
    void add(const training::RealSeries &distances)
    {
        // Non-finite readings are skipped so that one NaN cannot spoil the difference. m_first is
        // set once while m_last moves on: 1000, NaN, 1400, 2100 gives 2100 - 1000 = 1100.
        for (const double value : distances.values()) {
            if (!std::isfinite(value)) {
                continue;
            }
            if (!m_first) {
                m_first = value;
            }
            m_last = value;
        }
    }

    [[nodiscard]] double total() const { return m_first ? m_last - *m_first : 0.0; }

private:
    std::optional<double> m_first;
    double m_last = 0.0;
};

/// A summary value read from each part (lap or sub-session), in order; the getter may be one
/// the part inherits.
template<typename Part, typename Value, typename Owner>
std::vector<Value> collect(std::span<const Part> parts, Value (Owner::*getter)() const)
{
    std::vector<Value> values;
    values.reserve(parts.size());
    for (const auto &part : parts) {
        values.push_back((part.*getter)());
    }
    return values;
}

/// The sample-derived summary of a level, rebuilt from its parts.
struct Summary
{
    std::int64_t hrAverage = 0;
    std::int64_t hrMax = 0;
    double powerAverage = 0.0;
    double powerMax = 0.0;
    double speedAvg = 0.0;
    double speedMax = 0.0;
    double altitudeAverage = 0.0;
    double altitudeMax = 0.0;
    double cadenceAverage = 0.0;
    double cadenceMax = 0.0;
    double totalDistance = 0.0;
};

/// Means include parts whose value is 0; an integer mean is truncated toward zero.
template<typename Part>
Summary summaryOfParts(std::span<const Part> parts)
{
    using training::getAverageForNumberList;
    using training::getMaxForNumberList;
    // Each part counts once whatever its length: laps averaging 120 over ten minutes and 160 over
    // one minute give 140.
    const auto mean = [&](auto getter) { return getAverageForNumberList(collect(parts, getter)); };
    const auto max = [&](auto getter) { return getMaxForNumberList(collect(parts, getter)); };
    Summary summary;
    summary.hrAverage = static_cast<std::int64_t>(mean(&Part::hrAverage));
    summary.hrMax = max(&Part::hrMax);
    summary.powerAverage = mean(&Part::powerAverage);
    summary.powerMax = max(&Part::powerMax);
    summary.speedAvg = mean(&Part::speedAvg);
    summary.speedMax = max(&Part::speedMax);
    summary.altitudeAverage = mean(&Part::altitudeAverage);
    summary.altitudeMax = max(&Part::altitudeMax);
    summary.cadenceAverage = mean(&Part::cadenceAverage);
    summary.cadenceMax = max(&Part::cadenceMax);
    return summary;
}

/// Sub-session and session changes name these fields alike.
template<typename Changes>
void applySummary(Changes &changes, const Summary &summary)
{
    changes.hrAverage = summary.hrAverage;
    changes.hrMax = summary.hrMax;
    changes.powerAverage = summary.powerAverage;
    changes.powerMax = summary.powerMax;
    changes.speedAvg = summary.speedAvg;
    changes.speedMax = summary.speedMax;
    changes.altitudeAverage = summary.altitudeAverage;
    changes.altitudeMax = summary.altitudeMax;
    changes.cadenceAverage = summary.cadenceAverage;
    changes.cadenceMax = summary.cadenceMax;
}

/// Where a trimmed lap or sub-session sits in its kept list, and the span it is given when
/// it is the first or the last.
struct Placement
{
    std::size_t index = 0;
    std::size_t count = 0;
    DateTime firstStart;
    DateTime lastEnd;

    [[nodiscard]] DateTime startOr(const DateTime &own) const
    {
        // The outer time replaces the item's own even where the item began later, so the first
        // item may grow as well as shrink.
        return index == 0 ? firstStart : own;
    }

    [[nodiscard]] DateTime endOr(const DateTime &own) const
    {
        // A sole item has index 0 and count 1, so it is both first and last and takes both outer
        // times.
        return index + 1 == count ? lastEnd : own;
    }
};

Lap trimLap(const Lap &lap,
            const Placement &placement,
            const Range &range,
            const QString &sessionId,
            const QString &subSessionId)
{
    // Starting from a full copy carries over every field that is not assigned below.
    training::LapFields fields = lap.fields();
    fields.hrSamples = cut(lap.hrSamples(), range);
    fields.powerSamples = cut(lap.powerSamples(), range);
    fields.distanceSamples = cut(lap.distanceSamples(), range);
    fields.speedSamples = cut(lap.speedSamples(), range);
    fields.altitudeSamples = cut(lap.altitudeSamples(), range);
    fields.cadenceSamples = cut(lap.cadenceSamples(), range);
    fields.positionSamples = cut(lap.positionSamples(), range);
    // Times are set before the duration, which is worked out from the new pair. A lap from 10:00
    // to 10:10 that is first but not last in a range starting at 10:04 lasts 6 minutes.
    fields.startTime = placement.startOr(lap.startTime());
    fields.endTime = placement.endOr(lap.endTime());
    fields.duration = fields.endTime.difference(fields.startTime);

    using training::getAverageForNumberList;
    using training::getMaxForNumberList;
    // The figures are computed from the cut samples in fields; reading them from lap here would
    // bring back the untrimmed values.
    fields.hrAverage =
        static_cast<std::int64_t>(getAverageForNumberList(fields.hrSamples.values()));
    fields.hrMax = getMaxForNumberList(fields.hrSamples.values());
    fields.powerAverage = getAverageForNumberList(fields.powerSamples.values());
    fields.powerMax = getMaxForNumberList(fields.powerSamples.values());
    fields.speedAvg = getAverageForNumberList(fields.speedSamples.values());
    fields.speedMax = getMaxForNumberList(fields.speedSamples.values());
    fields.altitudeAverage = getAverageForNumberList(fields.altitudeSamples.values());
    fields.altitudeMax = getMaxForNumberList(fields.altitudeSamples.values());
    fields.cadenceAverage = getAverageForNumberList(fields.cadenceSamples.values());
    fields.cadenceMax = getMaxForNumberList(fields.cadenceSamples.values());
    CoveredDistance covered;
    covered.add(fields.distanceSamples);
    fields.totalDistance = covered.total();
    fields.sessionId = sessionId;
    fields.subSessionId = subSessionId;
    return Lap(std::move(fields));
}

TrainingSubSession trimSubSession(const TrainingSubSession &subSession,
                                  const Placement &placement,
                                  const Range &range,
                                  const QString &sessionId)
{
    const DateTime newStart = placement.startOr(subSession.startTime());
    const DateTime newEnd = placement.endOr(subSession.endTime());
    // Laps are chosen in a first pass because Placement needs the final count to tell which lap is
    // last.
    std::vector<const Lap *> keptLaps;
    for (const auto &lap : subSession.laps()) {
        if (range.overlaps(lap.startTime(), lap.endTime())) {
            keptLaps.push_back(&lap);
        }
    }
    std::vector<Lap> laps;
    laps.reserve(keptLaps.size());
    CoveredDistance covered;
    for (std::size_t k = 0; k < keptLaps.size(); ++k) {
        // Laps are fitted to the sub-session's new times, not to the range, as a middle
        // sub-session keeps its own start and end.
        const Placement lapPlacement{k, keptLaps.size(), newStart, newEnd};
        laps.push_back(trimLap(*keptLaps[k], lapPlacement, range, sessionId, subSession.id()));
        // One accumulator runs over all laps, so distance gained between the last sample of one
        // lap and the first of the next is counted: laps reading 0 to 1000 and 1010 to 2000 give
        // 2000, not 1990.
        covered.add(laps.back().distanceSamples());
    }
    const Summary summary = summaryOfParts(std::span<const Lap>(laps));
    training::TrainingSubSessionChanges changes;
    changes.sessionId = sessionId;
    changes.startTime = newStart;
    changes.endTime = newEnd;
    changes.duration = newEnd.difference(newStart);
    applySummary(changes, summary);
    changes.totalDistance = covered.total();
    return subSession.copyWith(std::move(laps), changes);
}

} // namespace

TrainingSession trimTrainingSession(const TrainingSession &session, DateTime start, DateTime end)
{
    if (end < start) {
        std::swap(start, end);
    }
    const Range range{start, end};
    // A session of one sub-session keeps it whatever its times: it is the whole session.
    std::vector<const TrainingSubSession *> kept;
    // A sole sub-session whose laps all lie outside the range comes out with no laps but with the
    // range as its times. Where there are several and none overlaps, the result has no
    // sub-sessions and a distance of 0.
    for (const auto &subSession : session.sessions()) {
        if (session.sessions().size() == 1
            || range.overlaps(subSession.startTime(), subSession.endTime())) {
            kept.push_back(&subSession);
        }
    }
    std::vector<TrainingSubSession> subSessions;
    subSessions.reserve(kept.size());
    CoveredDistance covered;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Placement placement{i, kept.size(), start, end};
        subSessions.push_back(trimSubSession(*kept[i], placement, range, session.id()));
        // Distance is accumulated again over the trimmed laps rather than summed from sub-session
        // totals, so gaps between sub-sessions count too.
        for (const auto &lap : subSessions.back().laps()) {
            covered.add(lap.distanceSamples());
        }
    }
    const Summary summary = summaryOfParts(std::span<const TrainingSubSession>(subSessions));
    training::TrainingSessionChanges changes;
    changes.startTime = start;
    changes.endTime = end;
    changes.duration = end.difference(start);
    applySummary(changes, summary);
    changes.totalDistance = covered.total();
    // The move has to follow summaryOfParts, which reads the same vector through a span.
    changes.sessions = std::move(subSessions);
    return session.copyWith(changes);
}

} // namespace tavrolo::session_trimmer
