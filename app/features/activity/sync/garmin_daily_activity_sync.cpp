/*
 * Syncs Garmin daily summaries, one file after another. Each file is fetched from the backend as
 * JSON, stored as a database row tied to a device, and read back; its heart-rate samples then go
 * to the sample store under the id and start time of that row, which is why the row comes first.
 * Helpers report trouble by throwing, and the loop over the files logs and counts each failure and
 * carries on with the next file.
 */
#include "features/activity/sync/garmin_daily_activity_sync.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/activity/activity_samples_writer.h"
#include "data/samplestore/sample_store_lookup.h"
#include "features/activity/sync/internal/backend_request.h"
#include "features/activity/sync/internal/json_fields.h"
#include "features/training/backend_error/api_error.h"
#include "features/training/garmin_sync/garmin_file_name.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::activity_sync {

namespace {

using database::GarminDailyActivity;
using internal::integerOr;
using internal::Json;

// Only the summary id and the calendar date are required. Other fields fall back to zero, an empty
// text or "unknown", so a zero in the row can also mean that the summary had no such value.
GarminDailyActivity garminSummaryRow(const Json &summary, std::int64_t deviceId)
{
    if (!summary.is_object())
        throw std::runtime_error("the Garmin daily summary is not a JSON object");
    GarminDailyActivity row;
    row.summaryId = internal::requiredText(summary, "summaryId");
    row.day = internal::requiredDateTime(summary, "calendarDate").startOfDay();
    row.activityType = internal::textOr(summary, "activityType", QString());
    row.activeKilocalories = integerOr(summary, "activeKilocalories", 0);
    row.bmrKilocalories = integerOr(summary, "bmrKilocalories", 0);
    row.steps = integerOr(summary, "steps", 0);
    row.stepsGoal = integerOr(summary, "stepsGoal", 0);
    row.distanceInMeters = internal::numberOr(summary, "distanceInMeters", 0.0);
    row.durationInSeconds = integerOr(summary, "durationInSeconds", 0);
    row.activeTimeInSeconds = integerOr(summary, "activeTimeInSeconds", 0);
    row.startTimeInSeconds = integerOr(summary, "startTimeInSeconds", 0);
    row.startTimeOffsetInSeconds = integerOr(summary, "startTimeOffsetInSeconds", 0);
    row.floorsClimbed = integerOr(summary, "floorsClimbed", 0);
    row.floorsClimbedGoal = integerOr(summary, "floorsClimbedGoal", 0);
    row.minHeartRateInBeatsPerMinute = integerOr(summary, "minHeartRateInBeatsPerMinute", 0);
    row.maxHeartRateInBeatsPerMinute = integerOr(summary, "maxHeartRateInBeatsPerMinute", 0);
    row.averageHeartRateInBeatsPerMinute =
        integerOr(summary, "averageHeartRateInBeatsPerMinute", 0);
    row.restingHeartRateInBeatsPerMinute =
        integerOr(summary, "restingHeartRateInBeatsPerMinute", 0);
    // The row gets an empty JSON object in place of the samples; syncFile writes the real ones to
    // the sample store.
    row.timeOffsetHeartRateSamples = QStringLiteral("{}");
    row.intensityDurationGoalInSeconds = integerOr(summary, "intensityDurationGoalInSeconds", 0);
    row.averageStressLevel = integerOr(summary, "averageStressLevel", 0);
    row.maxStressLevel = integerOr(summary, "maxStressLevel", 0);
    row.moderateIntensityDurationInSeconds =
        integerOr(summary, "moderateIntensityDurationInSeconds", 0);
    row.vigorousIntensityDurationInSeconds =
        integerOr(summary, "vigorousIntensityDurationInSeconds", 0);
    row.stressDurationInSeconds = integerOr(summary, "stressDurationInSeconds", 0);
    row.restStressDurationInSeconds = integerOr(summary, "restStressDurationInSeconds", 0);
    row.activityStressDurationInSeconds = integerOr(summary, "activityStressDurationInSeconds", 0);
    row.lowStressDurationInSeconds = integerOr(summary, "lowStressDurationInSeconds", 0);
    row.mediumStressDurationInSeconds = integerOr(summary, "mediumStressDurationInSeconds", 0);
    row.stressQualifier = internal::textOr(summary, "stressQualifier", QStringLiteral("unknown"));
    row.deviceId = deviceId;
    return row;
}

database::Query rowBySummaryId(const QString &summaryId)
{
    return database::Query{database::equals(&GarminDailyActivity::summaryId, summaryId)};
}

// Finds the device, writes the row with the device's id, and returns the row as read back. The
// arguments are taken by value because they are used across several suspensions.
QCoro::Task<GarminDailyActivity> storeSummary(std::shared_ptr<database::TavroloDatabase> database,
                                              Json summary,
                                              integrations::DeviceService devices)
{
    if (!summary.is_object())
        throw std::runtime_error("the Garmin daily summary is not a JSON object");
    // The required keys are checked before a device row is made for the summary.
    (void)internal::requiredText(summary, "summaryId");
    (void)internal::requiredText(summary, "calendarDate");
    const QString deviceName = internal::textOr(summary, "deviceName", QString());
    std::int64_t deviceId = 0;
    // A missing, empty or "unknown" name leads to the generic Garmin watch; another name is looked
    // up, or made, as a device of its own.
    if (!deviceName.isEmpty() && deviceName != QLatin1String("unknown")) {
        auto named = devices.getOrCreateGarminDeviceFromName(deviceName);
        deviceId = co_await std::move(named);
    } else {
        auto generic = devices.findOrCreateDevice(
            QStringLiteral("watch"), QStringLiteral("Garmin"), QStringLiteral("Garmin Device"));
        deviceId = co_await std::move(generic);
    }
    const GarminDailyActivity row = garminSummaryRow(summary, deviceId);
    auto upsert = database->upsert(row);
    (void)co_await std::move(upsert);
    const database::Query query = rowBySummaryId(row.summaryId);
    // Read back by summary id instead of returning the local row, so the caller gets what the
    // table holds.
    auto readBack = database->selectFirst(database::GarminDailyActivityEntitiesTable{}, query);
    const std::optional<GarminDailyActivity> stored = co_await std::move(readBack);
    // A row missing right after its upsert is an error: the caller needs its id and times to file
    // the samples.
    if (!stored)
        throw std::runtime_error("the stored Garmin daily summary was not found");
    co_return *stored;
}

/// The summary's heart rate as the sample store's JSON text, or none when it has no samples.
std::optional<QString> heartRateSamplesOf(const Json &summary)
{
    const auto found = summary.find("timeOffsetHeartRateSamples");
    // A missing key, a value that is no object and an empty object all count as no samples, which
    // keeps the writer from being called for them.
    if (found == summary.end() || !found->is_object() || found->empty())
        return std::nullopt;
    return QString::fromStdString(found->dump());
}

// Takes the body as the client parsed it if that is an object, and otherwise parses the raw text
// itself. Either way the caller gets an object or an exception, so it can look up keys without
// testing the type.
Json summaryOfResponse(const http::HttpResponse &response)
{
    if (response.data.is_object())
        return response.data;
    const Json parsed = http::bodyAsJson(response.rawBody);
    if (!parsed.is_object())
        throw std::runtime_error("the Garmin dailies file is not a JSON object");
    return parsed;
}

// Runs the whole chain for one file and throws at the first step that fails; the caller does the
// counting. A failure after the row is stored does not undo the row, so a file can count as failed
// though its day is in the database.
QCoro::Task<GarminDailyActivity>
syncFile(std::shared_ptr<http::HttpClient> client,
         std::shared_ptr<samplestore::AbstractDuckDbService> samples,
         SaveGarminActivitySummary save,
         integrations::DeviceService devices,
         QString fileName)
{
    // The name becomes part of the request path. One that garminDataFilePath turns down ends the
    // file before a request is sent.
    const std::optional<QString> path = garmin_sync::garminDataFilePath(fileName);
    if (!path)
        throw std::invalid_argument("the file name is not a plain file name");
    http::HttpRequest request;
    request.path = *path;
    auto fetch = internal::sendOrThrow(client, std::move(request));
    const http::HttpResponse response = co_await std::move(fetch);
    // An answer can come back without an exception and still be a refusal, such as a 404. It is
    // turned into the backend error type with its response attached, so logFileFailure can log the
    // parsed details.
    if (response.statusCode < 200 || response.statusCode > 299) {
        http::HttpError refused;
        refused.message = QStringLiteral("status %1").arg(response.statusCode);
        refused.response = response;
        throw internal::BackendRequestError(refused);
    }
    const Json summary = summaryOfResponse(response);
    // The summary is not moved into the call, because its heart-rate samples are read from it
    // afterwards.
    auto store = save(summary, devices);
    const GarminDailyActivity row = co_await std::move(store);

    if (const std::optional<QString> heartRate = heartRateSamplesOf(summary)) {
        // The writer replaces the day's stored samples: it is only called with samples.
        samplestore::GarminActivitySeries series{
            row.summaryId, *heartRate, row.startTimeInSeconds, row.startTimeOffsetInSeconds};
        // Logged here to show that the sample store was the step that failed, then rethrown so
        // that the file counts as failed.
        try {
            auto write = samplestore::saveGarminActivitySamples(samples, std::move(series));
            co_await std::move(write);
        } catch (...) {
            const runtime::ErrorDescription error =
                runtime::describeError(std::current_exception());
            logging::getLogger().error(QStringLiteral("Failed to save Garmin samples to DuckDB"),
                                       error.type + QStringLiteral(": ") + error.message);
            throw;
        }
        logging::getLogger().debug(QStringLiteral("Saved Garmin activity samples to DuckDB: ")
                                   + row.summaryId);
    }
    logging::getLogger().debug(QStringLiteral("Saved garmin daily activity file: ") + fileName);
    co_return row;
}

// Writes one error line for a failed file, with the backend's own error details if there are any.
void logFileFailure(const QString &fileName, const std::exception_ptr &failure)
{
    const runtime::ErrorDescription error = runtime::describeError(failure);
    // The file's name identifies the summary; its body is never logged.
    const QString detail = QStringLiteral("file ") + fileName + QStringLiteral(": ") + error.type
                           + QStringLiteral(": ") + error.message;
    // An exception_ptr shows its type only by being rethrown. A backend error with a response is
    // logged with its parsed details and returns from here; one without a response, and any other
    // exception, goes on to the general line below.
    try {
        std::rethrow_exception(failure);
    } catch (const internal::BackendRequestError &backend) {
        if (backend.error.response) {
            const backend_error::ApiError apiError =
                backend_error::parseApiError(backend.error.response);
            logging::getLogger().error(QStringLiteral("Failed to sync Garmin daily activities: ")
                                           + QString::fromStdString(apiError.toJson().dump()),
                                       detail);
            return;
        }
    } catch (...) {
    }
    logging::getLogger().error(QStringLiteral("Failed to sync Garmin daily activities"), detail);
}

} // namespace

SaveGarminActivitySummary
saveGarminActivitySummaryJson(std::shared_ptr<database::TavroloDatabase> database)
{
    // The returned function shares ownership of the database, so it stays usable after the caller
    // has let go of its own pointer.
    return [database](Json summary, integrations::DeviceService devices) {
        return storeSummary(database, std::move(summary), std::move(devices));
    };
}

QCoro::Task<GarminDailyActivitySyncResult>
syncGarminDailyActivities(std::vector<garmin_sync::GarminTavroloFileInfo> files)
{
    return syncGarminDailyActivities(runtime::ServiceRegistry::instance(), std::move(files));
}

// For a finished run, the stored rows and the failures add up to the number of files: three files
// with one bad one give two rows and one failure. The rows keep the order of the files.
QCoro::Task<GarminDailyActivitySyncResult>
syncGarminDailyActivities(runtime::ServiceRegistry &registry,
                          std::vector<garmin_sync::GarminTavroloFileInfo> files)
{
    GarminDailyActivitySyncResult result;
    // Answered before the lookups, so an empty list succeeds even where the services are not
    // registered.
    if (files.empty())
        co_return result;
    std::shared_ptr<http::HttpClient> client;
    std::shared_ptr<database::TavroloDatabase> database;
    try {
        // Everything the run uses is looked up before its first suspension.
        client = registry.find<http::HttpClient>();
        database = registry.find<database::TavroloDatabase>();
    } catch (...) {
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("Failed to sync Garmin daily activities"),
                                   error.message);
        // No file was tried, yet all of them count as failed; the result would otherwise look like
        // a run with nothing to do.
        result.failures = static_cast<int>(files.size());
        co_return result;
    }
    const auto samples = samplestore::registeredSampleStore(registry);
    const integrations::DeviceService devices(database);
    // One save function and one device service serve the whole run; each file works on its own
    // copies.
    const SaveGarminActivitySummary save = saveGarminActivitySummaryJson(database);
    for (const auto &file : files) {
        try {
            // Each file is awaited before the next one starts, so their writes do not overlap. If
            // it throws, nothing is added to the stored rows.
            auto run = syncFile(client, samples, save, devices, file.fileName);
            result.stored.push_back(co_await std::move(run));
        } catch (...) {
            // One bad file must not hide the days of the files after it.
            logFileFailure(file.fileName, std::current_exception());
            ++result.failures;
        }
    }
    co_return result;
}

} // namespace tavrolo::activity_sync
