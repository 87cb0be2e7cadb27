#pragma once

#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/polar/polar_backend.h"
#include "http/http_client.h"
#include "http/http_interceptor.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/polar_backend_preset.h"
#include "support/temp_app_folder.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tavrolo::polar_integration::testing {

using namespace std::chrono_literals;
using tavrolo::testing::awaitTask;
using tavrolo::testing::PolarBackendPreset;
using tavrolo::testing::ScriptedResponse;

/// Signs every request in, as the application's authentication does.
class PolarBearerToken final : public http::HttpInterceptor
{
public:
    QCoro::Task<void> onRequest(http::HttpRequest &request) override
    {
        request.headers.set("Authorization",
                            QByteArray("Bearer ") + PolarBackendPreset::defaultToken);
        co_return;
    }
};

/// The epoch milliseconds of a local time, as the series keys give them.
inline std::string millisKey(int year, int month, int day, int hour, int minute)
{
    return std::to_string(
        common::DateTime::local(year, month, day, hour, minute).millisecondsSinceEpoch());
}

/// A temporary application folder with its relational database and sample store, a signed-in
/// backend client (every status below 500 an answer, as the application's) on a fake server
/// with the Polar proxy, the sync progress, and a manual clock whose today is 20 March 2024,
/// all in a registry of the test's own.
class PolarSyncTest : public ::testing::Test
{
protected:
    PolarSyncTest()
    {
        http::HttpClientOptions options;
        options.baseUrl = m_server.baseUrl();
        options.validateStatus = [](int status) { return status < 500; };
        m_client = std::make_shared<http::HttpClient>(options);
        m_client->addInterceptor(std::make_shared<PolarBearerToken>());
        m_registry.put<http::HttpClient>(m_client);
        m_registry.put<database::TavroloDatabase>(m_database);
        awaitTask(m_store->initialize());
        m_registry.put<samplestore::AbstractDuckDbService>(m_store);
        m_registry.put(m_progress);
    }

    void TearDown() override { awaitTask(m_store->close()); }

    [[nodiscard]] PolarBackend backend() const { return {m_client, m_clock, {}}; }

    [[nodiscard]] PolarStores stores() const { return PolarStores{m_database, m_store, {}}; }

    [[nodiscard]] static common::DateTime today() { return common::DateTime::local(2024, 3, 20); }

    /// Runs the task to its end, moving the manual clock on by each pause it waits for; the
    /// time moved is added up in `m_paused`.
    template<typename T>
    T drive(QCoro::Task<T> task)
    {
        std::optional<T> result;
        std::exception_ptr error;
        bool done = false;
        auto running = tavrolo::testing::detail::capture(std::move(task), result, error, done);
        spin(done);
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }

    void drive(QCoro::Task<void> task)
    {
        std::exception_ptr error;
        bool done = false;
        auto running = tavrolo::testing::detail::capture(std::move(task), error, done);
        spin(done);
        if (error)
            std::rethrow_exception(error);
    }

    bool logged(logging::LogLevel level, const QString &message) const
    {
        return m_log.messages(level).contains(message);
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    tavrolo::testing::FakeHttpServer m_server;
    PolarBackendPreset m_backend{m_server};
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<http::HttpClient> m_client;
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>(
        common::DateTime::local(2024, 3, 20, 12).toQDateTime());
    std::chrono::milliseconds m_paused{0};
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<samplestore::DuckDBService> m_store =
        std::make_shared<samplestore::DuckDBService>();
    std::shared_ptr<integrations::SyncLoadingController> m_progress =
        std::make_shared<integrations::SyncLoadingController>(
            integrations::SyncLoadingController::Options{
                .preferences = std::make_shared<platform::InMemoryPreferencesStore>(),
                .now = {},
                .registry = &m_registry});

private:
    void spin(const bool &done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        // Wakes the loop, which otherwise sleeps until the task posts an event.
        QTimer ticker;
        ticker.start(5ms);
        while (!done) {
            if (std::chrono::steady_clock::now() > deadline)
                throw tavrolo::testing::TaskTimeout();
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            // Only the steps' pauses run on this clock, each 200 ms.
            if (!done && m_clock->pendingTimers() > 0) {
                m_clock->advance(200ms);
                m_paused += 200ms;
            }
        }
    }
};

} // namespace tavrolo::polar_integration::testing
