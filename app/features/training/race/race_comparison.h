#pragma once

#include "common/date_time.h"
#include "features/training/race/race_result.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::race {

/// A stored result against the time the athlete's other results predict.
struct RaceComparison
{
    RaceResult result;
    std::optional<common::Microseconds> predicted;
    /// Actual minus predicted.
    std::optional<common::Microseconds> difference;
    std::optional<double> ageGradePercent;

    [[nodiscard]] bool beatPrediction() const
    {
        return difference && *difference < common::Microseconds::zero();
    }

    bool operator==(const RaceComparison &) const = default;
};

/// The difference is present only with a predicted time above zero; the age grade only with
/// an age for which the result can be graded.
[[nodiscard]] RaceComparison buildRaceComparison(std::optional<int> age,
                                                 bool isFemale,
                                                 std::optional<common::Microseconds> predicted,
                                                 const RaceResult &result);

/// The fastest Riegel prediction for `targetMeters` from the results other than `excludeId`
/// (results with a distance or time that is not above zero are passed over); the first of
/// equal ones, none when nothing predicts.
[[nodiscard]] std::optional<common::Microseconds> predictRaceTimeFromResults(
    std::span<const RaceResult> results, const QString &excludeId, double targetMeters);

/// For each result in order, predictRaceTimeFromResults(results, its id, its distance): each
/// distinct distance is predicted from every result once, not once per result.
[[nodiscard]] std::vector<std::optional<common::Microseconds>>
predictRaceTimesFromEachOther(std::span<const RaceResult> results);

} // namespace tavrolo::race
