#pragma once

#include "common/date_time.h"
#include "features/training/race/race_result.h"

#include <QString>

namespace tavrolo::race {

/// "45:30" below an hour, "1:02:05" from an hour on; whole seconds.
[[nodiscard]] QString formatRaceTime(common::Microseconds time);

/// "−1:05 vs est" for a result 65 s faster than predicted, "+62:03 vs est" for 3,723 s slower;
/// zero counts as slower. Minutes are not folded into hours.
[[nodiscard]] QString formatRaceDelta(common::Microseconds difference);

/// The local day as "2024-03-05".
[[nodiscard]] QString formatRaceDate(const common::DateTime &date);

/// "10.00 km" from 1,000 m on, "800 m" below.
[[nodiscard]] QString formatRaceDistance(double meters);

/// The race's name, or its distance when it has none.
[[nodiscard]] QString raceTitle(const RaceResult &result);

/// "Place 12 / 340", "Place 3"; empty without a rank.
[[nodiscard]] QString racePlaceLine(const RaceResult &result);

} // namespace tavrolo::race
