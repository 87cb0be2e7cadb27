#include "data/database/tavrolo_database.h"

#include "config/app_directory.h"
#include "config/tavrolo_config.h"
#include "data/database/database_errors.h"
#include "data/database/internal/connection_pool.h"
#include "data/database/internal/database_file.h"
#include "data/database/internal/sqlite_connection.h"
#include "data/database/schema_entities.h"
#include "data/database/schema_history.h"
#include "data/database/schema_upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include <sqlite3.h>

#include <array>

namespace tavrolo::database {

namespace {
constexpr std::array connectionPragmas{
    "PRAGMA journal_mode = WAL",
    "PRAGMA synchronous = NORMAL",
    "PRAGMA mmap_size = 268435456",
    "PRAGMA temp_store = MEMORY",
    "PRAGMA cache_size = -10000",
    "PRAGMA foreign_keys = ON",
    // A sync writes the same index pages again for every session; copying the log into the
    // file every 16 MB rather than every 4 MB copies each of them once for four times the
    // sessions (an eighth of the writer's time went to checkpoints).
    "PRAGMA wal_autocheckpoint = 4000",
};

int storedVersion(Session &session)
{
    const ResultRows rows = session.select(QStringLiteral("PRAGMA user_version"));
    return rows.empty() ? 0
                        : static_cast<int>(std::get<std::int64_t>(rows.front().values().front()));
}

void createCurrentSchema(Session &session)
{
    for (const SchemaEntity &entity : currentSchemaEntities())
        session.executeScript(entity.createStatement);
}

// A new file gets the zone-revision indexes, which no table declaration carries.
void afterOpening(Session &session, std::optional<int> earlierVersion)
{
    if (!earlierVersion)
        createZoneRevisionIndexes(session);
}

// After a commit: watchers hear of the changed tables on the GUI thread, then the caller gets
// its result, so a caller that resumes can rely on the notification having been sent.
void deliver(const QPointer<TavroloDatabase> &database,
             const TableUpdates &updates,
             const std::function<void()> &succeed)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (updates.isEmpty() || !application) {
        succeed();
        return;
    }
    QMetaObject::invokeMethod(
        application,
        [database, updates, succeed] {
            if (database)
                database->notifyUpdates(updates);
            succeed();
        },
        Qt::QueuedConnection);
}

} // namespace

TavroloDatabase::TavroloDatabase(DatabaseOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_migration(defaultMigration())
{
    const MigrationStrategy &given = m_options.migration;
    if (given.onCreate)
        m_migration.onCreate = given.onCreate;
    if (given.onUpgrade)
        m_migration.onUpgrade = given.onUpgrade;
    if (given.beforeOpen)
        m_migration.beforeOpen = given.beforeOpen;
}

TavroloDatabase::~TavroloDatabase()
{
    close();
}

QString TavroloDatabase::databaseFileName()
{
    return config::namespacedStorageName(QStringLiteral("tavrolo.sqlite"));
}

QString TavroloDatabase::databaseFilePath()
{
    return QDir(config::tavroloAppDirectory()).filePath(databaseFileName());
}

void TavroloDatabase::applyConnectionPragmas(sqlite3 *handle)
{
    for (const char *pragma : connectionPragmas) {
        char *message = nullptr;
        const int code = sqlite3_exec(handle, pragma, nullptr, nullptr, &message);
        if (code == SQLITE_OK)
            continue;
        const QString error = QString::fromUtf8(message ? message : sqlite3_errstr(code));
        sqlite3_free(message);
        throw DatabaseException(QStringLiteral("SqliteException(%1): %2").arg(code).arg(error),
                                code);
    }
}

MigrationStrategy TavroloDatabase::defaultMigration()
{
    static_assert(schemaVersion == schema_history::newestSnapshotVersion,
                  "a new schema version needs its snapshot and upgrade step");
    return {createCurrentSchema, runMigrationSteps, afterOpening};
}

namespace {
void setStoredVersion(Session &session, int version)
{
    session.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// A new file is created in one transaction, so a creation cut short leaves version 0 and
// nothing else behind. Upgrades run their own transactions, one per step. A file at the
// current version is not written to.
void setUpSchema(const MigrationStrategy &migration, Session &session)
{
    const int version = storedVersion(session);
    constexpr int schemaVersion = TavroloDatabase::schemaVersion;
    if (version == schemaVersion) {
        migration.beforeOpen(session, version);
        return;
    }
    if (version != 0) {
        migration.onUpgrade(session, version, schemaVersion);
        migration.beforeOpen(session, version);
        if (storedVersion(session) != schemaVersion)
            setStoredVersion(session, schemaVersion);
        return;
    }
    session.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        migration.onCreate(session);
        migration.beforeOpen(session, std::nullopt);
        setStoredVersion(session, schemaVersion);
        session.executeScript(QStringLiteral("COMMIT"));
    } catch (...) {
        rollbackQuietly(session);
        throw;
    }
}
} // namespace

void TavroloDatabase::ensureOpen()
{
    if (m_closed) {
        throw DatabaseStateError(QStringLiteral("Can't re-open a database after closing it. Please "
                                                "create a new database connection and open that "
                                                "instead."));
    }
    if (m_openError)
        std::rethrow_exception(m_openError);
    if (m_pool)
        return;
    // SQLite would take an empty file for a new database and write a schema into it; a file
    // that exists has held data, so it is left for the user to recover.
    const QFileInfo existing(databaseFilePath());
    if (existing.exists() && existing.size() == 0) {
        m_openError = std::make_exception_ptr(DatabaseUnavailableError(
            QStringLiteral("the database file is empty"), existing.absoluteFilePath()));
        std::rethrow_exception(m_openError);
    }
    QString path;
    try {
        path = internal::prepareDatabaseFile(config::tavroloAppDirectory(), databaseFileName());
    } catch (...) {
        m_openError = std::current_exception();
        throw;
    }
    internal::ConnectionSetup setup;
    setup.applySettings =
        [hook = m_options.onConnectionOpened](internal::SqliteConnection &connection) {
            applyConnectionPragmas(connection.handle());
            if (hook)
                hook(connection.handle());
        };
    // The migration strategy is copied: the writer must not reach back into this object.
    setup.setUpSchema = [migration = m_migration](Session &session) {
        setUpSchema(migration, session);
    };
    m_pool = std::make_unique<internal::ConnectionPool>(path, setup);
}

void TavroloDatabase::submit(Route route,
                             std::function<void(Session &)> run,
                             std::function<void()> succeed,
                             std::function<void(const std::exception_ptr &)> fail)
{
    ensureOpen();
    internal::Job job;
    job.fail = std::move(fail);
    if (route == Route::Reader || route == Route::Version) {
        job.run = [run = std::move(run), succeed = std::move(succeed)](Session &session) {
            run(session);
            succeed();
        };
        if (route == Route::Reader)
            m_pool->read(std::move(job));
        else
            m_pool->readVersion(std::move(job));
        return;
    }
    const bool transactional = route == Route::WriterTransaction;
    job.run = [self = QPointer<TavroloDatabase>(this),
               transactional,
               run = std::move(run),
               succeed = std::move(succeed)](Session &session) {
        (void)session.takeUpdates();
        // The transaction's own statements are kept prepared, as every other repeated one.
        if (transactional)
            (void)session.execute(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            run(session);
            if (transactional)
                (void)session.execute(QStringLiteral("COMMIT"));
        } catch (...) {
            if (transactional)
                rollbackQuietly(session);
            (void)session.takeUpdates();
            throw;
        }
        deliver(self, session.takeUpdates(), succeed);
    };
    m_pool->write(std::move(job));
}

QCoro::Task<ResultRows>
TavroloDatabase::customSelect(QString sql, std::vector<SqlValue> args, TableUpdates updates)
{
    const bool returnsFromWrite = sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
    CustomCall<ResultRows> call{std::move(sql), std::move(args), std::move(updates)};
    co_return co_await runOn(returnsFromWrite ? Route::WriterTransaction : Route::Reader,
                             std::move(call));
}

QCoro::Task<int>
TavroloDatabase::customStatement(QString sql, std::vector<SqlValue> args, TableUpdates updates)
{
    CustomCall<int> call{std::move(sql), std::move(args), std::move(updates)};
    co_return co_await runOn(Route::WriterPlain, std::move(call));
}

namespace {
struct TruncatingCheckpoint
{
    bool operator()(Session &session) const
    {
        const ResultRows rows = session.select(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return rows.empty()
               || rows.front().value(QStringLiteral("busy")) == SqlValue{std::int64_t{0}};
    }
};
} // namespace

namespace {
struct DataVersionRead
{
    std::int64_t operator()(Session &session) const
    {
        const ResultRows rows = session.select(QStringLiteral("PRAGMA data_version"));
        const auto *version =
            rows.empty()
                ? nullptr
                : std::get_if<std::int64_t>(&rows.front().value(QStringLiteral("data_version")));
        if (!version)
            throw DatabaseStateError(QStringLiteral("The database gave no data version"));
        return *version;
    }
};
} // namespace

QCoro::Task<std::int64_t> TavroloDatabase::dataVersion()
{
    const DataVersionRead call;
    co_return co_await runOn(Route::Version, call);
}

QCoro::Task<bool> TavroloDatabase::checkpoint()
{
    const TruncatingCheckpoint call;
    co_return co_await runOn(Route::WriterPlain, call);
}

namespace {
// SQLite's own words, without the exception's code prefix.
QString openFailureReason(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        static const QRegularExpression prefix(QStringLiteral("^SqliteException\\(\\d+\\): "));
        return QString::fromUtf8(exception.what()).remove(prefix);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
} // namespace

QCoro::Task<void> TavroloDatabase::openAndCheck()
{
    const QPointer<TavroloDatabase> self(this);
    std::exception_ptr failure;
    try {
        // The readers open after the writer has checked the stored version, so this one query
        // reports the failures of opening, of the header and of the schema table.
        co_await read([](Session &session) {
            (void)session.select(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        });
        co_return;
    } catch (const DatabaseUnavailableError &) {
        throw;
    } catch (const DatabaseStateError &) {
        throw; // closed: not a fault of the file
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        std::rethrow_exception(failure);
    if (!self->m_openError) {
        self->m_openError = std::make_exception_ptr(
            DatabaseUnavailableError(openFailureReason(failure), databaseFilePath()));
    }
    if (self->m_pool)
        self->m_pool->close();
    std::rethrow_exception(self->m_openError);
}

void TavroloDatabase::notifyUpdates(const TableUpdates &updates)
{
    TableUpdates expanded;
    for (const TableUpdate &update : updates)
        addTableUpdate(expanded, update);
    emit tablesUpdated(expanded);
}

void TavroloDatabase::close()
{
    m_closed = true;
    if (m_pool)
        m_pool->close();
}

} // namespace tavrolo::database
