#include "features/training/capacity/capacity_estimation_service.h"

#include "features/training/capacity/capacity_estimators.h"
#include "features/training/capacity/capacity_repository.h"
#include "features/training/capacity/uuid_generator.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"
#include "features/training/util/sport_classifier.h"
#include "runtime/service_registry.h"

namespace tavrolo::training {

namespace {

constexpr auto minimumLthrDuration = std::chrono::seconds(1800);

/// One lap series of every lap; a later lap overwrites a repeated time.
template<typename V>
TimeSeries<V> mergedLapSeries(const TrainingSession &session,
                              const TimeSeries<V> &(Lap::*series)() const)
{
    typename TimeSeries<V>::Builder builder;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            const TimeSeries<V> &samples = (lap.*series)();
            for (std::size_t i = 0; i < samples.size(); ++i) {
                builder.insert(samples.timeAt(i), samples.valueAt(i));
            }
        }
    }
    return std::move(builder).build();
}

} // namespace

QCoro::Task<CapacityEstimationResult>
CapacityEstimationService::estimateForSession(AthleteSettings settings,
                                              database::TavroloDatabase &database,
                                              runtime::ServiceRegistry &registry,
                                              TrainingSession session)
{
    if (!registry.isRegistered<UuidGenerator>()) {
        co_return CapacityEstimationResult{};
    }
    const common::DateTime recordedAt = common::DateTime::now().toLocal();
    CapacityRepository repository(database, registry.find<UuidGenerator>());
    const std::optional<QString> sessionId = session.id();
    const IntSeries heartRate = mergedLapSeries<std::int64_t>(session, &Lap::hrSamples);
    const RealSeries pace = mergedLapSeries<double>(session, &Lap::paceSamples);

    CapacityEstimationResult result;
    if (SportClassifier::isRunningType(session.type()) && !pace.isEmpty()) {
        result.ftpa = FtpaEstimator::estimate(pace);
        if (result.ftpa) {
            co_await repository.insertEstimate(QStringLiteral("ftpa"),
                                               recordedAt,
                                               sessionId,
                                               QStringLiteral("estimated_20min"),
                                               static_cast<double>(*result.ftpa));
        }
    }
    if (heartRate.size() >= LthrEstimator::minimumSamples
        && session.duration() >= minimumLthrDuration) {
        result.lthr = LthrEstimator::estimateFromSession(heartRate, session.duration());
        if (result.lthr) {
            co_await repository.insertEstimate(QStringLiteral("lthr"),
                                               recordedAt,
                                               sessionId,
                                               QStringLiteral("session_hr"),
                                               static_cast<double>(*result.lthr));
        }
    }
    const std::vector<double> recent = co_await repository.getRecentSessionVo2MaxValues();
    result.vo2max = Vo2MaxEstimator::estimateFromRecentSessions(recent);
    if (result.vo2max) {
        co_await repository.insertEstimate(QStringLiteral("vo2max"),
                                           recordedAt,
                                           sessionId,
                                           QStringLiteral("session_vo2max"),
                                           *result.vo2max);
        co_return result;
    }
    const std::optional<std::int64_t> ftpa = result.ftpa ? result.ftpa : settings.ftpa;
    if (ftpa) {
        result.vo2max = Vo2MaxEstimator::estimateFromFtpa(*ftpa);
        if (result.vo2max) {
            co_await repository.insertEstimate(QStringLiteral("vo2max"),
                                               recordedAt,
                                               sessionId,
                                               QStringLiteral("ftpa_formula"),
                                               *result.vo2max);
        }
    }
    co_return result;
}

} // namespace tavrolo::training
