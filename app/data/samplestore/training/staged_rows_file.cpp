/*
 * Keeps encoded training rows in a SQLite file beside the main store until a merge has copied them
 * there. Staging writes one row per session, numbered by a growing seq; a merge reads a range of
 * entries and then reports the last seq through markMerged. The in-memory mark m_mergedUpTo hides
 * rows at or below it from the readers, even if deleting them failed. reconcile brings the mark
 * and the id counter in line with the store, so it belongs before staging and reading. Failures
 * surface as StagedRowsFileDamaged for a corrupt file and as SampleStoreError otherwise.
 */
#include "data/samplestore/training/staged_rows_file.h"

#include "data/samplestore/sample_store_error.h"
#include "runtime/crash_point.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace tavrolo::samplestore {

namespace {

// AUTOINCREMENT keeps seq from being reused after deletes, which the merge mark relies on. The
// UNIQUE store id allows one staged entry per session, and the CHECK keeps staging_state to a
// single row. Every statement tolerates an existing file, so the script runs at each opening.
constexpr const char *schemaSql = R"sql(
CREATE TABLE IF NOT EXISTS staged_training_rows (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    duckdb_session_id INTEGER NOT NULL UNIQUE,
    new_sqlite_session_id TEXT,
    replaces INTEGER NOT NULL,
    row_count INTEGER NOT NULL,
    rows BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS staging_state (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    next_session_id INTEGER NOT NULL
);
INSERT OR IGNORE INTO staging_state (id, next_session_id) VALUES (1, 1);
)sql";

/// Resets a statement when it goes out of scope, so that it holds no read lock.
class Reset final
{
public:
    explicit Reset(sqlite3_stmt *statement)
        : m_statement(statement)
    {}

    ~Reset()
    {
        sqlite3_reset(m_statement);
        // sqlite3_reset keeps bindings, and stageAll binds pointers to buffers it does not copy;
        // clearing them leaves no stale pointer in a cached statement.
        sqlite3_clear_bindings(m_statement);
    }

    // A copy would reset the same statement twice, possibly while it is in use again.
    Reset(const Reset &) = delete;
    Reset &operator=(const Reset &) = delete;

private:
    sqlite3_stmt *m_statement;
};

} // namespace

namespace {
/// Whether SQLite's answer means the file itself is damaged, not that it is busy or unwritable.
bool isDamage(int code)
{
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}
} // namespace

// Leaves either a configured connection with its schema and id counter loaded, or throws with the
// connection closed.
StagedRowsFile::StagedRowsFile(const QString &path)
    : m_path(path)
{
    const QByteArray name = path.toUtf8();
    // SQLITE_OPEN_NOMUTEX turns off SQLite's locking per connection, so one object must not be
    // used by two threads at once.
    if (sqlite3_open_v2(name.constData(),
                        &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the handle holds the
        // reason. Message and code are read before the close, which invalidates both.
        const std::string reason = m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory";
        const bool damaged = m_db != nullptr && isDamage(sqlite3_extended_errcode(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        const std::string message =
            "Cannot open the staged training samples file " + name.toStdString() + ": " + reason;
        if (damaged) {
            throw StagedRowsFileDamaged(message);
        }
        throw SampleStoreError(message);
    }
    try {
        // Set before the first statement, so that a lock held by another connection is waited for
        // up to five seconds instead of failing at once.
        sqlite3_busy_timeout(m_db, 5000);
        // Both take effect only before the first table exists. Small pages: a commit writes each
        // page it touches whole into the log, and with large ones a session's blob of some
        // hundred kilobytes cost twice its size. Merged rows are deleted, and the file gives
        // their pages back; the log is cut back after each checkpoint, so that a large batch
        // staged once does not leave the file at its size.
        execute("PRAGMA page_size = 4096");
        execute("PRAGMA auto_vacuum = FULL");
        // A commit waits for no disk write; the log survives a killed process all the same.
        execute("PRAGMA journal_mode = WAL");
        execute("PRAGMA journal_size_limit = 4194304");
        execute("PRAGMA synchronous = NORMAL");
        // Staged rows are copied into the file itself only when the log grows past this; the
        // log is checkpointed once merged rows are deleted (markMerged), when there is little
        // left to copy. The default of a thousand pages copied every few saves' rows into the
        // file, only for the merge to delete them there.
        // (A file made by an older version keeps its larger pages.)
        constexpr std::int64_t logBytesBeforeCheckpoint = 256LL * 1024 * 1024;
        // The size is asked for because an existing file may keep another one, and the limit below
        // is counted in pages. With 4096-byte pages it is 268435456 / 4096 = 65536 pages; the
        // floor of 512, SQLite's smallest page size, rules out a division by zero.
        const std::int64_t pageBytes =
            std::max<std::int64_t>(queryInt("PRAGMA page_size").value_or(4096), 512);
        sqlite3_wal_autocheckpoint(m_db, static_cast<int>(logBytesBeforeCheckpoint / pageBytes));
        // Room for a merge's worth of staged pages: deleting merged rows then reads none of them
        // back from the log (ten times faster than with the default cache). The memory is
        // given back after each merge.
        execute("PRAGMA cache_size = -65536");
        execute(schemaSql);
        // Takes the larger of the saved counter and one past the highest staged id, so an id in
        // use is not handed out again: a counter of 5 with a staged id 9 gives 10.
        m_nextStoreId =
            queryInt("SELECT max(next_session_id, coalesce((SELECT max(duckdb_session_id) + 1 "
                     "FROM staged_training_rows), 1)) FROM staging_state")
                .value_or(1);
        m_reservedUpTo = m_nextStoreId;
    } catch (...) {
        // A constructor that throws gets no destructor call, so statements and connection are
        // released here. Statements go first, since sqlite3_close refuses to close a connection
        // that still has some.
        for (auto &[sql, statement] : m_statements) {
            sqlite3_finalize(statement);
        }
        m_statements.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

StagedRowsFile::~StagedRowsFile()
{
    for (auto &[sql, statement] : m_statements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(m_db);
}

QString StagedRowsFile::pathBeside(const QString &storePath)
{
    const QFileInfo store(storePath);
    return store.absolutePath() + QLatin1Char('/') + fileNamesBeside(store.fileName()).front();
}

// The main file must stay first, because pathBeside takes the front. "samples.duckdb" gives
// "samples.staged.sqlite" and the same name with "-wal" and "-shm", the two companions SQLite
// keeps in WAL mode.
std::vector<QString> StagedRowsFile::fileNamesBeside(const QString &storeFileName)
{
    const QString file =
        QFileInfo(storeFileName).completeBaseName() + QStringLiteral(".staged.sqlite");
    return {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
}

// Chooses the exception type from the connection's latest error code, so it must be called before
// another SQLite call on m_db overwrites that code.
void StagedRowsFile::throwError(const std::string &message) const
{
    if (isDamage(sqlite3_extended_errcode(m_db))) {
        throw StagedRowsFileDamaged(message);
    }
    throw SampleStoreError(message);
}

void StagedRowsFile::fail(const char *what) const
{
    throwError(std::string(what) + " in the staged training samples file " + m_path.toStdString()
               + ": " + sqlite3_errmsg(m_db));
}

// quick_check answers with a single "ok" row or with one row per problem. Problems found become
// StagedRowsFileDamaged, while a check that cannot run to its end goes through fail, which judges
// by the error code.
void StagedRowsFile::checkPages()
{
    sqlite3_stmt *check = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        fail("Cannot read");
    }
    std::string found;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(check)) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(check, 0));
        const std::string line = text != nullptr ? text : "";
        // Caps the message: a line is added only while fewer than 400 characters are gathered, so
        // the last one may run past that.
        if (line != "ok" && found.size() < 400) {
            found += (found.empty() ? "" : "; ") + line;
        }
    }
    sqlite3_finalize(check);
    if (step != SQLITE_DONE) {
        fail("Cannot read");
    }
    if (!found.empty()) {
        throw StagedRowsFileDamaged("The pages of the staged training samples file "
                                    + m_path.toStdString() + " do not check out: " + found);
    }
}

// Prepares a statement on first use and keeps it until the object is destroyed. Callers share the
// prepared statement, so each must hold a Reset while using it; otherwise the next user would find
// it mid-run with old bindings.
sqlite3_stmt *StagedRowsFile::statement(const char *sql)
{
    for (const auto &[text, prepared] : m_statements) {
        if (text == sql) {
            return prepared;
        }
    }
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &prepared, nullptr) != SQLITE_OK) {
        fail("Cannot read");
    }
    m_statements.emplace_back(sql, prepared);
    return prepared;
}

// For a cached statement that returns no rows; a returned row would count as a failure. Text with
// several statements, such as the schema, needs execute.
void StagedRowsFile::run(const char *sql)
{
    sqlite3_stmt *prepared = statement(sql);
    const Reset reset(prepared);
    if (sqlite3_step(prepared) != SQLITE_DONE) {
        fail("Cannot write");
    }
}

void StagedRowsFile::execute(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied into a string before sqlite3_free releases the buffer.
        const std::string reason = error != nullptr ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throwError("Cannot use the staged training samples file " + m_path.toStdString() + ": "
                   + reason);
    }
}

// Gives nullopt both for no row and for a NULL value. The statement is not cached, and it is
// finalized before any throw so that an error leaks nothing.
std::optional<std::int64_t> StagedRowsFile::queryInt(const char *sql)
{
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &query, nullptr) != SQLITE_OK) {
        fail("Cannot read");
    }
    std::optional<std::int64_t> value;
    const int step = sqlite3_step(query);
    if (step == SQLITE_ROW && sqlite3_column_type(query, 0) != SQLITE_NULL) {
        value = sqlite3_column_int64(query, 0);
    }
    sqlite3_finalize(query);
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        fail("Cannot read");
    }
    return value;
}

// Aligns the file with the store: rows up to mergedUpTo are already there and are dropped, and
// later seqs and store ids are pushed past those the store has used. All of it happens in one
// transaction, so a failure leaves the file as it was.
void StagedRowsFile::reconcile(std::int64_t mergedUpTo, std::int64_t firstFreeStoreId)
{
    m_mergedUpTo = mergedUpTo;
    m_stagedRows.reset();
    execute("BEGIN IMMEDIATE");
    try {
        sqlite3_stmt *drop = statement("DELETE FROM staged_training_rows WHERE seq <= ?");
        const Reset resetDrop(drop);
        sqlite3_bind_int64(drop, 1, mergedUpTo);
        if (sqlite3_step(drop) != SQLITE_DONE) {
            fail("Cannot delete merged rows");
        }
        // A new or emptied file numbers from 1 again: its next rows must come after the mark.
        sqlite3_stmt *raise = statement(
            "INSERT INTO sqlite_sequence (name, seq) SELECT 'staged_training_rows', ?1 WHERE NOT "
            "EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'staged_training_rows')");
        const Reset resetRaise(raise);
        sqlite3_bind_int64(raise, 1, mergedUpTo);
        if (sqlite3_step(raise) != SQLITE_DONE) {
            fail("Cannot write");
        }
        // Raises the counter but does not lower it. With a mark of 40, a fresh file goes to 40 and
        // its next row gets 41, while a file already at 55 stays there. Rows numbered 40 or less
        // would be hidden by the mark and deleted as merged.
        sqlite3_stmt *update = statement("UPDATE sqlite_sequence SET seq = max(seq, ?1) "
                                         "WHERE name = 'staged_training_rows'");
        const Reset resetUpdate(update);
        sqlite3_bind_int64(update, 1, mergedUpTo);
        if (sqlite3_step(update) != SQLITE_DONE) {
            fail("Cannot write");
        }
        // The store may know ids beyond this file's counter, for instance when the file is new;
        // reusing one would mix two sessions' rows.
        m_nextStoreId = std::max(m_nextStoreId, firstFreeStoreId);
        writeNextStoreId();
        execute("COMMIT");
        m_lastSeqAtOpening =
            queryInt("SELECT coalesce(max(seq), 0) FROM staged_training_rows").value_or(0);
    } catch (...) {
        // Unwinding has already run the Reset guards, so no statement is active here. The
        // rollback's own result is ignored in favour of the first error.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Set only after the commit, when the counter on disk equals the one in memory.
    m_reservedUpTo = m_nextStoreId;
}

// Lists unmerged entries in staging order without reading their blobs, which keeps it cheap next
// to entriesUpTo.
std::vector<StagedRowsFile::Session> StagedRowsFile::sessions()
{
    sqlite3_stmt *query = statement("SELECT seq, duckdb_session_id, row_count, replaces "
                                    "FROM staged_training_rows WHERE seq > ? ORDER BY seq");
    const Reset reset(query);
    sqlite3_bind_int64(query, 1, m_mergedUpTo);
    std::vector<Session> result;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query)) == SQLITE_ROW) {
        result.push_back({sqlite3_column_int64(query, 0),
                          sqlite3_column_int64(query, 1),
                          sqlite3_column_int64(query, 2),
                          sqlite3_column_int64(query, 3) != 0});
    }
    if (step != SQLITE_DONE) {
        fail("Cannot read");
    }
    return result;
}

void StagedRowsFile::writeNextStoreId()
{
    sqlite3_stmt *ids = statement("UPDATE staging_state SET next_session_id = ?");
    const Reset reset(ids);
    sqlite3_bind_int64(ids, 1, m_nextStoreId);
    if (sqlite3_step(ids) != SQLITE_DONE) {
        fail("Cannot write");
    }
}

// Loads the entries after the mark up to and including lastSeq: a mark of 12 and a lastSeq of 15
// give 13, 14 and 15. Rows staged with a higher seq stay for a later call. Every blob is held in
// memory at once.
std::vector<StagedRowsFile::Entry> StagedRowsFile::entriesUpTo(std::int64_t lastSeq)
{
    sqlite3_stmt *query =
        statement("SELECT seq, duckdb_session_id, new_sqlite_session_id, replaces, rows "
                  "FROM staged_training_rows WHERE seq > ? AND seq <= ? ORDER BY seq");
    const Reset reset(query);
    sqlite3_bind_int64(query, 1, m_mergedUpTo);
    sqlite3_bind_int64(query, 2, lastSeq);
    std::vector<Entry> result;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query)) == SQLITE_ROW) {
        Entry entry;
        entry.seq = sqlite3_column_int64(query, 0);
        entry.storeId = sqlite3_column_int64(query, 1);
        if (sqlite3_column_type(query, 2) != SQLITE_NULL) {
            entry.newMappingId =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 2)),
                                  sqlite3_column_bytes(query, 2));
        }
        entry.replaces = sqlite3_column_int64(query, 3) != 0;
        const auto *bytes = static_cast<const std::byte *>(sqlite3_column_blob(query, 4));
        // SQLite's pointer is valid only until the next step, so the bytes are copied. A
        // zero-length blob comes as a null pointer with size 0 and gives empty rows.
        entry.rows.assign(bytes, bytes + sqlite3_column_bytes(query, 4));
        result.push_back(std::move(entry));
    }
    if (step != SQLITE_DONE) {
        fail("Cannot read");
    }
    return result;
}

// Pairs a relational id with its store id for entries that still carry a mapping to be written.
// Entries staged without a new mapping are left out.
std::vector<std::pair<QString, std::int64_t>> StagedRowsFile::pendingMappings()
{
    sqlite3_stmt *query =
        statement("SELECT new_sqlite_session_id, duckdb_session_id FROM staged_training_rows "
                  "WHERE seq > ? AND new_sqlite_session_id IS NOT NULL");
    const Reset reset(query);
    sqlite3_bind_int64(query, 1, m_mergedUpTo);
    std::vector<std::pair<QString, std::int64_t>> result;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query)) == SQLITE_ROW) {
        result.emplace_back(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)),
                              sqlite3_column_bytes(query, 0)),
            sqlite3_column_int64(query, 1));
    }
    if (step != SQLITE_DONE) {
        fail("Cannot read");
    }
    return result;
}

// The sum is cached: reconcile and markMerged clear it, and stageAll keeps it up to date, so
// repeated calls run no query.
std::int64_t StagedRowsFile::stagedRowCount()
{
    if (!m_stagedRows) {
        sqlite3_stmt *query =
            statement("SELECT coalesce(sum(row_count), 0) FROM staged_training_rows WHERE seq > ?");
        const Reset reset(query);
        sqlite3_bind_int64(query, 1, m_mergedUpTo);
        if (sqlite3_step(query) != SQLITE_ROW) {
            fail("Cannot read");
        }
        m_stagedRows = sqlite3_column_int64(query, 0);
    }
    return *m_stagedRows;
}

// Hands out `count` consecutive ids and returns the first: from 7, a count of 3 returns 7 and
// moves the counter to 10. The move is in memory only until stageAll or reserveStoreIds writes it
// to the file.
std::int64_t StagedRowsFile::takeStoreIds(std::int64_t count)
{
    const std::int64_t first = m_nextStoreId;
    m_nextStoreId += count;
    return first;
}

// Writes the counter without staging anything, for ids that are to be used outside this file. It
// does nothing when the file already covers all ids handed out.
void StagedRowsFile::reserveStoreIds()
{
    if (m_reservedUpTo >= m_nextStoreId) {
        return;
    }
    writeNextStoreId();
    m_reservedUpTo = m_nextStoreId;
}

void StagedRowsFile::stage(const std::vector<Staging> &sessions)
{
    stageAll(sessions, false);
}

// A session that already has a row in the file keeps it, and the offered rows are ignored.
void StagedRowsFile::stageIfAbsent(const std::vector<Staging> &sessions)
{
    stageAll(sessions, true);
}

// Stages all sessions or none, in one transaction, and keeps a running row total. With 100 rows
// staged, replacing a session's 30 by 50 gives 100 - 30 + 50 = 120.
void StagedRowsFile::stageAll(const std::vector<Staging> &sessions, bool ifAbsent)
{
    const std::int64_t rowsBefore = stagedRowCount();
    std::int64_t rows = rowsBefore;
    run("BEGIN IMMEDIATE");
    try {
        for (const Staging &session : sessions) {
            std::optional<QString> mapping = session.newMappingId;
            bool replaces = session.replaces;
            if (!ifAbsent) {
                // A session staged again: its earlier rows go, a mapping still to be written
                // stays with it.
                sqlite3_stmt *drop =
                    statement("DELETE FROM staged_training_rows WHERE duckdb_session_id = ? "
                              "RETURNING row_count, new_sqlite_session_id, replaces, seq");
                const Reset resetDrop(drop);
                sqlite3_bind_int64(drop, 1, session.storeId);
                int step = SQLITE_ROW;
                while ((step = sqlite3_step(drop)) == SQLITE_ROW) {
                    // Merged rows left behind by a failed delete are in the store: the new ones
                    // replace them there.
                    if (sqlite3_column_int64(drop, 3) <= m_mergedUpTo) {
                        continue;
                    }
                    rows -= sqlite3_column_int64(drop, 0);
                    if (sqlite3_column_type(drop, 1) != SQLITE_NULL) {
                        mapping = QString::fromUtf8(
                            reinterpret_cast<const char *>(sqlite3_column_text(drop, 1)),
                            sqlite3_column_bytes(drop, 1));
                        // Nothing of it reached the store yet.
                        replaces = sqlite3_column_int64(drop, 2) != 0;
                    }
                }
                if (step != SQLITE_DONE) {
                    fail("Cannot replace staged rows");
                }
            }
            // In the replacing form the delete above has freed the unique store id; in the other
            // form an existing row makes the insert a no-op.
            sqlite3_stmt *insert = statement(
                ifAbsent ? "INSERT INTO staged_training_rows (duckdb_session_id, "
                           "new_sqlite_session_id, replaces, row_count, rows) VALUES (?, ?, ?, ?, "
                           "?) ON CONFLICT (duckdb_session_id) DO NOTHING"
                         : "INSERT INTO staged_training_rows (duckdb_session_id, "
                           "new_sqlite_session_id, replaces, row_count, rows) VALUES (?, ?, ?, ?, "
                           "?)");
            const Reset resetInsert(insert);
            sqlite3_bind_int64(insert, 1, session.storeId);
            // Declared outside the branch because SQLITE_STATIC makes SQLite read this buffer
            // during the step below instead of copying it. The same holds for session.rows, which
            // must stay unchanged until then.
            QByteArray text;
            if (mapping) {
                text = mapping->toUtf8();
                sqlite3_bind_text(insert, 2, text.constData(), text.size(), SQLITE_STATIC);
            } else {
                sqlite3_bind_null(insert, 2);
            }
            sqlite3_bind_int64(insert, 3, replaces ? 1 : 0);
            sqlite3_bind_int64(insert, 4, session.rowCount);
            sqlite3_bind_blob64(
                insert, 5, session.rows->data(), session.rows->size(), SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE) {
                fail("Cannot stage training rows");
            }
            // An insert skipped by DO NOTHING changes no row, and its rows must not be added to
            // the total.
            if (sqlite3_changes(m_db) > 0) {
                rows += session.rowCount;
            }
        }
        // Saved in the same transaction as the rows using the new ids, so a killed process cannot
        // leave rows staged under ids that the saved counter would hand out again.
        if (m_reservedUpTo < m_nextStoreId) {
            writeNextStoreId();
        }
        runtime::crashPoint("stage.before-commit");
        run("COMMIT");
        runtime::crashPoint("stage.committed");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The running total may already include sessions that were rolled back, so the earlier
        // count is restored.
        m_stagedRows = rowsBefore;
        throw;
    }
    // Waits for the commit: marked earlier, a rolled-back counter would pass for saved and
    // reserveStoreIds would skip writing it.
    m_reservedUpTo = m_nextStoreId;
    m_stagedRows = rows;
}

// Call this only once the store has durably taken every entry up to seq, since their staged copies
// are deleted here.
void StagedRowsFile::markMerged(std::int64_t seq)
{
    // The mark moves before the delete, so that if the delete throws, the readers still skip these
    // rows and do not offer them for merging twice. The maximum keeps a lower seq from making
    // merged rows visible again.
    m_mergedUpTo = std::max(m_mergedUpTo, seq);
    m_stagedRows.reset();
    sqlite3_stmt *drop = statement("DELETE FROM staged_training_rows WHERE seq <= ?");
    const Reset reset(drop);
    sqlite3_bind_int64(drop, 1, seq);
    if (sqlite3_step(drop) != SQLITE_DONE) {
        fail("Cannot delete merged rows");
    }
    // The deleted rows' pages were given back, so the log's copies of them are not written. A
    // checkpoint that cannot run now leaves the log to the next one.
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_db_release_memory(m_db);
}

} // namespace tavrolo::samplestore
