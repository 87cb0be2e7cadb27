#pragma once

#include "features/training/race/race_result.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavrolo::race {

/// Opens the race results: a page sheet titled "Race results" on phone-size windows, a modal
/// dialog elsewhere. With a prefill it opens on the form filled from it. Completes when it
/// closes.
QCoro::Task<void> showRaceResultsDialog(QWidget *context,
                                        std::optional<RaceResult> prefill = std::nullopt);

} // namespace tavrolo::race
