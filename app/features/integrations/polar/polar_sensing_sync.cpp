/*
 * Fetches cardio load and three biosensing lists, turns their JSON into database rows and wraps
 * both as steps for the sync run. The biosensing lists are folded one after another into shared
 * records, keyed by a date text, so values with the same key end up in one row; a list that fails
 * is logged and the next one still runs. Cardio load is stricter: its spans must all arrive before
 * anything is stored, and a failed one ends the step with an exception. A cancel during a fetch
 * passes through both.
 */
#include "features/integrations/polar/polar_sensing_sync.h"

#include "common/json_member.h"
#include "data/database/tavrolo_database.h"
#include "features/integrations/polar/internal/polar_failure_texts.h"
#include "features/integrations/polar/internal/polar_json.h"
#include "features/integrations/polar/internal/polar_record_saving.h"
#include "features/integrations/polar/polar_errors.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <utility>

namespace tavrolo::polar_integration {

namespace {

using common::DateTime;
using internal::optionalDateTime;
using internal::optionalInteger;
using internal::optionalReal;
using internal::optionalText;

const QString kCardioLoadPath = QStringLiteral("/api/polar/proxy/v3/users/cardio-load/date");
const QString kCardioFailure = QStringLiteral("Failed to fetch Polar cardio load data");
constexpr auto kDay = std::chrono::hours(24);

/// Records by key in the order their keys were first added.
class SensingRecords
{
public:
    // The pointer is valid only until the next add, which may move the records to new storage.
    // Null means the key is new.
    Json *find(const QString &key)
    {
        const auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_records[found->second];
    }

    // The key must be new: for a known key the map keeps its old position, and the added record
    // could not be found by key. The position is read before the record is appended, so the first
    // record gets 0.
    void add(const QString &key, Json record)
    {
        m_index.emplace(key, m_records.size());
        m_records.push_back(std::move(record));
    }

    // Empties the records but not the index, so nothing may be looked up afterwards.
    [[nodiscard]] std::vector<Json> take() { return std::move(m_records); }

private:
    std::map<QString, std::size_t> m_index;
    std::vector<Json> m_records;
};

// Members of the element win, even when null, and members only the target has stay. A record made
// by an earlier list so keeps its type unless the element brings a "type" itself.
void mergeInto(Json &target, const Json &element)
{
    for (const auto &[key, value] : element.items())
        target[key] = value;
}

std::vector<Json> listOf(const Json &body)
{
    if (!body.is_array())
        throw PolarFormatError(QStringLiteral("the Polar sensing answer is not a list"));
    return {body.begin(), body.end()};
}

// Keeps only the first sample of a period: with samples of 36.5 and 36.7 degrees the record gets
// 36.5. An error thrown midway leaves the records of earlier elements in place.
void foldBodyTemperature(SensingRecords &records, const Json &body)
{
    for (const Json &element : listOf(body)) {
        const auto samples = element.is_object() ? element.find("samples") : element.end();
        if (!element.is_object() || samples == element.end() || !samples->is_array())
            throw PolarFormatError(QStringLiteral("a body-temperature period has no samples"));
        if (samples->empty())
            continue;
        const Json &first = samples->front();
        QString key;
        // The first text found is the key, and a later list joins only on exactly the same text:
        // "2025-03-04" meets a skin-temperature night of that date, a start time such as
        // "2025-03-04T22:10:00" does not. Periods with none of the three share one key.
        for (const char *candidate : {"date", "start_time", "end_time"}) {
            if (const std::optional<QString> text = optionalText(element, candidate)) {
                key = *text;
                break;
            }
        }
        // A missing value becomes a JSON null, so a later period with the same key replaces both
        // values below even when its own sample lacks them.
        const auto valueOf = [&first](const char *name) {
            return first.is_object() && first.contains(name) ? first[name] : Json();
        };
        Json *existing = records.find(key);
        if (!existing) {
            Json record = element;
            record["type"] = "body_temp";
            records.add(key, std::move(record));
            // Looked up again because the record was moved into the store; from here a new and a
            // known record are treated alike.
            existing = records.find(key);
        }
        (*existing)["temperature_celsius"] = valueOf("temperature_celsius");
        (*existing)["recording_time_delta_milliseconds"] =
            valueOf("recording_time_delta_milliseconds");
    }
}

// The sleep date itself is the key. Only a new record is given a type and a date here; a joined
// one just takes over the night's members.
void foldSkinTemperature(SensingRecords &records, const Json &body)
{
    for (const Json &element : listOf(body)) {
        const auto date = element.is_object() ? element.find("sleep_date") : element.end();
        if (!element.is_object() || date == element.end() || !date->is_string())
            throw PolarFormatError(QStringLiteral("a skin-temperature night has no sleep date"));
        const QString key = QString::fromStdString(date->get<std::string>());
        if (Json *existing = records.find(key)) {
            mergeInto(*existing, element);
            continue;
        }
        Json record = element;
        record["type"] = "skin_temp";
        record["date"] = key.toStdString();
        records.add(key, std::move(record));
    }
}

void foldSpo2(SensingRecords &records, const Json &body)
{
    for (const Json &element : listOf(body)) {
        const auto time = element.is_object() ? element.find("test_time") : element.end();
        // Only a whole number passes, since it is read as seconds since the epoch; a text or a
        // fraction is refused.
        if (!element.is_object() || time == element.end() || !time->is_number_integer())
            throw PolarFormatError(QStringLiteral("an SpO2 test has no test time"));
        const std::int64_t seconds = time->get<std::int64_t>();
        // The day of the test is the key, so several tests of one day share a record, in which the
        // later one's members win.
        const QString key =
            DateTime::fromSecondsSinceEpoch(seconds).date().toString(QStringLiteral("yyyy-MM-dd"));
        if (Json *existing = records.find(key)) {
            mergeInto(*existing, element);
            continue;
        }
        Json record = element;
        record["type"] = "spo2";
        record["timestamp"] = seconds;
        record["date"] = key.toStdString();
        records.add(key, std::move(record));
    }
}

/// One biosensing list: where it is fetched, how it folds into the records and what its
/// failure logs.
struct SensingList
{
    const char *path;
    void (*fold)(SensingRecords &, const Json &);
    const char *failureText;
};

// Fetched in this order: a later list joins the record an earlier one made for the same key.
constexpr std::array<SensingList, 3> kSensingLists{{
    {"/api/polar/proxy/v3/users/biosensing/bodytemperature",
     &foldBodyTemperature,
     "Error fetching body temperature data"},
    {"/api/polar/proxy/v3/users/biosensing/skintemperature",
     &foldSkinTemperature,
     "Error fetching skin temperature data"},
    {"/api/polar/proxy/v3/users/biosensing/spo2", &foldSpo2, "Error fetching SPO2 data"},
}};

QString describe(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PolarRequestError &request) {
        return internal::apiErrorDetail(request.error.response);
    } catch (...) {
        return runtime::errorMessage(failure);
    }
}

/// One sensing list into the records; a failure is logged and ends only this list.
QCoro::Task<void> foldList(PolarBackend backend,
                           QString path,
                           void (*fold)(SensingRecords &, const Json &),
                           QString failureText,
                           std::shared_ptr<SensingRecords> records)
{
    std::exception_ptr failure;
    try {
        auto request = backend.get(path);
        const http::HttpResponse answer = co_await std::move(request);
        // Another status the client accepted adds nothing and logs nothing.
        if (answer.statusCode == 200)
            fold(*records, answer.data);
    } catch (const PolarSyncCancelled &) {
        // This handler must come before the general one, which would log the cancel as a failed
        // list and let the next list be fetched.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logging::getLogger().warning(failureText, describe(failure));
}

// The order decides when a record has several times: one with both a "date" and a "timestamp" is
// filed under the date. Start and end times are the last resort.
std::optional<DateTime> sensingDate(const Json &record)
{
    if (const auto date = optionalDateTime(record, "date"))
        return date;
    if (const auto date = optionalDateTime(record, "sleep_date"))
        return date;
    if (const auto seconds = optionalInteger(record, "timestamp"))
        return DateTime::fromSecondsSinceEpoch(*seconds);
    if (const auto date = optionalDateTime(record, "start_time"))
        return date;
    return optionalDateTime(record, "end_time");
}

void appendDays(std::vector<Json> &days, const std::vector<Json> &more)
{
    days.insert(days.end(), more.begin(), more.end());
}

// Absent levels, or one level absent among them, count as 0: with only "low" at 40, the low level
// is 40 and the other four are 0. Levels that are not an object throw, so such a day is not stored
// as zeros.
double levelOf(const Json &day, const char *level)
{
    const auto *levels = common::presentJsonMember(day, "cardio_load_level");
    if (!levels)
        return 0.0;
    if (!levels->is_object())
        throw std::runtime_error("the Polar cardio-load day's levels are not an object");
    return optionalReal(*levels, level).value_or(0.0);
}

// Builds the row once without a device only to check it, so a malformed day throws before a device
// is looked up or created. The row written is built again with the device id.
QCoro::Task<void> saveCardioLoad(std::shared_ptr<database::TavroloDatabase> database,
                                 Json day,
                                 integrations::DeviceService devices)
{
    (void)polarCardioLoadRow(day, std::nullopt);
    auto device = devices.getOrCreatePolarDevice(QStringLiteral("generic"));
    const std::int64_t deviceId = co_await std::move(device);
    // The whole row: a value the day no longer carries is not kept from before.
    auto upsert = database->upsert(
        database::PolarCardioLoadEntitiesCompanion::wholeRow(polarCardioLoadRow(day, deviceId)));
    (void)co_await std::move(upsert);
}

} // namespace

std::optional<database::PolarSensingEntity> polarSensingRow(const Json &record)
{
    if (!record.is_object())
        throw std::runtime_error("the Polar sensing record is not a JSON object");
    const std::optional<DateTime> date = sensingDate(record);
    if (!date)
        return std::nullopt;
    database::PolarSensingEntity row;
    const std::optional<QString> device = optionalText(record, "source_device_id");
    const std::optional<QString> type = optionalText(record, "type");
    // Built from the record's own values, so the same record has the same id in a later sync. A
    // missing part is spelled out: without a source device a skin-temperature record ends in
    // "_null_skin_temp".
    row.id = date->toIso8601String() + u'_' + device.value_or(QStringLiteral("null")) + u'_'
             + type.value_or(QStringLiteral("null"));
    row.date = *date;
    row.sourceDeviceId = device;
    row.measurementType = optionalText(record, "measurement_type");
    row.sensorLocation = optionalText(record, "sensor_location");
    row.startTime = optionalDateTime(record, "start_time");
    row.endTime = optionalDateTime(record, "end_time");
    row.modifiedTime = optionalDateTime(record, "modified_time");
    row.temperatureCelsius = optionalReal(record, "temperature_celsius");
    row.recordingTimeDeltaMilliseconds =
        optionalInteger(record, "recording_time_delta_milliseconds");
    row.sleepTimeSkinTemperatureCelsius =
        optionalReal(record, "sleep_time_skin_temperature_celsius");
    row.deviationFromBaselineCelsius = optionalReal(record, "deviation_from_baseline_celsius");
    row.testStatus = optionalText(record, "test_status");
    row.bloodOxygenPercent = optionalInteger(record, "blood_oxygen_percent");
    row.spo2Class = optionalText(record, "spo2_class");
    row.spo2ValueDeviationFromBaseline = optionalText(record, "spo2_value_deviation_from_baseline");
    row.spo2QualityAveragePercent = optionalInteger(record, "spo2_quality_average_percent");
    row.averageHeartRateBpm = optionalInteger(record, "average_heart_rate_bpm");
    row.heartRateVariabilityMs = optionalInteger(record, "heart_rate_variability_ms");
    row.spo2HrvDeviationFromBaseline = optionalText(record, "spo2_hrv_deviation_from_baseline");
    row.altitudeMeters = optionalInteger(record, "altitude_meters");
    return row;
}

database::PolarCardioLoadEntity polarCardioLoadRow(const Json &day,
                                                   std::optional<std::int64_t> deviceId)
{
    if (!day.is_object())
        throw std::runtime_error("the Polar cardio-load day is not a JSON object");
    database::PolarCardioLoadEntity row;
    // The date is the one value a day must have; the other values, when absent, become 0 or an
    // empty text.
    row.date = internal::requiredDateTime(day, "date");
    // One id per date: the device is not part of it, so two answers for one day meet in the same
    // id.
    row.id = row.date.toIso8601String() + QStringLiteral("_polar");
    row.cardioLoadStatus = optionalText(day, "cardio_load_status").value_or(QString());
    row.cardioLoad = optionalReal(day, "cardio_load").value_or(0.0);
    row.strain = optionalReal(day, "strain").value_or(0.0);
    row.tolerance = optionalReal(day, "tolerance").value_or(0.0);
    row.cardioLoadRatio = optionalReal(day, "cardio_load_ratio").value_or(0.0);
    row.veryLowLevel = levelOf(day, "very_low");
    row.lowLevel = levelOf(day, "low");
    row.mediumLevel = levelOf(day, "medium");
    row.highLevel = levelOf(day, "high");
    row.veryHighLevel = levelOf(day, "very-high");
    row.deviceId = deviceId;
    return row;
}

// Awaits one list at a time, because a later list looks for the records of an earlier one. The
// result is a success even when all three lists failed, then with no records, while a cancel gets
// out as an exception.
QCoro::Task<PolarFetch> fetchPolarSensingData(PolarBackend backend)
{
    const auto records = std::make_shared<SensingRecords>();
    for (const SensingList &list : kSensingLists) {
        auto folding = foldList(backend,
                                QString::fromLatin1(list.path),
                                list.fold,
                                QString::fromLatin1(list.failureText),
                                records);
        co_await std::move(folding);
    }
    co_return common::Success<std::vector<Json>>{records->take()};
}

SavePolarSensing savePolarSensingJson(std::shared_ptr<database::TavroloDatabase> database)
{
    return [database = std::move(database)](Json record) -> QCoro::Task<bool> {
        // Copied into the coroutine, because the capture belongs to the lambda object, which may
        // be gone when the upsert resumes.
        const auto target = database;
        const std::optional<database::PolarSensingEntity> row = polarSensingRow(record);
        if (!row)
            co_return false;
        auto upsert = target->upsert(database::PolarSensingEntitiesCompanion::wholeRow(*row));
        (void)co_await std::move(upsert);
        co_return true;
    };
}

// The step accepts a range to fit the run but leaves it unused, since the biosensing requests have
// no query.
PolarSensingStep syncPolarSensingForRange(PolarBackend backend, SavePolarSensing save)
{
    return [backend = std::move(backend),
            save = std::move(save)](DateTime, DateTime) -> QCoro::Task<PolarStepCount> {
        // One bad record must not fail every later sync: sensing is fetched whole.
        return internal::storeFetchedRecords(
            backend,
            fetchPolarSensingData(backend),
            QStringLiteral("Failed to fetch Polar sensing data "),
            save,
            {.failureLog = QStringLiteral("Failed to save Polar sensing data")});
    };
}

// A list with status 200 is a success. Another accepted status, or a refusal that came with a
// response, is a failure with a text. A request without a response rethrows its PolarRequestError,
// and a body that is not a list throws PolarFormatError.
QCoro::Task<PolarFetch>
fetchPolarCardioLoadForRange(PolarBackend backend, common::DateTime from, common::DateTime to)
{
    const QString fromText = polarDayText(from);
    const QString toText = polarDayText(to);
    logging::getLogger().debug(
        QStringLiteral("Fetching Polar cardio load for range: %1 - %2, date size: %3")
            .arg(from.toString(), to.toString())
            .arg(from.toLocal().date().daysTo(to.toLocal().date())));
    std::exception_ptr failure;
    try {
        auto request = backend.get(
            kCardioLoadPath, {{QStringLiteral("from"), fromText}, {QStringLiteral("to"), toText}});
        const http::HttpResponse answer = co_await std::move(request);
        if (answer.statusCode != 200)
            co_return common::Failure<QString>{kCardioFailure};
        if (!answer.data.is_array())
            throw PolarFormatError(QStringLiteral("the Polar cardio-load answer is not a list"));
        co_return common::Success<std::vector<Json>>{
            std::vector<Json>(answer.data.begin(), answer.data.end())};
    } catch (const PolarRequestError &request) {
        // A transport failure keeps its kind, so the run can tell the user what happened.
        if (!request.error.response)
            throw;
        failure = std::current_exception();
    }
    // Only a refused request reaches this point, so the one handler is enough. Rethrowing recovers
    // the typed error for the text.
    try {
        std::rethrow_exception(failure);
    } catch (const PolarRequestError &request) {
        co_return common::Failure<QString>{
            internal::loggedFetchFailureText(request, kCardioFailure)};
    }
}

SavePolarCardioLoad
savePolarCardioLoadEntityJson(std::shared_ptr<database::TavroloDatabase> database)
{
    return [database = std::move(database)](Json day, integrations::DeviceService devices) {
        return saveCardioLoad(database, std::move(day), std::move(devices));
    };
}

PolarCardioLoadStep syncPolarCardioLoadForRange(PolarBackend backend, SavePolarCardioLoad save)
{
    return [backend = std::move(backend), save = std::move(save)](
               DateTime start,
               DateTime end,
               integrations::DeviceService devices) -> QCoro::Task<PolarStepCount> {
        const PolarBackend polar = backend;
        const SavePolarCardioLoad saveDay = save;
        const DateTime cutoff = polar.cutoffDay();
        std::vector<Json> days;
        std::exception_ptr failure;
        try {
            std::vector<std::pair<DateTime, DateTime>> spans;
            // An older part is asked in two spans, the later one first: for 13 January to 10
            // February these are 14 January to 10 February, then 13 to 14 January. Should 14
            // January come in both answers, both rows have the same id.
            if (start.isBefore(cutoff))
                spans = {{start.add(kDay), end}, {start, start.add(kDay)}};
            else
                spans = {{start, end}};
            for (std::size_t index = 0; index < spans.size(); ++index) {
                auto fetch =
                    fetchPolarCardioLoadForRange(polar, spans[index].first, spans[index].second);
                const PolarFetch fetched = co_await std::move(fetch);
                // Turned into an exception, so a failed answer and a thrown error share the
                // logging below.
                if (fetched.isFailure())
                    throw PolarFetchFailure(*fetched.errorOrNull());
                appendDays(days, *fetched.dataOrNull());
            }
        } catch (const PolarSyncCancelled &) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        // Days from a span that did succeed are dropped with the exception, as storing has not
        // begun. In the sync run this error ends the whole run, unlike a failed biosensing list.
        if (failure) {
            logging::getLogger().error(QStringLiteral("Failed to sync cardio load data"),
                                       describe(failure));
            std::rethrow_exception(failure);
        }
        auto storing = internal::storeEachRecord(
            polar,
            std::move(days),
            internal::storingWithDevices(saveDay, devices),
            {.failureLog = QStringLiteral("Failed to save cardio load day")});
        co_return co_await std::move(storing);
    };
}

} // namespace tavrolo::polar_integration
