#include "data/samplestore/period/generic_period.h"

#include "common/local_calendar.h"
#include "data/samplestore/integration_codes.h"
#include "data/samplestore/period/hr_samples.h"
#include "data/samplestore/period/met_step_samples.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace tavrolo::samplestore {

namespace {

using common::DateTime;

struct GroupKeyHash
{
    std::size_t operator()(const std::pair<int, std::int64_t> &key) const
    {
        return std::hash<std::int64_t>{}(key.second * 31 + key.first);
    }
};

std::optional<int> truncatedBpm(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e9) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

/// The integration code as a group key: every code without a name is one source, "unknown".
int sourceKey(int integration)
{
    return intToSource(integration) == QStringLiteral("unknown") ? -1 : integration;
}

/// One ContinuousHrData per source and calendar day (of the reading's own date fields), in
/// order of first appearance; a later reading of the same instant replaces the earlier one.
/// Readings come in runs of one source and day, mostly in time order: the day is asked of a
/// calendar that caches the zone's offsets, a group is looked up only when the run changes and
/// a reading is first tried at the end of its day.
std::vector<ContinuousHrData> groupHeartRate(const std::vector<GenericPeriodEntity> &readings)
{
    struct Group
    {
        int source;
        DateTime day;
        std::map<DateTime, int> data;
    };

    std::vector<Group> groups;
    std::unordered_map<std::pair<int, std::int64_t>, std::size_t, GroupKeyHash> groupOf;
    std::unordered_map<int, int> sourceKeys;
    common::LocalCalendar calendar;
    std::optional<std::pair<int, std::int64_t>> lastKey;
    std::map<DateTime, int> *data = nullptr;
    for (const GenericPeriodEntity &reading : readings) {
        if (reading.type != GenericPeriodType::HeartRate) {
            continue;
        }
        const auto bpm = truncatedBpm(reading.value);
        if (!bpm) {
            continue;
        }
        auto source = sourceKeys.find(reading.integration);
        if (source == sourceKeys.end()) {
            source = sourceKeys.emplace(reading.integration, sourceKey(reading.integration)).first;
        }
        const std::pair<int, std::int64_t> key{source->second,
                                               calendar.dayNumber(reading.timestamp)};
        if (key != lastKey) {
            auto [found, added] = groupOf.try_emplace(key, groups.size());
            if (added) {
                groups.push_back({key.first, calendar.localMidnight(key.second), {}});
            }
            data = &groups[found->second].data;
            lastKey = key;
        }
        data->insert_or_assign(data->end(), reading.timestamp, *bpm);
    }
    std::vector<ContinuousHrData> days;
    days.reserve(groups.size());
    for (Group &group : groups) {
        days.emplace_back(std::move(group.data), group.day, intToSource(group.source));
    }
    return days;
}

QCoro::Task<void> saveToSpecializedTables(std::shared_ptr<AbstractDuckDbService> service,
                                          std::vector<GenericPeriodEntity> entities)
{
    bool hasHeartRate = false;
    std::vector<PeriodSample> met;
    std::vector<PeriodSample> steps;
    for (const GenericPeriodEntity &entity : entities) {
        switch (entity.type) {
        case GenericPeriodType::HeartRate:
            hasHeartRate = true;
            break;
        case GenericPeriodType::Met:
            met.push_back({intToSource(entity.integration), entity.timestamp, entity.value});
            break;
        case GenericPeriodType::Steps:
            steps.push_back(
                {intToSource(entity.integration), entity.timestamp, std::trunc(entity.value)});
            break;
        }
    }
    std::vector<ContinuousHrData> heartRate;
    if (hasHeartRate) {
        heartRate = groupHeartRate(entities);
    }
    // The readings are grouped or copied: they need not wait for the writes.
    std::vector<GenericPeriodEntity>().swap(entities);
    if (hasHeartRate) {
        co_await saveHrSamples(service, std::move(heartRate));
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
    return {};
}

QCoro::Task<void> saveGenericPeriod(std::shared_ptr<AbstractDuckDbService> service,
                                    std::vector<GenericPeriodEntity> entities)
{
    try {
        co_await saveToSpecializedTables(std::move(service), std::move(entities));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to save generic period samples to DuckDB"),
            runtime::describeError(std::current_exception()).message);
        throw;
    }
}

} // namespace tavrolo::samplestore
