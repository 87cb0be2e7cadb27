#include "screens/training/details_view/metric_statistics.h"

#include "features/training/model/number_list.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_units.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace tavrolo::training_details_view {

bool hasLaps(const training::TrainingSession &session)
{
    for (const training::TrainingSubSession &sub : session.sessions()) {
        if (!sub.laps().empty()) {
            return true;
        }
    }
    return false;
}

namespace {

using training::Lap;
using training::TrainingSession;

// Below this speed a sample is standing still, not moving slowly: 0.5 m/s (1.8 km/h, a pace
// of 33:20 min/km) is slower than any walk, so a walk still counts.
constexpr double kMovingSpeed = 0.5;
constexpr double kSlowestMovingPace = 1000.0 / kMovingSpeed;

QString plain(double value, int decimals)
{
    return value > 0.0 ? QString::number(value, 'f', decimals) : QStringLiteral("-");
}

// Which extreme a row looks for and what counts as a value. For pace the minimum is the
// slowest pace, the most seconds per unit, as the maximum is the fastest.
enum class Kind { Plain, Speed, Pace };

bool counts(double value, Kind kind)
{
    if (!(value > 0.0) || !std::isfinite(value)) {
        return false;
    }
    switch (kind) {
    case Kind::Speed:
        return value >= kMovingSpeed;
    case Kind::Pace:
        return value <= kSlowestMovingPace;
    case Kind::Plain:
        break;
    }
    return true;
}

// Which way is "more": for pace, fewer seconds.
bool beyond(double value, double than, bool highest, Kind kind)
{
    const bool higher = kind == Kind::Pace ? value < than : value > than;
    return highest ? higher : !higher && value != than;
}

// One figure of every lap (its samples, or a lap value) that counts, the extreme of them.
template<typename Values>
std::optional<double>
extremeOf(const TrainingSession &session, Values valuesOf, bool highest, Kind kind)
{
    std::optional<double> extreme;
    for (const training::TrainingSubSession &sub : session.sessions()) {
        for (const Lap &lap : sub.laps()) {
            for (const double value : valuesOf(lap)) {
                if (counts(value, kind) && (!extreme || beyond(value, *extreme, highest, kind))) {
                    extreme = value;
                }
            }
        }
    }
    return extreme;
}

// What a row reads of each lap: its samples, and the lap's own average and maximum for a
// session whose records hold none (a pool swim's figures are in its laps).
struct LapMetric
{
    std::function<std::vector<double>(const Lap &)> samples;
    std::function<double(const Lap &)> average;
    std::function<double(const Lap &)> maximum;
    Kind kind = Kind::Plain;
};

// `samples` is a lap's series accessor, also one the lap inherits.
template<typename Samples>
std::function<std::vector<double>(const Lap &)> samplesOf(Samples samples)
{
    return [samples](const Lap &lap) {
        const auto values = (lap.*samples)().values();
        return std::vector<double>(values.begin(), values.end());
    };
}

std::vector<double> one(double value)
{
    return {value};
}

// The lowest moving sample (the slowest pace), else the lowest lap average; the average when
// there is neither, 0 without laps. Samples and totals come from different parts of a file and
// can disagree (records written only while moving, a summary over the whole elapsed time); an
// extreme never lies on the wrong side of the average the row shows.
double minimumOf(const TrainingSession &session, const LapMetric &metric, double average)
{
    if (!hasLaps(session)) {
        return 0.0;
    }
    auto minimum = extremeOf(session, metric.samples, false, metric.kind);
    if (!minimum) {
        minimum = extremeOf(
            session, [&](const Lap &lap) { return one(metric.average(lap)); }, false, metric.kind);
    }
    const double value = minimum.value_or(average);
    if (!(average > 0.0)) {
        return value;
    }
    return metric.kind == Kind::Pace ? std::max(value, average) : std::min(value, average);
}

// The stored maximum, else the highest of the laps' samples or maxima (or averages, where a
// lap has no maximum); never below the average (never slower than it for pace).
double
maximumOf(const TrainingSession &session, const LapMetric &metric, double maximum, double average)
{
    if (!(maximum > 0.0)) {
        auto highest = extremeOf(session, metric.samples, true, metric.kind);
        if (!highest) {
            highest = extremeOf(
                session,
                [&](const Lap &lap) {
                    const double own = metric.maximum(lap);
                    return one(own > 0.0 ? own : metric.average(lap));
                },
                true,
                metric.kind);
        }
        maximum = highest.value_or(0.0);
    }
    if (!(maximum > 0.0) || !(average > 0.0)) {
        return maximum;
    }
    return metric.kind == Kind::Pace ? std::min(maximum, average) : std::max(maximum, average);
}

LapMetric paceMetric()
{
    return {samplesOf(&Lap::paceSamples),
            [](const Lap &lap) { return training::calculatePaceFromSpeed(lap.speedAvg()); },
            [](const Lap &lap) { return training::calculatePaceFromSpeed(lap.speedMax()); },
            Kind::Pace};
}

LapMetric speedMetric()
{
    return {samplesOf(&Lap::speedSamples),
            [](const Lap &lap) { return lap.speedAvg(); },
            [](const Lap &lap) { return lap.speedMax(); },
            Kind::Speed};
}

LapMetric heartRateMetric()
{
    return {samplesOf(&Lap::hrSamples),
            [](const Lap &lap) { return static_cast<double>(lap.hrAverage()); },
            [](const Lap &lap) { return static_cast<double>(lap.hrMax()); },
            Kind::Plain};
}

LapMetric cadenceMetric()
{
    return {samplesOf(&Lap::cadenceSamples),
            [](const Lap &lap) { return lap.cadenceAverage(); },
            [](const Lap &lap) { return lap.cadenceMax(); },
            Kind::Plain};
}

LapMetric powerMetric()
{
    return {samplesOf(&Lap::powerSamples),
            [](const Lap &lap) { return lap.powerAverage(); },
            [](const Lap &lap) { return lap.powerMax(); },
            Kind::Plain};
}

// A device that records nothing for this long was paused (or left standing), not slow.
constexpr std::int64_t kPausedGapMicros = 10LL * 60 * 1'000'000;

// Joins the series' instants into `times`, kept in order and without repeats. The series of a
// recording share most of their instants and each comes in time order: a union per series
// costs a pass over both, where sorting every instant of a 12-hour run held the window for
// tens of milliseconds.
template<typename Series>
void joinTimes(std::vector<std::int64_t> &times, const Series &series)
{
    const auto micros = series.micros();
    std::vector<std::int64_t> added(micros.begin(), micros.end());
    if (!std::is_sorted(added.begin(), added.end()))
        std::sort(added.begin(), added.end());
    added.erase(std::unique(added.begin(), added.end()), added.end());
    std::vector<std::int64_t> joined;
    joined.reserve(std::max(times.size(), added.size()));
    std::set_union(
        times.begin(), times.end(), added.begin(), added.end(), std::back_inserter(joined));
    times = std::move(joined);
}

} // namespace

std::chrono::seconds movingDuration(const TrainingSession &session)
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::microseconds(
        session.endTime().microsecondsSinceEpoch() - session.startTime().microsecondsSinceEpoch()));
    std::vector<std::int64_t> times;
    for (const training::TrainingSubSession &sub : session.sessions()) {
        for (const Lap &lap : sub.laps()) {
            joinTimes(times, lap.hrSamples());
            joinTimes(times, lap.speedSamples());
            joinTimes(times, lap.distanceSamples());
            joinTimes(times, lap.positionSamples());
            joinTimes(times, lap.powerSamples());
            joinTimes(times, lap.cadenceSamples());
            joinTimes(times, lap.altitudeSamples());
        }
    }
    std::int64_t recorded = 0;
    bool paused = false;
    for (std::size_t i = 1; i < times.size(); ++i) {
        const std::int64_t gap = times[i] - times[i - 1];
        if (gap > kPausedGapMicros) {
            paused = true;
        } else {
            recorded += gap;
        }
    }
    if (!paused) {
        return elapsed;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::microseconds(recorded));
}

QString statisticPaceText(double secondsPerUnit)
{
    if (!(secondsPerUnit > 0.0)) {
        return QStringLiteral("-");
    }
    // Round the whole value first so 359.6 s reads "6:00", never "5:60".
    const auto total = static_cast<long long>(std::llround(secondsPerUnit));
    const long long minutes = total / 60;
    const long long seconds = total % 60;
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

std::vector<StatisticRow> metricStatisticRows(const TrainingSession &s, bool miles)
{
    const double speedFactor = miles ? 2.23694 : 3.6;
    const auto speed = [speedFactor](double metersPerSecond) {
        return plain(metersPerSecond * speedFactor, 1);
    };
    std::vector<StatisticRow> rows;
    if (s.paceAverage() > 0.0 || s.paceMax() > 0.0) {
        const LapMetric pace = paceMetric();
        // The maximum is the best pace, the fewest seconds: the pace of the top speed the Speed
        // row shows, so the two rows cannot disagree. The session's own best pace (of its pace
        // samples, or none) stands in only through the laps, without a top speed.
        const double paceMax = training::calculatePaceFromSpeed(s.speedMax());
        const auto paceText = [miles](double secondsPerKilometre) -> QString {
            return statisticPaceText(miles ? training::paceToPerMile(secondsPerKilometre)
                                           : secondsPerKilometre);
        };
        rows.push_back({QStringLiteral("Pace"),
                        paceText(minimumOf(s, pace, s.paceAverage())),
                        paceText(maximumOf(s, pace, paceMax, s.paceAverage())),
                        paceText(s.paceAverage()),
                        miles ? QStringLiteral("min/mi") : QStringLiteral("min/km")});
    }
    const auto hrAverage = static_cast<double>(s.hrAverage());
    const auto hrMax = static_cast<double>(s.hrMax());
    if (hrAverage > 0.0 || hrMax > 0.0) {
        const LapMetric heartRate = heartRateMetric();
        rows.push_back({QStringLiteral("Heart Rate"),
                        plain(minimumOf(s, heartRate, hrAverage), 0),
                        plain(maximumOf(s, heartRate, hrMax, hrAverage), 0),
                        plain(hrAverage, 0),
                        QStringLiteral("bpm")});
    }
    if (s.speedAvg() > 0.0 || s.speedMax() > 0.0) {
        const LapMetric speedOfLaps = speedMetric();
        rows.push_back({QStringLiteral("Speed"),
                        speed(minimumOf(s, speedOfLaps, s.speedAvg())),
                        speed(maximumOf(s, speedOfLaps, s.speedMax(), s.speedAvg())),
                        speed(s.speedAvg()),
                        miles ? QStringLiteral("mph") : QStringLiteral("km/h")});
    }
    if (s.powerAverage() > 0.0 || s.powerMax() > 0.0) {
        const LapMetric power = powerMetric();
        rows.push_back({QStringLiteral("Power"),
                        plain(minimumOf(s, power, s.powerAverage()), 0),
                        plain(maximumOf(s, power, s.powerMax(), s.powerAverage()), 0),
                        plain(s.powerAverage(), 0),
                        QStringLiteral("W")});
        if (s.normalizedPower().value_or(0.0) > 0.0) {
            rows.push_back({QStringLiteral("Norm. Power"),
                            QStringLiteral("-"),
                            QStringLiteral("-"),
                            plain(*s.normalizedPower(), 0),
                            QStringLiteral("W")});
        }
    }
    if (s.cadenceAverage() > 0.0 || s.cadenceMax() > 0.0) {
        const LapMetric cadence = cadenceMetric();
        rows.push_back({QStringLiteral("Cadence"),
                        plain(minimumOf(s, cadence, s.cadenceAverage()), 0),
                        plain(maximumOf(s, cadence, s.cadenceMax(), s.cadenceAverage()), 0),
                        plain(s.cadenceAverage(), 0),
                        QStringLiteral("rpm")});
    }
    // Altitudes below the sea are measured values too: "-" stands only for none.
    const auto altitude = [](double meters) {
        return meters != 0.0 && std::isfinite(meters) ? QString::number(meters, 'f', 0)
                                                      : QStringLiteral("-");
    };
    if (s.altitudeAverage() != 0.0 || s.altitudeMax() != 0.0 || s.altitudeMin() != 0.0) {
        rows.push_back({QStringLiteral("Altitude"),
                        altitude(s.altitudeMin()),
                        altitude(s.altitudeMax()),
                        altitude(s.altitudeAverage()),
                        QStringLiteral("m")});
    }
    return rows;
}

} // namespace tavrolo::training_details_view
