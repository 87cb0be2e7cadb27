#pragma once

// The application's own start-up for benchmarks that stand for one of its roads: the services
// its entry registers first, the stores, the worker pool, every registration of the start-up
// table and the notifiers (the athlete's settings and the sign-in state among them), over the
// application folder in force, with preferences kept in memory. The process-wide registry then
// holds what the running application holds for a user who has not signed in; nothing reaches
// the network.

#include "authentication/backend_client.h"
#include "authentication/demo_auth_repository.h"
#include "bench/support/blocking_wait.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "shell/app_initializer.h"
#include "shell/app_runtime_disposables.h"
#include "ui_kit/kit/notice/notifier.h"

#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavrolo::bench {

class AppComposition final
{
public:
    AppComposition()
    {
        registerEarlyServices();
        shell::StartupSteps steps;
        steps.createPreferences = [] {
            return std::make_shared<platform::InMemoryPreferencesStore>();
        };
        shell::AppInitializer initializer(std::move(steps));
        m_data = blockingWait(initializer.initializeApp());
        if (m_data->usesDefaults)
            throw std::runtime_error("the application's start-up failed; see its log");
    }

    // As the soft restart ends a run: the notifiers, then the stores, then the registry.
    ~AppComposition()
    {
        blockingWait(shell::AppRuntimeDisposables::instance().disposeAll());
        auto &registry = runtime::ServiceRegistry::instance();
        if (const auto samples = registry.tryFind<samplestore::AbstractDuckDbService>())
            blockingWait(samples->close());
        if (const auto database = registry.tryFind<database::TavroloDatabase>())
            database->close();
        registry.deleteAll();
    }

    AppComposition(const AppComposition &) = delete;
    AppComposition &operator=(const AppComposition &) = delete;

    [[nodiscard]] runtime::ServiceRegistry &registry() const
    {
        return runtime::ServiceRegistry::instance();
    }

    [[nodiscard]] database::TavroloDatabase &database() const
    {
        return *registry().find<database::TavroloDatabase>();
    }

private:
    // As the application's entry registers them before the start-up, offline: the sign-in of
    // a local user who has not signed in, and a backend at a closed local port.
    static void registerEarlyServices()
    {
        auto &registry = runtime::ServiceRegistry::instance();
        auto requestLog = std::make_shared<http::RequestLogProvider>();
        registry.put<http::RequestLogProvider>(requestLog, {}, true);
        std::shared_ptr<authentication::AuthRepository> auth =
            std::make_shared<authentication::DemoAuthRepository>();
        registry.put<authentication::AuthRepository>(auth, {}, true);
        registry.put<http::HttpClient>(
            authentication::createTavroloBackendClient(std::move(requestLog),
                                                       std::move(auth),
                                                       QUrl(QStringLiteral("http://127.0.0.1:9")),
                                                       runtime::Clock::shared()),
            {},
            true);
        registry.put<kit::Notifier>(std::make_shared<kit::Notifier>(), {}, true);
    }

    std::optional<shell::AppInitializationData> m_data;
};

} // namespace tavrolo::bench
