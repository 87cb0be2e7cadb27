#pragma once

#include "authentication/auth_notifier.h"
#include "authentication/backend_client.h"
#include "authentication/hosted_auth_client.h"
#include "authentication/hosted_auth_repository.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "platform/in_memory_secure_store.h"
#include "platform/url_launcher.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "support/fake_http_server.h"
#include "support/fake_url_launcher.h"
#include "support/log_capture.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrolo::sign_in::testing {

/// A session answer of the hosted service for the access token.
inline QByteArray sessionAnswer(const char *accessToken)
{
    return QByteArray::fromStdString(
        nlohmann::ordered_json{{"access_token", accessToken},
                               {"token_type", "bearer"},
                               {"expires_in", 3600},
                               {"expires_at", 1735689600 + 3600},
                               {"refresh_token", "refresh-1"},
                               {"user", {{"id", "u-1"}, {"email", "new@b.fi"}}}}
            .dump());
}

inline const QByteArray invalidCredentialsAnswer =
    R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})";

/// The real hosted authentication client, repository and notifier against a fake service on
/// 127.0.0.1, the shared backend client against a fake backend, and a fake URL launcher; all
/// registered as the start-up registers them, in a registry of the test's own.
class SignInTest : public ::testing::Test
{
protected:
    SignInTest()
    {
        runtime::Clock::setShared(clock);
        authentication::HostedAuthClientOptions options;
        options.url = authServer.baseUrl();
        options.clientKey = QStringLiteral("public-client-key");
        options.secureStore = std::make_shared<platform::InMemorySecureStore>();
        options.clock = clock;
        options.autoRefreshToken = false;
        repository = std::make_shared<authentication::HostedAuthRepository>(
            std::make_shared<authentication::HostedAuthClient>(options));
        authentication::AuthNotifierOptions notifierOptions;
        notifierOptions.clock = clock;
        notifier = std::make_shared<authentication::AuthNotifier>(repository, notifierOptions);
        backend =
            authentication::createTavroloBackendClient(std::make_shared<http::RequestLogProvider>(),
                                                       repository,
                                                       backendServer.baseUrl(),
                                                       clock);
        registry.put<authentication::AuthNotifier>(notifier);
        registry.put<http::HttpClient>(backend);
        registry.put<platform::UrlLauncher>(launcher);
    }

    ~SignInTest() override
    {
        // A form a test closed may still wait for its deferred deletion; it lets go of its
        // registration in the registry below, which goes with the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        runtime::Clock::setShared(nullptr);
    }

    tavrolo::testing::LogCapture logs;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    tavrolo::testing::FakeHttpServer authServer;
    tavrolo::testing::FakeHttpServer backendServer;
    std::shared_ptr<authentication::HostedAuthRepository> repository;
    std::shared_ptr<authentication::AuthNotifier> notifier;
    std::shared_ptr<http::HttpClient> backend;
    std::shared_ptr<tavrolo::testing::FakeUrlLauncher> launcher =
        std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    /// Last: it lets go of the services before they go.
    runtime::ServiceRegistry registry;
};

} // namespace tavrolo::sign_in::testing
