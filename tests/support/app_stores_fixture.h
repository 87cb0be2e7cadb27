#pragma once

// For tests that link the database and the sample store.

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "http/http_client.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::testing {

/// A temporary application folder with its relational database and open sample store, both in
/// a registry of the test's own, and a recording logger. The store closes with the test.
class AppStoresTest : public ::testing::Test
{
protected:
    AppStoresTest()
    {
        m_registry.put<database::TavroloDatabase>(m_database);
        awaitTask(m_store->initialize());
        m_registry.put<samplestore::AbstractDuckDbService>(m_store);
    }

    void TearDown() override { awaitTask(m_store->close()); }

    bool logged(logging::LogLevel level, const QString &message) const
    {
        return m_log.messages(level).contains(message);
    }

    TempAppFolder m_folder;
    LogCapture m_log;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<samplestore::DuckDBService> m_store =
        std::make_shared<samplestore::DuckDBService>();
};

/// A client of the fake server that takes every status below 500 as an answer, as the
/// application's backend client does.
inline std::shared_ptr<http::HttpClient> backendClientOf(const FakeHttpServer &server)
{
    http::HttpClientOptions options;
    options.baseUrl = server.baseUrl();
    options.validateStatus = [](int status) { return status < 500; };
    return std::make_shared<http::HttpClient>(options);
}

} // namespace tavrolo::testing
