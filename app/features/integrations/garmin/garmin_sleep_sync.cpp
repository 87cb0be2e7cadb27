/*
 * Stores nights of sleep from backend files, one file after another. The sync indexes the HRV
 * files by date, then the walk fetches each sleep record, and its handler merges the HRV values of
 * that date into the JSON before saving. The save builds the row once as a check, looks up the
 * device, builds the row again with the device id and writes row and series under one summary id.
 * The merge has to come before the save, because both the row and the series are read from the
 * merged record.
 */
#include "features/integrations/garmin/garmin_sleep_sync.h"

#include "common/json_member.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/sleep/sleep_samples_writer.h"
#include "data/storage/dual_write.h"
#include "features/integrations/garmin/internal/garmin_json.h"
#include "features/sleep/empty_series.h"
#include "features/sleep/sleep_services.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace tavrolo::garmin_integration {

namespace {

using database::GarminSleep;
using internal::optionalInteger;
using internal::optionalText;
using internal::requiredInteger;
using internal::requiredText;

// An absent value gives none, but a present one must be a JSON integer: 82 is read, while 82.0 or
// a quoted "82" throws and so fails the night.
std::optional<std::int64_t> nestedInteger(const Json &record, const char *outer, const char *inner)
{
    const Json *value = internal::nested(record, outer, inner);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        throw std::runtime_error(std::string("the Garmin record's \"") + outer + "\" \"" + inner
                                 + "\" is not an integer");
    return value->get<std::int64_t>();
}

// The score is itself an object that holds the qualifier text. A score that is missing or of
// another type, such as a bare 80, gives none instead of failing the night.
std::optional<QString> qualifierOf(const Json &record, const char *outer, const char *inner)
{
    const Json *score = internal::nested(record, outer, inner);
    if (!score || !score->is_object())
        return std::nullopt;
    return optionalText(*score, "qualifierKey");
}

/// The row of a night; throws for a missing or mistyped key before anything is stored.
GarminSleep sleepRow(const Json &record, std::int64_t deviceId)
{
    // Building the row writes nothing, which lets `saveNight` do it twice: first with device id 0
    // as a check, then with the real id.
    GarminSleep row;
    row.summaryId = requiredText(record, "summaryId");
    row.calendarDate = requiredText(record, "calendarDate");
    row.durationInSeconds = requiredInteger(record, "durationInSeconds");
    row.totalNapDurationInSeconds = requiredInteger(record, "totalNapDurationInSeconds");
    // Only the seconds go into the conversion; the record's own offset is kept in a separate field
    // and is not added here.
    row.startTime = internal::localTimeOfSeconds(requiredInteger(record, "startTimeInSeconds"));
    // The end is derived, not read: a start at 23:00 with 27000 seconds (7.5 hours) gives 06:30
    // the next day, if no clock change falls in between.
    row.endTime = row.startTime.add(std::chrono::seconds(row.durationInSeconds));
    row.startTimeOffsetInSeconds = requiredInteger(record, "startTimeOffsetInSeconds");
    row.unmeasurableSleepInSeconds = requiredInteger(record, "unmeasurableSleepInSeconds");
    row.deepSleepDurationInSeconds = requiredInteger(record, "deepSleepDurationInSeconds");
    row.lightSleepDurationInSeconds = requiredInteger(record, "lightSleepDurationInSeconds");
    row.remSleepInSeconds = requiredInteger(record, "remSleepInSeconds");
    row.awakeDurationInSeconds = requiredInteger(record, "awakeDurationInSeconds");
    // The series live in the sample store.
    row.sleepLevelsMap = QString();
    row.validation = requiredText(record, "validation");
    // Both stay unset because `saveSeries` reads them from the record under their own keys and
    // sends them to the sample store.
    row.timeOffsetSleepSpo2 = std::nullopt;
    row.timeOffsetSleepRespiration = std::nullopt;
    // After a merge these three hold the values `mergeGarminHrv` wrote under the same keys;
    // otherwise they are the record's own, or none.
    row.hrvAverage = optionalInteger(record, "hrvAverage");
    row.hrvMin = optionalInteger(record, "hrvMin");
    row.hrvMax = optionalInteger(record, "hrvMax");
    row.stressAverage = optionalInteger(record, "stressAverage");
    row.stressMin = optionalInteger(record, "stressMin");
    row.stressMax = optionalInteger(record, "stressMax");
    row.overallSleepScoreValue = nestedInteger(record, "overallSleepScore", "value");
    // Value and qualifier are looked up separately, so a record may have one without the other. A
    // qualifier that is found must be a text, or the night fails.
    if (const Json *qualifier = internal::nested(record, "overallSleepScore", "qualifierKey")) {
        if (!qualifier->is_string())
            throw std::runtime_error("the Garmin record's sleep score qualifier is not a text");
        row.overallSleepScoreQualifier = QString::fromStdString(qualifier->get<std::string>());
    }
    // The overall value fills two columns, so both are none when the record has no overall score.
    row.sleepScore = row.overallSleepScoreValue;
    row.sleepScoreDuration = qualifierOf(record, "sleepScores", "totalDuration");
    row.sleepScoreStress = qualifierOf(record, "sleepScores", "stress");
    row.sleepScoreAwakeCount = qualifierOf(record, "sleepScores", "awakeCount");
    row.sleepScoreRemPercentage = qualifierOf(record, "sleepScores", "remPercentage");
    row.sleepScoreRestlessness = qualifierOf(record, "sleepScores", "restlessness");
    row.sleepScoreLightPercentage = qualifierOf(record, "sleepScores", "lightPercentage");
    row.sleepScoreDeepPercentage = qualifierOf(record, "sleepScores", "deepPercentage");
    row.deviceId = deviceId;
    return row;
}

// Both arguments are references held across a suspension, so the caller must keep them alive until
// the task ends; `saveNight` does so by awaiting it with both in its own frame.
QCoro::Task<std::int64_t> sleepDeviceId(const Json &record, integrations::DeviceService &devices)
{
    const std::optional<QString> manufacturer = optionalText(record, "deviceManufacturer");
    // The manufacturer alone decides: without it the night goes to the generic watch, and a type,
    // product or serial number in the record is ignored.
    if (!manufacturer) {
        auto generic = devices.findOrCreateDevice(
            QStringLiteral("watch"), QStringLiteral("Garmin"), QStringLiteral("Garmin Device"));
        co_return co_await std::move(generic);
    }
    // With a manufacturer, a missing type or product falls back to the generic text, while a
    // missing serial number is passed on as none.
    auto named = devices.findOrCreateDevice(
        optionalText(record, "deviceType").value_or(QStringLiteral("watch")),
        *manufacturer,
        optionalText(record, "deviceProduct").value_or(QStringLiteral("Garmin Device")),
        optionalText(record, "deviceSerialNumber"));
    co_return co_await std::move(named);
}

// A missing key is treated as JSON null, so absent and empty series both come out as none.
std::optional<QString> seriesOf(const Json &record, const char *key)
{
    const auto found = record.find(key);
    return encodeNonEmptySeries(found == record.end() ? Json() : *found);
}

// The record is taken by value, so the running task has its own copy and does not depend on the
// closure that started it.
QCoro::Task<void> saveSeries(std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                             Json record,
                             common::DateTime start)
{
    // Without a text id the series could not be tied to a row, so nothing is written and no error
    // is raised. Records that come through `saveNight` have already passed the required check of
    // this key.
    const auto *id = common::jsonMember(record, "summaryId");
    if (!id || !id->is_string())
        co_return;
    samplestore::GarminSleepSeries series;
    series.summaryId = QString::fromStdString(id->get<std::string>());
    series.hrv = seriesOf(record, "hrvSamples");
    series.stress = seriesOf(record, "stressSamples");
    series.heartRate = seriesOf(record, "heartRateSamples");
    series.sleepLevels = seriesOf(record, "sleepLevelsMap");
    series.breathingRate = seriesOf(record, "timeOffsetSleepRespiration");
    series.spo2 = seriesOf(record, "timeOffsetSleepSpo2");
    series.start = start;
    auto write = samplestore::saveGarminSleepSamples(sampleStore, std::move(series));
    co_await std::move(write);
}

// Looks the row up by its summary id, so the caller gets what the database holds and not the value
// that was sent. Finding no row right after the insert fails the save.
QCoro::Task<GarminSleep> readBack(std::shared_ptr<database::TavroloDatabase> database, QString id)
{
    const database::Query query{database::equals(&GarminSleep::summaryId, id)};
    auto read = database->selectFirst(database::GarminSleepsTable{}, query);
    const std::optional<GarminSleep> stored = co_await std::move(read);
    if (!stored)
        throw std::runtime_error("the stored Garmin night was not found");
    co_return *stored;
}

/// The save of both forms: `replace` stores the row with insert-or-replace and reads it back,
/// otherwise with insert-or-update.
QCoro::Task<std::optional<GarminSleep>>
saveNight(GarminStores stores, Json record, integrations::DeviceService devices, bool replace)
{
    if (!record.is_object())
        throw std::runtime_error("the Garmin sleep record is not a JSON object");
    // A row that cannot be built fails before a device row is made for it.
    (void)sleepRow(record, 0);
    auto device = sleepDeviceId(record, devices);
    const std::int64_t deviceId = co_await std::move(device);
    // Differs from the check above only in the device id, since the record has not changed in
    // between.
    const GarminSleep row = sleepRow(record, deviceId);
    const common::DateTime start = row.startTime;

    const auto database = stores.database;
    const auto sampleStore = stores.sampleStore;
    // A lambda coroutine reads its captures from the function object, not from its own frame, so
    // the object must outlive the task it returns. Keeping it as a named local and awaiting the
    // write below holds it long enough.
    std::function<QCoro::Task<std::optional<GarminSleep>>()> writeRow =
        [database, row, replace]() -> QCoro::Task<std::optional<GarminSleep>> {
        // The update form ends with none and skips the extra query of the read-back.
        if (!replace) {
            auto upsert = database->upsert(row);
            (void)co_await std::move(upsert);
            co_return std::nullopt;
        }
        auto insert = database->insert(row, database::InsertMode::InsertOrReplace);
        (void)co_await std::move(insert);
        auto stored = readBack(database, row.summaryId);
        co_return co_await std::move(stored);
    };
    // This one is a plain function, not a coroutine: it only starts `saveSeries`, which copies its
    // arguments, so the captures need not outlive the call.
    std::function<QCoro::Task<void>()> writeSamples = [sampleStore, record, start] {
        return saveSeries(sampleStore, record, start);
    };
    auto write = storage::dualWrite<std::optional<GarminSleep>>(
        QStringLiteral("Garmin sleep ") + row.summaryId, writeRow, writeSamples);
    std::optional<GarminSleep> stored = co_await std::move(write);
    // Done after the write, so averages cached while it ran are dropped too. The cache is
    // optional; a null one is skipped.
    if (stores.sleepAverages)
        stores.sleepAverages->clear();
    co_return stored;
}

/// The HRV files by the first yyyy-MM-dd of their names; a later file of a date wins.
std::map<QString, GarminTavroloFileInfo>
hrvFilesByDate(const std::vector<GarminTavroloFileInfo> &hrvFiles)
{
    // Matches the shape only, anywhere in the name, without checking that the date exists. A name
    // such as "2024-03-05_2024-03-06-hrv.json" is filed under 2024-03-05.
    static const QRegularExpression datePattern(QStringLiteral("(\\d{4}-\\d{2}-\\d{2})"));
    std::map<QString, GarminTavroloFileInfo> index;
    for (const auto &file : hrvFiles) {
        const QRegularExpressionMatch match = datePattern.match(file.fileName);
        // A file without a date in its name is left out and never merged. Assigning overwrites an
        // earlier entry, where an insert would keep the first file.
        if (match.hasMatch())
            index[match.captured(1)] = file;
    }
    return index;
}

// Rethrows the stored exception to learn its type, so it must not be null. The request error is
// caught first because the catch-all would otherwise take it and lose the backend's error fields.
void logNightFailure(const QString &fileName, const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const GarminRequestError &backend) {
        logging::getLogger().error(QStringLiteral("Failed to sync Garmin sleep data: ")
                                       + describeBackendError(backend),
                                   QStringLiteral("file ") + fileName);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to sync Garmin sleep data"),
                                   QStringLiteral("file ") + fileName + QStringLiteral(": ")
                                       + runtime::errorMessage(failure));
    }
}

} // namespace

// A text is taken as already encoded and returned unchanged, since dumping it would add quotes and
// escapes. An object is dumped compactly in its own key order, so the object {"0": 55} and the
// text {"0":55} give the same result.
std::optional<QString> encodeNonEmptySeries(const Json &value)
{
    if (sleep::isEmptySeries(value))
        return std::nullopt;
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

void mergeGarminHrv(Json &record, const Json &hrvFile)
{
    // Checked before the record is touched, so a file of the wrong shape leaves the night
    // unchanged.
    if (!hrvFile.is_object())
        throw std::runtime_error("the Garmin HRV file is not a JSON object");
    const auto *found = common::presentJsonMember(hrvFile, "hrvValues");
    if (!found)
        return;
    const Json &values = *found;
    record["hrvSamples"] = values;
    if (!values.is_object())
        throw std::runtime_error("the Garmin HRV values are not an object");
    std::vector<std::int64_t> numbers;
    for (const auto &value : values) {
        // Entries that are not numbers, such as null, are skipped and do not count toward the
        // average. Truncating comes before averaging and can change it: 41.9 and 43.9 become 41
        // and 43 with average 42, where the untruncated mean 42.9 would round to 43.
        if (value.is_number())
            numbers.push_back(static_cast<std::int64_t>(std::trunc(value.get<double>())));
    }
    // Also guards the steps below, which would divide by zero and dereference the end of an empty
    // vector.
    if (numbers.empty())
        return;
    double sum = 0;
    for (const std::int64_t number : numbers)
        sum += static_cast<double>(number);
    // For 40, 43 and no others the mean is 41.5, stored as 42. The three results are written as
    // integers under the keys `sleepRow` reads.
    record["hrvAverage"] =
        static_cast<std::int64_t>(std::round(sum / static_cast<double>(numbers.size())));
    record["hrvMin"] = *std::min_element(numbers.begin(), numbers.end());
    record["hrvMax"] = *std::max_element(numbers.begin(), numbers.end());
}

// Dereferencing the result relies on the replace form, whose read-back either gives a row or
// throws.
QCoro::Task<GarminSleep>
saveGarminSleepEntityFromJson(GarminStores stores, Json record, integrations::DeviceService devices)
{
    auto save = saveNight(std::move(stores), std::move(record), std::move(devices), true);
    const std::optional<GarminSleep> stored = co_await std::move(save);
    co_return *stored;
}

QCoro::Task<void> saveGarminSleepEntityFromJsonSimple(GarminStores stores,
                                                      Json record,
                                                      integrations::DeviceService devices)
{
    auto save = saveNight(std::move(stores), std::move(record), std::move(devices), false);
    (void)co_await std::move(save);
}

QCoro::Task<std::vector<GarminSleep>>
syncGarminSleepData(runtime::ServiceRegistry &registry,
                    std::vector<GarminTavroloFileInfo> sleepFiles,
                    std::vector<GarminTavroloFileInfo> hrvFiles,
                    std::shared_ptr<http::HttpCancelToken> cancel)
{
    std::vector<GarminSleep> saved;
    std::shared_ptr<http::HttpClient> client;
    GarminStores stores;
    // A failed lookup ends the run with an empty list instead of an exception. The registry is not
    // used after this block, so nothing later depends on its lifetime.
    try {
        client = registry.find<http::HttpClient>();
        stores = GarminStores::fromRegistry(registry);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to sync Garmin sleep data"),
                                   runtime::errorMessage());
        co_return saved;
    }
    const integrations::DeviceService devices(stores.database);
    const std::map<QString, GarminTavroloFileInfo> hrvIndex = hrvFilesByDate(hrvFiles);

    GarminJsonFileSteps steps;
    // Awaited within this frame: `saved` and `hrvIndex` outlive every call.
    steps.handle = [&saved, &hrvIndex, client, stores, devices, cancel](
                       QString fileName, Json record) -> QCoro::Task<void> {
        // The lookup needs the exact yyyy-MM-dd text of the index. Without a text date the HRV
        // step is skipped, and the save then rejects the record for its missing or mistyped key.
        const auto date = record.find("calendarDate");
        if (date != record.end() && date->is_string()) {
            const QString day = QString::fromStdString(date->get<std::string>());
            // The iterator stays valid across the awaited download because the index is never
            // changed after it is built.
            const auto hrv = hrvIndex.find(day);
            if (hrv != hrvIndex.end()) {
                // HRV is a bonus: the night is stored as it stands when the merge fails.
                std::exception_ptr hrvFailure;
                try {
                    auto fetchHrv = fetchGarminJsonFile(client, hrv->second.fileName, cancel);
                    const Json hrvFile = co_await std::move(fetchHrv);
                    mergeGarminHrv(record, hrvFile);
                    logging::getLogger().debug(QStringLiteral("Merged HRV data from ")
                                               + hrv->second.fileName
                                               + QStringLiteral(" into sleep for ") + day);
                } catch (...) {
                    hrvFailure = std::current_exception();
                }
                // A download stopped by the token lands in the catch above like any other failure.
                // Without this check it would pass for a mere HRV failure and the night would
                // still be stored after the cancel.
                throwIfCancelled(cancel);
                if (hrvFailure) {
                    logging::getLogger().warning(
                        QStringLiteral("Failed to fetch/merge HRV data for ") + day
                            + QStringLiteral(", continuing with sleep data only"),
                        runtime::errorMessage(hrvFailure));
                }
            }
        }
        auto save = saveGarminSleepEntityFromJson(stores, std::move(record), devices);
        // Reached only when the save succeeds, so a failed night leaves no entry and the walk goes
        // on to the next file.
        saved.push_back(co_await std::move(save));
        logging::getLogger().debug(QStringLiteral("Saved garmin sleep file: ") + fileName);
    };
    steps.logFailure = &logNightFailure;
    auto walk = forEachGarminJsonFile(client, std::move(sleepFiles), cancel, std::move(steps));
    // A cancel leaves through here as an exception: the caller gets no list, but the nights stored
    // before it stay in the database.
    co_await std::move(walk);
    co_return saved;
}

} // namespace tavrolo::garmin_integration
