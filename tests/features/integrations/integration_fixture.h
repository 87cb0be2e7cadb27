/*
 * Provides the signed-in user, credentials check and window that the integration tests register in
 * place of real ones. The user is built from a real notifier and backend client talking to a local
 * fake server, so a test exercises the actual loading of the record. The other two are plain fakes
 * with a `fails` switch that makes their coroutines throw.
 */
#pragma once

#include "authentication/auth_notifier.h"
#include "authentication/backend_client.h"
#include "common/navigation_context.h"
#include "features/integrations/integration_services.h"
#include "http/request_log_provider.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "tests/authentication/fake_auth_repository.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace tavrolo::integrations::testing {

/// A signed-in user whose backend record lists the given integration names, through a notifier
/// registered in the registry.
class SignedInUser
{
public:
    // The order matters: the server's answer and the stored session must be in place before
    // `initialize()`, and the notifier is registered only once that has finished. Keep the object
    // alive for the whole test, since it owns the server while the registry shares only the
    // notifier.
    explicit SignedInUser(QStringList integrations)
    {
        QByteArray names;
        // The names polar and oura become "polar","oura" with no comma in front. Nothing is
        // escaped, so a name containing a quote or backslash would break the JSON.
        for (const QString &name : integrations)
            names += (names.isEmpty() ? "\"" : ",\"") + name.toUtf8() + '"';
        const QByteArray record =
            R"({"user":{"id":"u-1","email":"a@b.fi","displayName":"Aino",)"
            R"("createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-06-01T10:00:00.000Z"},)"
            R"("integrations":[)"
            + names + "]}";
        // Any request gets this same record, whatever its path. It is captured by value because
        // the handler outlives the constructor.
        server.setHandler([record](const tavrolo::testing::RecordedRequest &) {
            return tavrolo::testing::ScriptedResponse::json(200, record);
        });
        repository->session = authentication::testing::sessionWithToken(QStringLiteral("token"));
        backend = authentication::createTavroloBackendClient(
            std::make_shared<http::RequestLogProvider>(), repository, server.baseUrl(), nullptr);
        authentication::AuthNotifierOptions options;
        options.backendClient = [client = backend] { return client; };
        notifier = std::make_shared<authentication::AuthNotifier>(repository, options);
        tavrolo::testing::awaitTask(notifier->initialize());
        runtime::ServiceRegistry::instance().put(notifier);
    }

    tavrolo::testing::FakeHttpServer server;
    std::shared_ptr<authentication::testing::FakeAuthRepository> repository =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    std::shared_ptr<http::HttpClient> backend;
    std::shared_ptr<authentication::AuthNotifier> notifier;
};

/// Stored Intervals credentials, or a check that fails.
class FakeIntervalsCredentials final : public IntervalsCredentialsCheck
{
public:
    explicit FakeIntervalsCredentials(bool stored, bool fails = false)
        : stored(stored)
        , fails(fails)
    {}

    QCoro::Task<bool> hasCredentials() override
    {
        // Thrown inside a coroutine, so the exception reaches the caller when it awaits the task,
        // not at the call.
        if (fails)
            throw std::runtime_error("secure storage locked");
        co_return stored;
    }

    bool stored;
    bool fails;
};

/// A shown window that records its snackbars as "error: …", "success: …", "info: …".
class RecordingNavigationContext final : public common::NavigationContext
{
public:
    [[nodiscard]] bool isMounted() const override { return true; }

    [[nodiscard]] double logicalWidth() const override { return 1200; }

    QCoro::Task<void> showErrorSnackbar(QString title, QString message) override
    {
        return record(QStringLiteral("error"), title, message);
    }

    QCoro::Task<void> showSuccessSnackbar(QString title, QString message) override
    {
        return record(QStringLiteral("success"), title, message);
    }

    QCoro::Task<void> showInfoSnackbar(QString title, QString message) override
    {
        return record(QStringLiteral("info"), title, message);
    }

    QStringList shown;
    /// Each snackbar raises instead of showing.
    bool fails = false;

private:
    QCoro::Task<void> record(QString kind, QString title, QString message)
    {
        if (fails)
            throw std::runtime_error("window is gone");
        // An empty title is dropped along with its separator: title "A" and message "b" give
        // "info: A: b", while no title gives "info: b".
        shown << kind + QStringLiteral(": ") + (title.isEmpty() ? message : title + ": " + message);
        co_return;
    }
};

} // namespace tavrolo::integrations::testing
