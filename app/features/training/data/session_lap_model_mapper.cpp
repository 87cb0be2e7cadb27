/*
 * Turns one stored lap row and the session's samples into a lap model. The samples are first cut
 * to the lap in UTC, pace is computed from the cut speeds, and missing summaries and zone times
 * are derived from these series. The series are shifted to local time only at the end, because the
 * cut compares them with the row's UTC start and end. A per-thread tally gathers the warnings
 * about laps that lost their samples, so that mapping a whole session can report them in one line.
 */
#include "features/training/data/session_lap_model_mapper.h"

#include "features/training/data/entity/summary_columns.h"
#include "features/training/data/read_values.h"
#include "features/training/model/number_list.h"
#include "features/training/model/training_units.h"
#include "features/training/zones/zone_series.h"
#include "logging/log_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrolo::training {

NullValueError::NullValueError(const QString &column)
    : std::runtime_error("Null check operator used on a null value: " + column.toStdString())
{}

common::DateTime toLocalSessionTime(const common::DateTime &time, std::int64_t offsetSeconds)
{
    // The offset is in seconds and the instant in microseconds: 7200 adds 7,200,000,000. A UTC
    // time stays marked as UTC although its clock now reads local time, so calling toUtc on the
    // result does not undo the shift.
    return common::DateTime::fromMicrosecondsSinceEpoch(
        time.microsecondsSinceEpoch() + offsetSeconds * 1'000'000, time.isUtc());
}

namespace {

// Widens integer and real series alike to double, the one element type the number list helpers are
// given here.
template<typename V>
std::vector<double> valuesOf(const TimeSeries<V> &series)
{
    std::vector<double> values;
    values.reserve(series.size());
    for (const V &value : series.values()) {
        values.push_back(static_cast<double>(value));
    }
    return values;
}

// Plain sum / count and maximum over all values (NaN takes part), as lap values are derived.
struct PlainStats
{
    double average = 0.0;
    double maximum = 0.0;
};

PlainStats plainStats(const RealSeries &series)
{
    PlainStats stats;
    double sum = 0.0;
    bool first = true;
    for (const double value : series.values()) {
        sum += value;
        // The first value is taken whatever it is, so a series of negative numbers does not end up
        // with the initial 0.0 as its maximum. For 1, NaN, 3 the maximum is 3, since no comparison
        // with NaN is true, while the average becomes NaN.
        if (first || value > stats.maximum) {
            stats.maximum = value;
        }
        first = false;
    }
    // An empty series would divide zero by zero and give NaN, so callers check isEmpty first.
    stats.average = sum / static_cast<double>(series.size());
    return stats;
}

// Each pace keeps the time of its speed sample, so the result is still in UTC and can go through
// the zone lookup and the local shift like the other series.
RealSeries paceSeriesFromSpeed(const RealSeries &speed)
{
    RealSeries::Builder builder;
    builder.reserve(speed.size());
    for (std::size_t i = 0; i < speed.size(); ++i) {
        builder.insert(speed.timeAt(i), calculatePaceFromSpeed(speed.valueAt(i)));
    }
    return std::move(builder).build();
}

RealSeries scaled(const RealSeries &series, double (*convert)(double))
{
    if (series.isEmpty()) {
        return series;
    }
    RealSeries::Builder builder;
    builder.reserve(series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        builder.insert(series.timeAt(i), convert(series.valueAt(i)));
    }
    return std::move(builder).build();
}

// Durations are matched to zones by position, and a zone without a duration gets zero. Five zones
// with three durations give five entries, the last two at 0; without zones the map is empty.
template<typename Zone>
ZoneMap<common::Microseconds> zoneTimes(std::span<const Zone> zones,
                                        const std::vector<common::Microseconds> &durations)
{
    std::vector<ZoneMap<common::Microseconds>::Entry> entries;
    entries.reserve(zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        entries.emplace_back(zones[i].name,
                             i < durations.size() ? durations[i] : common::Microseconds{0});
    }
    return ZoneMap<common::Microseconds>(std::move(entries));
}

// Gives the earliest key over all the series, or the latest when wantMax is set. If every series
// is empty there is no result, which utcTimeText then prints as "null".
std::optional<common::DateTime> minTime(std::initializer_list<std::span<const std::int64_t>> all,
                                        bool wantMax)
{
    // An optional marks "nothing seen yet", because any number, including 0 and negatives, is a
    // possible time.
    std::optional<std::int64_t> found;
    for (const auto micros : all) {
        for (const std::int64_t value : micros) {
            if (!found || (wantMax ? value > *found : value < *found)) {
                found = value;
            }
        }
    }
    if (!found) {
        return std::nullopt;
    }
    return common::DateTime::fromMicrosecondsSinceEpoch(*found, true);
}

QString utcTimeText(const std::optional<common::DateTime> &time)
{
    return time ? time->toUtc().toIso8601String() : QStringLiteral("null");
}

void warnWhenFilteredOut(const database::SessionLap &row,
                         const common::DateTime &startUtc,
                         const common::DateTime &endUtc,
                         const TrainingSamplesData &all,
                         const TrainingSamplesData &cut)
{
    const auto &a = all.fields();
    // Stays quiet when positions survived the cut, and when the session had no positions, heart
    // rate or distance to lose in the first place.
    if (!cut.positionSamples().isEmpty()
        || (a.positionSamples.isEmpty() && a.hrSamples.isEmpty() && a.distanceSamples.isEmpty())) {
        return;
    }
    // Used twice below, for the earliest and the latest time. The spans only point into the uncut
    // samples, which outlive this call.
    const auto spans = {
        a.positionSamples.micros(), a.hrSamples.micros(), a.distanceSamples.micros()};
    const QString detail =
        QStringLiteral("lapId=") + row.id + QStringLiteral(", sessionId=") + row.sessionId
        + QStringLiteral(", lapStartUtc=") + utcTimeText(startUtc) + QStringLiteral(", lapEndUtc=")
        + utcTimeText(endUtc) + QStringLiteral(", samplesMinUtc=")
        + utcTimeText(minTime(spans, false)) + QStringLiteral(", samplesMaxUtc=")
        + utcTimeText(minTime(spans, true)) + QStringLiteral(", counts(before): pos=")
        + QString::number(a.positionSamples.size()) + QStringLiteral(", hr=")
        + QString::number(a.hrSamples.size()) + QStringLiteral(", dist=")
        + QString::number(a.distanceSamples.size()) + QStringLiteral(" counts(after): pos=")
        + QString::number(cut.positionSamples().size()) + QStringLiteral(", hr=")
        + QString::number(cut.hrSamples().size()) + QStringLiteral(", dist=")
        + QString::number(cut.distanceSamples().size());
    // count returns true when an open tally took the lap; the line is logged at once only when
    // there is none.
    if (!FilteredLapWarnings::count(detail))
        logging::getLogger().warning(
            QStringLiteral("[fromEntityLap] Samples filtered out by time range. ") + detail);
}

// The outermost tally living on this thread, or null. It is not owned, and as each thread has its
// own pointer, counting needs no lock.
thread_local FilteredLapWarnings *openTally = nullptr;

/// The row's own values, null giving the defaults; times moved to local.
LapFields lapFieldsOf(const database::SessionLap &row, std::int64_t offsetSeconds)
{
    LapFields lap;
    lap.id = row.id;
    lap.subSessionId = row.subSessionId;
    lap.sessionId = row.sessionId;
    // Both times are dereferenced unchecked here; mapLapFromEntity has thrown already if one is
    // missing.
    lap.startTime = toLocalSessionTime(*row.startTime, offsetSeconds);
    lap.endTime = toLocalSessionTime(*row.endTime, offsetSeconds);
    lap.duration = std::chrono::seconds(row.durationSeconds.value_or(0));
    lap.type = row.type.value_or(QString()).toLower();
    readSummaryColumns(row, lap);
    return lap;
}

/// Missing summaries from the lap's metric samples: the speed maximum, cadence, power, heart
/// rate and pace (the speed average and altitude are always the row's).
void deriveLapValues(const database::SessionLap &row,
                     const TrainingSamplesDataFields &s,
                     const RealSeries &pace,
                     LapFields &lap)
{
    // Older imports stored laps without heart rate when their lap message had none; the
    // samples cut to the lap give it, as they give the sub-session's.
    if (isMissing(row.hrAverage) && !s.hrSamples.isEmpty()) {
        const std::vector<double> values = valuesOf(s.hrSamples);
        // The average alone decides for the pair: when it is missing, a stored maximum is replaced
        // as well. Fractions are cut off, not rounded, so 150.8 becomes 150.
        lap.hrAverage = static_cast<std::int64_t>(std::trunc(getAverageForNumberList(values)));
        lap.hrMax = static_cast<std::int64_t>(std::trunc(getMaxForNumberList(values)));
    }
    if (isMissing(row.speedMax) && !s.speedSamples.isEmpty()) {
        // Has its own condition, as no speed average is derived here. It must run before bestPace
        // below, which reads lap.speedMax.
        lap.speedMax = plainStats(s.speedSamples).maximum;
    }
    if (isMissing(row.cadenceAverage) && !s.cadenceSamples.isEmpty()) {
        // As with heart rate, a missing average replaces both values, so average and maximum come
        // from the same samples.
        const PlainStats stats = plainStats(s.cadenceSamples);
        lap.cadenceAverage = stats.average;
        lap.cadenceMax = stats.maximum;
    }
    if (isMissing(row.powerAverage) && !s.powerSamples.isEmpty()) {
        const PlainStats stats = plainStats(s.powerSamples);
        lap.powerAverage = stats.average;
        lap.powerMax = stats.maximum;
    }
    if (isMissing(row.paceAverage) && !pace.isEmpty()) {
        const double average = getAverageForNumberList(valuesOf(pace));
        // An infinite average is stored as 0.0, so that no infinity reaches the model as the lap's
        // average pace.
        lap.paceAverage = std::isinf(average) ? 0.0 : average;
    }
    // The best pace of the lap, as the session's: the pace of its top speed.
    lap.paceMax = bestPace(lap.speedMax, valuesOf(pace));
    lap.paceMin = 0.0;
}

// The pace series must be in the unit of the zone bounds, so it can be a per-mile copy and not the
// series the lap keeps.
void setZoneTimes(const ReadSettings &settings,
                  const IntSeries &hr,
                  const RealSeries &pace,
                  LapFields &lap)
{
    const auto hrZones = settings.heartRateZones;
    const auto paceZones = settings.paceZones;
    const std::vector<common::Microseconds> hrTimes = zones::heartRateZoneTimes(hr, hrZones);
    const std::vector<common::Microseconds> paceTimes = zones::paceZoneTimes(pace, paceZones);
    lap.hrDurationInZones = zoneTimes(hrZones, hrTimes);
    lap.paceDurationInZones = zoneTimes(paceZones, paceTimes);
}

// Takes the metric pace, not the one scaled for the zones. All series move by the same offset as
// the lap's start and end, so they stay aligned with them.
void setLocalSeries(const TrainingSamplesDataFields &s,
                    const RealSeries &pace,
                    std::int64_t offset,
                    LapFields &lap)
{
    lap.hrSamples = convertSamplesToLocalTime(s.hrSamples, offset);
    lap.altitudeSamples = convertSamplesToLocalTime(s.altitudeSamples, offset);
    lap.positionSamples = convertSamplesToLocalTime(s.positionSamples, offset);
    lap.distanceSamples = convertSamplesToLocalTime(s.distanceSamples, offset);
    lap.speedSamples = convertSamplesToLocalTime(s.speedSamples, offset);
    lap.stepSamples = convertSamplesToLocalTime(s.stepSamples, offset);
    lap.activeEnergySamples = convertSamplesToLocalTime(s.activeEnergySamples, offset);
    lap.cadenceSamples = convertSamplesToLocalTime(s.cadenceSamples, offset);
    lap.powerSamples = convertSamplesToLocalTime(s.powerSamples, offset);
    lap.paceSamples = convertSamplesToLocalTime(pace, offset);
}

} // namespace

FilteredLapWarnings::FilteredLapWarnings()
    : m_outermost(openTally == nullptr)
{
    // A nested tally finds the pointer already set and stays passive; its laps count towards the
    // outer one. Creation and destruction have to happen on the same thread, as the pointer
    // belongs to the thread.
    if (m_outermost)
        openTally = this;
}

FilteredLapWarnings::~FilteredLapWarnings()
{
    if (!m_outermost)
        return;
    // Cleared before anything else, so that no later lap on this thread is counted into a
    // destroyed object.
    openTally = nullptr;
    if (m_laps > 0)
        logging::getLogger().warning(
            QStringLiteral("[fromEntityLap] Samples filtered out by time range in %1 laps; first: ")
                .arg(m_laps)
            + m_first);
}

bool FilteredLapWarnings::count(const QString &detail)
{
    if (!openTally)
        return false;
    // Only the first lap's detail is kept. Three such laps give one line with the count 3 and the
    // first lap's text.
    if (openTally->m_laps++ == 0)
        openTally->m_first = detail;
    return true;
}

MappedLap mapLapFromEntity(const database::SessionLap &row,
                           const ReadSettings &settings,
                           const std::optional<TrainingSamplesData> &samples,
                           std::int64_t offsetSeconds)
{
    if (!row.startTime) {
        throw NullValueError(QStringLiteral("start_time"));
    }
    if (!row.endTime) {
        throw NullValueError(QStringLiteral("end_time"));
    }
    const common::DateTime startUtc = row.startTime->toUtc();
    const common::DateTime endUtc = row.endTime->toUtc();
    // Stays empty when there are no samples; the lap is then built from the row alone, with empty
    // series.
    TrainingSamplesData cut;
    if (samples && !samples->isEmpty()) {
        cut = samples->filterByTimeRange(startUtc, endUtc);
        warnWhenFilteredOut(row, startUtc, endUtc, *samples, cut);
    }
    // Refers into cut, which therefore has to stay unchanged until the return.
    const TrainingSamplesDataFields &s = cut.fields();

    // The stored values go in first, as deriveLapValues overwrites only some of them.
    LapFields lap = lapFieldsOf(row, offsetSeconds);
    const RealSeries pace = paceSeriesFromSpeed(s.speedSamples);
    deriveLapValues(row, s, pace, lap);
    // The lap keeps metric values; only the zone lookup reads paces in the zones' unit.
    setZoneTimes(settings,
                 s.hrSamples,
                 settings.paceZonesPerMile ? scaled(pace, &paceToPerMile) : pace,
                 lap);
    setLocalSeries(s, pace, offsetSeconds, lap);
    // The speeds returned beside the lap are the cut ones before the local shift, so their keys
    // are UTC while those inside the lap are local.
    return MappedLap{Lap(std::move(lap)), s.speedSamples};
}

Lap fromEntityLap(const database::SessionLap &row,
                  const ReadSettings &settings,
                  const std::optional<TrainingSamplesData> &samples,
                  std::int64_t offsetSeconds)
{
    return mapLapFromEntity(row, settings, samples, offsetSeconds).lap;
}

} // namespace tavrolo::training
