#pragma once

#include "features/training/climbs/climb_detection.h"
#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/efficiency_trend/efficiency_recommendation_generator.h"
#include "features/training/efficiency_trend/efficiency_trend_analyzer.h"
#include "features/training/race/race_auto_detect.h"
#include "features/training/race/riegel_predictor.h"
#include "features/training/split_analysis/split_analysis.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/details_view/biomechanics_tiles.h"
#include "screens/training/details_view/optimal_zone_figures.h"
#include "screens/training/details_view/session_effort_impact.h"
#include "screens/training/details_view/session_effort_texts.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

// What the page's sections show of one session, computed once per session value. No widgets.
namespace tavrolo::training_details_view {

/// The athlete values the figures depend on.
struct FigureSettings
{
    std::int64_t maxHeartRate = 0;
    std::int64_t ftp = 0;

    bool operator==(const FigureSettings &) const = default;
};

struct SessionFigures
{
    bool isRunning = false;
    bool isCycling = false;
    QString sportType;
    // Stored on the session when there, else computed from the merged samples.
    std::optional<double> hrPaceFactor;
    std::optional<double> hrPowerFactor;
    std::optional<double> decoupling;
    std::optional<double> runningEconomy;
    std::optional<training::EfficiencyDecouplingResult> decouplingResult;
    std::optional<training::DrSeilerDecouplingResult> drSeiler;
    /// Read from the stores after the samples are done; see withEfficiencyReads.
    std::vector<efficiency_trend::EfficiencyTrendPoint> trendPoints;
    std::optional<split_analysis::SplitAnalysis> split;
    std::vector<efficiency_trend::EfficiencyRecommendation> recommendations;
    /// The sport's optimal zone for runs and rides, when the database has one.
    std::optional<OptimalZoneCardData> optimalZone;
    /// Whether a split is worth asking for: a run or ride with speed samples.
    bool wantsSplit = false;
    double totalEffort = 0.0;
    EffortKind effortKind = EffortKind::Score;
    /// From the sample store's load model; none without one.
    std::optional<EffortImpact> impact;
    BiomechanicsCards biomechanics;
    /// The analysis slot's figures: the climbs, the standard race times predicted from a run
    /// and the distance it looks like a race over.
    std::vector<climbs::DetectedClimb> climbs;
    std::vector<race::RacePrediction> racePredictions;
    std::optional<race::RaceDetectionResult> raceDetection;

    /// The efficiency section shows something: a factor, a decoupling or running economy.
    [[nodiscard]] bool hasEfficiencyContent() const
    {
        return hrPaceFactor || hrPowerFactor || decoupling || runningEconomy || split;
    }
};

/// The standard race times predicted from a running session with a distance and a duration;
/// empty for any other session.
[[nodiscard]] std::vector<race::RacePrediction>
racePredictionsForSession(const training::TrainingSession &session);

/// The standard distance the session looks like a race over, with the athlete's maximum heart
/// rate (0 when unknown).
[[nodiscard]] std::optional<race::RaceDetectionResult>
raceDetectionForSession(const training::TrainingSession &session, double maxHeartRate);

/// The efficiency part alone: factors, decoupling, Dr Seiler and the advice.
[[nodiscard]] SessionFigures computeEfficiencyFigures(const training::TrainingSession &session,
                                                      FigureSettings settings);

/// The figures with the stored trend and split; the advice is given again with the trend.
[[nodiscard]] SessionFigures
withEfficiencyReads(SessionFigures figures,
                    std::vector<efficiency_trend::EfficiencyTrendPoint> trend,
                    std::optional<split_analysis::SplitAnalysis> split);

/// All figures of a session held in metres, m/s and s/km.
[[nodiscard]] SessionFigures computeSessionFigures(const training::TrainingSession &session,
                                                   FigureSettings settings);

/// The same on a worker of the pool (inline without one); the session is copied over.
[[nodiscard]] QCoro::Task<std::shared_ptr<const SessionFigures>>
computeSessionFiguresOnPool(std::shared_ptr<runtime::WorkerPool> pool,
                            training::TrainingSession session,
                            FigureSettings settings);

} // namespace tavrolo::training_details_view
