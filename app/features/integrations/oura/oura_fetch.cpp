/*
 * Fetches Oura collections page by page through the backend proxy and joins their records into one
 * list per data type. fetchCollection sends the requests and readPage folds each page into a
 * CollectionAnswer. Sleep and stress go through fetchPair, where both collections must answer 200,
 * while sensing takes whatever its four collections deliver. Failures travel as statuses or
 * exceptions inside and leave as an OuraFetchResult with a text for the user, the details going to
 * the log. The joins work on the records alone and match them by their "day" text.
 */
#include "features/integrations/oura/oura_fetch.h"

#include "features/integrations/oura/internal/oura_values.h"
#include "features/training/backend_error/api_error.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QSet>

#include <array>
#include <optional>
#include <stdexcept>

namespace tavrolo::oura_integration {

namespace {

// The collection's name is appended as it is, so the closing slash is needed.
const QString kCollectionPath = QStringLiteral("/api/oura/proxy/v2/usercollection/");

/// A request that got no answer below 500 (no connection, a server error, a cancel).
class OuraRequestFailed final : public std::runtime_error
{
public:
    // The base class is initialised first, so the message is read before the failure is moved into
    // the member.
    explicit OuraRequestFailed(http::HttpError failure)
        : std::runtime_error(failure.message.toStdString())
        , error(std::move(failure))
    {}

    http::HttpError error;
};

/// A collection's answer: its status (the first page that was not 200 decides) and its
/// records, none when the first page had no "data".
struct CollectionAnswer
{
    int status = 200;
    // An empty list and no list are different answers: "data": [] means there are no records in
    // the range, while no list makes the callers log a warning.
    std::optional<std::vector<Json>> data;
};

// Converts to local time before taking the date, since Oura is asked by local day. For a user at
// UTC+2, 2024-03-05 23:30 UTC is asked for as 2024-03-06.
QString dayText(const common::DateTime &time)
{
    return time.toLocal().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString userMessage(const QString &code)
{
    return backend_error::getUserFriendlyMessage(code, QStringLiteral("Oura"));
}

QString apiErrorText(const backend_error::ApiError &error)
{
    return QString::fromStdString(error.toJson().dump());
}

// An absent, null, non-text or empty token all mean the last page. Without the empty check, an
// empty token would cause one more request.
std::optional<QString> nextToken(const Json &body)
{
    const Json *token = internal::member(body, "next_token");
    if (token == nullptr || !token->is_string() || token->get<std::string>().empty())
        return std::nullopt;
    return QString::fromStdString(token->get<std::string>());
}

// Built outside the coroutines: g++ 12 mishandles braced lists in their bodies.
http::HttpRequest pageRequest(const QString &collection,
                              const QString &startDate,
                              const QString &endDate,
                              const std::optional<QString> &token,
                              const std::shared_ptr<http::HttpCancelToken> &cancel)
{
    http::HttpRequest request;
    request.path = kCollectionPath + collection;
    // The client percent-encodes the values, the paging token included.
    request.query = {{QStringLiteral("start_date"), startDate},
                     {QStringLiteral("end_date"), endDate}};
    // The first request has no token; later ones repeat the same dates and add the token of the
    // page before.
    if (token)
        request.query.emplace_back(QStringLiteral("next_token"), *token);
    request.cancelToken = cancel;
    return request;
}

CollectionAnswer failedAnswer(int status)
{
    CollectionAnswer answer;
    answer.status = status;
    return answer;
}

OuraFetchResult success(std::vector<Json> records)
{
    return common::Success<std::vector<Json>>{std::move(records)};
}

OuraFetchResult failure(QString text)
{
    return common::Failure<QString>{std::move(text)};
}

/// The failure of a pair whose answer had the status; the code comes from the status table.
OuraFetchResult statusFailure(int status, const QString &failedMessage, const QString &errorLog)
{
    // The error is put together here from the status, as the body of such an answer is not kept.
    // The log gets the whole error, the user only the text for its code.
    const backend_error::ApiError error{
        _mapStatusCodeToErrorCode(status), failedMessage, std::nullopt, status};
    logging::getLogger().warning(errorLog, apiErrorText(error));
    return failure(userMessage(error.errorCode));
}

/// The failure of a request that got no answer below 500; the code comes from its body.
OuraFetchResult requestFailure(const http::HttpError &error, const QString &errorLog)
{
    const backend_error::ApiError apiError = backend_error::parseApiError(error.response);
    logging::getLogger().error(errorLog, apiErrorText(apiError));
    return failure(userMessage(apiError.errorCode));
}

/// Adds one page's records to the answer and sets the token of the next page (none: the
/// collection is complete; a page without "data" ends it with what came before). Throws
/// OuraRequestFailed for a request without an answer.
void readPage(const http::HttpResult &result,
              CollectionAnswer &answer,
              std::optional<QString> &token)
{
    // Cleared before anything else, so that each early return below leaves no token and
    // fetchCollection stops there.
    token.reset();
    if (result.isFailure())
        throw OuraRequestFailed(*result.errorOrNull());
    const http::HttpResponse response = *result.dataOrNull();
    if (response.statusCode != 200) {
        // Replaces the whole answer, records of earlier pages included. If page 3 answers 429, the
        // records of pages 1 and 2 are dropped and the status is 429.
        answer = failedAnswer(response.statusCode);
        return;
    }
    const Json &body = response.data;
    // This is not an OuraRequestFailed, so fetchPair treats it as unexpected and returns its
    // general failure text.
    if (!body.is_object())
        throw std::runtime_error("the Oura answer is not a JSON object");
    const Json *data = internal::member(body, "data");
    if (data == nullptr || data->is_null())
        return;
    if (!data->is_array())
        throw std::runtime_error("the Oura answer's \"data\" is not a list");
    // Created even when the page's list is empty, which keeps "no records" apart from "no list".
    if (!answer.data)
        answer.data.emplace();
    for (const Json &record : *data)
        answer.data->push_back(record);
    token = nextToken(body);
}

QCoro::Task<CollectionAnswer>
fetchCollection(OuraRequests requests, QString collection, QString startDate, QString endDate)
{
    CollectionAnswer answer;
    std::optional<QString> token;
    for (int page = 0; page < maxOuraPagesPerCollection; ++page) {
        auto send = requests.client->send(
            pageRequest(collection, startDate, endDate, token, requests.cancel));
        http::HttpResult result = co_await std::move(send);
        readPage(result, answer, token);
        if (!token)
            co_return answer;
    }
    // Reached only when the last permitted page still names a next one. The records gathered so
    // far are returned with status 200, so the caller sees a success and the log alone tells of
    // the rest.
    logging::getLogger().warning(QStringLiteral("Oura ") + collection
                                 + QStringLiteral(" has more pages than are fetched at once"));
    co_return answer;
}

/// The log and failure texts of one pair of collections.
struct PairTexts
{
    // The two collection names, in the order in which they are requested and handed to the join.
    // Of the log texts, errorLog serves bad statuses and failed requests, unexpectedLog everything
    // else that is thrown.
    QString first;
    QString second;
    QString firstNullData;
    QString secondNullData;
    QString failedMessage;
    QString errorLog;
    QString unexpectedLog;
    QString unexpectedFailure;
};

using Join = std::vector<Json> (*)(const std::vector<Json> &, const std::vector<Json> &);

// The collections are fetched one after the other. A first answer with a bad status does not stop
// the second request, but an exception from the first does. One failed half fails the pair, so no
// half-joined records come out.
QCoro::Task<OuraFetchResult> fetchPair(
    OuraRequests requests, PairTexts texts, Join join, common::DateTime start, common::DateTime end)
{
    const QString startDate = dayText(start);
    const QString endDate = dayText(end);
    // Each branch and each handler below sets it, which the dereference at the end relies on.
    std::optional<OuraFetchResult> result;
    try {
        auto fetchFirst = fetchCollection(requests, texts.first, startDate, endDate);
        const CollectionAnswer first = co_await std::move(fetchFirst);
        auto fetchSecond = fetchCollection(requests, texts.second, startDate, endDate);
        const CollectionAnswer second = co_await std::move(fetchSecond);
        if (first.status == 200 && second.status == 200) {
            if (!first.data) {
                logging::getLogger().warning(texts.firstNullData);
                // A missing list counts as success without records, so the user sees no error.
                // When both lists are missing, only the first is logged.
                result = success({});
            } else if (!second.data) {
                logging::getLogger().warning(texts.secondNullData);
                result = success({});
            } else {
                result = success(join(*first.data, *second.data));
            }
        } else {
            // The first answer that was not 200 decides the code.
            const int status = first.status != 200 ? first.status : second.status;
            // With 200 and 429 the status is 429; with 401 and 429 it is 401.
            result = statusFailure(status, texts.failedMessage, texts.errorLog);
        }
    } catch (const OuraRequestFailed &failed) {
        result = requestFailure(failed.error, texts.errorLog);
    } catch (...) {
        logging::getLogger().error(texts.unexpectedLog, runtime::errorMessage());
        result = failure(texts.unexpectedFailure);
    }
    co_return std::move(*result);
}

// Does not throw for a missing or non-text value, so one odd record cannot fail a whole join.
QString textOrEmpty(const Json &record, const char *key)
{
    const Json *value = internal::member(record, key);
    if (value == nullptr || !value->is_string())
        return {};
    return QString::fromStdString(value->get<std::string>());
}

// When a day occurs twice, the earlier record wins. The pointer leads into the given list, which
// must outlive it and stay unchanged meanwhile.
const Json *firstOfDay(const std::vector<Json> &records, const QString &day)
{
    for (const Json &record : records) {
        const Json *value = internal::member(record, "day");
        if (value != nullptr && value->is_string()
            && QString::fromStdString(value->get<std::string>()) == day)
            return &record;
    }
    return nullptr;
}

// Called once per list with the same days and seen, so days keep the order of first sight: 03-01
// and 03-03 followed by 03-02 and 03-03 give 03-01, 03-03, 03-02. Records without a text "day" are
// skipped and so do not reach the joined result.
void addDays(const std::vector<Json> &records, std::vector<QString> &days, QSet<QString> &seen)
{
    for (const Json &record : records) {
        const Json *value = internal::member(record, "day");
        if (value == nullptr || !value->is_string())
            continue;
        const QString day = QString::fromStdString(value->get<std::string>());
        if (!seen.contains(day)) {
            seen.insert(day);
            days.push_back(day);
        }
    }
}

// Works on the top level only: a nested object replaces the earlier one whole, and a null in the
// source also overwrites a value. A null source leaves the target as it is.
void overlay(Json &target, const Json *source)
{
    if (source == nullptr || !source->is_object())
        return;
    for (const auto &[key, value] : source->items())
        target[key] = value;
}

// Ties a collection's name in the request path to the short name its records carry in
// OuraSensingCollections. The fetch writes that short name and the join looks it up, so both must
// use this table.
struct SensingKind
{
    const char *collection;
    const char *kind;
    const char *nullDataLog;
    const char *errorLog;
};

// The order matters twice: the collections are requested in it, and in the join a later entry
// overwrites the keys it shares with an earlier one.
constexpr std::array<SensingKind, 4> kSensingKinds{{
    {"daily_cardiovascular_age",
     "cardiovascular",
     "Oura cardiovascular age sync received null data field",
     "Error fetching cardiovascular age data"},
    {"daily_spo2", "spo2", "Oura SPO2 sync received null data field", "Error fetching SPO2 data"},
    {"vO2_max",
     "vo2max",
     "Oura VO2 max sync received null data field",
     "Error fetching VO2 max data"},
    {"daily_breathing_disturbance",
     "breathing",
     "Oura breathing disturbance sync received null data field",
     "Error fetching breathing disturbance data"},
}};

} // namespace

QString _mapStatusCodeToErrorCode(int status)
{
    // Oura's own outages read as the provider's; every other status as any proxy answer's.
    switch (status) {
    case 500:
    case 502:
    case 503:
    case 504:
        return QStringLiteral("providerApiError");
    default:
        // Takes the rest, the 4xx statuses as well as less common server ones such as 501.
        return backend_error::proxyErrorCodeForStatus(status);
    }
}

std::vector<Json> joinOuraSleepRecords(const std::vector<Json> &sleeps,
                                       const std::vector<Json> &dailies)
{
    std::vector<Json> joined;
    joined.reserve(sleeps.size());
    QSet<QString> daysGiven;
    for (const Json &sleep : sleeps) {
        const QString day = textOrEmpty(sleep, "day");
        const Json *daily = firstOfDay(dailies, day);
        // A night and a nap on the same day share one daily record. With a daily score of 80, the
        // first of them gets "sleep_score" 80 and the second is passed on unchanged, so the score
        // appears once.
        if (daily == nullptr || !daily->is_object() || daysGiven.contains(day)) {
            joined.push_back(sleep);
            continue;
        }
        daysGiven.insert(day);
        Json record = sleep;
        for (const auto &[key, value] : daily->items()) {
            // Copying the daily id would replace the sleep record's own.
            if (key == "id")
                continue;
            // Renamed so that a "score" or "contributors" already in the sleep record is not
            // overwritten.
            if (key == "score")
                record["sleep_score"] = value;
            else if (key == "contributors")
                record["sleep_score_contributors"] = value;
            else
                record[key] = value;
        }
        joined.push_back(std::move(record));
    }
    return joined;
}

std::vector<Json> joinOuraStressRecords(const std::vector<Json> &resilience,
                                        const std::vector<Json> &stress)
{
    std::vector<QString> days;
    QSet<QString> seen;
    addDays(resilience, days, seen);
    addDays(stress, days, seen);
    std::vector<Json> joined;
    for (const QString &day : days) {
        Json record = Json::object();
        // Stress goes on last and wins shared keys. Resilience {"id": "r1", "level": "solid"} with
        // stress {"id": "s1", "stress_high": 3600} gives id "s1", level "solid" and stress_high
        // 3600. A day without stress keeps "r1", so its id can change once stress data arrives.
        overlay(record, firstOfDay(resilience, day));
        overlay(record, firstOfDay(stress, day));
        if (!record.empty())
            joined.push_back(std::move(record));
    }
    return joined;
}

std::vector<Json> joinOuraSensingRecords(const OuraSensingCollections &collections)
{
    std::vector<QString> days;
    QSet<QString> seen;
    // The outer loop runs over the table, not the collections, so the order of days does not
    // depend on how the caller sorted them. Collections with a name outside the table are ignored.
    for (const auto &kind : kSensingKinds) {
        for (const auto &[name, records] : collections) {
            if (name == QLatin1StringView(kind.kind))
                addDays(records, days, seen);
        }
    }
    std::vector<Json> joined;
    for (const QString &day : days) {
        Json record = Json::object();
        // The same table order decides shared keys: if both the "cardiovascular" and the "spo2"
        // record have an "id", the joined record carries the one from "spo2".
        for (const auto &kind : kSensingKinds) {
            for (const auto &[name, records] : collections) {
                if (name == QLatin1StringView(kind.kind))
                    overlay(record, firstOfDay(records, day));
            }
        }
        if (!record.empty())
            joined.push_back(std::move(record));
    }
    return joined;
}

QCoro::Task<OuraFetchResult>
fetchOuraSleepForRange(OuraRequests requests, common::DateTime start, common::DateTime end)
{
    // Filled by position, so the texts must follow the order of PairTexts' fields. "sleep" comes
    // first because joinOuraSleepRecords takes the sleep records as its first argument.
    PairTexts texts{QStringLiteral("sleep"),
                    QStringLiteral("daily_sleep"),
                    QStringLiteral("Oura sleep sync received null data field"),
                    QStringLiteral("Oura daily sleep sync received null data field"),
                    QStringLiteral("Oura sleep sync failed"),
                    QStringLiteral("Oura sleep sync error"),
                    QStringLiteral("Unexpected error during Oura sleep sync"),
                    QStringLiteral("Failed to fetch Oura sleep data")};
    // A plain function that returns fetchPair's task; the texts are moved into that coroutine and
    // so outlive this call.
    return fetchPair(std::move(requests), std::move(texts), &joinOuraSleepRecords, start, end);
}

QCoro::Task<OuraFetchResult>
_fetchOuraStressForRange(OuraRequests requests, common::DateTime start, common::DateTime end)
{
    // Resilience comes first to match the join's arguments. Its status also decides the error code
    // when both collections answer with something other than 200.
    PairTexts texts{QStringLiteral("daily_resilience"),
                    QStringLiteral("daily_stress"),
                    QStringLiteral("Oura resilience sync received null data field"),
                    QStringLiteral("Oura stress sync received null data field"),
                    QStringLiteral("Oura stress sync failed"),
                    QStringLiteral("Oura stress sync error"),
                    QStringLiteral("Unexpected error during Oura stress sync"),
                    QStringLiteral("Failed to fetch Oura stress data")};
    return fetchPair(std::move(requests), std::move(texts), &joinOuraStressRecords, start, end);
}

QCoro::Task<OuraFetchResult>
_fetchOuraSensingForRange(OuraRequests requests, common::DateTime start, common::DateTime end)
{
    const QString startDate = dayText(start);
    const QString endDate = dayText(end);
    OuraSensingCollections collected;
    for (const SensingKind &kind : kSensingKinds) {
        // Hides the function failure() inside the loop; the call after the loop reaches the
        // function again. Being set anew for each kind, it lets one collection fail and the next
        // still be requested.
        std::optional<QString> failure;
        try {
            auto fetch =
                fetchCollection(requests, QString::fromLatin1(kind.collection), startDate, endDate);
            CollectionAnswer answer = co_await std::move(fetch);
            if (answer.status == 200) {
                if (answer.data)
                    collected.emplace_back(QString::fromLatin1(kind.kind), std::move(*answer.data));
                else
                    logging::getLogger().warning(QString::fromLatin1(kind.nullDataLog));
            }
        } catch (const OuraRequestFailed &requestFailure) {
            failure = apiErrorText(backend_error::parseApiError(requestFailure.error.response));
        } catch (...) {
            failure = runtime::errorMessage();
        }
        if (failure)
            logging::getLogger().warning(QString::fromLatin1(kind.errorLog), *failure);
    }
    // Tests for lists, not records: four empty lists are a success without records, while no list
    // at all is a failure.
    if (collected.empty())
        co_return failure(QStringLiteral("Failed to fetch any Oura sensing data"));
    // A kind that brought no list just adds no keys, and ouraSensingRowFromJson leaves the
    // matching fields empty.
    co_return success(joinOuraSensingRecords(collected));
}

} // namespace tavrolo::oura_integration
