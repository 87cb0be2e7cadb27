/*
 * Lap samples become session-wide series through mergeLapSamples, and heart rate is then paired
 * with pace, speed or power for EfficiencyCalculator. The sport picks the pairing, and both
 * helpers lead to the same summarizeRatios call. Everything works on local values and the session
 * is only read, so no state survives between calls.
 */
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

/// The factor and the decoupling of heart rate and one value series, from one set of ratio
/// samples.
struct RatioValues
{
    std::optional<double> factor;
    std::optional<double> decouplingPercent;
};

RatioValues
ratioValues(const IntSeries &heartRate, const RealSeries &values, bool paceFromSpeed = false)
{
    const auto summary = EfficiencyCalculator::summarizeRatios(heartRate, values, paceFromSpeed);
    return {summary.averageRatio,
            summary.decoupling ? std::optional(summary.decoupling->decouplingPercent)
                               : std::nullopt};
}

/// From pace, or from pace worked out of speed when the laps carry none.
void addPaceValues(EfficiencyMetrics &metrics,
                   const IntSeries &heartRate,
                   const RealSeries &pace,
                   const RealSeries &speed)
{
    // Speed counts only when the merged pace series is completely empty; a single pace sample in
    // one lap is enough to leave speed out for the whole session.
    const bool fromSpeed = pace.isEmpty();
    const RealSeries &values = fromSpeed ? speed : pace;
    if (values.isEmpty()) {
        return;
    }
    const RatioValues ratios = ratioValues(heartRate, values, fromSpeed);
    metrics.hrPaceFactor = ratios.factor;
    metrics.decoupling = ratios.decouplingPercent;
    metrics.runningEconomy = metrics.hrPaceFactor;
}

} // namespace

std::optional<EfficiencyMetrics> computeEfficiencyMetricsForSession(const TrainingSession &session)
{
    // Heart rate goes into every ratio, so it is merged first and its absence ends the work before
    // the other three series are built.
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
        addPaceValues(metrics, heartRate, pace, speed);
    }
    if (cycling && !power.isEmpty()) {
        const RatioValues ratios = ratioValues(heartRate, power);
        metrics.hrPowerFactor = ratios.factor;
        // Should a type count as both running and cycling, the decoupling from power replaces the
        // one from pace, but a missing one does not erase it.
        if (ratios.decouplingPercent) {
            metrics.decoupling = ratios.decouplingPercent;
        }
    }
    if (!running && !cycling) {
        // The choice depends on power samples being present, not on their result: if power yields
        // no factor, pace is not tried.
        if (!power.isEmpty()) {
            const RatioValues ratios = ratioValues(heartRate, power);
            metrics.hrPowerFactor = ratios.factor;
            metrics.decoupling = ratios.decouplingPercent;
        } else {
            addPaceValues(metrics, heartRate, pace, speed);
        }
    }
    // runningEconomy needs no test of its own, as it is a copy of hrPaceFactor.
    if (!metrics.hrPaceFactor && !metrics.hrPowerFactor && !metrics.decoupling) {
        return std::nullopt;
    }
    return metrics;
}

} // namespace tavrolo::training
