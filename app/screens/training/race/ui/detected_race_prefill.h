#pragma once

#include "common/date_time.h"
#include "features/training/race/race_auto_detect.h"
#include "features/training/race/race_result.h"

#include <QString>

namespace tavrolo::race {

/// The form's prefill for a race detected in a session: the detected distance, the session's
/// duration and start, a link to the session and the detected source; no id and no name.
[[nodiscard]] RaceResult detectedRacePrefill(const RaceDetectionResult &detection,
                                             const QString &sessionId,
                                             common::Microseconds sessionDuration,
                                             const common::DateTime &sessionStart,
                                             const common::DateTime &now);

} // namespace tavrolo::race
