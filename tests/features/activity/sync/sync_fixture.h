#pragma once

#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "features/integrations/device_service.h"
#include "http/http_client.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::activity_sync::testing {

using tavrolo::testing::awaitTask;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;

/// A temporary application folder with its relational database and sample store, a backend
/// client (every status below 500 an answer, as the application's) on a fake server, all in a
/// registry of the test's own, and a recording logger.
class SyncTest : public ::testing::Test
{
protected:
    SyncTest()
    {
        http::HttpClientOptions options;
        options.baseUrl = m_server.baseUrl();
        options.validateStatus = [](int status) { return status < 500; };
        m_registry.put<http::HttpClient>(std::make_shared<http::HttpClient>(options));
        m_registry.put<database::TavroloDatabase>(m_database);
        awaitTask(m_store->initialize());
        m_registry.put<samplestore::AbstractDuckDbService>(m_store);
    }

    void TearDown() override { awaitTask(m_store->close()); }

    /// The query value of a recorded request.
    static QString queryValue(const RecordedRequest &request, const char *key)
    {
        return QUrlQuery(QUrl(QString::fromUtf8(request.target)))
            .queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    }

    bool logged(logging::LogLevel level, const QString &message) const
    {
        return m_log.messages(level).contains(message);
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    tavrolo::testing::FakeHttpServer m_server;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<samplestore::DuckDBService> m_store =
        std::make_shared<samplestore::DuckDBService>();
    integrations::DeviceService m_devices{m_database};
};

} // namespace tavrolo::activity_sync::testing
