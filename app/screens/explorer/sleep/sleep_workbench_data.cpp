/*
 * Turns a list of night ids into flat records for the sleep workbench. Samples are fetched first,
 * in one call for the whole list, because the mapping of a table row takes the row together with
 * its samples. The rows then come table by table, pass through the sleep model and end in
 * fromSleep, which copies the summary fields and caches the series that hold samples.
 * toMapDomainPrefixed later writes such a record out as a chart row. Nothing is shared between
 * calls: the sample map lives as long as one getSleepForWorkbench run.
 */
#include "screens/explorer/sleep/sleep_workbench_data.h"

#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/polar_sleeps_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sleep/sleep_samples_reader.h"
#include "features/sleep/sleep_mappers.h"
#include "features/sleep/sleep_phases.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QHash>

namespace tavrolo::explorer {

namespace {

using metric_query::Row;
using metric_query::Value;
using samplestore::SleepSampleKey;
using SamplesByKey = QHash<SleepSampleKey, sleep::SleepSamplesPtr>;

// Polar nights are stored by date, so their workbench id is that date with this suffix: "D-polar"
// stands for the night of date D. sampleKeys and polarDates both cut it off again and must agree
// on the result.
const QString polarSuffix = QStringLiteral("-polar");

// An empty optional becomes a default Value, so the key stays in the row with null. A present zero
// stays a zero and is not mistaken for a missing reading.
template<typename T>
Value optionalValue(const std::optional<T> &value)
{
    return value ? Value(*value) : Value();
}

// The three overloads let seriesRow treat every series alike: the sample type picks the conversion
// at compile time. A new series type in SleepWorkbenchSeries needs a sampleValue that accepts its
// samples.
Value sampleValue(int value)
{
    return Value(value);
}

Value sampleValue(double value)
{
    return Value(value);
}

Value sampleValue(sleep::SleepPhase phase)
{
    return Value(sleep::sleepPhaseText(phase));
}

// A series as the rows carry it: each sample under its time in epoch milliseconds.
template<typename Samples>
Row seriesRow(const Samples &samples)
{
    // A sample taken 1.5 seconds after the epoch gets the key "1500". The keys are text, so a
    // reader has to turn them back into numbers before doing sums with them.
    Row row;
    row.reserve(static_cast<int>(samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        row.append(QString::number(samples.timeAt(i).millisecondsSinceEpoch()),
                   sampleValue(samples.valueAt(i)));
    return row;
}

// Apart from the Polar suffix, an id does not tell which provider it belongs to, so it is asked
// for under each of the other three. Two ids, one of them ending in "-polar", give 3 + 4 = 7 keys;
// a key that matches nothing simply brings no samples.
std::vector<SleepSampleKey> sampleKeys(const QStringList &ids)
{
    std::vector<SleepSampleKey> keys;
    for (const QString &id : ids) {
        keys.push_back({QStringLiteral("oura"), id});
        keys.push_back({QStringLiteral("garmin"), id});
        keys.push_back({QStringLiteral("apple_health"), id});
        if (id.endsWith(polarSuffix))
            keys.push_back({QStringLiteral("polar"), id.chopped(polarSuffix.size())});
    }
    return keys;
}

// One fetch serves the nights of all four providers, so it asks for each column that any of them
// may fill.
std::set<samplestore::SleepSampleColumn> allSampleColumns()
{
    using C = samplestore::SleepSampleColumn;
    return {C::Hr, C::Hrv, C::BreathingRate, C::SleepPhase, C::Spo2, C::Stress, C::Movement};
}

// Takes no error as argument: it has to be called from within a catch block, where
// runtime::errorMessage() can still describe the exception being handled.
void logFetchFailure()
{
    const QString error = runtime::errorMessage();
    logging::LogManager::instance().logger().warning(
        QStringLiteral("Failed to fetch DuckDB sleep samples for workbench"), error, error);
}

// The store and the ids are taken by value because the coroutine suspends: references could
// outlive what the caller passed in.
QCoro::Task<SamplesByKey> fetchSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                       QStringList ids)
{
    SamplesByKey byKey;
    if (!store || !store->isInitialized())
        co_return byKey;
    try {
        auto entries = co_await samplestore::getMultipleSleepSamplesFromDuckDB(
            store, sampleKeys(ids), allSampleColumns());
        // The samples are moved into shared read-only data, so samplesFor hands out pointers and
        // copies no series.
        for (auto &entry : entries)
            byKey.insert(
                entry.key,
                std::make_shared<const samplestore::SleepSamplesData>(std::move(entry.samples)));
    } catch (...) {
        logFetchFailure();
        // No partly filled map leaves here: after a failure every night is mapped without stored
        // samples, not just some of them.
        byKey.clear();
    }
    co_return byKey;
}

// A key that is not in the map gives a null pointer, which the mappers receive for a night without
// stored samples.
sleep::SleepSamplesPtr
samplesFor(const SamplesByKey &byKey, const QString &source, const QString &id)
{
    return byKey.value(SleepSampleKey{source, id});
}

// Ids without the suffix are skipped, so the result may be empty; getSleepForWorkbench then leaves
// out the Polar query.
std::vector<QString> polarDates(const QStringList &ids)
{
    std::vector<QString> dates;
    for (const QString &id : ids) {
        if (id.endsWith(polarSuffix))
            dates.push_back(QString(id).remove(polarSuffix));
    }
    return dates;
}

} // namespace

SleepWorkbenchData SleepWorkbenchData::fromSleep(const sleep::Sleep &night)
{
    const sleep::SleepFields &f = night.fields();
    SleepWorkbenchData data{.id = f.id,
                            .integration = f.integration,
                            .providerKey = night.providerKey(),
                            .providerLabel = night.providerLabel(),
                            .type = f.type,
                            .date = f.date,
                            .startTime = f.startTime,
                            .endTime = f.endTime,
                            .duration = f.duration,
                            .hrAverage = f.hrAvg,
                            .hrvAverage = f.hrvAvg,
                            .breathingAverage = f.breathingAvg,
                            .sleepScore = f.sleepScore,
                            .readinessScore = f.readinessScore,
                            .remSleepDuration = f.remSleepDuration,
                            .deepSleepDuration = f.deepSleepDuration,
                            .lightSleepDuration = f.lightSleepDuration,
                            .awakeDuration = f.awakeDuration};
    // An empty series is not cached. The row form therefore has no key for it, and "no samples"
    // looks the same as "never filled".
    if (!f.hrSamples.empty())
        data.cacheSamples(QStringLiteral("hr"), f.hrSamples);
    if (!f.hrvSamples.empty())
        data.cacheSamples(QStringLiteral("hrv"), f.hrvSamples);
    if (!f.breathingSamples.empty())
        data.cacheSamples(QStringLiteral("breathing"), f.breathingSamples);
    if (!f.hypnogram.empty())
        data.cacheSamples(QStringLiteral("hypnogram"), f.hypnogram);
    return data;
}

void SleepWorkbenchData::cacheSamples(const QString &name, SleepWorkbenchSeries samples)
{
    cachedSamples.insert_or_assign(name, std::move(samples));
}

Row SleepWorkbenchData::toMapDomainPrefixed() const
{
    // With the integration "oura" the average heart rate lands under "oura.sleep.hr_average",
    // apart from the same field of another provider.
    const QString p = integration + QStringLiteral(".sleep.");
    Row row;
    // Room for "domainType", 18 fields and up to 4 series, 23 entries in all, so the row need not
    // grow while it is filled.
    row.reserve(24);
    row.append(QStringLiteral("domainType"), QStringLiteral("sleep"));
    row.append(p + QStringLiteral("id"), id);
    row.append(p + QStringLiteral("integration"), integration);
    row.append(p + QStringLiteral("provider_key"), providerKey);
    row.append(p + QStringLiteral("provider_label"), providerLabel);
    row.append(p + QStringLiteral("type"), type);
    row.append(p + QStringLiteral("date"), date.millisecondsSinceEpoch());
    row.append(p + QStringLiteral("start_time"), startTime.millisecondsSinceEpoch());
    row.append(p + QStringLiteral("end_time"), endTime.millisecondsSinceEpoch());
    row.append(p + QStringLiteral("duration"), duration);
    row.append(p + QStringLiteral("hr_average"), hrAverage);
    row.append(p + QStringLiteral("hrv_average"), hrvAverage);
    row.append(p + QStringLiteral("breathing_average"), optionalValue(breathingAverage));
    row.append(p + QStringLiteral("sleep_score"), optionalValue(sleepScore));
    row.append(p + QStringLiteral("readiness_score"), optionalValue(readinessScore));
    row.append(p + QStringLiteral("rem_sleep_duration"), optionalValue(remSleepDuration));
    row.append(p + QStringLiteral("deep_sleep_duration"), optionalValue(deepSleepDuration));
    row.append(p + QStringLiteral("light_sleep_duration"), optionalValue(lightSleepDuration));
    row.append(p + QStringLiteral("awake_duration"), optionalValue(awakeDuration));
    // Left the name used in cachedSamples, right the field name in the row. A series cached under
    // a name that is not listed here does not reach the row.
    const std::pair<const char *, const char *> series[] = {{"hr", "hr_samples"},
                                                            {"hrv", "hrv_samples"},
                                                            {"breathing", "breathing_samples"},
                                                            {"hypnogram", "hypnogram"}};
    for (const auto &[name, key] : series) {
        const auto found = cachedSamples.find(QString::fromLatin1(name));
        if (found == cachedSamples.end())
            continue;
        // The visitor builds the row for whichever series type the variant holds and nests it as a
        // single value under the key.
        row.append(p + QString::fromLatin1(key),
                   std::visit([](const auto &samples) { return Value(seriesRow(samples)); },
                              found->second));
    }
    return row;
}

QCoro::Task<std::vector<SleepWorkbenchData>>
getSleepForWorkbench(std::shared_ptr<database::TavroloDatabase> database,
                     std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                     QStringList sleepIds)
{
    std::vector<SleepWorkbenchData> records;
    // Returns before the sample store or the database is touched.
    if (sleepIds.isEmpty())
        co_return records;
    const SamplesByKey samples = co_await fetchSamples(sampleStore, sleepIds);
    const std::vector<QString> ids(sleepIds.begin(), sleepIds.end());

    // The whole id list goes to the Oura, Garmin and Apple Health tables alike; ids of other
    // providers find no row there.
    database::Query ouraQuery{.where = database::isIn(&database::OuraSleep::id, ids)};
    const auto ouraRows =
        co_await database->select(database::OuraSleepsTable{}, std::move(ouraQuery));
    for (const auto &row : ouraRows)
        records.push_back(SleepWorkbenchData::fromSleep(
            sleep::sleepFromOura(row, samplesFor(samples, QStringLiteral("oura"), row.id))));

    const std::vector<QString> dates = polarDates(sleepIds);
    if (!dates.empty()) {
        database::Query polarQuery{.where = database::isIn(&database::PolarSleep::date, dates)};
        const auto polarRows =
            co_await database->select(database::PolarSleepsTable{}, std::move(polarQuery));
        // row.date equals the id without its suffix, which is the form sampleKeys used for the
        // "polar" key.
        for (const auto &row : polarRows)
            records.push_back(SleepWorkbenchData::fromSleep(sleep::sleepFromPolar(
                row, samplesFor(samples, QStringLiteral("polar"), row.date))));
    }

    database::Query garminQuery{.where = database::isIn(&database::GarminSleep::summaryId, ids)};
    const auto garminRows =
        co_await database->select(database::GarminSleepsTable{}, std::move(garminQuery));
    for (const auto &row : garminRows)
        records.push_back(SleepWorkbenchData::fromSleep(sleep::sleepFromGarmin(
            row, samplesFor(samples, QStringLiteral("garmin"), row.summaryId))));

    database::Query appleQuery{.where = database::isIn(&database::AppleHealthSleep::id, ids)};
    const auto appleRows =
        co_await database->select(database::AppleHealthSleepsTable{}, std::move(appleQuery));
    for (const auto &row : appleRows)
        records.push_back(SleepWorkbenchData::fromSleep(sleep::sleepFromAppleHealth(
            row, samplesFor(samples, QStringLiteral("apple_health"), row.id))));
    // The records stand grouped by provider, not in the order of sleepIds, and an id without a row
    // has no record. Callers should match by id, not by position.
    co_return records;
}

} // namespace tavrolo::explorer
