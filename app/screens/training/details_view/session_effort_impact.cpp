/*
 * Works out how a session's effort moves the training load. loadEffortImpact reads the load model
 * up to the session's start from the sample store and hands it to effortImpact, which does the
 * arithmetic without I/O. That takes the model's last day as the state before, then adds the
 * effort to a copy of the daily efforts and runs the averages again for the state after. Both
 * report an absent model as an empty optional.
 */
#include "screens/training/details_view/session_effort_impact.h"

#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/training_load_repository.h"
#include "features/training/load/daily_effort_aggregator.h"

#include <QDebug>

#include <exception>

namespace tavrolo::training_details_view {

namespace {

// Needs an exact key, so a day missing from a series counts as 0.
double valueAt(const load::DatedValues &values, const common::DateTime &day)
{
    const auto found = values.find(day);
    return found == values.end() ? 0.0 : found->second;
}

} // namespace

std::optional<EffortImpact> effortImpact(const load::TrainingLoadData &data,
                                         const common::DateTime &sessionStart,
                                         double totalEffort)
{
    // The last day of the model at or before the start.
    auto after = data.ctl.upper_bound(sessionStart);
    // upper_bound gives the first day later than the start; if that is the first entry, stepping
    // back would leave the map.
    if (after == data.ctl.begin()) {
        return std::nullopt;
    }
    const common::DateTime day = std::prev(after)->first;
    EffortImpact impact{.before = {.date = day,
                                   .dailyEffort = valueAt(data.dailyEfforts, day),
                                   .atl = valueAt(data.atl, day),
                                   .ctl = valueAt(data.ctl, day),
                                   .tsb = valueAt(data.tsb, day),
                                   .acwr = valueAt(data.acwr, day)},
                        .after = std::nullopt};
    // Written as a negation so that NaN also stops here with only the state before.
    if (!(totalEffort > 0.0)) {
        return impact;
    }
    load::DatedValues efforts = data.dailyEfforts;
    const common::DateTime sessionDay = sessionStart.toLocal().startOfDay();
    // Efforts are keyed by local midnight: a start at 18:30 adds to that day's 00:00 entry, or
    // creates it.
    efforts[sessionDay] = valueAt(efforts, sessionDay) + totalEffort;
    const load::DatedValues atl = load::DailyEffortAggregator::calculateATL(efforts);
    const load::DatedValues ctl = load::DailyEffortAggregator::calculateCTL(efforts);
    load::TrainingLoadSnapshot next{.date = sessionStart,
                                    .dailyEffort = efforts[sessionDay],
                                    .atl = valueAt(atl, sessionDay),
                                    .ctl = valueAt(ctl, sessionDay)};
    // With ctl 50 and atl 60, tsb is -10 and acwr 1.2; a ctl of 0 gives acwr 0 instead of a
    // division by zero.
    next.tsb = next.ctl - next.atl;
    next.acwr = next.ctl > 0.0 ? next.atl / next.ctl : 0.0;
    impact.after = next;
    return impact;
}

// The parameters are taken by value so that they live in the coroutine frame across the await.
QCoro::Task<std::optional<EffortImpact>>
loadEffortImpact(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                 common::DateTime sessionStart,
                 double totalEffort)
{
    if (!store || !store->isInitialized()) {
        co_return std::nullopt;
    }
    try {
        const samplestore::TrainingLoadRepository repository(store);
        const load::TrainingLoadData data = co_await repository.getTrainingLoadData(
            sessionStart,
            sessionStart.subtract(samplestore::TrainingLoadRepository::warmUp),
            [](const samplestore::DailyEfforts &efforts) {
                return load::DailyEffortAggregator::calculateTrainingLoad(efforts);
            });
        co_return effortImpact(data, sessionStart, totalEffort);
    } catch (const std::exception &error) {
        qWarning() << "Failed to load DuckDB training load context, showing effort only:"
                   << error.what();
    }
    co_return std::nullopt;
}

} // namespace tavrolo::training_details_view
