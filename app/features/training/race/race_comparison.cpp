/*
 * Predicts race times from an athlete's other results and sets an actual result against such a
 * prediction. A prediction can be made for one excluded id, or for a whole list at once, where the
 * work for each distinct distance is shared through a map. In both paths riegelPredict returns
 * zero for what it cannot predict, and that zero must be filtered out before comparing, or it
 * would win as the fastest time.
 */
#include "features/training/race/race_comparison.h"

#include "features/training/race/age_grading.h"
#include "features/training/race/riegel_predictor.h"

#include <algorithm>
#include <map>

namespace tavrolo::race {

namespace {

// Written as "above zero", so a distance that is NaN fails as well.
bool canPredict(const RaceResult &result)
{
    return result.distanceMeters > 0 && result.time > common::Microseconds::zero();
}

/// The fastest prediction for one distance, and the fastest from a result with another id
/// than that one's; the first of equal ones in list order.
struct FastestPredictions
{
    std::optional<common::Microseconds> fastest;
    QString fastestId;
    std::optional<common::Microseconds> fastestOfOtherIds;
};

// The first pass finds the fastest prediction and its id, and the second finds the best among
// results with a different id. The second needs the final id of the first, so the two cannot be
// merged as they stand.
FastestPredictions fastestPredictions(std::span<const RaceResult> results, double targetMeters)
{
    // Zero marks a result without a prediction, whether it was skipped here or refused by
    // riegelPredict.
    std::vector<common::Microseconds> predictions(results.size(), common::Microseconds::zero());
    FastestPredictions found;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (!canPredict(results[i]))
            continue;
        predictions[i] = riegelPredict(results[i].time, results[i].distanceMeters, targetMeters);
        // The strict comparison keeps the earlier of two equal predictions, and with it the
        // earlier id.
        if (predictions[i] > common::Microseconds::zero()
            && (!found.fastest || predictions[i] < *found.fastest)) {
            found.fastest = predictions[i];
            found.fastestId = results[i].id;
        }
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (predictions[i] > common::Microseconds::zero() && results[i].id != found.fastestId
            && (!found.fastestOfOtherIds || predictions[i] < *found.fastestOfOtherIds))
            found.fastestOfOtherIds = predictions[i];
    }
    return found;
}

} // namespace

RaceComparison buildRaceComparison(std::optional<int> age,
                                   bool isFemale,
                                   std::optional<common::Microseconds> predicted,
                                   const RaceResult &result)
{
    RaceComparison comparison{result, predicted, std::nullopt, std::nullopt};
    if (predicted && *predicted > common::Microseconds::zero()) {
        // Negative when the athlete was faster than predicted: 2390 s against 2400 s gives -10 s,
        // which beatPrediction reports as true.
        comparison.difference = result.time - *predicted;
    }
    if (age) {
        // A result that cannot be graded leaves the percentage empty, and the rest of the
        // comparison still stands.
        if (const auto grading =
                approximateAgeGrading(*age, isFemale, result.time, result.distanceMeters)) {
            comparison.ageGradePercent = grading->percent;
        }
    }
    return comparison;
}

std::optional<common::Microseconds> predictRaceTimeFromResults(std::span<const RaceResult> results,
                                                               const QString &excludeId,
                                                               double targetMeters)
{
    std::optional<common::Microseconds> fastest;
    for (const auto &result : results) {
        // Exclusion goes by id, so several entries sharing the excluded id are all passed over.
        if (result.id == excludeId || !canPredict(result)) {
            continue;
        }
        const auto prediction = riegelPredict(result.time, result.distanceMeters, targetMeters);
        if (prediction > common::Microseconds::zero() && (!fastest || prediction < *fastest)) {
            fastest = prediction;
        }
    }
    return fastest;
}

std::vector<std::optional<common::Microseconds>>
predictRaceTimesFromEachOther(std::span<const RaceResult> results)
{
    std::vector<std::optional<common::Microseconds>> predictions(results.size());
    // The key is the exact distance, so 10000.0 and 10000.5 m are predicted separately.
    std::map<double, FastestPredictions> byDistance;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const double target = results[i].distanceMeters;
        // A distance that is not above zero (NaN included) predicts nothing and is no map key.
        if (!(target > 0))
            continue;
        auto found = byDistance.find(target);
        if (found == byDistance.end())
            found = byDistance.emplace(target, fastestPredictions(results, target)).first;
        const FastestPredictions &fastest = found->second;
        // A result must not predict itself, so the one holding the fastest prediction gets the
        // runner-up. If A, B and C predict 2400, 2460 and 2520 s, then B and C receive 2400 and A
        // receives 2460.
        predictions[i] =
            results[i].id != fastest.fastestId ? fastest.fastest : fastest.fastestOfOtherIds;
    }
    return predictions;
}

} // namespace tavrolo::race
