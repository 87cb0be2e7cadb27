/*
 * Keeps one log record per HTTP call, written in two steps. onRequest adds the record and leaves
 * its id and the start time in the request's extra values; the response or error carries that
 * request back, and complete uses the id to find the record and fill in duration, status, headers
 * and error text. URLs and header values pass through the redaction functions before they are
 * stored.
 */
#include "http/request_log_interceptor.h"

#include "common/uuid.h"
#include "http/redaction.h"
#include "http/request_log_provider.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"

namespace tavrolo::http {

namespace {
LoggedHeaders loggedHeaders(const HttpHeaders &headers)
{
    LoggedHeaders logged;
    for (const auto &[name, value] : headers.merged())
        logged.emplace_back(QString::fromUtf8(name), loggableHeaderValue(name, value));
    return logged;
}

QString errorMessageOf(const HttpError &error)
{
    // An answer with status 404 and message "Not Found" gives "HTTP 404: Not Found". The "Unknown
    // error" text is used only when there is neither a response nor a message.
    if (error.response)
        return QStringLiteral("HTTP %1: %2").arg(error.response->statusCode).arg(error.message);
    return error.message.isEmpty() ? QStringLiteral("Unknown error") : error.message;
}
} // namespace

// The log must not be null, since it is used without a check; the other two arguments have
// defaults.
RequestLogInterceptor::RequestLogInterceptor(std::shared_ptr<RequestLogProvider> log,
                                             UuidGenerator uuid,
                                             std::shared_ptr<runtime::Clock> clock)
    : m_log(std::move(log))
    , m_uuid(uuid ? std::move(uuid) : UuidGenerator(&common::generateUuidV4))
    , m_clock(clock ? std::move(clock) : runtime::Clock::shared())
{}

QCoro::Task<void> RequestLogInterceptor::onRequest(HttpRequest &request)
{
    const QString id = m_uuid();
    // Read once, so that the record's timestamp and the start of the measured duration are the
    // same instant.
    const QDateTime now = m_clock->now();
    request.extra.insert(QLatin1String(extra::requestLogId), id);
    request.extra.insert(QLatin1String(extra::startTime), now.toMSecsSinceEpoch());
    HttpRequestLog record;
    record.id = id;
    record.method = QString::fromLatin1(request.method).toUpper();
    record.url = loggableUrl(request.url);
    record.timestamp = common::DateTime::fromMillisecondsSinceEpoch(now.toMSecsSinceEpoch());
    record.requestHeaders = loggedHeaders(request.headers);
    m_log->addLog(std::move(record));
    co_return;
}

QCoro::Task<void> RequestLogInterceptor::onResponse(HttpResponse &response)
{
    complete(response.request, &response, std::nullopt);
    co_return;
}

QCoro::Task<HttpResult> RequestLogInterceptor::onError(HttpError error)
{
    // The error is moved into the result only after complete has run, because complete reads the
    // request and response inside it.
    complete(error.request, error.response ? &*error.response : nullptr, errorMessageOf(error));
    co_return common::Failure{std::move(error)};
}

void RequestLogInterceptor::complete(const HttpRequest &request,
                                     const HttpResponse *response,
                                     std::optional<QString> errorMessage)
{
    const QVariant id = request.extra.value(QLatin1String(extra::requestLogId));
    // Without an id the request never passed onRequest, so there is no record to complete.
    if (!id.isValid())
        return;
    const std::optional<HttpRequestLog> record = m_log->find(id.toString());
    if (!record) {
        // Dropped by the capacity rule meanwhile: the call's own outcome stands.
        logging::getLogger().debug(QStringLiteral("RequestLogInterceptor: Log with ID ")
                                   + id.toString() + QStringLiteral(" not found"));
        return;
    }
    const QVariant start = request.extra.value(QLatin1String(extra::startTime));
    // With a start of 1000 and a clock at 1250 the duration is 250 ms; without a start time it
    // stays empty rather than becoming a false zero.
    const std::optional<qint64> duration =
        start.isValid()
            ? std::optional<qint64>(m_clock->now().toMSecsSinceEpoch() - start.toLongLong())
            : std::nullopt;
    std::optional<LoggedHeaders> headers;
    std::optional<int> status;
    // An error that came with a response records that response's headers and status too.
    if (response) {
        headers = loggedHeaders(response->headers);
        status = response->statusCode;
    }
    m_log->updateLog(
        id.toString(),
        record->copyWith(duration, std::move(headers), status, std::move(errorMessage)));
}

} // namespace tavrolo::http
