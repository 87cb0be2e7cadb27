#include "data/samplestore/duckdb_service.h"

#include "config/app_directory.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/job_log.h"
#include "data/samplestore/migrations.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/staged_rows_file.h"
#include "data/samplestore/training/staged_training_samples.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <functional>

namespace tavrolo::samplestore {

namespace {

/// Renames a damaged file and the log and shared-memory files beside it to
/// "<name>.damaged-<yyyyMMdd-HHmmss>" (a number added when that is taken) and gives the new path
/// of the file. Throws SampleStoreError when a rename fails: nothing is deleted to make room.
QString setAsideDamagedFile(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString suffix = QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(path + suffix); ++n) {
        suffix = QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    }
    for (const char *companion : {"", "-wal", "-shm"}) {
        const QString from = path + QString::fromLatin1(companion);
        if (!QFileInfo::exists(from)) {
            continue;
        }
        const QString to = path + suffix + QString::fromLatin1(companion);
        if (!QFile::rename(from, to)) {
            throw SampleStoreError(QStringLiteral("Cannot set the damaged file %1 aside as %2")
                                       .arg(from, to)
                                       .toStdString());
        }
    }
    return path + suffix;
}

QString describe(const std::exception_ptr &error)
{
    return runtime::describeError(error).message;
}

// A save that staged enough rows has them merged after its commit. The save itself stands: a
// failed merge leaves its rows staged for the next job that needs them.
void mergeIfRequested(Connection &connection, JobLog &log)
{
    // A bulk written straight into the table may have replaced stored rows: the checkpoint frees
    // the row groups they emptied, so that later writes reuse their space.
    if (connection.takeCheckpointRequest()) {
        try {
            connection.execute("CHECKPOINT");
        } catch (...) {
            log.warning(QStringLiteral("DuckDB checkpoint failed"),
                        describe(std::current_exception()));
        }
    }
    if (!connection.takeStagedMergeRequest()) {
        return;
    }
    try {
        mergeStagedTrainingSamples(connection, true);
    } catch (...) {
        log.error(QStringLiteral("Failed to merge saved training samples into their table"),
                  describe(std::current_exception()));
    }
}

} // namespace

struct DuckDBService::Handles
{
    std::unique_ptr<Database> database;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<StagedRowsFile> stagedRows;
    bool connectionValid = false;
};

DuckDBService::DuckDBService()
    : m_handles(std::make_unique<Handles>())
    , m_executor(std::make_unique<QThreadPool>())
{
    // One long-lived thread: the connection's statements run one at a time, in order.
    m_executor->setMaxThreadCount(1);
    m_executor->setExpiryTimeout(-1);
}

DuckDBService::~DuckDBService()
{
    m_executor->waitForDone();
    closeHandles();
}

QCoro::Task<QString> DuckDBService::getDatabasePath()
{
    const QString path = config::sampleStoreFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        const QString error = QStringLiteral("Cannot create folder ") + folder;
        logging::getLogger().error(QStringLiteral("Failed to create database directory"), error);
        throw SampleStoreError(error.toStdString());
    }
    co_return path;
}

bool DuckDBService::isInitialized() const
{
    return m_initialized.load();
}

QFuture<std::exception_ptr> DuckDBService::startOnExecutor(std::function<void(JobLog &)> fn,
                                                           std::shared_ptr<JobLog> log)
{
    return QtConcurrent::run(m_executor.get(), [fn = std::move(fn), log = std::move(log)]() {
        try {
            fn(*log);
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    });
}

QCoro::Task<void> DuckDBService::runOnExecutor(std::function<void(JobLog &)> fn)
{
    auto log = std::make_shared<JobLog>();
    const std::exception_ptr error = co_await startOnExecutor(std::move(fn), log);
    log->replay();
    if (error) {
        std::rethrow_exception(error);
    }
}

QCoro::Task<void> DuckDBService::initialize()
{
    QString path;
    try {
        path = co_await getDatabasePath();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to initialize DuckDB"),
                                   describe(std::current_exception()));
        throw;
    }
    co_await runOnExecutor(std::bind_front(&DuckDBService::openOnExecutor, this, path));
}

void DuckDBService::openOnExecutor(const QString &path, JobLog &log)
{
    Handles &handles = *m_handles;
    if (handles.database && handles.connection && handles.connectionValid) {
        return;
    }
    try {
        if (!handles.database) {
            handles.database = std::make_unique<Database>(path);
        }
        Connection &connection = ensureConnection(log);
        try {
            connection.execute("PRAGMA force_compression='Auto';");
            // At the default 16 MB the log of a few dozen saved sessions already forces a
            // checkpoint, which rewrites the table's open row group each time: imports ran at
            // half the speed or less and left the file larger.
            connection.execute("SET checkpoint_threshold = '256MB'");
            // DuckDB sizes its pool by the machine's cores. A process held to fewer (taskset,
            // a container) then runs more workers than it has cores, and the thread waiting
            // for a statement spins against them.
            const int cores = std::max(1, QThread::idealThreadCount());
            connection.execute(("SET threads = " + std::to_string(cores)).c_str());
            // The store's allocator keeps the memory a statement frees for a second before it
            // gives it back, so that a run of large writes (an import of years of samples)
            // holds the transient memory of all of them at once. Freeing a statement's
            // transaction-local data now hands it back straight away.
            connection.execute("SET allocator_bulk_deallocation_flush_threshold = '1MB'");
        } catch (...) {
            log.warning(QStringLiteral("Failed to configure DuckDB settings"),
                        describe(std::current_exception()));
        }
        runMigrations(connection, log);
        openStagedRows(path, connection, log);
        log.info(QStringLiteral("DuckDB migrations OK at: ") + path);
    } catch (...) {
        log.error(QStringLiteral("Failed to initialize DuckDB"),
                  describe(std::current_exception()));
        // Leave nothing open, so that a later attempt can open the file again.
        closeHandles();
        throw;
    }
}

void DuckDBService::openStagedRows(const QString &path, Connection &connection, JobLog &log)
{
    Handles &handles = *m_handles;
    const std::int64_t mergedUpTo =
        connection.query("SELECT max(merged_up_to) FROM training_staging_mark")
            .firstInt64()
            .value_or(0);
    const std::int64_t firstFreeStoreId =
        connection.query("SELECT coalesce(max(duckdb_session_id), 0) + 1 FROM session_mapping")
            .firstInt64()
            .value_or(1);
    const QString side = StagedRowsFile::pathBeside(path);
    {
        const QMutexLocker locker(&m_setAsideMutex);
        m_setAsideStagedRows.reset();
    }
    // Rows a killed process merged without deleting them go now; none is merged twice.
    const auto open = [&handles, side, mergedUpTo, firstFreeStoreId] {
        if (!handles.stagedRows) {
            handles.stagedRows = std::make_unique<StagedRowsFile>(side);
            handles.stagedRows->checkPages();
        }
        handles.stagedRows->reconcile(mergedUpTo, firstFreeStoreId);
    };
    try {
        open();
    } catch (const StagedRowsFileDamaged &damage) {
        // Staged rows that cannot be read would keep every stored sample out of reach: the file
        // goes aside, kept for a look, and the store opens with an empty one. The sessions whose
        // rows it held are found without samples by the start-up's check of the noted saves.
        handles.stagedRows.reset();
        const QString setAside = setAsideDamagedFile(side);
        log.error(QStringLiteral("The staged training samples file could not be read; it was "
                                 "set aside as ")
                      + setAside,
                  QString::fromUtf8(damage.what()));
        open();
        const QMutexLocker locker(&m_setAsideMutex);
        m_setAsideStagedRows = setAside;
    }
    connection.setStagedRowsFile(handles.stagedRows.get());
    moveStagedRowsToSideFile(connection);
}

std::optional<QString> DuckDBService::setAsideStagedRowsFile() const
{
    const QMutexLocker locker(&m_setAsideMutex);
    return m_setAsideStagedRows;
}

Connection &DuckDBService::ensureConnection(JobLog &log)
{
    Handles &handles = *m_handles;
    if (!handles.database) {
        log.error(QStringLiteral("Cannot establish connection - database not initialized"));
        throw SampleStoreStateError("Database not initialized");
    }
    if (handles.connection && handles.connectionValid) {
        return *handles.connection;
    }
    handles.connection.reset();
    try {
        handles.connection = std::make_unique<Connection>(*handles.database);
        handles.connection->setStagedRowsFile(handles.stagedRows.get());
    } catch (...) {
        log.error(QStringLiteral("Failed to create DuckDB connection"),
                  describe(std::current_exception()));
        handles.connectionValid = false;
        m_initialized = false;
        throw;
    }
    handles.connectionValid = true;
    m_initialized = true;
    return *handles.connection;
}

QCoro::Task<void> DuckDBService::submit(Job job, JobKind kind)
{
    return submitScoped(std::move(job), kind, JobScope::AnyTable);
}

QCoro::Task<void> DuckDBService::submitScoped(Job job, JobKind kind, JobScope scope)
{
    co_await runOnExecutor(
        std::bind_front(&DuckDBService::runJobOnExecutor, this, std::move(job), kind, scope));
}

void DuckDBService::runJobOnExecutor(const Job &job, JobKind kind, JobScope scope, JobLog &log)
{
    Connection *connection = nullptr;
    try {
        connection = &ensureConnection(log);
    } catch (...) {
        if (kind == JobKind::Transaction) {
            log.error(QStringLiteral("DuckDB getConnection failed"),
                      describe(std::current_exception()));
        }
        throw;
    }
    connection->setLog(&log);
    const auto detachLog = [connection]() { connection->setLog(nullptr); };
    if (scope == JobScope::AnyTable) {
        try {
            mergeStagedTrainingSamples(*connection);
        } catch (...) {
            detachLog();
            log.error(QStringLiteral("Failed to merge saved training samples into their table"),
                      describe(std::current_exception()));
            throw;
        }
    }
    if (kind == JobKind::Plain) {
        try {
            job(*connection);
        } catch (...) {
            detachLog();
            log.error(QStringLiteral("DuckDB operation failed"),
                      describe(std::current_exception()));
            throw;
        }
        detachLog();
        return;
    }
    // The training samples writer stages rows in the side file and opens a DuckDB transaction
    // only when it writes the tables: an empty one still costs half a millisecond a save.
    const bool ownTransactions = scope == JobScope::TrainingSamplesStaging;
    try {
        if (!ownTransactions) {
            connection->execute("BEGIN TRANSACTION");
        }
        job(*connection);
        if (!ownTransactions) {
            connection->execute("COMMIT");
        }
    } catch (...) {
        connection->takeStagedMergeRequest();
        connection->takeCheckpointRequest();
        const std::exception_ptr error = std::current_exception();
        detachLog();
        if (!ownTransactions) {
            try {
                connection->rollback();
            } catch (...) {
                // The first error is reported; a failed rollback adds nothing to it.
            }
        }
        log.error(QStringLiteral("DuckDB transaction failed"), describe(error));
        std::rethrow_exception(error);
    }
    mergeIfRequested(*connection, log);
    detachLog();
}

QCoro::Task<void> DuckDBService::close()
{
    co_await runOnExecutor(std::bind_front(&DuckDBService::closeOnExecutor, this));
}

void DuckDBService::closeOnExecutor(JobLog &log)
{
    Handles &handles = *m_handles;
    if (handles.connection && handles.connectionValid) {
        // The merge's own warnings (a side file that keeps merged rows) go to this job's log.
        handles.connection->setLog(&log);
        try {
            mergeStagedTrainingSamples(*handles.connection);
        } catch (...) {
            // The rows stay staged in the file and are merged after the next opening.
            log.error(QStringLiteral("Failed to merge saved training samples into their table"),
                      describe(std::current_exception()));
        }
        // The log is written into the file, so that the next opening has none to replay (at a
        // few dozen megabytes, most of its time). A failed checkpoint keeps the log, replayed
        // then as after a kill.
        try {
            handles.connection->execute("CHECKPOINT");
        } catch (...) {
            log.warning(QStringLiteral("DuckDB checkpoint before closing failed"),
                        describe(std::current_exception()));
        }
        handles.connection->setLog(nullptr);
    }
    closeHandles();
}

void DuckDBService::closeHandles()
{
    m_handles->connection.reset();
    m_handles->stagedRows.reset();
    m_handles->database.reset();
    m_handles->connectionValid = false;
    m_initialized = false;
}

} // namespace tavrolo::samplestore
