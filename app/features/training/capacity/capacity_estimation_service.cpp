/*
 * Estimates an athlete's capacity values from one training session and prepares the database
 * writes that log them. estimateFromSamples() merges the lap series and runs the estimators;
 * prepareForSession() packs the results, fresh ids and a timestamp into a self-contained function
 * object; estimateForSession() runs that object in a transaction. VO2max is the exception: it is
 * worked out inside the transaction, because it reads stored values of recent sessions. Without a
 * registered UuidGenerator nothing is prepared or stored.
 */
#include "features/training/capacity/capacity_estimation_service.h"

#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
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

// Compared with >=, so a session of exactly 1800 seconds, or 30 minutes, qualifies.
constexpr auto minimumLthrDuration = std::chrono::seconds(1800);

/// The only lap that carries samples of `series`; none when two or more laps do.
template<typename V>
const TimeSeries<V> *onlyLapSeries(const TrainingSession &session,
                                   const TimeSeries<V> &(Lap::*series)() const)
{
    // Null has two meanings for the caller: no lap has samples, or several do. A result points at
    // the lap's own series, so it must not be kept longer than the session.
    const TimeSeries<V> *only = nullptr;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            const TimeSeries<V> &samples = (lap.*series)();
            // Empty laps do not count, so a session with three laps of which one has samples still
            // takes the short path.
            if (samples.isEmpty()) {
                continue;
            }
            if (only) {
                return nullptr;
            }
            only = &samples;
        }
    }
    return only;
}

/// One lap series of every lap; a later lap overwrites a repeated time.
template<typename V>
TimeSeries<V> mergedLapSeries(const TrainingSession &session,
                              const TimeSeries<V> &(Lap::*series)() const)
{
    // A series holds each time once, so the series of a single lap is its own merge.
    if (const TimeSeries<V> *only = onlyLapSeries(session, series)) {
        return *only;
    }
    // Reached with several filled laps or with none; in the second case nothing is inserted and
    // the result is empty. Laps have to be inserted in session order for the later value to win:
    // 150 and then 155 at the same time leaves 155.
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

/// The estimate log rows of one session, written in one transaction: the estimates from its
/// own samples, then its VO2max from the recent sessions (this one included, as stored), else
/// from the threshold pace. Gives the VO2max stored.
struct StoreSessionEstimates
{
    // One estimate waiting to be logged. The time and session id are not repeated here, because
    // all rows of a session share those of the enclosing object.
    struct Row
    {
        QString id;
        QString metricType;
        QString source;
        double value = 0.0;
    };

    std::vector<Row> fromSamples;
    // One id is enough, since at most one of the two VO2max branches below inserts a row.
    QString vo2MaxId;
    // Used only when the recent sessions give no VO2max; empty when neither the samples nor the
    // settings supply a pace.
    std::optional<std::int64_t> thresholdPace;
    common::DateTime recordedAt;
    std::optional<QString> sessionId;

    // Works only on its own fields and the session passed in, so it can be prepared first and run
    // later.
    std::optional<double> operator()(database::Session &db) const
    {
        for (const Row &row : fromSamples) {
            CapacityRepository::insertEstimate(
                db, row.id, row.metricType, recordedAt, sessionId, row.source, row.value);
        }
        // Read through the same database session as the inserts, so it belongs to the same
        // transaction.
        const std::vector<double> recent = CapacityRepository::recentSessionVo2MaxValues(db);
        if (const auto vo2Max = Vo2MaxEstimator::estimateFromRecentSessions(recent)) {
            CapacityRepository::insertEstimate(db,
                                               vo2MaxId,
                                               QStringLiteral("vo2max"),
                                               recordedAt,
                                               sessionId,
                                               QStringLiteral("session_vo2max"),
                                               *vo2Max);
            // Returning here keeps the threshold pace from adding a second VO2max row for the same
            // session.
            return vo2Max;
        }
        if (!thresholdPace) {
            return std::nullopt;
        }
        const auto vo2Max = Vo2MaxEstimator::estimateFromFtpa(*thresholdPace);
        if (vo2Max) {
            CapacityRepository::insertEstimate(db,
                                               vo2MaxId,
                                               QStringLiteral("vo2max"),
                                               recordedAt,
                                               sessionId,
                                               QStringLiteral("ftpa_formula"),
                                               *vo2Max);
        }
        // May be empty: when the formula yields nothing, no VO2max row is written, but the rows
        // from the samples remain.
        return vo2Max;
    }
};

// Turns each estimate that is present into a row and skips the others. With ftpa 300 and no lthr
// the list holds one row: "ftpa", "estimated_20min", 300.0.
StoreSessionEstimates storeBody(const CapacityEstimationResult &fromSamples,
                                UuidGenerator &uuid,
                                std::optional<std::int64_t> thresholdPace,
                                std::optional<QString> sessionId)
{
    StoreSessionEstimates body;
    if (fromSamples.ftpa) {
        body.fromSamples.push_back({uuid.v4(),
                                    QStringLiteral("ftpa"),
                                    QStringLiteral("estimated_20min"),
                                    static_cast<double>(*fromSamples.ftpa)});
    }
    if (fromSamples.lthr) {
        body.fromSamples.push_back({uuid.v4(),
                                    QStringLiteral("lthr"),
                                    QStringLiteral("session_hr"),
                                    static_cast<double>(*fromSamples.lthr)});
    }
    // Drawn on every call, even though it stays unused when no VO2max can be worked out.
    body.vo2MaxId = uuid.v4();
    body.thresholdPace = thresholdPace;
    // Taken when the body is built, not when it runs, so the rows carry the time of preparation.
    body.recordedAt = common::DateTime::now().toLocal();
    body.sessionId = std::move(sessionId);
    return body;
}

} // namespace

CapacityEstimationResult
CapacityEstimationService::estimateFromSamples(const TrainingSession &session)
{
    CapacityEstimationResult result;
    // Pace is evaluated for running types only, whereas the heart rate below is evaluated for any
    // sport.
    if (SportClassifier::isRunningType(session.type())) {
        const RealSeries pace = mergedLapSeries<double>(session, &Lap::paceSamples);
        if (!pace.isEmpty()) {
            result.ftpa = FtpaEstimator::estimate(pace);
        }
    }
    // The duration is tested first, so a short session does not pay for merging its heart rate. A
    // long one still needs enough samples; otherwise lthr stays empty.
    if (session.duration() >= minimumLthrDuration) {
        const IntSeries heartRate = mergedLapSeries<std::int64_t>(session, &Lap::hrSamples);
        if (heartRate.size() >= LthrEstimator::minimumSamples) {
            result.lthr = LthrEstimator::estimateFromSession(heartRate, session.duration());
        }
    }
    return result;
}

std::optional<SessionCapacityWrites>
CapacityEstimationService::prepareForSession(const AthleteSettings &settings,
                                             runtime::ServiceRegistry &registry,
                                             const TrainingSession &session)
{
    // Tested here as well as in the overload below, so the samples are not evaluated when the
    // result could not be stored.
    if (!registry.isRegistered<UuidGenerator>()) {
        return std::nullopt;
    }
    return prepareForSession(settings, registry, session, estimateFromSamples(session));
}

// For callers that already have the estimates. The session's own threshold pace goes before the
// one in the settings: an estimate of 290 with 300 in the settings uses 290, and without an
// estimate 300 is used.
std::optional<SessionCapacityWrites>
CapacityEstimationService::prepareForSession(const AthleteSettings &settings,
                                             runtime::ServiceRegistry &registry,
                                             const TrainingSession &session,
                                             const CapacityEstimationResult &fromSamples)
{
    if (!registry.isRegistered<UuidGenerator>()) {
        return std::nullopt;
    }
    // One transaction for all of them: a save does not wait on a commit per estimate.
    StoreSessionEstimates body = storeBody(fromSamples,
                                           *registry.find<UuidGenerator>(),
                                           fromSamples.ftpa ? fromSamples.ftpa : settings.ftpa,
                                           session.id());
    return SessionCapacityWrites{fromSamples, std::move(body)};
}

// The settings and the session are taken by value and live in the coroutine frame, but the
// database and the registry are references and must outlive the task.
QCoro::Task<CapacityEstimationResult>
CapacityEstimationService::estimateForSession(AthleteSettings settings,
                                              database::TavroloDatabase &database,
                                              runtime::ServiceRegistry &registry,
                                              TrainingSession session)
{
    const std::optional<SessionCapacityWrites> writes =
        prepareForSession(settings, registry, session);
    // Callers get an empty result here, the same as when no estimate was possible.
    if (!writes) {
        co_return CapacityEstimationResult{};
    }
    CapacityEstimationResult result = writes->fromSamples;
    const auto store = writes->store;
    // The transaction's return value fills vo2max, which the estimates from the samples leave
    // empty. If the transaction throws, the exception reaches whoever awaits this task and no
    // result is returned.
    result.vo2max = co_await database.transaction(store);
    co_return result;
}

} // namespace tavrolo::training
