/*
 * Computes the values that the details sections display for one session. The efficiency step
 * merges the lap samples into one series per quantity and derives factors and decoupling from
 * them, with values stored on the session taking precedence. computeSessionFigures builds on that
 * step and adds effort, biomechanics, climbs and race figures. The trend and split come from
 * elsewhere and enter through withEfficiencyReads, which then renews the advice; the load impact
 * and optimal zone are left empty here. The pool variant runs the full computation on a copy of
 * the session and returns an immutable shared result.
 */
#include "screens/training/details_view/session_figures.h"

#include "features/training/climbs/session_climbs.h"
#include "features/training/efficiency/merged_lap_samples.h"
#include "features/training/efficiency_trend/efficiency_trend_analyzer.h"
#include "features/training/effort/training_load_calculator.h"
#include "features/training/util/sport_classifier.h"
#include "runtime/worker_pool.h"
#include "screens/training/details_view/session_sport_predicates.h"

namespace tavrolo::training_details_view {

using training::EfficiencyCalculator;
using training::IntSeries;
using training::Lap;
using training::RealSeries;

namespace {

// An empty series gives no factor at all, so that the caller can tell "not measurable" from a
// computed number.
std::optional<double> factorOf(const IntSeries &heartRate, const RealSeries &values)
{
    if (heartRate.isEmpty() || values.isEmpty()) {
        return std::nullopt;
    }
    return EfficiencyCalculator::calculateHrPaceFactor(heartRate, values);
}

// Reads trendPoints, isCycling and decoupling from the figures, so these must be set before the
// call; with no points yet, the analyzer gets an empty trend.
std::vector<efficiency_trend::EfficiencyRecommendation> adviceFor(const SessionFigures &figures)
{
    const auto trend = efficiency_trend::EfficiencyTrendAnalyzer{}.analyzeTrend(figures.trendPoints,
                                                                                figures.isCycling);
    return efficiency_trend::EfficiencyRecommendationGenerator{}.generate(figures.decoupling,
                                                                          trend);
}

} // namespace

std::vector<race::RacePrediction>
racePredictionsForSession(const training::TrainingSession &session)
{
    // The negated comparison also turns away a NaN distance; the prediction needs a positive
    // distance and duration to scale from.
    if (!isRunningSessionType(session.type()) || !(session.totalDistance() > 0.0)
        || session.duration().count() <= 0) {
        return {};
    }
    return race::predictStandardRaces(session.duration(), session.totalDistance());
}

std::optional<race::RaceDetectionResult>
raceDetectionForSession(const training::TrainingSession &session, double maxHeartRate)
{
    // An average of 0 means no heart rate was recorded, so it is passed on as absent rather than
    // as a real reading.
    const std::optional<double> averageHeartRate =
        session.hrAverage() > 0 ? std::optional<double>(static_cast<double>(session.hrAverage()))
                                : std::nullopt;
    return race::detectRaceFromSession(
        averageHeartRate, session.duration(), maxHeartRate, session.totalDistance());
}

SessionFigures computeEfficiencyFigures(const training::TrainingSession &session,
                                        FigureSettings settings)
{
    SessionFigures figures;
    figures.isRunning = training::SportClassifier::isRunningType(session.type());
    figures.isCycling = training::SportClassifier::isCyclingType(session.type());
    figures.sportType = session.type();

    const IntSeries heartRate = training::mergeLapSamples<std::int64_t>(session, &Lap::hrSamples);
    RealSeries pace = training::mergeLapSamples<double>(session, &Lap::paceSamples);
    // Recorded pace wins; speed is converted only when no lap has pace samples.
    if (pace.isEmpty()) {
        pace = EfficiencyCalculator::buildPaceSamplesFromSpeed(
            training::mergeLapSamples<double>(session, &Lap::speedSamples));
    }
    const RealSeries power = training::mergeLapSamples<double>(session, &Lap::powerSamples);

    // Computed once because it is the fallback for both hrPaceFactor and runningEconomy. It does
    // not depend on the sport.
    const std::optional<double> paceFactor = factorOf(heartRate, pace);
    // Runs are compared on pace and rides on power; other sports, and sessions lacking that
    // series, get no computed decoupling.
    if (figures.isRunning && !pace.isEmpty()) {
        figures.decouplingResult = EfficiencyCalculator::calculateDecoupling(heartRate, pace);
    } else if (figures.isCycling && !power.isEmpty()) {
        figures.decouplingResult = EfficiencyCalculator::calculateDecoupling(heartRate, power);
    }
    // Both settings default to 0 when unset, and the calculation is relative to them, so values
    // below 1 skip it.
    if (figures.isCycling && !power.isEmpty() && !heartRate.isEmpty() && settings.ftp >= 1
        && settings.maxHeartRate >= 1) {
        figures.drSeiler = EfficiencyCalculator::calculateDrSeilerDecoupling(
            heartRate, settings.maxHeartRate, power, static_cast<double>(settings.ftp));
    }

    // The optional itself is tested, not its number, so a stored factor of 0 still wins over the
    // computed one.
    figures.hrPaceFactor = session.hrPaceFactor() ? session.hrPaceFactor() : paceFactor;
    figures.hrPowerFactor =
        session.hrPowerFactor() ? session.hrPowerFactor() : factorOf(heartRate, power);
    figures.runningEconomy = session.runningEconomy() ? session.runningEconomy() : paceFactor;
    figures.decoupling = session.decoupling();
    // A stored percentage is kept even when decouplingResult was computed too, so the two can
    // differ.
    if (!figures.decoupling && figures.decouplingResult) {
        figures.decoupling = figures.decouplingResult->decouplingPercent;
    }
    // Only marks that a split is worth requesting; the split itself stays empty until
    // withEfficiencyReads.
    figures.wantsSplit = (figures.isRunning || figures.isCycling) && session.hasSpeedSamples();
    // Until the trend is read the advice rests on the decoupling alone.
    figures.recommendations = adviceFor(figures);
    return figures;
}

SessionFigures withEfficiencyReads(SessionFigures figures,
                                   std::vector<efficiency_trend::EfficiencyTrendPoint> trend,
                                   std::optional<split_analysis::SplitAnalysis> split)
{
    // The trend must be in place before adviceFor runs, since the advice is derived from it.
    // Replacing the whole list drops the earlier advice given without a trend, so nothing appears
    // twice.
    figures.trendPoints = std::move(trend);
    figures.split = std::move(split);
    figures.recommendations = adviceFor(figures);
    return figures;
}

SessionFigures computeSessionFigures(const training::TrainingSession &session,
                                     FigureSettings settings)
{
    // Comes first because it creates the object that the later steps fill in.
    SessionFigures figures = computeEfficiencyFigures(session, settings);

    figures.totalEffort = training::TrainingLoadCalculator::getTotalEffortForSession(session);
    figures.effortKind = effortKindOf(session);
    figures.biomechanics = biomechanicsCards(session);
    // The analysis slot shows only for a session with samples.
    if (session.hasAnySamples()) {
        figures.climbs = climbs::detectSessionClimbs(session);
        figures.racePredictions = racePredictionsForSession(session);
        // The maximum heart rate is passed on even when it is 0, the value for unknown.
        figures.raceDetection =
            raceDetectionForSession(session, static_cast<double>(settings.maxHeartRate));
    }
    return figures;
}

QCoro::Task<std::shared_ptr<const SessionFigures>>
computeSessionFiguresOnPool(std::shared_ptr<runtime::WorkerPool> pool,
                            training::TrainingSession session,
                            FigureSettings settings)
{
    // Takes its arguments by value and captures nothing, so the worker uses its own copy and
    // doesn't depend on the caller's objects staying alive. The const result can be shared between
    // sections without copying.
    const auto compute = [](training::TrainingSession copy, FigureSettings values) {
        return std::make_shared<const SessionFigures>(computeSessionFigures(copy, values));
    };
    // The session is moved because this coroutine already owns its copy; it must not be used after
    // this point.
    co_return co_await runtime::runOnPool(std::move(pool), compute, std::move(session), settings);
}

} // namespace tavrolo::training_details_view
