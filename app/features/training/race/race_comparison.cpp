#include "features/training/race/race_comparison.h"

#include "features/training/race/age_grading.h"
#include "features/training/race/riegel_predictor.h"

namespace tavrolo::race {

RaceComparison buildRaceComparison(std::optional<int> age,
                                   bool isFemale,
                                   std::optional<common::Microseconds> predicted,
                                   const RaceResult &result)
{
    RaceComparison comparison{result, predicted, std::nullopt, std::nullopt};
    if (predicted && *predicted > common::Microseconds::zero()) {
        comparison.difference = result.time - *predicted;
    }
    if (age) {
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
        if (result.id == excludeId || !(result.distanceMeters > 0)
            || result.time <= common::Microseconds::zero()) {
            continue;
        }
        const auto prediction = riegelPredict(result.time, result.distanceMeters, targetMeters);
        if (prediction > common::Microseconds::zero() && (!fastest || prediction < *fastest)) {
            fastest = prediction;
        }
    }
    return fastest;
}

} // namespace tavrolo::race
