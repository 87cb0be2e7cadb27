#include "features/activity/sync/continuous_hr_sync.h"

#include "data/database/tavrolo_database.h"
#include "data/duckdb/integration_codes.h"
#include "data/duckdb/period/hr_samples.h"
#include "data/duckdb/sample_store_lookup.h"
#include "features/activity/sync/internal/backend_request.h"
#include "features/activity/sync/internal/json_fields.h"
#include "features/activity/sync/polar_activity_sync.h"
#include "features/training/backend_error/api_error.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QDate>
#include <QStringList>

#include <cmath>
#include <map>
#include <stdexcept>

namespace tavrolo::activity_sync {

namespace {

using common::DateTime;
using internal::Json;
using samplestore::ContinuousHrData;

const QString ouraHeartRatePath = QStringLiteral("/api/oura/proxy/v2/usercollection/heartrate");
const QString polarHeartRatePath =
    QStringLiteral("/api/polar/proxy/v3/users/continuous-heart-rate");

QString errorCodeOfStatus(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("badRequest");
    case 401:
        return QStringLiteral("integrationUnauthorized");
    case 403:
        return QStringLiteral("integrationForbidden");
    case 404:
        return QStringLiteral("resourceNotFound");
    case 429:
        return QStringLiteral("rateLimitExceeded");
    default:
        return QStringLiteral("proxyError");
    }
}

// Built outside the coroutines: g++ 12 destroys temporaries of a co_return expression twice.
HeartRateFetch entriesOf(const Json &list)
{
    HeartRateFetch result = common::Success<std::vector<Json>>{std::vector<Json>()};
    if (list.is_array())
        result = common::Success<std::vector<Json>>{std::vector<Json>(list.begin(), list.end())};
    return result;
}

HeartRateFetch failureOf(const QString &text)
{
    return common::Failure<QString>{text};
}

QString localTimeText(const DateTime &time)
{
    return time.toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QCoro::Task<HeartRateFetch>
fetchOura(std::shared_ptr<http::HttpClient> client, DateTime start, DateTime end)
{
    http::HttpRequest request;
    request.path = ouraHeartRatePath;
    request.query = {
        {QStringLiteral("start_datetime"), localTimeText(start.toLocal().startOfDay())},
        {QStringLiteral("end_datetime"), localTimeText(end)}};
    try {
        auto sending = client->send(std::move(request));
        const http::HttpResult result = co_await std::move(sending);
        if (result.isFailure()) {
            const http::HttpError error = *result.errorOrNull();
            if (!error.response)
                throw std::runtime_error(error.message.toStdString());
            const backend_error::ApiError apiError = backend_error::parseApiError(error.response);
            logging::getLogger().error(QStringLiteral("Oura continuous HR sync error"),
                                       QString::fromStdString(apiError.toJson().dump()));
            co_return failureOf(
                backend_error::getUserFriendlyMessage(apiError.errorCode, QStringLiteral("Oura")));
        }
        const http::HttpResponse response = *result.dataOrNull();
        if (response.statusCode != 200) {
            const backend_error::ApiError apiError{errorCodeOfStatus(response.statusCode),
                                                   QStringLiteral("Oura continuous HR sync failed"),
                                                   std::nullopt,
                                                   response.statusCode};
            logging::getLogger().warning(QStringLiteral("Oura continuous HR sync error"),
                                         QString::fromStdString(apiError.toJson().dump()));
            co_return failureOf(
                backend_error::getUserFriendlyMessage(apiError.errorCode, QStringLiteral("Oura")));
        }
        const Json &body = response.data;
        if (!body.is_object() || internal::isAbsent(body, "data")) {
            logging::getLogger().warning(
                QStringLiteral("Oura continuous HR sync received null data field"));
            co_return entriesOf(Json());
        }
        if (!body["data"].is_array())
            throw std::runtime_error("the Oura heart-rate answer's \"data\" is not a list");
        co_return entriesOf(body["data"]);
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Unexpected error during Oura continuous HR sync"),
            runtime::errorMessage(std::current_exception()));
    }
    co_return failureOf(QStringLiteral("Failed to fetch Oura heart rate data"));
}

QCoro::Task<void> saveDays(std::shared_ptr<samplestore::AbstractDuckDbService> samples,
                           std::vector<ContinuousHrData> days)
{
    for (const ContinuousHrData &day : days) {
        std::vector<samplestore::GenericPeriodEntity> entities;
        entities.reserve(day.data().size());
        for (const auto &[time, bpm] : day.data())
            continuousHrToGenericPeriodEntities(entities, time, bpm, day.integration());
        auto save = samplestore::saveGenericPeriod(samples, std::move(entities));
        co_await std::move(save);
    }
    // It logs its own failure before passing it on.
    auto saveAll = samplestore::saveContinuousHrSamples(samples, std::move(days));
    co_await std::move(saveAll);
}

QCoro::Task<void> syncOura(std::shared_ptr<http::HttpClient> client,
                           std::shared_ptr<samplestore::AbstractDuckDbService> samples,
                           DateTime start,
                           DateTime end)
{
    auto fetch = fetchOura(client, start, end);
    const HeartRateFetch fetched = co_await std::move(fetch);
    if (fetched.isFailure()) {
        logging::getLogger().error(QStringLiteral("Failed to fetch Oura heart rate data: ")
                                   + *fetched.errorOrNull());
        co_return;
    }
    auto save = saveDays(samples, convertOuraHrDataToContinuousHrData(*fetched.dataOrNull()));
    co_await std::move(save);
}

QCoro::Task<HeartRateFetch>
fetchPolar(std::shared_ptr<http::HttpClient> client, DateTime start, DateTime end)
{
    http::HttpRequest request;
    request.path = polarHeartRatePath;
    // The day after the start: a chunk's first day is the previous chunk's last.
    request.query = {{QStringLiteral("from"), internal::dateText(start.addCalendarDays(1))},
                     {QStringLiteral("to"), internal::dateText(end)}};
    auto fetch = internal::sendOrThrow(client, std::move(request));
    const http::HttpResponse response = co_await std::move(fetch);
    if (response.statusCode == 204)
        co_return entriesOf(Json());
    if (response.statusCode != 200) {
        const backend_error::ApiError apiError{errorCodeOfStatus(response.statusCode),
                                               QStringLiteral("Polar continuous HR sync failed"),
                                               std::nullopt,
                                               response.statusCode};
        logging::getLogger().warning(QStringLiteral("Polar continuous HR sync error"),
                                     QString::fromStdString(apiError.toJson().dump()));
        co_return failureOf(
            backend_error::getUserFriendlyMessage(apiError.errorCode, QStringLiteral("Polar")));
    }
    const Json &body = response.data;
    if (!body.is_object() || !body.contains("heart_rates") || !body["heart_rates"].is_array())
        throw std::runtime_error("the Polar heart-rate answer has no \"heart_rates\" list");
    co_return entriesOf(body["heart_rates"]);
}

struct DayStatistics
{
    DateTime date;
    std::int64_t average = 0;
    std::int64_t maximum = 0;
    std::int64_t minimum = 0;
};

DateTime sampleTime(const QDate &day, const QString &text)
{
    const QStringList parts = text.split(u':');
    bool hoursOk = false;
    bool minutesOk = false;
    bool secondsOk = false;
    if (parts.size() != 3)
        throw std::runtime_error("a \"sample_time\" is not HH:mm:ss");
    const int hours = parts[0].toInt(&hoursOk);
    const int minutes = parts[1].toInt(&minutesOk);
    const int seconds = parts[2].toInt(&secondsOk);
    if (!hoursOk || !minutesOk || !secondsOk)
        throw std::runtime_error("a \"sample_time\" is not HH:mm:ss");
    return DateTime::local(day.year(), day.month(), day.day(), hours, minutes, seconds);
}

QCoro::Task<void> syncPolar(std::shared_ptr<http::HttpClient> client,
                            SaveContinuousHrData save,
                            SetPolarHrDataAverages setAverages,
                            DateTime start,
                            DateTime end)
{
    auto fetch = fetchPolar(client, start, end);
    const HeartRateFetch fetched = co_await std::move(fetch);
    if (fetched.isFailure())
        throw std::runtime_error(fetched.errorOrNull()->toStdString());
    const std::vector<Json> entries = *fetched.dataOrNull();
    try {
        std::vector<ContinuousHrData> days;
        std::vector<DayStatistics> statistics;
        for (const Json &entry : entries) {
            const DateTime date = internal::requiredDateTime(entry, "date");
            const QDate day = date.date();
            std::map<DateTime, int> samples;
            std::int64_t sum = 0;
            std::int64_t count = 0;
            std::int64_t maximum = 0;
            std::int64_t minimum = 0;
            const Json &list = internal::valueAt(entry, "heart_rate_samples");
            if (!list.is_array())
                throw std::runtime_error("\"heart_rate_samples\" is not a list");
            for (const Json &sample : list) {
                const DateTime time =
                    sampleTime(day, internal::requiredText(sample, "sample_time"));
                const std::int64_t bpm = internal::requiredInteger(sample, "heart_rate");
                samples.insert_or_assign(time, static_cast<int>(bpm));
                if (bpm > 0) {
                    minimum = count == 0 ? bpm : std::min(minimum, bpm);
                    maximum = std::max(maximum, bpm);
                    sum += bpm;
                    ++count;
                }
            }
            days.emplace_back(std::move(samples), date, QStringLiteral("polar"));
            if (count > 0) {
                // std::llround rounds halves away from zero.
                statistics.push_back(
                    {date,
                     std::llround(static_cast<double>(sum) / static_cast<double>(count)),
                     maximum,
                     minimum});
            }
        }
        auto store = save(std::move(days));
        co_await std::move(store);
        for (const DayStatistics &day : statistics) {
            auto update = setAverages(day.average, day.maximum, day.minimum, day.date);
            co_await std::move(update);
        }
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error syncing polar hr247"),
                                   runtime::errorMessage(std::current_exception()));
    }
}

} // namespace

void continuousHrToGenericPeriodEntities(std::vector<samplestore::GenericPeriodEntity> &entities,
                                         const DateTime &time,
                                         int heartRate,
                                         const QString &source)
{
    entities.push_back({time,
                        static_cast<double>(heartRate),
                        samplestore::GenericPeriodType::HeartRate,
                        samplestore::sourceToInt(source)});
}

SaveContinuousHrData
saveContinuousHrData(std::shared_ptr<samplestore::AbstractDuckDbService> samples)
{
    return [samples](std::vector<ContinuousHrData> days) {
        return saveDays(samples, std::move(days));
    };
}

QCoro::Task<HeartRateFetch> fetchOuraContinuousHrForRange(DateTime start, DateTime end)
{
    return fetchOuraContinuousHrForRange(runtime::ServiceRegistry::instance(), start, end);
}

QCoro::Task<HeartRateFetch>
fetchOuraContinuousHrForRange(runtime::ServiceRegistry &registry, DateTime start, DateTime end)
{
    return fetchOura(registry.find<http::HttpClient>(), start, end);
}

std::vector<ContinuousHrData> convertOuraHrDataToContinuousHrData(const std::vector<Json> &entries)
{
    std::vector<std::pair<QString, std::map<DateTime, int>>> dates;
    for (const Json &entry : entries) {
        const DateTime time = internal::requiredDateTime(entry, "timestamp");
        const int bpm = static_cast<int>(internal::requiredInteger(entry, "bpm"));
        // A time with an offset is a UTC one, and its UTC date counts.
        const QString date = time.date().toString(QStringLiteral("yyyy-MM-dd"));
        auto found = std::find_if(
            dates.begin(), dates.end(), [&date](const auto &day) { return day.first == date; });
        if (found == dates.end()) {
            dates.push_back({date, {}});
            found = std::prev(dates.end());
        }
        found->second.insert_or_assign(time, bpm);
    }
    std::vector<ContinuousHrData> days;
    days.reserve(dates.size());
    for (auto &[date, data] : dates) {
        const QDate day = QDate::fromString(date, Qt::ISODate);
        days.emplace_back(std::move(data),
                          DateTime::local(day.year(), day.month(), day.day()),
                          QStringLiteral("oura"));
    }
    return days;
}

QCoro::Task<void> syncOuraContinuousHrForRange(DateTime start, DateTime end)
{
    return syncOuraContinuousHrForRange(runtime::ServiceRegistry::instance(), start, end);
}

QCoro::Task<void>
syncOuraContinuousHrForRange(runtime::ServiceRegistry &registry, DateTime start, DateTime end)
{
    return syncOura(registry.find<http::HttpClient>(),
                    samplestore::registeredSampleStore(registry),
                    start,
                    end);
}

QCoro::Task<HeartRateFetch> fetchPolarHr247ForRange(DateTime start, DateTime end)
{
    return fetchPolarHr247ForRange(runtime::ServiceRegistry::instance(), start, end);
}

QCoro::Task<HeartRateFetch>
fetchPolarHr247ForRange(runtime::ServiceRegistry &registry, DateTime start, DateTime end)
{
    return fetchPolar(registry.find<http::HttpClient>(), start, end);
}

PolarHr247ChunkSync syncPolarHr247ForRange(SaveContinuousHrData save,
                                           std::shared_ptr<database::TavroloDatabase> database)
{
    return syncPolarHr247ForRange(runtime::ServiceRegistry::instance(), std::move(save), database);
}

PolarHr247ChunkSync syncPolarHr247ForRange(runtime::ServiceRegistry &registry,
                                           SaveContinuousHrData save,
                                           std::shared_ptr<database::TavroloDatabase> database)
{
    return [&registry, save = std::move(save), setAverages = setPolarHrDataAverages(database)](
               DateTime start, DateTime end) {
        return syncPolar(registry.find<http::HttpClient>(), save, setAverages, start, end);
    };
}

} // namespace tavrolo::activity_sync
