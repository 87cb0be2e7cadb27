/*
 * Gives tests a real database and, once openSampleStore() has run, a DuckDB store; until then
 * m_store and m_counting are null.
 */
#pragma once

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "support/await_task.h"
#include "support/counting_sample_store.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::testing {

/// A temporary application folder with its relational database, the sample store when asked
/// and a recording logger.
class HealthStoreTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A test that never opened the store has nothing to close. An opened one is closed here,
        // while the folder still exists.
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
        m_counting = std::make_shared<CountingSampleStore>(m_store);
    }

    // Declared first, so it is created before the database and destroyed after every member below.
    TempAppFolder m_folder;
    LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<samplestore::DuckDBService> m_store;
    std::shared_ptr<CountingSampleStore> m_counting;
};

} // namespace tavrolo::testing
