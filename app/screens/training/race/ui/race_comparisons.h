#pragma once

#include "features/training/race/race_comparison.h"
#include "features/training/race/race_result.h"

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::race {

/// Who the results are graded for: no birth year, no age grading.
struct RaceAthlete
{
    std::optional<int> birthYear{};
    bool isFemale = false;

    bool operator==(const RaceAthlete &) const = default;
};

/// One comparison per result, newest race first: each predicted from all the other results
/// and age-graded at the race's year.
[[nodiscard]] std::vector<RaceComparison> compareRaceResults(std::span<const RaceResult> results,
                                                             const RaceAthlete &athlete);

/// Keeps the comparisons of the last list and athlete, so a list shown again is not compared
/// again.
class RaceComparisonMemo final
{
public:
    [[nodiscard]] const std::vector<RaceComparison> &
    comparisons(const std::vector<RaceResult> &results, const RaceAthlete &athlete);

private:
    std::optional<std::vector<RaceResult>> m_results;
    RaceAthlete m_athlete;
    std::vector<RaceComparison> m_comparisons;
};

} // namespace tavrolo::race
