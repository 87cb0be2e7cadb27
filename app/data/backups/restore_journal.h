#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace tavrolo::backups {

/// What recoverInterruptedRestore found and did.
enum class RestoreRecovery { NothingToDo, RolledBack, Completed, Refused };

/// The journal of one restore in the application folder ("tavrolo_restore_journal.json"). It is
/// written before any database file moves: each file of the databases being replaced (the
/// main file and its journal files) with a uniquely named set-aside copy, and whether it
/// existed. Until the restore is committed, a restart puts every set-aside file back (the old
/// pair); once committed it deletes them (the new pair). The previous files are never deleted
/// before the commit.
class RestoreJournal final
{
public:
    static constexpr const char *fileName = "tavrolo_restore_journal.json";

    /// A journal for files in folder; writes nothing yet.
    explicit RestoreJournal(QString folder);

    /// Called after each file the journal writes, moves or deletes; what it throws ends the
    /// operation there, as a failure of that file step would.
    void observeFileOperations(std::function<void()> observer);

    /// Records the database files (names in the folder) with their journal files and writes the
    /// journal. Throws RestoreError.
    void begin(const std::vector<QString> &databaseFiles);
    /// Moves every existing recorded file to its set-aside name. Throws RestoreError.
    void setAside();
    /// Puts the set-aside files of one database back (or removes what a database that did not
    /// exist left behind) and forgets them. Throws RestoreError.
    void rollBack(const QString &databaseFile);
    /// Puts every set-aside file back and removes the journal. Throws RestoreError.
    void rollBackAll();
    /// Marks the new files as the ones to keep. Throws RestoreError.
    void commit();
    /// Deletes the set-aside files and the journal; failures are only logged.
    void finish();

    /// Whether a journal exists in the folder.
    [[nodiscard]] static bool exists(const QString &folder);

private:
    struct Entry
    {
        QString database; ///< the main file this one belongs to
        QString target;
        QString setAside;
        bool existed = false;
    };

    friend RestoreRecovery recoverInterruptedRestore(const QString &folder);

    void write(bool committed) const;
    void restore(const Entry &entry) const;
    void fileOperationDone() const;
    [[nodiscard]] QString pathOf(const QString &name) const;

    QString m_folder;
    std::vector<Entry> m_entries;
    std::function<void()> m_observer;
};

/// Run at start-up before either database opens: finishes or rolls back a restore that a
/// crash interrupted. A journal naming files outside the folder is refused and left alone.
RestoreRecovery recoverInterruptedRestore(const QString &folder);

} // namespace tavrolo::backups
