#pragma once

#include "common/date_time.h"
#include "features/training/race/race_result.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace tavrolo::race {

/// The index of "10K" in predictionRaceDistances, the form's first choice.
inline constexpr std::size_t defaultFormDistanceIndex = 2;

/// What the race entry form holds, without its widgets.
struct RaceFormValues
{
    QString name{};
    /// An index into predictionRaceDistances; none for a custom distance.
    std::optional<std::size_t> standardDistance = defaultFormDistanceIndex;
    QString customDistance{};
    QString hours{};
    QString minutes{};
    QString seconds{};
    common::DateTime date{};
    QString place{};
    QString fieldSize{};

    bool operator==(const RaceFormValues &) const = default;
};

/// The form as it opens: empty on `now`, or filled from the prefill.
[[nodiscard]] RaceFormValues raceFormValues(const std::optional<RaceResult> &prefill,
                                            const common::DateTime &now);

/// The metres of the chosen distance; none when the custom text is not a finite number.
[[nodiscard]] std::optional<double> raceFormDistanceMeters(const RaceFormValues &values);

/// h × 3600 + m × 60 + s of the whole-number texts (0 for one that is not a number); none
/// when the total is not above zero or does not fit.
[[nodiscard]] std::optional<common::Microseconds> raceFormTime(const RaceFormValues &values);

/// The custom distance field's message; empty when the field is fine or not shown.
[[nodiscard]] QString raceFormDistanceError(const RaceFormValues &values);

/// The result a save stores: none when the distance is missing or not above zero, or there is
/// no time. The id is `now` in microseconds; the link and the source come from the prefill.
[[nodiscard]] std::optional<RaceResult>
buildRaceFormResult(const RaceFormValues &values,
                    const std::optional<RaceResult> &prefill,
                    const common::DateTime &now);

} // namespace tavrolo::race
