#pragma once

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/integrations/historical_import.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/running_syncs.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"
#include "tests/features/integrations/restart_during_sync.h"
#include "tests/features/integrations/sync_progress_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::integrations::testing {

/// A zip archive of the given entries (name, content).
inline void writeZip(const QString &zipPath,
                     const std::vector<std::pair<QString, QByteArray>> &entries)
{
    QDir().mkpath(QFileInfo(zipPath).absolutePath());
    int error = 0;
    zip_t *archive = zip_open(zipPath.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, bytes] : entries) {
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, 0), 0);
    }
    // The buffers are read when the archive is written.
    ASSERT_EQ(zip_close(archive), 0);
}

/// The stores an export's history import writes to, the sync progress and a worker pool, in a
/// registry of the test's own; an export folder to fill, and a temporary folder of its own
/// (TMPDIR) for the extractions, optionally under a time zone.
class HistoryImportTest : public ::testing::Test
{
protected:
    explicit HistoryImportTest(const char *timeZone = nullptr)
        : m_zone(timeZone ? std::make_unique<tavrolo::testing::ScopedTimeZone>(timeZone) : nullptr)
    {
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        m_registry.put<database::TavroloDatabase>(m_database);
        tavrolo::testing::awaitTask(m_store->initialize());
        m_registry.put<samplestore::AbstractDuckDbService>(m_store);
        m_registry.put(m_progress);
        m_registry.put(std::make_shared<runtime::WorkerPool>());
    }

    ~HistoryImportTest() override
    {
        tavrolo::testing::awaitTask(m_store->close());
        qunsetenv("TMPDIR");
    }

    /// The extraction folders left in the temporary folder whose names match `pattern`.
    [[nodiscard]] QStringList extractionFoldersMatching(const QString &pattern) const
    {
        return QDir(m_tmp.path()).entryList({pattern}, QDir::Dirs);
    }

    QTemporaryDir m_tmp;
    // Set before anything else is made.
    std::unique_ptr<tavrolo::testing::ScopedTimeZone> m_zone;
    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    QTemporaryDir m_export;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<samplestore::DuckDBService> m_store =
        std::make_shared<samplestore::DuckDBService>();
    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<integrations::SyncLoadingController> m_progress =
        inMemorySyncProgress(m_registry, m_preferences);
    std::vector<std::pair<double, QString>> m_reports;
};

/// What a restart in the middle of an import saw.
struct RestartDuringImport
{
    /// The running syncs' count once the import had started.
    int runningWhileImporting = 0;
    /// Whether the import had ended by the time the restart's wait returned.
    bool importEndedFirst = false;
    bool importFailed = false;
};

namespace detail {

inline QCoro::Task<void> importToItsEnd(std::function<QCoro::Task<ImportCounts>()> startImport,
                                        RestartDuringImport *outcome,
                                        bool *ended)
{
    try {
        auto importing = startImport();
        (void)co_await std::move(importing);
    } catch (...) {
        outcome->importFailed = true;
    }
    *ended = true;
}

} // namespace detail

/// Starts the import under the running syncs, then restarts as the application does: cancels
/// every run and waits for their end.
inline RestartDuringImport
restartDuringImport(const std::shared_ptr<RunningSyncs> &running,
                    std::function<QCoro::Task<ImportCounts>()> startImport)
{
    RestartDuringImport outcome;
    bool ended = false;
    auto importing = detail::importToItsEnd(std::move(startImport), &outcome, &ended);
    outcome.runningWhileImporting = running->runningCount();
    outcome.importEndedFirst = tavrolo::testing::awaitTask(restartSawTheEnd(running, &ended));
    tavrolo::testing::awaitTask(std::move(importing));
    return outcome;
}

} // namespace tavrolo::integrations::testing
