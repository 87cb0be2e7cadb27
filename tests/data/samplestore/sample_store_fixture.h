#pragma once

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/staged_rows_file.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrolo::samplestore::testing {

/// Runs a fixed SQL text on the store's connection.
inline void executeOn(DuckDBService &store, const char *sql)
{
    tavrolo::testing::awaitTask(
        store.executeWithConnection([sql](Connection &connection) { connection.execute(sql); }));
}

/// The first column of the first row of a fixed query (no value for NULL or no row).
inline std::optional<std::int64_t> queryIntOn(DuckDBService &store, const char *sql)
{
    return tavrolo::testing::awaitTask(store.executeWithConnection(
        [sql](Connection &connection) { return connection.query(sql).firstInt64(); }));
}

/// The first column of the first row of a fixed query on the staged rows' side file, by a job
/// that leaves them staged.
inline std::optional<std::int64_t> stagedQueryIntOn(DuckDBService &store, const char *sql)
{
    return tavrolo::testing::awaitTask(store.executeWithConnection(
        [sql](Connection &connection) { return connection.stagedRowsFile().queryInt(sql); },
        AbstractDuckDbService::JobScope::OtherThanTrainingSamples));
}

/// Runs a fixed SQL text on the staged rows' side file.
inline void stagedExecuteOn(DuckDBService &store, const char *sql)
{
    tavrolo::testing::awaitTask(store.executeWithConnection(
        [sql](Connection &connection) { connection.stagedRowsFile().execute(sql); },
        AbstractDuckDbService::JobScope::OtherThanTrainingSamples));
}

/// A test that records what is logged while it runs.
class LoggedTest : public ::testing::Test
{
protected:
    /// Messages logged at a level, in order.
    [[nodiscard]] QStringList messages(logging::LogLevel level) const
    {
        return m_log.messages(level);
    }

    [[nodiscard]] QStringList allMessages() const { return m_log.messages(); }

    void clearLog() { m_log.clear(); }

    tavrolo::testing::LogCapture m_log;
};

/// A temporary application folder, a recording logger and a sample store opened in it.
class SampleStoreTest : public LoggedTest
{
protected:
    void TearDown() override
    {
        if (m_service)
            tavrolo::testing::awaitTask(m_service->close());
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

    void execute(const char *sql) { executeOn(*store(), sql); }

    std::optional<std::int64_t> queryInt(const char *sql) { return queryIntOn(*store(), sql); }

    std::optional<std::int64_t> stagedQueryInt(const char *sql)
    {
        return stagedQueryIntOn(*store(), sql);
    }

    void stagedExecute(const char *sql) { stagedExecuteOn(*store(), sql); }

    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<DuckDBService> m_service;
};

/// One store for a whole test suite (opening one costs far more than a test): each test starts
/// with the listed tables emptied and a recording logger.
class SharedSampleStoreTest : public LoggedTest
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new tavrolo::testing::TempAppFolder();
        s_service = new std::shared_ptr<DuckDBService>(std::make_shared<DuckDBService>());
        tavrolo::testing::awaitTask((*s_service)->initialize());
    }

    static void TearDownTestSuite()
    {
        tavrolo::testing::awaitTask((*s_service)->close());
        delete s_service;
        s_service = nullptr;
        delete s_folder;
        s_folder = nullptr;
    }

    void SetUp() override
    {
        execute("DELETE FROM sleep_samples; DELETE FROM sleep_mapping; "
                "DELETE FROM activity_samples; DELETE FROM activity_mapping; "
                "DELETE FROM hr_samples; DELETE FROM met_samples; DELETE FROM step_samples;");
        // The test's log starts after the emptying.
        m_log.clear();
    }

    [[nodiscard]] static std::shared_ptr<DuckDBService> store() { return *s_service; }

    static void execute(const char *sql) { executeOn(*store(), sql); }

    static std::optional<std::int64_t> queryInt(const char *sql)
    {
        return queryIntOn(*store(), sql);
    }

    static std::optional<std::int64_t> queryInt(const std::string &sql)
    {
        return queryInt(sql.c_str());
    }

    static std::optional<std::int64_t> stagedQueryInt(const char *sql)
    {
        return stagedQueryIntOn(*store(), sql);
    }

    static void stagedExecute(const char *sql) { stagedExecuteOn(*store(), sql); }

private:
    static inline tavrolo::testing::TempAppFolder *s_folder = nullptr;
    static inline std::shared_ptr<DuckDBService> *s_service = nullptr;
};

} // namespace tavrolo::samplestore::testing
