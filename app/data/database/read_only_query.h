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
    /// ReadOnlyQueryRefused, or DatabaseException for SQLite's errors, the time limit and the
    /// row cap. Completes on the calling thread.
    QCoro::Task<ResultRows> select(QString sql, std::vector<SqlValue> args);

private:
    struct Worker;
    QString m_path;
    ReadOnlyQueryLimits m_limits;
    std::shared_ptr<Worker> m_worker;
};

} // namespace tavrolo::database
