/*
 * Reads the sensing rows of three providers for a date range and maps them to one common record
 * type. SensingDomainSource::fetch calls getSensingForRange, which queries each provider's table
 * with its own row mapper and joins the results. Fields that a provider's mapper does not set stay
 * none. The joined list is grouped by provider, so a caller needing one order by date has to sort
 * it.
 */
#include "features/sensing/sensing_queries.h"

#include "data/database/dated_rows.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/oura_sensing_entities_table.h"
#include "data/database/polar_sensing_entities_table.h"

#include <cmath>

namespace tavrolo::sensing {

namespace {
using common::DateTime;

// Drops the fraction towards zero: 57.8 becomes 57. NaN and infinity have no whole-number form,
// and casting them would be undefined, so they count as no value.
std::optional<std::int64_t> truncated(const std::optional<double> &value)
{
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(*value));
}
} // namespace

SensingModel sensingFromOura(const database::OuraSensingEntity &row)
{
    SensingModel model;
    model.date = row.date;
    model.timestamp = row.timestamp.value_or(row.date);
    model.cardiovascularAge = row.cardiovascularAge;
    model.vo2Max = row.vo2Max;
    model.spo2Percentage = row.spo2Percentage;
    model.breathingDisturbanceIndex = row.breathingDisturbanceIndex;
    return model;
}

SensingModel sensingFromPolar(const database::PolarSensingEntity &row)
{
    SensingModel model;
    model.date = row.date;
    model.timestamp = row.startTime.value_or(row.date);
    // One stored reading fills two fields: 97 becomes 97.0 here and stays 97 in bloodOxygenPercent
    // below. Without a reading both are none.
    if (row.bloodOxygenPercent)
        model.spo2Percentage = static_cast<double>(*row.bloodOxygenPercent);
    model.temperatureCelsius = row.temperatureCelsius;
    model.recordingTimeDeltaMilliseconds = row.recordingTimeDeltaMilliseconds;
    model.sleepTimeSkinTemperatureCelsius = row.sleepTimeSkinTemperatureCelsius;
    model.deviationFromBaselineCelsius = row.deviationFromBaselineCelsius;
    model.testStatus = row.testStatus;
    model.bloodOxygenPercent = row.bloodOxygenPercent;
    model.spo2Class = row.spo2Class;
    model.spo2ValueDeviationFromBaseline = row.spo2ValueDeviationFromBaseline;
    model.spo2QualityAveragePercent = row.spo2QualityAveragePercent;
    model.averageHeartRateBpm = row.averageHeartRateBpm;
    model.heartRateVariabilityMs = row.heartRateVariabilityMs;
    model.spo2HrvDeviationFromBaseline = row.spo2HrvDeviationFromBaseline;
    return model;
}

SensingModel sensingFromIntervals(const database::IntervalsSensingEntity &row)
{
    SensingModel model;
    model.date = row.date;
    // The mapper takes no time of day from these rows, so both moments are equal.
    model.timestamp = row.date;
    model.vo2Max = row.vo2max;
    model.spo2Percentage = row.spO2;
    model.averageHeartRateBpm = truncated(row.rhr);
    model.heartRateVariabilityMs = truncated(row.hrv);
    return model;
}

QCoro::Task<std::vector<SensingModel>> getSensingForRange(
    std::shared_ptr<database::TavroloDatabase> database, DateTime start, DateTime end)
{
    using namespace database;
    // Each provider is awaited before the next query is made, which fixes the order Oura, Polar,
    // Intervals. An exception from a later read discards the records already gathered.
    auto oura = newestWithin<OuraSensingEntities>(database, start, end, &sensingFromOura);
    std::vector<SensingModel> models = co_await std::move(oura);
    auto polar = newestWithin<PolarSensingEntities>(database, start, end, &sensingFromPolar);
    std::ranges::move(co_await std::move(polar), std::back_inserter(models));
    auto intervals =
        newestWithin<IntervalsSensingEntities>(database, start, end, &sensingFromIntervals);
    std::ranges::move(co_await std::move(intervals), std::back_inserter(models));
    co_return models;
}

SensingDomainSource::SensingDomainSource(std::shared_ptr<database::TavroloDatabase> database)
    : m_database(std::move(database))
{}

QCoro::Task<std::vector<metric_query::FetchedItem>>
SensingDomainSource::fetch(metric_query_engine::DomainFetchRequest request)
{
    // Copied before the first suspension: the source may be gone when the query resumes.
    const std::shared_ptr<database::TavroloDatabase> database = m_database;
    // The request is a by-value parameter and so lives in the coroutine's frame; its range stays
    // valid across the suspension.
    std::vector<SensingModel> models =
        co_await getSensingForRange(database, request.range.start, request.range.end);
    std::vector<metric_query::FetchedItem> items;
    items.reserve(models.size());
    // Each record moves into its own shared, constant object, so items can be passed around
    // without copying the record. The models left in the vector are moved-from.
    for (SensingModel &model : models)
        items.emplace_back(std::make_shared<const SensingModel>(std::move(model)));
    co_return items;
}

} // namespace tavrolo::sensing
