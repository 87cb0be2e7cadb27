/*
 * Runs the service's HTTP operations and hands their outcome back as success or failure values.
 * Each operation first sets its texts and accepted statuses in an Operation, then checks the id
 * that goes into the path, and then starts runOperation, which sends the request, judges the
 * status and checks the JSON shape. asList and asObject convert the outcome to the type the caller
 * sees, while refused answers a bad id without sending anything. The operations of one object
 * share a client that carries the authorization header, timeouts and interceptors. Standard
 * exceptions raised during a run become failure texts.
 */
#include "features/integrations/intervals/intervals_api_client.h"

#include "features/integrations/integration_services.h"
#include "http/http_client.h"
#include "http/redaction.h"
#include "http/request_log_interceptor.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"

#include <QRegularExpression>

#include <stdexcept>

namespace tavrolo::intervals {

namespace {

using http::HttpErrorKind;

QString displayName()
{
    return integrations::getIntegrationDisplayName(QStringLiteral("intervals"));
}

// Empty when the request carries no stamp; the interceptor then logs the rest without a duration.
std::optional<qint64> startStamp(const http::HttpRequest &request)
{
    const QVariant stamp = request.extra.value(QLatin1String(http::extra::startTime));
    if (!stamp.isValid())
        return std::nullopt;
    return stamp.toLongLong();
}

// Both ends of a duration have to come from this clock: a stamp of 1000 and an answer at 1250 are
// logged as 250ms.
qint64 nowMs()
{
    return runtime::Clock::shared()->now().toMSecsSinceEpoch();
}

/// Stamps each request and logs each answer and error with its duration; the stamp travels in
/// the request's own extras, so parallel requests share nothing.
class IntervalsLogInterceptor final : public http::HttpInterceptor
{
public:
    QCoro::Task<void> onRequest(http::HttpRequest &request) override
    {
        request.extra.insert(QLatin1String(http::extra::startTime), nowMs());
        co_return;
    }

    QCoro::Task<void> onResponse(http::HttpResponse &response) override
    {
        const std::optional<qint64> start = startStamp(response.request);
        QString line = displayName() + QStringLiteral(" Response: ")
                       + http::loggableUrl(response.request.url) + QStringLiteral("  Status Code: ")
                       + QString::number(response.statusCode);
        if (start)
            line += QStringLiteral("  Duration: ") + QString::number(nowMs() - *start)
                    + QStringLiteral("ms");
        logging::getLogger().debug(line);
        co_return;
    }

    QCoro::Task<http::HttpResult> onError(http::HttpError error) override
    {
        auto &logger = logging::getLogger();
        const std::optional<qint64> start = startStamp(error.request);
        logger.error(displayName() + QStringLiteral(" Error: ")
                     + http::loggableUrl(error.request.url));
        if (start)
            logger.debug(QStringLiteral("  Duration: ") + QString::number(nowMs() - *start)
                         + QStringLiteral("ms"));
        logger.error(QStringLiteral("  Error: ") + error.message);
        if (const std::optional<int> status = error.statusCode())
            logger.error(QStringLiteral("  Status Code: ") + QString::number(*status));
        // Hands the error on, so that logging it does not hide the failure. The move has to come
        // last because the lines above still read from the error.
        co_return common::Failure{std::move(error)};
    }
};

// Status 404 with the phrase "Not Found" gives "HTTP 404: Not Found". With an empty phrase the
// text ends after the colon and space.
QString httpStatusFailure(int status, const QString &reasonPhrase)
{
    return QStringLiteral("HTTP ") + QString::number(status) + QStringLiteral(": ") + reasonPhrase;
}

/// What the user reads of an error the HTTP client raised.
QString failureTextOf(const http::HttpError &error)
{
    // There is no default branch, so a compiler can warn about a kind that is not listed. Whatever
    // leaves the switch gets the general text with the client's own message.
    switch (error.kind) {
    case HttpErrorKind::ConnectionTimeout:
        return QStringLiteral("Connection timeout - check your internet connection");
    case HttpErrorKind::SendTimeout:
        return QStringLiteral("Upload timeout - failed to send the request");
    case HttpErrorKind::ReceiveTimeout:
        return QStringLiteral("Request timeout - the server took too long to respond");
    case HttpErrorKind::BadCertificate:
        return QStringLiteral("SSL certificate error");
    case HttpErrorKind::BadResponse: {
        // A missing status counts as 0. Only 500 has wording of its own; 502, for example, gives
        // "HTTP 502: " and the server's phrase.
        const int status = error.statusCode().value_or(0);
        if (status == 500)
            return QStringLiteral("Server error");
        return httpStatusFailure(status, error.response ? error.response->reasonPhrase : QString());
    }
    case HttpErrorKind::Cancelled:
        return QStringLiteral("Request was cancelled");
    case HttpErrorKind::ConnectionError:
        return QStringLiteral("Connection error - check your internet connection");
    case HttpErrorKind::DecodeTimeout:
        return QStringLiteral("Response timeout - the server response took too long to process");
    case HttpErrorKind::Other:
        break;
    }
    return QStringLiteral("Network error: ") + error.message;
}

// Decides how runOperation checks the body: List requires an array of objects, Object a single
// object.
enum class Shape { List, Object };

/// The texts and statuses of one operation.
struct Operation
{
    QString start;
    /// Logged after a success; "%1" stands for the count of a list.
    QString success;
    // Logged with the status number when the answer is neither a success nor the special status.
    // The caller gets the text of httpStatusFailure instead.
    QString statusPrefix;
    // Logged with the client's message when the request itself fails.
    QString httpError;
    // Logged with the exception's text when something throws, for instance over a body of the
    // wrong shape.
    QString unexpected;
    // Stands before the exception's text in the failure the caller receives, and before the reason
    // when an id is refused.
    QString failurePrefix;
    std::vector<int> successStatuses{200};
    // One status with a warning and a failure text of its own, such as 404 for a workout that is
    // not found. It is compared after successStatuses, so a status in both counts as a success.
    std::optional<int> specialStatus{};
    QString specialWarning{};
    QString specialFailure{};
    Shape shape = Shape::List;
};

// Built outside the coroutines: g++ 12 mishandles braced values made in their frames.
Operation
listOperation(QString start, QString success, const QString &what, const QString &unexpected)
{
    // Turns a phrase such as "list events" into the log and failure texts, here "Failed to list
    // events: ". It also serves operations whose body is a single object; those have to set the
    // shape to Object afterwards, since List is the default.
    Operation operation;
    operation.start = std::move(start);
    operation.success = std::move(success);
    operation.statusPrefix = QStringLiteral("Failed to ") + what + QStringLiteral(": ");
    operation.httpError = QStringLiteral("Failed to ") + what;
    operation.unexpected = unexpected;
    operation.failurePrefix = operation.statusPrefix;
    return operation;
}

// One element that is not an object rejects the whole list instead of being dropped. The
// exceptions end in runOperation's catch, so the caller reads, for instance, "Failed to list
// events: expected a list, got object".
IntervalsList elementsOf(const nlohmann::ordered_json &data)
{
    if (!data.is_array())
        throw std::runtime_error(std::string("expected a list, got ") + data.type_name());
    IntervalsList list;
    list.reserve(data.size());
    for (const auto &element : data) {
        if (!element.is_object())
            throw std::runtime_error(std::string("expected a list of objects, got ")
                                     + element.type_name() + " in it");
        list.push_back(element);
    }
    return list;
}

/// Runs one operation's steps over the client; the value is the body as the shape asks.
QCoro::Task<IntervalsResult<nlohmann::ordered_json>>
runOperation(std::shared_ptr<http::HttpClient> client, http::HttpRequest request, Operation op)
{
    // The parameters are taken by value so that the coroutine's frame owns them; references could
    // dangle once it is suspended. The shared pointer keeps the client alive during the wait even
    // if the object that started the operation is gone by then.
    auto &logger = logging::getLogger();
    logger.debug(op.start);
    try {
        auto sending = client->send(std::move(request));
        const http::HttpResult result = co_await std::move(sending);
        // The client's raw message goes to the log, the readable text to the caller.
        if (!result) {
            const http::HttpError &error = result.error();
            logger.error(op.httpError, error.message);
            co_return common::Failure{failureTextOf(error)};
        }
        const http::HttpResponse &response = result.value();
        const int status = response.statusCode;
        if (std::ranges::find(op.successStatuses, status) != op.successStatuses.end()) {
            nlohmann::ordered_json value;
            if (op.shape == Shape::List) {
                IntervalsList list = elementsOf(response.data);
                // The count has to be read before the list is moved into the JSON value below. An
                // empty success text means no log line.
                if (!op.success.isEmpty())
                    logger.debug(op.success.contains(QLatin1String("%1"))
                                     ? op.success.arg(list.size())
                                     : op.success);
                value = nlohmann::ordered_json(std::move(list));
            } else {
                if (!response.data.is_object())
                    throw std::runtime_error(std::string("expected an object, got ")
                                             + response.data.type_name());
                if (!op.success.isEmpty())
                    logger.debug(op.success);
                value = response.data;
            }
            co_return common::Success{std::move(value)};
        }
        // When a workout is fetched, 404 gives "Workout not found", while 403 falls through to
        // "HTTP 403: " and the server's phrase.
        if (op.specialStatus && status == *op.specialStatus) {
            logger.warning(op.specialWarning);
            co_return common::Failure{op.specialFailure};
        }
        logger.warning(op.statusPrefix + QString::number(status));
        co_return common::Failure{httpStatusFailure(status, response.reasonPhrase)};
    } catch (const std::exception &error) {
        // Reached by what send throws as well as by the shape checks above. An exception not
        // derived from std::exception is not caught here and passes to whoever awaits the task.
        const QString text = QString::fromUtf8(error.what());
        logger.error(op.unexpected, text);
        co_return common::Failure{op.failurePrefix + text};
    }
}

// Copies the array's elements into a list and passes a failure text through unchanged. It relies
// on the operation having the List shape, for which elementsOf has already checked the elements.
QCoro::Task<IntervalsResult<IntervalsList>>
asList(QCoro::Task<IntervalsResult<nlohmann::ordered_json>> run)
{
    const IntervalsResult<nlohmann::ordered_json> result = co_await std::move(run);
    if (!result)
        co_return common::Failure{result.error()};
    IntervalsList list(result.value().begin(), result.value().end());
    co_return common::Success{std::move(list)};
}

QCoro::Task<IntervalsResult<IntervalsObject>>
asObject(QCoro::Task<IntervalsResult<nlohmann::ordered_json>> run)
{
    const IntervalsResult<nlohmann::ordered_json> result = co_await std::move(run);
    if (!result)
        co_return common::Failure{result.error()};
    // Parentheses rather than braces: with braces, nlohmann's JSON type can read the value as an
    // initializer list and wrap it in a one-element array.
    co_return common::Success{IntervalsObject(result.value())};
}

// Gives a refusal the same task type as a real run, since the public methods are plain functions
// that return a task and not coroutines themselves. The text is both logged and returned, so it
// has to be readable for the user.
template<typename T>
QCoro::Task<IntervalsResult<T>> refused(QString text)
{
    logging::getLogger().warning(text);
    co_return common::Failure{std::move(text)};
}

http::HttpRequest makeRequest(QByteArray method,
                              QString path,
                              std::vector<std::pair<QString, QString>> query = {},
                              http::HttpBody body = {})
{
    http::HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.query = std::move(query);
    request.body = std::move(body);
    return request;
}

// Times of day are dropped, so the range is sent as calendar days. The order of the two dates is
// not checked, and an oldest day after the newest is sent as it is.
std::vector<std::pair<QString, QString>>
rangeQuery(const common::DateTime &oldest, const common::DateTime &newest, bool workoutsOnly)
{
    std::vector<std::pair<QString, QString>> query{
        {QStringLiteral("oldest"), intervalsDate(oldest)}};
    if (workoutsOnly)
        query.emplace_back(QStringLiteral("category"), QStringLiteral("WORKOUT"));
    query.emplace_back(QStringLiteral("newest"), intervalsDate(newest));
    return query;
}

/// One path segment: percent-encoded whole, so that an id cannot add segments or a query.
std::optional<QString> pathSegment(const QString &id)
{
    // Encoding would leave these three unchanged, and each alters the path: an empty id leaves no
    // segment, and the dots stand for the current or parent level. An id such as "a/b?c" becomes
    // "a%2Fb%3Fc" and stays one segment.
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        return std::nullopt;
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace

// HTTP Basic authentication with the fixed user name API_KEY and the key as password. Base64 can
// be reversed, so the returned value reveals the key and belongs in no log.
QByteArray intervalsAuthorization(const QString &apiKey)
{
    const QByteArray credentials = QByteArrayLiteral("API_KEY:") + apiKey.toUtf8();
    return QByteArrayLiteral("Basic ") + credentials.toBase64();
}

// Takes year, month and day as the date-time gives them, without converting the time zone here, so
// the zone the caller chose decides which day is sent. Month 3 and day 7 are written "03" and
// "07".
QString intervalsDate(const common::DateTime &dateTime)
{
    return QString::asprintf("%04d-%02d-%02d", dateTime.year(), dateTime.month(), dateTime.day());
}

// The pattern asks for 1 to 64 letters, digits, underscores or hyphens, so an empty id, ".." and
// "a/b" fail.
bool isValidIntervalsAthleteId(const QString &athleteId)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(athleteId).hasMatch();
}

// The authorization header is among the client's defaults, so a client is bound to one key and
// another key needs another client. A null requestLog leaves out the request log interceptor.
std::shared_ptr<http::HttpClient>
createIntervalsHttpClient(const QString &apiKey,
                          const IntervalsConfig &config,
                          std::shared_ptr<http::RequestLogProvider> requestLog)
{
    http::HttpClientOptions options;
    options.baseUrl = config.apiBaseUrl();
    options.connectTimeout = std::chrono::seconds(20);
    options.sendTimeout = std::chrono::seconds(120);
    options.receiveTimeout = std::chrono::seconds(120);
    // Lets 4xx answers come back as responses, so that runOperation can match special statuses
    // such as 401 and 404. Statuses from 500 up count as errors and get their wording from
    // failureTextOf.
    options.validateStatus = [](int status) { return status < 500; };
    options.defaultHeaders.set("Authorization", intervalsAuthorization(apiKey));
    auto client = std::make_shared<http::HttpClient>(std::move(options));
    client->addInterceptor(std::make_shared<IntervalsLogInterceptor>());
    if (requestLog)
        client->addInterceptor(
            std::make_shared<http::RequestLogInterceptor>(std::move(requestLog)));
    return client;
}

// The client must not be null, since the operations and dispose use it without a check. The
// athlete id is stored as given; operations that put it into a path validate it first, so a bad id
// shows up as a failed operation and not here.
IntervalsApiClient::IntervalsApiClient(std::shared_ptr<http::HttpClient> http, QString athleteId)
    : m_http(std::move(http))
    , m_athleteId(std::move(athleteId))
{}

// Sends no request, so a wrong key shows only when an operation such as validateCredentials runs.
IntervalsApiClient
IntervalsApiClient::withCredentials(const QString &apiKey,
                                    const QString &athleteId,
                                    const IntervalsConfig &config,
                                    std::shared_ptr<http::RequestLogProvider> requestLog)
{
    return IntervalsApiClient(createIntervalsHttpClient(apiKey, config, std::move(requestLog)),
                              athleteId);
}

// Acts on the shared client itself, so it also affects other holders of the same pointer,
// including operations still running.
void IntervalsApiClient::dispose()
{
    m_http->dispose();
}

namespace {
const QString invalidAthlete = QStringLiteral("Invalid athlete ID");

// The id goes in unencoded, so callers must have passed it through isValidIntervalsAthleteId. The
// rest brings its own leading slash: id 42 with "/events" gives "/athlete/42/events".
QString athletePath(const QString &athleteId, const QString &rest = {})
{
    return QStringLiteral("/athlete/") + athleteId + rest;
}
} // namespace

// Requests the athlete and lets the status decide: 200 with a JSON object is a success, 401 gives
// the text about the key or athlete id. The texts are set by hand because the logged status prefix
// and the failure prefix differ, whereas listOperation makes them equal.
QCoro::Task<IntervalsResult<IntervalsObject>> IntervalsApiClient::validateCredentials()
{
    Operation op;
    op.start = QStringLiteral("Validating ") + displayName()
               + QStringLiteral(" credentials for athlete: ") + m_athleteId;
    op.statusPrefix = QStringLiteral("Validation failed with status: ");
    op.httpError = QStringLiteral("Failed to validate credentials");
    op.unexpected = QStringLiteral("Unexpected error validating credentials");
    op.failurePrefix = QStringLiteral("Failed to validate credentials: ");
    op.specialStatus = 401;
    op.specialWarning = QStringLiteral("Invalid credentials: Unauthorized");
    op.specialFailure = QStringLiteral("Invalid API key or athlete ID");
    op.shape = Shape::Object;
    // Comes after the texts are set because the refusal uses them: "Failed to validate
    // credentials: Invalid athlete ID".
    if (!isValidIntervalsAthleteId(m_athleteId))
        return refused<IntervalsObject>(op.failurePrefix + invalidAthlete);
    return asObject(runOperation(m_http, makeRequest("GET", athletePath(m_athleteId)), op));
}

// The elements come back as JSON objects in the order received; nothing is decoded or deduplicated
// here.
QCoro::Task<IntervalsResult<IntervalsList>>
IntervalsApiClient::listActivities(common::DateTime oldest, common::DateTime newest)
{
    Operation op = listOperation(QStringLiteral("Fetching activities from ") + intervalsDate(oldest)
                                     + QStringLiteral(" to ") + intervalsDate(newest),
                                 QStringLiteral("Retrieved %1 activities"),
                                 QStringLiteral("list activities"),
                                 QStringLiteral("Unexpected error listing activities"));
    if (!isValidIntervalsAthleteId(m_athleteId))
        return refused<IntervalsList>(op.failurePrefix + invalidAthlete);
    return asList(runOperation(m_http,
                               makeRequest("GET",
                                           athletePath(m_athleteId, QStringLiteral("/activities")),
                                           rangeQuery(oldest, newest, false)),
                               op));
}

// The shape stays List, so a success holds a JSON array of stream objects although the type is
// IntervalsObject, and a body that is a single object ends as a failure. The path contains no
// athlete id, so only the activity id is checked.
QCoro::Task<IntervalsResult<IntervalsObject>>
IntervalsApiClient::getActivityStreams(QString activityId)
{
    Operation op = listOperation(QStringLiteral("Fetching activity streams: ") + activityId,
                                 QString(),
                                 QStringLiteral("get activity streams"),
                                 QStringLiteral("Unexpected error getting activity streams"));
    op.specialStatus = 404;
    op.specialWarning = QStringLiteral("Activity streams not found: ") + activityId;
    op.specialFailure = QStringLiteral("Activity streams not found");
    const std::optional<QString> segment = pathSegment(activityId);
    if (!segment)
        return refused<IntervalsObject>(op.failurePrefix + QStringLiteral("Invalid activity ID"));
    return asObject(runOperation(
        m_http,
        makeRequest("GET", QStringLiteral("/activity/") + *segment + QStringLiteral("/streams")),
        op));
}

// No category is sent with the range, since rangeQuery gets false as its last argument.
QCoro::Task<IntervalsResult<IntervalsList>>
IntervalsApiClient::listWellness(common::DateTime oldest, common::DateTime newest)
{
    Operation op =
        listOperation(QStringLiteral("Fetching wellness data from ") + intervalsDate(oldest)
                          + QStringLiteral(" to ") + intervalsDate(newest),
                      QStringLiteral("Retrieved %1 wellness records"),
                      QStringLiteral("list wellness"),
                      QStringLiteral("Unexpected error listing wellness"));
    if (!isValidIntervalsAthleteId(m_athleteId))
        return refused<IntervalsList>(op.failurePrefix + invalidAthlete);
    return asList(runOperation(m_http,
                               makeRequest("GET",
                                           athletePath(m_athleteId, QStringLiteral("/wellness")),
                                           rangeQuery(oldest, newest, false)),
                               op));
}

// Asks for the settings in a single request, without a range or paging.
QCoro::Task<IntervalsResult<IntervalsList>> IntervalsApiClient::getSportSettings()
{
    Operation op =
        listOperation(QStringLiteral("Fetching sport settings for athlete: ") + m_athleteId,
                      QStringLiteral("Retrieved %1 sport settings"),
                      QStringLiteral("get sport settings"),
                      QStringLiteral("Unexpected error getting sport settings"));
    if (!isValidIntervalsAthleteId(m_athleteId))
        return refused<IntervalsList>(op.failurePrefix + invalidAthlete);
    return asList(runOperation(
        m_http,
        makeRequest("GET", athletePath(m_athleteId, QStringLiteral("/sport-settings"))),
        op));
}

// Passes true to rangeQuery, unlike the activity and wellness queries, so just the events of
// category WORKOUT are asked for.
QCoro::Task<IntervalsResult<IntervalsList>> IntervalsApiClient::listEvents(common::DateTime oldest,
                                                                           common::DateTime newest)
{
    Operation op = listOperation(QStringLiteral("Fetching events from ") + intervalsDate(oldest)
                                     + QStringLiteral(" to ") + intervalsDate(newest),
                                 QStringLiteral("Retrieved %1 events"),
                                 QStringLiteral("list events"),
                                 QStringLiteral("Unexpected error listing events"));
    if (!isValidIntervalsAthleteId(m_athleteId))
        return refused<IntervalsList>(op.failurePrefix + invalidAthlete);
    return asList(runOperation(m_http,
                               makeRequest("GET",
                                           athletePath(m_athleteId, QStringLiteral("/events")),
                                           rangeQuery(oldest, newest, true)),
                               op));
}

// The dates are sent as the strings given, without a check of their format. Nothing here looks for
// an existing event with the same externalId, so two calls send two requests.
QCoro::Task<IntervalsResult<IntervalsObject>> IntervalsApiClient::createEvent(
    QString startDateLocal, QString endDateLocal, QString externalId, qint64 planWorkoutId)
{
    Operation op = listOperation(QStringLiteral("Creating event with external_id: ") + externalId,
                                 QStringLiteral("Created event successfully"),
                                 QStringLiteral("create event"),
                                 QStringLiteral("Unexpected error creating event"));
    // With the default of 200 alone, an answer of 201 Created would be reported as a failure.
    op.successStatuses = {200, 201};
    op.shape = Shape::Object;
    if (!isValidIntervalsAthleteId(m_athleteId))
        return refused<IntervalsObject>(op.failurePrefix + invalidAthlete);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["start_date_local"] = startDateLocal.toStdString();
    body["end_date_local"] = endDateLocal.toStdString();
    body["external_id"] = externalId.toStdString();
    body["category"] = "WORKOUT";
    body["plan_workout_id"] = planWorkoutId;
    return asObject(runOperation(
        m_http,
        makeRequest(
            "POST", athletePath(m_athleteId, QStringLiteral("/events")), {}, std::move(body)),
        op));
}

// Sends one request and does no paging, so the result holds what that single answer contains.
QCoro::Task<IntervalsResult<IntervalsList>> IntervalsApiClient::listWorkouts()
{
    Operation op =
        listOperation(QStringLiteral("Fetching workouts from library for athlete: ") + m_athleteId,
                      QStringLiteral("Retrieved %1 workouts"),
                      QStringLiteral("list workouts"),
                      QStringLiteral("Unexpected error listing workouts"));
    if (!isValidIntervalsAthleteId(m_athleteId))
        return refused<IntervalsList>(op.failurePrefix + invalidAthlete);
    return asList(runOperation(
        m_http, makeRequest("GET", athletePath(m_athleteId, QStringLiteral("/workouts"))), op));
}

QCoro::Task<IntervalsResult<IntervalsObject>> IntervalsApiClient::getWorkout(qint64 workoutId)
{
    // The number is written as digits, with a minus sign if negative, so it can go into the path
    // without pathSegment.
    const QString id = QString::number(workoutId);
    Operation op = listOperation(QStringLiteral("Fetching workout: ") + id,
                                 QString(),
                                 QStringLiteral("get workout"),
                                 QStringLiteral("Unexpected error getting workout"));
    op.specialStatus = 404;
    op.specialWarning = QStringLiteral("Workout not found: ") + id;
    op.specialFailure = QStringLiteral("Workout not found");
    op.shape = Shape::Object;
    if (!isValidIntervalsAthleteId(m_athleteId))
        return refused<IntervalsObject>(op.failurePrefix + invalidAthlete);
    return asObject(runOperation(
        m_http,
        makeRequest("GET", athletePath(m_athleteId, QStringLiteral("/workouts/") + id)),
        op));
}

// Name, type and externalId are sent as given, even when empty; the type is not checked against a
// list of sports.
QCoro::Task<IntervalsResult<IntervalsObject>>
IntervalsApiClient::createWorkout(QString name,
                                  QString type,
                                  QString externalId,
                                  std::optional<QString> description,
                                  std::optional<IntervalsObject> workoutDoc)
{
    Operation op = listOperation(QStringLiteral("Creating workout: ") + name
                                     + QStringLiteral(" with external_id: ") + externalId,
                                 QStringLiteral("Created workout successfully"),
                                 QStringLiteral("create workout"),
                                 QStringLiteral("Unexpected error creating workout"));
    op.successStatuses = {200, 201};
    op.shape = Shape::Object;
    if (!isValidIntervalsAthleteId(m_athleteId))
        return refused<IntervalsObject>(op.failurePrefix + invalidAthlete);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["name"] = name.toStdString();
    body["type"] = type.toStdString();
    body["external_id"] = externalId.toStdString();
    // An absent optional leaves its key out of the body instead of sending null. A description
    // that is set but empty is still sent, as an empty string.
    if (description)
        body["description"] = description->toStdString();
    // The document goes into the body as it stands, with no check of its content.
    if (workoutDoc)
        body["workout_doc"] = *workoutDoc;
    return asObject(runOperation(
        m_http,
        makeRequest(
            "POST", athletePath(m_athleteId, QStringLiteral("/workouts")), {}, std::move(body)),
        op));
}

} // namespace tavrolo::intervals
