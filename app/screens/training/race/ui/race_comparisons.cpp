/*
 * Builds the race comparisons from a sorted copy of the results, and remembers the last outcome
 * together with copies of the inputs it came from.
 */
#include "screens/training/race/ui/race_comparisons.h"

#include <algorithm>

namespace tavrolo::race {

std::vector<RaceComparison> compareRaceResults(std::span<const RaceResult> results,
                                               const RaceAthlete &athlete)
{
    std::vector<RaceResult> sorted(results.begin(), results.end());
    // The sort is stable, so races with equal dates keep their given order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const RaceResult &a, const RaceResult &b) {
        return a.date.isAfter(b.date);
    });
    const auto predictions = predictRaceTimesFromEachOther(sorted);
    std::vector<RaceComparison> comparisons;
    comparisons.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const RaceResult &result = sorted[i];
        // Predictions are matched by index, so sorted must not be reordered after they are made.
        const auto &predicted = predictions[i];
        std::optional<int> age;
        // The age is a difference of calendar years: born 1980, raced in 2024, gives 44 whatever
        // the month.
        if (athlete.birthYear)
            age = result.date.toLocal().year() - *athlete.birthYear;
        comparisons.push_back(buildRaceComparison(age, athlete.isFemale, predicted, result));
    }
    return comparisons;
}

const std::vector<RaceComparison> &
RaceComparisonMemo::comparisons(const std::vector<RaceResult> &results, const RaceAthlete &athlete)
{
    // An unset m_results means nothing has been compared yet, which an empty list could not
    // express. The returned reference shows new contents after a call with other inputs.
    if (!m_results || *m_results != results || m_athlete != athlete) {
        m_comparisons = compareRaceResults(results, athlete);
        m_results = results;
        m_athlete = athlete;
    }
    return m_comparisons;
}

} // namespace tavrolo::race
