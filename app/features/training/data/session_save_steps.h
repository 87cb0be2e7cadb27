#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "features/training/data/athlete_settings.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {

class TrainingSession;

/// The efficiency values a save copies onto the session.
struct SessionEfficiencyValues
{
    std::optional<double> hrPaceFactor;
    std::optional<double> hrPowerFactor;
    std::optional<double> decoupling;
    std::optional<double> runningEconomy;
};

/// The writes of the metric steps after a session's rows, made ready for one writer
/// transaction. Each part throws on failure.
struct SessionMetricWrites
{
    /// Replaces the session's power best efforts.
    std::function<void(database::Session &)> bestEfforts;
    /// Logs the capacity estimates; empty when none are made.
    std::function<void(database::Session &)> capacity;
    /// After the commit of `capacity`, on the calling thread: hands threshold changes to the
    /// registered notifier. May be empty.
    std::function<void()> afterCapacity;
};

/// The capacity estimates of a session's own samples.
struct SampleCapacityEstimates
{
    /// Threshold pace, seconds per kilometre.
    std::optional<std::int64_t> thresholdPace;
    /// Lactate threshold heart rate, beats per minute.
    std::optional<std::int64_t> lthr;
};

/// The metric steps' work on a session's samples, done beside the scoring.
struct SessionSampleMetrics
{
    /// Replaces the session's power best efforts; empty when not worked out.
    std::function<void(database::Session &)> bestEfforts;
    /// None when not worked out.
    std::optional<SampleCapacityEstimates> capacity;
};

/// The metric steps of a save. Their calculators are built on top of the session store, so
/// the save finds them in the service registry; without them it stores the session as given.
class AbstractSessionMetricSteps
{
public:
    virtual ~AbstractSessionMetricSteps() = default;

    [[nodiscard]] virtual std::optional<SessionEfficiencyValues>
    efficiencyMetrics(const TrainingSession &session) = 0;
    /// The session with every lap's effort series; throws when scoring fails.
    [[nodiscard]] virtual TrainingSession calculateEffort(const TrainingSession &session,
                                                          const AthleteSettings &settings) = 0;
    [[nodiscard]] virtual std::optional<double>
    normalizedPower(std::span<const std::int64_t> sortedTimes, std::span<const double> values) = 0;
    /// Replaces the session's power best efforts.
    virtual QCoro::Task<void> upsertBestEfforts(database::TavroloDatabase &database,
                                                TrainingSession session) = 0;
    /// Estimates the session's capacities and hands threshold changes against `settings` to
    /// the registered notifier.
    virtual QCoro::Task<void> estimateCapacity(AthleteSettings settings,
                                               database::TavroloDatabase &database,
                                               runtime::ServiceRegistry &registry,
                                               TrainingSession session) = 0;

    /// What prepareMetricWrites needs of the session's samples, worked out from the session
    /// alone: the best-efforts write and, with `estimateCapacity`, the capacity estimates of
    /// the samples. Safe on any thread: it reads no registry and no stored row. Empty parts
    /// when the steps have none to give apart; throws when working it out fails.
    [[nodiscard]] virtual SessionSampleMetrics sampleMetrics(database::TavroloDatabase &database,
                                                             const TrainingSession &session,
                                                             bool estimateCapacity)
    {
        (void)database;
        (void)session;
        (void)estimateCapacity;
        return {};
    }

    /// What upsertBestEfforts and, with `estimateCapacity`, estimateCapacity write, for one
    /// transaction; nothing when the steps only write on their own (then those two run).
    /// `worked`, when given, is the session's sampleMetrics worked out beforehand.
    [[nodiscard]] virtual std::optional<SessionMetricWrites>
    prepareMetricWrites(database::TavroloDatabase &database,
                        const AthleteSettings &settings,
                        bool estimateCapacity,
                        runtime::ServiceRegistry &registry,
                        const TrainingSession &session,
                        SessionSampleMetrics worked)
    {
        (void)database;
        (void)settings;
        (void)estimateCapacity;
        (void)registry;
        (void)session;
        (void)worked;
        return std::nullopt;
    }
};

/// The saved route a session follows best.
struct SessionRouteMatch
{
    QString routeId;
    QString routeName;
    double similarity = 0.0;
};

/// What route matching starts from: the session's stored match, and whether any route is
/// saved (without one nothing matches).
struct RouteMatchStart
{
    std::optional<QString> storedRouteId;
    bool routesSaved = true;
};

/// Matching a saved session to the saved routes, provided by the routes feature through the
/// service registry; a save without it matches nothing.
class AbstractSessionRouteMatcher
{
public:
    virtual ~AbstractSessionRouteMatcher() = default;

    /// Whether ids for new match and effort rows can be made (the registry's UUID generator).
    [[nodiscard]] virtual bool canCreateIds(runtime::ServiceRegistry &registry) = 0;
    /// The route id of the session's stored match, if any.
    virtual QCoro::Task<std::optional<QString>>
    getMatchForSession(database::TavroloDatabase &database, QString sessionId) = 0;

    /// Whether any route is saved (true when the matcher cannot tell). A save reads the
    /// session's stored match only when one is.
    virtual QCoro::Task<bool> hasSavedRoutes(database::TavroloDatabase &database)
    {
        (void)database;
        co_return true;
    }

    virtual QCoro::Task<std::optional<SessionRouteMatch>>
    matchSessionToRoutes(database::TavroloDatabase &database,
                         std::shared_ptr<samplestore::AbstractDuckDbService> store,
                         TrainingSession session) = 0;
    /// Stores (or updates) the match of a route and a session.
    virtual QCoro::Task<void> insertRouteSessionMatch(database::TavroloDatabase &database,
                                                      QString routeId,
                                                      QString sessionId,
                                                      double similarityScore,
                                                      common::DateTime matchedAt) = 0;
    virtual QCoro::Task<void> computeSectionEffortsForMatch(database::TavroloDatabase &database,
                                                            QString routeId,
                                                            TrainingSession session,
                                                            runtime::ServiceRegistry &registry) = 0;
};

} // namespace tavrolo::training
