/*
 * Reads go through readMaps, which lets concurrent callers share one run of readMapsUncached; that
 * run checks existence, then stat, and reads and decodes only when the fingerprint differs from
 * the cached one. Writes go through writeMaps, which queues by absolute path and then runs
 * writeNow: keep an undecodable file, replace the file, update the cache. Both paths meet in
 * Private, where a write counter tells a read that its result is out of date. The coroutines hold
 * Private by shared pointer, and neither its fields nor the queue table has a lock, so they rely
 * on staying on one thread.
 */
#include "data/storage/json_file_store.h"

#include "data/storage/internal/file_retry.h"
#include "logging/log_manager.h"
#include "runtime/worker_pool.h"

#include <QFileInfo>
#include <QHash>
#include <QPromise>

#include <optional>

namespace tavrolo::storage {

using runtime::Milliseconds;

struct JsonFileStore::Private
{
    JsonFileStoreOptions options;
    JsonList cachedItems;
    // Describes the file state that cachedItems came from. It is empty after a missing file, so it
    // equals no stat result and a file that appears later is read.
    std::optional<FileFingerprint> cachedFingerprint;
    std::optional<QFuture<JsonList>> pendingRead;
    // Goes up by one after each successful write of this store; a read compares it with the value
    // it saw at its start.
    std::uint64_t writeGeneration = 0;

    [[nodiscard]] JsonList currentCache() const;
};

namespace {

using Private = JsonFileStore::Private;

const JsonList &emptyList()
{
    static const JsonList list =
        std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::array());
    return list;
}

// The last queued write of each absolute path, shared by every store of the process, so writes
// of one file never overlap whichever store object issues them.
struct QueuedWrite
{
    std::uint64_t id = 0;
    QFuture<void> settled;
};

QHash<QString, QueuedWrite> &writeQueues()
{
    static QHash<QString, QueuedWrite> queues;
    return queues;
}

std::uint64_t nextWriteId()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

template<typename T>
QCoro::Task<FileResult<T>>
withRetry(std::shared_ptr<Private> d,
          QFuture<FileResult<T>> (FileOperations::*call)(const QString &))
{
    // GCC 12 may destroy temporaries of a co_await expression twice: every argument of an
    // awaited call in this folder is built before the call and the task is awaited by name.
    auto operations = d->options.fileOperations;
    const QString path = d->options.file;
    // Runs once per attempt, so it owns copies of the path and the file operations. With the
    // default policy, three attempts of 5000 ms and waits of 250 and 500 ms add up to 15.75
    // seconds at most.
    std::function<QFuture<FileResult<T>>()> operation = [operations, path, call] {
        return ((*operations).*call)(path);
    };
    auto task = internal::fileOperationWithRetry<T>(std::move(operation), path, d->options.clock);
    co_return co_await std::move(task);
}

void logReadFailure(const Private &d, const QString &operation, const FileSystemError &error)
{
    logging::getLogger().warning(d.options.logName + QStringLiteral(": ") + operation
                                     + QStringLiteral(" failed after retries"),
                                 error.toString());
}

void logSlowRead(
    const Private &d, std::int64_t size, qint64 decodeMs, bool offloaded, qint64 readMs)
{
    const qint64 total = readMs + decodeMs;
    // The threshold itself counts as slow: at the default 100 ms, a 70 ms read with a 30 ms decode
    // is logged, 69 and 30 is not.
    if (total < d.options.slowReadThreshold.count()) {
        return;
    }
    logging::getLogger().warning(
        d.options.logName
        + QStringLiteral(": slow read %1ms (read %2ms, decode %3ms, %4 bytes, offloaded=%5)")
              .arg(total)
              .arg(readMs)
              .arg(decodeMs)
              .arg(size)
              .arg(offloaded ? QStringLiteral("true") : QStringLiteral("false")));
}

QCoro::Task<common::Result<nlohmann::ordered_json, QString>>
decode(std::shared_ptr<Private> d, QByteArray bytes, bool offload)
{
    if (offload && d->options.workerPool) {
        auto task = d->options.workerPool->run(&decodeJsonArray, std::move(bytes));
        co_return co_await std::move(task);
    }
    co_return decodeJsonArray(bytes);
}

// A failure at any step ends in currentCache, so callers get a list and not an error. The cache is
// changed only where unchanged() still holds, because a write may finish during any of the awaits.
QCoro::Task<JsonList> readMapsUncached(std::shared_ptr<Private> d)
{
    const std::uint64_t generation = d->writeGeneration;
    const auto unchanged = [&] { return generation == d->writeGeneration; };

    const auto exists = co_await withRetry<bool>(d, &FileOperations::exists);
    if (!exists) {
        logReadFailure(*d, QStringLiteral("exists"), exists.error());
        co_return d->currentCache();
    }
    if (!*exists) {
        if (unchanged()) {
            d->cachedItems = emptyList();
            d->cachedFingerprint.reset();
        }
        co_return d->currentCache();
    }

    const auto status = co_await withRetry<FileFingerprint>(d, &FileOperations::stat);
    if (!status) {
        logReadFailure(*d, QStringLiteral("stat"), status.error());
        co_return d->currentCache();
    }
    // A copy: QCoro moves from a non-const lvalue given to co_return, which would empty the cache.
    if (d->cachedItems && d->cachedFingerprint == *status) {
        co_return JsonList(d->cachedItems);
    }

    auto &clock = *d->options.clock;
    const Milliseconds readStart = clock.monotonic();
    auto bytes = co_await withRetry<QByteArray>(d, &FileOperations::readAll);
    const qint64 readMs = (clock.monotonic() - readStart).count();
    if (!bytes) {
        logReadFailure(*d, QStringLiteral("read"), bytes.error());
        co_return d->currentCache();
    }
    if (bytes->isEmpty()) {
        if (unchanged()) {
            d->cachedItems = emptyList();
            // Keeping the fingerprint of an empty file lets the next read stop after stat.
            d->cachedFingerprint = *status;
        }
        co_return d->currentCache();
    }

    // Decided by the size from stat: at the default threshold 524288 bytes are offloaded and
    // 524287 are not. Without a worker pool, decode ignores the flag.
    const bool offload = status->size >= d->options.offloadThresholdBytes;
    const Milliseconds decodeStart = clock.monotonic();
    auto decodeTask = decode(d, std::move(*bytes), offload);
    auto decoded = co_await std::move(decodeTask);
    const qint64 decodeMs = (clock.monotonic() - decodeStart).count();
    if (!decoded) {
        logging::getLogger().error(d->options.logName
                                       + QStringLiteral(": decode failed (%1 bytes, %2ms read)")
                                             .arg(status->size)
                                             .arg(readMs),
                                   decoded.error());
        co_return d->currentCache();
    }
    logSlowRead(*d, status->size, decodeMs, offload && d->options.workerPool, readMs);
    auto list = std::make_shared<const nlohmann::ordered_json>(std::move(*decoded));
    // If the generation was 4 at the start and a write made it 5, this list still goes to the
    // caller, but the cache keeps what was written.
    if (unchanged()) {
        d->cachedItems = list;
        d->cachedFingerprint = *status;
    }
    co_return list;
}

// The stamp is UTC with milliseconds, read from the clock on each call. Attempt 0 has no suffix,
// attempt 1 ends in "-1".
QString corruptCopyPath(const Private &d, int attempt)
{
    QString path =
        d.options.file + QStringLiteral(".corrupt-")
        + d.options.clock->now().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    if (attempt > 0) {
        path += QStringLiteral("-%1").arg(attempt);
    }
    return path;
}

// A file this store neither read nor wrote in its current state may be one that cannot be
// decoded; it is copied aside before it is replaced so that its content is not lost.
QCoro::Task<FileResult<void>> keepUndecodableFile(std::shared_ptr<Private> d)
{
    auto &operations = *d->options.fileOperations;
    const QString &path = d->options.file;
    const auto status = co_await operations.stat(path);
    // A matching fingerprint means the content is already known to this store, which spares a read
    // and a decode before each write.
    if (!status || (d->cachedItems && d->cachedFingerprint == *status)) {
        co_return FileResult<void>{};
    }
    const auto bytes = co_await operations.readAll(path);
    if (!bytes) {
        // Failing here makes writeNow stop, so content that could not be examined is not replaced.
        co_return common::Failure{bytes.error()};
    }
    if (bytes->isEmpty()) {
        co_return FileResult<void>{};
    }
    const bool offload = status->size >= d->options.offloadThresholdBytes;
    auto decodeTask = decode(d, *bytes, offload);
    if (co_await std::move(decodeTask))
        co_return FileResult<void>{};

    constexpr int maxNames = 10;
    FileSystemError lastError;
    // Tries up to ten names. A taken name is skipped and a failed copy moves on to the next; when
    // none works, the failure stops the write and the undecodable file stays in place.
    for (int attempt = 0; attempt < maxNames; ++attempt) {
        const QString copyPath = corruptCopyPath(*d, attempt);
        const auto taken = co_await operations.exists(copyPath);
        if (taken && *taken) {
            continue;
        }
        const auto copied = co_await operations.copyNew(path, copyPath);
        if (copied) {
            logging::getLogger().warning(
                d->options.logName + QStringLiteral(": undecodable file kept as ") + copyPath);
            co_return FileResult<void>{};
        }
        lastError = copied.error();
    }
    co_return common::Failure{lastError};
}

QCoro::Task<FileResult<void>> writeNow(std::shared_ptr<Private> d, QByteArray bytes, JsonList maps)
{
    auto keepTask = keepUndecodableFile(d);
    const auto kept = co_await std::move(keepTask);
    if (!kept) {
        co_return kept;
    }
    const auto written =
        co_await d->options.fileOperations->writeAtomically(d->options.file, bytes);
    if (!written) {
        co_return common::Failure{written.error()};
    }
    // A read that started before this write sees a new generation and leaves the cache alone.
    ++d->writeGeneration;
    // The fingerprint comes from the write itself, so a following read whose stat matches it is
    // served from the cache. No await separates these assignments, so a read cannot see the new
    // fingerprint with the old items.
    d->cachedFingerprint = *written;
    d->cachedItems = std::move(maps);
    co_return FileResult<void>{};
}

} // namespace

JsonList JsonFileStore::Private::currentCache() const
{
    return cachedItems ? cachedItems : emptyList();
}

common::Result<nlohmann::ordered_json, QString> decodeJsonArray(const QByteArray &bytes)
{
    // The last argument turns parser exceptions off, so malformed text comes back as a discarded
    // value. Empty input counts as malformed too, which is why the callers test for empty bytes
    // first.
    auto decoded = nlohmann::ordered_json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (decoded.is_discarded()) {
        return common::Failure{QStringLiteral("invalid JSON")};
    }
    if (!decoded.is_array()) {
        return common::Failure{QStringLiteral("the top-level value is not a list")};
    }
    return decoded;
}

// The defaults are filled in before the options move into Private, so the other functions use the
// clock and file operations without null checks.
JsonFileStore::JsonFileStore(JsonFileStoreOptions options)
    : d(std::make_shared<Private>())
{
    if (!options.clock) {
        options.clock = runtime::Clock::shared();
    }
    if (!options.fileOperations) {
        options.fileOperations = LocalFileOperations::shared();
    }
    if (options.logName.isEmpty()) {
        options.logName = QFileInfo(options.file).fileName();
    }
    d->options = std::move(options);
}

JsonFileStore::~JsonFileStore() = default;

const QString &JsonFileStore::file() const
{
    return d->options.file;
}

QCoro::Task<JsonList> JsonFileStore::readMaps()
{
    if (d->pendingRead) {
        // A copy, because the caller that runs the read resets pendingRead before it finishes the
        // promise.
        const QFuture<JsonList> shared = *d->pendingRead;
        co_return co_await shared;
    }

    // Keeps Private alive if the store is destroyed while this coroutine is suspended; d must not
    // be used after an await.
    auto state = d;
    QPromise<JsonList> promise;
    promise.start();
    state->pendingRead = promise.future();
    try {
        auto readTask = readMapsUncached(state);
        JsonList list = co_await std::move(readTask);
        // Reset before finishing, so a waiting caller that resumes and reads again starts a new
        // read instead of joining this finished one.
        state->pendingRead.reset();
        promise.addResult(list);
        promise.finish();
        co_return list;
    } catch (...) {
        // Waiting callers get the same exception, and the next call can start afresh.
        state->pendingRead.reset();
        promise.setException(std::current_exception());
        promise.finish();
        throw;
    }
}

QCoro::Task<FileResult<void>> JsonFileStore::writeMaps(nlohmann::ordered_json maps)
{
    auto state = d;
    // Must come before maps is moved below. Invalid UTF-8 is replaced with U+FFFD, where the
    // default handler would throw.
    const QByteArray bytes = QByteArray::fromStdString(
        maps.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    JsonList written = std::make_shared<const nlohmann::ordered_json>(std::move(maps));

    const QString key = QFileInfo(state->options.file).absoluteFilePath();
    // Without an entry this is a default future, which counts as finished, so the write starts at
    // once.
    const QFuture<void> previous = writeQueues().value(key).settled;
    QPromise<void> settled;
    settled.start();
    const std::uint64_t id = nextWriteId();
    // Joins the queue before the first await, so calls keep their order: of writes A, B and C, B
    // waits for A and C waits for B.
    writeQueues().insert(key, QueuedWrite{id, settled.future()});

    if (!previous.isFinished()) {
        co_await previous;
    }
    auto writeTask = writeNow(state, bytes, std::move(written));
    auto result = co_await std::move(writeTask);

    // Finished after a failed write as well, so one failure does not hold up the queue.
    settled.finish();
    // Only the last writer removes the entry. If A has id 1 and B has queued with id 2, A leaves
    // the entry for later writes to wait on, and B erases it.
    if (const auto it = writeQueues().constFind(key); it != writeQueues().cend() && it->id == id) {
        writeQueues().erase(it);
    }
    co_return result;
}

QCoro::Task<FileResult<bool>> JsonFileStore::exists()
{
    auto state = d;
    co_return co_await state->options.fileOperations->exists(state->options.file);
}

} // namespace tavrolo::storage
