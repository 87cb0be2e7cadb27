/*
 * Brings continuous heart rate from the backend's Oura and Polar proxies into the sample store.
 * For each source, a fetch yields a list of JSON entries or a text for the user, a worker thread
 * groups the entries into one record per day, and a save function handed in by the caller writes
 * the records. Polar days are followed by their average, maximum and minimum, which must come
 * after the samples. The two sources report trouble differently: the Oura fetch turns exceptions
 * into a failure text, while the Polar fetch lets them through. Entry lists are moved from step to
 * step and released on the worker.
 */
#include "features/activity/sync/continuous_hr_sync.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/integration_codes.h"
#include "data/samplestore/period/hr_samples.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/sample_store_lookup.h"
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
#include <QtConcurrent/QtConcurrent>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavrolo::activity_sync {

namespace {

using common::DateTime;
using internal::Json;
using samplestore::ContinuousHrData;

const QString ouraHeartRatePath = QStringLiteral("/api/oura/proxy/v2/usercollection/heartrate");
const QString polarHeartRatePath =
    QStringLiteral("/api/polar/proxy/v3/users/continuous-heart-rate");

// Built outside the coroutines: g++ 12 destroys temporaries of a co_return expression twice.
HeartRateFetch entriesOf(const Json &list)
{
    // The empty list stays for anything but an array, so a caller can pass a null Json to say "no
    // entries" as a success.
    HeartRateFetch result = common::Success<std::vector<Json>>{std::vector<Json>()};
    if (list.is_array())
        result = common::Success<std::vector<Json>>{std::vector<Json>(list.begin(), list.end())};
    return result;
}

// Wraps the user's text as a failed fetch; like entriesOf, it keeps the building of the result out
// of the coroutine.
HeartRateFetch failureOf(const QString &text)
{
    return common::Failure<QString>{text};
}

// Local wall-clock text without offset or fraction, such as 2024-03-05T07:08:09; the quotes make
// the T a literal in Qt's format.
QString localTimeText(const DateTime &time)
{
    return time.toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// Everything from the sending on runs inside one try, so a transport error, a malformed answer or
// a failed parse ends in the general text at the bottom. A refused request instead returns a text
// chosen by its error code.
QCoro::Task<HeartRateFetch>
fetchOura(std::shared_ptr<http::HttpClient> client, DateTime start, DateTime end)
{
    http::HttpRequest request;
    request.path = ouraHeartRatePath;
    // Only the start is widened to its midnight; the end keeps its time of day. Reading the first
    // day again does no harm, as the samples are upserted by source and time.
    request.query = {
        {QStringLiteral("start_datetime"), localTimeText(start.toLocal().startOfDay())},
        {QStringLiteral("end_datetime"), localTimeText(end)}};
    try {
        auto sending = client->send(std::move(request));
        const http::HttpResult result = co_await std::move(sending);
        if (result.isFailure()) {
            // Without a response there is no error body to parse, so the bare message is thrown to
            // the catch below, which logs it.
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
        // Only 200 passes: unlike in the Polar fetch, a 204 is a failure here. The error is built
        // from the status alone, without reading the body.
        if (response.statusCode != 200) {
            const backend_error::ApiError apiError{
                backend_error::proxyErrorCodeForStatus(response.statusCode),
                QStringLiteral("Oura continuous HR sync failed"),
                std::nullopt,
                response.statusCode};
            logging::getLogger().warning(QStringLiteral("Oura continuous HR sync error"),
                                         QString::fromStdString(apiError.toJson().dump()));
            co_return failureOf(
                backend_error::getUserFriendlyMessage(apiError.errorCode, QStringLiteral("Oura")));
        }
        const Json &body = response.data;
        // A body that is no object, or has no "data" value, means no samples: a warning and an
        // empty success. A "data" of another kind is an error.
        if (!body.is_object() || internal::isAbsent(body, "data")) {
            logging::getLogger().warning(
                QStringLiteral("Oura continuous HR sync received null data field"));
            co_return entriesOf(Json());
        }
        if (!body["data"].is_array())
            throw std::runtime_error("the Oura heart-rate answer's \"data\" is not a list");
        co_return entriesOf(body["data"]);
    } catch (...) {
        // The reason goes to the log only; the user gets the fixed text after the block.
        logging::getLogger().error(
            QStringLiteral("Unexpected error during Oura continuous HR sync"),
            runtime::errorMessage(std::current_exception()));
    }
    co_return failureOf(QStringLiteral("Failed to fetch Oura heart rate data"));
}

QCoro::Task<void> saveDays(std::shared_ptr<samplestore::AbstractDuckDbService> samples,
                           std::vector<ContinuousHrData> days)
{
    // The heart-rate generic period samples of the days land in the same rows, by source and
    // time, as the days themselves: one upsert writes both, instead of each sample twice.
    const bool hasSamples = std::any_of(
        days.begin(), days.end(), [](const ContinuousHrData &day) { return !day.data().empty(); });
    // Days without a single sample do not need an open store to get past this check, so an empty
    // chunk is not refused here.
    if (hasSamples && !samplestore::isOpenSampleStore(samples))
        throw samplestore::SampleStoreStateError(
            "DuckDB is unavailable; HR samples cannot be stored");
    // It logs its own failure before passing it on.
    auto saveAll = samplestore::saveContinuousHrSamples(samples, std::move(days));
    co_await std::move(saveAll);
}

/// "yyyy-MM-ddTHH:mm:ss", an optional fraction and "Z" or "±hh:mm": the instant and its UTC
/// day number. None for any other form.
struct ParsedInstant
{
    DateTime time;
    // Days since 1970-01-01, negative before it. Samples are grouped by this number, which spares
    // a calendar conversion per sample.
    std::int64_t utcDay = 0;
};

// Day number of a Gregorian date, counted from 1970-01-01 as 0. Years are split into 400-year eras
// of 146097 days, and 719468 is the shift that puts 1970-01-01 at zero. For 2024-03-05: era 5,
// yearOfEra 24, dayOfYear 4, dayOfEra 8770, so 730485 + 8770 - 719468 = 19787.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years run from March here, so January and February belong to the year before. A leap day is
    // then the last day of its year and needs no case of its own.
    year -= month <= 2;
    // Integer division cuts toward zero, so a negative year is shifted to round down. January of
    // year 0 arrives as -1 and gives era -1 with yearOfEra 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // The -3 is converted to unsigned and the sum wraps back to the right month: March gives 0,
    // February 11. The fraction yields the days before that month, such as (153 * 1 + 2) / 5 = 31
    // for April.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Reads the text by fixed positions and answers none for a form it does not know, which sends the
// caller to the general parser.
std::optional<ParsedInstant> parseZonedInstant(const std::string &text)
{
    // Takes exactly `count` ASCII digits, so a sign or a blank that a library conversion might
    // accept gives none.
    const auto digits = [&text](std::size_t at, std::size_t count) -> std::optional<int> {
        if (at + count > text.size())
            return std::nullopt;
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // Twenty characters are the shortest accepted text: nineteen up to the seconds, and "Z". The
    // length is tested first because the fixed positions, and text[19] further down, rely on it.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':')
        return std::nullopt;
    const auto year = digits(0, 4);
    const auto month = digits(5, 2);
    const auto day = digits(8, 2);
    const auto hour = digits(11, 2);
    const auto minute = digits(14, 2);
    const auto second = digits(17, 2);
    // A part out of range gives none too, so a second of 60 is left to the general parser.
    if (!year || !month || !day || !hour || !minute || !second || *month < 1 || *month > 12
        || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    std::size_t at = 19;
    std::int64_t micros = 0;
    if (text[at] == '.') {
        // The first fraction digit is worth 100000 microseconds: ".25" adds 200000 and 50000.
        // After six digits the scale is 0, so further digits are read but dropped, not rounded.
        std::int64_t scale = 100000;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            micros += (text[at] - '0') * scale;
            scale /= 10;
        }
    }
    std::int64_t offsetSeconds = 0;
    // "Z" leaves the offset at zero. The length tests come first because a fraction may run to the
    // very end of the text; they also refuse a missing zone and anything after it.
    if (at + 1 == text.size() && text[at] == 'Z') {
    } else if (at + 6 == text.size() && (text[at] == '+' || text[at] == '-')
               && text[at + 3] == ':') {
        const auto offsetHours = digits(at + 1, 2);
        const auto offsetMinutes = digits(at + 4, 2);
        if (!offsetHours || !offsetMinutes)
            return std::nullopt;
        // A zone ahead of UTC has a positive offset, which is subtracted below: "+02:00" is 7200
        // seconds, "-05:30" is -19800.
        offsetSeconds = (*offsetHours * 3600 + *offsetMinutes * 60) * (text[at] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // 2024-03-05T00:30:00+02:00 becomes 19787 * 86400 + 1800 - 7200 = 1709591400, which is 22:30
    // UTC on 4 March, so its day is 19786.
    const std::int64_t seconds =
        daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)) * 86400
        + *hour * 3600 + *minute * 60 + *second - offsetSeconds;
    // Rounds down for times before 1970 as well: second -1 gives (-1 - 86399) / 86400 = -1, where
    // plain division would give day 0.
    const std::int64_t utcDay = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    return ParsedInstant{DateTime::fromMicrosecondsSinceEpoch(seconds * 1000000 + micros, true),
                         utcDay};
}

// The entries were allocated on the window's thread: their chunks, freed on a worker, would be
// consolidated at the window thread's next allocation, a stall of tens of milliseconds. They are
// freed, and consolidated, on the worker instead.
void freeOnWorker(std::vector<Json> &entries)
{
    // Swapping with an empty vector releases the buffer too; clear() would keep its capacity.
    std::vector<Json>().swap(entries);
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// On a worker: the entries are read, and freed, there.
std::shared_ptr<std::vector<ContinuousHrData>>
convertOnWorker(std::shared_ptr<std::vector<Json>> entries)
{
    // The days must be built before the entries are released. A conversion that throws skips the
    // release, and the error reaches whoever awaits the future.
    auto days = std::make_shared<std::vector<ContinuousHrData>>(
        convertOuraHrDataToContinuousHrData(*entries));
    freeOnWorker(*entries);
    return days;
}

// A failed fetch ends the chunk normally after logging, so the caller cannot tell it from a chunk
// without data; errors of the converting and storing pass through.
QCoro::Task<void> syncOura(std::shared_ptr<http::HttpClient> client,
                           std::shared_ptr<samplestore::AbstractDuckDbService> samples,
                           DateTime start,
                           DateTime end)
{
    auto fetch = fetchOura(client, start, end);
    HeartRateFetch fetched = co_await std::move(fetch);
    if (fetched.isFailure()) {
        logging::getLogger().error(QStringLiteral("Failed to fetch Oura heart rate data: ")
                                   + *fetched.errorOrNull());
        co_return;
    }
    auto storing =
        storeOuraHeartRate(saveContinuousHrData(std::move(samples)), std::move(fetched).value());
    co_await std::move(storing);
}

// There is no catch here, unlike in fetchOura: the caller has to expect both a failed result and
// an exception.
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
    // A 204 has no body, so it is answered before the list check below, which would throw for it.
    if (response.statusCode == 204)
        co_return entriesOf(Json());
    if (response.statusCode != 200) {
        const backend_error::ApiError apiError{
            backend_error::proxyErrorCodeForStatus(response.statusCode),
            QStringLiteral("Polar continuous HR sync failed"),
            std::nullopt,
            response.statusCode};
        logging::getLogger().warning(QStringLiteral("Polar continuous HR sync error"),
                                     QString::fromStdString(apiError.toJson().dump()));
        co_return failureOf(
            backend_error::getUserFriendlyMessage(apiError.errorCode, QStringLiteral("Polar")));
    }
    const Json &body = response.data;
    // A missing list is an error, not an empty day list: having no data is told by the 204 above.
    if (!body.is_object() || !body.contains("heart_rates") || !body["heart_rates"].is_array())
        throw std::runtime_error("the Polar heart-rate answer has no \"heart_rates\" list");
    co_return entriesOf(body["heart_rates"]);
}

// Whole beats per minute over one day's positive samples. It is made only for a day that has such
// a sample, so the zero defaults are not passed on as measurements.
struct DayStatistics
{
    DateTime date;
    std::int64_t average = 0;
    std::int64_t maximum = 0;
    std::int64_t minimum = 0;
};

// The text has no date and no zone: "07:05:30" is placed on the entry's own day as local time.
DateTime sampleTime(const QDate &day, const QString &text)
{
    const QStringList parts = text.split(u':');
    bool hoursOk = false;
    bool minutesOk = false;
    bool secondsOk = false;
    // Tested before the parts are indexed; "07:05" has two parts and throws.
    if (parts.size() != 3)
        throw std::runtime_error("a \"sample_time\" is not HH:mm:ss");
    const int hours = parts[0].toInt(&hoursOk);
    const int minutes = parts[1].toInt(&minutesOk);
    const int seconds = parts[2].toInt(&secondsOk);
    if (!hoursOk || !minutesOk || !secondsOk)
        throw std::runtime_error("a \"sample_time\" is not HH:mm:ss");
    return DateTime::local(day.year(), day.month(), day.day(), hours, minutes, seconds);
}

// A Polar chunk's days, read on a worker: their samples, and the statistics of the days with a
// positive sample. An unreadable entry leaves only its reason.
struct PolarHeartRateDays
{
    std::vector<ContinuousHrData> days;
    std::vector<DayStatistics> statistics;
    // Empty when the entries could be read. storePolarHeartRate tests it before it stores
    // anything.
    QString error;
};

// One unreadable entry throws and takes the days read before it along, so a chunk with such an
// entry sends nothing to the store.
PolarHeartRateDays readPolarDays(const std::vector<Json> &entries)
{
    PolarHeartRateDays read;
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
            const DateTime time = sampleTime(day, internal::requiredText(sample, "sample_time"));
            const std::int64_t bpm = internal::requiredInteger(sample, "heart_rate");
            // The map orders the samples by time, and a repeated time keeps the value that comes
            // last in the list.
            samples.insert_or_assign(time, static_cast<int>(bpm));
            // Zero and negative values are kept as samples but stay out of the statistics. Samples
            // of 0, 60 and 71 give minimum 60, maximum 71 and average 66, from 65.5.
            if (bpm > 0) {
                // The first positive sample sets the minimum; compared with the initial 0 it would
                // stay 0. The count must therefore be raised after this line.
                minimum = count == 0 ? bpm : std::min(minimum, bpm);
                maximum = std::max(maximum, bpm);
                sum += bpm;
                ++count;
            }
        }
        // This moves the samples away, so it is their last use. A day with an empty list still
        // gets its record.
        read.days.emplace_back(std::move(samples), date, QStringLiteral("polar"));
        // The test also keeps the division below from dividing by zero.
        if (count > 0) {
            // std::llround rounds halves away from zero.
            read.statistics.push_back(
                {date,
                 std::llround(static_cast<double>(sum) / static_cast<double>(count)),
                 maximum,
                 minimum});
        }
    }
    return read;
}

// On a worker: a month of 5-second samples would hold the window's thread for a tenth of a
// second. The reason of an unreadable entry is carried back, not thrown across the threads.
std::shared_ptr<PolarHeartRateDays>
readPolarDaysOnWorker(std::shared_ptr<std::vector<Json>> entries)
{
    // The release of the entries stands after the catch, so they are freed on the worker whether
    // the reading succeeded or not.
    auto read = std::make_shared<PolarHeartRateDays>();
    try {
        *read = readPolarDays(*entries);
    } catch (...) {
        *read = PolarHeartRateDays{{}, {}, runtime::errorMessage(std::current_exception())};
    }
    freeOnWorker(*entries);
    return read;
}

// Both functions are taken by value because the coroutine uses them after a suspension, when the
// caller's own copies need not exist any more.
QCoro::Task<void> syncPolar(std::shared_ptr<http::HttpClient> client,
                            SaveContinuousHrData save,
                            SetPolarHrDataAverages setAverages,
                            DateTime start,
                            DateTime end)
{
    auto fetch = fetchPolar(client, start, end);
    HeartRateFetch fetched = co_await std::move(fetch);
    if (fetched.isFailure())
        throw std::runtime_error(fetched.errorOrNull()->toStdString());
    auto storing =
        storePolarHeartRate(std::move(save), std::move(setAverages), std::move(fetched).value());
    co_await std::move(storing);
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

// The list travels in a shared pointer because QtConcurrent::run keeps copies of its arguments:
// only the pointer is copied, not the samples.
QCoro::Task<void> storeOuraHeartRate(SaveContinuousHrData save,
                                     std::vector<nlohmann::ordered_json> entries)
{
    // A month of 5-second samples is read on a worker, and neither the entries nor the days
    // are copied on the window's thread; the store builds its rows on its own thread.
    auto converting = QtConcurrent::run(&convertOnWorker,
                                        std::make_shared<std::vector<Json>>(std::move(entries)));
    const std::shared_ptr<std::vector<ContinuousHrData>> days = co_await std::move(converting);
    // The worker is done with the vector by now, so its content can be moved out of the shared
    // pointer.
    auto storing = save(std::move(*days));
    co_await std::move(storing);
}

QCoro::Task<void> storePolarHeartRate(SaveContinuousHrData save,
                                      SetPolarHrDataAverages setAverages,
                                      std::vector<nlohmann::ordered_json> entries)
{
    // Awaited outside the try: an unreadable entry comes back in the error field rather than as an
    // exception.
    auto reading = QtConcurrent::run(&readPolarDaysOnWorker,
                                     std::make_shared<std::vector<Json>>(std::move(entries)));
    const std::shared_ptr<PolarHeartRateDays> read = co_await std::move(reading);
    try {
        // Thrown so that reading and storing errors share the catch below, which logs them and
        // lets the task end normally.
        if (!read->error.isEmpty())
            throw std::runtime_error(read->error.toStdString());
        // Only the days are moved out; the statistics stay behind for the loop.
        auto store = save(std::move(read->days));
        co_await std::move(store);
        // The updates run one after another. If one fails, the averages of the days before it stay
        // written and the days after it are skipped.
        for (const DayStatistics &day : read->statistics) {
            auto update = setAverages(day.average, day.maximum, day.minimum, day.date);
            co_await std::move(update);
        }
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error syncing polar hr247"),
                                   runtime::errorMessage(std::current_exception()));
    }
}

// The returned function shares ownership of the store and can be called repeatedly. Whether the
// store is open is asked at each save with samples, not here.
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

// The client is looked up during the call and passed on by shared pointer, so the running fetch
// does not need the registry.
QCoro::Task<HeartRateFetch>
fetchOuraContinuousHrForRange(runtime::ServiceRegistry &registry, DateTime start, DateTime end)
{
    return fetchOura(registry.find<http::HttpClient>(), start, end);
}

std::vector<ContinuousHrData> convertOuraHrDataToContinuousHrData(const std::vector<Json> &entries)
{
    // Keyed by the calendar date's day number; Oura's times carry an offset, read without the
    // general parser, which is the long part of a month of samples.
    std::vector<std::pair<std::int64_t, std::map<DateTime, int>>> dates;
    // Index of the previous entry's day. A run of entries of one day skips the search below, which
    // goes through the days one by one; the size test covers the start, when there is no day yet.
    std::size_t last = 0;
    for (const Json &entry : entries) {
        const Json &timestamp = internal::valueAt(entry, "timestamp");
        // get_ref below needs a string; testing first gives an error that names the field. The
        // reference saves a copy of the text for each entry.
        if (!timestamp.is_string())
            throw std::runtime_error("\"timestamp\" is not a text");
        std::optional<ParsedInstant> parsed =
            parseZonedInstant(timestamp.get_ref<const std::string &>());
        // Forms the quick reader turns down, such as a time without an offset, go through the
        // general parser.
        if (!parsed) {
            // A time with an offset is a UTC one, and its UTC date counts.
            const DateTime time = internal::requiredDateTime(entry, "timestamp");
            const QDate date = time.date();
            // The number must come from the same day count as in the quick reader, or one date
            // could end up as two records.
            parsed = ParsedInstant{time,
                                   daysFromCivil(date.year(),
                                                 static_cast<unsigned>(date.month()),
                                                 static_cast<unsigned>(date.day()))};
        }
        const int bpm = static_cast<int>(internal::requiredInteger(entry, "bpm"));
        if (last >= dates.size() || dates[last].first != parsed->utcDay) {
            const auto found = std::find_if(dates.begin(), dates.end(), [&](const auto &day) {
                return day.first == parsed->utcDay;
            });
            if (found == dates.end()) {
                dates.push_back({parsed->utcDay, {}});
                last = dates.size() - 1;
            } else {
                // The day was seen before: entries out of order go back to its record instead of
                // opening a second one.
                last = static_cast<std::size_t>(found - dates.begin());
            }
        }
        // For a repeated instant the later entry wins.
        dates[last].second.insert_or_assign(parsed->time, bpm);
    }
    std::vector<ContinuousHrData> days;
    days.reserve(dates.size());
    for (auto &[dayNumber, data] : dates) {
        // Turns the day number back into a date, 19787 into 2024-03-05. The record then keeps that
        // calendar date at local midnight, not the instant of UTC midnight.
        const QDate day = QDate(1970, 1, 1).addDays(dayNumber);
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
    // The registry is held by reference and must outlive the returned function, which looks the
    // client up anew for each chunk. The save and average functions are copied into each run, so
    // the returned function can be used for many chunks.
    return [&registry, save = std::move(save), setAverages = setPolarHrDataAverages(database)](
               DateTime start, DateTime end) {
        return syncPolar(registry.find<http::HttpClient>(), save, setAverages, start, end);
    };
}

} // namespace tavrolo::activity_sync
