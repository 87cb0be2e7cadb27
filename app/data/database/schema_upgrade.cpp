/*
 * Moves a stored database through schema versions one step at a time and keeps a copy of the file
 * from before the first. runMigrationSteps checks the range, calls copyAside, then hands each step
 * to runStep, which opens a transaction, lets apply execute the operations against the snapshot of
 * the next version, and stores the new version number before committing. Table rebuilds need extra
 * care around that transaction: foreign keys go off before it, and rows left referring to nothing
 * are removed before it ends.
 */
#include "data/database/schema_upgrade.h"

#include "data/database/database_errors.h"
#include "data/database/schema_snapshot.h"
#include "data/database/schema_sql.h"
#include "data/database/session.h"
#include "data/database/upgrade_steps.h"
#include "logging/log_manager.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace tavrolo::database {

namespace {
using Kind = UpgradeOperationKind;

// Reads the bytes as Latin-1, so names and SQL in the steps must stay ASCII; a UTF-8 character of
// two bytes would turn into two characters.
QString text(const char *value)
{
    return QString::fromLatin1(value);
}

bool pragmaIsOn(Session &session, const QString &pragma)
{
    const ResultRows rows = session.select(QStringLiteral("PRAGMA ") + pragma);
    return !rows.empty() && rows.front().values().front() == SqlValue{std::int64_t{1}};
}

// SQLite ignores "PRAGMA foreign_keys" inside a transaction, so a table rebuild switches
// them off before its transaction and back on afterwards, on every path.
class ForeignKeysOff final
{
public:
    // Remembers whether it really switched, so a connection that had foreign keys off before keeps
    // them off afterwards.
    ForeignKeysOff(Session &session, bool wanted)
        : m_session(session)
        , m_switched(wanted && pragmaIsOn(session, QStringLiteral("foreign_keys")))
    {
        if (m_switched)
            m_session.executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    }

    ~ForeignKeysOff()
    {
        if (!m_switched)
            return;
        // The destructor may run while a failed step's exception unwinds; a second exception
        // leaving it would end the program, so the failure is only logged.
        try {
            m_session.executeScript(QStringLiteral("PRAGMA foreign_keys = ON;"));
        } catch (const DatabaseException &error) {
            logging::getLogger().error(
                QStringLiteral("[TavroloDatabase] Could not switch foreign keys back on: ")
                + QString::fromUtf8(error.what()));
        }
    }

    ForeignKeysOff(const ForeignKeysOff &) = delete;
    ForeignKeysOff &operator=(const ForeignKeysOff &) = delete;

private:
    Session &m_session;
    bool m_switched;
};

// A rebuilt table was copied without the checks. Its rows that refer to missing rows point at
// nothing and would make every later write to the table fail, so they go, counted per table;
// nothing else does. Passes repeat while a removal leaves another row of the table pointing
// at nothing.
void removeRowsReferringToMissingRows(Session &session, const QString &table)
{
    // The check reports a row once per broken reference; DISTINCT names it once, however many of
    // its references are broken.
    const QString check = QStringLiteral(
        "SELECT DISTINCT \"table\" AS owner, rowid FROM pragma_foreign_key_check(?)");
    std::map<QString, int> removed;
    // If row 1 refers to a missing row and row 2 to row 1, the first pass deletes row 1, the
    // second row 2, and the third check comes back empty.
    for (ResultRows violations = session.select(check, {table}); !violations.empty();
         violations = session.select(check, {table})) {
        int removedInPass = 0;
        for (const ResultRow &violation : violations) {
            const QString owner = std::get<QString>(violation.value(QStringLiteral("owner")));
            const int count =
                session.execute(QStringLiteral("DELETE FROM ") + quoteIdentifier(owner)
                                    + QStringLiteral(" WHERE rowid = ?"),
                                {violation.value(QStringLiteral("rowid"))});
            removed[owner] += count;
            removedInPass += count;
        }
        // Rows without a rowid cannot be named: the step fails rather than loop.
        if (removedInPass == 0) {
            throw DatabaseException(
                QStringLiteral("The upgrade would leave %1 rows referring to missing rows")
                    .arg(violations.size()));
        }
    }
    for (const auto &[owner, count] : removed) {
        logging::getLogger().warning(
            QStringLiteral("[TavroloDatabase] Removed %1 rows of %2 that referred to missing rows")
                .arg(count)
                .arg(owner));
    }
}

// One list serves both sides of the copying INSERT, so values are matched by column name and not
// by their position in the old table.
QString quotedColumns(const SnapshotTable &table)
{
    QStringList names;
    for (const SnapshotColumn &column : table.columns())
        names << quoteIdentifier(column.name);
    return names.join(QStringLiteral(", "));
}

// Copies the rows into a table made from the snapshot definition, replaces the old table
// and re-creates its indexes, triggers and views.
void rebuildTable(Session &session, const SnapshotTable &table)
{
    std::vector<QString> kept;
    // Read before the drop, because DROP TABLE also deletes the table's indexes and triggers.
    const ResultRows entries = session.select(
        QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?;"),
        {table.name()});
    for (const ResultRow &entry : entries) {
        const SqlValue type = entry.value(QStringLiteral("type"));
        const SqlValue sql = entry.value(QStringLiteral("sql"));
        const bool dependent = type == SqlValue{QStringLiteral("index")}
                               || type == SqlValue{QStringLiteral("trigger")}
                               || type == SqlValue{QStringLiteral("view")};
        // Indexes that SQLite makes itself for UNIQUE and PRIMARY KEY have NULL here; they return
        // with the new table's constraints.
        if (dependent && std::holds_alternative<QString>(sql))
            kept.push_back(std::get<QString>(sql));
    }
    const QString copyName = QStringLiteral("tmp_for_copy_") + table.name();
    const SnapshotTable copy = table.copiedAs(copyName);
    session.executeScript(copy.createStatement());
    const QString columns = quotedColumns(table);
    // Every column of the snapshot must exist in the old table by now, so a step adds new columns
    // before it rebuilds. Old columns that the snapshot lacks are left behind.
    session.executeScript(QStringLiteral("INSERT INTO ") + copyName + QStringLiteral(" (") + columns
                          + QStringLiteral(") SELECT ") + columns + QStringLiteral(" FROM ")
                          + quoteIdentifier(table.name()) + QStringLiteral(";"));
    // With foreign keys on, dropping would first delete the rows and trigger the ON DELETE actions
    // of referring tables; runStep has switched them off for this.
    session.executeScript(QStringLiteral("DROP TABLE ") + quoteIdentifier(table.name()));
    // The legacy rename leaves references in other tables' schema text alone.
    const bool legacy = pragmaIsOn(session, QStringLiteral("legacy_alter_table"));
    if (!legacy)
        session.executeScript(QStringLiteral("pragma legacy_alter_table = 1;"));
    try {
        session.executeScript(QStringLiteral("ALTER TABLE ") + quoteIdentifier(copyName)
                              + QStringLiteral(" RENAME TO ") + quoteIdentifier(table.name()));
    } catch (...) {
        if (!legacy)
            session.executeScript(QStringLiteral("pragma legacy_alter_table = 0;"));
        throw;
    }
    if (!legacy)
        session.executeScript(QStringLiteral("pragma legacy_alter_table = 0;"));
    // The kept statements name the original table, so they can run only once the copy has taken
    // over that name.
    for (const QString &sql : kept)
        session.executeScript(sql);
}

// A table that does not exist yields no rows either, so the answer is false for it too.
bool tableHasColumn(Session &session, const QString &table, const QString &column)
{
    const ResultRows rows = session.select(
        QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"), {table, column});
    return !rows.empty();
}

// The definition comes from the given snapshot, and a column unknown to it throws
// std::out_of_range. On a table with rows, SQLite refuses a NOT NULL column without a non-null
// default.
void addColumn(Session &session, const SnapshotTable &table, const QString &column)
{
    session.executeScript(QStringLiteral("ALTER TABLE ") + quoteIdentifier(table.name())
                          + QStringLiteral(" ADD COLUMN ") + table.column(column).sql()
                          + QStringLiteral(";"));
}

// Executes one operation inside the transaction of runStep. `target` is the schema after the step,
// so new tables and columns get the shape they had at that version, whatever later versions made
// of them.
void apply(Session &session, const SchemaSnapshot &target, const UpgradeOperation &operation)
{
    const QString table = operation.table ? text(operation.table) : QString();
    switch (operation.kind) {
    case Kind::AddColumns:
        for (const char *name : operation.names)
            addColumn(session, target.table(table), text(name));
        return;
    // ADD COLUMN has no IF NOT EXISTS form and fails on a duplicate, hence the look-up for each
    // name.
    case Kind::AddColumnIfMissing:
        for (const char *name : operation.names) {
            if (!tableHasColumn(session, table, text(name)))
                addColumn(session, target.table(table), text(name));
        }
        return;
    // SQLite drops one column per statement and refuses one that is still indexed or part of a
    // key, so such an index has to go earlier in the step.
    case Kind::DropColumns:
        for (const char *name : operation.names) {
            session.executeScript(
                QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, text(name)));
        }
        return;
    // The statement says IF NOT EXISTS, so a table already there keeps its present columns and
    // rows.
    case Kind::CreateTables:
        for (const char *name : operation.names)
            session.executeScript(target.table(text(name)).createStatement());
        return;
    case Kind::DropTableIfExists:
        session.executeScript(QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(table)
                              + QStringLiteral(";"));
        return;
    // Snapshots list indexes from version 40 on; for an earlier target this loop runs nothing.
    case Kind::CreateSnapshotIndexes:
        for (const SnapshotEntity &entity : target.entities()) {
            if (entity.isIndex)
                session.executeScript(entity.createStatement);
        }
        return;
    case Kind::RebuildTable:
        rebuildTable(session, target.table(table));
        return;
    case Kind::Statement:
        session.executeScript(text(operation.sql));
        return;
    }
}

void runStep(Session &session, const UpgradeStep &step)
{
    // A step from 39 works towards snapshot 40. A target without a snapshot throws here, before
    // any transaction is open.
    const int to = step.from + 1;
    const SchemaSnapshot target(to);
    const bool rebuilds =
        std::any_of(step.operations.begin(), step.operations.end(), [](const auto &operation) {
            return operation.kind == Kind::RebuildTable;
        });
    const ForeignKeysOff foreignKeysOff(session, rebuilds);
    // IMMEDIATE takes the write lock at once, so a database locked by another writer fails here
    // and not halfway through the operations.
    session.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const UpgradeOperation &operation : step.operations)
            apply(session, target, operation);
        // Waits until all operations are done, since a later one may still create or rebuild the
        // table that rows refer to.
        for (const UpgradeOperation &operation : step.operations) {
            if (operation.kind == Kind::RebuildTable)
                removeRowsReferringToMissingRows(session, text(operation.table));
        }
        session.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(to));
        session.executeScript(QStringLiteral("COMMIT"));
    } catch (...) {
        rollbackQuietly(session);
        throw;
    }
}

const UpgradeStep *stepFrom(int version)
{
    const auto steps = upgradeSteps();
    const auto found = std::find_if(
        steps.begin(), steps.end(), [version](const auto &step) { return step.from == version; });
    return found == steps.end() ? nullptr : &*found;
}

// Attached databases appear in the same list, so the entry is picked by name. An in-memory or
// temporary database has an empty path, and copyAside then makes no copy.
QString mainDatabasePath(Session &session)
{
    for (const ResultRow &row : session.select(QStringLiteral("PRAGMA database_list"))) {
        if (row.value(QStringLiteral("name")) != SqlValue{QStringLiteral("main")})
            continue;
        const SqlValue file = row.value(QStringLiteral("file"));
        return std::holds_alternative<QString>(file) ? std::get<QString>(file) : QString();
    }
    return {};
}

// A consistent copy of the file as it was before the upgrade. A copy left by an earlier
// attempt from the same version holds the same rows (a failed step rolls back), so it stays.
// The copy is written under a temporary name first, so a copy cut short is never taken for
// a finished one.
void copyAside(Session &session, int from)
{
    const QString path = mainDatabasePath(session);
    if (path.isEmpty())
        return;
    const QString copy = preUpgradeCopyPath(path, from);
    if (QFile::exists(copy))
        return;
    const QString partial = copy + QStringLiteral(".part");
    // VACUUM INTO refuses a target file that already has content, such as the remains of an
    // interrupted copy.
    QFile::remove(partial);
    try {
        // VACUUM cannot run inside a transaction, so this has to come before the first step
        // begins. Reading through the connection also includes committed changes still in a
        // write-ahead log.
        session.execute(QStringLiteral("VACUUM INTO ?"), {partial});
    } catch (const DatabaseException &error) {
        QFile::remove(partial);
        throw DatabaseException(
            QStringLiteral("Could not copy the database aside before upgrading it: ")
                + QString::fromUtf8(error.what()),
            error.code());
    }
    // QFile::rename does not overwrite, so an existing copy is never replaced. After a failure the
    // partial file stays until the next attempt removes it.
    if (!QFile::rename(partial, copy)) {
        throw DatabaseException(
            QStringLiteral("Could not copy the database aside before upgrading it: %1").arg(copy));
    }
}
} // namespace

// For "app.db" and version 12 this gives "app.db.pre-v12.bak"; the version keeps copies from
// different upgrades apart.
QString preUpgradeCopyPath(const QString &databasePath, int from)
{
    return databasePath + QStringLiteral(".pre-v%1.bak").arg(from);
}

void runMigrationSteps(Session &session, int from, int to)
{
    if (to < from) {
        throw DatabaseStateError(
            QStringLiteral("runMigrationSteps was asked to downgrade from versions %1 to %2. "
                           "Migration steps can only upgrade. This might happen if users "
                           "downgrade app versions.")
                .arg(from)
                .arg(to));
    }
    if (from == to)
        return;
    // Checked before copying, so a version that no step starts from leaves no copy behind.
    if (!stepFrom(from))
        throw std::invalid_argument("Unknown migration from " + std::to_string(from));
    copyAside(session, from);
    logging::getLogger().info(
        QStringLiteral("[TavroloDatabase] Upgrading the schema from version %1 to %2")
            .arg(from)
            .arg(to));
    // Going from 12 to 15 runs the steps from 12, 13 and 14, each committed by itself. If the last
    // one fails, the file stays at 14. A gap further along is noticed only here, after the earlier
    // steps were committed.
    for (int version = from; version < to; ++version) {
        const UpgradeStep *step = stepFrom(version);
        if (!step)
            throw std::invalid_argument("Unknown migration from " + std::to_string(version));
        runStep(session, *step);
    }
}

// Starts no transaction of its own, so the statements join one the caller has open. The indexed
// tables must exist already.
void createZoneRevisionIndexes(Session &session)
{
    for (const char *statement : zoneRevisionIndexStatements())
        session.executeScript(text(statement));
}

} // namespace tavrolo::database
