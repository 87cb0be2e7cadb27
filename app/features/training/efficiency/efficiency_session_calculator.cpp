#include "features/training/efficiency/efficiency_session_calculator.h"

#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"
#include "features/training/util/sport_classifier.h"

#include <algorithm>

namespace tavrolo::training {

namespace {

/// One series of a lap, as a pointer to its getter.
template<typename V>
using LapSeries = const TimeSeries<V> &(Lap::*)() const;

/// The series of every lap of the session, sub-sessions and laps in order; on a repeated time
/// the first lap's value stays.
template<typename V>
TimeSeries<V> mergeSamples(const TrainingSession &session, LapSeries<V> series)
{
    struct Entry
    {
        std::int64_t micros;
        bool utc;
        std::size_t order;
        V value;
    };

    std::vector<Entry> entries;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            const TimeSeries<V> &samples = (lap.*series)();
            for (std::size_t i = 0; i < samples.size(); ++i) {
                entries.push_back(Entry{samples.micros()[i],
                                        samples.timeAt(i).isUtc(),
                                        entries.size(),
                                        samples.valueAt(i)});
            }
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.micros != b.micros ? a.micros < b.micros : (!a.utc && b.utc);
    });
    typename TimeSeries<V>::Builder builder;
    builder.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool repeated = i > 0 && entries[i].micros == entries[i - 1].micros
                              && entries[i].utc == entries[i - 1].utc;
        if (!repeated) {
            builder.insert(entries[i].micros, entries[i].utc, entries[i].value);
        }
    }
    return std::move(builder).build();
}

/// Pace, or pace from speed when the laps carry none.
RealSeries paceOrSpeedPace(const RealSeries &pace, const RealSeries &speed)
{
    return pace.isEmpty() ? EfficiencyCalculator::buildPaceSamplesFromSpeed(speed) : pace;
}

std::optional<double> decouplingPercent(const IntSeries &heartRate, const RealSeries &values)
{
    const auto result = EfficiencyCalculator::calculateDecoupling(heartRate, values);
    return result ? std::optional(result->decouplingPercent) : std::nullopt;
}

void addPaceValues(EfficiencyMetrics &metrics, const IntSeries &heartRate, const RealSeries &pace)
{
    if (pace.isEmpty()) {
        return;
    }
    metrics.hrPaceFactor = EfficiencyCalculator::calculateHrPaceFactor(heartRate, pace);
    metrics.decoupling = decouplingPercent(heartRate, pace);
    metrics.runningEconomy = metrics.hrPaceFactor;
}

} // namespace

std::optional<EfficiencyMetrics> computeEfficiencyMetricsForSession(const TrainingSession &session)
{
    const IntSeries heartRate = mergeSamples<std::int64_t>(session, &Lap::hrSamples);
    if (heartRate.isEmpty()) {
        return std::nullopt;
    }
    const RealSeries pace = mergeSamples<double>(session, &Lap::paceSamples);
    const RealSeries speed = mergeSamples<double>(session, &Lap::speedSamples);
    const RealSeries power = mergeSamples<double>(session, &Lap::powerSamples);
    const bool running = SportClassifier::isRunningType(session.type());
    const bool cycling = SportClassifier::isCyclingType(session.type());

    EfficiencyMetrics metrics;
    if (running) {
        addPaceValues(metrics, heartRate, paceOrSpeedPace(pace, speed));
    }
    if (cycling && !power.isEmpty()) {
        metrics.hrPowerFactor = EfficiencyCalculator::calculateHrPaceFactor(heartRate, power);
        if (const auto fromPower = decouplingPercent(heartRate, power)) {
            metrics.decoupling = fromPower;
        }
    }
    if (!running && !cycling) {
        if (!power.isEmpty()) {
            metrics.hrPowerFactor = EfficiencyCalculator::calculateHrPaceFactor(heartRate, power);
            metrics.decoupling = decouplingPercent(heartRate, power);
        } else {
            addPaceValues(metrics, heartRate, paceOrSpeedPace(pace, speed));
        }
    }
    if (!metrics.hrPaceFactor && !metrics.hrPowerFactor && !metrics.decoupling) {
        return std::nullopt;
    }
    return metrics;
}

} // namespace tavrolo::training
