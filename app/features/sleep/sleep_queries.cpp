/*
 * Loads nights from the Oura, Polar, Apple Health and Garmin tables and maps each row to a Sleep.
 * A range request runs from getSleepForDate or getSleepForRange through nightsOf to one provider
 * or all four, and the joined nights are then sorted by end time. A request by id runs through
 * nightByKey, which reads the row first and its sample series second. Range reads map without
 * samples. Database errors reach the caller on both paths, while sample-store errors are logged
 * and leave the night without series.
 */
#include "features/sleep/sleep_queries.h"

#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sleep/sleep_samples_reader.h"
#include "features/sleep/internal/joined_parts.h"
#include "features/sleep/internal/sleep_log.h"
#include "features/sleep/sleep_provider_queries.h"
#include "runtime/tasks.h"

#include <algorithm>

namespace tavrolo::sleep {

namespace {

using Nights = std::vector<Sleep>;

// Arguments that are not plain copies are named before each co_await: g++ 12 destroys
// temporaries of a co_await expression twice.

QCoro::Task<Nights>
ouraNights(SleepServices services, common::DateTime start, common::DateTime end, bool longSleepOnly)
{
    std::vector<database::OuraSleep> rows =
        co_await getOuraSleepRowsForRange(services.database, start, end, longSleepOnly);
    if (rows.empty())
        co_return Nights{};
    co_return co_await sleepsFromOura(services.pool, std::move(rows));
}

// The rows one provider read for the range, each mapped to its night (without sample-store
// series).
template<typename Row>
QCoro::Task<Nights> nightsOfRows(QCoro::Task<std::vector<Row>> reading,
                                 Sleep (*toSleep)(const Row &, const SleepSamplesPtr &))
{
    const std::vector<Row> rows = co_await std::move(reading);
    Nights nights;
    nights.reserve(rows.size());
    for (const Row &row : rows)
        nights.push_back(toSleep(row, nullptr));
    co_return nights;
}

QCoro::Task<Nights> noNights()
{
    co_return Nights{};
}

// One provider's nights of the range; none for a name that is no provider of nights.
QCoro::Task<Nights> providerNights(const SleepServices &services,
                                   QStringView integration,
                                   common::DateTime start,
                                   common::DateTime end,
                                   bool longSleepOnly)
{
    // Names are compared exactly: "oura" matches, "Oura" falls through to noNights. This is a
    // plain function that hands back the provider's task, so `services` and `integration` are read
    // only during the call; as a coroutine it would keep both references beyond it. Only Oura
    // receives longSleepOnly.
    if (integration == u"oura")
        return ouraNights(services, start, end, longSleepOnly);
    if (integration == u"polar")
        return nightsOfRows(getPolarSleepRowsForRange(services.database, start, end),
                            &sleepFromPolar);
    if (integration == u"apple_health")
        return nightsOfRows(getAppleHealthSleepRowsForRange(services.database, start, end),
                            &sleepFromAppleHealth);
    if (integration == u"garmin")
        return nightsOfRows(getGarminSleepForRange(services.database, start, end),
                            &sleepFromGarmin);
    return noNights();
}

// All four run side by side on the database's readers.
QCoro::Task<Nights>
allNights(SleepServices services, common::DateTime start, common::DateTime end, bool longSleepOnly)
{
    // QCoro tasks start when they are created, so filling the vector starts all four reads;
    // awaiting inside the loop would run them one after another.
    std::vector<QCoro::Task<Nights>> queries;
    for (const char16_t *integration : {u"oura", u"polar", u"apple_health", u"garmin"})
        queries.push_back(providerNights(services, integration, start, end, longSleepOnly));
    return internal::joinedParts(std::move(queries));
}

QCoro::Task<Nights> nightsOf(SleepServices services,
                             common::DateTime start,
                             common::DateTime end,
                             SleepRangeOptions options)
{
    if (!options.integration)
        co_return co_await allNights(services, start, end, options.longSleepOnly);
    QCoro::Task<Nights> reading =
        providerNights(services, *options.integration, start, end, options.longSleepOnly);
    co_return co_await std::move(reading);
}

// Six is the length of "-polar": "abc-polar" becomes "abc", and an id without the suffix comes
// back unchanged, so both forms find the same night.
QString withoutPolarSuffix(const QString &id)
{
    return id.endsWith(u"-polar") ? id.chopped(6) : id;
}

// How one provider's night is read by its key: its row, the series the sample store holds
// under the provider's name and that key, and the provider's mapping of both.
template<typename Row>
struct NightByKeyReading
{
    const char *source;
    QCoro::Task<std::optional<Row>> (*readRow)(std::shared_ptr<database::TavroloDatabase>, QString);
    Sleep (*toSleep)(const Row &, const SleepSamplesPtr &);
};

template<typename Row>
QCoro::Task<std::optional<Sleep>>
nightByKey(SleepServices services, QString key, NightByKeyReading<Row> reading)
{
    // The row decides whether the night exists: without one, the sample store is not asked. `key`
    // is passed as a copy because the sample read needs it again.
    const auto row = co_await reading.readRow(services.database, key);
    if (!row)
        co_return std::nullopt;
    const QString source = QString::fromLatin1(reading.source);
    // A null result goes on to the mapping as it is, so a closed store or a failed read does not
    // stop the night from being returned.
    const SleepSamplesPtr samples = co_await fetchDuckDbSamples(services.sampleStore, source, key);
    co_return reading.toSleep(*row, samples);
}

const NightByKeyReading<database::PolarSleep> polarReading{
    "polar", &getPolarSleepById, &sleepFromPolar};
const NightByKeyReading<database::OuraSleep> ouraReading{"oura", &getOuraSleepById, &sleepFromOura};
const NightByKeyReading<database::GarminSleep> garminReading{
    "garmin", &getGarminSleepById, &sleepFromGarmin};
const NightByKeyReading<database::AppleHealthSleep> appleHealthReading{
    "apple_health", &getAppleHealthSleepById, &sleepFromAppleHealth};

// A Polar night's key is its date: the id without its "-polar".
QCoro::Task<std::optional<Sleep>> polarById(SleepServices services, QString id)
{
    return nightByKey(std::move(services), withoutPolarSuffix(id), polarReading);
}

QCoro::Task<std::optional<Sleep>> ouraById(SleepServices services, QString id)
{
    return nightByKey(std::move(services), std::move(id), ouraReading);
}

QCoro::Task<std::optional<Sleep>> garminById(SleepServices services, QString id)
{
    return nightByKey(std::move(services), std::move(id), garminReading);
}

QCoro::Task<std::optional<Sleep>> appleHealthById(SleepServices services, QString id)
{
    return nightByKey(std::move(services), std::move(id), appleHealthReading);
}

} // namespace

QCoro::Task<std::vector<Sleep>> getSleepForRange(SleepServices services,
                                                 common::DateTime start,
                                                 common::DateTime end,
                                                 SleepRangeOptions options)
{
    Nights nights = co_await nightsOf(services, start, end, options);
    // Each provider orders its nights by its own column, so the common order by end time is made
    // here. Nights with equal end times keep the order they were joined in.
    std::stable_sort(nights.begin(), nights.end(), [](const Sleep &a, const Sleep &b) {
        return a->endTime > b->endTime;
    });
    co_return nights;
}

QCoro::Task<std::vector<Sleep>>
getSleepForDate(SleepServices services, common::DateTime date, std::optional<QString> integration)
{
    // The day is rebuilt in local time, so the time of day in `date` has no effect. The Oura and
    // Apple Health queries add 24 hours to `end`: for day D they also return a night that ended at
    // 07:00 on D+1, while Polar takes nights that started on D.
    const QDate day = date.date();
    const common::DateTime start = common::DateTime::local(day.year(), day.month(), day.day());
    const common::DateTime end =
        common::DateTime::local(day.year(), day.month(), day.day(), 23, 59, 59);
    SleepRangeOptions options{.integration = std::move(integration)};
    co_return co_await getSleepForRange(std::move(services), start, end, std::move(options));
}

QCoro::Task<std::optional<Sleep>>
getSleepById(SleepServices services, QString id, std::optional<QString> integration)
{
    if (integration) {
        // Lowercased so that "Garmin" and "garmin" reach the same lookup; a name outside the four
        // gives none without reading a table.
        const QString name = integration->toLower();
        if (name == u"polar")
            co_return co_await polarById(services, id);
        if (name == u"oura")
            co_return co_await ouraById(services, id);
        if (name == u"garmin")
            co_return co_await garminById(services, id);
        if (name == u"apple_health")
            co_return co_await appleHealthById(services, id);
        co_return std::nullopt;
    }
    // The lookups run one at a time and the first hit ends the search, so a Polar id costs one row
    // read and a Garmin id three. Only the Polar lookup strips "-polar". An exception from one
    // lookup ends the search instead of moving on to the next provider.
    if (auto night = co_await polarById(services, id))
        co_return night;
    if (auto night = co_await ouraById(services, id))
        co_return night;
    if (auto night = co_await garminById(services, id))
        co_return night;
    co_return co_await appleHealthById(services, id);
}

QCoro::Task<SleepSamplesPtr> fetchDuckDbSamples(
    std::shared_ptr<samplestore::AbstractDuckDbService> store, QString source, QString id)
{
    if (!store || !store->isInitialized())
        co_return SleepSamplesPtr{};
    QString failure;
    try {
        samplestore::SleepSampleKey key{source, id};
        samplestore::SleepSamplesData samples =
            co_await samplestore::getSleepSamplesFromDuckDB(store, std::move(key));
        co_return std::make_shared<const samplestore::SleepSamplesData>(std::move(samples));
    } catch (...) {
        // The message is taken inside the handler, while the exception is still current. Nothing
        // is rethrown, so the caller sees the same null pointer as for a store that is not open.
        failure = runtime::errorMessage();
    }
    internal::sleepLog(logging::LogLevel::Warning,
                       QStringLiteral("Failed to fetch DuckDB samples for ") + id,
                       failure);
    co_return SleepSamplesPtr{};
}

} // namespace tavrolo::sleep
