/*
 * Scores how closely a candidate session matches a target on several factors, then blends these
 * into one weighted average. calculateSimilarity runs the factor helpers, gathers both position
 * tracks with trackOf and, when neither is empty, hands them to routeSimilarity, which first thins
 * them with sampleTrack. Differences in duration, distance and heart rate are measured relative to
 * the target, so swapping the two sessions can change the result.
 */
#include "features/training/similar_sessions/session_similarity_scorer.h"

#include "features/training/model/training_session.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace tavrolo::similar_sessions {

namespace {

// e^(-r / tolerance) for the relative difference r of b from a; 0 beyond the tolerance or
// without a positive target value.
double relativeScore(double a, double b, double tolerance)
{
    // Written as a negation so that NaN is caught as well as 0 and negatives.
    if (!(a > 0)) {
        return 0.0;
    }
    const double r = std::abs(b - a) / a;
    if (r > tolerance) {
        return 0.0;
    }
    // With a target of 1000, a candidate of 1100 and a tolerance of 0.2, r is 0.1 and the score
    // e^-0.5, about 0.61. A difference right at the tolerance still scores e^-1, about 0.37; just
    // past it the score falls to 0.
    return std::exp(-r / tolerance);
}

double typeScore(const QString &a, const QString &b)
{
    // An unknown type is neither a match nor a mismatch, hence the middle value.
    if (a.isEmpty() || b.isEmpty()) {
        return 0.5;
    }
    return a.compare(b, Qt::CaseInsensitive) == 0 ? 1.0 : 0.0;
}

double hrScore(std::int64_t a, std::int64_t b, double tolerance)
{
    // A missing heart rate is neutral, unlike a missing duration or distance in the target, which
    // scores 0.
    if (a <= 0 || b <= 0) {
        return 0.5;
    }
    return relativeScore(static_cast<double>(a), static_cast<double>(b), tolerance);
}

double durationSeconds(const training::TrainingSession &session)
{
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(session.duration()).count());
}

} // namespace

Track trackOf(const training::TrainingSession &session)
{
    Track track;
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        for (const training::Lap &lap : subSession.laps()) {
            const auto positions = lap.positionSamples().values();
            track.insert(track.end(), positions.begin(), positions.end());
        }
    }
    return track;
}

Track sampleTrack(const Track &track, int count)
{
    const auto n = static_cast<std::size_t>(track.size());
    if (n <= static_cast<std::size_t>(count)) {
        return track;
    }
    Track sampled;
    sampled.reserve(static_cast<std::size_t>(count));
    // With 50 points and a count of 20 the step is 2.5 and the indices run 0, 2, 5, 7 and so on up
    // to 47. As n exceeds count here, the index stays below n, and the track's very last point is
    // not picked.
    const double step = static_cast<double>(n) / count;
    for (int i = 0; i < count; ++i) {
        sampled.push_back(track[static_cast<std::size_t>(std::floor(i * step))]);
    }
    return sampled;
}

SessionSimilarityScorer::SessionSimilarityScorer(SimilarityWeights weights)
    : m_weights(weights)
{}

double SessionSimilarityScorer::routeSimilarity(const Track &target, const Track &candidate) const
{
    if (target.empty() || candidate.empty()) {
        return 0.0;
    }
    const Track targetPoints = sampleTrack(target);
    const Track candidatePoints = sampleTrack(candidate);
    double total = 0.0;
    int found = 0;
    for (const training::Coordinate &point : targetPoints) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const training::Coordinate &other : candidatePoints) {
            const double distance = m_distanceCalculator.calculate(point, other);
            if (distance < nearest) {
                nearest = distance;
            }
        }
        // A NaN distance fails the < test above, so a target point with no usable distance leaves
        // nearest infinite and stays out of the mean.
        if (std::isfinite(nearest)) {
            total += nearest;
            ++found;
        }
    }
    return found == 0 ? 0.0 : std::exp(-(total / found) / 1000.0);
}

SessionSimilarityScore
SessionSimilarityScorer::calculateSimilarity(const training::TrainingSession &target,
                                             const training::TrainingSession &candidate) const
{
    SessionSimilarityScore score;
    score.typeScore = typeScore(target.type(), candidate.type());
    score.durationScore = relativeScore(
        durationSeconds(target), durationSeconds(candidate), m_weights.durationTolerance);
    score.distanceScore = relativeScore(
        target.totalDistance(), candidate.totalDistance(), m_weights.distanceTolerance);
    score.hrScore = hrScore(target.hrAverage(), candidate.hrAverage(), m_weights.hrTolerance);
    const Track targetTrack = trackOf(target);
    const Track candidateTrack = trackOf(candidate);
    score.hasRouteData = !targetTrack.empty() && !candidateTrack.empty();
    score.routeScore = score.hasRouteData ? routeSimilarity(targetTrack, candidateTrack) : 0.0;
    score.typeWeight = m_weights.typeWeight;
    score.durationWeight = m_weights.durationWeight;
    score.distanceWeight = m_weights.distanceWeight;
    score.hrWeight = m_weights.hrWeight;
    score.routeWeight = m_weights.routeWeight;

    double weighted =
        m_weights.typeWeight * score.typeScore + m_weights.durationWeight * score.durationScore
        + m_weights.distanceWeight * score.distanceScore + m_weights.hrWeight * score.hrScore;
    double divisor = m_weights.typeWeight + m_weights.durationWeight + m_weights.distanceWeight
                     + m_weights.hrWeight;
    // Without route data the route weight stays out of the divisor too, so the missing factor
    // costs nothing. With five weights of 0.2 and four perfect scores, 0.8 / 0.8 gives 1 rather
    // than 0.8.
    if (score.hasRouteData) {
        weighted += m_weights.routeWeight * score.routeScore;
        divisor += m_weights.routeWeight;
    }
    score.overallScore = divisor > 0 ? weighted / divisor : 0.0;
    return score;
}

} // namespace tavrolo::similar_sessions
