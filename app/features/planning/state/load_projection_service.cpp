/*
 * Projects the training load by merging recorded efforts and planned sessions into one series with
 * a value for each day, which then goes through the load model. The asynchronous path reads the
 * clock once, has the loader fetch the efforts up to the end of today, and hands the rest to
 * projectOnto, which does no waiting. All lookups depend on keys being local day starts, so dates
 * pass through dayOf before they are used as keys or compared.
 */
#include "features/planning/state/load_projection_service.h"

#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/training_load_repository.h"
#include "features/planning/template_load_estimator.h"
#include "features/training/load/daily_effort_aggregator.h"

#include <chrono>
#include <unordered_map>

namespace tavrolo::planning {
namespace {

// Converts to local time before cutting to midnight; the other way round, a late evening session
// could land on the neighbouring day.
common::DateTime dayOf(const common::DateTime &date)
{
    return date.toLocal().startOfDay();
}

// A day without an entry counts as zero, so callers need no test for gaps.
double valueOn(const load::DatedValues &values, const common::DateTime &day)
{
    const auto found = values.find(day);
    return found == values.end() ? 0.0 : found->second;
}

// All arguments are taken by value, since the frame has to own them across the wait for the
// loader. The same now sets the loading window and the projection, so both agree on today even if
// midnight passes meanwhile.
QCoro::Task<PlanningLoadProjection> runProjection(DailyEffortLoader load,
                                                  common::DateTime now,
                                                  std::vector<PlannedTrainingSession> sessions,
                                                  std::vector<TrainingSessionTemplate> templates)
{
    const common::DateTime today = dayOf(now);
    const common::DateTime start = today.addCalendarDays(-PlanningLoadProjection::pastDays);
    // Up to the last moment of today, so that what was recorded today counts with today's plan.
    const common::DateTime endOfToday =
        today.addCalendarDays(1).subtract(std::chrono::milliseconds(1));
    const load::DatedValues efforts = co_await load(start, endOfToday);
    co_return PlanningLoadProjectionService::projectOnto(efforts, sessions, templates, now);
}

// The store is held by the frame; the repository reads it on the store's own thread.
QCoro::Task<load::DatedValues>
storedEfforts(std::shared_ptr<samplestore::AbstractDuckDbService> store,
              common::DateTime start,
              common::DateTime end)
{
    const samplestore::TrainingLoadRepository repository(store);
    co_return co_await repository.getDailyEfforts(start, end);
}

// Stands in for the store so that a projection can still be made from the planned sessions alone.
QCoro::Task<load::DatedValues> noEfforts(common::DateTime, common::DateTime)
{
    co_return load::DatedValues{};
}

} // namespace

PlanningLoadProjection::PlanningLoadProjection(common::DateTime today,
                                               load::TrainingLoadData trainingLoad,
                                               load::DatedValues plannedLoadByDay)
    : m_today(today)
    , m_futureDate(today.addCalendarDays(futureDays))
    , m_trainingLoad(std::move(trainingLoad))
    , m_plannedLoadByDay(std::move(plannedLoadByDay))
{}

load::TrainingLoadSnapshot PlanningLoadProjection::snapshotFor(const common::DateTime &date) const
{
    // Any time of day will do: 18:30 is cut to the midnight under which the series are keyed.
    const common::DateTime day = dayOf(date);
    return {.date = day,
            .dailyEffort = valueOn(m_trainingLoad.dailyEfforts, day),
            .atl = valueOn(m_trainingLoad.atl, day),
            .ctl = valueOn(m_trainingLoad.ctl, day),
            .tsb = valueOn(m_trainingLoad.tsb, day),
            .acwr = valueOn(m_trainingLoad.acwr, day)};
}

// Covers today as well as the days ahead, because projectOnto also counts sessions planned for
// today.
double PlanningLoadProjection::plannedTotalLoad() const
{
    double total = 0.0;
    for (const auto &[day, tss] : m_plannedLoadByDay)
        total += tss;
    return total;
}

PlanningLoadProjectionService::PlanningLoadProjectionService(DailyEffortLoader loadDailyEfforts,
                                                             Clock clock)
    : m_load(std::move(loadDailyEfforts))
    , m_clock(std::move(clock))
{}

PlanningLoadProjectionService PlanningLoadProjectionService::fromSampleStore(
    std::shared_ptr<samplestore::AbstractDuckDbService> store, Clock clock)
{
    // The store's state is tested only here, once; a service made before the store is initialised
    // keeps the empty loader.
    if (!store || !store->isInitialized())
        return PlanningLoadProjectionService(&noEfforts, std::move(clock));
    // Not a coroutine itself: the task it returns holds its own copy of the store.
    auto loader = [store](common::DateTime start, common::DateTime end) {
        return storedEfforts(store, start, end);
    };
    return PlanningLoadProjectionService(std::move(loader), std::move(clock));
}

QCoro::Task<PlanningLoadProjection>
PlanningLoadProjectionService::project(std::vector<PlannedTrainingSession> plannedSessions,
                                       std::vector<TrainingSessionTemplate> templates) const
{
    // The clock is read at the call, and the loader is copied into the task.
    return runProjection(m_load, m_clock(), std::move(plannedSessions), std::move(templates));
}

PlanningLoadProjection PlanningLoadProjectionService::projectOnto(
    const load::DatedValues &recordedEfforts,
    const std::vector<PlannedTrainingSession> &plannedSessions,
    const std::vector<TrainingSessionTemplate> &templates,
    const common::DateTime &now)
{
    const common::DateTime today = dayOf(now);
    const common::DateTime start = today.addCalendarDays(-PlanningLoadProjection::pastDays);
    const common::DateTime end = today.addCalendarDays(PlanningLoadProjection::futureDays);

    // Several recordings may fall on one day, so they are added up: 30 at 08:00 and 50 at 17:00
    // give 80 for that day.
    load::DatedValues efforts;
    for (const auto &[at, effort] : recordedEfforts)
        efforts[dayOf(at)] += effort;

    // Holds pointers into the caller's vector, which outlives this call. If two templates share an
    // id, the later one wins.
    std::unordered_map<QString, const TrainingSessionTemplate *> byId;
    for (const auto &one : templates)
        byId[one.id] = &one;

    load::DatedValues planned;
    for (const auto &session : plannedSessions) {
        // Sessions in any other status add no planned load.
        if (session.status != PlannedSessionStatus::scheduled
            && session.status != PlannedSessionStatus::rescheduled)
            continue;
        const common::DateTime day = dayOf(session.scheduledDate);
        // Both ends are included: a session today or exactly 30 days ahead counts, one on day 31
        // does not.
        if (day.isBefore(today) || day.isAfter(end))
            continue;
        const auto found = byId.find(session.templateId);
        // Without its template a session has nothing to estimate from and is left out.
        if (found == byId.end())
            continue;
        const double tss = TemplateLoadEstimator::estimate(*found->second).tss;
        // Written as a negation so that NaN is dropped too, as every comparison with NaN is false;
        // one NaN would spoil the day's sum.
        if (!(tss > 0))
            continue;
        planned[day] += tss;
    }

    // Every day gets an entry, rest days a zero, making 90 + 1 + 30 = 121 values. With 40 recorded
    // and 60 still planned, today enters as 100. Recorded efforts outside the window are not
    // looked up and so drop out.
    load::DatedValues series;
    for (common::DateTime day = start; !day.isAfter(end); day = day.addCalendarDays(1))
        series[day] = valueOn(efforts, day) + valueOn(planned, day);
    return {today, load::DailyEffortAggregator::calculateTrainingLoad(series), std::move(planned)};
}

} // namespace tavrolo::planning
