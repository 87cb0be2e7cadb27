#pragma once

#include "data/database/database_fwd.h"
#include "features/training/capacity/threshold_change_detector.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavrolo::training {

class TrainingSession;

/// A session's capacity estimates made from its samples, and the transaction body that logs
/// them and adds the VO2max.
struct SessionCapacityWrites
{
    /// Threshold pace and LTHR; the VO2max comes from `store`.
    CapacityEstimationResult fromSamples;
    /// Logs the estimates and gives the VO2max it logged; throws on a storage error.
    std::function<std::optional<double>(database::Session &)> store;
};

/// Re-estimates threshold pace, LTHR and VO2max from a saved session and logs each estimate
/// in capacity_estimates. The athlete's settings are never changed here.
class CapacityEstimationService final
{
public:
    /// The empty result, with nothing written, when the registry holds no `UuidGenerator`.
    /// The estimates are logged in one transaction: a storage error passes on and leaves none.
    static QCoro::Task<CapacityEstimationResult>
    estimateForSession(AthleteSettings settings,
                       database::TavroloDatabase &database,
                       runtime::ServiceRegistry &registry,
                       TrainingSession session);
    /// estimateForSession up to its transaction, for a caller that runs the body in its own;
    /// nothing without a `UuidGenerator`.
    [[nodiscard]] static std::optional<SessionCapacityWrites>
    prepareForSession(const AthleteSettings &settings,
                      runtime::ServiceRegistry &registry,
                      const TrainingSession &session);
    /// prepareForSession with the estimates of estimateFromSamples worked out beforehand.
    [[nodiscard]] static std::optional<SessionCapacityWrites>
    prepareForSession(const AthleteSettings &settings,
                      runtime::ServiceRegistry &registry,
                      const TrainingSession &session,
                      const CapacityEstimationResult &fromSamples);
    /// The threshold pace and LTHR of the session's own samples. Reads nothing but the
    /// session: safe on any thread.
    [[nodiscard]] static CapacityEstimationResult
    estimateFromSamples(const TrainingSession &session);
};

} // namespace tavrolo::training
