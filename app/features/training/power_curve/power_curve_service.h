#pragma once

#include <qcoro/qcorotask.h>

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::training {

class TrainingSession;

/// The save road's entry: a repository on `database` with fresh ids.
class PowerCurveService final
{
public:
    static QCoro::Task<void> upsertSessionBestEfforts(database::TavroloDatabase &database,
                                                      TrainingSession session);
};

} // namespace tavrolo::training
