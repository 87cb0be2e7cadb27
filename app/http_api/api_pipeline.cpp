/*
 * Takes a request of the local API through nested layers to the router and brings the answer back.
 * handleApiRequest logs and times the call, errorLayer checks Host and Origin and turns exceptions
 * into JSON errors, headerLayers answers preflights and adds headers, and authenticatedLayers
 * checks the login and the JSON body before routing. The order matters: each layer relies on the
 * checks of those outside it. The context is shared by the layers and brings the login settings,
 * throttle, clock and refusal log.
 */
#include "http_api/api_pipeline.h"

#include "common/capped_json_parse.h"
#include "http_api/api_error.h"
#include "http_api/api_router.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QStringDecoder>

#include <array>
#include <exception>

namespace tavrolo::http_api {

namespace {

using http::HttpServerResponse;

// No wildcard origin: only the API's own origin is served, and it is named back (below).
constexpr std::array<std::pair<const char *, const char *>, 3> corsHeaders{{
    {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
    {"Access-Control-Allow-Headers", "Origin, Content-Type, Accept, Authorization"},
    {"Access-Control-Max-Age", "86400"},
}};

constexpr std::array<std::pair<const char *, const char *>, 4> securityHeaders{{
    {"x-content-type-options", "nosniff"},
    {"x-frame-options", "DENY"},
    {"x-xss-protection", "1; mode=block"},
    {"referrer-policy", "strict-origin-when-cross-origin"},
}};

template<std::size_t N>
void setHeaders(HttpServerResponse &response,
                const std::array<std::pair<const char *, const char *>, N> &headers)
{
    for (const auto &[name, value] : headers)
        response.setHeader(name, value);
}

// The cross-origin headers of an answer to a request that passed the Origin check: its Origin
// (then the API's own) named back, none without one.
void setCrossOriginHeaders(HttpServerResponse &response, const std::optional<QByteArray> &origin)
{
    setHeaders(response, corsHeaders);
    if (origin)
        response.setHeader("Access-Control-Allow-Origin", *origin);
    // Set even without an Origin, so that a cache does not hand an answer stored for one origin to
    // another.
    response.setHeader("Vary", "Origin");
}

QString errorText(const std::exception_ptr &error)
{
    return runtime::describeError(error).message;
}

HttpServerResponse unauthorized(const QString &message)
{
    HttpServerResponse response = jsonResponse(401, ApiError::unauthorized(message).toJsonText());
    // HTTP asks for this challenge with a 401; it tells the client to log in with Basic, and lets
    // a browser ask for the name and password.
    response.setHeader("www-authenticate", "Basic realm=\"Tavrolo HTTP API\"");
    return response;
}

bool isLoopbackAuthority(QByteArrayView authority, int port)
{
    // The port is part of the exact comparison: with port 19001 "localhost:19001" passes, while
    // "localhost" alone or another port does not.
    const QByteArray suffix = ':' + QByteArray::number(port);
    return authority == QByteArray("127.0.0.1" + suffix)
           || authority == QByteArray("localhost" + suffix);
}

// DNS rebinding: a page of any site can make its name resolve to 127.0.0.1, but it cannot
// make the browser send our Host. A web page's requests carry its Origin: one that is not the
// API's own is refused, with or without authentication, before credentials are looked at, so
// no page can try logins and read which one answers. Tools that send no Origin pass.
std::optional<QString> loopbackRefusal(const ApiContext &context, const ApiRequest &request)
{
    const std::optional<QByteArray> host = request.http.header("host");
    // A missing Host is refused like a wrong one.
    if (!host || !isLoopbackAuthority(*host, context.port))
        return QStringLiteral("Forbidden host");
    const std::optional<QByteArray> origin = request.http.header("origin");
    if (!origin)
        return std::nullopt;
    const QByteArrayView value(*origin);
    // startsWith guarantees the 7 characters that sliced(7) cuts off. The Origin "null", which
    // browsers send for opaque origins, fails here as well.
    if (!value.startsWith("http://") || !isLoopbackAuthority(value.sliced(7), context.port))
        return QStringLiteral("Forbidden origin");
    return std::nullopt;
}

// Why the credentials are refused, or none when they pass. Refusals are written through the
// refusal log, which keeps a flood of guesses to a line a minute.
std::optional<QString> authenticationRefusal(const ApiContext &context, const ApiRequest &request)
{
    // Callers must have checked that context.auth is set.
    const BasicAuthConfig &auth = *context.auth;
    // The line goes to the refusal log, while the returned text goes to the client; only the log
    // line names the user.
    const auto refused = [&context](const QString &line) {
        context.refusals->refused(RefusalLog::Kind::login, line);
    };
    const std::optional<QByteArray> header = request.http.header("authorization");
    if (!header) {
        refused(QStringLiteral("HTTP API: Missing Authorization header"));
        return QStringLiteral("Missing Authorization header");
    }
    if (!header->startsWith("Basic ")) {
        refused(QStringLiteral("HTTP API: Invalid Authorization header format"));
        return QStringLiteral("Invalid Authorization header format");
    }
    // The strict option rejects text with illegal characters, which the default decoding would
    // skip over.
    const auto decoded =
        QByteArray::fromBase64Encoding(header->mid(6), QByteArray::AbortOnBase64DecodingErrors);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder knows about invalid UTF-8 only after it has converted the bytes, so hasError is
    // asked afterwards.
    const QString text = decoded ? QString(utf8(*decoded)) : QString();
    if (!decoded || utf8.hasError()) {
        refused(QStringLiteral("HTTP API: Invalid base64 encoding in Authorization header"));
        return QStringLiteral("Invalid credentials encoding");
    }
    // The first colon splits, so a password may contain more of them: "user:a:b" gives the user
    // "user" and the password "a:b".
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        refused(QStringLiteral("HTTP API: Invalid credentials format"));
        return QStringLiteral("Invalid credentials format");
    }
    const QString user = text.left(colon);
    // Only the log gets the shortened, cleaned name; the check below uses the name as it was sent.
    const QString quoted = QLatin1Char('"') + loggableUserName(user) + QLatin1Char('"');
    if (!auth.isValidCredentials(user, text.mid(colon + 1))) {
        refused(QStringLiteral("HTTP API: Invalid credentials for user ") + quoted);
        return QStringLiteral("Invalid username or password");
    }
    logging::getLogger().debug(QStringLiteral("HTTP API: Authenticated user ") + quoted);
    return std::nullopt;
}

void validateJsonBody(ApiRequest &request)
{
    // Other methods pass with request.json left empty.
    if (request.method() != "POST")
        return;
    // A search rather than a comparison, so "application/json; charset=utf-8" passes too. An empty
    // POST also needs the header, as this comes before the body check.
    if (!request.http.header("content-type").value_or(QByteArray()).contains("application/json"))
        throw ApiException(ApiError::badRequest(
            QStringLiteral("Content-Type must be application/json for POST requests")));
    // An empty body is allowed and leaves request.json empty, so a handler must be ready for a
    // POST without JSON.
    if (request.http.body.isEmpty())
        return;
    auto parsed = common::parseCappedJson(std::string_view(
        request.http.body.constData(), static_cast<std::size_t>(request.http.body.size())));
    if (!parsed)
        throw ApiException(ApiError::badRequest(QStringLiteral("Invalid JSON format"),
                                                QString::fromStdString(parsed.error())));
    request.json = std::move(parsed).value();
}

// Layers 6 to 8.
QCoro::Task<HttpServerResponse> authenticatedLayers(ApiContextPtr context, ApiRequest request)
{
    const QString path = request.path();
    // Without configured credentials no login is asked for, and the root path is open even with
    // them.
    if (context->auth && path != u"/" && path != u"//") {
        std::optional<QString> refusal;
        try {
            refusal = authenticationRefusal(*context, request);
        } catch (const std::exception &error) {
            logging::getLogger().error(
                QStringLiteral("HTTP API: Error in authentication middleware"),
                QString::fromUtf8(error.what()));
            // A check that throws ends the request here, so a failure never lets it through. The
            // cause goes to the log, and the client gets only this fixed text.
            co_return jsonResponse(
                500,
                R"({"error":"Authentication error","message":"An error occurred during authentication"})");
        }
        // Only credentials that were sent and wrong count as a guess; asking without any is how
        // a client learns that the API wants them.
        const bool guessed = request.http.header("authorization").has_value();
        if (refusal && guessed) {
            const std::chrono::milliseconds wait = context->throttle->failed();
            // The 401 is held back for the time the throttle names, which slows down a series of
            // guesses.
            co_await context->clock->sleep(wait);
        } else if (!refusal) {
            context->throttle->succeeded();
        }
        if (refusal)
            co_return unauthorized(*refusal);
    }
    // The body is parsed only after the login has passed, so refused callers cost no parsing. What
    // this throws is answered by errorLayer.
    validateJsonBody(request);
    co_return co_await routeApiRequest(std::move(context), std::move(request));
}

// Layers 3 to 5.
QCoro::Task<HttpServerResponse> headerLayers(ApiContextPtr context, ApiRequest request)
{
    // Browsers send preflights without credentials, so they must be answered before the login
    // check; asking for a login here would block the real request that follows.
    if (request.method() == "OPTIONS") {
        HttpServerResponse preflight{200, {}, {}};
        setCrossOriginHeaders(preflight, request.http.header("origin"));
        co_return preflight;
    }
    // Kept for the way back: the request moves on.
    const std::optional<QByteArray> origin = request.http.header("origin");
    HttpServerResponse response =
        co_await authenticatedLayers(std::move(context), std::move(request));
    setCrossOriginHeaders(response, origin);
    setHeaders(response, securityHeaders);
    co_return response;
}

// Layer 2, with the loopback checks in front of everything it guards.
QCoro::Task<HttpServerResponse> errorLayer(ApiContextPtr context, ApiRequest request)
{
    // Copied because the request is moved into the inner layers, while the handler for unexpected
    // errors still needs both for its log line.
    const QByteArray method = request.method();
    const QString url = request.url();
    // This runs before the preflight answer, so a foreign page gets a 403 without cross-origin
    // headers for its OPTIONS request too.
    if (const std::optional<QString> refusal = loopbackRefusal(*context, request)) {
        context->refusals->refused(RefusalLog::Kind::otherOrigin,
                                   QStringLiteral("HTTP API: API Exception - ") + *refusal);
        co_return jsonResponse(403, ApiError::refusal(403, *refusal).toJsonText());
    }
    std::exception_ptr failure;
    try {
        co_return co_await headerLayers(std::move(context), std::move(request));
    } catch (...) {
        // Kept as a pointer so that it can be sorted by type below and also described by
        // errorText, which takes an exception_ptr.
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        // An ApiException is an expected refusal: it is logged as a warning and answered with its
        // own status and body. Anything else falls to the next handler and becomes a 500.
        logging::getLogger().warning(QStringLiteral("HTTP API: API Exception - ")
                                     + error.error().message);
        co_return jsonResponse(error.error().statusCode, error.error().toJsonText());
    } catch (...) {
        logging::getLogger().error(QStringLiteral("HTTP API: Unhandled error in ")
                                       + QString::fromLatin1(method) + QLatin1Char(' ') + url,
                                   errorText(failure));
        co_return jsonResponse(
            500,
            ApiError::internalServerError(QStringLiteral("An internal server error occurred"),
                                          errorText(failure))
                .toJsonText());
    }
}

} // namespace

// Both parameters are taken by value, so the coroutine owns them while it is suspended; references
// could outlive what they point to.
QCoro::Task<HttpServerResponse> handleApiRequest(ApiContextPtr context,
                                                 http::HttpServerRequest request)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const QString number = QString::number(QDateTime::currentMSecsSinceEpoch());
    ApiRequest apiRequest{std::move(request), std::nullopt};
    // Built before the request is moved away, as the error line at the end needs it as well.
    const QString line =
        QString::fromLatin1(apiRequest.method()) + QLatin1Char(' ') + apiRequest.url();
    auto &log = logging::getLogger();
    // Passing both texts in one arg call fills the places in a single pass, so a "%20" in the URL
    // is not taken for a place marker.
    log.debug(QStringLiteral("HTTP API Request [%1]: %2").arg(number, line));
    std::exception_ptr failure;
    try {
        HttpServerResponse response =
            co_await errorLayer(std::move(context), std::move(apiRequest));
        logging::getLogger().debug(QStringLiteral("HTTP API Response [%1]: %2 (%3ms)")
                                       .arg(number)
                                       .arg(response.status)
                                       .arg(elapsed.elapsed()));
        co_return response;
    } catch (...) {
        // errorLayer already answers what the inner layers throw, so only a failure of errorLayer
        // itself arrives here. It is logged and thrown on, and the caller must deal with it.
        failure = std::current_exception();
    }
    logging::getLogger().error(QStringLiteral("HTTP API Error [%1]: %2 failed (%3ms)")
                                   .arg(number, line)
                                   .arg(elapsed.elapsed()),
                               errorText(failure));
    std::rethrow_exception(failure);
}

// Gives refusals made outside the layers the same JSON shape as the errors made inside them.
HttpServerResponse refusalResponse(int status, const QString &message)
{
    return jsonResponse(status, ApiError::refusal(status, message).toJsonText());
}

QString loggableUserName(const QString &user)
{
    QString clean;
    for (const QChar c : user) {
        // The limit counts kept characters only: dropped ones do not use it up, and the result
        // never exceeds 64 UTF-16 units.
        if (clean.size() == 64)
            break;
        // Line breaks and other control characters could fake extra log lines, and format
        // characters could reorder the shown text; "a", line break, "b" becomes "ab".
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            clean += c;
    }
    return clean;
}

} // namespace tavrolo::http_api
