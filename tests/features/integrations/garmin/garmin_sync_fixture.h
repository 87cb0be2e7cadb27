#pragma once

#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "features/integrations/garmin/garmin_base_sync.h"
#include "features/integrations/integration_services.h"
#include "http/http_client.h"
#include "http/http_interceptor.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/garmin_backend_preset.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::garmin_integration::testing {

using tavrolo::testing::awaitTask;
using tavrolo::testing::GarminBackendPreset;
using tavrolo::testing::ScriptedResponse;

/// Signs every request in, as the application's authentication does.
class BearerToken final : public http::HttpInterceptor
{
public:
    QCoro::Task<void> onRequest(http::HttpRequest &request) override
    {
        request.headers.set("Authorization",
                            QByteArray("Bearer ") + GarminBackendPreset::defaultToken);
        co_return;
    }
};

/// A temporary application folder with its relational database and sample store, a signed-in
/// backend client (every status below 500 an answer, as the application's) on a fake server
/// with the Garmin files, and the sync progress, all in a registry of the test's own.
class GarminSyncTest : public ::testing::Test
{
protected:
    GarminSyncTest()
    {
        http::HttpClientOptions options;
        options.baseUrl = m_server.baseUrl();
        options.validateStatus = [](int status) { return status < 500; };
        const auto client = std::make_shared<http::HttpClient>(options);
        client->addInterceptor(std::make_shared<BearerToken>());
        m_registry.put<http::HttpClient>(client);
        m_registry.put<database::TavroloDatabase>(m_database);
        awaitTask(m_store->initialize());
        m_registry.put<samplestore::AbstractDuckDbService>(m_store);
        m_registry.put(m_progress);
    }

    void TearDown() override { awaitTask(m_store->close()); }

    bool logged(logging::LogLevel level, const QString &message) const
    {
        return m_log.messages(level).contains(message);
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    tavrolo::testing::FakeHttpServer m_server;
    GarminBackendPreset m_backend{m_server};
    runtime::ServiceRegistry m_registry;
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

} // namespace tavrolo::garmin_integration::testing
