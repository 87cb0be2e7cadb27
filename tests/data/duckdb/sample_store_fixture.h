#pragma once

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "logging/log_manager.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrolo::samplestore::testing {

/// Keeps every log event of the test.
class RecordingLogOutput final : public logging::LogOutput
{
public:
    void output(const logging::LogEvent &event) override { events.push_back(event); }

    std::vector<logging::LogEvent> events;
};

/// A temporary application folder, a recording logger and a sample store opened in it.
class SampleStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logging::LogManager::instance().useLogger(
            std::make_unique<logging::Logger>(logging::LogLevel::All, m_log));
    }

    void TearDown() override
    {
        if (m_service)
            tavrolo::testing::awaitTask(m_service->close());
        logging::LogManager::instance().reset();
    }

    /// The store of the test folder, initialised on first use.
    std::shared_ptr<DuckDBService> store()
    {
        if (!m_service) {
            m_service = std::make_shared<DuckDBService>();
            tavrolo::testing::awaitTask(m_service->initialize());
        }
        return m_service;
    }

    /// Runs a fixed SQL text on the store's connection.
    void execute(const char *sql)
    {
        tavrolo::testing::awaitTask(store()->executeWithConnection(
            [sql](Connection &connection) { connection.execute(sql); }));
    }

    /// The first column of the first row of a fixed query (no value for NULL or no row).
    std::optional<std::int64_t> queryInt(const char *sql)
    {
        return tavrolo::testing::awaitTask(store()->executeWithConnection(
            [sql](Connection &connection) { return connection.query(sql).firstInt64(); }));
    }

    /// Messages logged at a level, in order.
    [[nodiscard]] QStringList messages(logging::LogLevel level) const
    {
        QStringList result;
        for (const auto &event : m_log->events) {
            if (event.level == level)
                result << event.message;
        }
        return result;
    }

    [[nodiscard]] QStringList allMessages() const
    {
        QStringList result;
        for (const auto &event : m_log->events)
            result << event.message;
        return result;
    }

    void clearLog() { m_log->events.clear(); }

    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<RecordingLogOutput> m_log = std::make_shared<RecordingLogOutput>();
    std::shared_ptr<DuckDBService> m_service;
};

} // namespace tavrolo::samplestore::testing
