#pragma once

#include "common/date_time.h"
#include "features/sleep/sleep_sample_map.h"

#include <QString>

namespace tavrolo::sleep {

// The providers' stored phase texts as hypnograms. They never throw: what they cannot read is
// logged and skipped (or read as awake), and an unusable text gives an empty hypnogram. Each
// phase begins at its entry's instant; entries keep the order of the text.

/// Oura's digits, one per five minutes from `start` (1 deep, 2 light, 3 REM, 4 awake; 0 and any
/// other character awake, the others with a warning). At most 10000 characters.
[[nodiscard]] Hypnogram parseOuraHypnogram(const QString &text, const common::DateTime &start);

/// Garmin's JSON object from second offsets (0 to 86400) after `start` to level names.
[[nodiscard]] Hypnogram parseGarminHypnogram(const QString &text, const common::DateTime &start);

/// Polar's JSON object from clock times ("23:30") to phase codes (0 awake, 1 light, 2 deep,
/// 3 REM). The times fall on the reference's day, those from noon on the day before when the
/// night also has morning times.
[[nodiscard]] Hypnogram parsePolarHypnogram(const QString &text,
                                            const common::DateTime &referenceTime);

} // namespace tavrolo::sleep
