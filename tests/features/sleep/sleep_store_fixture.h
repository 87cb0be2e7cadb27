#pragma once

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "features/activity/health_store_fixture.h"
#include "features/sleep/provider_sleep_rows.h"
#include "features/sleep/sleep_services.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace tavrolo::sleep::testing {

using common::DateTime;
using tavrolo::testing::awaitTask;

/// The health store fixture with the sleep services over it and the cached sleep averages.
class SleepStoreTest : public tavrolo::testing::HealthStoreTest
{
protected:
    /// The services over the database, with the (counting) sample store once opened.
    [[nodiscard]] SleepServices services() const
    {
        return {.database = m_database, .sampleStore = m_counting, .averages = m_averages};
    }

    /// The first column of the first row of a fixed query of the sample store.
    std::optional<std::int64_t> sampleStoreInt(const char *sql)
    {
        return awaitTask(m_store->executeWithConnection([sql](samplestore::Connection &connection) {
            return connection.query(sql).firstInt64();
        }));
    }

    std::shared_ptr<SleepAveragesCache> m_averages = std::make_shared<SleepAveragesCache>();
};

} // namespace tavrolo::sleep::testing
