/*
 * Wraps a real sample store and passes the calls through to it, so a test can check how many jobs
 * were asked for while the jobs still do their real work.
 */
#pragma once

#include "data/samplestore/duckdb_service.h"

#include <memory>
#include <utility>

namespace tavrolo::testing {

/// A sample store that counts the jobs it runs, over a real one.
class CountingSampleStore final : public samplestore::AbstractDuckDbService
{
public:
    explicit CountingSampleStore(std::shared_ptr<samplestore::DuckDBService> store)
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
        // Counted at the call, before the job is handed on, so a job that fails in the real store
        // counts too; work given directly to that store does not.
        ++m_jobs;
        if (kind == JobKind::Transaction)
            return m_store->executeInTransaction(std::move(job));
        return m_store->executeWithConnection(std::move(job));
    }

private:
    std::shared_ptr<samplestore::DuckDBService> m_store;
    int m_jobs = 0;
};

} // namespace tavrolo::testing
