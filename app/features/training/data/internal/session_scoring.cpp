/*
 * Adds the computed scores to a session before it is stored. The steps run in a fixed order:
 * efficiency, loading the athlete's settings, effort with those settings, then normalized power.
 * Each step takes the session by reference and gives back a changed copy, or the same values when
 * it has nothing to add. Loaded settings are shared between saves through a cache whose generation
 * counter tells whether they went stale while loading. Without metric steps only the settings are
 * looked up.
 */
#include "features/training/data/internal/session_scoring.h"

#include "features/training/data/internal/save_failures.h"
#include "features/training/data/session_save_steps.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <map>
#include <utility>
#include <vector>

namespace tavrolo::training {

namespace {

// Gives default settings when no repository is registered or the load throws; the flag tells the
// two cases apart. The cache is held by shared pointer, so it outlives the suspension during the
// load.
QCoro::Task<ScoringSettings> scoringSettings(runtime::ServiceRegistry &registry,
                                             std::shared_ptr<ScoringSettingsCache> cache)
{
    ScoringSettings result{AthleteSettings::defaultSettings(), false};
    const auto repository = registry.tryFind<AbstractAthleteSettingsRepository>();
    if (!repository) {
        co_return result;
    }
    result.repositoryRegistered = true;
    // Cached settings count only for the repository they came from, so registering another one
    // forces a new load.
    if (cache->settings && cache->repository == repository) {
        result.settings = *cache->settings;
        co_return result;
    }
    // Taken before the suspension: a forget() that runs during the load raises the counter, say
    // from 4 to 5, and the comparison below then keeps the result out of the cache. This save
    // still uses it.
    const std::uint64_t generation = cache->generation;
    try {
        result.settings = co_await repository->loadAthleteSettings();
        if (generation == cache->generation) {
            cache->repository = repository;
            cache->settings = result.settings;
        }
    } catch (...) {
        // Nothing is cached on this path, so the next save tries to load again instead of staying
        // on the defaults.
        logging::getLogger().warning(QStringLiteral("Failed to load athlete settings: ")
                                     + runtime::errorMessage(std::current_exception()));
    }
    co_return result;
}

// Replaces all four efficiency values together, or none when the step returns nothing.
TrainingSession withEfficiency(AbstractSessionMetricSteps &steps, const TrainingSession &session)
{
    const auto metrics = steps.efficiencyMetrics(session);
    if (!metrics) {
        return session;
    }
    TrainingSessionFields f = session.fields();
    f.hrPaceFactor = metrics->hrPaceFactor;
    f.hrPowerFactor = metrics->hrPowerFactor;
    f.decoupling = metrics->decoupling;
    f.runningEconomy = metrics->runningEconomy;
    return TrainingSession(std::move(f));
}

/// The power samples of all laps joined in lap order, when their times rise throughout.
bool joinPowerInOrder(const TrainingSession &session,
                      std::vector<std::int64_t> &times,
                      std::vector<double> &values)
{
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            const RealSeries &samples = lap.powerSamples();
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const std::int64_t time = samples.micros()[i];
                // Equal times count as out of order too, since only the map in the caller can let
                // the later lap win. On false the vectors keep what was joined so far.
                if (!times.empty() && time <= times.back()) {
                    return false;
                }
                times.push_back(time);
                values.push_back(samples.valueAt(i));
            }
        }
    }
    return true;
}

/// The power samples of all laps in one time-keyed series: for equal times the later lap's
/// value wins.
std::pair<std::vector<std::int64_t>, std::vector<double>>
timeKeyedPower(const TrainingSession &session)
{
    std::vector<std::int64_t> times;
    std::vector<double> values;
    // Laps follow one another in time as a rule: their samples then simply join up.
    if (joinPowerInOrder(session, times, values)) {
        return {std::move(times), std::move(values)};
    }
    // Laps with times 10, 20 and 20, 30 end up here: the result is 10, 20, 30, with the second
    // lap's value at 20.
    std::map<std::int64_t, double> power;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            const RealSeries &samples = lap.powerSamples();
            for (std::size_t i = 0; i < samples.size(); ++i) {
                power.insert_or_assign(samples.micros()[i], samples.valueAt(i));
            }
        }
    }
    // Drops the partial join left by the failed attempt.
    times.clear();
    values.clear();
    for (const auto &[time, value] : power) {
        times.push_back(time);
        values.push_back(value);
    }
    return {std::move(times), std::move(values)};
}

/// A stored positive normalized power stays; otherwise it comes from the power samples of all
/// laps in one time-keyed series (for equal times the later lap's value wins).
TrainingSession withNormalizedPower(AbstractSessionMetricSteps &steps,
                                    const TrainingSession &session)
{
    // A stored zero or negative value is treated like a missing one and computed again; it stays
    // only if there are no samples or the step returns nothing.
    if (session.normalizedPower() && *session.normalizedPower() > 0) {
        return session;
    }
    const auto [times, values] = timeKeyedPower(session);
    if (times.empty()) {
        return session;
    }
    const auto normalized = steps.normalizedPower(times, values);
    if (!normalized) {
        return session;
    }
    TrainingSessionFields f = session.fields();
    f.normalizedPower = normalized;
    return TrainingSession(std::move(f));
}

} // namespace

QCoro::Task<common::Result<ScoredSession, SaveTrainingSessionFailure>>
scoredSession(runtime::ServiceRegistry &registry,
              std::shared_ptr<ScoringSettingsCache> cache,
              std::shared_ptr<AbstractSessionMetricSteps> steps,
              TrainingSession session)
{
    try {
        if (steps) {
            session = withEfficiency(*steps, session);
        }
        ScoringSettings settings = co_await scoringSettings(registry, std::move(cache));
        if (!steps) {
            co_return ScoredSession{std::move(session), std::move(settings)};
        }
        // Has its own handler so that a throw skips just this score: the assignment happens after
        // the call returns, and the session goes on with its efficiency values.
        try {
            session = steps->calculateEffort(session, settings.settings);
        } catch (...) {
            logging::getLogger().error(
                QStringLiteral("Failed to calculate effort scores for session %1")
                    .arg(session.id()),
                runtime::errorMessage(std::current_exception()));
        }
        // Runs after the effort step, which therefore sees the normalized power the session
        // arrived with, not the one computed here.
        session = withNormalizedPower(*steps, session);
        co_return ScoredSession{std::move(session), std::move(settings)};
    } catch (...) {
        // Reached by a throw from the efficiency or normalized power step, for example; the whole
        // save then ends in a logged failure.
        co_return common::Failure{databaseFailure(std::current_exception())};
    }
}

} // namespace tavrolo::training
