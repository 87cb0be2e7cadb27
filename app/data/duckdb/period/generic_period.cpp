/*
 * Splits a mixed batch of readings by type and hands each kind to the save function of its own
 * table. Heart rate is first cut to whole beats and grouped by source and day, while MET values
 * and steps stay flat lists. The kinds are saved one after another, so an exception from one save
 * skips those after it and is logged and rethrown by saveGenericPeriod.
 */
#include "data/duckdb/period/generic_period.h"

#include "data/duckdb/integration_codes.h"
#include "data/duckdb/period/hr_samples.h"
#include "data/duckdb/period/met_step_samples.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace tavrolo::samplestore {

namespace {

using common::DateTime;

// Cuts toward zero, so 72.9 becomes 72. Converting a double that int cannot hold is undefined
// behaviour, so NaN, infinities and magnitudes above 1e9 are turned away first.
std::optional<int> truncatedBpm(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e9) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

/// One ContinuousHrData per source and calendar day (of the reading's own date fields), in
/// order of first appearance; a later reading of the same instant replaces the earlier one.
std::vector<ContinuousHrData> groupHeartRate(const std::vector<GenericPeriodEntity> &readings)
{
    std::vector<std::pair<std::pair<QString, DateTime>, std::map<DateTime, int>>> groups;
    for (const GenericPeriodEntity &reading : readings) {
        const auto bpm = truncatedBpm(reading.value);
        // Skipped before a group is looked up, so a day with only unusable values produces no
        // entry.
        if (!bpm) {
            continue;
        }
        const QString source = intToSource(reading.integration);
        const QDate date = reading.timestamp.date();
        const DateTime day = DateTime::local(date.year(), date.month(), date.day());
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &entry) {
            return entry.first.first == source && entry.first.second == day;
        });
        if (group == groups.end()) {
            groups.push_back({{source, day}, {}});
            // push_back may move the vector's storage, so the iterator is taken anew.
            group = std::prev(groups.end());
        }
        // With 72.9 and then 75.2 at one timestamp, 75 remains. The map also keeps the readings in
        // time order, whatever order they came in.
        group->second.insert_or_assign(reading.timestamp, *bpm);
    }
    std::vector<ContinuousHrData> days;
    days.reserve(groups.size());
    for (auto &[key, data] : groups) {
        days.emplace_back(std::move(data), key.second, key.first);
    }
    return days;
}

// The parameters are taken by value because the coroutine still needs them after it has been
// suspended.
QCoro::Task<void> saveToSpecializedTables(std::shared_ptr<AbstractDuckDbService> service,
                                          std::vector<GenericPeriodEntity> entities)
{
    std::vector<GenericPeriodEntity> heartRate;
    std::vector<PeriodSample> met;
    std::vector<PeriodSample> steps;
    for (const GenericPeriodEntity &entity : entities) {
        const QString name = intToSource(entity.integration);
        switch (entity.type) {
        case GenericPeriodType::HeartRate:
            heartRate.push_back(entity);
            break;
        case GenericPeriodType::Met:
            met.push_back({name, entity.timestamp, entity.value});
            break;
        case GenericPeriodType::Steps:
            // Steps lose their fraction here, 10.8 becoming 10, while MET values are passed on
            // unchanged.
            steps.push_back({name, entity.timestamp, std::trunc(entity.value)});
            break;
        }
    }
    if (!heartRate.empty()) {
        co_await saveHrSamples(service, groupHeartRate(heartRate));
    }
    if (!met.empty()) {
        co_await saveMetSamples(service, std::move(met));
    }
    if (!steps.empty()) {
        co_await saveStepSamples(service, std::move(steps));
    }
}

} // namespace

QString toString(GenericPeriodType type)
{
    switch (type) {
    case GenericPeriodType::HeartRate:
        return QStringLiteral("GenericPeriodType.heartRate");
    case GenericPeriodType::Met:
        return QStringLiteral("GenericPeriodType.met");
    case GenericPeriodType::Steps:
        return QStringLiteral("GenericPeriodType.steps");
    }
    // Reached only for a value outside the enumerators; the result is then a null string.
    return {};
}

QCoro::Task<void> saveGenericPeriod(std::shared_ptr<AbstractDuckDbService> service,
                                    std::vector<GenericPeriodEntity> entities)
{
    try {
        // Awaited inside the try block, since returning the inner task would let its exceptions
        // pass this handler.
        co_await saveToSpecializedTables(std::move(service), std::move(entities));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to save generic period samples to DuckDB"),
            runtime::describeError(std::current_exception()).message);
        throw;
    }
}

} // namespace tavrolo::samplestore
