/*
 * Builds the HTTP client for the backend. The short overload fills in the configured base URL and
 * a null clock, then hands over to the long one. That one sets the options, creates the client
 * from them and adds the interceptors last, since the authentication interceptor needs a pointer
 * to an existing client.
 */
#include "authentication/backend_client.h"

#include "authentication/auth_interceptor.h"
#include "config/tavrolo_config.h"
#include "http/http_client.h"
#include "http/request_log_interceptor.h"
#include "http/timing_interceptor.h"

namespace tavrolo::authentication {

std::shared_ptr<http::HttpClient>
createTavroloBackendClient(std::shared_ptr<http::RequestLogProvider> requestLog,
                           std::shared_ptr<AuthRepository> authRepository)
{
    return createTavroloBackendClient(
        std::move(requestLog), std::move(authRepository), QUrl(config::apiBaseUrl()), nullptr);
}

std::shared_ptr<http::HttpClient>
createTavroloBackendClient(std::shared_ptr<http::RequestLogProvider> requestLog,
                           std::shared_ptr<AuthRepository> authRepository,
                           const QUrl &baseUrl,
                           std::shared_ptr<runtime::Clock> clock)
{
    http::HttpClientOptions options;
    options.baseUrl = baseUrl;
    options.connectTimeout = std::chrono::seconds(20);
    options.sendTimeout = std::chrono::seconds(120);
    options.receiveTimeout = std::chrono::seconds(120);
    // Callers look at the status themselves; only server faults and transport failures are
    // errors.
    options.validateStatus = [](int status) { return status < 500; };
    options.clock = clock;
    auto client = std::make_shared<http::HttpClient>(options);
    // The interceptor gets a raw pointer to the client it is added to. A shared pointer back would
    // form a cycle that keeps both alive, so the interceptor must not use it after the client is
    // gone.
    client->addInterceptor(
        std::make_shared<AuthInterceptor>(std::move(authRepository), client.get()));
    client->addInterceptor(std::make_shared<http::TimingInterceptor>(nullptr, clock));
    client->addInterceptor(
        std::make_shared<http::RequestLogInterceptor>(std::move(requestLog), nullptr, clock));
    return client;
}

} // namespace tavrolo::authentication
