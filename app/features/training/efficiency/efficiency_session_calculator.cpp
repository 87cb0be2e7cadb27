#include "features/training/efficiency/efficiency_session_calculator.h"

#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/efficiency/merged_lap_samples.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"
#include "features/training/util/sport_classifier.h"

#include <algorithm>

namespace tavrolo::training {

namespace {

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
    const IntSeries heartRate = mergeLapSamples<std::int64_t>(session, &Lap::hrSamples);
    if (heartRate.isEmpty()) {
        return std::nullopt;
    }
    const RealSeries pace = mergeLapSamples<double>(session, &Lap::paceSamples);
    const RealSeries speed = mergeLapSamples<double>(session, &Lap::speedSamples);
    const RealSeries power = mergeLapSamples<double>(session, &Lap::powerSamples);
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
