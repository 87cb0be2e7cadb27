#include "features/training/details_view/metric_statistics.h"

#include "features/training/model/training_session.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

QString plain(double value, int decimals)
{
    return value > 0.0 ? QString::number(value, 'f', decimals) : QStringLiteral("-");
}

// The lowest positive sample of every lap (the highest with `highest`), or none when no lap
// has one.
template<typename Series>
std::optional<double>
lapExtreme(const TrainingSession &session, const Series &(Lap::*samples)() const, bool highest)
{
    std::optional<double> extreme;
    for (const training::TrainingSubSession &sub : session.sessions()) {
        for (const Lap &lap : sub.laps()) {
            const Series &series = (lap.*samples)();
            for (std::size_t i = 0; i < series.size(); ++i) {
                const auto value = static_cast<double>(series.valueAt(i));
                if (value > 0.0 && std::isfinite(value)
                    && (!extreme || (highest ? value > *extreme : value < *extreme))) {
                    extreme = value;
                }
            }
        }
    }
    return extreme;
}

// The minimum of a metric: 0 without laps, the average when no sample is positive. Samples
// and totals come from different parts of a file and can disagree (records written only
// while moving, a summary over the whole elapsed time); an extreme never lies on the wrong
// side of the average the row shows. For pace the minimum is the slowest pace, the most
// seconds per unit, as the maximum is the fastest.
template<typename Series>
double minimumOf(const TrainingSession &session,
                 const Series &(Lap::*samples)() const,
                 double average,
                 bool slowestPace = false)
{
    if (!hasLaps(session)) {
        return 0.0;
    }
    const double minimum = lapExtreme(session, samples, slowestPace).value_or(average);
    if (!(average > 0.0)) {
        return minimum;
    }
    return slowestPace ? std::max(minimum, average) : std::min(minimum, average);
}

// The stored maximum, never below the average (never slower than it for pace).
double maximumOf(double maximum, double average, bool fastestPace = false)
{
    if (!(maximum > 0.0) || !(average > 0.0)) {
        return maximum;
    }
    return fastestPace ? std::min(maximum, average) : std::max(maximum, average);
}

} // namespace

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
        rows.push_back({QStringLiteral("Pace"),
                        statisticPaceText(minimumOf(s, &Lap::paceSamples, s.paceAverage(), true)),
                        statisticPaceText(maximumOf(s.paceMax(), s.paceAverage(), true)),
                        statisticPaceText(s.paceAverage()),
                        miles ? QStringLiteral("min/mi") : QStringLiteral("min/km")});
    }
    const auto hrAverage = static_cast<double>(s.hrAverage());
    const auto hrMax = static_cast<double>(s.hrMax());
    if (hrAverage > 0.0 || hrMax > 0.0) {
        rows.push_back({QStringLiteral("Heart Rate"),
                        plain(minimumOf(s, &Lap::hrSamples, hrAverage), 0),
                        plain(maximumOf(hrMax, hrAverage), 0),
                        plain(hrAverage, 0),
                        QStringLiteral("bpm")});
    }
    if (s.speedAvg() > 0.0 || s.speedMax() > 0.0) {
        rows.push_back({QStringLiteral("Speed"),
                        speed(minimumOf(s, &Lap::speedSamples, s.speedAvg())),
                        speed(maximumOf(s.speedMax(), s.speedAvg())),
                        speed(s.speedAvg()),
                        miles ? QStringLiteral("mph") : QStringLiteral("km/h")});
    }
    if (s.powerAverage() > 0.0 || s.powerMax() > 0.0) {
        rows.push_back({QStringLiteral("Power"),
                        plain(minimumOf(s, &Lap::powerSamples, s.powerAverage()), 0),
                        plain(maximumOf(s.powerMax(), s.powerAverage()), 0),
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
        rows.push_back({QStringLiteral("Cadence"),
                        plain(minimumOf(s, &Lap::cadenceSamples, s.cadenceAverage()), 0),
                        plain(maximumOf(s.cadenceMax(), s.cadenceAverage()), 0),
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
