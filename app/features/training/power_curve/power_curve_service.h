#pragma once

#include "data/database/database_fwd.h"
#include "data/database/power_best_effort_storage.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::training {

class TrainingSession;

/// The save road's entry: a repository on `database` with fresh ids.
class PowerCurveService final
{
public:
    static QCoro::Task<void> upsertSessionBestEfforts(database::TavroloDatabase &database,
                                                      TrainingSession session);
    /// upsertSessionBestEfforts as a transaction body, the curves computed now.
    [[nodiscard]] static database::ReplacePowerBestEfforts
    sessionBestEffortsBody(database::TavroloDatabase &database, const TrainingSession &session);
};

} // namespace tavrolo::training
