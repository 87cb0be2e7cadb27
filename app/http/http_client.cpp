/*
 * Runs HTTP requests over one QNetworkAccessManager and returns failures as values. Both send and
 * sendStreamed call prepare, then start the reply, then pass the answer to accept; a failure at
 * one of these steps goes through passError, where an interceptor may still supply an answer.
 * Interceptors run in the order they were added, in each phase. The order matters: start uses the
 * URL and headers that prepare fills in. Closing the client is tracked twice, by a flag that stops
 * new requests in prepare and by a token that aborts replies already started.
 */
#include "http/http_client.h"

#include "http/http_cancel_token.h"
#include "http/internal/json_decoding.h"
#include "http/internal/pending_reply.h"
#include "http/internal/reply_watcher.h"
#include "http/internal/url_building.h"
#include "http/request_timeouts.h"
#include "runtime/clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

namespace tavrolo::http {

namespace {
// Decoding large answers is CPU work that must not stall the GUI thread; a small private
// pool keeps it from competing with the application's own workers.
QThreadPool &decodePool()
{
    // Both statics are initialised once, on the first call, so the limit of two threads is in
    // place before the pool is handed out and is not set again later.
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(2);
        return true;
    }();
    (void)configured;
    return pool;
}

HttpRequest makeRequest(QByteArray method, QString path, HttpBody body, QVariantMap extra)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.body = std::move(body);
    request.extra = std::move(extra);
    return request;
}

// May add a Content-Type to the given headers, so it has to run before they are copied to the
// network request. A Content-Type the caller set is kept. A body that is neither JSON nor raw
// gives no bytes and leaves the headers alone.
QByteArray serializeBody(const HttpBody &body, HttpHeaders &headers)
{
    if (const auto *json = std::get_if<nlohmann::ordered_json>(&body)) {
        if (!headers.contains("Content-Type"))
            headers.set("Content-Type", "application/json");
        return QByteArray::fromStdString(json->dump());
    }
    if (const auto *raw = std::get_if<RawBody>(&body)) {
        if (!raw->contentType.isEmpty() && !headers.contains("Content-Type"))
            headers.set("Content-Type", raw->contentType);
        return raw->bytes;
    }
    return {};
}

// Fills in everything but the body; rawBody and data are left to the caller. A missing status
// would read as 0, so callers check first that the attribute is valid. The request is copied in so
// that accept can put it into its errors.
HttpResponse responseHead(QNetworkReply &reply, const HttpRequest &request)
{
    HttpResponse response;
    response.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.reasonPhrase = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    for (const auto &[name, value] : reply.rawHeaderPairs())
        response.headers.add(name, value);
    response.request = request;
    return response;
}
} // namespace

// The default hooks change nothing, so an interceptor overrides just the phases it cares about.
QCoro::Task<void> HttpInterceptor::onRequest(HttpRequest &)
{
    co_return;
}

QCoro::Task<void> HttpInterceptor::onResponse(HttpResponse &)
{
    co_return;
}

// Handing the same error back as a failure lets passError go on to the next interceptor.
QCoro::Task<HttpResult> HttpInterceptor::onError(HttpError error)
{
    co_return common::Failure{std::move(error)};
}

HttpClient::HttpClient(HttpClientOptions options)
    : m_options(std::move(options))
    , m_manager(std::make_unique<QNetworkAccessManager>())
    , m_disposal(std::make_shared<HttpCancelToken>())
{
    // Settled once here, so start can hand the clock to each watcher without a null check.
    if (!m_options.clock)
        m_options.clock = runtime::Clock::shared();
    // Redirects may not carry a request (and its token) to another origin or scheme.
    m_manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

// Defined here because the header only forward-declares QNetworkAccessManager, and the unique_ptr
// needs the complete type to delete it.
HttpClient::~HttpClient() = default;

void HttpClient::dispose()
{
    // The flag is set before the signal goes out, so code that reacts to the abort by sending
    // again is already refused in prepare. A second call has no further effect, as the token emits
    // once.
    m_disposed = true;
    m_disposal->cancel();
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

bool HttpClient::isBaseOrigin(const QUrl &url) const
{
    // Without a base URL no address counts as the base origin.
    return m_options.baseUrl.isValid() && internal::sameOrigin(url, m_options.baseUrl);
}

bool HttpClient::isValidStatus(int status) const
{
    // A custom rule replaces the default entirely. By default 200 and 299 are answers, while 199,
    // 304 and 404 are refused.
    if (m_options.validateStatus)
        return m_options.validateStatus(status);
    return status >= 200 && status < 300;
}

QCoro::Task<HttpResult> HttpClient::get(QString path, QVariantMap extra)
{
    co_return co_await send(makeRequest("GET", std::move(path), {}, std::move(extra)));
}

QCoro::Task<HttpResult> HttpClient::post(QString path, HttpBody body, QVariantMap extra)
{
    co_return co_await send(
        makeRequest("POST", std::move(path), std::move(body), std::move(extra)));
}

QCoro::Task<HttpResult> HttpClient::put(QString path, HttpBody body, QVariantMap extra)
{
    co_return co_await send(makeRequest("PUT", std::move(path), std::move(body), std::move(extra)));
}

QCoro::Task<HttpResult> HttpClient::del(QString path, QVariantMap extra)
{
    co_return co_await send(makeRequest("DELETE", std::move(path), {}, std::move(extra)));
}

// Works on the caller's request in place, so the headers, URL and interceptor changes are what
// start later sends. Headers and URL come first so that interceptors see the request nearly as it
// will go out.
QCoro::Task<std::optional<HttpError>> HttpClient::prepare(HttpRequest &request)
{
    for (const auto &[name, value] : m_options.defaultHeaders.merged()) {
        if (!request.headers.contains(name))
            request.headers.set(name, value);
    }
    auto url = internal::buildRequestUrl(m_options.baseUrl, request);
    if (!url.isSuccess())
        co_return HttpError{HttpErrorKind::Other, *url.errorOrNull(), request, std::nullopt};
    request.url = *url.dataOrNull();
    // Checked before the interceptors, so a closed client does not run them for a request that
    // cannot be sent.
    if (m_disposed)
        co_return HttpError{HttpErrorKind::Cancelled,
                            QStringLiteral("The client was closed"),
                            request,
                            std::nullopt};
    try {
        for (const auto &interceptor : m_interceptors)
            co_await interceptor->onRequest(request);
    } catch (const std::exception &e) {
        // The first interceptor that throws ends the chain; those after it do not see the request.
        co_return HttpError{
            HttpErrorKind::Other, QString::fromUtf8(e.what()), request, std::nullopt};
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<HttpError>> HttpClient::accept(HttpResponse &response)
{
    // A refused status returns before the loop, so onResponse sees accepted answers only. The
    // error carries the response, which lets onError read its status and body.
    if (!isValidStatus(response.statusCode))
        co_return HttpError{HttpErrorKind::BadResponse,
                            QStringLiteral("The request returned an invalid status code of %1.")
                                .arg(response.statusCode),
                            response.request,
                            response};
    try {
        for (const auto &interceptor : m_interceptors)
            co_await interceptor->onResponse(response);
    } catch (const std::exception &e) {
        co_return HttpError{
            HttpErrorKind::Other, QString::fromUtf8(e.what()), response.request, response};
    }
    co_return std::nullopt;
}

QCoro::Task<HttpResult> HttpClient::send(HttpRequest request)
{
    std::optional<HttpError> failure = co_await prepare(request);
    if (!failure) {
        HttpResult transport = co_await perform(request);
        if (transport.isFailure()) {
            failure = *transport.errorOrNull();
        } else {
            HttpResponse response = *transport.dataOrNull();
            // The response goes in by reference, so what the interceptors change in it reaches the
            // caller.
            failure = co_await accept(response);
            if (!failure)
                co_return common::Success{std::move(response)};
        }
    }
    // Every path to this point has set the failure: an accepted answer has already returned above.
    co_return co_await passError(std::move(*failure));
}

QCoro::Task<HttpStreamedResult> HttpClient::sendStreamed(HttpRequest request)
{
    std::optional<HttpError> failure = co_await prepare(request);
    if (!failure) {
        const std::shared_ptr<internal::PendingReply> pending = start(request);
        // The head is in once the status is known; a redirect's head is not the answer's.
        const auto headArrived = [&pending]() {
            // With a 200 or a 404 the wait ends; with a 302 it goes on, until the next head
            // arrives or the reply finishes.
            const QVariant status =
                pending->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            return status.isValid() && (status.toInt() < 300 || status.toInt() >= 400);
        };
        // The reply can be gone after each wait, so it is tested again before it is touched;
        // headArrived relies on that test coming first.
        while (pending->reply && !pending->reply->isFinished() && !headArrived())
            co_await internal::replyActivity(pending->reply);
        // An abort by the watcher counts as broken even when a status had already arrived. A
        // finished reply without a status never got an HTTP answer.
        const bool broken =
            !pending->reply || pending->watcher->abortKind()
            || !pending->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (broken) {
            failure = pending->transportError();
        } else {
            HttpResponse head = responseHead(*pending->reply, request);
            if (!isValidStatus(head.statusCode)) {
                // The refused answer's body says why: read it whole, as send does.
                while (pending->reply && !pending->reply->isFinished())
                    co_await internal::replyActivity(pending->reply);
                // If the reply vanished while its body was read, the error still goes out with the
                // status but without a body.
                if (pending->reply) {
                    head.rawBody = pending->reply->readAll();
                    head.data = co_await decodeBody(
                        head.rawBody, head.headers.value("Content-Type").value_or(QByteArray()));
                }
            }
            // For a refused status this always gives the error, now with the body read above. For
            // an accepted one it runs the interceptors on the head alone, with rawBody and data
            // still empty.
            failure = co_await accept(head);
            // The stream shares ownership of the pending reply, so the transfer outlives this
            // coroutine.
            if (!failure)
                co_return common::Success{HttpStreamedResponse{
                    std::move(head), std::make_shared<HttpBodyStream>(pending)}};
        }
    }
    // An interceptor that recovers the call returns a complete response, which is wrapped as a
    // stream so that callers handle one shape.
    HttpResult outcome = co_await passError(std::move(*failure));
    if (outcome.isFailure())
        co_return common::Failure{*outcome.errorOrNull()};
    HttpResponse whole = *outcome.dataOrNull();
    // Made before the response is moved from below. The bytes come from rawBody, not from the
    // decoded data.
    auto body = HttpBodyStream::ofBytes(whole.rawBody);
    co_return common::Success{HttpStreamedResponse{std::move(whole), std::move(body)}};
}

// Each interceptor gets the error as the one before it left it. The first success ends the chain,
// and that answer goes to the caller without passing accept, so neither the status rule nor
// onResponse is applied to it again.
QCoro::Task<HttpResult> HttpClient::passError(HttpError error)
{
    for (const auto &interceptor : m_interceptors) {
        HttpResult outcome = co_await interceptor->onError(std::move(error));
        if (outcome.isSuccess())
            co_return outcome;
        // The old error was moved into onError, so it must be replaced before the next round or
        // the final return.
        error = *outcome.errorOrNull();
    }
    co_return common::Failure{std::move(error)};
}

std::shared_ptr<internal::PendingReply> HttpClient::start(const HttpRequest &request)
{
    QNetworkRequest networkRequest(request.url);
    // A copy, because serializeBody may add a Content-Type and the request is const.
    HttpHeaders headers = request.headers;
    const QByteArray body = serializeBody(request.body, headers);
    for (const auto &[name, value] : headers.entries())
        networkRequest.setRawHeader(name, value);
    // Cookies are neither kept nor sent: the backend authenticates with the bearer token.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute,
                                QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute,
                                QNetworkRequest::Manual);

    QNetworkReply *reply = m_manager->sendCustomRequest(networkRequest, request.method, body);
    // Send and receive limits can be set per request through its extra values, with the client's
    // options passed as the fallback; the connect and size limits are the client's alone. The last
    // argument tells the watcher whether there is a body to upload.
    auto watcher = std::make_unique<internal::ReplyWatcher>(
        reply,
        m_options.clock,
        internal::ReplyLimits{
            m_options.connectTimeout,
            requestTimeout(request, extra::sendTimeoutMs, m_options.sendTimeout),
            requestTimeout(request, extra::receiveTimeoutMs, m_options.receiveTimeout),
            m_options.maxResponseBytes},
        !body.isEmpty());
    // The reply is the context object, so the connection ends with it.
    if (request.onReceiveProgress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, request.onReceiveProgress);
    QObject::connect(m_disposal.get(), &HttpCancelToken::cancelled, reply, &QNetworkReply::abort);
    if (request.cancelToken) {
        QObject::connect(
            request.cancelToken.get(), &HttpCancelToken::cancelled, reply, &QNetworkReply::abort);
        // Connecting alone is not enough: a token emits only once, so one cancelled earlier, for
        // example while prepare waited on an interceptor, would go unnoticed. The same holds for
        // the client's own token below.
        if (request.cancelToken->isCancelled())
            reply->abort();
    }
    if (m_disposal->isCancelled())
        reply->abort();
    return std::make_shared<internal::PendingReply>(reply, std::move(watcher), request);
}

// Any answer with a known status is a success at this level, even a 404; accept decides later
// whether it is refused. A failure here means that no usable answer came back.
QCoro::Task<HttpResult> HttpClient::perform(HttpRequest request)
{
    const std::shared_ptr<internal::PendingReply> pending = start(request);
    // start may return a reply that was already aborted and is finished, so there is nothing to
    // wait for.
    if (!pending->reply->isFinished())
        co_await pending->reply.data();

    // The null test comes first because the reply may be gone after the wait.
    if (!pending->reply || pending->watcher->abortKind()
        || !pending->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        co_return common::Failure{pending->transportError()};

    HttpResponse response = responseHead(*pending->reply, request);
    response.rawBody = pending->reply->readAll();
    response.data = co_await decodeBody(
        response.rawBody, response.headers.value("Content-Type").value_or(QByteArray()));
    co_return common::Success{std::move(response)};
}

QCoro::Task<nlohmann::ordered_json> HttpClient::decodeBody(QByteArray body, QByteArray contentType)
{
    const bool asJson = internal::isJsonContentType(contentType);
    // With the default threshold of 262144 bytes, a JSON body of 262143 bytes is decoded right
    // here and one of 262144 goes to the pool. Other content types stay on this thread whatever
    // their size.
    if (!asJson || body.size() < m_options.backgroundDecodeThreshold)
        co_return internal::decodeBody(body, asJson);
    co_return co_await QtConcurrent::run(&decodePool(), &internal::decodeBody, body, asJson);
}

} // namespace tavrolo::http
