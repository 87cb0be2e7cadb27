#pragma once

#include "features/training/model/time_series.h"
#include "features/training/similar_sessions/distance_calculator.h"
#include "features/training/similar_sessions/session_similarity_score.h"
#include "features/training/similar_sessions/similarity_options.h"

#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::similar_sessions {

using Track = std::vector<training::Coordinate>;

/// Scores a candidate session against a target by type, duration, distance, average heart
/// rate and, when both have positions, the route.
class SessionSimilarityScorer final
{
public:
    explicit SessionSimilarityScorer(SimilarityWeights weights = {});

    [[nodiscard]] SessionSimilarityScore
    calculateSimilarity(const training::TrainingSession &target,
                        const training::TrainingSession &candidate) const;

    /// e^(-d / 1000 m), d the mean distance from each of up to 20 evenly picked target
    /// points to the nearest of up to 20 candidate points; 0 when either track is empty.
    /// Directed: swapping the tracks can change it.
    [[nodiscard]] double routeSimilarity(const Track &target, const Track &candidate) const;

private:
    SimilarityWeights m_weights;
    HaversineDistanceCalculator m_distanceCalculator;
};

/// Every lap position of every sub-session, in order.
[[nodiscard]] Track trackOf(const training::TrainingSession &session);

/// At most `count` points at the indices floor(i * n / count).
[[nodiscard]] Track sampleTrack(const Track &track, int count = 20);

} // namespace tavrolo::similar_sessions
