/*
 * Finds the samples and positions nearest to a moment in a training session and formats them as
 * marker labels, lap tooltips and lap-end markers. There are two ways to search: the free
 * functions walk all laps for each question, while CurrentTimeMarkerIndex copies the samples once
 * into TimeSortedSamples and then answers by binary search. Both follow the same tie rules, so a
 * change to one needs the same change in the other: values prefer the sample met first, positions
 * the one met last. TimeSortedSamples must be filled with add() and closed with finish() before
 * nearest() is asked.
 */
#include "screens/training/map/session_map_markers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tavrolo::training_map {
namespace {

// Five seconds: a position further than this from the asked time does not count.
constexpr std::int64_t positionReachMicros = 5'000'000;
constexpr std::int64_t microsPerSecond = 1'000'000;

// Times and values are read as parallel lists; values are widened to double so that one visitor
// serves every series type.
template<typename V, typename Fn>
void eachSample(const training::TimeSeries<V> &series, Fn &&visit)
{
    const auto micros = series.micros();
    const auto values = series.values();
    for (std::size_t i = 0; i < micros.size(); ++i)
        visit(micros[i], static_cast<double>(values[i]));
}

template<typename Fn>
void eachLapSample(const training::Lap &lap, MarkerSeries series, Fn &&visit)
{
    switch (series) {
    case MarkerSeries::heartRate:
        return eachSample(lap.hrSamples(), visit);
    case MarkerSeries::power:
        return eachSample(lap.powerSamples(), visit);
    case MarkerSeries::speed:
        return eachSample(lap.speedSamples(), visit);
    case MarkerSeries::pace:
        return eachSample(lap.paceSamples(), visit);
    case MarkerSeries::cadence:
        return eachSample(lap.cadenceSamples(), visit);
    case MarkerSeries::altitude:
        return eachSample(lap.altitudeSamples(), visit);
    case MarkerSeries::distance:
        return eachSample(lap.distanceSamples(), visit);
    }
}

// This walk, sub-session by sub-session and lap by lap, fixes the order in which samples are met,
// and the tie rules of the searches rest on it.
template<typename Fn>
void eachLap(const training::TrainingSession &session, Fn &&visit)
{
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        for (const training::Lap &lap : subSession.laps())
            visit(lap);
    }
}

TimeSortedSamples sortedSeries(const training::TrainingSession &session, MarkerSeries series)
{
    TimeSortedSamples samples;
    eachLap(session, [&](const training::Lap &lap) {
        eachLapSample(
            lap, series, [&](std::int64_t micros, double value) { samples.add(micros, value); });
    });
    // Laps may overlap or come out of time order, so the merged samples are sorted before anyone
    // searches them.
    samples.finish();
    return samples;
}

/// Rounds halves away from zero.
long long rounded(double value)
{
    return std::llround(value);
}

QString twoDigits(long long value)
{
    // Pads to at least two digits without cutting longer numbers: 5 becomes "05", 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<MarkerSeries> markerSeriesOf(IntensitySource source)
{
    switch (source) {
    case IntensitySource::heartRate:
        return MarkerSeries::heartRate;
    case IntensitySource::power:
        return MarkerSeries::power;
    case IntensitySource::speed:
        return MarkerSeries::speed;
    case IntensitySource::pace:
        return MarkerSeries::pace;
    case IntensitySource::cadence:
        return MarkerSeries::cadence;
    case IntensitySource::altitude:
        return MarkerSeries::altitude;
    case IntensitySource::none:
        return std::nullopt;
    }
    return std::nullopt;
}

QString formatMarkerElapsed(common::Microseconds elapsed)
{
    // A time before the start shows as 00:00. Fractions of a second are dropped: 3,725,900,000
    // microseconds give 3725 seconds, shown as 1:02:05.
    const long long seconds = std::max<long long>(0, elapsed.count() / microsPerSecond);
    const long long hours = seconds / 3600;
    const QString minutesAndSeconds = twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
    return hours > 0 ? QString::number(hours) + u':' + minutesAndSeconds : minutesAndSeconds;
}

QString formatMarkerDistance(double meters)
{
    return QString::number(meters / 1000.0, 'f', 2) + QStringLiteral(" km");
}

QString formatMarkerAltitude(double meters)
{
    return QStringLiteral("Alt %1 m").arg(rounded(meters));
}

QString formatMarkerIntensity(IntensitySource source, double value)
{
    switch (source) {
    case IntensitySource::heartRate:
        return QStringLiteral("HR %1 bpm").arg(rounded(value));
    case IntensitySource::power:
        return QStringLiteral("Power %1 W").arg(rounded(value));
    case IntensitySource::speed:
        // The factor 3.6 turns metres per second into kilometres per hour, so 2.5 reads as 9.0
        // km/h.
        return QStringLiteral("Speed %1 km/h").arg(QString::number(value * 3.6, 'f', 1));
    case IntensitySource::pace:
        return QStringLiteral("Pace ") + formatPace(value);
    case IntensitySource::cadence:
        return QStringLiteral("Cad %1 rpm").arg(rounded(value));
    case IntensitySource::altitude:
        return formatMarkerAltitude(value);
    case IntensitySource::none:
        return {};
    }
    return {};
}

QString formatPace(double secondsPerKilometre)
{
    // Rounded as a whole, so that 59.6 s never reads as a 60th second.
    const long long total = rounded(secondsPerKilometre);
    // For 299.6 the total is 300, which gives 5:00/km.
    return QString::number(total / 60) + u':' + twoDigits(total % 60) + QStringLiteral("/km");
}

std::optional<double> nearestSampleInSession(const training::TrainingSession &session,
                                             MarkerSeries series,
                                             const common::DateTime &time)
{
    const std::int64_t target = time.microsecondsSinceEpoch();
    std::optional<double> best;
    std::int64_t bestGap = 0;
    eachLap(session, [&](const training::Lap &lap) {
        eachLapSample(lap, series, [&](std::int64_t micros, double value) {
            const std::int64_t gap = std::abs(micros - target);
            // The strict comparison keeps the first sample met when two are equally near. There is
            // no reach limit, so a session with a single sample answers for any time.
            if (!best || gap < bestGap) {
                best = value;
                bestGap = gap;
            }
        });
    });
    return best;
}

std::optional<maps::GeoPoint> nearestPositionByWalk(const training::TrainingSession &session,
                                                    const common::DateTime &time)
{
    const std::int64_t target = time.microsecondsSinceEpoch();
    std::optional<maps::GeoPoint> best;
    // Starting at the reach makes the test below serve as the limit as well: a gap of exactly five
    // seconds still counts, and one microsecond more does not.
    std::int64_t bestGap = positionReachMicros;
    eachLap(session, [&](const training::Lap &lap) {
        const auto micros = lap.positionSamples().micros();
        const auto values = lap.positionSamples().values();
        for (std::size_t i = 0; i < micros.size(); ++i) {
            const std::int64_t gap = std::abs(micros[i] - target);
            // With "or equal", the last of several equally near positions wins, as it does in
            // CurrentTimeMarkerIndex::position.
            if (gap <= bestGap) {
                best = maps::GeoPoint{values[i].latitude, values[i].longitude};
                bestGap = gap;
            }
        }
    });
    return best;
}

void TimeSortedSamples::add(std::int64_t micros, double value)
{
    // The count before the insertion becomes the entry's order, which nearest() uses to settle
    // ties after sorting.
    m_entries.push_back({micros, m_entries.size(), value});
}

void TimeSortedSamples::finish()
{
    // The sort has to be stable: nearest() takes the ends of a run of equal times as the first and
    // last entries met.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        return a.micros < b.micros;
    });
}

// Only the entries next to the asked time can be nearest, so at most two candidates are compared.
// The result points into m_entries and is null when there are no entries or none lies within
// reach.
const TimeSortedSamples::Entry *TimeSortedSamples::nearest(std::int64_t micros,
                                                           std::optional<std::int64_t> reach,
                                                           bool preferLast) const
{
    const auto byTime = [](const Entry &entry, std::int64_t time) { return entry.micros < time; };
    const auto timeBefore = [](std::int64_t time, const Entry &entry) {
        return time < entry.micros;
    };
    // The first entry at or after the asked time. An exact match therefore lands in `later` with a
    // gap of 0, and `earlier` is strictly before.
    const auto after = std::lower_bound(m_entries.begin(), m_entries.end(), micros, byTime);
    // Equal times sit together in the order they were met: the run's first or last entry.
    const Entry *earlier = nullptr;
    if (after != m_entries.begin()) {
        const std::int64_t time = std::prev(after)->micros;
        // The entry just before `after` ends its run of equal times; the lower bound finds the
        // start of that run.
        earlier = preferLast ? &*std::prev(after)
                             : &*std::lower_bound(m_entries.begin(), after, time, byTime);
    }
    const Entry *later = nullptr;
    if (after != m_entries.end()) {
        later =
            preferLast
                ? &*std::prev(std::upper_bound(after, m_entries.end(), after->micros, timeBefore))
                : &*after;
    }
    const Entry *best = nullptr;
    std::int64_t bestGap = 0;
    for (const Entry *candidate : {earlier, later}) {
        if (!candidate)
            continue;
        const std::int64_t gap = std::abs(candidate->micros - micros);
        if (reach && gap > *reach)
            continue;
        // Equal gaps are settled by the order of adding, not by time. For entries at 10 and 20 and
        // an asked time of 15, both gaps are 5; if the entry at 20 was added first, it wins unless
        // preferLast is set.
        const bool wins =
            !best || gap < bestGap
            || (gap == bestGap
                && (preferLast ? candidate->order > best->order : candidate->order < best->order));
        if (wins) {
            best = candidate;
            bestGap = gap;
        }
    }
    return best;
}

CurrentTimeMarkerIndex::CurrentTimeMarkerIndex(const training::TrainingSession &session,
                                               IntensitySource source)
    : m_start(session.startTime())
    , m_source(source)
    , m_distance(sortedSeries(session, MarkerSeries::distance))
    , m_altitude(sortedSeries(session, MarkerSeries::altitude))
{
    eachLap(session, [&](const training::Lap &lap) {
        const auto micros = lap.positionSamples().micros();
        const auto values = lap.positionSamples().values();
        for (std::size_t i = 0; i < micros.size(); ++i) {
            // The stored value is not a measurement but the index of the position in m_positions,
            // taken before the position is appended. position() casts it back.
            m_positionTimes.add(micros[i], static_cast<double>(m_positions.size()));
            m_positions.push_back({values[i].latitude, values[i].longitude});
        }
    });
    m_positionTimes.finish();
    // With altitude as the source m_intensity stays empty, as label() already shows the altitude
    // and would otherwise repeat it. The source `none` has no series and leaves it empty too.
    if (source != IntensitySource::altitude) {
        if (const auto series = markerSeriesOf(source))
            m_intensity = sortedSeries(session, *series);
    }
}

std::optional<maps::GeoPoint> CurrentTimeMarkerIndex::position(const common::DateTime &time) const
{
    const auto *entry =
        m_positionTimes.nearest(time.microsecondsSinceEpoch(), positionReachMicros, true);
    if (!entry)
        return std::nullopt;
    return m_positions[static_cast<std::size_t>(entry->value)];
}

std::optional<double> CurrentTimeMarkerIndex::nearestValue(const TimeSortedSamples &samples,
                                                           const common::DateTime &time) const
{
    const auto *entry = samples.nearest(time.microsecondsSinceEpoch(), std::nullopt, false);
    // A nearest sample that is not finite gives no value; the search does not go on to the next
    // finite one.
    if (!entry || !std::isfinite(entry->value))
        return std::nullopt;
    return entry->value;
}

// The elapsed time is always there, and each other part only when its series has a usable value,
// as in "12:05  |  3.20 km  |  Alt 140 m  |  HR 150 bpm".
QString CurrentTimeMarkerIndex::label(const common::DateTime &time) const
{
    QStringList parts{formatMarkerElapsed(
        common::Microseconds(time.microsecondsSinceEpoch() - m_start.microsecondsSinceEpoch()))};
    if (const auto distance = nearestValue(m_distance, time))
        parts << formatMarkerDistance(*distance);
    if (const auto altitude = nearestValue(m_altitude, time))
        parts << formatMarkerAltitude(*altitude);
    if (const auto intensity = nearestValue(m_intensity, time))
        parts << formatMarkerIntensity(m_source, *intensity);
    return parts.join(QStringLiteral("  |  "));
}

QString buildCurrentTimeMarkerLabel(const common::DateTime &time,
                                    IntensitySource source,
                                    const training::TrainingSession &session)
{
    // Collects and sorts the series anew for one label. For many times in the same session, keep
    // one CurrentTimeMarkerIndex and ask it repeatedly.
    return CurrentTimeMarkerIndex(session, source).label(time);
}

QString lapTooltipText(int lapNumber, const training::Lap &lap)
{
    const long long seconds = std::max<long long>(0, lap.duration().count() / microsPerSecond);
    const double pace = lap.paceAverage();
    const double hr = static_cast<double>(lap.hrAverage());
    const double meters = lap.totalDistance();
    const QString na = QStringLiteral("N/A");
    return QStringList{
        QStringLiteral("Lap %1").arg(lapNumber),
        QStringLiteral("Time: %1:%2").arg(seconds / 60).arg(twoDigits(seconds % 60)),
        QStringLiteral("Pace: ") + (std::isfinite(pace) && pace > 0 ? formatPace(pace) : na),
        QStringLiteral("HR: ") + (hr >= 1 ? QStringLiteral("%1 bpm").arg(lap.hrAverage()) : na),
        QStringLiteral("Distance: ")
            + (std::isfinite(meters) && meters > 0 ? formatMarkerDistance(meters) : na),
    }
        .join(u'\n');
}

std::vector<LapChangeMarker> lapChangeMarkers(const training::TrainingSession &session)
{
    std::vector<const training::Lap *> laps;
    eachLap(session, [&](const training::Lap &lap) { laps.push_back(&lap); });
    std::vector<LapChangeMarker> markers;
    // The last lap gets no marker, so three laps give at most markers 1 and 2. Writing i + 1 <
    // size also avoids an unsigned wrap when there are no laps.
    for (std::size_t i = 0; i + 1 < laps.size(); ++i) {
        const auto micros = laps[i]->positionSamples().micros();
        // A lap without positions is skipped but still counts, so the later markers keep their
        // true lap numbers.
        if (micros.empty())
            continue;
        // The latest time; of equal times the last sample, as a stable sort would leave it.
        std::size_t latest = 0;
        // Scans all the times instead of taking the last entry, so the samples need not be in time
        // order.
        for (std::size_t j = 1; j < micros.size(); ++j) {
            if (micros[j] >= micros[latest])
                latest = j;
        }
        const training::Coordinate &at = laps[i]->positionSamples().values()[latest];
        const int number = static_cast<int>(i) + 1;
        markers.push_back({number, {at.latitude, at.longitude}, lapTooltipText(number, *laps[i])});
    }
    return markers;
}

} // namespace tavrolo::training_map
