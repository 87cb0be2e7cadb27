/*
 * Turns stored nights and training load into one readiness score per local calendar day.
 * fetchReadinessRange cuts the range to local midnights, loads the nights and TSB values and has
 * buildBundlesForRange join them. calculateReadinessRange scores those bundles, and both
 * calculateReadiness and the query engine's source go through it, so a single day follows the same
 * path as a long range. Ranges are half-open throughout: the end's day is not scored.
 */
#include "features/wellness/readiness_service.h"

#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/training_load_repository.h"
#include "features/sleep/sleep.h"
#include "features/sleep/sleep_queries.h"
#include "features/training/load/daily_effort_aggregator.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::wellness {

namespace {
using common::DateTime;

// The date is taken after the change to local time, because the day a night belongs to depends on
// the zone: 23:30 UTC is already 01:30 of the next day at UTC+2.
ReadinessNight nightOf(const sleep::Sleep &night)
{
    return {.date = night->date.toLocal().date(),
            .durationSeconds = night->duration,
            .hrAverage = night->hrAvg,
            .hrvAverage = night->hrvAvg,
            .sleepScore = night->sleepScore};
}

// A missing factor stays missing and does not become 0, which is itself a possible score: 80 gives
// 80.0, none gives none.
std::optional<double> realOf(const std::optional<int> &value)
{
    return value ? std::optional(static_cast<double>(*value)) : std::nullopt;
}
} // namespace

QCoro::Task<std::map<DateTime, ReadinessInputBundle>>
fetchReadinessRange(sleep::SleepServices services, metric_query::DateRange range)
{
    // Both ends are cut to midnight before anything is loaded, so the sleep query, the TSB query
    // and the bundles agree on the same days.
    const DateTime start = range.start.toLocal().startOfDay();
    const DateTime end = range.end.toLocal().startOfDay();
    sleep::SleepRangeOptions options{.longSleepOnly = true};
    // The query starts 30 days early because the first day's baselines need the nights before it.
    const std::vector<sleep::Sleep> sleeps =
        co_await sleep::getSleepForRange(services, start.addCalendarDays(-30), end, options);
    std::vector<ReadinessNight> nights;
    nights.reserve(sleeps.size());
    for (const sleep::Sleep &night : sleeps)
        nights.push_back(nightOf(night));

    std::map<DateTime, double> tsb;
    if (services.sampleStore && services.sampleStore->isInitialized()) {
        try {
            const samplestore::TrainingLoadRepository repository(services.sampleStore);
            const auto calculate = [](const samplestore::DailyEfforts &efforts) {
                return load::DailyEffortAggregator::calculateTrainingLoad(efforts).tsb;
            };
            // The last day asked for is the one before the exclusive end: a range from 1 to 8
            // March asks for 1 to 7 March.
            tsb =
                co_await repository.getTrainingLoadData(end.addCalendarDays(-1), start, calculate);
        } catch (...) {
            // TSB is only one of four factors, so a failure is logged and the days are scored
            // without it.
            const auto error = runtime::describeError(std::current_exception());
            logging::getLogger().warning(
                QStringLiteral("ReadinessDataSource: could not fetch TSB range"), error.message);
            tsb.clear();
        }
    }
    co_return buildBundlesForRange(std::move(nights), end, start, tsb);
}

QCoro::Task<std::vector<ReadinessScore>> calculateReadinessRange(sleep::SleepServices services,
                                                                 metric_query::DateRange range)
{
    const std::map<DateTime, ReadinessInputBundle> bundles =
        co_await fetchReadinessRange(std::move(services), range);
    std::vector<ReadinessScore> scores;
    scores.reserve(bundles.size());
    // The map is ordered by day, so the scores come out in ascending date order.
    for (const auto &[day, bundle] : bundles)
        scores.push_back(readinessFromBundle(bundle, day));
    co_return scores;
}

QCoro::Task<ReadinessScore> calculateReadiness(sleep::SleepServices services, DateTime date)
{
    // The next calendar day, not 24 hours on: a 25-hour day would otherwise end on itself.
    const DateTime day = date.toLocal().startOfDay();
    const std::vector<ReadinessScore> scores =
        co_await calculateReadinessRange(std::move(services), {day, day.addCalendarDays(1)});
    // front() on an empty vector is undefined, so a missing day becomes an exception first.
    if (scores.empty())
        throw std::runtime_error("No readiness for " + day.toString().toStdString());
    co_return scores.front();
}

WellnessReadinessSource::WellnessReadinessSource(sleep::SleepServices services)
    : m_services(std::move(services))
{}

QCoro::Task<std::vector<metric_query_engine::ReadinessRowValues>>
WellnessReadinessSource::calculateReadinessRange(metric_query::DateRange range)
{
    // Copied before the first suspension: the source may be gone when the query resumes.
    const sleep::SleepServices services = m_services;
    // The namespace is spelled out because the member of the same name hides the free function
    // here.
    const std::vector<ReadinessScore> scores =
        co_await wellness::calculateReadinessRange(services, range);
    std::vector<metric_query_engine::ReadinessRowValues> values;
    values.reserve(scores.size());
    for (const ReadinessScore &score : scores)
        values.push_back(rowValuesOf(score));
    co_return values;
}

metric_query_engine::ReadinessRowValues rowValuesOf(const ReadinessScore &score)
{
    return {.date = score.date,
            .score = score.score,
            .sleep = realOf(score.factors.sleep),
            .hrv = realOf(score.factors.hrv),
            .rhr = realOf(score.factors.restingHr),
            .tsb = realOf(score.factors.tsb),
            .confidence = score.confidence};
}

} // namespace tavrolo::wellness
