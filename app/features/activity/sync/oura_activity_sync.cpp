/*
 * Fetches Oura daily activity for a date range and splits each item between two stores: the totals
 * go to a relational row, the MET and activity class series to the sample store. The chunk
 * coroutine requests the list and walks it in order, waiting for one item to finish before
 * starting the next. Per item the row is written first, then the samples, with no transaction
 * spanning both. Errors inside an item are caught in the loop, so the items after it still run.
 */
#include "features/activity/sync/oura_activity_sync.h"

#include "common/number_format.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/activity/activity_samples_writer.h"
#include "data/samplestore/sample_store_lookup.h"
#include "features/activity/sync/internal/backend_request.h"
#include "features/activity/sync/internal/json_fields.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QStringList>

#include <stdexcept>

namespace tavrolo::activity_sync {

namespace {

using common::DateTime;
using database::OuraActivity;
using internal::Json;
using internal::requiredInteger;

const QString dailyActivityPath =
    QStringLiteral("/api/oura/proxy/v2/usercollection/daily_activity");

// Builds the row without touching a database, so it can also serve as a check of the item. Most
// keys are required and throw when missing or null.
OuraActivity ouraRowOfItem(const Json &item, std::int64_t deviceId)
{
    if (!item.is_object())
        throw std::runtime_error("the Oura activity summary is not a JSON object");
    OuraActivity row;
    row.id = internal::requiredText(item, "id");
    row.day = internal::requiredDateTime(item, "day");
    // A missing or null score becomes 0, which the stored row can't tell from a reported 0.
    row.score = internal::integerOr(item, "score", 0);
    row.activeCalories = requiredInteger(item, "active_calories");
    row.totalCalories = requiredInteger(item, "total_calories");
    row.targetCalories = requiredInteger(item, "target_calories");
    row.steps = requiredInteger(item, "steps");
    row.equivalentWalkingDistanceMeters = requiredInteger(item, "equivalent_walking_distance");
    row.targetMeters = requiredInteger(item, "target_meters");
    row.metersToTarget = requiredInteger(item, "meters_to_target");
    // Takes any JSON number: 12 and 12.5 both pass here, while 12.5 in one of the integer columns
    // throws.
    row.averageMetMinutes = internal::requiredNumber(item, "average_met_minutes");
    row.highActivityMetMinutes = requiredInteger(item, "high_activity_met_minutes");
    row.highActivityTime = requiredInteger(item, "high_activity_time");
    row.mediumActivityMetMinutes = requiredInteger(item, "medium_activity_met_minutes");
    row.mediumActivityTime = requiredInteger(item, "medium_activity_time");
    row.lowActivityMetMinutes = requiredInteger(item, "low_activity_met_minutes");
    row.lowActivityTime = requiredInteger(item, "low_activity_time");
    row.sedentaryMetMinutes = requiredInteger(item, "sedentary_met_minutes");
    row.sedentaryTime = requiredInteger(item, "sedentary_time");
    row.restingTime = requiredInteger(item, "resting_time");
    row.nonWearTime = requiredInteger(item, "non_wear_time");
    row.inactivityAlerts = requiredInteger(item, "inactivity_alerts");
    // The object itself is required, but each score inside it may be missing or null and then
    // counts as 0. The reference points into the item, so nothing is copied.
    const Json &contributors = internal::valueAt(item, "contributors");
    if (!contributors.is_object())
        throw std::runtime_error("\"contributors\" is not an object");
    row.contributionMeetDailyTargets = internal::integerOr(contributors, "meet_daily_targets", 0);
    row.contributionMoveEveryHour = internal::integerOr(contributors, "move_every_hour", 0);
    row.contributionRecoveryTime = internal::integerOr(contributors, "recovery_time", 0);
    row.contributionStayActive = internal::integerOr(contributors, "stay_active", 0);
    row.contributionTrainingFrequency = internal::integerOr(contributors, "training_frequency", 0);
    row.contributionTrainingVolume = internal::integerOr(contributors, "training_volume", 0);
    // The series live in the sample store; the row keeps placeholders.
    row.class5min = QString();
    row.metSamples = QString();
    row.metSampleInterval = 0.0;
    row.metSampleTimeStamp = DateTime::local(1970, 1, 1);
    row.deviceId = deviceId;
    return row;
}

// The row is built twice. The first pass, with device id 0, is thrown away and exists for its
// checks: a malformed item throws before getOrCreateOuraDevice is called, so it can't cause a
// device to be created. The second pass carries the real id.
QCoro::Task<void> storeOuraItem(std::shared_ptr<database::TavroloDatabase> database,
                                Json item,
                                integrations::DeviceService devices)
{
    (void)ouraRowOfItem(item, 0);
    auto device = devices.getOrCreateOuraDevice();
    const std::int64_t deviceId = co_await std::move(device);
    // The companion starts from the whole row, whose heart-rate fields were never filled from the
    // item. Without unsetting them, the upsert would carry those initial values along.
    auto companion =
        database::OuraActivitySummaryCompanion::wholeRow(ouraRowOfItem(item, deviceId));
    // The day's heart rate is written by its own update.
    companion.unset(&OuraActivity::averageHeartRate)
        .unset(&OuraActivity::maxHeartRate)
        .unset(&OuraActivity::minHeartRate);
    auto upsert = database->upsert(std::move(companion));
    (void)co_await std::move(upsert);
}

// Builds the sample series from the same item. MET values become one comma-separated text, so
// items [1.2, 0.9] give "1.2,0.9"; a single entry that is no number, null included, rejects the
// whole series.
samplestore::OuraActivitySeries ouraSeriesOfItem(const Json &item)
{
    samplestore::OuraActivitySeries series;
    series.id = internal::requiredText(item, "id");
    // A missing or non-object "met" becomes an empty object, so the readers below need no special
    // case: no values, interval 60 and the item's day as start. The contains test has to come
    // first, because indexing a const object requires the key to exist.
    const Json met = item.contains("met") && item["met"].is_object() ? item["met"] : Json::object();
    QStringList values;
    if (met.contains("items") && met["items"].is_array()) {
        for (const Json &value : met["items"]) {
            if (!value.is_number())
                throw std::runtime_error("a MET value is not a number");
            values << common::formatDoubleShortest(value.get<double>());
        }
    }
    series.met = values.join(u',');
    series.activityClasses = internal::textOr(item, "class_5_min", QString());
    series.metInterval = internal::numberOr(met, "interval", 60.0);
    series.start = internal::isAbsent(met, "timestamp")
                       ? internal::requiredDateTime(item, "day")
                       : internal::requiredDateTime(met, "timestamp");
    return series;
}

// The row comes first: if storing it throws, no samples are written. If the samples fail, the row
// stays stored and the error is passed on, so the chunk logs it as well, with the item's id and
// day.
QCoro::Task<void> saveOuraItem(std::shared_ptr<samplestore::AbstractDuckDbService> samples,
                               SaveOuraActivitySummary save,
                               Json item,
                               integrations::DeviceService devices)
{
    auto store = save(item, devices);
    co_await std::move(store);
    try {
        // The series is built inside the try block, so a malformed series is logged like a failed
        // write.
        auto write = samplestore::saveOuraActivitySamples(samples, ouraSeriesOfItem(item));
        co_await std::move(write);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to save Oura samples to DuckDB"),
                                   runtime::errorMessage(std::current_exception()));
        throw;
    }
}

// Runs while an error is being handled, so it accepts items of any shape: a non-object or a
// missing key gives "none", a null value gives "null".
QString ouraValueText(const Json &item, const char *key)
{
    return item.is_object() && item.contains(key) ? internal::logText(item[key])
                                                  : QStringLiteral("none");
}

QCoro::Task<void> ouraActivityChunk(std::shared_ptr<http::HttpClient> client,
                                    std::shared_ptr<database::TavroloDatabase> database,
                                    std::shared_ptr<samplestore::AbstractDuckDbService> samples,
                                    DateTime start,
                                    DateTime end,
                                    integrations::DeviceService devices)
{
    http::HttpRequest request;
    request.path = dailyActivityPath;
    request.query = {{QStringLiteral("start_date"), internal::dateText(start)},
                     {QStringLiteral("end_date"), internal::dateText(end)}};
    auto fetch = internal::sendOrThrow(client, std::move(request));
    const http::HttpResponse response = co_await std::move(fetch);
    // Reached for answers the client returned as successes; its failures have already been thrown
    // by sendOrThrow.
    if (response.statusCode < 200 || response.statusCode > 399) {
        logging::getLogger().warning(
            QStringLiteral("Oura activity sync received invalid status code: ")
            + QString::number(response.statusCode));
        co_return;
    }
    const Json &body = response.data;
    if (!body.is_object() || internal::isAbsent(body, "data")) {
        logging::getLogger().warning(QStringLiteral("Oura activity sync received null data field"));
        co_return;
    }
    if (!body["data"].is_array())
        throw std::runtime_error("the Oura activity answer's \"data\" is not a list");
    // An empty list makes the loop do nothing, so no device is looked up either.
    const std::vector<Json> items(body["data"].begin(), body["data"].end());
    const SaveOuraActivitySummary save = saveOuraActivitySummaryJson(database);
    for (const Json &item : items) {
        // The try block sits inside the loop to confine a failure to its item. The handler must
        // stay synchronous, since co_await isn't allowed in a catch block.
        try {
            auto run = saveOuraItem(samples, save, item, devices);
            co_await std::move(run);
        } catch (...) {
            // The item is named by its id and day; the whole record would flood the log.
            logging::getLogger().error(QStringLiteral("Failed to save activity summary: id=")
                                           + ouraValueText(item, "id") + QStringLiteral(", day=")
                                           + ouraValueText(item, "day"),
                                       runtime::errorMessage(std::current_exception()));
        }
    }
}

} // namespace

SaveOuraActivitySummary
saveOuraActivitySummaryJson(std::shared_ptr<database::TavroloDatabase> database)
{
    // The item and device service are moved into the coroutine's parameters and so live in its
    // frame until the task ends.
    return [database](Json item, integrations::DeviceService devices) {
        return storeOuraItem(database, std::move(item), std::move(devices));
    };
}

QCoro::Task<void>
syncOuraActivitySummaries(DateTime start, DateTime end, integrations::DeviceService devices)
{
    return syncOuraActivitySummaries(
        runtime::ServiceRegistry::instance(), start, end, std::move(devices));
}

// Not a coroutine: the services are looked up during this call and handed over as pointers, so the
// running task keeps no reference to the registry.
QCoro::Task<void> syncOuraActivitySummaries(runtime::ServiceRegistry &registry,
                                            DateTime start,
                                            DateTime end,
                                            integrations::DeviceService devices)
{
    return ouraActivityChunk(registry.find<http::HttpClient>(),
                             registry.find<database::TavroloDatabase>(),
                             samplestore::registeredSampleStore(registry),
                             start,
                             end,
                             std::move(devices));
}

} // namespace tavrolo::activity_sync
