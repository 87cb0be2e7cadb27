/*
 * Fetches the wellness days of a date range and stores each as up to four database rows. The run
 * reads the listed objects into records, then takes every record through the row kinds in a fixed
 * order: extract a map, save it, count it. Saving rebuilds a typed row from the map and throws on
 * a bad value; the loop turns that into a logged error and goes on with the next row. The
 * registered step finds the database when it runs, starts the service and passes on three of the
 * counts.
 */
#include "features/integrations/intervals/intervals_wellness_sync.h"

#include "common/json_member.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/intervals_stresses_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/wellness_columns.h"
#include "features/activity/sync/intervals_activity_metrics.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::intervals {

namespace {

// Reports a bad map by exception. Within a sync the throw happens inside the save task and comes
// out where that task is awaited.
[[noreturn]] void refuseWellnessRow(const std::string &why)
{
    throw std::invalid_argument("Intervals wellness row: " + why);
}

// Absent or null gives none, while a value of another kind throws. Unlike the reading of the
// service's records, nothing is rounded here: 72.5 is refused.
std::optional<std::int64_t> rowWhole(const IntervalsObject &row, const char *key)
{
    const IntervalsObject *value = common::presentJsonMember(row, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        refuseWellnessRow(std::string("\"") + key + "\" is not a whole number");
    return value->get<std::int64_t>();
}

// Accepts whole JSON numbers too, which the resting heart rate relies on: 52 is read as 52.0.
std::optional<double> rowReal(const IntervalsObject &row, const char *key)
{
    const IntervalsObject *value = common::presentJsonMember(row, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        refuseWellnessRow(std::string("\"") + key + "\" is not a number");
    return value->get<double>();
}

// Takes only JSON text. A number is refused, not converted, so the mood must already be text in
// the map.
std::optional<QString> rowText(const IntervalsObject &row, const char *key)
{
    const IntervalsObject *value = common::presentJsonMember(row, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        refuseWellnessRow(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(value->get<std::string>());
}

/// The row's key and its day; a plain day is local midnight.
template<typename Row>
Row dayRow(const IntervalsObject &map)
{
    if (!map.is_object())
        refuseWellnessRow("not a JSON object");
    Row row;
    // Each row needs its day, so a missing id is an error here, while the other fields may be
    // absent.
    const std::optional<QString> id = rowText(map, "id");
    if (!id)
        refuseWellnessRow("\"id\" is missing");
    // Parsed before the row is filled, so a text that is no date stops the save before anything
    // reaches the database.
    const std::optional<common::DateTime> date = common::DateTime::tryParse(*id);
    if (!date)
        refuseWellnessRow("\"id\" is not a date: " + id->toStdString());
    // The row keeps the id text exactly as given, next to the date parsed from it.
    row.id = *id;
    row.date = *date;
    return row;
}

// The keys here have to match those written by extractStressData. A key renamed on one side only
// would read as absent and leave its field empty without an error.
database::IntervalsStressEntity stressRow(const IntervalsObject &map)
{
    auto row = dayRow<database::IntervalsStressEntity>(map);
    row.stress = rowWhole(map, "stress");
    row.fatigue = rowWhole(map, "fatigue");
    row.soreness = rowWhole(map, "soreness");
    row.mood = rowText(map, "mood");
    return row;
}

// Every value is read as a real, including the resting heart rate, which arrives as a whole
// number.
database::IntervalsSensingEntity sensingRow(const IntervalsObject &map)
{
    auto row = dayRow<database::IntervalsSensingEntity>(map);
    row.hrv = rowReal(map, "hrv");
    row.rhr = rowReal(map, "resting_hr");
    row.vo2max = rowReal(map, "vo2max");
    row.hrvSdnn = rowReal(map, "hrv_sdnn");
    row.spO2 = rowReal(map, "spo2");
    return row;
}

// Durations and quality must be whole numbers; score, heart rate and readiness may have fractions.
database::IntervalsSleepEntity sleepRow(const IntervalsObject &map)
{
    auto row = dayRow<database::IntervalsSleepEntity>(map);
    row.sleepSecs = rowWhole(map, "sleep_secs");
    row.sleepScore = rowReal(map, "sleep_score");
    row.sleepQuality = rowWhole(map, "sleep_quality");
    row.avgSleepingHR = rowReal(map, "avg_sleeping_hr");
    row.readiness = rowReal(map, "readiness");
    return row;
}

// The row is built inside the task, so a bad map fails the task as a failed store does.
template<auto MakeRow>
QCoro::Task<void> storeMap(std::shared_ptr<database::TavroloDatabase> database, IntervalsObject map)
{
    const auto row = MakeRow(map);
    // The coroutine owns its database pointer and map as by-value parameters, so both last until
    // the upsert has finished, even if the caller's copies are gone.
    auto upsert = database->upsert(database::wellnessRecordCompanion(row));
    (void)co_await std::move(upsert);
}

// Binds a database to one row builder. The builder is a template argument, so the savers differ
// only in the function named there.
template<auto MakeRow>
SaveIntervalsWellnessRow saverOf(std::shared_ptr<database::TavroloDatabase> database)
{
    // A plain lambda that starts the coroutine and passes it a copy of the pointer. The running
    // task does not depend on the lambda and may outlive it.
    return [database](IntervalsObject map) { return storeMap<MakeRow>(database, std::move(map)); };
}

/// One kind of row: its map, its save and its words in the log.
struct RowKind
{
    // Gives none when the record has nothing for this kind, and the sync then skips it.
    std::optional<IntervalsObject> (*extract)(const IntervalsWellness &);
    SaveIntervalsWellnessRow save;
    const char *words;
    // Points to the counter in the result that goes up with each saved row, so one loop serves all
    // kinds.
    int WellnessSyncResult::*count;
};

// In the order a day's rows are stored; the step rows go through the activity leg's save.
std::vector<RowKind> rowKinds(const std::shared_ptr<database::TavroloDatabase> &database)
{
    return {
        {&IntervalsWellnessMapper::extractStressData,
         saveIntervalsStressJson(database),
         "stress",
         &WellnessSyncResult::stress},
        {&IntervalsWellnessMapper::extractSensingData,
         saveIntervalsSensingJson(database),
         "sensing",
         &WellnessSyncResult::sensing},
        {&IntervalsWellnessMapper::extractSleepData,
         saveIntervalsSleepJson(database),
         "sleep",
         &WellnessSyncResult::sleep},
        {&IntervalsWellnessMapper::extractActivityMetricsData,
         activity_sync::saveIntervalsActivityMetricsJson(database),
         "activity metrics",
         &WellnessSyncResult::activityMetrics},
    };
}

// Runs one whole sync. The parameters are taken by value because the coroutine goes on after its
// caller has returned, and references could dangle at the first suspension.
QCoro::Task<WellnessSyncResult> runWellnessSync(std::shared_ptr<IntervalsApiClient> client,
                                                std::shared_ptr<database::TavroloDatabase> database,
                                                common::DateTime start,
                                                common::DateTime end)
{
    auto &logger = logging::getLogger();
    logger.debug(QStringLiteral("Starting wellness sync from ") + start.toIso8601String()
                 + QStringLiteral(" to ") + end.toIso8601String());
    auto listing = client->listWellness(start, end);
    const IntervalsResult<IntervalsList> listed = co_await std::move(listing);
    WellnessSyncResult result;
    // Without a listing there is nothing to store. The failure comes back as a result with one
    // error and all other counts at zero, not as an exception.
    if (!listed) {
        logger.warning(QStringLiteral("Failed to fetch wellness data: ") + listed.error());
        result.errors = 1;
        co_return result;
    }
    std::vector<IntervalsWellness> records;
    records.reserve(listed.value().size());
    for (const IntervalsObject &object : listed.value()) {
        QStringList warnings;
        records.push_back(IntervalsWellness::fromJson(object, &warnings));
        for (const QString &warning : warnings)
            logger.warning(warning);
        // Every warning counts as an error, although the rest of the day is still used: a day with
        // two unreadable values adds 2 here and can still have all its rows saved.
        result.errors += static_cast<int>(warnings.size());
    }
    logger.debug(QStringLiteral("Fetched %1 wellness records").arg(records.size()));
    // Counts every listed record, even one that ends up without a row.
    result.processed = static_cast<int>(records.size());

    const std::vector<RowKind> kinds = rowKinds(database);
    for (const IntervalsWellness &record : records) {
        // A day with stress 3 and 8000 steps passes all four kinds, saves two rows and raises the
        // stress and activity metrics counts by one each; sensing and sleep give no map.
        for (const RowKind &kind : kinds) {
            std::optional<IntervalsObject> map = kind.extract(record);
            if (!map)
                continue;
            const QString words = QString::fromLatin1(kind.words);
            std::exception_ptr failure;
            // Covers both the start of the save and its await, so a bad map and a failed store end
            // in the same place. Without the catch, one bad row would end the whole run.
            try {
                auto save = kind.save(std::move(*map));
                co_await std::move(save);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                logger.warning(QStringLiteral("Failed to save ") + words
                               + QStringLiteral(" data for ") + record.id + QStringLiteral(": ")
                               + runtime::errorMessage(failure));
                ++result.errors;
                continue;
            }
            // Reached only after the awaited save has succeeded, so a row is counted either here
            // or as an error, not as both.
            ++(result.*kind.count);
            logger.debug(QStringLiteral("Saved ") + words + QStringLiteral(" data for ")
                         + record.id);
        }
    }
    logger.debug(QStringLiteral("Wellness sync complete: %1 stress, %2 sensing, %3 sleep, %4 "
                                "activity metrics records saved, %5 errors")
                     .arg(result.stress)
                     .arg(result.sensing)
                     .arg(result.sleep)
                     .arg(result.activityMetrics)
                     .arg(result.errors));
    co_return result;
}

// Adapts a sync to the smaller result of the registered step. The registry is passed as a pointer,
// so it has to exist when the run looks up the database.
QCoro::Task<IntervalsWellnessCounts> runWellnessPhase(runtime::ServiceRegistry *registry,
                                                      std::shared_ptr<IntervalsApiClient> client,
                                                      common::DateTime start,
                                                      common::DateTime end)
{
    // Looked up for each run instead of at registration, so the step can be registered before the
    // database is.
    const auto database = registry->find<database::TavroloDatabase>();
    const IntervalsWellnessSyncService service(std::move(client));
    auto syncing = service.syncWellness(database, start, end);
    const WellnessSyncResult result = co_await std::move(syncing);
    // Only three counts go on from here; the saved activity metrics and the errors show up in the
    // log.
    co_return IntervalsWellnessCounts{
        .stress = result.stress, .sensing = result.sensing, .sleep = result.sleep};
}

} // namespace

// Makes a saver for maps like those of extractStressData. It can also be called outside a sync;
// the caller then has to handle the exception that a bad map raises when the task is awaited.
SaveIntervalsWellnessRow
saveIntervalsStressJson(std::shared_ptr<database::TavroloDatabase> database)
{
    return saverOf<&stressRow>(std::move(database));
}

SaveIntervalsWellnessRow
saveIntervalsSensingJson(std::shared_ptr<database::TavroloDatabase> database)
{
    return saverOf<&sensingRow>(std::move(database));
}

SaveIntervalsWellnessRow saveIntervalsSleepJson(std::shared_ptr<database::TavroloDatabase> database)
{
    return saverOf<&sleepRow>(std::move(database));
}

IntervalsWellnessSyncService::IntervalsWellnessSyncService(
    std::shared_ptr<IntervalsApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<WellnessSyncResult>
IntervalsWellnessSyncService::syncWellness(std::shared_ptr<database::TavroloDatabase> database,
                                           common::DateTime start,
                                           common::DateTime end) const
{
    // The run holds its own copies: the service may be gone before the run ends.
    return runWellnessSync(m_client, std::move(database), start, end);
}

// Keeps only the registry's address, so the registry must outlive this object.
IntervalsWellnessSync::IntervalsWellnessSync(runtime::ServiceRegistry &registry)
    : m_registry(&registry)
{}

// Passes the registry pointer by value, so the returned task no longer needs this object.
QCoro::Task<IntervalsWellnessCounts> IntervalsWellnessSync::syncWellness(
    std::shared_ptr<IntervalsApiClient> client, common::DateTime start, common::DateTime end)
{
    return runWellnessPhase(m_registry, std::move(client), start, end);
}

// Stores the step under its interface type, which is the type it has to be looked up by. The
// registry then owns a step that points back to it with a raw pointer, so the two do not keep each
// other alive.
void registerIntervalsWellnessSync(runtime::ServiceRegistry &registry)
{
    registry.put<IntervalsWellnessSyncPhase>(std::make_shared<IntervalsWellnessSync>(registry));
}

} // namespace tavrolo::intervals
