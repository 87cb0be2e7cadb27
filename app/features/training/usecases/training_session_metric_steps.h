#pragma once

#include "features/training/data/session_save_steps.h"
#include "runtime/runtime_fwd.h"

namespace tavrolo::training {

/// The save's metric steps over the training calculators: efficiency factors, effort scores and
/// normalized power, power best efforts, capacity estimates with their threshold changes.
class TrainingSessionMetricSteps final : public AbstractSessionMetricSteps
{
public:
    [[nodiscard]] std::optional<SessionEfficiencyValues>
    efficiencyMetrics(const TrainingSession &session) override;
    [[nodiscard]] TrainingSession calculateEffort(const TrainingSession &session,
                                                  const AthleteSettings &settings) override;
    [[nodiscard]] std::optional<double> normalizedPower(std::span<const std::int64_t> sortedTimes,
                                                        std::span<const double> values) override;
    QCoro::Task<void> upsertBestEfforts(database::TavroloDatabase &database,
                                        TrainingSession session) override;
    QCoro::Task<void> estimateCapacity(AthleteSettings settings,
                                       database::TavroloDatabase &database,
                                       runtime::ServiceRegistry &registry,
                                       TrainingSession session) override;
    [[nodiscard]] SessionSampleMetrics sampleMetrics(database::TavroloDatabase &database,
                                                     const TrainingSession &session,
                                                     bool estimateCapacity) override;
    [[nodiscard]] std::optional<SessionMetricWrites>
    prepareMetricWrites(database::TavroloDatabase &database,
                        const AthleteSettings &settings,
                        bool estimateCapacity,
                        runtime::ServiceRegistry &registry,
                        const TrainingSession &session,
                        SessionSampleMetrics worked) override;
};

/// Registers the metric steps the save use case looks up.
void registerTrainingSessionMetricSteps(runtime::ServiceRegistry &registry);

} // namespace tavrolo::training
