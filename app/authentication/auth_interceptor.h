#pragma once

#include "http/http_interceptor.h"

#include <memory>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::authentication {

class AuthRepository;

/// Adds the bearer token of the current session to requests for the client's own origin,
/// refreshes the session once on a 401 and retries, and signs out on a 403 for a deleted
/// account. Clients that share one repository share one refresh at a time.
class AuthInterceptor final : public http::HttpInterceptor
{
public:
    /// client: the client this interceptor is installed in; it must outlive the interceptor.
    AuthInterceptor(std::shared_ptr<AuthRepository> repository, http::HttpClient *client);

    QCoro::Task<void> onRequest(http::HttpRequest &request) override;
    QCoro::Task<http::HttpResult> onError(http::HttpError error) override;

    /// Refreshes the repository's session, or joins the refresh already running for it.
    /// True when the session was renewed.
    static QCoro::Task<bool> sharedRefresh(std::shared_ptr<AuthRepository> repository);

private:
    [[nodiscard]] std::optional<QString> currentToken() const;
    [[nodiscard]] bool mayCarryToken(const QUrl &url) const;
    QCoro::Task<void> signOutDeletedAccount();
    QCoro::Task<http::HttpResult> retryAfterUnauthorized(http::HttpError error);

    std::shared_ptr<AuthRepository> m_repository;
    http::HttpClient *m_client;
};

} // namespace tavrolo::authentication
