/*
 * Puts the session's token on outgoing requests and reacts to refused ones. A 401 leads to a
 * session refresh and one retry, while a 403 naming a deleted account leads to a sign-out.
 * Refreshes go through a process-wide table, so requests that fail together wait for one result
 * instead of each renewing the session. When recovery does not succeed, the caller gets the first
 * error back.
 */
#include "authentication/auth_interceptor.h"

#include "authentication/auth_repository.h"
#include "common/json_member.h"
#include "http/http_client.h"
#include "http/redaction.h"
#include "http/secret_transport.h"
#include "logging/log_manager.h"
#include "runtime/one_shot.h"
#include "runtime/tasks.h"

#include <map>

namespace tavrolo::authentication {

namespace {
using PendingRefresh = runtime::OneShot<bool>;

// One entry per repository while its refresh runs. Keyed by address only: the entry holds no
// reference to the repository, and it is gone as soon as the refresh ends.
std::map<const AuthRepository *, std::shared_ptr<PendingRefresh>> &pendingRefreshes()
{
    // Shared by the interceptors of all clients, which is how they find each other's refresh. The
    // table has no lock, so its users must stay on one thread.
    static std::map<const AuthRepository *, std::shared_ptr<PendingRefresh>> table;
    return table;
}

// Takes the repository by value to keep it alive while the refresh runs; its address, the table's
// key, therefore cannot pass to another repository while the entry exists.
QCoro::Task<void> runRefresh(std::shared_ptr<AuthRepository> repository,
                             std::shared_ptr<PendingRefresh> pending)
{
    bool renewed = false;
    // An exception counts as "not renewed", so the waiters still get an answer.
    try {
        const auto outcome = co_await repository->refreshSession();
        renewed = outcome.isSuccess();
    } catch (const std::exception &e) {
        logging::getLogger().error(QStringLiteral("AuthInterceptor: refresh failed"),
                                   QString::fromUtf8(e.what()));
    }
    // The entry goes before the waiters are woken: one that asks again must start a new refresh,
    // not join this finished one. Comparing the pointer leaves an entry alone that belongs to
    // another refresh.
    auto &table = pendingRefreshes();
    const auto it = table.find(repository.get());
    if (it != table.end() && it->second == pending)
        table.erase(it);
    pending->set(renewed);
}

bool isTextAt(const nlohmann::ordered_json &body, const char *key, const char *value)
{
    // The type is checked first because get<std::string>() throws on a member that is not a
    // string.
    const auto *it = common::jsonMember(body, key);
    return it && it->is_string() && it->get<std::string>() == value;
}

} // namespace

AuthInterceptor::AuthInterceptor(std::shared_ptr<AuthRepository> repository,
                                 http::HttpClient *client)
    : m_repository(std::move(repository))
    , m_client(client)
{}

QCoro::Task<bool> AuthInterceptor::sharedRefresh(std::shared_ptr<AuthRepository> repository)
{
    auto &table = pendingRefreshes();
    std::shared_ptr<PendingRefresh> pending;
    if (const auto it = table.find(repository.get()); it != table.end()) {
        pending = it->second;
    } else {
        pending = std::make_shared<PendingRefresh>();
        // Entered before the refresh starts, since runRefresh() may finish without suspending and
        // has to find the entry to remove it. The local pointer keeps the result reachable after
        // that.
        table.emplace(repository.get(), pending);
        runtime::fireAndForget(runRefresh(repository, pending),
                               QStringLiteral("AuthInterceptor refresh"));
    }
    co_return co_await PendingRefresh::wait(pending);
}

std::optional<QString> AuthInterceptor::currentToken() const
{
    auto token = m_repository->getCurrentToken();
    // An empty token counts as none, so no bare "Bearer " header is sent and a 401 leads to a
    // refresh.
    if (token && token->isEmpty())
        return std::nullopt;
    return token;
}

bool AuthInterceptor::mayCarryToken(const QUrl &url) const
{
    // The token goes only to the client's own origin, and only encrypted (loopback excepted).
    return m_client->isBaseOrigin(url) && http::maySendSecretTo(url);
}

QCoro::Task<void> AuthInterceptor::onRequest(http::HttpRequest &request)
{
    if (request.extraFlag(http::extra::skipAuth))
        co_return;
    // A token that cannot be read does not stop the request, which then goes out without one.
    try {
        const auto token = currentToken();
        if (token && mayCarryToken(request.url))
            request.headers.set("Authorization", "Bearer " + token->toUtf8());
    } catch (const std::exception &e) {
        logging::getLogger().error(
            QStringLiteral("AuthInterceptor: Error adding auth token to request"),
            QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> AuthInterceptor::signOutDeletedAccount()
{
    // A failed sign-out is only logged, so onError() still returns the server's 403.
    const auto outcome = co_await m_repository->signOut();
    if (outcome.isFailure()) {
        logging::getLogger().error(QStringLiteral("Failed to clear session for deleted account"),
                                   outcome.errorOrNull()->toString());
    }
}

QCoro::Task<http::HttpResult> AuthInterceptor::onError(http::HttpError error)
{
    const std::optional<int> status = error.statusCode();
    // Without a response the body is a JSON null, which fails the is_object() test below.
    const nlohmann::ordered_json body =
        error.response ? error.response->data : nlohmann::ordered_json();
    if (status == 403 && body.is_object()) {
        if (isTextAt(body, "error", "accountDeletionPending")
            || isTextAt(body, "errorCode", "accountDeletionPending")) {
            // A pending deletion ends the session only when "errorCode" names it; under "error"
            // alone the session stays.
            if (isTextAt(body, "errorCode", "accountDeletionPending"))
                co_await signOutDeletedAccount();
            co_return common::Failure{std::move(error)};
        }
        if (isTextAt(body, "errorCode", "accountDeleted")
            || isTextAt(body, "error", "accountDeleted")) {
            co_await signOutDeletedAccount();
            co_return common::Failure{std::move(error)};
        }
    }
    if (status == 401)
        co_return co_await retryAfterUnauthorized(std::move(error));
    co_return common::Failure{std::move(error)};
}

QCoro::Task<http::HttpResult> AuthInterceptor::retryAfterUnauthorized(http::HttpError error)
{
    logging::getLogger().warning(QStringLiteral("AuthInterceptor: Received 401 for ")
                                 + http::loggableUrl(error.request.url));
    // The authRetry mark ends the cycle: a retried request that gets another 401 returns that
    // error instead of refreshing again.
    if (error.request.extraFlag(http::extra::skipAuth)
        || error.request.extraFlag(http::extra::authRetry))
        co_return common::Failure{std::move(error)};

    const auto sentHeader = error.request.headers.value("Authorization");
    const auto token = currentToken();
    bool renewed = false;
    // If the request was sent with token A and the session now holds B, B is tried without another
    // refresh. With A still current, the refresh runs or is joined.
    if (token && sentHeader != "Bearer " + token->toUtf8()) {
        // Another request renewed the session after this one was sent.
        renewed = true;
    } else {
        renewed = co_await sharedRefresh(m_repository);
    }
    // Read again because the refresh replaces the token fetched above.
    const auto newToken = currentToken();
    if (!renewed || !newToken)
        co_return common::Failure{std::move(error)};

    // A copy, so that error stays whole for the last return if sending throws.
    http::HttpRequest retry = error.request;
    // The retry follows the first request's rule: the token goes only where it may.
    if (mayCarryToken(retry.url))
        retry.headers.set("Authorization", "Bearer " + newToken->toUtf8());
    else
        retry.headers.remove("Authorization");
    retry.extra.insert(QLatin1String(http::extra::authRetry), true);
    try {
        co_return co_await m_client->send(std::move(retry));
    } catch (...) {
        // The client's own failures come back as results; anything thrown is logged and the
        // caller gets the first answer.
        logging::getLogger().error(QStringLiteral("AuthInterceptor: retry failed"),
                                   runtime::errorMessage(std::current_exception()));
    }
    co_return common::Failure{std::move(error)};
}

} // namespace tavrolo::authentication
