#pragma once

#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "features/integrations/integration_services.h"
#include "http/http_client.h"
#include "http/http_interceptor.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace tavrolo::integrations::testing {

/// Signs every request in with the token, as the application's authentication does.
class BearerToken final : public http::HttpInterceptor
{
public:
    explicit BearerToken(QByteArray token)
        : m_token(std::move(token))
    {}

    QCoro::Task<void> onRequest(http::HttpRequest &request) override
    {
        request.headers.set("Authorization", QByteArray("Bearer ") + m_token);
        co_return;
    }

private:
    QByteArray m_token;
};

/// A temporary application folder with its relational database and sample store, a signed-in
/// backend client (every status below 500 an answer, as the application's) on a fake server
/// with the provider's backend preset, and the sync progress, all in a registry of the test's
/// own.
template<typename BackendPreset>
class ProviderSyncTest : public ::testing::Test
{
protected:
    ProviderSyncTest()
    {
        http::HttpClientOptions options;
        options.baseUrl = m_server.baseUrl();
        options.validateStatus = [](int status) { return status < 500; };
        m_client = std::make_shared<http::HttpClient>(options);
        m_client->addInterceptor(std::make_shared<BearerToken>(BackendPreset::defaultToken));
        m_registry.put<http::HttpClient>(m_client);
        m_registry.put<database::TavroloDatabase>(m_database);
        tavrolo::testing::awaitTask(m_store->initialize());
        m_registry.put<samplestore::AbstractDuckDbService>(m_store);
        m_registry.put(m_progress);
    }

    void TearDown() override { tavrolo::testing::awaitTask(m_store->close()); }

    bool logged(logging::LogLevel level, const QString &message) const
    {
        return m_log.messages(level).contains(message);
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    tavrolo::testing::FakeHttpServer m_server;
    BackendPreset m_backend{m_server};
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<http::HttpClient> m_client;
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
};

} // namespace tavrolo::integrations::testing
