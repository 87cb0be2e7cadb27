#pragma once

#include "app_update/app_update_service.h"
#include "authentication/auth_notifier.h"
#include "authentication/fake_auth_repository.h"
#include "config/tavrolo_config.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_error.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "platform/in_memory_secure_store.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "shell/app_initializer.h"
#include "shell/app_runtime_disposables.h"
#include "shell/tavrolo_app.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::shell::testing {

/// A sample store whose opening succeeds, fails or leaves it closed, as the test says.
class FakeSampleStore final : public samplestore::AbstractDuckDbService
{
public:
    enum class Opening { Opens, StaysClosed, Fails };

    explicit FakeSampleStore(Opening opening = Opening::Opens)
        : m_opening(opening)
    {}

    QCoro::Task<QString> getDatabasePath() override { co_return QStringLiteral("fake.duckdb"); }

    QCoro::Task<void> initialize() override
    {
        if (m_opening == Opening::Fails)
            throw samplestore::SampleStoreError("no sample store here");
        m_open = m_opening == Opening::Opens;
        co_return;
    }

    [[nodiscard]] bool isInitialized() const override { return m_open; }

    QCoro::Task<void> close() override
    {
        m_open = false;
        ++closes;
        co_return;
    }

    int closes = 0;

protected:
    QCoro::Task<void> submit(Job, JobKind) override
    {
        throw samplestore::SampleStoreError("fake store runs no jobs");
        co_return;
    }

private:
    Opening m_opening;
    bool m_open = false;
};

/// In-memory preferences of an installation past its first run: the onboarding flag is stored,
/// so the window opens on the home rather than the first-run wizard.
inline std::shared_ptr<platform::PreferencesStore> preferencesPastFirstRun()
{
    auto preferences = std::make_shared<platform::InMemoryPreferencesStore>();
    preferences->setValue(config::namespacedStorageName(QStringLiteral("onboarding_completed")),
                          true);
    return preferences;
}

/// Start-up steps over fakes: in-memory preferences (past the first run unless given), the real
/// database in the temporary application folder, a fake sample store and, unless told
/// otherwise, the real registrations.
inline StartupSteps
fakeSteps(FakeSampleStore::Opening opening = FakeSampleStore::Opening::Opens,
          std::shared_ptr<platform::PreferencesStore> preferences = preferencesPastFirstRun())
{
    StartupSteps steps;
    steps.createPreferences = [preferences] { return preferences; };
    steps.createSampleStore = [opening] { return std::make_shared<FakeSampleStore>(opening); };
    return steps;
}

/// The temporary application folder, the captured log and the services the entry registers
/// before the window exists.
class StartupTest : public ::testing::Test
{
protected:
    StartupTest()
    {
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put<http::RequestLogProvider>(requestLog, {}, true);
        registry.put<authentication::AuthRepository>(authRepository, {}, true);
        registry.put<http::HttpClient>(httpClient, {}, true);
        registry.put<app_update::AppUpdateService>(updateService, {}, true);
        // Secrets in memory: the tests never reach the user's keychain.
        registry.put<platform::SecureStore>(secureStore, {}, true);
        // For the tests that register the dependencies without the start-up.
        registry.put<platform::PreferencesStore>(preferences);
    }

    ~StartupTest() override
    {
        runtime::ServiceRegistry::instance().deleteAll();
        AppRuntimeDisposables::instance().clear();
    }

    /// Runs the event loop until the app has shown its first screen (or 10 s have passed).
    static bool waitUntilStarted(TavroloApp *app)
    {
        if (app->hasStarted())
            return true;
        QEventLoop loop;
        bool started = false;
        QObject::connect(app, &TavroloApp::started, &loop, [&] {
            started = true;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        return started;
    }

    [[nodiscard]] int countOf(const QString &message) const
    {
        return static_cast<int>(log.messages().count(message));
    }

    tavrolo::testing::TempAppFolder folder;
    tavrolo::testing::LogCapture log;
    std::shared_ptr<http::RequestLogProvider> requestLog =
        std::make_shared<http::RequestLogProvider>();
    std::shared_ptr<authentication::testing::FakeAuthRepository> authRepository =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    std::shared_ptr<http::HttpClient> httpClient =
        std::make_shared<http::HttpClient>(http::HttpClientOptions{});
    std::shared_ptr<app_update::AppUpdateService> updateService =
        std::make_shared<app_update::AppUpdateService>(httpClient);
    std::shared_ptr<platform::PreferencesStore> preferences = preferencesPastFirstRun();
    std::shared_ptr<platform::InMemorySecureStore> secureStore =
        std::make_shared<platform::InMemorySecureStore>();
};

} // namespace tavrolo::shell::testing
