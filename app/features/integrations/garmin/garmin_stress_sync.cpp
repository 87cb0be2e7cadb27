/*
 * Stores days of Garmin stress data from backend files, one row for each record. The sync looks up
 * its services and gives the walk a handler that passes each fetched record to the save. The save
 * builds the row once as a check, finds the device, builds the row again with its id, inserts it
 * and reads it back. Both series are kept as text in the row itself, so a single insert stores the
 * whole day.
 */
#include "features/integrations/garmin/garmin_stress_sync.h"

#include "data/database/tavrolo_database.h"
#include "features/integrations/garmin/internal/garmin_json.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::garmin_integration {

namespace {

using database::GarminStressEntity;

// An absent key and an explicit null both give the text "null", so the column always holds valid
// JSON. Empty series are kept as they are: {} is stored as "{}".
QString seriesText(const Json &record, const char *key)
{
    const auto found = record.find(key);
    return QString::fromStdString(found == record.end() ? Json().dump() : found->dump());
}

// Has no side effects, so the save can run it with device id 0 to test a record before anything is
// written.
GarminStressEntity stressRow(const Json &record, std::int64_t deviceId)
{
    if (!record.is_object())
        throw std::runtime_error("the Garmin stress record is not a JSON object");
    GarminStressEntity row;
    row.id = internal::requiredText(record, "summaryId");
    const QString day = internal::requiredText(record, "calendarDate");
    // Parsing rejects days that do not exist: "2024-02-30" has the right shape but gives an
    // invalid date, and the record fails.
    const QDate date = QDate::fromString(day, Qt::ISODate);
    if (!date.isValid())
        throw std::runtime_error("the Garmin stress record's \"calendarDate\" is not a date");
    row.date = common::DateTime::local(date.year(), date.month(), date.day());
    row.startTime =
        internal::localTimeOfSeconds(internal::requiredInteger(record, "startTimeInSeconds"));
    // Stored beside the start time and not added to it.
    row.startTimeOffsetInSeconds = internal::requiredInteger(record, "startTimeOffsetInSeconds");
    row.timeOffsetStressLevelValues = seriesText(record, "timeOffsetStressLevelValues");
    row.timeOffsetBodyBatteryValues = seriesText(record, "timeOffsetBodyBatteryValues");
    row.deviceId = deviceId;
    return row;
}

// Rethrowing gives access to the exception's type: a request error is logged with the backend's
// fields, anything else with its plain message. The stored exception must not be null.
void logFileFailure(const QString &fileName, const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const GarminRequestError &backend) {
        logging::getLogger().error(QStringLiteral("Error processing Garmin stress file ") + fileName
                                   + QStringLiteral(": ") + describeBackendError(backend));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error processing Garmin stress file: ")
                                       + fileName,
                                   runtime::errorMessage(failure));
    }
}

} // namespace

QCoro::Task<GarminStressEntity>
saveGarminStressEntityFromJson(std::shared_ptr<database::TavroloDatabase> database,
                               Json record,
                               integrations::DeviceService devices)
{
    // A row that cannot be built fails before a device row is made for it.
    (void)stressRow(record, 0);
    // The device is the same for every record; device details in the JSON are not looked at.
    auto device = devices.findOrCreateDevice(
        QStringLiteral("watch"), QStringLiteral("Garmin"), QStringLiteral("Garmin Device"));
    const std::int64_t deviceId = co_await std::move(device);
    const GarminStressEntity row = stressRow(record, deviceId);
    auto insert = database->insert(row, database::InsertMode::InsertOrReplace);
    (void)co_await std::move(insert);
    // Reads by the id just inserted, so the caller gets the row as the database holds it. A
    // missing row is treated as a failed save.
    const database::Query query{database::equals(&GarminStressEntity::id, row.id)};
    auto read = database->selectFirst(database::GarminStressEntitiesTable{}, query);
    const std::optional<GarminStressEntity> stored = co_await std::move(read);
    if (!stored)
        throw std::runtime_error("the stored Garmin stress day was not found");
    co_return *stored;
}

QCoro::Task<void> syncGarminStressData(runtime::ServiceRegistry &registry,
                                       std::vector<GarminTavroloFileInfo> stressFiles,
                                       std::shared_ptr<http::HttpCancelToken> cancel)
{
    std::shared_ptr<http::HttpClient> client;
    std::shared_ptr<database::TavroloDatabase> database;
    // A failed lookup is logged and ends the run before any file is fetched, so the caller sees no
    // exception.
    try {
        client = registry.find<http::HttpClient>();
        database = registry.find<database::TavroloDatabase>();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to sync Garmin stress data"),
                                   runtime::errorMessage());
        co_return;
    }
    const integrations::DeviceService devices(database);
    GarminJsonFileSteps steps;
    // The handler owns copies of what it captures and needs nothing from this frame. It ignores
    // the file name, which the walk passes to `logFailure` when a record fails.
    steps.handle = [database, devices](QString, Json record) -> QCoro::Task<void> {
        auto save = saveGarminStressEntityFromJson(database, std::move(record), devices);
        (void)co_await std::move(save);
    };
    steps.logFailure = &logFileFailure;
    auto walk = forEachGarminJsonFile(
        std::move(client), std::move(stressFiles), std::move(cancel), std::move(steps));
    // Bad files have been logged inside the walk, so what still escapes here is the cancel, and
    // days stored before it remain.
    co_await std::move(walk);
}

} // namespace tavrolo::garmin_integration
