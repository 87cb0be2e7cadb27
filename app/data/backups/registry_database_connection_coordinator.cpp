/*
 * Shuts the application's databases before a restore swaps their files and opens them again
 * afterwards. closeRegisteredDatabases takes the open services out of the registry and records in
 * the returned state which ones it found; the caller hands that state back to
 * reinitializeAfterRestore once the new files are in place, or to recoverAfterFailure once the
 * failed restore has been rolled back. The relational database is mandatory: a failed checkpoint,
 * or a restored file that does not answer, throws RestoreError. Errors while closing or reopening
 * the sample store are logged and do not stop the restore.
 */
#include "data/backups/registry_database_connection_coordinator.h"

#include "data/backups/backup_files.h"
#include "data/backups/file_verification_utils.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::backups {

namespace {

using database::TavroloDatabase;
using samplestore::AbstractDuckDbService;
using samplestore::DuckDBService;

/// Moves every committed page into the file; a checkpoint that could not finish (busy) or
/// failed stops the restore before anything is closed.
QCoro::Task<void> checkpoint(std::shared_ptr<TavroloDatabase> database)
{
    try {
        // A false result is thrown inside the try on purpose of one message form: the handler
        // below catches it too, so a busy log ends as "SQLite WAL checkpoint failed: the
        // write-ahead log is in use".
        if (!co_await database->checkpoint()) {
            throw RestoreError(QStringLiteral("the write-ahead log is in use"));
        }
    } catch (...) {
        const QString error = runtime::errorMessage();
        logging::getLogger().warning(QStringLiteral("SQLite WAL checkpoint failed"), error);
        throw RestoreError(QStringLiteral("SQLite WAL checkpoint failed: ") + error);
    }
    logging::getLogger().info(QStringLiteral("SQLite WAL checkpoint completed"));
}

// Asks a constant query that names no table, so it passes whatever the schema holds. An exception
// from the query itself goes through unchanged; an empty result becomes a RestoreError.
QCoro::Task<void> answerTest(std::shared_ptr<TavroloDatabase> database)
{
    const QString sql = QStringLiteral("SELECT 1 as test");
    const std::vector<database::SqlValue> args;
    const database::TableUpdates updates;
    const database::ResultRows rows = co_await database->customSelect(sql, args, updates);
    if (rows.empty()) {
        throw RestoreError(QStringLiteral("SQLite validation query failed"));
    }
}

std::function<QCoro::Task<void>()> answerCheck(std::shared_ptr<TavroloDatabase> database)
{
    // The lambda holds its own shared pointer, so the database lives as long as the check does. It
    // is no coroutine itself: it returns the task of answerTest, whose by-value parameter keeps
    // the database alive while the query is pending.
    return [database] { return answerTest(database); };
}

/// The relational database opened over the restored file (schema set-up included) once it has
/// answered a query. Throws RestoreError with the cause when it does not.
QCoro::Task<std::shared_ptr<TavroloDatabase>> openAnswering()
{
    auto database = std::make_shared<TavroloDatabase>();
    const auto check = answerCheck(database);
    const QString label = QStringLiteral("SQLite");
    if (!co_await FileVerificationUtils::waitForDatabaseReady(check, label)) {
        QString message = QStringLiteral("SQLite database failed to become ready after timeout");
        try {
            // The wait reports only true or false, so the query is run once more to learn the
            // cause. Should it succeed this time, the open still counts as failed and the message
            // carries no cause.
            co_await answerTest(database);
        } catch (...) {
            message += QStringLiteral(": ") + runtime::errorMessage();
        }
        // Closed before the throw, because the caller's rollback goes on to put the previous files
        // back under the same path.
        database->close();
        throw RestoreError(message);
    }
    logging::getLogger().info(QStringLiteral("SQLite database connection test successful"));
    co_return database;
}

/// Where nothing is to be reopened (launch, or the caller restarts), the restored file is still
/// opened and asked once, so the previous files are never given up for one that cannot open.
QCoro::Task<void> checkRestoredDatabase()
{
    try {
        const auto database = co_await openAnswering();
        database->close();
    } catch (...) {
        const QString error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Restored SQLite database did not open"), error);
        throw RestoreError(QStringLiteral("Restored SQLite database did not open: ") + error);
    }
}

} // namespace

RegistryDatabaseConnectionCoordinator::RegistryDatabaseConnectionCoordinator(
    runtime::ServiceRegistry &registry)
    : m_registry(registry)
{}

// Closes the relational database first, then the sample store. A service that is not registered is
// skipped and its flag in the state stays false, so that later steps do not open what was not open
// before.
QCoro::Task<DatabaseConnectionRestoreState>
RegistryDatabaseConnectionCoordinator::closeRegisteredDatabases(
    std::optional<QString> sampleStoreFile, QString relationalFile)
{
    DatabaseConnectionRestoreState state;
    if (m_registry.isRegistered<TavroloDatabase>()) {
        const auto database = m_registry.find<TavroloDatabase>();
        // A throw here leaves the database open and registered and the sample store untouched.
        co_await checkpoint(database);
        database->close();
        logging::getLogger().info(QStringLiteral("SQLite database connection closed"));
        (void)co_await FileVerificationUtils::waitForFileHandleRelease(relationalFile);
        // recoverAfterFailure reopens only what is no longer registered, so a closed database must
        // not stay in the registry.
        m_registry.remove<TavroloDatabase>();
        state.sqliteWasOpen = true;
    }
    if (m_registry.isRegistered<AbstractDuckDbService>()) {
        const auto store = m_registry.find<AbstractDuckDbService>();
        // A close that fails is only logged, and the store is taken out of the registry all the
        // same; its flag is set further down in either case.
        try {
            co_await store->close();
            logging::getLogger().info(QStringLiteral("DuckDB connection closed"));
        } catch (...) {
            logging::getLogger().warning(QStringLiteral("Error closing DuckDB connection"),
                                         runtime::errorMessage());
        }
        m_registry.remove<AbstractDuckDbService>();
        try {
            // No path is given when the restore leaves the sample store as it is, or during a
            // rollback. A service that is never initialized is then asked for the path.
            QString file = sampleStoreFile.value_or(QString());
            if (file.isEmpty()) {
                DuckDBService unopened;
                file = co_await unopened.getDatabasePath();
            }
            (void)co_await FileVerificationUtils::waitForFileHandleRelease(file);
        } catch (...) {
            logging::getLogger().warning(
                QStringLiteral("Could not verify DuckDB file handle release (non-critical)"),
                runtime::errorMessage());
        }
        state.duckDbWasOpen = true;
    }
    co_return state;
}

// The relational part either ends with a database that has answered a query or throws. With
// reinitialize false, or with no database open before, the restored file is opened for a check and
// closed again.
QCoro::Task<void> RegistryDatabaseConnectionCoordinator::reinitializeAfterRestore(
    bool sampleStoreReplaced, bool reinitialize, DatabaseConnectionRestoreState state)
{
    auto &log = logging::getLogger();
    if (state.sqliteWasOpen && reinitialize) {
        log.info(QStringLiteral("Reinitializing SQLite database connection..."));
        try {
            auto database = co_await openAnswering();
            // Registered only after it has answered, so a failed open leaves nothing in the
            // registry.
            m_registry.put<TavroloDatabase>(database);
            logging::getLogger().info(QStringLiteral("SQLite database reinitialized successfully"));
        } catch (...) {
            const QString error = runtime::errorMessage();
            logging::getLogger().error(QStringLiteral("Failed to reinitialize SQLite database"),
                                       error);
            // The use case answers this exception by rolling the files back.
            throw RestoreError(QStringLiteral("Failed to reinitialize SQLite database: ") + error);
        }
    } else {
        log.info(reinitialize
                     ? QStringLiteral(
                         "Skipping SQLite reinitialization (early restore before DB was opened)")
                     : QStringLiteral("Skipping SQLite reinitialization (caller will rebuild via "
                                      "soft restart)"));
        co_await checkRestoredDatabase();
    }
    // The sample store this restore closed is reopened even when its file stayed as it was
    // (already applied, or its move failed and the previous file went back): otherwise the
    // application would run on without it until the next start.
    const bool reopenUnchanged = state.duckDbWasOpen && reinitialize;
    // With an unchanged file, a store that was open and reinitialize true, the code goes on and
    // reopens it. If the store was not open, or the caller restarts, an unchanged file ends the
    // call here.
    if (!sampleStoreReplaced && !reopenUnchanged) {
        co_return;
    }
    if (state.duckDbWasOpen && reinitialize) {
        logging::getLogger().info(QStringLiteral("Reinitializing DuckDB..."));
        // A sample store that does not open is logged and stays unregistered; the restore still
        // counts as done.
        try {
            auto store = std::make_shared<DuckDBService>();
            co_await store->initialize();
            m_registry.put<AbstractDuckDbService>(store);
            logging::getLogger().info(QStringLiteral("DuckDB reinitialized successfully"));
        } catch (...) {
            logging::getLogger().warning(
                QStringLiteral("Failed to reinitialize DuckDB after restore"),
                runtime::errorMessage());
        }
    } else if (!reinitialize) {
        logging::getLogger().info(QStringLiteral(
            "Skipping DuckDB reinitialization (caller will rebuild via soft restart)"));
    } else {
        // Reached only when the sample store file was replaced while no store had been open.
        logging::getLogger().info(QStringLiteral(
            "Skipping DuckDB reinitialization (early restore before DB was opened)"));
    }
}

// Reopens what the state says was open and the registry no longer holds. Each database has its own
// try block, so a failure of the first is logged and the second is still attempted.
QCoro::Task<void>
RegistryDatabaseConnectionCoordinator::recoverAfterFailure(DatabaseConnectionRestoreState state)
{
    if (state.sqliteWasOpen && !m_registry.isRegistered<TavroloDatabase>()) {
        try {
            auto database = std::make_shared<TavroloDatabase>();
            // Asked once, without the wait that openAnswering uses, and registered only after an
            // answer.
            co_await answerTest(database);
            m_registry.put<TavroloDatabase>(database);
            logging::getLogger().info(
                QStringLiteral("SQLite database connection recovered after restore failure"));
        } catch (...) {
            logging::getLogger().error(
                QStringLiteral("Failed to recover SQLite database connection"),
                runtime::errorMessage());
        }
    }
    if (state.duckDbWasOpen && !m_registry.isRegistered<AbstractDuckDbService>()) {
        try {
            auto store = std::make_shared<DuckDBService>();
            co_await store->initialize();
            m_registry.put<AbstractDuckDbService>(store);
            logging::getLogger().info(
                QStringLiteral("DuckDB connection recovered after restore failure"));
        } catch (...) {
            logging::getLogger().error(QStringLiteral("Failed to recover DuckDB connection"),
                                       runtime::errorMessage());
        }
    }
}

} // namespace tavrolo::backups
