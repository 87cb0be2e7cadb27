/*
 * Records on disk which database files a restore is replacing, so that a swap cut short can be
 * undone or completed. The order of calls is begin, setAside, then commit and finish, or rollBack
 * and rollBackAll while nothing is committed. The entries in memory and the JSON file carry the
 * same facts: the name, the set-aside name and whether the file existed. The phase in the file
 * decides the direction after a crash: "swapping" leads back to the old files, "committed" on to
 * the new ones. recoverInterruptedRestore rebuilds the entries from the file and ends in the same
 * finish or rollBackAll as a live restore.
 */
#include "data/backups/restore_journal.h"

#include "data/backups/backup_files.h"
#include "data/samplestore/training/staged_rows_file.h"
#include "data/storage/plain_file_name.h"
#include "logging/log_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>

namespace tavrolo::backups {

namespace {

using Json = nlohmann::ordered_json;

// A journal over 65536 bytes is refused before it is opened, so start-up does not load an
// oversized file into memory.
constexpr qint64 maxJournalBytes = 64 * 1024;

/// The journal files that belong to a database file: SQLite's and DuckDB's. The sample store's
/// staged rows belong to its file: merged into another store file they would land under store
/// ids that mean other sessions there.
std::vector<QString> filesOf(const QString &database)
{
    if (database.endsWith(QStringLiteral(".duckdb"))) {
        std::vector<QString> files{database, database + QStringLiteral(".wal")};
        for (QString &staged : samplestore::StagedRowsFile::fileNamesBeside(database)) {
            files.push_back(std::move(staged));
        }
        return files;
    }
    // SQLite may replay a -wal file into whatever main file stands beside it, so the three names
    // have to move together.
    return {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm")};
}

} // namespace

RestoreJournal::RestoreJournal(QString folder)
    : m_folder(std::move(folder))
{}

void RestoreJournal::observeFileOperations(std::function<void()> observer)
{
    m_observer = std::move(observer);
}

void RestoreJournal::fileOperationDone() const
{
    if (m_observer) {
        m_observer();
    }
}

QString RestoreJournal::pathOf(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

bool RestoreJournal::exists(const QString &folder)
{
    return QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(fileName)));
}

void RestoreJournal::begin(const std::vector<QString> &databaseFiles)
{
    // One token of 12 hex digits serves the whole run. With 0a1b2c3d4e5f, "main.db-wal" is set
    // aside as "main.db-wal.backup-0a1b2c3d4e5f".
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12);
    m_entries.clear();
    for (const QString &database : databaseFiles) {
        for (const QString &file : filesOf(database)) {
            // Existence is recorded now, while nothing has moved. Later a missing target could
            // mean either that it was set aside or that it was never there, and restore treats the
            // two differently.
            m_entries.push_back({database,
                                 file,
                                 file + QStringLiteral(".backup-") + token,
                                 QFileInfo::exists(pathOf(file))});
        }
    }
    // This has to be on disk before setAside renames anything; otherwise a crash would leave
    // renamed files that no journal explains.
    write(false);
}

void RestoreJournal::setAside()
{
    // A failure partway leaves some files moved and others in place. Rolling back copes with that
    // mix, because restore looks for each set-aside copy before it acts.
    for (const Entry &entry : m_entries) {
        if (entry.existed) {
            renameReplacing(pathOf(entry.target), pathOf(entry.setAside));
            logging::getLogger().info(QStringLiteral("Moved local file to backup at ")
                                      + pathOf(entry.setAside));
            fileOperationDone();
        }
    }
    syncFolder(m_folder);
}

// Can be repeated without harm: once a file is back its set-aside copy is gone, so a second pass
// leaves the target alone. Recovery relies on this when a rollback was itself interrupted.
void RestoreJournal::restore(const Entry &entry) const
{
    const QString target = pathOf(entry.target);
    const QString setAside = pathOf(entry.setAside);
    if (!entry.existed) {
        // The database had no such file before: whatever stands there now is new.
        if (QFileInfo::exists(target)) {
            removeFileIfExists(target);
            fileOperationDone();
        }
        return;
    }
    // Without a set-aside copy the file was never moved or is already back, so the target is the
    // original and must stay.
    if (QFileInfo::exists(setAside)) {
        renameReplacing(setAside, target);
        fileOperationDone();
    }
}

void RestoreJournal::rollBack(const QString &databaseFile)
{
    for (const Entry &entry : m_entries) {
        if (entry.database == databaseFile) {
            restore(entry);
        }
    }
    syncFolder(m_folder);
    // The entries are forgotten only after their files are back, and the journal is then rewritten
    // without them. When no database remains it holds an empty list, and recovery has nothing to
    // do but delete it.
    std::erase_if(m_entries, [&](const Entry &entry) { return entry.database == databaseFile; });
    write(false);
}

void RestoreJournal::rollBackAll()
{
    for (const Entry &entry : m_entries) {
        restore(entry);
    }
    syncFolder(m_folder);
    m_entries.clear();
    // The journal goes last: a crash before this point leaves it in place, and the next start
    // repeats the rollback.
    removeFileIfExists(pathOf(QString::fromLatin1(fileName)));
    fileOperationDone();
}

void RestoreJournal::commit()
{
    // The turning point of a restore: until this journal replaces the earlier one a restart brings
    // the old files back, afterwards it deletes them. The new files must therefore be in place
    // before the call.
    write(true);
}

void RestoreJournal::finish()
{
    for (const Entry &entry : m_entries) {
        if (!QFileInfo::exists(pathOf(entry.setAside))) {
            continue;
        }
        // Each deletion has its own handler, so one file that cannot be deleted does not keep the
        // others from being tried. The new files already stand by then.
        try {
            removeFileIfExists(pathOf(entry.setAside));
            fileOperationDone();
        } catch (const RestoreError &error) {
            logging::getLogger().warning(QStringLiteral("Failed to delete file: ")
                                             + pathOf(entry.setAside),
                                         QString::fromUtf8(error.what()));
        }
    }
    m_entries.clear();
    try {
        removeFileIfExists(pathOf(QString::fromLatin1(fileName)));
        fileOperationDone();
    } catch (const RestoreError &error) {
        logging::getLogger().warning(QStringLiteral("Failed to delete file: ")
                                         + pathOf(QString::fromLatin1(fileName)),
                                     QString::fromUtf8(error.what()));
    }
}

// Writes a temporary file, forces it to disk and renames it over the journal, so a crash leaves
// either the previous journal or the complete new one under the real name.
void RestoreJournal::write(bool committed) const
{
    Json files = Json::array();
    for (const Entry &entry : m_entries) {
        files.push_back({{"database", entry.database.toStdString()},
                         {"target", entry.target.toStdString()},
                         {"setAside", entry.setAside.toStdString()},
                         {"existed", entry.existed}});
    }
    const Json journal = {{"phase", committed ? "committed" : "swapping"}, {"files", files}};
    const QString path = pathOf(QString::fromLatin1(fileName));
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    const std::string text = journal.dump();
    // A short write counts as a failure. flush hands Qt's buffer to the system first, since fsync
    // covers only what the system already has.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(text.data(), static_cast<qint64>(text.size()))
               != static_cast<qint64>(text.size())
        || !file.flush() || ::fsync(file.handle()) != 0) {
        throw FileSystemFailure(QStringLiteral("Cannot write restore journal ") + temporary);
    }
    file.close();
    fileOperationDone();
    renameReplacing(temporary, path);
    syncFolder(m_folder);
    fileOperationDone();
}

RestoreRecovery recoverInterruptedRestore(const QString &folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(RestoreJournal::fileName));
    QFile file(path);
    if (!file.exists()) {
        return RestoreRecovery::NothingToDo;
    }
    auto &log = logging::getLogger();
    if (file.size() > maxJournalBytes || !file.open(QIODevice::ReadOnly)) {
        log.error(QStringLiteral("Restore journal cannot be read, left in place: ") + path);
        return RestoreRecovery::Refused;
    }
    // With exceptions turned off, text that is not JSON gives a discarded value. It is not an
    // object, so it ends as malformed below.
    const Json json = Json::parse(file.readAll().toStdString(), nullptr, false);
    // The entries are filled in directly rather than through begin, which would choose a new token
    // and record what exists now instead of before the swap.
    RestoreJournal journal(folder);
    // A missing phase counts as not committed, so recovery then goes back to the old files.
    const bool committed = json.is_object() && json.value("phase", "") == "committed";
    bool valid = json.is_object() && json.contains("files") && json["files"].is_array();
    for (const Json &item : valid ? json["files"] : Json::array()) {
        if (!item.is_object() || !item.value("database", Json()).is_string()
            || !item.value("target", Json()).is_string()
            || !item.value("setAside", Json()).is_string()
            || !item.value("existed", Json()).is_boolean()) {
            valid = false;
            break;
        }
        RestoreJournal::Entry entry{QString::fromStdString(item["database"].get<std::string>()),
                                    QString::fromStdString(item["target"].get<std::string>()),
                                    QString::fromStdString(item["setAside"].get<std::string>()),
                                    item["existed"].get<bool>()};
        // The set-aside name must extend its own target: "a.db" with "a.db.backup-0a1b2c3d4e5f"
        // passes, with "b.db.backup-0a1b2c3d4e5f" it does not. The two names can therefore never
        // be equal.
        if (!storage::isPlainFileName(entry.database) || !storage::isPlainFileName(entry.target)
            || !storage::isPlainFileName(entry.setAside)
            || !entry.setAside.startsWith(entry.target + u'.')) {
            valid = false;
            break;
        }
        journal.m_entries.push_back(std::move(entry));
    }
    // One bad entry refuses the whole journal. Entries read before it are dropped unused, so no
    // half of a database is moved.
    if (!valid) {
        log.error(QStringLiteral("Restore journal is malformed, left in place: ") + path);
        return RestoreRecovery::Refused;
    }
    try {
        if (committed) {
            journal.finish();
            log.info(QStringLiteral("Completed an interrupted backup restore"));
            return RestoreRecovery::Completed;
        }
        journal.rollBackAll();
        log.warning(QStringLiteral("Rolled back an interrupted backup restore"));
        return RestoreRecovery::RolledBack;
    } catch (const RestoreError &error) {
        // rollBackAll deletes the journal as its last file step, so after a failure before that
        // the next start can try again.
        log.error(QStringLiteral("Failed to recover an interrupted backup restore"),
                  QString::fromUtf8(error.what()));
        return RestoreRecovery::Refused;
    }
}

} // namespace tavrolo::backups
