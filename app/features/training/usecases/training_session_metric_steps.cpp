#include "features/training/usecases/training_session_metric_steps.h"

#include "data/database/session.h"
#include "features/training/capacity/capacity_estimation_service.h"
#include "features/training/capacity/threshold_change_detector.h"
#include "features/training/capacity/threshold_change_notifier.h"
#include "features/training/efficiency/efficiency_session_calculator.h"
#include "features/training/effort/training_load_calculator.h"
#include "features/training/model/training_session.h"
#include "features/training/power_curve/power_curve_service.h"
#include "runtime/service_registry.h"

namespace tavrolo::training {

std::optional<SessionEfficiencyValues>
TrainingSessionMetricSteps::efficiencyMetrics(const TrainingSession &session)
{
    const auto metrics = computeEfficiencyMetricsForSession(session);
    if (!metrics) {
        return std::nullopt;
    }
    return SessionEfficiencyValues{metrics->hrPaceFactor,
                                   metrics->hrPowerFactor,
                                   metrics->decoupling,
                                   metrics->runningEconomy};
}

TrainingSession TrainingSessionMetricSteps::calculateEffort(const TrainingSession &session,
                                                            const AthleteSettings &settings)
{
    return TrainingLoadCalculator::calculateEffortForSession(session, settings);
}

std::optional<double>
TrainingSessionMetricSteps::normalizedPower(std::span<const std::int64_t> sortedTimes,
                                            std::span<const double> values)
{
    return TrainingLoadCalculator::calculateNormalizedPowerPublic(sortedTimes, values);
}

QCoro::Task<void> TrainingSessionMetricSteps::upsertBestEfforts(database::TavroloDatabase &database,
                                                                TrainingSession session)
{
    co_await PowerCurveService::upsertSessionBestEfforts(database, std::move(session));
}

namespace {

void reportThresholdChanges(const AthleteSettings &settings,
                            const CapacityEstimationResult &estimate,
                            runtime::ServiceRegistry &registry)
{
    const std::vector<ThresholdChange> changes =
        ThresholdChangeDetector::detect(settings, estimate);
    if (changes.empty()) {
        return;
    }
    if (const auto notifier = registry.tryFind<ThresholdChangeNotifier>()) {
        notifier->addChanges(changes);
    }
}

} // namespace

QCoro::Task<void> TrainingSessionMetricSteps::estimateCapacity(AthleteSettings settings,
                                                               database::TavroloDatabase &database,
                                                               runtime::ServiceRegistry &registry,
                                                               TrainingSession session)
{
    const CapacityEstimationResult estimate =
        co_await CapacityEstimationService::estimateForSession(
            settings, database, registry, std::move(session));
    reportThresholdChanges(settings, estimate, registry);
}

SessionSampleMetrics TrainingSessionMetricSteps::sampleMetrics(database::TavroloDatabase &database,
                                                               const TrainingSession &session,
                                                               bool estimateCapacity)
{
    SessionSampleMetrics worked;
    worked.bestEfforts = PowerCurveService::sessionBestEffortsBody(database, session);
    if (estimateCapacity) {
        const CapacityEstimationResult estimate =
            CapacityEstimationService::estimateFromSamples(session);
        worked.capacity = SampleCapacityEstimates{estimate.ftpa, estimate.lthr};
    }
    return worked;
}

std::optional<SessionMetricWrites>
TrainingSessionMetricSteps::prepareMetricWrites(database::TavroloDatabase &database,
                                                const AthleteSettings &settings,
                                                bool estimateCapacity,
                                                runtime::ServiceRegistry &registry,
                                                const TrainingSession &session,
                                                SessionSampleMetrics worked)
{
    SessionMetricWrites writes;
    writes.bestEfforts = worked.bestEfforts
                             ? std::move(worked.bestEfforts)
                             : PowerCurveService::sessionBestEffortsBody(database, session);
    if (!estimateCapacity) {
        return writes;
    }
    auto capacity = worked.capacity
                        ? CapacityEstimationService::prepareForSession(
                            settings,
                            registry,
                            session,
                            {worked.capacity->thresholdPace, worked.capacity->lthr, std::nullopt})
                        : CapacityEstimationService::prepareForSession(settings, registry, session);
    if (!capacity) {
        return writes;
    }
    // The body fills in the VO2max on the writer; the report reads it after the commit.
    auto estimate = std::make_shared<CapacityEstimationResult>(capacity->fromSamples);
    writes.capacity = [store = std::move(capacity->store), estimate](database::Session &db) {
        estimate->vo2max = store(db);
    };
    writes.afterCapacity = [settings, estimate, registry = &registry] {
        reportThresholdChanges(settings, *estimate, *registry);
    };
    return writes;
}

void registerTrainingSessionMetricSteps(runtime::ServiceRegistry &registry)
{
    registry.put<AbstractSessionMetricSteps>(std::make_shared<TrainingSessionMetricSteps>());
}

} // namespace tavrolo::training
