#pragma once

#include "features/training/load/training_load_data.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

// How one session moved the athlete's fatigue, fitness and form.
namespace tavrolo::training_details_view {

struct EffortImpact
{
    /// The last day of the load model at or before the session's start.
    load::TrainingLoadSnapshot before;
    /// With the session's effort added to its local day; none for an effort of 0 or less.
    std::optional<load::TrainingLoadSnapshot> after;

    bool operator==(const EffortImpact &) const = default;
};

/// None when the model has no day at or before the session's start.
[[nodiscard]] std::optional<EffortImpact> effortImpact(const load::TrainingLoadData &data,
                                                       const common::DateTime &sessionStart,
                                                       double totalEffort);

/// Reads the daily efforts of the 60 days before the session (and the model's warm-up) from
/// the sample store. None without an initialised store; a failed read is logged and gives
/// none, so the section shows the effort alone.
[[nodiscard]] QCoro::Task<std::optional<EffortImpact>>
loadEffortImpact(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                 common::DateTime sessionStart,
                 double totalEffort);

} // namespace tavrolo::training_details_view
