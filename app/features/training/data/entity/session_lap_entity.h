#pragma once

#include "data/database/training_session_laps_table.h"

#include <QString>

namespace tavrolo::training {

class Lap;

/// The "training_session_laps" row of a lap, under the owning session's id (the lap's own
/// session id is not used). Samples and zone maps are not part of the row.
[[nodiscard]] database::SessionLap fromModelLap(const QString &sessionId, const Lap &lap);

} // namespace tavrolo::training
