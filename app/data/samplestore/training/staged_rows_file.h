#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tavrolo::samplestore {

/// The side file of the sample store that holds saved training rows until they are merged into
/// "training_samples" (see staged_training_samples.h): an SQLite file in WAL mode with
/// synchronous NORMAL, so a save commits without waiting for the disk and a killed process loses
/// no committed save. Each staged session is one row in staging order (`seq`) with its rows in
/// the staged form and, for a session new to the store, the mapping row still to be written.
/// The DuckDB file records the last `seq` merged; rows at or below it are never merged again.
/// Used only on the store's thread.
class StagedRowsFile final
{
public:
    /// Opens (or creates) the file; throws SampleStoreError naming the file when it cannot be
    /// opened or read (StagedRowsFileDamaged when it is no database or its pages do not check
    /// out).
    explicit StagedRowsFile(const QString &path);
    ~StagedRowsFile();
    StagedRowsFile(const StagedRowsFile &) = delete;
    StagedRowsFile &operator=(const StagedRowsFile &) = delete;

    /// The file beside a DuckDB store file.
    [[nodiscard]] static QString pathBeside(const QString &storePath);
    /// The files (the database and its WAL and shared-memory files) that belong to the store
    /// file named `storeFileName`, by name in the same folder: they are moved together with it.
    [[nodiscard]] static std::vector<QString> fileNamesBeside(const QString &storeFileName);

    /// Reads every page of the file; throws StagedRowsFileDamaged when they do not check out.
    void checkPages();

    /// Drops the rows at or below `mergedUpTo` (merged before a process was killed) and keeps
    /// every later staging order above it; `firstFreeStoreId` is the lowest session store id that
    /// no mapping row of the store holds.
    void reconcile(std::int64_t mergedUpTo, std::int64_t firstFreeStoreId);

    /// The last staging order the file held when it was reconciled: rows up to it may have been
    /// merged by a process that was killed before it recorded so.
    [[nodiscard]] std::int64_t lastSeqAtOpening() const { return m_lastSeqAtOpening; }

    struct Session
    {
        std::int64_t seq = 0;
        std::int64_t storeId = 0;
        std::int64_t rowCount = 0;
        bool replaces = false;
    };

    struct Entry
    {
        std::int64_t seq = 0;
        std::int64_t storeId = 0;
        /// The text id, while the session's mapping row is still to be written.
        std::optional<QString> newMappingId;
        bool replaces = false;
        std::vector<std::byte> rows;
    };

    /// One session to stage: it replaces a staged entry of the same store id.
    struct Staging
    {
        std::int64_t storeId = 0;
        std::optional<QString> newMappingId;
        bool replaces = false;
        std::int64_t rowCount = 0;
        const std::vector<std::byte> *rows = nullptr;
    };

    /// The staged sessions in staging order.
    [[nodiscard]] std::vector<Session> sessions();
    /// The staged entries with seq at most `lastSeq`, in staging order.
    [[nodiscard]] std::vector<Entry> entriesUpTo(std::int64_t lastSeq);
    /// The mapping rows staged and not yet in the store.
    [[nodiscard]] std::vector<std::pair<QString, std::int64_t>> pendingMappings();
    [[nodiscard]] std::int64_t stagedRowCount();

    /// Hands out `count` session store ids that were never handed out before; they are taken
    /// for good by the next commit of this file (stage or reserveStoreIds).
    [[nodiscard]] std::int64_t takeStoreIds(std::int64_t count);
    /// Commits the ids taken so far.
    void reserveStoreIds();

    /// Stages the sessions in one transaction (with the ids taken); throws SampleStoreError and
    /// changes nothing on failure.
    void stage(const std::vector<Staging> &sessions);
    /// Stages rows of an older store form unless their session is staged already.
    void stageIfAbsent(const std::vector<Staging> &sessions);

    /// Records that every entry up to `seq` is merged: they are deleted, and never read again
    /// even when the delete fails.
    void markMerged(std::int64_t seq);

    /// Runs fixed SQL on the file (maintenance and tests).
    void execute(const char *sql);
    [[nodiscard]] std::optional<std::int64_t> queryInt(const char *sql);

private:
    void stageAll(const std::vector<Staging> &sessions, bool ifAbsent);
    /// Writes the next store id to hand out (inside the caller's transaction, if any).
    void writeNextStoreId();
    sqlite3_stmt *statement(const char *sql);
    /// Runs a statement without parameters or rows from the statement cache: a save's BEGIN and
    /// COMMIT are not parsed again each time.
    void run(const char *sql);
    [[noreturn]] void fail(const char *what) const;
    /// Throws the error of a failed call as it is, StagedRowsFileDamaged for damage.
    [[noreturn]] void throwError(const std::string &message) const;

    QString m_path;
    sqlite3 *m_db = nullptr;
    std::vector<std::pair<const char *, sqlite3_stmt *>> m_statements;
    std::int64_t m_mergedUpTo = 0;
    std::int64_t m_lastSeqAtOpening = 0;
    std::int64_t m_nextStoreId = 1;
    std::int64_t m_reservedUpTo = 0;
    std::optional<std::int64_t> m_stagedRows;
};

} // namespace tavrolo::samplestore
