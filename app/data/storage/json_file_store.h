#pragma once

#include "common/result.h"
#include "data/storage/file_operations.h"
#include "runtime/clock.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

namespace tavrolo::storage {

struct JsonFileStoreOptions
{
    QString file;
    /// Where files of offloadThresholdBytes or more are decoded; without one they are decoded
    /// on the calling thread.
    std::shared_ptr<runtime::WorkerPool> workerPool;
    std::int64_t offloadThresholdBytes = 524288;
    runtime::Milliseconds slowReadThreshold{100};
    /// The prefix of the store's log lines, such as "custom_scripts.json".
    QString logName;
    /// Clock::shared() when null.
    std::shared_ptr<runtime::Clock> clock;
    /// The local file system when null.
    std::shared_ptr<FileOperations> fileOperations;
};

/// The decoded JSON array of a store file; shared, never changed after it is handed out.
using JsonList = std::shared_ptr<const nlohmann::ordered_json>;

/// One JSON array file that may live on a slow or synchronised folder. Concurrent reads share
/// one read, an unchanged file is served from the cache, time-outs are retried, large files are
/// decoded on the worker pool, and writes of one path are serial across the process and replace
/// the file atomically. GUI thread only.
class JsonFileStore final
{
public:
    explicit JsonFileStore(JsonFileStoreOptions options);
    ~JsonFileStore();
    JsonFileStore(const JsonFileStore &) = delete;
    JsonFileStore &operator=(const JsonFileStore &) = delete;

    /// The items as maps. Never fails: a missing or empty file is an empty list; a file that
    /// cannot be read or decoded gives the last good list (or an empty one) and a log line.
    [[nodiscard]] QCoro::Task<JsonList> readMaps();

    /// Replaces the file with the array `maps` (fixed at the time of the call) once the writes
    /// queued before it have finished. A file found undecodable is first copied aside to
    /// "<file>.corrupt-<stamp>".
    [[nodiscard]] QCoro::Task<FileResult<void>> writeMaps(nlohmann::ordered_json maps);

    /// One file-system query, not retried.
    [[nodiscard]] QCoro::Task<FileResult<bool>> exists();

    [[nodiscard]] const QString &file() const;

    struct Private;

private:
    std::shared_ptr<Private> d;
};

/// Decodes a JSON text that must hold an array; the error text otherwise.
[[nodiscard]] common::Result<nlohmann::ordered_json, QString>
decodeJsonArray(const QByteArray &bytes);

} // namespace tavrolo::storage
