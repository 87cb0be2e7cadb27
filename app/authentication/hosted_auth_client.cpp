/*
 * Keeps one session with the hosted sign-in service in memory, in the secure store and in the
 * state stream. Call initialize() first: it restores the stored session and releases those waiting
 * for it. Sign-in, sign-up and refresh all post through postForSession(), which reads the answer
 * and passes a new session to setSession(). That method replaces the session, plans the next
 * refresh, writes the store and then tells the listeners. The refresh timer runs the same
 * refreshSession() as outside callers, so concurrent refreshes share one request.
 */
#include "authentication/hosted_auth_client.h"

#include "common/json_text.h"
#include "config/tavrolo_config.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "platform/secure_store.h"
#include "runtime/clock.h"
#include "runtime/one_shot.h"
#include "runtime/tasks.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace tavrolo::authentication {

namespace {
using Json = nlohmann::ordered_json;

// Renew this long before the token expires; retry a refresh that could not reach the service.
constexpr std::chrono::seconds refreshLead{60};
constexpr std::chrono::seconds refreshRetry{30};

// Turns a transport or status error into the client's own error. Without a response the status
// stays empty, which runRefresh() takes as a reason to keep the session.
HostedAuthError toHostedError(const http::HttpError &error)
{
    if (!error.response) {
        return HostedAuthError{error.message.isEmpty() ? QStringLiteral("Network request failed")
                                                       : error.message,
                               std::nullopt,
                               std::nullopt};
    }
    const Json &body = error.response->data;
    HostedAuthError hosted;
    hosted.status = QString::number(error.response->statusCode);
    if (body.is_object()) {
        // The specific code wins over the general one, and the message is the first text found in
        // the order listed. For example, an "error" of "invalid_grant" with an "error_description"
        // of "Bad token" gives the code "invalid_grant" and the message "Bad token".
        hosted.code = common::jsonTextMember(body, "error_code");
        if (!hosted.code)
            hosted.code = common::jsonTextMember(body, "error");
        for (const char *key : {"msg", "message", "error_description", "error"}) {
            if (const auto text = common::jsonTextMember(body, key)) {
                hosted.message = *text;
                break;
            }
        }
    }
    // Covers a body that is no object or has no usable text, so that the user sees at least
    // "Request failed with status 502".
    if (hosted.message.isEmpty())
        hosted.message = QStringLiteral("Request failed with status ") + *hosted.status;
    return hosted;
}

// A user needs an id; the email may be absent. Anything else yields no user rather than an error.
std::optional<HostedUser> userFrom(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto id = common::jsonTextMember(json, "id");
    if (!id)
        return std::nullopt;
    return HostedUser{*id, common::jsonTextMember(json, "email")};
}

// The PKCE verifier: 64 characters of the unreserved set, from the system's random source.
QString newCodeVerifier()
{
    // The array also holds a terminating zero, hence the size minus one below. The upper bound of
    // bounded() is exclusive, so that zero is never picked.
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    QString verifier;
    for (int i = 0; i < 64; ++i)
        verifier +=
            QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    return verifier;
}

// PKCE wants the hash in URL-safe Base64 without padding: the 32 bytes of SHA-256 become 43
// characters, not 44 with a trailing "=".
QString codeChallenge(const QString &verifier)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Store failures are logged and not passed on, so the session in memory stays usable. The first
// argument completes the sentence: "read" gives "Could not read the session in the secure store".
void logStoreFailure(const char *what, const platform::SecureStoreError &error)
{
    logging::getLogger().warning(QStringLiteral("[HostedAuth] Could not ") + QLatin1String(what)
                                 + QStringLiteral(" the session in the secure store: ")
                                 + error.message);
}
} // namespace

struct HostedAuthClient::Private
{
    HostedAuthClientOptions options;
    std::unique_ptr<http::HttpClient> http;
    // Replays the latest state, so a listener that joins after start-up still learns whether
    // someone is signed in.
    BroadcastStream<HostedAuthState> states{true};
    // Zero means that no timer is running.
    int refreshTimer = 0;
    // Set while a refresh is running; later callers wait on it instead of starting another.
    std::shared_ptr<PendingRefresh> pendingRefresh;
    // Null until initialize() has begun.
    std::shared_ptr<runtime::OneShot<bool>> initialized;
};

HostedAuthClient::HostedAuthClient(HostedAuthClientOptions options)
    : d(std::make_unique<Private>())
{
    // The clock is settled before the HTTP client is built, so that request timing and token
    // expiry follow the same one. The options are moved into place last because the lines before
    // still read them.
    if (!options.clock)
        options.clock = runtime::Clock::shared();
    http::HttpClientOptions httpOptions;
    httpOptions.baseUrl = options.url;
    httpOptions.clock = options.clock;
    d->http = std::make_unique<http::HttpClient>(httpOptions);
    d->options = std::move(options);
}

HostedAuthClient::~HostedAuthClient()
{
    // The timer's callback holds a bare pointer to this object, so it must not fire after
    // destruction.
    if (d->refreshTimer != 0)
        d->options.clock->cancelTimer(d->refreshTimer);
}

bool HostedAuthClient::isConfigured() const
{
    return d->options.url.isValid() && !d->options.url.host().isEmpty();
}

QString HostedAuthClient::sessionStorageKey()
{
    return config::namespacedStorageName(QStringLiteral("hosted_auth_session"));
}

QString HostedAuthClient::codeVerifierStorageKey()
{
    return config::namespacedStorageName(QStringLiteral("hosted_auth_code_verifier"));
}

QDateTime HostedAuthClient::now() const
{
    return d->options.clock->now();
}

// Expiry is not checked here: an expired session still names its user until it is replaced or
// ended.
std::optional<HostedUser> HostedAuthClient::currentUser() const
{
    return m_session ? m_session->user : std::nullopt;
}

StreamSubscription
HostedAuthClient::onAuthStateChange(std::function<void(const HostedAuthState &)> listener)
{
    return d->states.listen(std::move(listener));
}

// Returns at once if initialize() has not been called yet. The local copy of the pointer keeps the
// signal alive during the wait.
QCoro::Task<void> HostedAuthClient::waitUntilInitialized()
{
    if (const auto initialized = d->initialized)
        co_await runtime::OneShot<bool>::wait(initialized);
}

QCoro::Task<void> HostedAuthClient::initialize()
{
    const auto initialized = std::make_shared<runtime::OneShot<bool>>();
    // Published before the first suspension, so that callers arriving during the store read really
    // wait.
    d->initialized = initialized;
    const auto stored = co_await d->options.secureStore->read(sessionStorageKey());
    std::optional<HostedSession> session;
    if (stored.isFailure()) {
        logStoreFailure("read", *stored.errorOrNull());
    } else if (const auto text = stored.dataOrNull()) {
        // With exceptions turned off, malformed text gives a discarded value instead of throwing,
        // and fromJson() decides whether a session can be made of it.
        const Json json = Json::parse(text->toStdString(), nullptr, false);
        session = HostedSession::fromJson(json);
        if (!session) {
            logging::getLogger().warning(
                QStringLiteral("[HostedAuth] The stored session is unreadable and was removed"));
            (void)co_await d->options.secureStore->remove(sessionStorageKey());
        }
    }
    // After a failed read this is empty, but the stored entry is left alone for the next start.
    // The initial state goes out even without a session, and waiters are released last, when the
    // session is already in place.
    m_session = session;
    scheduleRefresh();
    d->states.add(HostedAuthState{HostedAuthEvent::InitialSession, m_session});
    initialized->set(true);
}

QCoro::Task<HostedAuthResult<HostedAuthResponse>>
HostedAuthClient::signInWithPassword(QString email, QString password)
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    // The grant type travels in the query, the credentials in the body. A session in the answer is
    // installed before this returns.
    co_return co_await postForSession(QStringLiteral("/auth/v1/token"),
                                      QStringLiteral("password"),
                                      std::move(body),
                                      HostedAuthEvent::SignedIn);
}

QCoro::Task<HostedAuthResult<HostedAuthResponse>> HostedAuthClient::signUp(QString email,
                                                                           QString password)
{
    // The verifier stays here; the service gets only its hash, to be matched when the
    // confirmation is exchanged for a session.
    const QString verifier = newCodeVerifier();
    // Kept before the request goes out, so it is in place by the time a confirmation can arrive. A
    // failed write is logged and the sign-up goes on.
    const auto stored = co_await d->options.secureStore->write(codeVerifierStorageKey(), verifier);
    if (stored.isFailure())
        logStoreFailure("keep the sign-up verifier for", *stored.errorOrNull());
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    body["code_challenge"] = codeChallenge(verifier).toStdString();
    body["code_challenge_method"] = "s256";
    co_return co_await postForSession(
        QStringLiteral("/auth/v1/signup"), QString(), std::move(body), HostedAuthEvent::SignedIn);
}

// Ends the session at the service first, as that call needs the access token, and then here. If
// the service fails in another way than the three statuses below, the local session stays and the
// caller gets the error. Without a session no request is sent, but the store is still cleared and
// the sign-out announced.
QCoro::Task<HostedAuthResult<void>> HostedAuthClient::signOut()
{
    if (m_session) {
        http::HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/auth/v1/logout");
        request.query = {{QStringLiteral("scope"), QStringLiteral("global")}};
        request.headers.set("apikey", d->options.clientKey.toUtf8());
        request.headers.set("Authorization", "Bearer " + m_session->accessToken.toUtf8());
        const http::HttpResult answer = co_await d->http->send(request);
        if (answer.isFailure()) {
            const auto status = answer.errorOrNull()->statusCode();
            // The service no longer knows the session: it has ended there already.
            const bool alreadyEnded = status == 401 || status == 403 || status == 404;
            if (!alreadyEnded)
                co_return common::Failure{toHostedError(*answer.errorOrNull())};
        }
    }
    co_await setSession(std::nullopt, HostedAuthEvent::SignedOut);
    co_return common::noValueSuccess;
}

QCoro::Task<HostedAuthResult<HostedAuthResponse>> HostedAuthClient::refreshSession()
{
    std::shared_ptr<PendingRefresh> pending = d->pendingRefresh;
    if (!pending) {
        pending = std::make_shared<PendingRefresh>();
        // Registered before the task starts, because QCoro tasks run at once up to their first
        // suspension. With no session runRefresh() can finish inside this call, and registering it
        // afterwards would leave a finished refresh in place for later callers.
        d->pendingRefresh = pending;
        runtime::fireAndForget(runRefresh(pending), QStringLiteral("HostedAuth refresh"));
    }
    co_return co_await PendingRefresh::wait(pending);
}

// Does the one refresh that all current waiters share and hands its result to them.
QCoro::Task<void> HostedAuthClient::runRefresh(std::shared_ptr<PendingRefresh> pending)
{
    std::optional<HostedAuthResult<HostedAuthResponse>> outcome;
    if (!m_session) {
        HostedAuthError missing;
        missing.message = QStringLiteral("Auth session missing!");
        missing.status = QStringLiteral("400");
        missing.code = QStringLiteral("session_missing");
        outcome.emplace(common::Failure{std::move(missing)});
    } else {
        Json body = Json::object();
        body["refresh_token"] = m_session->refreshToken.toStdString();
        // On success the new session is already stored and announced when this returns.
        outcome.emplace(co_await postForSession(QStringLiteral("/auth/v1/token"),
                                                QStringLiteral("refresh_token"),
                                                std::move(body),
                                                HostedAuthEvent::TokenRefreshed));
        // A 400 therefore ends the session, while a 503, a lost connection or a missing server
        // address, the last two without a status, keep it.
        const auto error = outcome->errorOrNull();
        // The service refused the refresh token: the session is over. Without an answer (or
        // with a server fault) it is kept for a later try.
        if (error && error->status && error->status->toInt() < 500)
            co_await setSession(std::nullopt, HostedAuthEvent::SignedOut);
    }
    // Cleared before the waiters wake, so one that asks again starts a new refresh instead of
    // joining this finished one.
    if (d->pendingRefresh == pending)
        d->pendingRefresh.reset();
    pending->set(*outcome);
}

// Success needs no timer here, since setSession() has planned the next refresh. If the failure
// ended the session, there is nothing left to retry.
QCoro::Task<void> HostedAuthClient::runAutoRefresh()
{
    const auto outcome = co_await refreshSession();
    if (outcome.isFailure() && m_session)
        scheduleRefresh(refreshRetry);
}

void HostedAuthClient::scheduleRefresh(std::optional<std::chrono::milliseconds> delay)
{
    // At most one timer exists: the old one goes before anything else is decided, so signing out
    // also stops the refreshes.
    if (d->refreshTimer != 0)
        d->options.clock->cancelTimer(d->refreshTimer);
    d->refreshTimer = 0;
    if (!d->options.autoRefreshToken || !m_session)
        return;
    if (!delay) {
        // Expiry is in seconds, the clock in milliseconds. A token with 3600 s left gives
        // 3,600,000 - 60,000 = 3,540,000 ms, or 59 minutes. One that has expired or has under a
        // minute left gives zero or less and is refreshed without delay.
        const qint64 dueMs = m_session->expiresAt * 1000 - now().toMSecsSinceEpoch()
                             - std::chrono::milliseconds(refreshLead).count();
        delay = std::chrono::milliseconds(std::max<qint64>(0, dueMs));
    }
    d->refreshTimer = d->options.clock->startTimer(*delay, [this]() {
        // The timer has fired, so its number is dropped before the refresh plans a new one;
        // otherwise a spent timer would be cancelled.
        d->refreshTimer = 0;
        runtime::fireAndForget(runAutoRefresh(), QStringLiteral("HostedAuth auto refresh"));
    });
}

// Memory and timer change before the first suspension, so currentUser() is right at once.
// Listeners are told after the store has been tried, whether or not that worked.
QCoro::Task<void> HostedAuthClient::setSession(std::optional<HostedSession> session,
                                               HostedAuthEvent event)
{
    m_session = session;
    scheduleRefresh();
    if (session) {
        const auto written = co_await d->options.secureStore->write(
            sessionStorageKey(), QString::fromStdString(session->toJson().dump()));
        if (written.isFailure())
            logStoreFailure("store", *written.errorOrNull());
    } else {
        const auto removed = co_await d->options.secureStore->remove(sessionStorageKey());
        if (removed.isFailure())
            logStoreFailure("remove", *removed.errorOrNull());
    }
    d->states.add(HostedAuthState{event, session});
}

QCoro::Task<HostedAuthResult<HostedAuthResponse>> HostedAuthClient::postForSession(
    QString path, QString grantType, nlohmann::ordered_json body, HostedAuthEvent event)
{
    // Nothing to reach: saying the server could not be reached would send the user to their
    // network.
    if (!isConfigured())
        co_return common::Failure{HostedAuthError{QStringLiteral("No sign-in server is configured"),
                                                  std::nullopt,
                                                  QStringLiteral("not_configured")}};
    http::HttpRequest request;
    request.method = "POST";
    request.path = std::move(path);
    // Sign-up passes an empty grant type and so sends no query.
    if (!grantType.isEmpty())
        request.query = {{QStringLiteral("grant_type"), grantType}};
    request.headers.set("apikey", d->options.clientKey.toUtf8());
    request.body = std::move(body);
    const http::HttpResult answer = co_await d->http->send(request);
    if (answer.isFailure())
        co_return common::Failure{toHostedError(*answer.errorOrNull())};

    const http::HttpResponse response = *answer.dataOrNull();
    const Json &data = response.data;
    HostedAuthResponse parsed;
    // An access token marks a session. An accepted sign-up may come without one, for instance
    // while its confirmation is outstanding, and then counts as a success with a user at most.
    if (data.is_object() && data.contains("access_token")) {
        Json sessionJson = data;
        if (!sessionJson.contains("expires_at") || !sessionJson["expires_at"].is_number_integer()) {
            // A missing or non-integer lifetime counts as one hour. At clock second 1,700,000,000
            // a lifetime of 3600 gives an expiry of 1,700,003,600.
            const qint64 expiresIn = data.value("expires_in", Json(3600)).is_number_integer()
                                         ? data.value("expires_in", Json(3600)).get<qint64>()
                                         : 3600;
            sessionJson["expires_at"] = now().toSecsSinceEpoch() + expiresIn;
        }
        parsed.session = HostedSession::fromJson(sessionJson);
        if (!parsed.session) {
            co_return common::Failure{
                HostedAuthError{QStringLiteral("Invalid session in the service's answer"),
                                QString::number(response.statusCode),
                                std::nullopt}};
        }
        parsed.user = parsed.session->user;
    } else {
        // The user is either nested under "user" or is the whole body; if neither has an id, the
        // response carries no user.
        parsed.user = userFrom(data.is_object() && data.contains("user") ? data["user"] : data);
    }
    // Finished before the caller resumes, so it finds the new session in place. An answer without
    // a session leaves the current one untouched and announces nothing.
    if (parsed.session)
        co_await setSession(parsed.session, event);
    co_return common::Success{std::move(parsed)};
}

} // namespace tavrolo::authentication
