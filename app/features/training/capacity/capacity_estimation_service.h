#pragma once

#include "features/training/capacity/threshold_change_detector.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::training {

class TrainingSession;

/// Re-estimates threshold pace, LTHR and VO2max from a saved session and logs each estimate
/// in capacity_estimates. The athlete's settings are never changed here.
class CapacityEstimationService final
{
public:
    /// The empty result, with nothing written, when the registry holds no `UuidGenerator`.
    /// Storage errors pass on; rows inserted before one stay.
    static QCoro::Task<CapacityEstimationResult>
    estimateForSession(AthleteSettings settings,
                       database::TavroloDatabase &database,
                       runtime::ServiceRegistry &registry,
                       TrainingSession session);
};

} // namespace tavrolo::training
