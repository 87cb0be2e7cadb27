#pragma once

// Both stores file-backed in a temporary application folder of their own, the sample store
// open: the set-up of benchmarks that read and write through the stores without the rest of
// the application.

#include "bench/support/blocking_wait.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "tests/support/temp_app_folder.h"

#include <memory>

namespace tavrolo::bench {

struct FileStores
{
    // First, so that the stores below open in it and are gone before it.
    testing::TempAppFolder folder;
    std::shared_ptr<database::TavroloDatabase> database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<samplestore::DuckDBService> store =
        std::make_shared<samplestore::DuckDBService>();

    FileStores() { blockingWait(store->initialize()); }

    ~FileStores() { blockingWait(store->close()); }

    FileStores(const FileStores &) = delete;
    FileStores &operator=(const FileStores &) = delete;
};

} // namespace tavrolo::bench
