#pragma once

namespace tavrolo::similar_sessions {

/// Weights of the partial scores and the relative differences at which they reach 0.
struct SimilarityWeights
{
    double typeWeight = 2.0;
    double durationWeight = 1.0;
    double distanceWeight = 1.5;
    double hrWeight = 0.5;
    /// Counted only when both sessions have a track.
    double routeWeight = 1.5;
    double durationTolerance = 0.3;
    double distanceTolerance = 0.2;
    double hrTolerance = 0.2;
};

/// The options of the similar-session search.
struct GenericSimilarityOptions
{
    bool filterBySameType = true;
    /// Lowest overall score returned.
    double threshold = 0.5;
    int maxResults = 20;
    /// Pre-filter: largest allowed difference in total distance.
    double distanceToleranceMeters = 1000.0;
    /// Pre-filter: largest allowed duration difference as a fraction of the target's.
    double durationToleranceRatio = 0.3;
    SimilarityWeights weights;
};

} // namespace tavrolo::similar_sessions
