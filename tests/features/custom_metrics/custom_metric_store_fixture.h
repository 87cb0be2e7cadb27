#pragma once

#include "core/usecases/storage_sync_policy.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "features/custom_metrics/sqlite_custom_metric_repository.h"
#include "support/temp_database_home.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::custom_metrics {

/// The relational custom metric store of a temporary application folder, and a storage policy
/// that keeps the use cases' writes local.
class SqliteCustomMetricStoreTest : public ::testing::Test
{
protected:
    tavrolo::testing::TempDatabaseHome m_home;
    std::shared_ptr<AbstractCustomMetricRepository> m_store =
        std::make_shared<SqliteCustomMetricRepository>(m_home.database, m_home.folder.path());
    std::shared_ptr<const usecases::StorageSyncPolicy> m_policy =
        std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr);
};

} // namespace tavrolo::custom_metrics
