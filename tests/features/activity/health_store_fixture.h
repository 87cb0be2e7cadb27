#pragma once

#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::testing {

/// A sample store that counts the jobs it runs, over a real one.
class CountingDuckDb final : public samplestore::AbstractDuckDbService
{
public:
    explicit CountingDuckDb(std::shared_ptr<samplestore::DuckDBService> store)
        : m_store(std::move(store))
    {}

    QCoro::Task<QString> getDatabasePath() override { return m_store->getDatabasePath(); }

    QCoro::Task<void> initialize() override { return m_store->initialize(); }

    [[nodiscard]] bool isInitialized() const override { return m_store->isInitialized(); }

    QCoro::Task<void> close() override { return m_store->close(); }

    [[nodiscard]] int jobs() const { return m_jobs; }

protected:
    QCoro::Task<void> submit(Job job, JobKind kind) override
    {
        ++m_jobs;
        if (kind == JobKind::Transaction)
            return m_store->executeInTransaction(std::move(job));
        return m_store->executeWithConnection(std::move(job));
    }

private:
    std::shared_ptr<samplestore::DuckDBService> m_store;
    int m_jobs = 0;
};

/// A temporary application folder with its relational database, the sample store when asked
/// and a recording logger.
class HealthStoreTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_store)
            awaitTask(m_store->close());
    }

    template<typename Row>
    void store(const Row &row)
    {
        (void)awaitTask(m_database->insert(row));
    }

    void openSampleStore()
    {
        m_store = std::make_shared<samplestore::DuckDBService>();
        awaitTask(m_store->initialize());
        m_counting = std::make_shared<CountingDuckDb>(m_store);
    }

    TempAppFolder m_folder;
    LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<samplestore::DuckDBService> m_store;
    std::shared_ptr<CountingDuckDb> m_counting;
};

} // namespace tavrolo::testing
