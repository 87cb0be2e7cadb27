#pragma once

#include "runtime/runtime_fwd.h"

#include <QUrl>

#include <memory>

namespace tavrolo::http {
class HttpClient;
class RequestLogProvider;
} // namespace tavrolo::http

namespace tavrolo::authentication {

class AuthRepository;

/// The shared client of the backend: the configured backend base URL, time-outs of 20 s to
/// connect and 120 s to send and receive, every status below 500 an answer, and the
/// authentication, timing and request-log interceptors in that order. Registers nothing.
[[nodiscard]] std::shared_ptr<http::HttpClient>
createTavroloBackendClient(std::shared_ptr<http::RequestLogProvider> requestLog,
                           std::shared_ptr<AuthRepository> authRepository);

/// The same over another base URL and clock (tests).
[[nodiscard]] std::shared_ptr<http::HttpClient>
createTavroloBackendClient(std::shared_ptr<http::RequestLogProvider> requestLog,
                           std::shared_ptr<AuthRepository> authRepository,
                           const QUrl &baseUrl,
                           std::shared_ptr<runtime::Clock> clock);

} // namespace tavrolo::authentication
