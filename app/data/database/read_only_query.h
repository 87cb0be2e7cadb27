#pragma once

#include "data/database/database_errors.h"
#include "data/database/sql_value.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace tavrolo::database {

/// A statement the read-only handle will not run: more than one statement, one that writes
/// or changes settings, an ATTACH or DETACH, or a PRAGMA other than the schema-reading ones.
class ReadOnlyQueryRefused final : public DatabaseException
{
public:
    explicit ReadOnlyQueryRefused(const QString &reason)
        : DatabaseException(reason)
    {}
};

struct ReadOnlyQueryLimits
{
    /// A statement running longer is interrupted; an endless recursive CTE would otherwise
    /// hold the handle for ever.
    std::chrono::milliseconds timeLimit{10'000};
    /// A result with more rows fails rather than filling memory.
    std::size_t rowLimit = 50'000;
    /// The longest text or blob one value may be (SQLITE_LIMIT_LENGTH): a function that would
    /// make a longer one, such as printf or zeroblob with a huge size, fails at once.
    int valueBytesLimit = 1 << 20;
    /// A result's rows stop once their values and column names add up to this many bytes;
    /// the rows before are returned and the result says it was cut.
    std::size_t resultBytesLimit = std::size_t{4} << 20;
};

/// The rows of a read, and whether they stop at the result's byte limit with more to come.
struct ReadOnlyQueryResult
{
    ResultRows rows;
    bool cut = false;
};

/// Hand-written statements from outside the program (the assistant's SQL) on a handle of
/// their own: opened read-only on the database file with query_only, defensive mode and no
/// extensions, an authorizer that lets through reads and the schema-reading PRAGMAs only, and
/// its own thread. Never one of TavroloDatabase's readers. The handle opens on first use, so
/// the file must exist by then. Blob cells come back as the text "<blob N bytes>".
class ReadOnlyQueryConnection final
{
public:
    /// Empty path: the application's database file.
    explicit ReadOnlyQueryConnection(QString path = {}, ReadOnlyQueryLimits limits = {});
    ~ReadOnlyQueryConnection();
    ReadOnlyQueryConnection(const ReadOnlyQueryConnection &) = delete;
    ReadOnlyQueryConnection &operator=(const ReadOnlyQueryConnection &) = delete;

    /// Runs one reading statement with its positional values bound in order. Throws
    /// ReadOnlyQueryRefused, or DatabaseException for SQLite's errors, the time limit, the
    /// row cap and a value over its limit. Completes on the calling thread.
    QCoro::Task<ReadOnlyQueryResult> select(QString sql, std::vector<SqlValue> args);

    [[nodiscard]] const ReadOnlyQueryLimits &limits() const { return m_limits; }

private:
    struct Worker;
    QString m_path;
    ReadOnlyQueryLimits m_limits;
    std::shared_ptr<Worker> m_worker;
};

} // namespace tavrolo::database
